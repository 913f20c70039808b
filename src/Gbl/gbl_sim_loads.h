#pragma once
// The load pages of the simulation attributes: boundary conditions (the
// model, face, edge and vertex tables with their layers, and the BC sets),
// attaching them to the model and its entities, showing and querying
// them; response (MRP) sets; coordinate systems and the local systems of
// the faces and edges.
#include "Dgb/dgb_loads.h"
#include "Gas/gas.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_collect.h"  // gblEdgeCollection
#include "Gbl/gbl_facecol.h"
#include "Men/uik.h"
#include "Red/red.h"
#include "Red/red_geom.h"


// The active entries (-1: none).
int gbl_sim_CurrModelBC();
int gbl_sim_CurrFaceBC();
int gbl_sim_CurrEdgeBC();
int gbl_sim_CurrVertBC();
int gbl_sim_CurrBCSet();
int gbl_sim_CurrCS();
int gbl_sim_CurrMRP();
// All seven -1 (as after a reset of the model).
void gbl_sim_ResetLoadsState();
// Gives the boundary-condition and response-set dialogs the lists, names
// and response codes of the attribute tables.
void gbl_sim_SetDialogLists();

// ---------------------------------------------------------------------------
// Boundary-condition entries

// Working records: one layer of an entry with the entry's name.
typedef struct _BCModelinfo {
  char* name;
  gasModelBCs model_bc;
} BCModelinfo;
typedef struct _BCFaceinfo {
  char* name;
  int num_layers;
  int cur_layer;  // from 0
  gasFaceBCs face_bc;
} BCFaceinfo;
typedef struct _BCEdgeinfo {
  char* name;
  int num_layers;
  int cur_layer;
  gasEdgeBCs edge_bc;
} BCEdgeinfo;
typedef struct _BCVertinfo {
  char* name;
  int num_layers;
  int cur_layer;
  gasVtBCs vert_bc;
} BCVertinfo;

void MapGasToDgbBCModel(const BCModelinfo* info, dgbBCmodel* dialog);
void MapDgbToGasBCModel(const dgbBCmodel* dialog, BCModelinfo* info);
void MapGasToDgbBCFace(const BCFaceinfo* info, dgbBCface* dialog);
void MapDgbToGasBCFace(const dgbBCface* dialog, BCFaceinfo* info);
void MapGasToDgbBCEdge(const BCEdgeinfo* info, dgbBCedge* dialog);
void MapDgbToGasBCEdge(const dgbBCedge* dialog, BCEdgeinfo* info);
void MapGasToDgbBCVt(const BCVertinfo* info, dgbBCvt* dialog);
void MapDgbToGasBCVt(const dgbBCvt* dialog, BCVertinfo* info);
void MapGasToDgbBCSet(gasBCSet* entry, DgbBCSet* dialog);
void MapDgbToGasBCSet(const DgbBCSet* dialog, gasBCSet* entry);
// Standard output names every response code of a set that disagrees with
// the degree of freedom's choice (a displacement code on a traction, a
// force code on a displacement).
void Match_MRP_Dialog_Codes(int num_codes, const int* codes, const unsigned force[6]);

int gbl_sim_ModelBCAlterActive();
int gbl_sim_FaceBCAlterActive();
int gbl_sim_EdgeBCAlterActive();
int gbl_sim_VertBCAlterActive();
void gbl_sim_ModelBCAlter_help(dgbBCmodel* dialog, int new_layer);
void gbl_sim_FaceBCAlter_help(dgbBCface* dialog, int new_layer);
void gbl_sim_EdgeBCAlter_help(dgbBCedge* dialog, int new_layer);
void gbl_sim_VertBCAlter_help(dgbBCvt* dialog, int new_layer);
// The read-only displays of an entry (by number), from its layer 1.
int gbl_sim_ModelBC_Display(int bc_num);
int gbl_sim_FaceBC_Display(int bc_num);
int gbl_sim_EdgeBC_Display(int bc_num);
int gbl_sim_VertBC_Display(int bc_num);

int gbl_sim_BCAddModel();
int gbl_sim_BCAddFace();
int gbl_sim_BCAddEdge();
int gbl_sim_BCAddVert();
int gbl_sim_BCEditModel();
int gbl_sim_BCEditFace();
int gbl_sim_BCEditEdge();
int gbl_sim_BCEditVert();
int gbl_sim_BCDeleteModel();
int gbl_sim_BCDeleteFace();
int gbl_sim_BCDeleteEdge();
int gbl_sim_BCDeleteVert();
int gbl_sim_BCDeleteAll();

int gbl_sim_add_BCSet();
int gbl_sim_delete_BCSet();
// The set chosen from the list (its number), or -1.
int gbl_sim_select_BCSet();

