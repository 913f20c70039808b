#pragma once
// Unstructured surface mesher: fills one plane region, given by its
// boundary in a two-coordinate space (face parameters or the coordinates of
// a projection plane), with triangles, or with quadrilaterals only.
//
// Calling order:
//   msh_Init
//   msh_AddBdryPt / msh_AddEdge, loop by loop (region on the left of the
//     edges as stored; msh_AddEdge with out_rt false reverses the edge)
//   msh_AddInteriorBdryPt (fixed points inside the region)
//   msh_AddInteriorPts (the caller's interior points, at most one call)
//   msh_CreateMesh or msh_CreateMesh_PlanarUV
//   read the mshMesh record
//   msh_Free (or msh_FreeBdryPts when giving up before generation)
//
// One mesh is in progress at a time: the working state is module-level.
// Point keys are handed out contiguously from 0: boundary points in the
// order added, interior boundary points, the caller's interior points, the
// quadtree's points, then the points added by the quadrilateral split.
#include "Att/mdb.h"
#include "Att/tbl.h"
#include "Geo/geo.h"
#include "Geo/geo2d.h"
#include "Msh/msh_pt.h"
#include "Utl/lst.h"

struct face_desc;

typedef enum _mshGenType : int { ALL_TRIS = 0, ALL_QUADS = 1 } mshGenType;
typedef enum _mshBoolean : int { mshFalse = 0, mshTrue = 1 } mshBoolean;

// Quadtree interior points: a cell at a boundary edge is divided until its
// side is at most ref_fac times the edge length; a candidate is kept when
// its distance to the boundary is at least bdry_fac times its cell's side;
// pts_at_corners 1 places points at the leaves' corners, else at centres.
typedef struct _mshQtreeParams {
  float ref_fac;
  float bdry_fac;
  int pts_at_corners;
} mshQtreeParams;

// Shape-measure cut-offs (1 best): a quadrilateral made during the
// triangulation is kept when its measure is at most quad_cutoff; a
// triangle is merged into a neighbour when the union's measure is at most
// polygon_cutoff.
typedef struct _mshMergeParams {
  float quad_cutoff;
  float polygon_cutoff;
} mshMergeParams;

// major_steps prints the input and waits for the return key before the
// generation; the other two are kept and have no effect.
typedef struct _mshDisplayParams {
  mshBoolean major_steps;
  mshBoolean qtree_construction;
  mshBoolean bdry_contraction;
} mshDisplayParams;

// One output element: num_nodes 3 or 4 indices into the node list,
// counter-clockwise in the meshing space.
typedef struct _mshElemConn {
  int local_id;
  int num_nodes;
  int nodenum[8];
} mshElemConn;

// The output: node i is the point of key i.
typedef struct _mshMesh {
  int num_nodes;
  int num_elems;
  mshPt* nodal_coord;
  mshElemConn* elemconn;
} mshMesh;

// Working records shared by the mesher's steps.
typedef struct _mshVtTBEntry {
  mshPt vt;
} mshVtTBEntry;

typedef struct _mshEdge {
  int nd0;
  int nd1;
} mshEdge;

// Under key k: the side from k to far_vt (k < far_vt) has the mid-side
// point split_vt.
typedef struct _mshseEntry {
  int far_vt;
  int split_vt;
} mshseEntry;

// Where the extra vertex of a quadrilateral lies relative to its base
// triangle.
typedef enum _mshSide : int { TAIL = 0, TIP = 1 } mshSide;

// ---------------------------------------------------------------------------
// Records and input

void msh_Init(mshGenType gen_flag, const mshQtreeParams* quadtree_params,
              const mshMergeParams* merging_params, const mshDisplayParams* disp_params,
              mshBoolean mapfunc_flag, mshIntFunc mapping_func);
mshBoolean msh_AddBdryPt(const mshPt* bdryPt);
// out_rt true appends (endpt0, endpt1); false puts (endpt1, endpt0) first.
void msh_AddEdge(int endpt0, int endpt1, mshBoolean out_rt);
mshBoolean msh_AddInteriorBdryPt(const mshPt* bdryPt);
mshBoolean msh_AddInteriorPts(mshBoolean just_use_these, const mshPt* intPtList, int num_pts);
// Frees the input tables (not the triangulation state, not any output).
void msh_FreeBdryPts();

// ---------------------------------------------------------------------------
// Generation and output

// Interior points, 3D set-up through the mapping function, elements,
// output. 1 with mesh filled; 0 after the failure was reported (and the
// state freed).
mshBoolean msh_CreateMesh(mshMesh* mesh);
// The same for a region given in the coordinates of a projection plane of
// face: the 3D point of every key is the matching boundary vertex (npts
// entries of pt_list / surfpar_list / msh_pt_list) or the plane point
// projected along the plane's normal onto the face. A point that cannot
// be projected fails the call. n_intpts gets the number of interior points.
mshBoolean msh_CreateMesh_PlanarUV(struct face_desc* face, mshMesh* mesh, GeoNormPlane* plane,
                                   int npts, GeoPoint* pt_list, GeoSurfPar* surfpar_list,
                                   mshPt* msh_pt_list, int* n_intpts, mshBoolean just_userpts);
