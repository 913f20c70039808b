#pragma once
// Geometry seen from the topology: the records through which faces reach
// their surfaces, the attribute values the topology reads (vertex
// positions, parameters of vertex-uses, face and region boxes, face
// geometry descriptors), the inclusion and orientation tests in a face's
// parameter plane and in space, and the relinking of loops and shells
// after a face or a region was split.
//
// All geometry is read through the accessors of the attribute schema
// (red.h) and the function table of a face's geometry descriptor; nothing
// here evaluates a surface itself.
#include "Geo/geo.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"

// ---------------------------------------------------------------------------
// Records

typedef enum : int {
  FREE_GEOT = 0,
  PLAN_FACE = 1,
  BSPL_FACE = 2,
  BZIE_FACE = 3,
  LINE_EDGE = 4,
  BSPL_EDGE = 5,
} Geo_type;

// A point mapped onto a face: position, surface parameters and the
// tolerances of distance (c_tol) and of the parameters.
typedef struct _map_pnt {
  Face* face;
  int f_type;
  float c_tol;
  float x, y, z;
  float mu_tol, mv_tol;
  float u, v;
  Vertex* vt;
} Map_pnt;
typedef struct _map_pnt map_pnt;

// Whether a lies within b's parameter tolerances of b: the two points are one.
inline bool red_map_same_uv(const Map_pnt& a, const Map_pnt& b) {
  return b.u - b.mu_tol <= a.u && a.u <= b.u + b.mu_tol && b.v - b.mv_tol <= a.v &&
         a.v <= b.v + b.mv_tol;
}

// A point to split an edge at.
typedef struct _pt_coord {
  float x, y, z;
} PtCoord;

// A polyline of n segments, or a net of (n + 1)(m + 1) points, of three
// floats each; a heap block owned by the receiver.
typedef struct {
  int n, m;
  float* points;
} Intrp_pts;

// Vertex coordinates in loop order.
typedef struct {
  int n_verts;
  float* points;
} Tplgy_pts;

struct facegeomfunc;

// The geometry descriptor of a surface, shared by the faces lying on it.
typedef struct fgeomdesc_attr {
  Geo_type geo_type;
  const struct facegeomfunc* geo_func;
  struct fgeomdesc_attr* next;
  struct fgeomdesc_attr* last;
  int ref_cnt;
  int level;
  int crk_flag;
  void* data;
} Fgeomdesc_attr;

// The functions of one kind of surface. f_att is the face's a_ptr; fdesc
// its geometry descriptor.
typedef struct facegeomfunc {
  void (*dsp_func)(Fgeomdesc_attr* fdesc);
  // Parameter change per unit length along u and along v.
  void (*maptol_func)(Fgeomdesc_attr* fdesc, float ratio_tol[2]);
  void (*bndbox_func)(Attr_ptr f_att, float bnd_box[6]);
  // 1 when the line meets the face at a line parameter <= 0, inside the
  // face's parameter box and boundary; that parameter in *line_par when
  // line_par is not null.
  int (*intsctline_func)(Attr_ptr f_att, GeoLine* line, float* line_par);
  // Fills x, y, z of coords from u, v; the normal when norm_flag is 1.
  int (*eval_func)(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal);
  int (*proxmty_func)(Fgeomdesc_attr* fdesc, Map_pnt* coords);
  int (*hit_func)(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords);
  void (*edgedesc_func)(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts);
  void (*facenorm_func)(Attr_ptr f_att, GeoPoint* normal);
  int (*intsctplan_func)();
  int (*split_func)();
  int (*squeeze_func)(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                      Intrp_pts* pts);
  int (*reverse_func)(Fgeomdesc_attr* fdesc);
} facegeomfunc;

// ---------------------------------------------------------------------------
// Attribute values read through the schema's accessors (zero, or null,
// while the schema answers nothing)

void red_vertex_xyz(Vertex* v, GeoPoint* pt);
// Inline: every walk of a loop's parameters reads one per vertex-use.
inline void red_vu_uv(Vertexuse* vu, float* u, float* v) {
  float uv[2] = {0.0f, 0.0f};
  red_sas_vertexuse(GET_UV, vu->a_ptr, uv);
  *u = uv[0];
  *v = uv[1];
}
// Every write of vertex-use parameters goes through these two.
// Writes (u, v) into vu's block, which every use sharing the block sees;
// nothing for a use without a block.
void red_vu_set_uv(Vertexuse* vu, const float uv[2]);
// Makes `to` refer to the block of `from` (nothing when they are one use).
void red_vu_share_uv(Vertexuse* to, Vertexuse* from);
// Lets go of a use's block (nothing for a use without one).
void red_vu_release_uv(Vertexuse* vu);
// Gives a use a block of its own holding uv.
void red_vu_fresh_uv(Vertexuse* vu, const float uv[2]);
// Calls fn (eu, u0, v0, u1, v1) on each edge-use of l's first loop-use from
// the head clockwise, with the parameters of its vertex-use (u0, v0) and of
// its mate's (u1, v1), nothing for a vertex loop. Where an edge-use's own
// use shares its block with the last mate's, that read serves as both, so a
// walk reads about one block per edge-use.
template <class Fn>
void red_each_eu_uv_of_loop(Loop* l, Fn fn) {
  const void* last_block = nullptr;
  float mate_u = 0.0f, mate_v = 0.0f;
  red_each_eu_of_loop(l, [&](Edgeuse* eu) {
    float u0 = mate_u, v0 = mate_v;
    if (last_block == nullptr || eu->euvu_ptr->a_ptr != last_block)
      red_vu_uv(eu->euvu_ptr, &u0, &v0);
    Vertexuse* end = eu->eueu_mate_ptr->euvu_ptr;
    red_vu_uv(end, &mate_u, &mate_v);
    last_block = end->a_ptr;
    fn(eu, u0, v0, mate_u, mate_v);
  });
}
void red_face_box(Face* f, float box[4]);
void red_region_box(Region* r, float box[6]);
Fgeomdesc_attr* red_face_geomdesc(Face* f);

