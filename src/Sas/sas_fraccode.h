#pragma once
// Fracture codes, crack mates, branch rings and crack membership of faces,
// edges and vertices of the current model.
//
// A fracture code holds the discontinuity category in bits 0-7 and the
// side in bits 8-15 (0x100 main side, 0x1000 other side, none: a symmetry
// surface); an entity is part of a crack when its code is not 0.
#include "Odcp/odc.h"
#include "Red/red.h"

typedef int sasBoolean;
typedef int sasFracCode;

typedef enum { fNot = 0, fSurf = 1 } DCface;
typedef enum { eNot = 0, eSurf = 1, eOpenBdry = 2, eFrntBdry = 3, eBranch = 4 } DCedge;
typedef enum {
  vNot = 0,
  vSurf = 1,
  vOpenBdry = 2,
  vFrntBdry = 3,
  vMixedBdry = 4,
  vBranch = 5,
  vBranchBdry = 6
} DCvt;
typedef enum { sNot = 0, sMain = 1, sOther = 2, sSymm = 3 } DSentity;

// The side of a code, and setting it (0 for a side outside 0-3).
DSentity GetSide(sasFracCode code);
sasBoolean SetSide(sasFracCode* code, DSentity ds);

sasBoolean sas_FaceIsPartOfCrk(Face* f);
sasBoolean sas_EdgeIsPartOfCrk(Edge* e);
sasBoolean sas_VtIsPartOfCrk(Vertex* v);
sasBoolean sas_FaceHasMate(Face* f);
sasBoolean sas_EdgeHasMate(Edge* e);
sasBoolean sas_VtHasMate(Vertex* v);
sasBoolean sas_EdgeHasBranchMate(Edge* e);
sasBoolean sas_VtHasBranchMate(Vertex* v);
sasBoolean sas_EdgeIsFirstBranch(Edge* e);
sasBoolean sas_VtIsFirstBranch(Vertex* v);
sasBoolean sas_VtIsTip(Vertex* v);

DCface sas_GetDCface(Face* f);
DCedge sas_GetDCedge(Edge* e);
DCvt sas_GetDCvt(Vertex* v);
void sas_SetDCface(Face* f, int dc);
void sas_SetDCedge(Edge* e, int dc);
void sas_SetDCvt(Vertex* v, int dc);

DSentity sas_GetDSface(Face* f);
DSentity sas_GetDSedge(Edge* e);
DSentity sas_GetDSvt(Vertex* v);
void sas_SetDSface(Face* f, int ds);
void sas_SetDSedge(Edge* e, int ds);
void sas_SetDSvt(Vertex* v, int ds);

Face* sas_GetMateFace(Face* f);
Edge* sas_GetMateEdge(Edge* e);
Vertex* sas_GetMateVt(Vertex* v);
void sas_SetMateEdge(Edge* e, Edge* mate);
void sas_SetMateVt(Vertex* v, Vertex* mate);
void sas_RemoveMateFace(Face* f);
void sas_RemoveMateEdge(Edge* e);
void sas_RemoveMateVt(Vertex* v);

Edge* sas_GetFirstBranchEdge(Edge* e);
Vertex* sas_GetFirstBranchVt(Vertex* v);
int sas_NumEdgeBranchMates(Edge* e);
int sas_NumVtBranchMates(Vertex* v);
// Collects e, new_e (when given), e's mate and the members of e's ring
// into *e_list (a heap list of capacity *n_edges, grown as needed); on
// return *n_edges is the number collected.
void sas_EdgeGetBranchMates(Edge* e, Edge* new_e, int* n_edges, Edge*** e_list);
void sas_VtGetBranchMates(Vertex* v, Vertex* new_v, int* n_vts, Vertex*** v_list);
// Links the listed entities into one ring (their mates are cleared).
int sas_EdgeSetBranchMates(int n_edges, Edge** e_list);
int sas_VtSetBranchMates(int n_vts, Vertex** v_list);
Edge* sas_GetBranchEdgeOnFace(Edge* e, Face* f);
Vertex* sas_GetBranchVtOnFace(Vertex* v, Face* f);

int sas_GetCrkGeoFace(Face* face, OdcObject* crk_obj);
int sas_GetCrkGeoEdge(Edge* edge, OdcObject* crk_obj);
void sas_SetCrkGeoFace(Face* face, OdcObject crk_obj);
void sas_SetCrkGeoEdge(Edge* edge, OdcObject crk_obj);
void sas_RemoveCrkGeoFace(Face* face);
void sas_RemoveCrkGeoEdge(Edge* edge);
int sas_GetCrkGeoVt(Vertex* vt, OdcObject* crk_obj);
sasBoolean sas_FaceIsPartOfCrkObj(Face* f, OdcObject crk_obj);
sasBoolean sas_EdgeIsPartOfCrkObj(Edge* e, OdcObject crk_obj);
sasBoolean sas_VtIsPartOfCrkObj(Vertex* v, OdcObject crk_obj);
