// The subregion faces on a crack as the remeshing sees them: their
// classes, corners and boundary segments, and the strip split off along a
// front.
#include <algorithm>
#include <cmath>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_remesh_local.h"
#include "Msh/msh_surf.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Utl/lst.h"

namespace gbl_remesh {

// Saves the caller's current model before selecting the new level, so the order of the two calls
// matters. Since the destructor restores it, a function holding a guard can return from any point
// without leaving the wrong level current.
LevelGuard::LevelGuard(M_sub_type level) {
  redPushModel();
  red_setmodel(level);
}
LevelGuard::~LevelGuard() { redPopModel(); }

// Walks the circular face list of whichever model is current, so the caller selects the level
// first. The out.empty() test lets the first face through, and meeting it again ends the walk.
// Having the pointers in a vector lets a caller loop over them without following f_next while the
// model changes.
std::vector<Face*> model_faces() {
  std::vector<Face*> out;
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr && (out.empty() || f != first); f = f->f_next) out.push_back(f);
  return out;
}

std::vector<Edge*> model_edges() {
  std::vector<Edge*> out;
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Edge* first = m != nullptr ? m->me_ptr : nullptr;
  for (Edge* e = first; e != nullptr && (out.empty() || e != first); e = e->e_next) out.push_back(e);
  return out;
}

// Asks for the count first and sizes the array to it; a vertex without edges gives an empty
// vector, and the fill call is skipped.
std::vector<Edge*> edges_at(Vertex* v) {
  int ne = 0;
  red_g_nev(v, &ne);
  std::vector<Edge*> es(std::max(ne, 0));
  if (ne > 0) red_g_evlist(v, es.data(), ne);
  return es;
}

Loop* first_loop(Face* f) {
  Loop* l = nullptr;
  if (f != nullptr) red_g_lf(f, FIRST, &l);
  return l;
}

int num_loops(Face* f) {
  int n = 0;
  if (f != nullptr) red_g_nlf(f, &n);
  return n;
}

// Covers the first loop only, so callers that need the complete boundary check num_loops first, as
// gbl_auto_GetCornerVerts does.
std::vector<Vertex*> loop_vertices(Face* f) {
  std::vector<Vertex*> out;
  for (Vertexuse* vu : msh_loop_vertexuses(first_loop(f))) out.push_back(vu->vuv_ptr);
  return out;
}

// Follows the edge uses by their clockwise link until the first returns. An edge the loop runs
// along twice is listed twice, and a loop that has no edge uses gives an empty vector.
std::vector<Edge*> loop_edges(Face* f) {
  std::vector<Edge*> out;
  Loop* l = first_loop(f);
  Loopuse* lu = l != nullptr ? l->llu_ptr : nullptr;
  if (lu == nullptr || lu->downptr != EDGEUSE) return out;
  Edgeuse* first = lu->dwn.lueu_ptr;
  for (Edgeuse* eu = first; eu != nullptr;) {
    out.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
    if (eu == first) break;
  }
  return out;
}

// Unlike the functions holding a LevelGuard, this selects the subregion level and leaves it
// current on return. The collection only points into the local data vector, so it is valid just
// for the two calls made here.
std::vector<Edge*> faces_edges(const std::vector<Face*>& faces) {
  std::vector<_FaceData> data;
  for (Face* f : faces) data.push_back({f, SRG});
  _gblFaceCollection col{static_cast<int>(data.size()), data.data()};
  red_setmodel(SRG_MODEL);
  int n = 0;
  red_GetNumEdgesOnFaces(&col, &n);
  std::vector<Edge*> edges(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) red_GetAllEdgesOnFaces(&col, n, edges.data());
  return edges;
}

double vertex_distance(Vertex* a, Vertex* b) {
  GeoPoint p{}, q{};
  red_vertex_xyz(a, &p);
  red_vertex_xyz(b, &q);
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

// The straight distance between the ends, not the arc length, so a curved edge measures short. An
// edge missing an end counts as 0.
double end_distance(Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return a != nullptr && b != nullptr ? vertex_distance(a, b) : 0.0;
}

// Expects v to be an end of e: for a vertex that is not, the first end comes back with no sign of
// the mistake.
Vertex* other_end(Edge* e, Vertex* v) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// The null test on v is needed because a missing end is null as well and would otherwise match.
bool has_end(Edge* e, Vertex* v) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return v != nullptr && (a == v || b == v);
}

int list_index(Edge* const* edges, int n, Edge* e) {
  for (int i = 0; edges != nullptr && i < n; ++i)
    if (edges[i] == e) return i;
  return -1;
}

