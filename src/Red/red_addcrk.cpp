// Tearing a crack object's faces open, for a new crack and for a grown one.
#include "Red/red_addcrk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_clear.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk_links.h"
#include "Red/red_supcrk_tear.h"
#include "Red/red_tear.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Opens a crack along interior GEO faces. Both entries first clear the subdivision and squeeze the
// edges near the cut, then pass on to red_tear_crack, which works strictly downwards: faces, then
// edges, then vertices. The edge stage needs the regions that the face stage collected, and the
// vertex stage reads the TORN flags that the edge stage left behind. Because the steps work on
// whichever model is current, GEO_MODEL is selected again after calls that may have changed it.
constexpr int kMainSide = 0x100;
constexpr int kFrontCategory = 3;

int edge_code(Edge* e) {
  return e->a_ptr != nullptr
             ? static_cast<int>(red_sas_msg(EDGE, 0, GET_FRAC_CODE, e->a_ptr, 0, 0, 0))
             : 0;
}

void set_front(Edge* e) {
  if (e->a_ptr == nullptr) return;
  // Only the low byte is replaced and the second byte kept, so 0x0102 becomes 0x0103; bits above
  // the second byte are dropped.
  const int code = (edge_code(e) & 0xff00) | kFrontCategory;
  red_sas_msg(EDGE, 0, SET_FRAC_CODE, e->a_ptr, code, 0, 0);
}

bool main_or_front(Edge* e) {
  // The side is tested as a bit but the category as a whole byte: 0x0102 passes by its side,
  // 0x1003 by its category, and 0x1002 fails both.
  const int code = edge_code(e);
  return (code & kMainSide) != 0 || (code & 0xff) == kFrontCategory;
}

std::vector<Face*> collection_faces(_gblFaceCollection* faces) {
  std::vector<Face*> out;
  if (faces == nullptr) return out;
  for (int i = 0; i < faces->num_faces; ++i) out.push_back(faces->face_data[i].face);
  return out;
}

using red_crk::model_edges;
using red_crk::model_faces;

// The distinct edges of the faces' first loops, in the order met.
std::vector<Edge*> edges_of(const std::vector<Face*>& faces) {
  // The collection only points into this vector, so the vector is filled completely before its
  // address is taken and has to outlive both queries.
  std::vector<_FaceData> data;
  for (Face* f : faces) data.push_back({f, 0});
  _gblFaceCollection col{static_cast<int>(data.size()), data.data()};
  int n = 0;
  red_GetNumEdgesOnFaces(&col, &n);
  std::vector<Edge*> out(static_cast<std::size_t>(n), nullptr);
  if (n > 0 && red_GetAllEdgesOnFaces(&col, n, out.data()) == 0) out.clear();
  return out;
}

// Whether the faces can all be torn and no edge of theirs would carry more
// than four outward uses afterwards (each face around an edge gives one;
// each torn face adds its copy's). Nothing changes.
bool tear_allowed(const std::vector<Face*>& faces) {
  red_setmodel(GEO_MODEL);
  if (faces.empty() || curr_model == nullptr) return false;
  Region* exterior = curr_model->mr_ptr;
  for (Face* f : faces) {
    if (f == nullptr || f->ffu_ptr == nullptr) return false;
    Region* r1 = nullptr;
    Region* r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    if (r1 == exterior || r2 == exterior || red_tear_face_ok(f) == 0) return false;
  }
  for (Edge* e : edges_of(faces)) {
    int n = 0;
    // A listed face counts twice, for itself and its future copy. Two faces that are both listed
    // give 4 and pass; four faces with one listed give 3 + 2 = 5 and are refused.
    for (Face* f : red_faces_around_edge(e))
      n += std::count(faces.begin(), faces.end(), f) != 0 ? 2 : 1;
    if (n > 4) return false;
  }
  return true;
}

}  // namespace

int red_ncl_crack(OdcObject crkobj, _gblFaceCollection* faces) {
  const std::vector<Face*> list = collection_faces(faces);
  // The check comes before the clearing and squeezing, so a refused request leaves the subdivision
  // as it was.
  if (!tear_allowed(list)) return 0;
  for (Face* f : list) {
    // The edges are gathered per face, so one shared by two listed faces goes through red_sqz_hge
    // once for each of them.
    const std::vector<Edge*> loop = edges_of({f});
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
    for (Edge* e : loop) {
      red_sqz_hge(e);
      red_setmodel(GEO_MODEL);
    }
  }
  return red_tear_crack(crkobj, faces);
}

int red_prop_crack(OdcObject crkobj, _gblFaceCollection* faces, int branch_code) {
  (void)branch_code;
  if (!tear_allowed(collection_faces(faces))) return 0;
  red_setmodel(GEO_MODEL);
  for (Face* f : model_faces())
    if (red_face_in_crack_obj != nullptr && red_face_in_crack_obj(f, crkobj)) {
      red_d_sdmarea(f);
      red_setmodel(GEO_MODEL);
    }
  // Edges are chosen by their present codes, which is why this pass runs before the tear rewrites
  // them.
  for (Edge* e : model_edges())
    if (red_edge_in_crack_obj != nullptr && red_edge_in_crack_obj(e, crkobj) && main_or_front(e)) {
      red_sqz_hge(e);
      red_setmodel(GEO_MODEL);
    }
  return red_tear_crack(crkobj, faces);
}

