#pragma once
// The crack objects of the model: the Crack class (name and type) and the
// ThreeDCrk class with its subclasses InternCrk, SurfCrk and SymCrk, their
// instance records, the per-front result records, the crack records of the
// model file, the front and tip selectors, and the plain functions on the
// crack topology that the crack code shares (front walks, front lengths,
// element sizes, shared edges and faces, the mesh-edge chain and the
// correlation points behind a front).
//
// A crack lives in the object table and in the crack table (Gas) from its
// factory's "new" or "read" until its "free", and owns all its per-front and
// history arrays; the topology descriptors it holds are only referenced.
#include <cstdio>
#include <vector>

#include "CrkObj/crk_utl.h"
#include "Dgb/dgb_crksif.h"
#include "Geo/geo.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Sas/sas.h"
#include "Utl/lst.h"

// ---------------------------------------------------------------------------
// Crack type codes (my_type, and the type of the crack table record)

enum {
  CRK_TYPE_SHELL = 0,
  CRK_TYPE_THREED = 1,
  CRK_TYPE_SURF = 2,
  CRK_TYPE_INTERN = 3,
  CRK_TYPE_SYM = 4,
};

// ---------------------------------------------------------------------------
// Per-front records

typedef enum { CrkFalse = 0, CrkTrue = 1 } CrkBool;

// The local front basis (e1 growth direction, e2 crack-face normal, e3
// front tangent) and a relative displacement of the crack faces in it
// (CrkObj/crk_utl.h).
typedef struct _locbasis LocBasis;
typedef struct _locpoint LocPoint;

// A point mapped onto the model with the region that holds it.
typedef struct _reg_pnt {
  Map_pnt pt;
  Region* reg;
} Reg_pnt;

// The results along one front: every array holds n_sdv + 1 entries and is
// owned by the record; n_sdv 0 means no arrays.
typedef struct _sifresp {
  int n_sdv;
  CrkBool sif_avail;
  GeoPoint* pt_list;    // front points
  Edge** edge_list;     // GEO front edge of each point
  LocBasis* loc_triad;  // local basis of each point
  GeoPoint* cd_points;  // sampling point behind each point
  LocPoint* cd_disp;    // crack-face displacement at the sampling point
  float* cd_dist;       // distance of the sampling point (0: failed)
  float* csi;           // position along the front, 0 .. 1
  float* ki;
  float* kii;
  float* kiii;
  CrkBool ext_avail;
  GeoPoint* dir;       // growth direction
  float* ext;          // extension
  GeoPoint* new_pts;   // new front point
  CrkBool fit_avail;
  Reg_pnt* fit_pts;    // fitted new front points
  float* temp;
  float* emod;
  float* nu;
  float* angle;
} SifResp;

// One saved step of the stress-intensity history: the points of all fronts
// front by front, each front giving n_sdv + 1 points.
typedef struct _fatigue_data {
  float area;
  int n_frt;
  int n_pts;
  GeoPoint* pts;
  float* Ki;
  float* Kii;
  float* Kiii;
} FatigueData;

// The stress-intensity options of a three-dimensional crack (not stored in
// the model file): DgbCrkOpt, the record of its options dialog.

// The defaults of a new or freshly read crack.
extern const DgbCrkOpt crk_default_options;

// A crack face with the region on its inside.
typedef struct _FREntry {
  Face* f;
  Region* r;
} FREntry;

// The vertex list and the edge list of one front (lists of 4-byte-style
// entries: a Vertex* or an Edge* each).
typedef struct _crkFrontLists {
  lstHandle vlst;
  lstHandle elst;
} CrkFrontLists;

// ---------------------------------------------------------------------------
// Instance records

typedef struct _crackRec {
  OdcObjectRec hdr;
  char name[80];
  int my_type;
} CrackRec;

