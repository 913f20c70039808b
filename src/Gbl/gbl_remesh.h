#pragma once
// Remeshing of the crack surfaces after a growth step: the classes of the
// subregion faces on a crack, their corners and boundary segments, the
// strip split off along a front, the seeding of the crack-face and
// crack-end edges, the coarsening at crack mouths and the final surface
// meshing, for the boundary-element loop (gbl_auto_Remesh_ZAM) and the
// finite-element loops (gbl_auto_InitMesh, gbl_auto_Remesh_FEM, declared
// in gbl_auto.h). Also the small editing and meshing commands these use.
#include <vector>

#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_pick.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_geom.h"

// Face classes of a subregion face on a crack (gbl_auto_ClassifyFace):
// 1 several loops; 2 / 3 four / three edges, no front or mouth edge; 4 / 5
// four / three edges with a front edge; 6 / 7 more edges, without / with a
// front edge; 0 anything else.
int gbl_auto_ClassifyFace(Face* face, int* face_class);
// Orders the two parallel arrays by class groups: 7, 4, 5, then 6, 2, 3,
// then the rest, keeping the order inside a group. 1.
int gbl_auto_OrderFaceByClass(Face** faces, int* classes, int count);
// Same, carrying a third parallel array (the faces' target lengths).
int gbl_auto_OrderFaceByClass(Face** faces, int* classes, float* lengths, int count);

// A boundary segment: the edges from one corner to the next, and the sum
// of their end-to-end lengths.
struct GblSegment {
  std::vector<Edge*> edges;
  float length = 0.0f;
};

// The corners of a one-loop subregion face in loop order (3 or 4); 0 when
// the face has several loops or no corners can be chosen.
int gbl_auto_GetCornerVerts(Face* face, Vertex* corners[4], int* count);
// Chooses *count corners (in: wanted, out: found) among the face's
// vertices: parameter-box corners first, else the sharpest turns. The
// choice is listed in the order taken. 1.
int gbl_auto_GetBestCorners(Face* face, Vertex** vertices, int n_vertices, Vertex** corners,
                            int* count);
// The boundary segments of the face's loop between its corners, segment i
// starting at corner i. 1, or 0 when a corner is not on the loop.
int gbl_auto_EdgeSegments(Face* face, Vertex** corners, int n_corners,
                          std::vector<GblSegment>* segments);
// Splits a strip of width w along the single front edge of a crack face;
// 1 when the strip edge was added.
int gbl_auto_AddSRGFace(Face* face, double width);
// Seeds the sides of one crack face; 0 only for a face without corners.
int gbl_auto_SubdivideEdges(Face* face, double length, Edge** edges, int* fixed, int n_edges);
int gbl_auto_SubdivideSegment(std::vector<GblSegment>& segments, int segment, double length,
                              float* ratio, int* count, Edge** edges, int* fixed, int n_edges);
int gbl_auto_LongestSubdividedSegment(const std::vector<GblSegment>& segments, int n,
                                      int* segment, Edge** edges, const int* fixed, int n_edges);
int gbl_auto_OtherLongestSegment(const std::vector<GblSegment>& segments, int a, int b,
                                 Edge** edges, const int* fixed, int n_edges, int* first,
                                 int* second, int* one_fixed, float* first_length,
                                 float* second_length);
int gbl_auto_OppositeLength(const std::vector<GblSegment>& segments, int opposite, int segment,
                            int* count);
// Count and ratio for an edge at a crack mouth or tip vertex: 1 when sizes
// were found at both ends, 0 when the preset 4 segments of ratio 1 stand.
int gbl_auto_DetermineEdgeSdv(Edge* edge, int* count, float* ratio);
// The same from given end sizes (crack end first) over an edge of length
// L whose crack end is its start vertex or not.
int gbl_auto_EdgeSdvFromSizes(double h_crack, double h_far, double length, int crack_at_start,
                              int* count, float* ratio);
// The segment count of a crack edge of length len for the target length
// and the transition factor t: (nearest count + 1) * t rounded.
int gbl_auto_CrackEdgeCount(double len, double target, double t);
// The length of the edge's first subdivision segment at the vertex; 0
// when there is none.
int gbl_auto_DetermineEdgeLength(Edge* edge, Vertex* vertex, float* length);
// The edge's current segment count and ratio. 1.
int gbl_auto_CurEdgeSdv(Edge* edge, int* count, float* ratio);
// Coarsens the subdivision next to every crack mouth and remeshes there.
void gbl_auto_SdvMeshAdj(int kind);
// 1 when every mesh face is a boundary element of 3, 4 or 5 edges.
int gbl_auto_ChkFREEFace();
// The crack-end edges (not on a crack, with an end at a mouth or tip
// vertex) of the subregion model, each given its graded subdivision.
void gbl_auto_SubdivideCrackEnds();

// ---------------------------------------------------------------------------
// Editing and meshing commands the remeshing calls

// Splits a subregion edge at the point; *new_vertex (when given) the
// vertex made. 1 or 0.
int GblSptSe(EdgPnt* point, Vertex** new_vertex);
// Merges back the split made at the subregion vertex. 1 or 0.
int gbl_unspt_se(Vertex* vertex);
// A subregion edge across a face between two mapped points. 1 or 0.
int GblAddSe(Map_pnt* p0, Map_pnt* p1, Edge** new_edge);

// 0 meshes in parameter space, 1 in the plane of the face.
void gblSetMeshSpace(int planar);
// The mouth-coarsening kind the surface sizes follow (0 none).
void gblSetMeshSurfSize(int kind);
int gblGetMeshSurfSize();
// The one face of the collection meshed unstructured / without interior
// points. 1 when meshed.
int gbl_msh_auto_ArbReg(_gblFaceCollection* faces);
int gbl_msh_nopoints_ArbReg(_gblFaceCollection* faces);
// Quality correction of the faces of the collection / of every
// unstructured mesh (Gbl/gbl_mshsurf.h). 1.
int gbl_msh_correct_one(_gblFaceCollection* faces);
int gbl_msh_correct(int flag);
// Volume meshing of every unmeshed region (1 when all were meshed):
// gbl_mshvol.h.
int gbl_msh3d_automatic();

// Rebuilds one front's crack-front region (Gbl/gbl_crkncl.h).
int gbl_add_crkfrtreg_auto(CrkObjEdgeDsc* dsc, float* radius, int* num_rings_along,
                           int* chop_length);