// The list holds Face pointers by value and lstRETRIEVE yields the address of an element, hence
// the cast to Face** and the dereference. The pointers are copied out before the list is freed.
std::vector<Face*> crack_faces(OdcObject crack) {
  std::vector<Face*> out;
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(Face*));
  FillMainFaceLST(crack, SRG, list);
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, p, &x);
    out.push_back(*static_cast<Face**>(x));
  }
  lstFREE(&list);
  return out;
}

// Starts from n_front, or from the crack's own count when that is not positive. The per-step table
// overrides it only when the model has a single crack. A result below 2 is replaced by small.
int front_elements(OdcObject crack, int n_front, int small) {
  int n = n_front > 0 ? n_front : static_cast<int>(OdcSendMsg(crack, "getNumCrkFrntElems"));
  int n_cracks = 0;
  gas_GetNumCRKs(&n_cracks);
  if (n_cracks == 1 && auto_prop.num_elem_opt != 0 && auto_prop.num_elems != nullptr &&
      auto_prop.n_elem_values > 0) {
    // The last usable entry is bounded by both the value count and the array size. A step past the
    // table, or one whose entry is not positive, takes the last entry: with values 8, 10, 12, step
    // 5 uses 12.
    const int last = std::min(auto_prop.n_elem_values, auto_prop.num_elems_size) - 1;
    if (cur_step >= 0 && cur_step < auto_prop.n_elem_values && cur_step <= last &&
        auto_prop.num_elems[cur_step] > 0)
      n = auto_prop.num_elems[cur_step];
    else if (last >= 0)
      n = auto_prop.num_elems[last];
  }
  return n < 2 ? small : n;
}

// The type is preset to REGION so that anything other than a parent edge, including a lookup that
// fills in nothing, yields null. A subregion edge whose parent is a face therefore has no geometry
// edge.
Edge* geo_edge_of(Edge* e_srg) {
  sasTopEntity top{};
  top.type = REGION;
  top.top.e = nullptr;
  sas_GetSrgEdgeParentEntity(e_srg, GEO, &top);
  return top.type == EDGE ? top.top.e : nullptr;
}

Face* geo_face_of(Face* f_srg) {
  sasTopEntity top{};
  top.type = REGION;
  top.top.f = nullptr;
  sas_GetSrgFaceParentEntity(f_srg, GEO, &top);
  return top.type == FACE ? top.top.f : nullptr;
}

// Both the edge and its attribute pointer are tested before the attribute is read, so the null
// that geo_edge_of can return may be passed straight in.
bool is_template_edge(Edge* e_geo) {
  return e_geo != nullptr && e_geo->a_ptr != nullptr &&
         sas_geo_edge(GET_TMPL, sas_w(e_geo->a_ptr)) == 1;
}

bool is_retained_face(Face* f_geo) {
  return f_geo != nullptr && f_geo->a_ptr != nullptr &&
         sas_geo_face(GET_RETAIN, sas_w(f_geo->a_ptr)) != 0;
}

}  // namespace gbl_remesh

using namespace gbl_remesh;

namespace {

// The sort key of the class ordering, where the lower group comes first. Classes with a front edge
// lead and unclassified or several-loop faces end the list.
int group_of(int face_class) {
  switch (face_class) {
    case 7: case 4: case 5: return 0;
    case 6: case 2: case 3: return 1;
    default: return 2;
  }
}

struct UV {
  float u = 0, v = 0;
};

UV uv_on(Vertex* v, Face* f) {
  Map_pnt m{};
  red_GetUVCoords_VonF(v, f, &m);
  return {m.u, m.v};
}

}  // namespace

// A front edge takes precedence over a mouth edge: five edges with one of each give class 7. With
// a mouth edge but no front edge the class stays 0, as it does for fewer than three edges.
int gbl_auto_ClassifyFace(Face* face, int* face_class) {
  LevelGuard level(SRG_MODEL);
  *face_class = 0;
  if (num_loops(face) > 1) {
    *face_class = 1;
    return 1;
  }
  const std::vector<Edge*> edges = loop_edges(face);
  int front = 0, mouth = 0;
  for (Edge* e : edges) {
    const DCedge dc = sas_GetDCedge(e);
    front += dc == eFrntBdry;
    mouth += dc == eOpenBdry;
  }
  const size_t n = edges.size();
  if (front > 0)
    *face_class = n == 4 ? 4 : n == 3 ? 5 : n > 4 ? 7 : 0;
  else if (mouth == 0)
    *face_class = n == 4 ? 2 : n == 3 ? 3 : n > 4 ? 6 : 0;
  return 1;
}

