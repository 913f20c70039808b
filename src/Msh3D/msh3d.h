#pragma once
#include <cmath>
#include <vector>
// Tetrahedral mesher: the records shared by all its steps and its module
// state. Nodes are addressed by their index in node_list; a triangle (a, b,
// c) has the normal (p(b) - p(a)) x (p(c) - p(a)), pointing into the part of
// the region not yet meshed. Everything works in double precision.
//
// The module state lives in namespace msh3d; one run at a time (not
// re-entrant).

struct _Msh3DBdryFaceRec;

namespace msh3d {
// Unit direction and length of a segment as the intersection tests make
// them (GeoNorm of the difference), made when first asked for; finite
// whether every component of the direction is finite.
struct SegDir {
  double w[3];
  double l;
  bool made;
  bool finite;
};
}  // namespace msh3d

// A front face's unit normal (GeoCrossNorm of its nodes) and the directions
// of its edges verts[i] -> verts[i + 1], made when the validity test first
// needs them; a fresh record (all zero) has none made. No node moves while
// the front advances, the only time the validity test runs.
typedef struct _Msh3DFaceGeomRec {
  double n[3];
  int made;
  msh3d::SegDir e[3];
} Msh3DFaceGeomRec;

typedef struct _Msh3DAdjFaceRec {
  _Msh3DAdjFaceRec* next;
  _Msh3DBdryFaceRec* face;
} Msh3DAdjFaceRec, *Msh3DAdjFace, *Msh3DAdjFaceList;

typedef struct _Msh3DAdjIniFaceRec {
  _Msh3DAdjIniFaceRec* next;
  int verts[3];
  double r_x_s[3];
} Msh3DAdjIniFaceRec, *Msh3DAdjIniFace, *Msh3DAdjIniFaceList;

typedef struct _Msh3DAdjElemRec {
  _Msh3DAdjElemRec* next;
  int elem;
  int verts[4];
} Msh3DAdjElemRec, *Msh3DAdjElem, *Msh3DAdjElemList;

typedef struct _Msh3DBdryNodeRec {
  int real_id;
  double coord[3];
  int mates[4];
  int active_flag;  // 1 on the front, 0 off it, 2 supplied and not yet used
  Msh3DAdjElemList elems;
  Msh3DAdjFaceList faces;
  Msh3DAdjIniFaceList ifaces;
} Msh3DBdryNodeRec, *Msh3DBdryNode, *Msh3DBdryNodeList;

// The fields the validity test reads of every front face it meets come
// first, together in the record's first few cache lines: the faces it meets
// lie anywhere in memory and each of them costs a wait for every line read.
typedef struct _Msh3DBdryFaceRec {
  int verts[3];
  int adtreeindx;
  double max[3], min[3];
  double area;
  double center[3];
  double r_x_s[3];
  Msh3DFaceGeomRec geom;
  _Msh3DBdryFaceRec* next;
  _Msh3DBdryFaceRec* prev;
  int use;    // failures to advance this face: 0, 1 or 2
  int layer;  // 0 input boundary face, 1 made during the run
  double r[3], s[3], t[3];
  double rs_dot_v1;
  double key;
  int rgn[2];
  int front_place;  // 1 + its place in Msh3DFrontFaces' array; 0 off the front
} Msh3DBdryFaceRec, *Msh3DBdryFace, *Msh3DBdryStack;

typedef struct _Msh3DPolyFaceRec {
  _Msh3DPolyFaceRec* next;
  _Msh3DPolyFaceRec* prev;
  Msh3DBdryFace face;
} Msh3DPolyFaceRec, *Msh3DPolyFace, *Msh3DPolyFaceList;

typedef struct _Msh3DHeapEntry {
  double value;
  int indx;
} Msh3DHeapEntry, *Msh3DHeap;

typedef struct _Msh3Dface {
  int flag;
  int vnodes[3];
} Msh3DfaceRec, *Msh3Dface;

typedef struct _Msh3DOctTreeRec {
  _Msh3DOctTreeRec* child[8];
  _Msh3DOctTreeRec* parent;
  int flags;
  int marks;
} Msh3DOctTreeRec, *Msh3DOctTree;