typedef struct _threeDCrkRec {
  CrackRec crack;
  int num_fronts;
  Edge** end_bdry_edge;    // per front: the start edge
  Vertex** end_bdry_vt;    // per front: the start vertex (null: free slot)
  CrkFrontLists* fronts;   // per front: vertex and edge lists
  int alloc_fronts;        // slots of the four per-front arrays (>= 1)
  SifResp* sif_resp;       // per front: points and results
  DgbCrkOpt* crk_options;
  Vertex** cd_verts;       // MSH vertices one mesh edge behind the fronts
  int num_verts;
  Edge** front_edges;      // MSH edges on the fronts
  int num_edges;
  float area;
  float volume;
  float tolerance;
  int num_front_elems;
  int front_region;
  float front_radius;
  int sif_hist_saved;
  int fatig_step_num;           // records; the last is the empty slot
  FatigueData* fatig_step_data;
} ThreeDCrkRec;

// InternCrk, SurfCrk and SymCrk add one placeholder word.
typedef struct _threeDCrkSubRec {
  ThreeDCrkRec three_d;
  int empty;
} ThreeDCrkSubRec;

// ---------------------------------------------------------------------------
// Classes

extern OdcClassRec CrackClassRec;
extern OdcClassRec ThreeDCrkClassRec;
extern OdcClassRec InternCrkClassRec;
extern OdcClassRec SurfCrkClassRec;
extern OdcClassRec SymCrkClassRec;

// Registers the three-dimensional crack classes with the crack table by
// name ("ThreeDCrk", "SurfCrk", "InternCrk", "SymCrk"); done once at start
// and harmless to repeat.
void crk_RegisterClasses();

// The instance record of a three-dimensional crack (ThreeDCrk or one of its
// subclasses); null for any other handle.
ThreeDCrkRec* crk_3d(OdcObject crk);
// 1 when the handle names a ThreeDCrk or one of its subclasses.
int crk_is_3d(OdcObject crk);

// Model-file versions whose crack records carry K_II and K_III per point
// (2.03 on), and the front-region fields (3.01 on).
int crk_vers_has_k23(const int* file_vers);
int crk_vers_has_region(const int* file_vers);

// Message sending, for the record: the factory selectors are
//   ThreeDCrk  "new"(crk_type, name) -> handle
//              "read"(FILE*, ascii, int* ok, const int* file_vers) -> handle
//   InternCrk, SurfCrk, SymCrk "new"() and "read" as ThreeDCrk's.
// The instance selectors of this build: "free", "write"(FILE*, ascii),
// "nameOf", "typeOf", "isCrackValid", "setMeshCdPoints", "getNumFronts",
// "getTipVertex"(front), "setTipVertex"(front, Edge*, Vertex*),
// "getTipEdge"(front), "getFrontVLST"(front, lstHandle*),
// "getFrontELST"(front, lstHandle*), "getNumCrkFrntEdges"(front, int*),
// "getFrontFromEdge"(Edge*, int*), "getFrontEdge"(Edge**),
// "getFrontFromVert"(Vertex*, int*), "fillFrontLists",
// "getTipVertices"(front, Vertex**, Vertex**),
// "getCrkFaceFromPt"(float* pt, Edge*, float* tol, Face**),
// "setNumSubdvPts"(Edge*, n), "getNumSubdvPts"(Edge*),
// "getSubdvPts"(Edge*, GeoPoint*, LocBasis*),
// "setSubdvPts"(Edge*, GeoPoint*, LocBasis*),
// "getSubVolumePts"(Edge*, float* length, GeoPoint**, LocBasis**),
// "setCrackArea", "getCrackArea"(float*), "setCrackVolume",
// "getCrackVolume"(float*), "setCrackTolerance", "getCrackTolerance"(float*),
// "crackFrontLength"(Edge*, float*, int*), "totalFrontLength"(float*),
// "closedFront"(front), "getCrackType"(Region**), "setNumCrkFrntElems",
// "getNumCrkFrntElems", "crackMouthLength"(float*),
// "setFrontRegionFlag"(flag), "getFrontRegionFlag",
// "setFrontRegion"(flag, float* radius), "getFrontRegion"(int*, float*).
// Initiation, deletion and the front region's removal: CrkObj/crk_intern.h.
// The other selectors of the class answer 0 after an echo line saying they
// are not available.

// ---------------------------------------------------------------------------
// Per-front result records

