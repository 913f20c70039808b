#pragma once
// Structured volume meshing of hexahedral regions: the three-dimensional
// transfinite interpolation of a block's interior nodes from the nodes on
// its edges and faces, the trilinear mapping of an SDM region whose sides
// carry structured quadrilateral meshes into 8-node bricks (with the
// edge-use line walks over those meshes), and the deletion of volume
// meshes.
#include "Geo/geo.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Transfinite generation of a block

// One node: vt_cnt is the id of the MSH vertex it stands for, -1 for a
// computed interior node.
typedef struct _Pt_xyz {
  int vt_cnt;
  float x, y, z;
} Pt_xyz;

// Node counts along the three grid directions, corners included.
typedef struct _NumGPts {
  int ns, nt, nu;
} NumGPts;

// A grid position, 0 <= gs < ns, 0 <= gt < nt, 0 <= gu < nu.
typedef struct _GrdPt {
  int gs, gt, gu;
} GrdPt;

// Rows of nodes (an array of row pointers), and an array of those.
typedef Pt_xyz** Matrix2_xyz;
typedef Matrix2_xyz* Matrix3_xyz;

// Edge sets (four rows, each all nodes of one edge from its low end):
//   s edges: (gt 0, gu 0), (gt nt-1, gu 0), (gt nt-1, gu nu-1), (gt 0, gu nu-1)
//   t edges: (gs 0, gu 0), (gs 0, gu nu-1), (gs ns-1, gu nu-1), (gs ns-1, gu 0)
//   u edges: (gs 0, gt 0), (gs ns-1, gt 0), (gs ns-1, gt nt-1), (gs 0, gt nt-1)
// Face pairs (interior nodes only; [0] the low face, [1] the high one):
//   s faces [gt-1][gu-1], t faces [gu-1][gs-1], u faces [gs-1][gt-1].
// The node array holds ns*nt*nu nodes in grid order, index tf_os.

// Fills mesh_xyz (ns*nt*nu entries, the caller's) with the boundary nodes
// given and the interior nodes interpolated from them. gen_surf 1 frees the
// three face pairs before returning (allocated with msh3d_alloc_surf for
// (nt, nu), (nu, ns) and (ns, nt)); any other value leaves them to the
// caller.
void msh3d_transfin3d(int gen_surf, NumGPts* ngd, Matrix2_xyz s_edge, Matrix2_xyz t_edge,
                      Matrix2_xyz u_edge, Matrix3_xyz s_surf_mesh, Matrix3_xyz t_surf_mesh,
                      Matrix3_xyz u_surf_mesh, Pt_xyz* mesh_xyz);

// (gs * nu + gu) * nt + gt: gt runs fastest, then gu, then gs.
int tf_os(GrdPt* grid_loc, NumGPts* ngd);

// n_rows rows of n_cols zeroed nodes from the program heap (null rows for a
// count below 1); free with msh3d_free_matrix2_xyz.
Matrix2_xyz msh3d_alloc_matrix2_xyz(int n_rows, int n_cols);
void msh3d_free_matrix2_xyz(Matrix2_xyz m, int n_rows);
// An edge set: four rows of n_points nodes.
Matrix2_xyz msh3d_alloc_edge(int n_points);
void msh3d_free_edge(Matrix2_xyz m);
// A face pair for a face of npts_m by npts_n nodes: two matrices of
// npts_m - 2 rows of npts_n - 2 nodes.
Matrix3_xyz msh3d_alloc_surf(int npts_m, int npts_n);
void msh3d_free_surf(Matrix3_xyz sm_a, int npts_m);

// The interpolation itself: vol_mesh holds ns-2 planes of nt-2 rows of
// nu-2 nodes ([gs-1][gt-1][gu-1]); nothing is computed unless all three
// counts exceed 2.
void GenerateVolumeMesh(int ns, int nt, int nu, Matrix2_xyz s_edge, Matrix2_xyz t_edge,
                        Matrix2_xyz u_edge, Matrix3_xyz s_surf_mesh, Matrix3_xyz t_surf_mesh,
                        Matrix3_xyz u_surf_mesh, Matrix3_xyz vol_mesh);
