#pragma once
// The finite-element library: the element classes (shape functions, their
// derivatives, Gauss rules, inside tests, node coordinates, face maps), the
// isoparametric mapping, the closest point on and in an element, point
// location in a result mesh, traction to nodal forces and address lists.
//
// The only state is the class table elem_class, filled by elc_Init, and
// two hooks to the layers above (program state, analysis model).
#include <cstdint>
#include <vector>

#include "Att/mrp.h"
#include "Elc/elc_types.h"
#include "Geo/geo.h"

// Natural coordinates handed between the library and its callers.
typedef struct _NatCoord {
  float r, s, t;
} NatCoord;

typedef struct _DblNatCoord {
  double r, s, t;
} DblNatCoord;

typedef struct _DblCoord {
  double x, y, z;
} DblCoord;

// One face of an element: nnode (3 or 4) corner nodes by local number.
typedef struct _ElcFaceDesc {
  int nnode;
  int nodes[4];
} ElcFaceDesc;

typedef unsigned ElcFlag;

typedef struct _elcdatablock {
  int num_vals;
  int elem_type;
  int mat_num;
  int* gblnum;
  float* coord;
  float* disp;
  void** vu;
  int* os;
} ElcDataBlock;

// An element class: the behaviour of one element type. Shape-function
// arrays get one entry per node; the pyramids also write working entries
// past their last node, so callers pass arrays of at least 8 entries for
// surface elements and ELC_MAX_ELEM_NODES for solids.
typedef struct _ElementClass {
  int (*num_nodes)();
  int (*num_corners)();
  int (*num_faces)();
  int (*face_map)(const ElcFaceDesc** faces);
  int (*shape_func)(double r, double s, double t, double* n);
  int (*shape_func_deriv)(double r, double s, double t, double* dr, double* ds, double* dt);
  int (*shape_func_2nd_deriv)(double r, double s, double t, double* drr, double* dss,
                              double* dtt, double* drs, double* drt, double* dst);
  int (*gauss_vals)(int order, double* gr, double* gs, double* gt, double* w);
  int (*point_in_element)(elcHandle* elc, int elem_idx, GeoPoint pt, GeoPoint* clst,
                          NatCoord* natclst);
  int (*nat_coord_inside)(double r, double s, double t);
  int (*nat_coord_at_node)(int node, double* r, double* s, double* t);
  int (*get_data)(void* region, ElcFlag flag, ElcDataBlock* block);
} ElementClass;

// Indexed by type code; rows of types without a class stay all null.
extern ElementClass elem_class[ELC_NUM_TYPES];

// Fills elem_class and hands the point queries of the response records
// their element services. Calling it again rewrites the same values.
void elc_Init();

// The class of a type code, or null when the code is out of range or the
// type has no class.
const ElementClass* elc_class_of(int elem_type);

typedef enum _TopologyType {
  Brick = 0,
  Wedge = 1,
  Pyramid = 2,
  Tetrahedron = 3,
  NumTopologyTypes = 4
} TopologyType;

// One evaluated candidate of point location.
typedef struct _FndElem {
  float dist;  // squared distance from the query point to clst
  int in_elem;
  GeoPoint clst;
  NatCoord clstNat;
  elcElemInfo elem;
  int elem_idx;
} FndElem;

// ---------------------------------------------------------------------------
// Hooks to the layers above. The program-state dispatcher answers the
// shell-topology question (TST_SHELL_TOPOLOGY, 11); the analysis model gives
// the elements on both sides of a crack face. Until installed the first
// answers 0 to everything and the second finds no mates.
typedef int (*Elc_state_dispatcher)(int message, intptr_t a1, intptr_t a2);
typedef int (*Elc_mate_elements)(elcElemInfo* fnd_elem, int* fnd_idx, elcElemInfo* mate_elem,
                                 int* mate_idx);
extern Elc_state_dispatcher elc_kalvcurr;
extern Elc_mate_elements elc_mate_elements;
// Installs both hooks (null keeps the answer-nothing default).
void elc_install_hooks(Elc_state_dispatcher kalvcurr, Elc_mate_elements mates);

// ---------------------------------------------------------------------------
// Isoparametric mapping. Node coordinates are three doubles per node in
// local order; value rows hold up to ELC_MAX_VALUES doubles.
constexpr int ELC_MAX_VALUES = 25;

// value[j] = sum of shape[i] * node_values[i][j], j < n_values (at most 25).
void elc_Interpolate(int n_nodes, const double (*node_values)[ELC_MAX_VALUES],
                     const double* shape, int n_values, double* value);
// Rows: d/dr, d/ds, d/dt; columns x, y, z.
void elc_Jacobian(int n_nodes, const double (*node_coords)[3], const double* dr,
                  const double* ds, const double* dt, double jacob[3][3]);
