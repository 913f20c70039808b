#pragma once
// Two-dimensional mapped generators: the ordered boundary nodes of a
// four-sided, a collapsed three-sided or a triangular patch become a
// structured grid of nodes and a list of elements. They work in a plane of
// two coordinates, allocate nothing, touch no model and report nothing;
// the caller checks the counts and sizes the buffers (msh_gen2d_*).
//
// Element types are node counts: 3 and 4 linear, 6 and 8 quadratic (grid
// step 2, odd node counts per side). Diagonal options for triangles: 1
// right, 2 left, 3 alternating, 4 the shorter diagonal.
//
// Grid: node (i, j) of a four-sided patch at pt[i + nn * j]. Connectivity:
// per element its node count, then that many 0-based indices into pt,
// counterclockwise when i points right and j up.

struct vertex_desc;

// One node: plane coordinates and the model vertex it stands for (null for
// a computed node; never dereferenced here).
typedef struct _geopnt {
  float x;
  float y;
  struct vertex_desc* vt;
} GeoPnt;

// Four sides: def_nds holds 2 nn + 2 nm - 4 nodes, bottom, right, top,
// left; pt nn * nm nodes.
void msh_transfin(const GeoPnt* def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt* pt,
                  int* Conn);
// Three sides, the first collapsed to def_nds[0]: nn + 2 nm - 3 nodes,
// right, top, left; pt nn * nm nodes (the bottom row all the collapsed
// point).
void msh_trsfncoll(const GeoPnt* def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt* pt,
                   int* Conn);
// A triangle with no_node nodes per side: 3 no_node - 3 nodes, bottom,
// hypotenuse, left; pt no_node * no_node nodes, of which those with
// i + j <= no_node - 1 are used.
void msh_trimap(const GeoPnt* def_nds, int no_node, int elem_type, GeoPnt* pt, int* Conn);

// Which patch a caller is about to generate.
typedef enum : int { MSH_GEN2D_BIMAP = 0, MSH_GEN2D_COLL = 1, MSH_GEN2D_TRIMAP = 2 } MshGen2dKind;

// 1 when the generator of that kind can run on these counts: type 3, 4, 6
// or 8, at least 2 nodes per side, odd counts of at least 3 for types 6
// and 8 (nm is ignored for the triangle). 0 otherwise.
int msh_gen2d_check(MshGen2dKind kind, int nn, int nm, int elem_type);
// The number of elements the generator emits, and the number of ints its
// connectivity takes (records of triangles among quadrilaterals are
// shorter). Only for counts msh_gen2d_check accepts.
int msh_gen2d_num_elems(MshGen2dKind kind, int nn, int nm, int elem_type);
int msh_gen2d_conn_size(MshGen2dKind kind, int nn, int nm, int elem_type);