namespace msh3d {

extern int int_octree;
extern double ref_factor;
extern double tol_factor;
extern double tol_inters;
extern int vomex_version;
extern int int_offset;
extern Msh3DBdryNodeList node_list;
extern int node_alloc;
constexpr int node_quantum = 1000;
extern int nbdrynode;
extern int nintnode;
extern Msh3DBdryStack bdry_stack;
// Number of faces linked into the front list.
extern int bdry_count;
extern Msh3DPolyFaceList poly_stack;
extern Msh3DOctTree root;
extern double gmin[3], gmax[3];

// Front state (kept with the front operations).
extern Msh3DBdryFace bdry_tail, bdry_cursor, bdry_use1, bdry_use2, bdry_last, bdry_try;
extern int push_version;
extern Msh3DPolyFace poly_tail, poly_cursor;
// Face index table: front faces by their range-tree identifier.
extern Msh3DBdryFace* adtreehash;
extern int adtreesize;
extern int adtreeindx;
// Element array capacity, in elements.
extern int num_elem_alloced;

}  // namespace msh3d

// ---- Intersection predicates (private to the mesher: the geometry
// kernel's functions of the same names are different functions) ----
namespace msh3d {

// Length of v; v is normalised in place unless shorter than 1e-7 (version 0)
// or 1e-12 (any other version).
double GeoNorm(double v[3]);
// n = (b - a) x (c - a), normalised as by GeoNorm; returns n.
double* GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]);
// The mesher's small vector helpers, one copy for all its files (brought in
// by name where used). Their operation order is part of every result: the
// meshes are compared bit for bit.
namespace vec {
// o = a - b.
inline void sub(const double a[3], const double b[3], double o[3]) {
  o[0] = a[0] - b[0];
  o[1] = a[1] - b[1];
  o[2] = a[2] - b[2];
}
// o = a x b.
inline void cross(const double a[3], const double b[3], double o[3]) {
  o[0] = a[1] * b[2] - a[2] * b[1];
  o[1] = a[2] * b[0] - a[0] * b[2];
  o[2] = a[0] * b[1] - a[1] * b[0];
}
inline double dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Length of a.
inline double len(const double a[3]) { return std::sqrt(dot(a, a)); }
}  // namespace vec
inline double GeoDot(const double u[3], const double v[3]) { return vec::dot(u, v); }
// n.p - n.(node's coordinates).
double PtDistPlane(int node, const double n[3], const double p[3]);
int PtBelowHalfPlane(int node, const double n[3], const double p[3]);
int PtAboveHalfPlane(int node, const double n[3], const double p[3]);
// 1 when p lies inside or on the element (face, q).
int PtInsideElement(Msh3DBdryFace face, int q, const double p[3]);
// 1 with the point of the first segment closest to the second when the
// segments cross (within their lengths), 0 when they do not or are parallel.
int GeoSegSegIntersect(const double p1[3], const double q1[3], const double p2[3],
                       const double q2[3], double p[3]);
// 0 when the segment u-v crosses the triangle a, b, c (unit normal n) away
// from its nodes, 1 when it does not.
int GeoTriSegIntersect(const double n[3], const double a[3], const double b[3],
                       const double c[3], const double u[3], const double v[3]);
// 1 when the triangles do not cross, 0 when they do; an edge whose flag is
// set is not tested.
int GeoTriIntersect(const double n1[3], const double a[3], const double b[3], const double c[3],
                    int fa, int fb, int fc, const double n2[3], const double u[3],
                    const double v[3], const double w[3], int fu, int fv, int fw);
// GeoTriIntersect with no edge flagged, given the distances of each
// triangle's nodes from the other's plane as GeoTriSegIntersect computes
// them: du[i] = n1.(u, v, w)[i] - n1.a and da[i] = n2.(a, b, c)[i] - n2.u.
// Callers testing one triangle against many compute each distance once.
int GeoTriIntersectDist(const double n1[3], const double a[3], const double b[3],
                        const double c[3], const double n2[3], const double u[3],
                        const double v[3], const double w[3], const double du[3],
                        const double da[3]);
