#pragma once
// The subregion around a crack front: a tube of radius r about one front of
// a three-dimensional crack, built at the geometry level from the crack
// faces next to the front, rings of eight points about the front points,
// edges along the front and around its vertices, four-sided tube faces, a
// region of its own, spoke faces closing cut ends, the marks (crack number,
// template mark 1), fixed subdivisions and a swept volume mesh.
//
// Positions about the tube: 0 is ring point 0 on crack side 2, 1 to 7 the
// ring points 1 to 7, 8 ring point 0 on crack side 1. Entity lists: parallel
// edges 9i + j (front edge i, position j), tube faces 8i + j, octagon edges
// 8i + j (front vertex i, from position j to j + 1), spoke edges 0 to 8 and
// 9 to 17, spoke faces 0 to 7 and 8 to 15.
#include "Gbl/gbl_autoprop.h"
#include "Red/red_geom.h"
#include "Red/red_split.h"

// A front vertex and its position.
typedef struct {
  Vertex* vt;
  float pt[3];
} TipPt;

// The end mark of a ring face: the ring point is still to be extended to
// the model surface.
#define GBL_RING_END_FACE (reinterpret_cast<Face*>(static_cast<intptr_t>(-1)))

// The eight points about one front point: their positions, the model
// surface face each lies on (null: none; GBL_RING_END_FACE: to be reached)
// and, on the rings at front vertices, the geometry vertex at each.
typedef struct {
  float rpt[8][3];
  Face* face[8];
  Vertex* vt[8];
} RingPts;

// "Add Front Region": 1 when the region was built.
int gbl_add_crkfrtreg(CrkObjEdgeDsc* dsc);
// "Delete Front Region": removes the crack's subregion entities; 1, or 0
// when the edge is not a crack-front edge.
int gbl_del_crkfrtreg(CrkObjEdgeDsc* dsc);
// Builds the subregion of the front of dsc->frt_edge. *radius <= 0 asks
// the parameters in the dialog; otherwise *radius, *num_rings_along and a
// positive *chop_length (cutting both ends) are taken. 0 when a step
// failed; else the answer of the last sweep or subdivision run, 1 when none
// ran.
int gbl_add_crkfrtreg_auto(CrkObjEdgeDsc* dsc, float* radius, int* num_rings_along,
                           int* chop_length);
// The front region (a region built about a front: not the outer one, not a
// crack region, template mark set) whose boundary holds one of the ne front
// edges; 1 with *region, else 0 and null.
int gbl_crkfrt_region(int ne, Edge** edges, Region** region);

// --- Front preparation -----------------------------------------------------

// For each front edge k an edge on its side-1 crack face at distance r
// behind it (surf[k]). 1 / 0.
int gbl_crkncl_EdgeOnCrkFace(OdcObject crack, int ne, Edge** front, double r, Edge** surf);
// An edge across the face holding both vertices (a new one splitting the
// face, or the only one already joining them). 1 / 0.
int AddGeoEdgeOnFace(Vertex* a, Vertex* b, float* tol, Edge** new_edge, Face** new_face);
// The rings about the front points. *nr in: the requested ring count (0:
// from the front length); out: the rings made. *rings and *front_pts are
// new arrays (delete[]); P gets the ring of each front vertex.
int gbl_PtsAroundFrnt(OdcObject crack, int ne, Edge** front, double r, int* nr, RingPts** rings,
                      float (**front_pts)[3], int* P, int ntip, TipPt* tips, int closed);
// The ring points at front vertices moved onto the model surface faces near
// them. Always 1.
int gbl_PtsAtFaces(int ntip, TipPt* tips, double r, int nr, RingPts* rings, int* P, int closed,
                   int cut);
// Cuts both ends off an open front (*cut front points each, raised when
// needed). 1 / 0.
int gbl_CutFrnt(int ne, Edge** front, Edge** surf, double r, int ntip, TipPt* tips, int nr,
                RingPts* rings, float (*front_pts)[3], int* P, int* cut, int crack_num);
// Edges joining consecutive vertices of tips. 1 / 0.
int gbl_reset_edges(int ntip, TipPt* tips, int ne, Edge** edges);

// --- Tube -------------------------------------------------------------------

int gbl_ParallelEdges(int ne, Edge** front, int nr, RingPts* rings, int* P, double r, Edge** surf,
                      Edge** par, float* crack_tol);
int gbl_OctagonEdges(int ne, int nr, RingPts* rings, int* P, double r, Edge** surf, Edge** oct,
                     int closed, float* crack_tol);
// The point snapped onto a near edge (split there) or face; 1 when snapped.
int gbl_CloseToEdge(Map_pnt* pt, float* t);
int gbl_CloseToFace(Map_pnt* pt, float* t);
// Ring points k of the rings pi..pj extended to the model surface at the
// start (at_end 0) or the end (1). 1 / 0 (ring face k of the end ring then
// null).
int gbl_IntersectFace(RingPts* rings, int pi, int pj, int k, float* t, int at_end);
// The polynomial degree of that extension for n rings used.
int gbl_crkncl_fit_degree(int n);
// Tube faces 8i + j from the parallel and octagon edges. 1 / 0.
int gbl_crkncl_TubeFaces(int ne, Edge** par, Edge** oct, Face** tube);
// The tube region (from the side-1 crack face at front[0]): once it is a
// region of its own, its stray shell goes to the outside region and it gets
// the template mark; *tube is the outside region while cut ends still leave
// the tube open.
int gbl_crkncl_TubeRegion(Edge* front0, Region* outside, Region** tube);
// Hands the tube region's second shell to the outside region on every
// level. Always 1.
int gbl_crkncl_relink_shells(Region* tube, Shell* tube_shell, Region* outside);
int gbl_SpokeEdges(int nr, RingPts* rings, double r, int ntip, TipPt* tips, int* P, Edge** oct,
                   Edge** spoke_e, Face** spoke_f, int closed, int cut_flag, Region* tube);
int gbl_SpokeFaces(Edge** spoke_e, Face** spoke_f, int closed);
// Marks (crack number, template mark 1) on the tube's entities.
void gbl_crkncl_Marks(int ne, int crack_num, Face** tube, Edge** par, Edge** oct, Edge** spoke_e,
                      Face** spoke_f, int closed, int cut);

// --- Subdivision and meshing layers -----------------------------------------

// gbl_sdv_se and gbl_sdv_at_xyz: Gbl/gbl_sdvpage.h.
// A vertex mapped onto a face of the level: the face, its parameters and
// position (pt->vt the vertex). 1 / 0.
int gbl_mapvt_face(int level, Vertex* v, Face* f, float* tol, Map_pnt* pt);
// Splits a GEO edge at the point; *vt the new vertex (null when none was
// made). 1 / 0.
int GblSptGe(EdgPnt* ep, Vertex** vt);
// Collapsed mapped mesh of the SRG faces of the representative points.
int gbl_msh_bimapcoll(int n, Map_pnt* pts);
// Swept mesh of an SDM crack-front region.
typedef struct {
  int num_src;
  Face** src_face;
  int num_tgt;
  Face** tgt_face;
  int num_swp;
  Edge** swp_edge;
  Region* reg;
  int flag;
} SweptMeshDsc;
int gbl_msh3d_sweep_crkfrt(SweptMeshDsc* dsc);

// Counterparts of GEO entities on a lower level (SDM 1 .. MSH 4).
Face* gbl_crkncl_face_at(Face* f_geo, int level);
Edge* gbl_crkncl_edge_at(Edge* e_geo, int level);
Region* gbl_crkncl_region_at(Region* r_geo, int level);
