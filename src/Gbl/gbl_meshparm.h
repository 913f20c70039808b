#pragma once
// The global parameters of unstructured surface meshing, kept for the
// meshing commands and read by the surface meshers.
//
// The record takes one of two default sets the first time it is read or
// written: shell models mesh all-quadrilateral in parameter space with
// crack-tip templates, solid models all-triangle in a projection plane.
// Whether the model is a shell model is asked of the program-state
// dispatcher (TST_SHELL_TOPOLOGY).
#include "Msh/msh2d.h"
#include "Red/red_geom.h"

#include "Dgb/dgb_arbmesh.h"  // DgbArbMesh

// The record (defaults taken on first use).
DgbArbMesh* gbl_arb_mesh();
// The parameters as the unstructured mesher takes them: quadtree and
// merging records, display record (all off), generation type (ALL_TRIS
// when all_tris is set), the Cartesian-angle flag with mshSurfPt as point
// function (null when the flag is off), the template flag (0 or 1) and the
// layer count clamped to 1 .. 3 (stored back). A geometry model that forms
// closed regions clears the shell-topology flag first, so a record not yet
// set takes the solid defaults.
void gblGetMeshParams(mshQtreeParams* qtree, mshMergeParams* merge, mshDisplayParams* display,
                      mshGenType* gen_type, mshBoolean* cart_angle, mshIntFunc* pt_func,
                      int* templates, int* layers);
// The parameters read once, as the mesher takes them.
struct GblMeshParamSet {
  mshQtreeParams qt{};
  mshMergeParams mg{};
  mshDisplayParams dp{};
  mshGenType gen = ALL_TRIS;
  mshBoolean cart = mshFalse;
  mshIntFunc fn = nullptr;
  int templates = 0, layers = 1;
  GblMeshParamSet() { gblGetMeshParams(&qt, &mg, &dp, &gen, &cart, &fn, &templates, &layers); }
  void init_mesher() const { msh_Init(gen, &qt, &mg, &dp, cart, fn); }
  int quad_flag() const { return gen == ALL_TRIS ? 0 : 1; }
};
// Stores all_tris, the two factors, the Cartesian-angle flag and the
// automatic-mesh flag. Returns 1.
int gblSetMeshParams(int all_tris, double ref_factor, double bdry_factor, int angle_in_cart,
                     int auto_mesh);
// 0 parameter space, 1 planar projection; 0 while the record was never used.
int gblGetMeshSpace();
// The automatic-mesh flag of the last gblSetMeshParams (0 before any).
int gbl_auto_mesh_flag();

// Forgets the record: the next use takes the defaults again (a new model).
void gbl_mesh_params_reset();
// Called with the arguments of every gblSetMeshParams (null: none).
typedef void (*GblMeshParamsObserver)(int all_tris, double ref_factor, double bdry_factor,
                                      int angle_in_cart, int auto_mesh);
void gbl_mesh_set_params_observer(GblMeshParamsObserver obs);

// The map point the mapped face meshers take for a face of the Hchy level
// `level` (GEO 0 .. MSH 4): the face and level, the position and face
// parameters of the first vertex of its first loop, and a Cartesian
// tolerance of 0.01 times the distance from that vertex to the next one of
// the loop. Returns 1; 0, with the record cleared but for face and level,
// for a null face or one without a loop.
int gbl_mappt_face(int level, Face* face, Map_pnt* pt);