// Copies every node into the node array: the t edges (with the corners),
// the inner nodes of the u and s edges, the s, t and u faces, the interior.
void TranslateIntoVertices(Pt_xyz* mesh_xyz, NumGPts* ngd, Matrix2_xyz s_edge, Matrix2_xyz t_edge,
                           Matrix2_xyz u_edge, Matrix3_xyz s_surf_mesh, Matrix3_xyz t_surf_mesh,
                           Matrix3_xyz u_surf_mesh, Matrix3_xyz vol_mesh);
void AddVertex(Pt_xyz* vertex, Pt_xyz* mesh_xyz, int offset);

// ---------------------------------------------------------------------------
// Trilinear mapping of a hexahedral SDM region

// Meshes the region with 8-node bricks: 1 when it was meshed, 0 otherwise
// (a report of facility "MSH3D" says why). tol is not read. crner_flg
// non-zero: crner holds eight SDM vertices picked by the user; 0: the
// corners are found (crner may be null).
int msh3d_sdm_trimap(float* tol, Region* r_sdm, int crner_flg, Vertex** crner);

// Corner finding and checking; 1 on success, 0 on failure.
int g_corners(Region* r_sdm, Vertex** crner);
int ReorderCorners(Region* r_sdm, Vertex** c_in, Vertex** c_out);
int chk_trimap(Region* r_sdm, Vertex** crner, NumGPts* ngd, Edgeuse** beu);
// The three edge uses of the region starting at MSH vertex vert.
int g_3eu_aboutvert(Region* r_sdm, Vertex* vert, Edgeuse** eu_out);
// The edge use at SDM corner v_st whose line reaches SDM corner v_end by
// the fewest edges.
int g_directed_eu(Region* r_sdm, Vertex* v_st, Vertex* v_end, Edgeuse** deu);
// The node count of that line, both ends included.
int g_nvts(Region* r_sdm, Vertex* v_st, Vertex* v_end, int* num_vts);
// Walks the line from eu_st to the first vertex of vlist (len entries, null
// entries ignored): the edge use ending there and the vertex.
int trav_to_v_inlist(Edgeuse* eu_st, Vertex** vlist, int len, Edgeuse** eu_fnd, Vertex** v_fnd);

// Edge-use walks over a structured quadrilateral mesh.
void g_nexteuinline(Edgeuse* eu_st, Edgeuse** eu_next);
void g_preveuinline(Edgeuse* eu_st, Edgeuse** eu_prev);
void g_euinline(Edgeuse* eu_st, Edgeuse** eu_out, int forward);
void g_lineofverts(Edgeuse* eu_st, int numv, Vertex** vert);
int g_quad_vertnet(Edgeuse* eu_base, int npts_m, int npts_n, Vertex** net);
int g_surf_mesh(Edgeuse* eu_base, int npts_m, int npts_n, int flip_m, Matrix2_xyz surf_xyz);
int g_edge_mesh(Region* r_sdm, Vertex* v_st, Vertex* v_end, int npts, Pt_xyz* edge_xyz);
int vnet_os1(int i, int j, int npts_i);
int vnet_os2(int i, int j, int npts_i);

// The start and end (tip) vertex of an edge use.
Vertex* msh3d_eu_start(Edgeuse* eu);
Vertex* msh3d_eu_tip(Edgeuse* eu);

// ---------------------------------------------------------------------------
// Volume mesh deletion

// Removes the volume mesh of an SDM region: its record in the global mesh
// table, its mesh number (-1 after) and the mesh flag of its SDV image.
// Topology and surface meshes are not touched. Always 1.
int msh3d_delete(Region* r_sdm);
// Deletes the volume mesh of every region of the SDM model.
void msh3d_autodelete();

// ---------------------------------------------------------------------------
// Pyramid caps of quadrilateral boundary faces

struct _elcNodeInfo;
struct _elcElemInfo;

