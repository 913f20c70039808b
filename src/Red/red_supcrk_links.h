#pragma once
// Crack codes of a torn crack: the pair or branch links and the crack
// number recorded right after each face, edge and vertex is torn, and the
// derivation of every fracture code of the crack on all five levels from
// the torn topology. Also the codes of a new vertex pair on the two faces
// of a crack.
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_supcrk.h"

// ---------------------------------------------------------------------------
// Right after tearing (GEO model made current)

// f and its new copy newf: crack-surface mark on f, crack number, mutual
// mates, category fSurf, f on the main side and newf on the other.
void red_SetGeoFaceCrkNum(Face* f, Face* newf, OdcObject crk_obj);
// An edge torn for the first time and its copy become mates of category
// eSurf with the crack number; an edge already paired or in a ring joins
// its copy, its mate and its ring in one branch ring of eBranch members
// with no side.
void red_SetGeoEdgeCrkNum(Edge* e, Edge* newe, OdcObject crk_obj);
// The same for a vertex (no crack number; vBranch for a ring).
void red_SetGeoVtCrkNum(Vertex* v, Vertex* newv, OdcObject crk_obj);

// ---------------------------------------------------------------------------
// After every entity of the crack is torn

// Every code of the crack on all levels; 1, with the GEO model current.
int red_SetAllCrackCodes(OdcObject crk_obj);
// The crack's GEO edge codes and links carried down SDM .. MSH.
void red_SetHierEdgeCodes(OdcObject crk_obj);

// ---------------------------------------------------------------------------
// Steps (exposed for the tearing operation and the tests)

// The crack's main-side GEO faces in model order (GEO made current).
void red_GetsMainCrkObjGeoFaces(OdcObject crk_obj, int* n_faces, Face*** f_list);
// Codes the listed main-side faces, their edges and vertices at GEO.
void red_SetAdjGeoFaceCrkCodes(OdcObject crk_obj, int n_faces, Face** f_list);
// The group of listed faces connected to e across eSurf edges (depth
// first); its faces are appended to *group.
void red_GetAdjGeoCrkFaces(Edge* e, int n_faces, Face** f_list, int* n_group, Face*** group);
void red_SetGeoFaceCodes(int n_faces, Face** f_list);
void red_SetGeoEdgeCodes(Face* f);
// The number of distinct crack faces on the edge, counted up to two.
int red_CrkFaceAdjToEdge(Edge* e);
void red_SetGeoVertCodes(OdcObject crk_obj, Edge* e);
// The category of a crack vertex from the crack's edges at it.
void red_GetVertexCrackCode(Vertex* vt, OdcObject crk_obj, int* dc_type);
void red_SetHierFaceCodes(OdcObject crk_obj);
void red_SetHierVertexCodes(OdcObject crk_obj);

// One level: sides and mates (one mate) or a branch ring (several), then
// the category by dc_type.
void red_SetFaceCodes(Face* f, Face* newf);
void red_SetEdgeCodes(Edge* e, int n_mates, Edge** mate_list, int dc_type);
void red_SetVertexCodes(Vertex* v, int n_mates, Vertex** mate_list, int dc_type);

// ---------------------------------------------------------------------------
// A new vertex pair

// Gives the GEO vertex v_geo side main, its coincident vertex mv_geo on
// the mate face side other, links them as crack mates and gives them the
// category dc_type (both for vSurf, vOpenBdry, vBranchBdry; v_geo alone
// for vFrntBdry, vMixedBdry; the mate side none and vBranch for vBranch;
// nothing else for other values); then the same for their children on
// SDM, SRG, SDV and MSH. A level where either child is missing ends the
// walk. The current model is not changed.
void red_SetGeoHeirVertCode(Vertex* v_geo, Vertex* mv_geo, int dc_type);
// The same on one level only.
void red_SetVertMateCode(Vertex* v, Vertex* mv, int dc_type);
