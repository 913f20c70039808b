#pragma once
// Pieces shared by the volume meshers of this module: hierarchy links of
// regions and faces, the "MSH3D" report, and the check of a region's
// boundary faces.
#include <functional>
#include <vector>

#include "Gbl/gbl_pick.h"
#include "Red/red.h"

// An SDM region's SDV and MSH images; null when a link is missing.
Region* msh3d_sdm_region_sdv(Region* r_sdm);
Region* msh3d_sdm_region_msh(Region* r_sdm);
// The SDV and SDM faces above an MSH face; null for an element inside a
// region.
Face* msh3d_msh_face_sdv(Face* f);
Face* msh3d_msh_face_sdm(Face* f);
// True for a null region and for the external free region of its model.
bool msh3d_free_region(Region* r_sdm);

// An information report of facility "MSH3D".
void msh3d_report(const char* mnemonic, const char* text1, const char* text2);

// Visits the MSH faces bounding the SDM region in model order (the MSH
// model current meanwhile, the caller's restored after). A face whose SDV
// face is not flagged meshed is one element: its type is computed and
// stored, or, when it has none, the visit ends with -1 after "Some faces
// not meshed" (shown and echoed). With flag_sdv, such a face is announced
// ("Face does not have mesh flag set" echoed), its SDV face gets the mesh
// flag, and a face without a type is echoed as "Face not meshed!". `face`
// gets each face and its stored element type; returning false ends the
// visit with 0. 1 when all were visited.
int msh3d_region_faces(Region* r_sdm, const std::function<bool(Face*, int)>& face,
                       bool flag_sdv = false);

// The vertices of a loop use in loop order.
std::vector<Vertex*> msh3d_loop_vertices(Loopuse* lu);

// The next and previous edge use in the loop of a loop's edge use; null
// for a wire use.
Edgeuse* msh3d_loop_next(Edgeuse* eu);
Edgeuse* msh3d_loop_prev(Edgeuse* eu);
// The SDM region above an MSH region.
Region* msh3d_msh_region_sdm(Region* r);

// The crack-front path of an interior source vertex: on the spoke from
// each ring's tip (tip_pos in the rings' boundary lists v_list, read
// around the ring) towards the outer boundary, at the vertex's crack layer
// over crk_cnt. 0 when the rings hold no usable front.
struct Sweep_desc;
int compute_path_crkfrt(Vertex* v_start, Vertex* v_dest, int index, Sweep_desc* swpData,
                        const std::vector<Vertex*>* v_list, int crk_cnt, int tip_pos);

// A request to copy the mesh of a source SRG face (face1, from vertex
// vert1 along edge edge1) onto a target SRG face (face2, vert2, edge2);
// face1 carries the tolerances.
typedef struct _DuplMesh {
  Map_pnt face1;
  VtxPnt vert1;
  EdgPnt edge1;
  Map_pnt face2;
  VtxPnt vert2;
  EdgPnt edge2;
} DuplMesh;
// 1 when the target carries the copied mesh, or the user kept its own.
int msh3d_duplicate_surfmesh(DuplMesh* dup_mesh);
// The first edge in both v0's and v1's edge lists (ne 1), else 0 (ne 0).
int msh3d_edge_btwn_vts(Face* f, Vertex* v0, Vertex* v1, Edge** edge, int* ne);
// The copy for SDM faces, edges and vertices, with the source face's
// tolerances.
int msh_swp_dup_src(Face* src_f, Face* tgt_f, Edge* src_e, Edge* tgt_e, Vertex* src_v, Vertex* tgt_v);

// Topology lists of the current model, in the inquiries' order: a face's
// edges and vertices, the distinct faces on an edge, the edges at a vertex.
std::vector<Edge*> msh3d_face_edges(Face* f);
std::vector<Vertex*> msh3d_face_vertices(Face* f);
std::vector<Face*> msh3d_edge_faces(Edge* e);
std::vector<Edge*> msh3d_vertex_edges(Vertex* v);
// The loop uses of a shell in face-use, loop-use order.
std::vector<Loopuse*> msh3d_shell_loopuses(Shell* s);