void elc_DET_Jacobian(const double jacob[3][3], double* jac_det);
// Adjugate over det; det is not tested.
void elc_INV_Jacobian(const double jac[3][3], double det, double jac_inv[3][3]);
// Length of the cross product of rows 0 and 1.
void elc_SurfaceJacobianFactor(const double jac[3][3], double* factor);
double DotProd(const DblCoord* vec0, const DblCoord* vec1);
void DiffVec(const DblCoord* in0, const DblCoord* in1, DblCoord* out);
// b = inverse of the 2x2 matrix a (by rows); 0 and b zero when singular.
int Invert2x2(const double a[4], double b[4]);
// Newton inversion of a solid element's mapping at (x, y, z). tol is the
// element's length scale. clspt is the image of the last evaluated point.
// An element whose type has no class, or whose node count is not its
// class's, leaves the start point and a zero clspt.
void Natural(elcElemInfo element, const double (*coords)[3], double x, double y, double z,
             double* r, double* s, double* t, const double* tol, GeoPoint* clspt);
// The natural coordinates of local node node_idx; 0 when the class has no
// such node.
int NaturalAtNode(elcElemInfo element, int node_idx, NatCoord* natclst);

// ---------------------------------------------------------------------------
// Closest point on and in element elem_idx of a result mesh. Status: 0 no
// answer, 1 through the point, 2 surface search stopped short, 3 on a face
// of a solid, 4 at a node.
int ClosestPointOnEdge(elcHandle* elc, int elem_idx, GeoPoint pt, GeoPoint* clst,
                       NatCoord* natclst);
int ClosestPointOnElement(elcHandle* elc, int elem_idx, GeoPoint pt, GeoPoint* clst,
                          NatCoord* natclst);
int ClosestPointInElement(elcHandle* elc, int elem_idx, GeoPoint pt, GeoPoint* clst,
                          NatCoord* natclst);
// The nearest point of a usable surface element (the classes that locate
// with ClosestPointOnElement) with its natural coordinates kept inside the
// element: for a point beyond an edge, the nearest point of that edge. 0
// for an element of another kind.
int ClosestPointOnElementClamped(elcHandle* elc, int elem_idx, GeoPoint pt, GeoPoint* clst,
                                 NatCoord* natclst);
// Of the surface elements whose boxes, widened by the tolerance, hold pt,
// the one whose nearest point (ClosestPointOnElementClamped) lies nearest,
// within the tolerance: a point on the mesh's surface but just beyond the
// edge of every element (on the curve a chordal boundary stands for) still
// finds the element it lies against. 1 when found (outputs written).
int elc_find_surface_element_near(GeoPoint pt, elcHandle* elc, const float* toler,
                                  elcElemInfo* fnd_elem, int* fnd_indx, GeoPoint* clst,
                                  NatCoord* clstNat);
// ClosestPointOnElement for a usable element of the given type whose nodes
// (num_nodes of them, at most 8) have the given coordinates in local
// order: the same answer from a copy of the coordinates.
int elc_closest_on_surface_nodes(int elem_type, int num_nodes, const Elc3DVect* coords,
                                 GeoPoint pt, GeoPoint* clst, NatCoord* natclst);
// The nearest point of the faces (all of whose nodes carry responses) of a
// solid element to (x, y, z); 0 when no face was searched.
int FindNearestFace(elcHandle* elc, elcElemInfo element, const double (*node_coords)[3],
                    double x, double y, double z, double* cx, double* cy, double* cz,
                    double tol);

// True when element elem_idx can be handed to its class: its type has a
// class, its node count is the class's and every connectivity entry names
// a node of the record.
bool elc_elem_usable(const elcHandle* elc, int elem_idx);

// ---------------------------------------------------------------------------
// Point location: the element of the result mesh containing query_pt, or the
// nearest one. crk_flag 2, 3 or 4 searches the crack elements of that flag
// first; search_flag 1 lets the k-d tree be used. 1 when found (outputs
// written), 0 otherwise (outputs untouched).
int elc_find_element(GeoPoint query_pt, elcHandle* elc, elcElemInfo* fnd_elem, int* fnd_indx,
                     GeoPoint* clst, NatCoord* clstNat, const float* toler, int crk_flag,
                     int search_flag);

// The same location without a copy of the element's record: its position
// in the mesh, its type and node count as the location holds them, the
// closest point and its natural coordinates. A caller that needs no more
// of the element does not read its record at all.
typedef struct _ElcFound {
  int idx;
  int elem_type;
  int num_nodes;
  GeoPoint clst;
  NatCoord nat;
} ElcFound;
int elc_locate_point(GeoPoint query_pt, elcHandle* elc, const float* toler, int crk_flag,
                     int search_flag, ElcFound* found);

// The slots of the mesh's k-d tree box block (see kdtree_boxes) whose
// boxes hold p within tol, in the order kdtree_point_query_slots gives
// them: the candidates point location takes from the tree. Empty without
// a tree.
void elc_tree_slots(elcHandle* elc, GeoPoint p, float tol, std::vector<int>* slots);

// ---------------------------------------------------------------------------
// Surface tractions (node value codes 7, 8, 9) to consistent nodal forces,
// appended as three node values (codes 10, 11, 12). 0 when the mesh has no
// traction values.
int elc_sup_traction_to_force(elcHandle* mrp);

// Address lists with null entries as free slots. addtolist examines
// entries 0 .. len (the list must hold len + 1).
int elc_sup_inlist(char** list, const char* addr_to_chk, int len);
void elc_sup_addtolist(char** list, char* addr_to_add, int len);
void elc_sup_trimlist(char** list, const char* addr_to_trim, int len);
