#pragma once
// Shared inside the crack classes: heap helpers, the front slots and the
// methods of the ThreeDCrk selectors kept in the front files.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Att/att.h"
#include "CrkObj/crk_crack.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"

// Zeroed heap block of n items (null for n <= 0); release takes null.
void* crk_zalloc(long n, unsigned size);
void crk_release(void* p);
// Frees the arrays of a record and zeroes it.
void crk_free_sifresp(SifResp* r);
// Grows the four per-front arrays to n slots; new slots are empty.
void crk_grow_fronts(ThreeDCrkRec* c, int n);

// Position of a vertex (any level).
GeoPoint crk_xyz(Vertex* v);
// The other vertex of an edge.
Vertex* crk_other_vt(Edge* e, Vertex* v);
// The edges (faces) at a vertex, in the topology's order.
int crk_vt_edges(Vertex* v, Edge*** out);
// The faces around an edge, each once.
int crk_edge_faces(Edge* e, Face*** out);

// Topology lists at the current level.
inline std::vector<Edge*> crk_vt_edge_list(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> out(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_evlist(v, out.data(), n);
  return out;
}
// The faces around an edge, each once.
inline std::vector<Face*> crk_edge_face_list(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> out(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_f_on_e(e, out.data(), n);
  return out;
}
inline std::vector<Face*> crk_vt_faces(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> out(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_fvlist(v, out.data(), n);
  return out;
}
inline std::vector<Edge*> crk_face_edges(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> out(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_eflist(f, out.data(), n);
  return out;
}
inline std::vector<Vertex*> crk_face_vertices(Face* f) {
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex*> out(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_vflist(f, out.data(), n);
  return out;
}

// Deleting a crack from the model (both crack kinds):
// the faces around an edge; the face of the first loop use of an edge;
// the sub-domain areas of the faces at an edge rebuilt (crack faces only
// when asked), GEO current after each.
std::vector<Face*> crk_faces_of_edge(Edge* e);
Face* crk_loop_face_of(Edge* e);
void crk_rebuild_areas(Edge* e, bool crack_faces_too);
// Squeezes a crack edge through the levels after rebuilding the areas of
// its faces, and once more after rebuilding all of them with the three
// messages of a failed squeeze; 0 when the second squeeze fails too.
int crk_squeeze_crack_edge(Edge* e);
// The last steps of a deletion: the crack's codes removed from all
// levels, the glued edges still alive put back in order and subdivided,
// the crack freed; 1.
int crk_finish_delete(OdcObject crack, const std::vector<Edge*>& glued);
// The split crack vertices on the main side or at a front: the warning
// for each (once when `once`); 1 to go on ("Ok"), 0 "Cancel".
int crk_split_vertices_ok(OdcObject crack, bool once);

// The mesh edges and nodes of a front walked on the mesh level from the
// descendant of its start vertex (MSH current after): a closed front ends
// with its start node twice. False when no edge was found.
bool crk_mesh_front_walk(ThreeDCrkRec* c, int f, std::vector<Edge*>* edges,
                         std::vector<Vertex*>* nodes);
// The unit normal of a face at a point; false when the point cannot be put
// on the face.
bool crk_face_normal(Face* f, GeoPoint p, GeoPoint* n);
// The crack face at p near the front edge (search tolerance tol), or null.
Face* crk_crack_face_at(OdcObject crack, GeoPoint p, Edge* edge, float tol);
// The position of the front's start vertex (origin without one).
GeoPoint crk_front_start(ThreeDCrkRec* c, int f);

// The positions of the x, y and z displacements among the values of a point
// query on the response set (0, 1, 2 when the codes do not name all three).
void crk_mrp_disp_positions(const elcHandle* mrp, int pos[3]);

// Sizes of the mesh caches: MSH vertices and edges of the crack on the
// main or symmetry side or on a front (current level MSH).
void crk_count_mesh_caches(OdcObject crack, int* n_verts, int* n_edges);
// The GEO entity a MSH vertex, edge or face descends from (null when it is
// none of those kinds), with its kind.
void* crk_geo_parent(Desc_type kind, void* msh_entity, Desc_type* parent_kind);
// 1 when a GEO vertex, edge or face belongs to the crack.
int crk_geo_in_crack(Desc_type kind, void* geo, OdcObject crack);

ODC_METHOD(crk_m_setMeshCdPoints);
ODC_METHOD(crk_m_getNumFronts);
ODC_METHOD(crk_m_getTipVertex);
ODC_METHOD(crk_m_setTipVertex);
ODC_METHOD(crk_m_getTipEdge);
ODC_METHOD(crk_m_getFrontVLST);
ODC_METHOD(crk_m_getFrontELST);
ODC_METHOD(crk_m_getNumCrkFrntEdges);
ODC_METHOD(crk_m_getFrontFromEdge);
ODC_METHOD(crk_m_getFrontEdge);
ODC_METHOD(crk_m_getFrontFromVert);
ODC_METHOD(crk_m_fillFrontLists);
ODC_METHOD(crk_m_getTipVertices);
ODC_METHOD(crk_m_getCrkFaceFromPt);
ODC_METHOD(crk_m_setNumSubdvPts);
ODC_METHOD(crk_m_getNumSubdvPts);
ODC_METHOD(crk_m_getSubdvPts);
ODC_METHOD(crk_m_setSubdvPts);
ODC_METHOD(crk_m_getSubVolumePts);
ODC_METHOD(crk_m_setCrackArea);
ODC_METHOD(crk_m_getCrackArea);
ODC_METHOD(crk_m_setCrackVolume);
ODC_METHOD(crk_m_getCrackVolume);
ODC_METHOD(crk_m_setCrackTolerance);
ODC_METHOD(crk_m_getCrackTolerance);
ODC_METHOD(crk_m_crackFrontLength);
ODC_METHOD(crk_m_totalFrontLength);
ODC_METHOD(crk_m_closedFront);
ODC_METHOD(crk_m_getCrackType);
ODC_METHOD(crk_m_setNumCrkFrntElems);
ODC_METHOD(crk_m_getNumCrkFrntElems);
ODC_METHOD(crk_m_crackMouthLength);
ODC_METHOD(crk_m_setFrontRegionFlag);
ODC_METHOD(crk_m_getFrontRegionFlag);
ODC_METHOD(crk_m_setFrontRegion);
ODC_METHOD(crk_m_getFrontRegion);

// Values of the crack records in the model file, binary or ASCII; ok turns
// false at the first failure and stays so.
struct CrkRecOut {
  FILE* fp;
  int ascii;
  bool ok = true;
  void i(int v) {
    if (ascii) {
      ok = std::fprintf(fp, "%d\n", v) > 0 && ok;
    } else {
      ok = AttPutInt(fp, v) && ok;
    }
  }
  void f(float v) {
    if (ascii) {
      ok = std::fprintf(fp, "%14.8e\n", static_cast<double>(v)) > 0 && ok;
    } else {
      std::int32_t w;
      std::memcpy(&w, &v, 4);
      ok = AttPutInt(fp, w) && ok;
    }
  }
};

struct CrkRecIn {
  FILE* fp;
  int ascii;
  bool ok = true;
  int i() {
    int v = 0;
    if (!ok) return 0;
    ok = ascii ? std::fscanf(fp, "%d", &v) == 1 : AttGetInt(fp, &v) != 0;
    return ok ? v : 0;
  }
  float f() {
    if (!ok) return 0.0f;
    float v = 0.0f;
    if (ascii) {
      ok = std::fscanf(fp, "%f", &v) == 1;
    } else {
      int w = 0;
      ok = AttGetInt(fp, &w) != 0;
      std::memcpy(&v, &w, 4);
    }
    return ok ? v : 0.0f;
  }
  // 1 when count items of at least bin_bytes (binary) or 2 * values bytes
  // (ASCII) can still be in the file.
  bool fits(long count, long bin_bytes, long values) {
    long left = AttStreamLeft(fp);
    if (left < 0) return true;
    long need = ascii ? 2 * values : bin_bytes;
    return count <= 0 || need <= 0 || count <= left / need;
  }
};