// ---------------------------------------------------------------------------
// Inclusion and orientation tests

// 1 when the ray from (u, v) of coords towards decreasing u crosses the
// parameter segment of the edge-use (from its vertex-use to its mate's).
// A horizontal segment never counts; a point counts only level with the
// lower end or between the ends; a point on the segment counts.
int red_eu_intrct(Edgeuse* eu, Map_pnt* coords);
// The same test for the parameter segment from (u0, v0) to (u1, v1).
inline int red_seg_intrct(float u0, float v0, float u1, float v1, const Map_pnt* coords) {
  if (v0 == v1) return 0;
  float u = coords->u, v = coords->v;
  float vmin = v0 < v1 ? v0 : v1, vmax = v0 < v1 ? v1 : v0;
  if (v < vmin || v >= vmax) return 0;
  if (u0 == u1) return u0 <= u ? 1 : 0;
  // A: the end of lower v, B: the other; no crossing when the point lies
  // strictly left of the upward segment A -> B.
  float au = v0 < v1 ? u0 : u1, av = vmin;
  float bu = v0 < v1 ? u1 : u0, bv = vmax;
  return (v - av) * (bu - au) > (u - au) * (bv - av) ? 0 : 1;
}
// Crossings of the point's ray with the edge-uses of l's first loop-use;
// 0 for a vertex loop.
int red_i_linclsn(Map_pnt* coords, Loop* l);
// 1 when (u, v) lies inside f: odd crossings over all its loops.
int red_i_finclsn(Map_pnt* coords, Face* f);
// 1 when l (its first loop-use) runs clockwise in f's parameter plane (u
// to the right, v upwards) with an area above 1e-8 of f's parameter box.
int red_i_cwloop(Loop* l, Face* f);
// The number of faces of s the line meets at a line parameter <= 0, a
// crack face met together with its mate counting for neither, a face met
// twice counting once, and faces sharing an edge with an earlier face
// counting once when the line meets both at the same point (on their
// shared edge: within 1e-4 of the larger diagonal of the two faces' space
// boxes) and the line passes through the shell there (it runs to the
// inner side of both face-uses or to the outer side of both; a line that
// only touches the edge counts for neither face); adjacent faces met at
// two points count twice.
int red_i_sinclsn(GeoLine* line, Shell* s);
// Clears, for every crack face of the list, the face and the first entry
// holding its mate. 1.
int red_sup_SetCrkFacesNull(int n_faces, Face** f_list);
// Clears every other entry of the list that holds face or shares an edge
// with it. With at (the crossing point of every entry), an adjacent entry
// is cleared only when its crossing point is face's (within 1e-4 of the
// larger diagonal of the two faces' space boxes). 1.
int red_sup_SetAdjFacesNull(int pos, Face* face, int n_faces, Face** f_list,
                            const GeoPoint* at = nullptr);
// 1 when the two faces share an edge.
int red_sup_IsFaceAdj(Face* face, Face* adj_face);
// 1 when the face-uses of s point into the volume they enclose (their
// normals, the surface normal for a face's first face-use and its negative
// for the other, give a signed volume below 1e-4 of r's box volume); 0 for
// a shell of wire edges or a lone vertex, or a face without geometry.
int red_i_revshell(Shell* s, Region* r);

// ---------------------------------------------------------------------------
// Relinking after a split

// After const_face was split by a new edge into const_face and newf (newl
// the new face's loop, const_loop the split loop of const_face): moves to
// newf the other loops of const_face on newf's side of newl: those whose
// first vertex-use lies inside newl when newl runs clockwise, outside it
// otherwise.
void red_chglkloops(Face* const_face, Face* newf, Loop* const_loop, Loop* newl);
// The same on a crack face: the loops are chosen on const_face, and the
// loop at the same place in constf_mate's loop order moves to newf_mate.
void red_chgcrklkloops(Face* const_face, Face* newf, Loop* const_loop, Loop* newl,
                       Face* constf_mate, Face* newf_mate);
// After a new face closed off newr (shell news) from const_region (shell
// const_shell): moves to newr the shells of const_region that news
// encloses when its face-uses point inwards (red_i_revshell), or those it
// does not enclose otherwise. A shell's side is found from its first
// vertex by the parity of red_i_sinclsn along the diagonal direction of
// const_region's box. Shells without face-uses stay.
void red_chglkshells(Region* const_region, Region* newr, Shell* const_shell, Shell* news);

// ---------------------------------------------------------------------------
// Parameter steps of a B-spline net

// The steps of a net of (n + 1) x (m + 1) points (point (i, j), i along u,
// at points[j (n + 1) + i]) from the mean lengths A of its columns 0 and n
// and B of its rows 0 and m: for n >= m, u 1 and v (A / B) (n div m);
// otherwise v 1 and u (B / A) (m div n). A step whose quotient has a zero
// divisor is 1. vts is not used.
void red_gen_bsplstepsize(Tplgy_pts* vts, Intrp_pts* pts, GeoSurfPar* stepsize);
// The steps of the net, returned in *u_step and *v_step, also scale the
// first n + 5 u knots and the first m + 5 v knots.
void red_gen_bsplknotscaling(Tplgy_pts* vts, Intrp_pts* pts, float* u_knots, float* v_knots,
                             float* u_step, float* v_step);