// The unit normal of the face's triangle, made once and kept in its record.
inline const double* FaceUnitNormal(_Msh3DBdryFaceRec* face) {
  Msh3DFaceGeomRec& g = face->geom;
  if (!g.made) {
    GeoCrossNorm(node_list[face->verts[0]].coord, node_list[face->verts[1]].coord,
                 node_list[face->verts[2]].coord, g.n);
    g.made = 1;
  }
  return g.n;
}
// The three side triangles of a candidate element over a front face: side
// m has the face's nodes m and m + 1 (mod 3) and the candidate node. p
// holds the face's three nodes, then the candidate node; n[m] is side m's
// unit normal and d[m] = -GeoDot(n[m], p[m]) its plane's offset, both made
// once per candidate; dir[m] the directions of side m's edges, kept between
// calls.
struct SideTris {
  const double* p[4];
  double n[3][3];
  double d[3];
  SegDir* dir[3][3];
};
// GeoTriIntersectDist of a front face (a, b, c its nodes, nF its unit
// normal as FaceUnitNormal hands it back, its edge directions kept in its
// record) against each side triangle in turn, 1 when none crosses it; sF[i]
// is the distance of s.p[i] from the face's plane as GeoTriSegIntersect
// computes it. Whether each candidate node lies
// at a node of the face or strictly inside it is found once for the three
// sides.
int GeoTriIntersectSides(_Msh3DBdryFaceRec* face, const double nF[3], const double a[3],
                         const double b[3], const double c[3], const SideTris& s,
                         const double sF[4]);

}  // namespace msh3d

int Msh3DTmp7(const double n1[3], const double a[3], const double b[3], const double c[3], int fa,
              int fb, int fc, const double n2[3], const double u[3], const double v[3],
              const double w[3], int fu, int fv, int fw);

// ---- Front, pools, polyhedron list, heap, elements and measures ----
Msh3DBdryFace Msh3DPushBdryFace(Msh3DBdryNodeList nodes, int a, int b, int c, int use, int layer);
void Msh3DBdryPushSmall(Msh3DBdryFace face);
// A face record filled as Msh3DPushBdryFace fills it, not yet on the front.
Msh3DBdryFace Msh3DMakeBdryFace(Msh3DBdryNodeList nodes, int a, int b, int c, int use, int layer);
// Puts the faces on the front in the order Msh3DBdryPushSmall would give
// inserting them one after another; for layer-0 faces into an empty front
// in O(n log n) (the set-up), otherwise one by one.
void Msh3DBdryPushSmallAll(Msh3DBdryFace* faces, int n);
void Msh3DBdryPushCorre(Msh3DBdryFace face);
void Msh3DBdryPush(Msh3DBdryFace face);
Msh3DBdryFace Msh3DBdryPop();
Msh3DBdryFace Msh3DBdryPopCorre(Msh3DBdryFace face);
void Msh3DBdryDelete(Msh3DBdryFace face);
Msh3DBdryFace Msh3DBdryReset();
Msh3DBdryFace Msh3DBdryNext();
Msh3DBdryFace Msh3DFaceAlloc();
void Msh3DBdryFree(Msh3DBdryFace face);
void Msh3DFaceFreeAll();
// Empties the front (and the list's markers) without touching its records.
void Msh3DBdryForgetAll();
// The faces on the front, the same as along the list but in no particular
// order, in one array: a walk of the whole front that does not need the
// list's order reads them from here, where the records to come are known
// ahead rather than one at a time along the links.
Msh3DBdryFace const* Msh3DFrontFaces(int* count);

Msh3DPolyFace Msh3DPushPolyFace(Msh3DBdryFace face);
void Msh3DPolyPush(Msh3DPolyFace entry);
Msh3DPolyFace Msh3DPolyPop();
void Msh3DPolyDelete(Msh3DBdryFace face);
Msh3DPolyFace Msh3DPolyReset();
Msh3DPolyFace Msh3DPolyNext();
Msh3DPolyFace Msh3DPolyFaceAlloc();
void Msh3DPolyFree(Msh3DPolyFace entry);
void Msh3DPolyFaceFreeAll();

Msh3DAdjFace Msh3DAdjFaceAlloc();
void Msh3DAdjFree(Msh3DAdjFace entry);
// Puts the face at the head of node's faces list in node_list.
void Msh3DAdjAdd(int node, Msh3DBdryFace f);
// Takes the first entry naming the face out of node's faces list and frees
// it; a face not in the list leaves it as it is.
void Msh3DAdjRemove(int node, Msh3DBdryFace f);
// The first face in node a's faces list whose nodes run a, b, n in cyclic
// order (any rotation of them), or null.
Msh3DBdryFace Msh3DAdjFaceFrom(Msh3DBdryNodeList nodes, int a, int b, int n);
void Msh3DAdjFreeAll();
Msh3DAdjIniFace Msh3DAdjIniFaceAlloc();
void Msh3DAdjIniFreeAll();
Msh3DAdjElem Msh3DAdjElemAlloc();
void Msh3DAdjElemFreeAll();
void Msh3DAdjNodeFreeAll();
void Msh3DNodeFreeAll();
void Msh3DRangeFreeAll();
void Msh3DPointFreeAll();
void Msh3DTestFreeAll();