int gbl_auto_OrderFaceByClass(Face** faces, int* classes, float* lengths, int count) {
  struct Entry {
    Face* f;
    int c;
    float len;
  };
  std::vector<Entry> all;
  for (int i = 0; i < count; ++i) all.push_back({faces[i], classes[i], lengths ? lengths[i] : 0.0f});
  // The sort must be stable to keep the incoming order inside a group. Classes 2, 7, 6, 4 become
  // 7, 4, 2, 6.
  std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
    return group_of(a.c) < group_of(b.c);
  });
  for (int i = 0; i < count; ++i) {
    faces[i] = all[i].f;
    classes[i] = all[i].c;
    if (lengths) lengths[i] = all[i].len;
  }
  return 1;
}

int gbl_auto_OrderFaceByClass(Face** faces, int* classes, int count) {
  return gbl_auto_OrderFaceByClass(faces, classes, nullptr, count);
}

// The corners array needs room for four entries even when fewer are wanted, because the box search
// can store up to four before the count is cut down at the end.
int gbl_auto_GetBestCorners(Face* face, Vertex** vertices, int n_vertices, Vertex** corners,
                            int* count) {
  LevelGuard level(SRG_MODEL);
  const int wanted = std::min(*count, 4);
  std::vector<UV> uv;
  for (int i = 0; i < n_vertices; ++i) uv.push_back(uv_on(vertices[i], face));
  float box[4] = {0, 0, 0, 0};
  red_face_box(face, box);
  const float span = std::max(std::fabs(box[1] - box[0]), std::fabs(box[3] - box[2]));
  // The tolerance scales with the larger parameter span, so a 10 by 4 box gives 1e-4. A box of no
  // extent falls back to a span of 1, which keeps the tolerance positive.
  const float tol = 1e-5f * (span > 0 ? span : 1.0f);
  auto at = [tol](float a, float b) { return std::fabs(a - b) <= tol; };
  int found = 0;
  for (int i = 0; i < n_vertices && found < 4; ++i) {
    const bool on_u = at(uv[i].u, box[0]) || at(uv[i].u, box[1]);
    const bool on_v = at(uv[i].v, box[2]) || at(uv[i].v, box[3]);
    if (on_u && on_v) corners[found++] = vertices[i];
  }
  if (found < wanted) {
    // The sharpest turns of the boundary in parameter space.
    std::vector<double> c(n_vertices, 10.0);
    // Each vertex is rated by the absolute cosine between its incoming and outgoing directions: a
    // right angle gives 0, a straight run 1. Coincident neighbours leave no direction and keep 10,
    // which bars the vertex from being chosen. The vertices must be in loop order, as the
    // neighbours are taken by index.
    for (int i = 0; i < n_vertices; ++i) {
      const UV& prev = uv[(i + n_vertices - 1) % n_vertices];
      const UV& next = uv[(i + 1) % n_vertices];
      const double d1u = next.u - uv[i].u, d1v = next.v - uv[i].v;
      const double d2u = uv[i].u - prev.u, d2v = uv[i].v - prev.v;
      const double den = std::sqrt((d1u * d1u + d1v * d1v) * (d2u * d2u + d2v * d2v));
      c[i] = den > 0 ? std::fabs(d1u * d2u + d1v * d2v) / den : 10.0;
    }
    // Box corners found so far are dropped rather than mixed with turns, so the complete choice
    // follows one criterion.
    found = 0;
    for (int k = 0; k < wanted && k < n_vertices; ++k) {
      int best = -1;
      // Takes the smallest cosine left, the later vertex on a tie, then marks it with 10 so that
      // the next pass picks another.
      for (int i = 0; i < n_vertices; ++i)
        if (c[i] < 10.0 && (best < 0 || c[i] <= c[best])) best = i;
      if (best < 0) break;
      corners[found++] = vertices[best];
      c[best] = 10.0;
    }
  }
  *count = std::min(found, std::max(wanted, 0));
  return 1;
}

