#pragma once
// Crack-front bases and stress-intensity conversions.
//
// Every front point carries a local basis: e1 the straight-ahead growth
// direction (in the crack plane, normal to the front), e2 the crack-surface
// normal, e3 the front tangent, right-handed with e2 = e3 x e1. A vector in
// local components is {u, v, w} along {e1, e2, e3}; for a crack-opening
// displacement u is the sliding (mode II), v the opening (mode I) and w the
// tearing (mode III) component.
//
// A stress intensity factor within 0.01 of 999.9 marks a front point whose
// sampling failed. A vector is null when all its components are below 0.01
// in magnitude.
#include "Geo/geo.h"

struct _locbasis {
  GeoPoint e1, e2, e3;
};

struct _locpoint {
  float u, v, w;
};

// The failed-point marker and its test.
constexpr float CRK_FAILED_SIF = 999.9f;
int Crk_IsFailedSif(float k);

// e1 = a/|a|, e3 = c/|c|, e2 = e3 x e1; e2 and e3 reversed when e2 . b < 0.
int Crk_LocBasis(const float a[3], const float b[3], const float c[3], _locbasis* basis);
// out = (e1 . in, e2 . in, e3 . in).
void Crk_RotToLocBasis(const _locbasis* basis, const float in[3], float out[3]);
// out = origin + in[0] e1 + in[1] e2 + in[2] e3.
void Crk_RotToGlobalBasis(const _locbasis* basis, const float origin[3], const float in[3],
                          float out[3]);
// out = (a + b) / 2; out may be a or b.
void CrkUtlAverage2Vecs(const float a[3], const float b[3], float out[3]);

// Repairs null (then sign-flipped) crack-surface normals e2 of a front's
// bases; 0 when a null normal has no non-null one to take from. pt_list is
// not read.
int Crk_ChkNullNormal(int n_pts, const float (*pt_list)[3], _locbasis* triad);
// Repairs null front tangents; 0 when one cannot be repaired.
int Crk_ChkNullTang(int n_pts, const float (*pt_list)[3], float (*tang_list)[3]);
// Turns e1 of the basis at a failed point to agree with the nearest valid
// point's (points 0 .. n_sdv).
void Crk_OrientSurfVec(int n_sdv, _locbasis* triad, const float* k, int pos);
// The mean of the nearest valid values around pos (k[pos] itself when it is
// valid; 0 with none). k_avg may be &k[pos].
void Crk_AverageK(int n_sdv, const float* k, int pos, float* k_avg);

// One stress intensity factor (mode 1, 2, 3) from one component cd of the
// crack-opening displacement at distance r behind the front (plane stress
// when stress_strain_flg is 1, else plane strain).
float Crk_DcCdSif(int mode, const float* cd, const float* r, const float* E, const float* nu,
                  int stress_strain_flg);
// Energy release rate from a stress intensity factor and back.
float Crk_SifToG(const float* k, const float* E, const float* nu, int stress_strain_flg);
float Crk_GToSif(const float* g, const float* E, const float* nu, int stress_strain_flg);

// Plots one mode's factors along a front (smoothed when smooth is set);
// 0 and no plot for a mode other than 1, 2, 3.
int Crk_PlotKs(int smooth, int mode, int n_pts, const float* k_values, const float* norm_dist,
               const char* crk_name, int frt_num, int point_location);