// Sets the record's n_sdv to n, allocates every array with n + 1 zeroed
// entries and clears the three flags (any arrays it held are freed first).
void AllocSifResp(OdcObject crack, int front, int n);
// Frees every array of the record; n_sdv and the flags become 0.
void FreeSifResp(OdcObject crack, int front);

// ---------------------------------------------------------------------------
// Front topology queries and edits

// The region on the inside of a face (left unchanged when the face's first
// region has no shell with a face use).
void GetInsideRegion(Face* face, Region** region);
// The crack's GEO faces on the main or symmetry side with their inside
// regions (list of FREntry); level saved and restored.
void FillFaceRegLST(OdcObject crack, lstHandle list);
// The faces of a level that descend from the crack's GEO faces and lie on
// its main or symmetry side (list of Face*); level saved and restored.
void FillMainFaceLST(OdcObject crack, Hchy_level level, lstHandle list);
// The entries of a list of Vertex* or Edge* (a front's vlst or elst), in
// list order.
template <class T>
std::vector<T*> crk_list_entries(lstHandle list) {
  std::vector<T*> out;
  if (!list) return out;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, p, &x);
    out.push_back(*static_cast<T**>(x));
  }
  return out;
}
// The first region of the GEO model: the outside of the body (current
// level kept).
Region* crk_outside_region();
// Walks a front from its end vertex and end edge on the GEO level into the
// two lists (Vertex*, Edge*); 1.
int FillFrontLST(OdcObject crack, Vertex* end_vt, Edge* end_edge, lstHandle vlst,
                 lstHandle elst);
// Copies the edges in order without repeats; *n in: the room, out: the
// count. 0 when the room is exceeded.
int GetUniqueFrontEdges(Edge** edges, int count, Edge** out, int* n);
// The summed length of the edges of an edge list; 1.
int FrontLength(lstHandle elst, float* length);
// The mean length of the mesh edges leaving the fronts into the crack
// surface (the minimum when the mean exceeds three times it; 0 for none).
void AvgCrkFrntElemLength(OdcObject crack, float* length);
// The rule behind it: the mean of the lengths, or their minimum when the
// mean exceeds three times it; 0 for none.
float crk_front_elem_length(const float* lengths, int n);
// The number of MSH front edges of the crack.
void NumCrkFrntElems(OdcObject crack, int* count);
// Segments per front edge for about *n_sdv segments along the whole front
// (at least 3 per edge); *n_sdv out: their sum. 1.
int GetNumSubdivisions(OdcObject crack, lstHandle vlst, lstHandle elst, int n_edges,
                       int* edge_nseg, int* max_nseg, int* n_sdv);
// Evenly spaced points along a front with their tangents, the edge of each
// point and the point index at each edge's end. 1.
int SubdivideFront(OdcObject crack, int front, lstHandle vlst, lstHandle elst, int max_nseg,
                   int* edge_nseg, GeoPoint* tang_list, GeoPoint* pt_list, Edge** edge_list,
                   int* end_pos);
// Clears the split flags of the crack's vertices on GEO, SDM and SRG. 1.
int ClrSplitFlagsOnCrk(OdcObject crack);
// Squeezes every edge at the vertex hierarchically; 0 at the first failure.
int SqzEdgesOnTip(Vertex* vertex);
// A new crack edge in a GEO region through two mapped points; 1 / 0.
int AddEdgeToRegion(float* tol, Map_pnt* pt0, Map_pnt* pt1, Region* region, Edge** new_edge);
// A new GEO edge on a face from an old tip vertex to a new one; 1 / 0.
int AddEdgeOnFace(Vertex* old_tip, Vertex* new_tip, Face* face, float* tol, Edge** new_edge);
// The first edge of v0 that is also an edge of v1 (current level).
int EdgesBtwnTips(Vertex* v0, Vertex* v1, Edge** edge);
int EdgeBtwnVtsOnFace(Face* face, Vertex* v0, Vertex* v1, Edge** edge, int* count);
// The edge joining v0 and v1, or a straight chain of edges from v0 to v1.
// *count in: the room of *edges (0: a new heap list is made), out: the
// number of edges; the list grows by 5 when full (utl heap). A walk that
// meets a vertex twice ends with 0 and *count 0.
int EdgesBtwnVts(Face* face, Vertex* v0, Vertex* v1, Edge*** edges, int* count);
// The first face of v0 that is also a face of v1.
int VertsOnSameFace(Vertex* v0, Vertex* v1, Face** face);
// From a vMixedBdry end vertex along the crack's front edges to the
// vMixedBdry vertex at the other end; 1 / 0.
int GetVertexAtOtherEnd(OdcObject crack, Vertex* end_vt, Vertex** other);
// The number of faces at the two tips of a front (an upper bound), and the
// faces themselves without the crack's own crack faces.
int GetNumFacesAboutTips(OdcObject crack, int front, int* count);
int GetFacesAboutTips(OdcObject crack, int front, int* count, Face** faces);
// Highlights the edges of an edge list.
void HiliteEdgeLST(lstHandle elst);

