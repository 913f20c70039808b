#pragma once
// Creating geometry vertices, edges and faces from computed points: a
// vertex at a point (snapping to a vertex, splitting an edge or inserting
// into a face or region), an edge split at a point, an edge across a face
// between two mapped points, an edge through a region along points, and a
// face from an ordered edge loop. All work on the geometry level (GEO) and
// the operators carry every change down the levels.
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_modchk.h"
#include "Red/red_addmanif.h"

// The region of a new edge and its level.
typedef struct {
  Region* region;
  int r_type;
} RegData;

// A new edge through n_points mapped points in a region (region null: the
// operation finds it).
typedef struct _CreateEdgeDsc {
  RegData reg;
  int n_points;
  Map_pnt* pts;
} CreateEdgeDsc;

// A vertex at or nearest the point (chk_flag 3: on the point's own face,
// no search); the point takes its position. 1 with *new_vt, else 0.
int gbl_add_vertex(Map_pnt* point, float* tol, int chk_flag, Vertex** new_vt);
// How a vertex is placed at one hierarchy level: the level, its vertex
// operator (red_a_gv and its kin) and edge split, and the name the console
// line "<who>: vertex not created" starts with.
typedef struct {
  int level;
  int (*add)(int type, int level, Map_pnt* point, Vertex** v, void* where);
  int (*split)(EdgPnt* edge_pt);
  const char* who;
} GblVertexLevel;
// The vertex at or nearest the point at that level (on_face: on the
// point's own face, no search): an existing vertex within *tol ("Vertex
// already exists. "), an edge split there ("Splitting edge to add vertex. ")
// or a new vertex on the face or in the region. The point takes its
// position. 1 with *new_vt, else 0.
int gbl_place_vertex(const GblVertexLevel* lv, Map_pnt* point, float* tol, int on_face,
                     Vertex** new_vt);
// A vertex on the point's face at the point.
int gbl_add_gvf(Map_pnt* point);
// Splits a GEO edge at the point; "SPLIT_PT_CLS_V" and 0 when the point
// lies closer than 0.001 times the edge length to an end vertex.
int gbl_spt_ge(EdgPnt* edge_pt);
// The point takes the vertex's position and names it as its vertex.
void gbl_geo_take_vertex(Map_pnt* p, Vertex* v);
// The length of a GEO edge from its geometry.
void gbl_geo_edge_length(Edge* e, float* length);

// An edge across a face between two mapped points, each end without a
// vertex snapped (an edge within c_tol split, then a vertex within c_tol
// taken). 1 with *edge, else 0.
int GblAddNewEdge(MapLine* coords, Edge** edge);
// The vertex for an edge end classified as status (gbl_chk_point): 1 with
// *vt, 0 a free point, -1 failure.
int GetVertexType(int status, int level, float* tol, Map_pnt* point, Vertex** vt, Face** f);
// An edge through the described points inside one region; 1 with *edge;
// 0 ("End points too close together - no edge added" when the ends are
// closer than *tol).
int GblCreateNewEdge(CreateEdgeDsc* dsc, float* tol, Edge** edge);
// A face from an ordered loop of edges starting at v_begin (loc 0
// interior, 1 exterior); 1 with *face, else 0 after "Failed creating new
// face". face_type 0 plane, 1 four-sided B-spline, 2 three-sided Bezier.
int GblCreateNewFace(CreateFaceDsc* dsc, Face** face, int loc);

// The geometry bookkeeping after an edit: the GEO display object, the GEO
// dangling-edge and dangling-face flags, and the shell-topology flag
// cleared once the model is closed.
void UpdateFaceDisplay();
// The GEO display object: updated while the default segment is open, else
// built anew.
void gbl_geo_refresh_display();
// A face from a boundary description (plane, four-sided B-spline or
// triangular Bezier patch by geo_type; loc 0 interior, 1 exterior): edges
// between consecutive existing vertices on a common face are added first.
// 1 with *face, else 0 ("Failed creating new face").
int GblAddNewFace(IntrFcBdyDsc* dsc, Face** face, int loc);

// How interior faces are made at one hierarchy level: the level, its
// squeeze of an edge's lower-level splits, its edge and face operators,
// what follows a new face (display and flags), and the console lines of a
// failed face operator (null: no message), of a failed chain and of an
// inconsistent chain (null: none).
typedef struct {
  int level;
  int (*squeeze)(Edge* e);
  int (*add_edge)(MapLine* coords, Edge** newe, Face** newf);
  int (*add_intf)(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r,
                  Face** face, int loc, int* fnd_edges, Edge** e_list, int* fnd_verts,
                  Vertex** v_list);
  void (*done)();
  const char* add_echo;
  const char* create_echo;
  const char* chain_echo;
} GblFaceLevel;
// GblAddNewFace and GblCreateNewFace at the level lv.
int gbl_add_intf(const GblFaceLevel* lv, IntrFcBdyDsc* dsc, Face** face, int loc);
int gbl_create_intf(const GblFaceLevel* lv, CreateFaceDsc* dsc, Face** face, int loc);

// The geometry page's commands: an edge across a face ("to Face"), through
// a region ("to Region"), across faces and through regions along picked
// points ("to Face/Region"), and faces from boundary points or from edge
// loops (interior, exterior). 1 when something was made, else 0.
int gbl_add_ge(MapLine* line);
int gbl_create_ge(CreateEdgeDsc* dsc);
int gbl_create_gefr(CreateEdgeDsc* dsc);
int gbl_add_gf(IntrFcBdyDsc* dsc);
int gbl_create_gf(CreateFaceDsc* dsc);
int gbl_create_gf_ext(CreateFaceDsc* dsc);

// Installs the model-editing calls the crack objects use.
void gbl_install_crk_hooks();