// Caps every four-node face of the boundary (nodes, elems) with a pyramid
// whose apex lies on the right-hand side of the face's stored order, at
// -0.1, -0.03, -0.01 or -0.001 times the face diagonal from its centroid
// along the polygon normal (the first height at which no side triangle
// crosses another boundary face; faces with a corner on a triangle start at
// -0.03). Outputs, sized by the caller: pyramid_nodes (the nodes, then one
// apex per pyramid; room for 2 * num_nodes + num_elems), pyramid_elems (one
// 5-node entry per face: the base reversed, then the apex), pyr_tri_face
// (four 3-node entries per face: (q0,q1,apex) ... (q3,q0,apex)),
// face_to_replace (the face index each pyramid replaces), and the counts.
// Stops at the first quadrilateral no height fits ("pyramid intersects
// other mesh faces" echoed). Returns the result of the last side test (1
// when none was made); pyr_flag is not read.
int msh3d_pyramids(int num_nodes, int num_elems, _elcNodeInfo* nodes, _elcElemInfo* elems,
                   _elcNodeInfo* pyramid_nodes, _elcElemInfo* pyramid_elems,
                   _elcElemInfo* pyr_tri_face, int* face_to_replace, int* num_pyr_node,
                   int* num_pyr_elem, int* num_pyr_face, int pyr_flag);
// 1 when the triangle test_pyramid (node indices into pyramid_nodes, the
// third the apex) crosses none of the num_elems faces of elems; faces on
// its first two nodes (by index, or within 1e-7 per coordinate) are not
// tested.
int pyramid_face_intersect(_elcElemInfo test_pyramid, _elcNodeInfo* pyramid_nodes, int num_elems,
                           _elcElemInfo* elems);
// 1 when the triangles (a, b, c) and (u, v, w) do not meet, 0 when they do.
int face_face_intersect(int dir, const double a[3], const double b[3], const double c[3],
                        const double u[3], const double v[3], const double w[3]);

// ---------------------------------------------------------------------------
// Tetrahedral meshing of arbitrary regions

// The refinement factor handed to the tetrahedral mesher (0.4 at start).
extern float tet_ref_factor;
void msh3d_set_factor(float* factor);
// Fills an SDM region whose boundary faces are meshed with pyramids on its
// quadrilaterals and tetrahedra, stored as one volume mesh. auto_flag 0
// asks for the refinement factor first. 1 when the region was meshed.
int msh3d_sdm_arbmesh(float* tol, Region* r_sdm, int auto_flag, int pyr_flag);
// Meshes every unmeshed region: the trilinear map first, tetrahedra where
// it fails. Returns the number of regions left unmeshed.
int msh3d_automatic(float* tol);

// ---------------------------------------------------------------------------
// Layer sweeps between meshed faces

typedef struct PtsList_desc {
  GeoPoint* pt;
  int* idx;
} PtsList;
typedef struct VtIndex_desc {
  Vertex* vt;
  int index;
} VtIndex;
typedef struct FuIndex_desc {
  Faceuse* fu;
  int num_vts;
  int vt_index[4];
} FuIndex;

struct _mshEl3d;
struct _mshMesh3dPt;

// One sweep: num_rings node layers from the source (ring 0) to the target,
// size_ring source vertices (one node path each), num_fuA source faces.
typedef struct Sweep_desc {
  int num_rings;
  int size_ring;
  int size_ring_bdry;
  int num_fuA;
  float* s_par;
  VtIndex* vt_index;
  FuIndex* fu_index;
  PtsList* ring;
  PtsList* pt_list;
  int** vt_cnt;
  float* wtA;
  float* wtB;
  Edgeuse* euA_surf;
  Edgeuse* euA_bdry;
  Edgeuse* euB_surf;
  Edgeuse* euB_bdry;
} SwpData;

// The node-id counter of the sweep being built.
extern int sweep_pt_idx;

void alloc_sweepdata(SwpData* d);
void free_sweepdata(SwpData* d);

// Fills the region between the source faces src_f and the target faces
// tgt_f (SDM faces) with one layer of wedges or bricks per layer of its
// side meshes; vA: the ends of an edge on the source boundary, vB those of
// the matching target edge, vB[0] on vA[0]'s sweep line (MSH vertices).
// 1 when the mesh was stored.
int msh3d_sweep(float* tol, Region* r_sdm, Vertex** vA, Vertex** vB, int n_src, Face** src_f,
                int n_tgt, Face** tgt_f);
// The same for a region around a crack front: the source surface is a
// cross-section about the front, whose boundary runs from the front's
// vertex out along the first crack side; its interior vertices are placed
// on straight spokes from each layer's front vertex. Refused, as
// inconsistent data, when the source boundary holds no front vertex or
// fewer than two crack layers with interior vertices.
int msh3d_sweep_crkfrt(float* tol, Region* r_sdm, Vertex** vA, Vertex** vB, int n_src,
                       Face** src_f, int n_tgt, Face** tgt_f);