// Frees the state of the mesh and the output arrays; a second call does
// nothing.
void msh_Free(mshMesh* mesh);

// Steps of the generation.
int msh_CreateInternalPts(mshMesh* mesh);
int mshInitAllQuads();
int msh_CreateElements(mshMesh* mesh);
int mshBuildOutput(mshMesh* mesh);
void mshDumpInput();
void mshPause();
// Reports (texts as passed); both return 0. mshError also frees the state.
int mshWarning(const char* failing_routine, const char* warning_msg);
int mshError(const char* failing_routine, mshMesh* mesh);

// Before an addition to one of the mesher's slot tables: a full table
// grows by its own size rather than by its fixed step, so that filling it
// costs linear time (the keys handed out are the same).
void msh_tbl_room(tblHandle table);
// Before a table is cleared for about `records` records: the clear makes
// room for them all at once (and a later growth step is at least as
// large), so the table is neither copied nor spread over new memory as it
// fills. Keys are handed out as before.
void msh_tbl_expect(tblHandle table, int records);

// Centroid smoothing of the free vertices of a database whose points are
// the mesher's (mshVtTBEntry records): the points end exactly where
// mdbCentroidSmooth(mesh, table, 0) puts them; with plain scans on, it is
// that call.
void msh_centroid_smooth(mdbMesh mesh, tblHandle table);

// The mesher's tables (for the quadrilateral split and for inspection).
tblHandle msh_vertex_table();
int msh_orig_bdry_pts();
int msh_num_internal_pts();

// ---------------------------------------------------------------------------
// Quadtree interior points

void mqtInit(lstHandle bdry_edges, tblHandle verts, int user_auto, int verts_intpts_offset);
int mqtInteriorPts(float* refinement_factor, float* bdry_factor, int num_lev_diff,
                   int quad_corners, mshBoolean disp_flag, int* num_int_pts_generated,
                   mshBoolean disp_qtree_build);
// 1 when both coordinates differ by less than 0.001.
lstBoolean CompareVtEntry(const void* a, const void* b);

// ---------------------------------------------------------------------------
// Advancing-front triangulation

void mgmInit(tblHandle vert_table, lstHandle bdry, int vtTB_entries, double quad_cut,
             double poly_cut, mshBoolean mapfunc_flag, mshIntFunc func, mshBoolean disp_alg);
int mgmInitAfterIntPts(int number_int_pts);
int mgmInitWithIntPts(int number_int_pts, const mshPt3d* xyz_coords, int num_xyz);
void mgmResetVtTB(tblHandle vert_table);
void mgmFree();
// Triangulates into mesh (quadrilaterals on the fly when make_quads);
// a plain pass first, then a robust pass.
int mgmTriangulation(mdbMesh mesh, int make_quads);
int mgmTriangulate(mdbMesh mesh, int robust_mode, int make_quads);
// Shape measure of the polygon of keys vts (counter-clockwise): 1 for a
// rectangle, 4/3 for an equilateral triangle, 2.0 beyond 10 vertices.
float mgmPolygonShapeMeasure(const int* vts, int num_vts);
int mgmQuadAcceptable(double measure);
int mgmPolygonAcceptable(double measure);
// 1 when pt lies inside the boundary handed to mgmInit; dist_to_bdry the
// distance to its nearest edge.
int mgmInRegion(const g2dPt* pt, float* dist_to_bdry);
int mgmNumIntersect(const g2dPt* pt, const g2dSeg* seg);
float mgmDistToSeg(const g2dPt* pt, const g2dSeg* seg);
int mgmError(const char* failing_routine, const char* warning_msg);

// The triangulation keeps spatial indexes of its candidates and front
// edges; with plain scans on it walks every candidate and front edge
// instead. Both give the same elements.
void mgmSetPlainScans(int on);
int mgmPlainScans();

// ---------------------------------------------------------------------------
// Merging into polygons and splitting into quadrilaterals

void mtpMergePolygons(tblHandle vtTB, mdbMesh mesh);
int mtpMergeOneTriangle(tblHandle vtTB, mdbMesh mesh);
int mtpSplitPolygons(tblHandle vtTB, tblHandle seTB, int num_nodes, mdbMesh in_mesh,
                     mdbMesh quad_mesh);
int mtpGetMidVt(tblHandle vtTB, tblHandle seTB, const mshEdge* edge);
int mtpError(const char* failing_routine, const char* warning_msg);
