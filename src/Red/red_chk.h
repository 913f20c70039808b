#pragma once
// Checks and look-ups on a level model: whether a level model is closed and
// free of dangling faces, edges and stray vertices, how many solid regions
// it holds, the boundary-element code of a mesh face and the orientation
// repair after a face split the free region; locating vertices, edges,
// faces and regions by position; wing searches and averaged normals; and
// the choice between the two coincident copies of a crack entity.
//
// Crack entities exist twice (main side 1, other side 2) linked as crack
// mates, or as members of a branch ring where several crack surfaces meet.
// The topology reads those links, the levels of vertices, the down links of
// the level hierarchy and the node normals of mesh vertices through the
// hooks below, which the attribute schema installs.
#include <vector>

#include "Red/red_geom.h"

// Crack sides (the side of an entity's fracture code).
enum { RED_SNOT = 0, RED_SMAIN = 1, RED_SOTHER = 2, RED_SSYMM = 3 };
// Edge crack categories (the low byte of an edge's fracture code).
enum { RED_ENOT = 0, RED_ESURF = 1, RED_EOPENBDRY = 2, RED_EFRNTBDRY = 3, RED_EBRANCH = 4 };

// Element codes of mesh faces.
typedef int Mesh_f_type;
enum { RED_NO_ELEMENT = 0, RED_T3 = 2, RED_Q4 = 3, RED_QT5 = 8 };

// Any descriptor: its first field is the id while it lives, minus the id
// once its slot was freed.
typedef struct {
  int cnt;
} Gendesc;

// ---------------------------------------------------------------------------
// Hooks installed by the attribute schema. Until then no entity is on a
// crack or in a branch ring, no vertex has a level, no entity has a child
// and no node normal exists.

typedef Vertex* (*Red_vertex_link_fn)(Vertex* v);
typedef Edge* (*Red_edge_link_fn)(Edge* e);
// Crack side of a vertex (0 .. 3).
extern Red_crack_side_fn red_vertex_crack_side;
// Whether a face is part of a crack (fracture code not zero).
extern Red_crack_side_fn red_face_is_crack;
// The crack mate of a vertex, the first vertex of its branch ring and the
// next vertex of that ring; null when there is none.
extern Red_vertex_link_fn red_vertex_crack_mate;
extern Red_vertex_link_fn red_vertex_branch_first;
extern Red_vertex_link_fn red_vertex_branch_next;
// The fracture code of an edge; whether it lies on the symmetric crack side.
extern int (*red_edge_frac_code)(Edge* e);
extern int (*red_edge_symm_side)(Edge* e);
// The crack mate of an edge and the first edge of its branch ring.
extern Red_edge_link_fn red_edge_crack_mate;
extern Red_edge_link_fn red_edge_branch_first;
// The members of the branch ring of an edge, of a vertex, in ring order
// from its first member; empty when it is in none. A ring that does not
// close stops where it breaks off or repeats.
std::vector<Edge*> red_edge_branch_ring(Edge* e);
std::vector<Vertex*> red_vertex_branch_ring(Vertex* v);
// The level of a vertex block (GEN_VERT 0, GEO_VERT 1 .. MSH_VERT 5).
extern int (*red_vertex_level)(Vertex* v);
// The child one level down of a GEO, SDM, SRG or SDV face or vertex (kind
// FACE or VERTEX); null at the mesh level or without one.
extern void* (*red_level_child)(Desc_type kind, void* entity);
// The node normal of a mesh vertex on a mesh face; 0 when there is none.
extern int (*red_node_normal)(Vertex* mv, Face* f, float normal[3]);
// The crack-front template flag of a GEO region.
extern int (*red_region_tmpl)(Region* r);

// ---------------------------------------------------------------------------
// Consistency checks of a level model

int red_chk_homogregions(M_sub_type m_type);
int red_chk_homogfaces(M_sub_type m_type);
int red_chk_nonmanifold(M_sub_type m_type);
int red_chk_closeregion();
int red_chk_closemodel();
int red_chk_num_regions(int* n_reg, Region** only_reg);
int red_chk_reg_is_crk(Region* r);
int red_chk_reg_is_crkfrt(Region* r);
int red_chk_deldesc(Gendesc* desc);
void red_chk_bemface(Face* f, Mesh_f_type* elem_type);
void red_chk_faceorient(Region* reg1, Region* reg2, Face* face);

// ---------------------------------------------------------------------------
// Locating by position

void red_chk_verts(double tol, int num_verts, GeoPoint* coords, Vertex** verts, int* found_verts);
void red_chk_mapverts(int num_verts, Map_pnt* coords, Vertex** verts, int* found_verts);
// Whether a face holds a point (u, v) of its parameter plane, as
// red_i_finclsn answers, learnt on the way by a look-up.
struct Red_incl_note {
  Face* face;
  float u, v;
  int inside;
};
// red_chk_mapverts that also notes, for each face it walked whole for a
// point it found no vertex for, whether the face holds that point. The
// notes hold only while the model stays as it was.
void red_chk_mapverts_noting(int num_verts, Map_pnt* coords, Vertex** verts, int* found_verts,
                             std::vector<Red_incl_note>* incl);
void red_chk_ev(Vertex* v0, Vertex* v1, Edge** e, int* found, Face** f);
int red_chk_cmnface(Vertex* v0, Vertex* v1, Face** f);
int red_chk_face(Map_pnt* coords, Face** f);
// red_chk_face taking a noted answer for a face and point in place of
// walking the face's loops again.
int red_chk_face_noted(Map_pnt* coords, Face** f, const std::vector<Red_incl_note>& incl);
void red_chk_ef(Map_pnt* coords, Edge** e, int* found_edge, Face** f);
int red_chk_region(float coords[3], Region** r);
int red_chk_cur_region(float coords[3], Region* r);

// ---------------------------------------------------------------------------
// Wing searches and normals

// The direction angle of q about the pivot p in a face's parameter plane,
// 0 <= a < 2 pi (0 when q is p).
double red_chk_par_angle(float pu, float pv, float qu, float qv);

int red_chk_ewing(Vertex* v, Face* f, Orient orient, Direction dir, Map_pnt* coords,
                  Edge** e_wing, Edgeuse** eu_wing, Loop** l);
int red_chk_fwing(Edge* e, Vertex* tail_v, float normal[3], Region* r, Face** f, Orient* side,
                  Shell** s);
int red_chk_in_fwing(Edge* e, Vertex* tail_v, float normal[3], GeoPoint* centroid, Region* r,
                     Face** f, Orient* side, Shell** s);
int red_chk_fwing_angle(Edge* e, Vertex* tail_v, float normal[3], GeoPoint* centroid, Region* r,
                        Face* f, float* angle);
int red_chk_surffe(Edge* e, Face* surface, Orient orient, Vertex* tail_v, Face** right_f,
                   Face** left_f, Loop** right_l, Loop** left_l);
int red_chk_vnormal(Vertex* v, GeoPoint* normal);
int red_chk_enormal(Edge* e, double ratio_uv, GeoPoint* normal);

// ---------------------------------------------------------------------------
// Crack sides

int red_chk_vcrkside(Vertex** v, Face* f, Map_pnt* coords);
int red_chk_vmshcrkside(GeoPoint* pt, Vertex** v);
int red_chk_ecrkside(Edge** e, Face* surface, Orient orient, Vertex** tail_v, Face** right_f,
                     Loop** right_l);