// Rings and node paths: the boundary rings of every layer, the sweep
// parameter, and one path per source vertex.
void msh3d_gen_ringdata(Faceuse** fuA, int len_fuA, SwpData* swpData);
// The crack-front variant; 0 when an interior path finds no front to
// follow.
int msh3d_gen_ringdata_crkfrt(Faceuse** fuA, int len_fuA, SwpData* swpData);
// Orientation of a wedge or brick: 0 degenerate, 1 as it is, 2 mirrored.
int w6_elem_flavor(_mshEl3d* elem, _mshMesh3dPt* nodes);
int b8_elem_flavor(_mshEl3d* elem, _mshMesh3dPt* nodes);

// ---------------------------------------------------------------------------
// Side faces of a region sweep

// A source or target face of a region sweep (SDM level): its vertices and
// edges in the order of the face's lists, and the face of the other side
// it is paired with (flag 1 then).
typedef struct _SwpFace {
  int flag;
  Face* face;
  int nv;
  Vertex** vert;
  int ne;
  Edge** edge;
  Face* tgt_f;
} SwpFace;

// A sweep edge: in an ordered chain v0 towards the source, v1 the far end.
typedef struct _EdgeChain {
  Edge* edge;
  Vertex* v0;
  Vertex* v1;
} EdgeChain;

// Makes the subdivisions of a column of side faces (SDM faces touching the
// chain swp_chain) agree with the column's source edge src_e across the
// sweep and with the chain along it, meshes each face that is not yet
// meshed with the four-sided map (a face on the second side of a crack
// shares its mate's mesh; one on the first side is smoothed), and appends
// the faces' far-side edges to nxt_swp_edge (*num_nxt of them), which has
// room for max(num_swp_face, num_swp) edges. 1 when every face was
// handled; 0 on the first failure (edges re-subdivided and faces meshed
// before it stay so), and, before anything is changed, for a column with
// more far-side edges than that room or a missing argument.
int msh_swp_bilinear(int num_src, SwpFace* swp_src, int num_tgt, SwpFace* swp_tgt, int num_swp,
                     EdgeChain* swp_chain, int num_swp_face, Face** swp_face, Edge* src_e,
                     int* num_nxt, Edge** nxt_swp_edge);
// Shares n segments among m SDM edges: n / m each, the remainder to the
// first longest; every edge re-subdivided with ratio 1.
void msh_swp_share(int n, int m, Edge** edges);
// Takes one segment off every edge of more than one, pass after pass,
// while the sum is above n and the last edge had more than one when its
// turn came; 1 when the sum reached n or less.
int msh_swp_reduce(int n, int m, Edge** edges);
// The segment count and ratio of an SDM edge's SRG edge.
int msh_swp_nseg(Edge* e_sdm);
float msh_swp_ratio(Edge* e_sdm);

// Sweeps the SDM region between the source faces src and as many target
// faces tgt along the picked sweep edges swpline (reg: the region, or null
// to find it from the faces and edges): the side faces are brought in line
// with the chain column by column around the source faces and meshed, and
// the layer sweep fills the region. Source or target entries may be
// replaced by their crack mates. auto_flag 1 keeps meshed targets without
// asking; otherwise every target face takes the mesh of the source face
// opposite it. 1 when the region was meshed.
int msh3d_sdm_sweep(float* tol, int num_src, Face** src, int num_tgt, Face** tgt, int num_swp,
                    Edge** swpline, Region* reg, int auto_flag);
// The same for a region around a crack front: the region comes from the
// faces only, every source face must be reached by the walk, and the layer
// sweep is the crack-front one.
int msh3d_sdm_sweep_crkfrt(float* tol, int num_src, Face** src, int num_tgt, Face** tgt, int num_swp,
                           Edge** swpline, Region* reg, int auto_flag);
// Start of a chain: the first source vertex (faces, then vertices in
// order) that ends an entry of swp_tmp, and that entry's edge.
int msh_swp_init_chain(int num_src, SwpFace* swp_src, int num_swp, EdgeChain* swp_tmp, Vertex** src_vt,
                       Edge** swp_edge);
// Orders num_swp entries from src_v along swp_e and its successors.
int msh_swp_chain(int num_swp, EdgeChain* swp_tmp, Vertex* src_v, Edge* swp_e, EdgeChain* swp_chain);