int red_tear_crack(OdcObject crkobj, _gblFaceCollection* faces) {
  red_setmodel(GEO_MODEL);
  const std::vector<Face*> list = collection_faces(faces);
  // Checked again because this function can be called directly, and the entries have changed the
  // model since their own check.
  if (!tear_allowed(list)) return 0;

  // Faces, each with its new region.
  std::vector<Region*> newr;
  for (Face* f : list) {
    Face* nf = nullptr;
    Loop* nl = nullptr;
    Shell* ns = nullptr;
    Region* nr = nullptr;
    if (red_tear_gf(f, &nf, &nl, &ns, &nr) != 1) return 0;
    red_setmodel(GEO_MODEL);
    // Slot i holds the region made for face i of the collection; red_GetHierEdgeUses takes the two
    // side by side, so the order must stay in step.
    newr.push_back(nr);
    red_SetGeoFaceCrkNum(f, nf, crkobj);
  }

  // Edges: exactly four outward uses tear, fewer stay joined as the front.
  red_setmodel(GEO_MODEL);
  // Collected only after the face tears, since the outward uses counted next depend on them.
  std::vector<Edge*> edges = edges_of(list);
  std::vector<TearFlag> flags(edges.size(), NOTEAR);
  if (red_GetNumOutFUs(edges.data(), flags.data(), static_cast<int>(edges.size())) == 0) return 0;
  std::vector<TearEdge> te;
  for (std::size_t i = 0; i < edges.size(); ++i) te.push_back({edges[i], flags[i]});
  for (TearEdge& t : te) {
    red_setmodel(GEO_MODEL);
    if (t.flag != TEAR) {
      if (red_edge_set_crack_obj != nullptr) red_edge_set_crack_obj(t.edge, crkobj);
      set_front(t.edge);
      continue;
    }
    int n_radial = 0;
    red_g_nradial_eue(t.edge, &n_radial);
    // The capacity follows the radial count, so a count of 4 gives 10 slots in each of the five
    // lists.
    const std::size_t cap = static_cast<std::size_t>(2 * n_radial + 2);
    std::vector<Edgeuse*> lists[5];
    for (auto& l : lists) l.assign(cap, nullptr);
    Face* f_start = nullptr;
    Region* r1 = nullptr;
    Region* r2 = nullptr;
    int n_eu = 0;
    if (red_GetHierEdgeUses(faces, newr.data(), &f_start, &r1, &r2, t.edge, &n_eu, lists[0].data(),
                            lists[1].data(), lists[2].data(), lists[3].data(),
                            lists[4].data()) == 0)
      return 0;
    Edge* newe = nullptr;
    int rkill = 0;
    if (red_tear_ge(t.edge, f_start, r1, r2, n_eu, lists[0].data(), lists[1].data(),
                    lists[2].data(), lists[3].data(), lists[4].data(), &newe, &rkill) == 0)
      return 0;
    red_setmodel(GEO_MODEL);
    t.flag = TORN;
    red_SetGeoEdgeCrkNum(t.edge, newe, crkobj);
    // A new region merged away: its slots take the surviving one.
    Region* gone = rkill == 1 ? r1 : rkill == 2 ? r2 : nullptr;
    Region* kept = rkill == 1 ? r2 : r1;
    if (gone != nullptr)
      for (Region*& r : newr)
        if (r == gone) r = kept;
  }

  // Vertices where two torn edges meet away from the front.
  std::vector<TearVertex> tv(10, TearVertex{nullptr, NOTEAR});
  int n_verts = 0;
  const int n_edges = static_cast<int>(te.size());
  for (int i = 0; i < n_edges; ++i) {
    if (te[static_cast<std::size_t>(i)].flag != TORN) continue;
    Vertex* v1 = nullptr;
    Vertex* v2 = nullptr;
    red_g_ve(te[static_cast<std::size_t>(i)].edge, &v1, &v2);
    for (Vertex* v : {v1, v2}) {
      // Grown before the call so that more than two slots are free: with 10 slots and n_verts at 8
      // it becomes 20. The address is taken afresh in the call, as resizing may move the array.
      if (static_cast<std::size_t>(n_verts) + 2 >= tv.size())
        tv.resize(tv.size() + 10, TearVertex{nullptr, NOTEAR});
      red_GetVertexToTear(v, te.data(), n_edges, i, tv.data(), &n_verts);
    }
  }
  for (int i = 0; i < n_verts; ++i) {
    TearVertex& t = tv[static_cast<std::size_t>(i)];
    if (t.flag != TEAR) continue;
    red_setmodel(GEO_MODEL);
    int n_vu = 0;
    red_g_nvuv(t.vertex, &n_vu);
    std::vector<Vertexuse*> lists[5];
    // The extra slot keeps the lists non-empty even for a count of zero.
    for (auto& l : lists) l.assign(static_cast<std::size_t>(n_vu) + 1, nullptr);
    red_GetHierVertexUses(te.data(), n_edges, t.vertex, &n_vu, lists[0].data(), lists[1].data(),
                          lists[2].data(), lists[3].data(), lists[4].data());
    Vertex* newv = nullptr;
    if (red_tear_gv(t.vertex, n_vu, lists[0].data(), lists[1].data(), lists[2].data(),
                    lists[3].data(), lists[4].data(), &newv) == 0)
      return 0;
    t.flag = TORN;
    red_setmodel(GEO_MODEL);
    red_SetGeoVtCrkNum(t.vertex, newv, crkobj);
  }

  // Codes are given once the tearing is finished, and the loop below relies on them to pick the
  // main-side and front edges it subdivides again.
  red_SetAllCrackCodes(crkobj);
  red_setmodel(GEO_MODEL);
  for (Edge* e : model_edges())
    if (red_edge_in_crack_obj != nullptr && red_edge_in_crack_obj(e, crkobj) && main_or_front(e)) {
      red_SubdivGeoEdge(e);
      red_setmodel(GEO_MODEL);
    }
  return 1;
}