// Calls into the model-editing layer, installed by it (null: the edge
// creations above fail). create_edge: a GEO edge in the region through two
// mapped points (AddEdgeToRegion); add_edge_on_face: a GEO edge on a face
// between two mapped points carrying their vertices (AddEdgeOnFace);
// faces_at_point: the GEO faces within tol of a point, *n in: room, out:
// count; 1, or 0 when there are more than the room.
struct CrkGblHooks {
  int (*create_edge)(float* tol, Map_pnt* pt0, Map_pnt* pt1, Region* region, Edge** new_edge);
  int (*add_edge_on_face)(Map_pnt* pt0, Map_pnt* pt1, Edge** new_edge);
  int (*faces_at_point)(float* tol, float* point, Face** faces, int* n);
};
extern CrkGblHooks crk_gbl_hooks;

// ---------------------------------------------------------------------------
// Mesh entities and correlation points behind a front

// The chain of MSH edges one element row behind a front. *count in: the
// room of *edges (heap, utl; null with room 0 is allowed), out: the count;
// the array grows by 10 when full. 1, or 0 (count 0) when no start is found.
int GetCrkMeshCDEdges(OdcObject crack, int front, Edge*** edges, int* count);
// The next chain edge of a crack-front face: at start, not at prev, no
// front vertex at either end. 1 / 0.
int crk_sup_CrackFrontFace(Face* face, Vertex* prev, Vertex* start, Edge** next);
// The correlation point of a front point, moved onto the chain where the
// line through the trial point meets it; 1 when the basis was reversed.
int IntersectMeshEdges(OdcObject crack, float* pt, Edge* edge, int n_chain, Edge** chain,
                       float* tol, int* num_steps, float* step, GeoPoint* out_pts,
                       LocPoint* out_disp, LocBasis* basis);
// The correlation point a step behind the front point; 1 when reversed.
int TakeStepOnFace(OdcObject crack, float* pt, Edge* edge, float* tol, int* num_steps,
                   float* step, GeoPoint* out_pts, LocPoint* out_disp, LocBasis* basis);
// 5 when an edge joins the mesh vertex to a front vertex, else 1.
int CheckCdVertex(Vertex* v);
// The crack-surface mesh vertices joined to a front (current level, MSH);
// *count in: room, out: count.
void GetCdVertices(OdcObject crack, int* count, Vertex** verts);
// The MSH front edges of the crack; *count in: room, out: count; returns it.
int GetCrkFrontMeshEdges(OdcObject crack, int* count, Edge** edges);
// For each vertex the nearest point on the lines of the front edges; the
// number of vertices with a point, 0 on an invalid entry.
int GetCrkFrontPoints(int n_verts, Vertex** verts, int n_edges, Edge** front_edges,
                      GeoPoint* out_pts, Edge** out_edges, float* out_dist);

// The crack-geometry functions (faces from edge loops, fitted fronts
// against the model, crack openings and size).
#include "CrkObj/crk_geom.h"

// Stress intensity factors along the fronts and their history.
#include "CrkObj/crk_sif.h"

// Growth directions and extensions, new-front fits and front result files.
#include "CrkObj/crk_grow.h"

// The symmetry-plane crack and stress intensity factors from point results.
#include "CrkObj/crk_ptsif.h"