void Msh3DHeapInit(int size);
void Msh3DHeapInsert(double value, int indx);
int Msh3DHeapExtract(double* value);
void Msh3DHeapDelete();
double Msh3DHeapSolidAngle(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int v0, int v1, int v2,
                           int q);
double Msh3DHeapSolidEdge(const double a[3], const double b[3], const double r[3],
                          const double m[3]);
// What Msh3DHeapSolidAngle reads of the face and its nodes, made once for
// all the candidates of one face: the key of a candidate at pq is then the
// very number Msh3DHeapSolidAngle gives for it. The face's nodes keep their
// places while the record is used.
struct Msh3DSolidAngleFace {
  Msh3DBdryFace face;
  double p[3][3];     // the nodes v0, v1, v2
  double a[3][3];     // p[i + 2] - p[i]
  double b[3][3];     // p[i + 1] - p[i]
  bool turns[3];      // the corner at p[i] turns against m
  double m[3];        // unit normal
  double normal_len;  // |face->r_x_s|
  double low;         // a candidate this close to the face's plane has key 0
};
void Msh3DSolidAngleFaceMake(Msh3DSolidAngleFace* s, Msh3DBdryFace face, Msh3DBdryNodeList nodes,
                             int v0, int v1, int v2);
double Msh3DSolidAngleFaceKey(const Msh3DSolidAngleFace* s, const double pq[3]);
// The box around the point P at distance d from a face whose nodes are
// searched for candidates; use is the face's failures so far.
void Msh3DCandidateBox(const double P[3], double d, int use, double lo[3], double hi[3]);

// Appends (face's vertices, node) to the element array, growing it by half
// its size (5000 at least).
void Msh3DAddElem(int* num_elems, int** elements, Msh3DBdryFace face, int node_indx);
int Msh3DCheckVolum(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx);
double Msh3DVolumTetra(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx);
double Msh3DVolum(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx);
double Msh3DVolumFace(Msh3DBdryNodeList nodes, int base, int n0, int n1, int n2);
double Msh3DSrms(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx);
double Msh3DSrmsEdge(Msh3DBdryNodeList nodes, int n0, int n1);

// ---- Candidate nodes ----
void Msh3DTreeNode(Msh3DBdryFace face, int debug, double node[3]);
void Msh3DFindNode(Msh3DBdryFace face, int debug, double node[3]);
Msh3DBdryFace Msh3DFindFace(Msh3DBdryFace face, int fid, int sid);
// n: node count (in/out); a: slot flag, 1 for a fresh slot, 2 to overwrite
// the last one (in/out). 1 when the node lies in front of the face.
int Msh3DInsertNewNodesBar(Msh3DBdryFace face, int* n, int debug, int* a, int face_pop);
int Msh3DInsertNewNodesAdj(Msh3DBdryFace face, int* n, int debug, int* a, int face_pop, int dsp);
int Msh3DInsertNewNodesPol(Msh3DBdryFace face, int* n, int debug, int* a, int face_pop, int dsp);
int Msh3DDetNode(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int next_indx);

// ---- Boundary octree ----
int Msh3DInternalNodes(int num_org_nodes, int num_org_faces, double** original_nodes,
                       int** original_faces, int* num_gen_nodes, double** generated_nodes);
Msh3DOctTree Msh3DBdryOct(Msh3DOctTree tree, Msh3DOctTree parent, double area,
                          const double coord[3], const double max[3], const double min[3],
                          double factor, int this_level, int* min_level);
void Msh3DTransOct(Msh3DOctTree tree, int level);
int Msh3DOctNeighbor(Msh3DOctTree cell, int child, int direction, Msh3DOctTree* cousin,
                     int* cchild, int* level);
double Msh3DOptimalNodes(const double face_center[3], double tree_center[3], int* tree_level);
void Msh3DOctSize(Msh3DOctTree tree, const double max[3], const double min[3],
                  const double face_coord[3], double tree_coord[3], int* tree_level,
                  double* size);
Msh3DOctTree Msh3DOctAlloc();
// Releases every octree cell and clears root.
void Msh3DOctFreeAll();