// Pick lists: the 1-based position chosen, 0 for none.
int BCModelList();
int BCFaceList();
int BCEdgeList();
int BCVertList();
int BCSetList();
// The names in table order (heap copies, utl_free each and the array).
void GetBCModelList(char*** names, int* count);
void GetBCFaceList(char*** names, int* count);
void GetBCEdgeList(char*** names, int* count);
void GetBCVertList(char*** names, int* count);
void GetBCSetList(char*** names, int* count);

// ---------------------------------------------------------------------------
// Attaching, showing, querying

int gbl_sim_BCAttachModel();
// position: the list collector's value, the 1-based list position (null or
// below 1: nothing chosen).
int gbl_sim_BCAttachFace(const int* position, _gblFaceCollection* faces);
int gbl_sim_BCAttachEdge(const int* position, gblEdgeCollection* edges);
int gbl_sim_BCAttachVert(const int* position, gblVtCollection* verts);
int gbl_sim_BCAttachCrackFace(const int* position);
int gbl_sim_BCDetachModel();
int gbl_sim_BCDetachFace(_gblFaceCollection* faces);
int gbl_sim_BCDetachEdge(gblEdgeCollection* edges);
int gbl_sim_BCDetachVert(gblVtCollection* verts);
int gbl_sim_BCDetachCrackFace();

int gbl_sim_BCShow();
int gbl_sim_BCShowModel(int position);
int gbl_sim_BCShowFace(int position);
int gbl_sim_BCShowEdge(int position);
int gbl_sim_BCShowVert(int position);
int gbl_sim_BCModelShow();
int gbl_sim_BCFaceShow(Face* face);
int gbl_sim_BCEdgeShow(Edge* edge);
int gbl_sim_BCVertShow(Vertex* vertex);
int gbl_sim_QueryFaceMRP(Map_pnt* point);
void OffFaceBCs(void* data = nullptr);
void OffEdgeBCs(void* data = nullptr);
void OffVertexBCs(void* data = nullptr);

int gbl_sim_ResetBCModel();
int gbl_sim_ResetBCFace();
int gbl_sim_ResetBCEdge();
int gbl_sim_ResetBCVertex();
int gbl_sim_ResetBCAll();

extern UikCluster SimBCSetMenu;  // "DEFINE BC SET"

// ---------------------------------------------------------------------------
// Response sets

void MapGasToDgbMRP(gasMRPTB* entry, dgbMRP* dialog);
void MapDgbToGasMRP(const dgbMRP* dialog, gasMRPTB* entry);
void FreeDgbMRP(dgbMRP* dialog);
int gbl_sim_MRPwrite(const char* file, const char* name, dgbMRP* dialog);
int gbl_sim_MRPread(const char* file, const char* name, dgbMRP* dialog);
int gbl_mrpError(const char* routine, const char* message);
int gbl_sim_MRPAddEntry();
int gbl_sim_MRPEditEntry();
int gbl_sim_MRPDeleteEntry();
// The set chosen from the list (its number), or -1.
int gbl_sim_MRPSelectEntry();
int MRPList(char** name = nullptr);
void GetMRPList(char*** names, int* count);

extern UikCluster SimMRPMenu;  // "MRP Menu"

// ---------------------------------------------------------------------------
// Coordinate systems and local entity systems

void MapGasToDgbCS(gasCoordSys* entry, DgbCoordSys* dialog);
void MapDgbToGasCS(const DgbCoordSys* dialog, gasCoordSys* entry);
int gbl_sim_CSAddEntry();
int gbl_sim_CSEditEntry();
int gbl_sim_CSDeleteEntry();
int gbl_sim_CSDisplayEntry();
// The system chosen from the list (its number), or -1.
int gbl_sim_CSSelectEntry();
int CoordSysList();
void GetCoordSysList(char*** names, int* count);
// The four points of the triad of a system: the origin and the three axis
// tips (d: the length of the fallback axes); 0 when the entry is missing.
int gbl_sim_CSTriad(int cs_num, double d, float pts[4][3]);
void OffDisplay(void* data = nullptr);

int gbl_sim_ReverseFaceNormal(_gblFaceCollection* faces);
int gbl_sim_RotateFaceSys(_gblFaceCollection* faces);
int gbl_sim_ResetFaceSys();
int gbl_sim_ReverseEdgeTangent(gblEdgeCollection* edges);
int gbl_sim_ResetEdgeSys();
int gbl_sim_PresentCrackTipCS(Vertex* vertex);
void OffOneTcs(void* data = nullptr);
void display_face_systems();
void off_face_systems();
void display_edge_systems();
void off_edge_systems();
int gbl_sim_FaceSystemsShown();
int gbl_sim_EdgeSystemsShown();
int gbl_sim_TriadShown();

extern UikCluster SimCSFaceMenu;  // "Face Coordinate Systems Menu"
extern UikCluster SimCSEdgeMenu;  // "Edge Coordinate Systems Menu"