// With three or four vertices each one is a corner and no geometry is consulted. Otherwise the
// surface type sets how many to look for: four on planar and B-spline faces, three on BZIE_FACE.
// Other types give up, since there is no basis for choosing. Four wanted but three found is still
// accepted.
int gbl_auto_GetCornerVerts(Face* face, Vertex* corners[4], int* count) {
  LevelGuard level(SRG_MODEL);
  *count = 0;
  if (face == nullptr || num_loops(face) != 1) return 0;
  const std::vector<Vertex*> vs = loop_vertices(face);
  const int n = static_cast<int>(vs.size());
  if (n == 3 || n == 4) {
    for (int i = 0; i < n; ++i) corners[i] = vs[i];
    *count = n;
    return 1;
  }
  Fgeomdesc_attr* g = red_face_geomdesc(face);
  const Geo_type type = g != nullptr ? g->geo_type : FREE_GEOT;
  int wanted = type == PLAN_FACE || type == BSPL_FACE ? 4 : type == BZIE_FACE ? 3 : 0;
  if (wanted == 0 || n < wanted) return 0;
  Vertex* chosen[4] = {};
  std::vector<Vertex*> copy = vs;
  gbl_auto_GetBestCorners(face, copy.data(), n, chosen, &wanted);
  if (wanted < 3) return 0;
  // Listed along the loop, so that corner k and k + 1 bound segment k.
  for (Vertex* v : vs)
    for (int k = 0; k < wanted; ++k)
      if (chosen[k] == v && *count < 4) corners[(*count)++] = v;
  return *count >= 3 ? 1 : 0;
}

// The corners must be listed in the order the walk meets them, because the segment number advances
// by one at each corner reached instead of being taken from the corner's own index.
int gbl_auto_EdgeSegments(Face* face, Vertex** corners, int n_corners,
                          std::vector<GblSegment>* segments) {
  LevelGuard level(SRG_MODEL);
  segments->assign(n_corners, GblSegment());
  Loop* l = first_loop(face);
  Loopuse* lu = l != nullptr ? l->llu_ptr : nullptr;
  if (lu == nullptr || lu->downptr != EDGEUSE || n_corners < 1) return 0;
  // The walk starts at the use leaving the first corner.
  Edgeuse* first = lu->dwn.lueu_ptr;
  Edgeuse* start = nullptr;
  for (Edgeuse* eu = first; eu != nullptr;) {
    if (eu->euvu_ptr->vuv_ptr == corners[0]) {
      start = eu;
      break;
    }
    eu = eu->fwd.lueu_cw;
    if (eu == first) break;
  }
  if (start == nullptr) return 0;
  int seg = 0;
  for (Edgeuse* eu = start; eu != nullptr;) {
    (*segments)[seg].edges.push_back(eu->eue_ptr);
    (*segments)[seg].length += static_cast<float>(end_distance(eu->eue_ptr));
    eu = eu->fwd.lueu_cw;
    if (eu == start) break;
    Vertex* v = eu->euvu_ptr->vuv_ptr;
    // Corner 0 is left out because it opens segment 0 and closes the last one. With corners A, C,
    // D, F on the loop A B C D E F, edges AB and BC share segment 0, CD is segment 1, DE and EF
    // segment 2, and FA segment 3.
    for (int k = 1; k < n_corners; ++k)
      if (corners[k] == v) {
        seg = std::min(seg + 1, n_corners - 1);
        break;
      }
  }
  return 1;
}

