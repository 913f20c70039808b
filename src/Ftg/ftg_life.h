#pragma once
// Life integration over a history of stress intensity factor K against crack
// length a, interpolated by a parametric cubic Hermite curve from the
// origin: constant-amplitude loading (equal steps over crack length, each by Simpson's rule)
// and spectrum loading (cycle by cycle, optionally with Willenborg
// retardation).
#include <string>

#include "Ftg/ftg_law.h"
#include "Ftg/ftg_spect.h"

// The working history: num_pts crack lengths and stress intensity factors.
struct _FtgKvsADataRec {
  int num_pts;
  double* a;
  double* K;
  char file[80];
};

// A linear transfer: value_eff = factor * value + offset.
struct _FtgTransferDataRec {
  float factor;
  float offset;
};

double FtgTransfer(const _FtgTransferDataRec* t, double v);

struct _HermiteCoef {
  double a0, a1, a2, a3;
};

struct _HermiteDataRec {
  int num_segs;
  int cur_seg_x, cur_seg_y;
  int extrap_to_zero;
  double* x;  // num_segs + 1 nodes; node 0 is the origin
  double* y;
  _HermiteCoef* x_coefs;
  _HermiteCoef* y_coefs;
};

_HermiteDataRec* HermiteInit(int n, const double* a, const double* K);
void HermiteEvaluate(const _HermiteCoef* c, double t, double* value);
void HermiteDerivEvaluate(const _HermiteCoef* c, double t, double* value);
// 0, or -1 (output unchanged) when the length lies outside the curve.
int HermiteFindY(_HermiteDataRec* h, double x, double* y);
// 0, or -1 (output unchanged) when no segment reaches the value. A segment
// is taken only where its cubic reaches the value; the length is that of the
// first root on it.
int HermiteFindX(_HermiteDataRec* h, double y, double* x);
// The first length not below x_from at which the curve reaches y: 0, or -1
// (output unchanged) when it does not reach y from there on.
int HermiteFindXAfter(_HermiteDataRec* h, double y, double x_from, double* x);
void HermiteFree(_HermiteDataRec* h);

// The integrators fill `cycles` and `length` with at most *num_plot_steps
// points (cycles so far, crack length) and set *num_plot_steps to the number
// stored. Results: 1 done (to the last history length or the toughness);
// 2 the crack stops growing (the rate falls to 0 where the range of stress
// intensity falls to the threshold): the curve ends at that length, the life
// is unbounded, and for FNK DK_th_r holds the threshold there; -1 the crack
// does not grow from a0 (FNK: DK_th_r holds the threshold); 0 refused (a
// bad history, law constant, initial length, step count, stress ratio or
// spectrum), the curve untouched and FtgLifeProblem saying why.
int FtgConstantAmpFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* k_trans,
                          const _FtgTransferDataRec* s_trans, int units, double R, double a0,
                          const _FtgFNKPropsRec* fnk, int prob_type, double thickness, int steps,
                          int* num_plot_steps, float* cycles, float* length, double* DK_th_r,
                          int* crit_flag);
int FtgConstantAmpParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* k_trans,
                            const _FtgTransferDataRec* s_trans, double R, double a0,
                            const _FtgParisDataRec* paris, int steps, int* num_plot_steps,
                            float* cycles, float* length);
int FtgConstantAmpSinhLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* k_trans,
                           const _FtgTransferDataRec* s_trans, double R, double a0,
                           const _FtgSinhDataRec* sinh, int steps, int* num_plot_steps,
                           float* cycles, float* length);
// The look-up law has no integration: its lines are echoed and the result is
// 1 with the curve untouched.
int FtgConstantAmpLookUpLife();
int FtgSpectrumParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* k_trans,
                         const _FtgTransferDataRec* s_trans, _FtgSpectrum* spect, double a0,
                         const _FtgParisDataRec* paris, int retard_model, int anal_type,
                         int* num_plot_steps, float* cycles, float* length);
int FtgSpectrumFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* k_trans,
                       const _FtgTransferDataRec* s_trans, _FtgSpectrum* spect, int units,
                       double a0, const _FtgFNKPropsRec* fnk, int prob_type, double thickness,
                       int retard_model, int anal_type, int* num_plot_steps, float* cycles,
                       float* length, double* DK_th_r, int* crit_flag);

// Why the last integration was refused, naming the value ("" when it ran).
std::string FtgLifeProblem();

// A spectrum run stops after this many cycles.
constexpr long long FTG_SPECTRUM_MAX_CYCLES = 1000000000LL;
