#pragma once
// Putting a three-dimensional crack into the model and taking it out:
// the initiation selectors of ThreeDCrk, InternCrk and SurfCrk, the front
// region's removal and the deletion of a crack.
//
//   ThreeDCrk "initiate"(_gblFaceCollection*)        1 / 0
//             "oldNucleation"(double* tol, int Geo_type, Tplgy_pts*, Intrp_pts*)
//             "deleteCrack"                          1 / 0 (refused, failed)
//             "delSubVolume"                         1
//             "getHyFracDir"(Edge*, int dir_model)   1 / 0
//   InternCrk "initiatePennyIntern"(double* tol, float centre[3], float pts[12])
//   SurfCrk   "initiatePartThru"(CrkNclDsc*, Vertex** corners, Intrp_pts* front)
//             "initiatePennySurf"(CrkNclDsc*, Vertex* corner, Intrp_pts* front)
//             "initiateSurfLoop"(CrkNclDsc*, Intrp_pts* front)
// The initiations answer the nucleation operator's result; the crack then
// has its fronts found and no split marks left.
#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_pick.h"
#include "Odcp/odc.h"

// A crack picked for nucleation: its crack-edge line and ends.
typedef struct _CrkNclDsc {
  int n_crke;
  Edge** e_list;
  Vertex** v_list;
  VtxPnt v_begin;
  VtxPnt v_end;
  Vertex** v_corners;
  int n_frntseg;
  float* frntpts;
  float midcrkept[3];
  Region* region;
} CrkNclDsc;

ODC_METHOD(crk_m_initiate);
ODC_METHOD(crk_m_oldNucleation);
ODC_METHOD(crk_m_deleteCrack);
ODC_METHOD(crk_m_delSubVolume);
ODC_METHOD(crk_m_getHyFracDir);
ODC_METHOD(crk_m_initiatePennyIntern);
ODC_METHOD(crk_m_initiatePartThru);
ODC_METHOD(crk_m_initiatePennySurf);
ODC_METHOD(crk_m_initiateSurfLoop);

// The start vertex of a crack's single front: its first vertex (model
// order, GEO) with category vMixedBdry, else the first vFrntBdry; null
// when it has neither.
Vertex* crk_front_start_vertex(OdcObject crack);