// Works in three stages: find the front edge's segment and the side edge at each of its ends,
// place a strip corner on each side, then join the two corners across the face. The model is
// changed from the second stage on, so giving up after that has to undo the splits.
int gbl_auto_AddSRGFace(Face* face, double width) {
  LevelGuard level(SRG_MODEL);
  Vertex* corners[4] = {};
  int nc = 0;
  if (num_loops(face) != 1 || !gbl_auto_GetCornerVerts(face, corners, &nc)) return 0;
  std::vector<GblSegment> segs;
  if (!gbl_auto_EdgeSegments(face, corners, nc, &segs)) return 0;
  // Front edges are counted, not segments, so a front already divided into two edges is refused. k
  // keeps the segment that holds the front.
  int fronts = 0, k = -1;
  for (int s = 0; s < nc; ++s)
    for (Edge* e : segs[s].edges)
      if (sas_GetDCedge(e) == eFrntBdry) {
        ++fronts;
        k = s;
      }
  // A strip of no width adds nothing.
  if (fronts != 1 || !(width > 0.0)) return 0;
  Vertex* c[2] = {corners[k], corners[(k + 1) % nc]};
  Edge* side[2] = {nullptr, nullptr};
  // Looks outside the front's segment for the edge touching each front end; these two sides are
  // where the strip corners will lie.
  for (int j = 0; j < 2; ++j)
    for (int s = 0; s < nc && side[j] == nullptr; ++s) {
      if (s == k) continue;
      for (Edge* e : segs[s].edges)
        if (has_end(e, c[j])) {
          side[j] = e;
          break;
        }
    }
  if (side[0] == nullptr || side[1] == nullptr) return 0;

  Map_pnt mapped[2] = {};
  Vertex* split[2] = {nullptr, nullptr};
  Vertex* ends[2] = {nullptr, nullptr};
  for (int j = 0; j < 2; ++j) {
    GeoPoint p0{}, p1{};
    red_vertex_xyz(c[j], &p0);
    red_vertex_xyz(other_end(side[j], c[j]), &p1);
    const double len = vertex_distance(c[j], other_end(side[j], c[j]));
    // A quarter of the width is the slack for reusing a vertex. With width 2 it is 0.5: a side of
    // 1.8 passes and its far end becomes the strip corner, while a side of 1.5 stops the attempt.
    float vtol = static_cast<float>(0.25 * width);
    // A side no longer than the strip (one a neighbouring strip split
    // already) ends at the strip corner.
    if (!(len + vtol > width)) break;
    // The fraction along the side at which the strip ends, 0.2 for width 2 on a side of 10. The
    // limit of 1 keeps the target from passing the far end of a shorter side.
    const double t = len > width ? width / len : 1.0;
    GeoPoint target{};
    target.x = static_cast<float>(p0.x + t * (p1.x - p0.x));
    target.y = static_cast<float>(p0.y + t * (p1.y - p0.y));
    target.z = static_cast<float>(p0.z + t * (p1.z - p0.z));
    float etol = static_cast<float>(0.2 * width);
    VtxPnt vp{};
    GeoPoint at = target;
    // A corner already on the face's boundary (a neighbouring strip's)
    // first, then any vertex of the level.
    Vertex* near = nullptr;
    for (Vertex* v : loop_vertices(face)) {
      GeoPoint q{};
      red_vertex_xyz(v, &q);
      const double d = std::sqrt(double(q.x - target.x) * (q.x - target.x) +
                                 double(q.y - target.y) * (q.y - target.y) +
                                 double(q.z - target.z) * (q.z - target.z));
      // The first loop vertex within the slack is kept, not the nearest. Reusing it avoids a
      // second split beside a corner that is already there.
      if (d <= vtol && near == nullptr) near = v;
    }
    if (near != nullptr) {
      ends[j] = near;
      red_vertex_xyz(near, &at);
    } else if (gbl_clstpt_vertex(SRG, &vtol, &target, &vp, 0) == 1 && vp.vertex != nullptr) {
      ends[j] = vp.vertex;
      at = GeoPoint{vp.x, vp.y, vp.z};
    } else {
      EdgPnt ep{};
      // The side itself is searched first, and other edges only if that fails. Without a point on
      // an edge there is nothing to split and the attempt ends.
      if (gbl_i_clstpt_edge(SRG, &etol, side[j], &target, &ep, 0) != 1 &&
          gbl_clstpt_edge(SRG, &etol, &target, &ep, 0) != 1)
        break;
      red_setmodel(SRG_MODEL);
      if (GblSptSe(&ep, &split[j]) != 1 || split[j] == nullptr) break;
      ends[j] = split[j];
      red_vertex_xyz(split[j], &at);
    }
    float ftol = etol > 0 ? etol : 1e-4f;
    red_setmodel(SRG_MODEL);
    // The edge across is made from mapped points, so the corner must also be located on this face.
    // On failure the end is cleared, which sends control to the merging below even if the split
    // succeeded.
    if (gbl_i_clstpt_face(SRG, &ftol, face, &at, &mapped[j], 0) != 1) {
      ends[j] = nullptr;
      break;
    }
    mapped[j].vt = nullptr;
  }
  // Both strip corners on the face's boundary and not yet joined: the
  // edge across cuts the strip off (a neighbouring face's strip may have
  // made one of the corners already). Otherwise the splits made here are
  // merged back and the face stays whole.
  red_setmodel(SRG_MODEL);
  if (ends[0] != nullptr && ends[1] != nullptr && ends[0] != ends[1]) {
    Edge* joined = nullptr;
    int found = 0;
    Face* on = nullptr;
    // Two corners that already share an edge have their strip boundary, and adding another would
    // duplicate it.
    red_chk_ev(ends[0], ends[1], &joined, &found, &on);
    if (found != 0 && joined != nullptr) return 0;
    Edge* e = nullptr;
    red_setmodel(SRG_MODEL);
    if (GblAddSe(&mapped[0], &mapped[1], &e) == 1) return 1;
  }
  // Only vertices made by this call are in split; a reused corner leaves its entry null and is not
  // merged away, as it belongs to other edges too.
  for (Vertex* v : split)
    if (v != nullptr) gbl_unspt_se(v);
  return 0;
}