// ---- Validity of a candidate element ----
int Msh3DCheckValid(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int node_bdry,
                    int debug);
// Forgets the front face that last made a candidate invalid. The validity
// test tries that face first while the front faces and the range tree stay
// as they are; call this before any of them may change.
void Msh3DCheckValidForget();
int Msh3DCheckInbox(Msh3DBdryNodeList nodes, int node_indx);
int Msh3DTmp3(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int debug);
int Msh3DTmp4(Msh3DBdryFace face, int node_indx);
int Msh3DTmp9(Msh3DBdryFace face, int node_indx, int node_bdry);
int Msh3DTmp10(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx);

// ---- Element quality ----
struct _VmxHashFaceTableRec;
struct _VmxHashEdgeTableRec;

typedef struct _SwapFace {
  int flag;          // 1 while the candidate stands
  int face;          // position in the listed faces
  int elem[2];
  int new_elem[3][4];
  double shape[3];
  double min_shape;
} SwapFace;

typedef struct _SwapEdge {
  int flag;
  int edge;  // position in the listed edges
  int ecnt;
  int elem[4];
  int new_cnt;
  int new_elem[4][4];
  double shape[4];
  double min_shape;
} SwapEdge;

// 1 with the volume and shape (1 regular, towards 0 flat, negative
// inverted), or 0 for a degenerate element (outputs not written).
int Msh3DTetShapeMeasure(const double p0[3], const double p1[3], const double p2[3],
                         const double p3[3], double* volume, double* shape);
// Fills the shape array (a degenerate element gets 0) and, with pflag 1,
// prints the table of shapes by tenths on the console echo.
int Msh3DTetShape(int nelem, const int* elems, double* shape, int pflag);
int Msh3DConsiFace(Msh3DBdryNodeList nodes, int a, int b, int c, int d);
int Msh3DConsi(Msh3DBdryNodeList nodes, int f0, int f1, int f2, int q);
int Msh3DCheckConsi(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q);
int Msh3DSmooth(int num_nodes, int bdr_nodes, int nelem, const int* elems);
void Msh3DAdjElemFree(Msh3DAdjElem entry);
// When no element record is in use, the next ones are handed out in
// address order; otherwise nothing changes.
void Msh3DAdjElemRewind();
int Msh3DTetFaceSwap(Msh3DBdryNodeList nodes, _VmxHashFaceTableRec* bdry_faces, int* nelem,
                     int** elems, double** shape);
int Msh3DTetCheckFaceSwap(Msh3DBdryNodeList nodes, const int* faces, int pos, const int* elems,
                          const double* shape, int e0, int e1, _VmxHashEdgeTableRec* edges,
                          SwapFace* cand);
int Msh3DTetEdgeSwap(Msh3DBdryNodeList nodes, _VmxHashEdgeTableRec* bdry_edges, int* nelem,
                     int** elems, double** shape);
int Msh3DTetCheckEdgeSwap(Msh3DBdryNodeList nodes, const int* edges, int pos, const int* elems,
                          const double* shape, int ecnt, const int* elist, SwapEdge* cand);
int t4_elem_flavor(const double p0[3], const double p1[3], const double p2[3], const double p3[3]);
void VectCross(const double a[3], const double b[3], double out[3]);
void VectDot(const double a[3], const double b[3], double* out);

// ---- Entry, contraction and repair ----
int Msh3DGeneration(int ver, int oct, double fac, double tol, int offset, int num_node,
                    int num_face, double** nodes, int* tnodes, int** faces, int* num_gen_nodes,
                    double** generated_nodes, int** tgenerated_nodes, int* num_elems, int** elems);
int Msh3DBdryContraction(int version, int offset, int num_org_nodes, int num_org_faces,
                         double** original_nodes, int* toriginal_nodes, int** original_faces,
                         int* num_int_nodes, double** internal_nodes, int** tinternal_nodes,
                         int* num_gen_elements, int** generated_elements);
int Msh3DCheckTrans(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int node_bdry,
                    int debug, int print, int* elem, int nelem);
void Msh3DAddFaces(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int num_elems);
// Meshes the whole remaining front (mode 0, from the front) or a sliver's
// cavity (mode 1). 1 when the front is empty at the end.
int Msh3DCorrePoly(int* num_nodes, int* num_elems, int** elems, int debug, int pcheck, int mode,
                   int display);
// One sliver pass; *shape_flag 1 when it found a sliver. Always 1.
int Msh3DShapePoly(int* num_nodes, int* num_elems, int** elems, int* shape_flag, int* step,
                   int debug, int display);
// Polyhedron search: a small closed polyhedron around the seed, or the whole
// front surface joined to it across edges, onto the polyhedron list.
void Msh3DFindPoly(Msh3DBdryFace seed);
void Msh3DRecoPoly(Msh3DBdryFace seed);
// Face tests of the repair.
int Msh3DEqualFaces(int a0, int a1, int a2, int b0, int b1, int b2);
int Msh3DBoundaryFace(Msh3DBdryFace face, int a, int b, int c);
int Msh3DNoElemFace(Msh3DBdryFace face, int a, int b, int c, const int* elems, int nelem);
int Msh3DCreationFace(int a, int b, int c, const int* elems, int nelem);
int Msh3DDelRepeatedFace();
int Msh3DCrtnFDelF(Msh3DBdryFace block, int* elems, int nelem, int failures, int mode);
void Msh3DAddPolyFaces(Msh3DBdryFace face, int node_indx);
// Cuts the cavity of element l out of the mesh when l is a sliver of pass
// `step`: its faces go into *faces (three nodes each, grown as needed) and
// their count into *nfaces. 1 when a cavity was cut, else 0.
int Msh3DElemPoly(int l, int* num_elems, int* elems, int* nfaces, int** faces, int step);
// Shape ratio rho^3 / V of an element (rms edge length cubed over its
// signed volume); a regular tetrahedron has 6 sqrt(2).
double Msh3DShapeRatio(const int* elem);
// 1 when the ratio lies inside the band of pass `step`.
int Msh3DShapeInBand(double ratio, int step);

namespace msh3d {

// Record of the elements deleted for the current cavity (shape mode): the
// cavity's own elements, then those the repair deletes. The repair's
// give-up writes them back.
extern Msh3DAdjElem adj_elem_dele;
extern int num_elem_deleted;
extern int num_elem_created;
extern int num_elem_dele_alloced;
// Appends (index, nodes) of an element about to be deleted to the record.
void RecordDeleted(int elem, const int* nodes);
void ReleaseDeleted();

// Elements around each node, kept while a repair or a sliver pass runs so
// that elements are found from their nodes instead of by scanning the
// element array. Entries of deleted elements are dropped lazily.
void ElemAdjBuild(const int* elems, int nelem);
void ElemAdjAdd(const int* elems, int elem);
void ElemAdjClear();
bool ElemAdjActive();
// Live elements (ascending index, below nelem) having all of the k nodes.
void ElemAdjFind(const int* elems, int nelem, const int* nodes, int k, std::vector<int>& out);

// Puts a cavity's faces (three nodes each, pointing into the cavity) on the
// empty front as the sliver pass does before its repair, with the node
// adjacency and the intersection tolerance.
void ShapeCavityFront(const int* faces, int nfaces);

// Test seam: when set, a candidate node of the front (phase 0) or of the
// repair (phase 1) is refused when it returns 0.
extern int (*candidate_hook)(int phase, int node);

// Test seam: with 0, the front takes no shortcut that leaves its result
// alone (compacting builds of the range tree); 1 by default.
extern int front_shortcuts;
// What the shortcuts did in the last run: compacting builds of the range
// tree, and entries of faces gone from the front they held back.
extern int range_compactions;
extern int range_held_back;
// Test seam: the front's range tree is built from the front again after
// every range_rebuild_period elements (4500).
extern int range_rebuild_period;
// The range tree's builds from the front in the last run, with or without
// the shortcuts; of them, the renewals in place (the shortcut) and the faces
// they took back in; with range_check_renewals set, the renewals after
// which the tree did not hold exactly the faces on the front.
extern int range_rebuilds;
extern int range_renewals;
extern int range_renewal_returns;
extern int range_check_renewals;
extern int range_renewal_faults;
// 1 while every entry a compacting build holds back leads to a record that
// an entry of the tree still leads to with the record's own box; 0 else.
int RangeHeldBackLedTo();

// The failed node searches of the last run's cavity repair (main mode).
extern int repair_failures;

// Processor seconds of the last run's phases: set-up, front (with the
// repair), sliver passes with smoothing, swaps and output.
extern double phase_seconds[4];

}  // namespace msh3d
