// Key geometric features: key vertices, end keys and bounding chains of a
// radial-edge database, shown by selecting their model points and curves.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "Red/red_chain.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Main/qemselect.h"
#include "qem/Red/red_features.h"
#include "qem/Sas/sas.h"

// Finds the sharp corners and edges of a model and selects them for display.
// re_hilight_key_features drives the work in stages: key vertices from the angles between face
// normals, end keys among them, then chains walked from each end key by RED_KeyBoundEdge, with
// BoundEdgeExists holding back repeats. Each stage looks up the lists of the one before, so their
// order matters. The lists live in the instance's RadialEdgePart and are refilled on each run;
// angle_tol, in radians, is shared through a global.
float angle_tol = 0.17453292f;
// Optional hook, null until someone sets it, so it is tested before the call at the end of the
// highlighting.
void (*red_show_selection)() = nullptr;

namespace {

// The fixed angle under which a chain runs on through a vertex.
constexpr float kRunOnTol = 0.17453292f;

// Asks for the count first and then fills an array of that size; a count of zero or less gives an
// empty list.
std::vector<Edge*> edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> out(static_cast<std::size_t>(std::max(n, 0)), nullptr);
  if (n > 0) red_g_evlist(v, out.data(), n);
  return out;
}

std::vector<Face*> faces_at(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> out(static_cast<std::size_t>(std::max(n, 0)), nullptr);
  if (n > 0) red_g_fvlist(v, out.data(), n);
  return out;
}

// v must be an end of e, since for a stranger the first end comes back. An edge that starts and
// ends at v returns v itself, which is why callers test for that.
Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

bool in_list(Vertex* v, int n, const VertexList list) {
  return std::find(list, list + n, v) != list + n;
}

// A vertex list as a set, for the walks' many membership questions.
using VertexSet = std::unordered_set<Vertex*>;
// A snapshot: vertices appended to the list later are not in the set, so it has to be built again
// after the list grows.
VertexSet as_set(int n, const VertexList list) { return VertexSet(list, list + n); }

// The unit direction of the edge as it arrives at v.
bool arrival(Edge* e, Vertex* v, GeoPoint* d) {
  GeoPoint near{};
  if (!red_chk_GetClosePtCoords(e, v, &near)) return false;
  GeoPoint p = red_vertex_position(v);
  GeoPoint w{p.x - near.x, p.y - near.y, p.z - near.z};
  const float len = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
  // Written as a negated comparison so that a NaN length is refused along with zero, before the
  // division.
  if (!(len > 0.0f)) return false;
  *d = {w.x / len, w.y / len, w.z / len};
  return true;
}

// Whether two edges meeting at v run on in one line under tol.
bool in_line(Edge* e1, Edge* e2, Vertex* v, float tol) {
  GeoPoint d1, d2;
  if (!arrival(e1, v, &d1) || !arrival(e2, v, &d2)) return false;
  // Both directions point towards v, so edges running straight through are opposite and their dot
  // product is -1; the absolute value makes that an angle of 0. A bend of 5 degrees gives about
  // 0.996 and an angle of 0.087, within a tolerance of 0.1745.
  const float dot = std::fabs(d1.x * d2.x + d1.y * d2.y + d1.z * d2.z);
  // Rounding can push the dot product just above 1, where acos would give NaN, hence the cap.
  return std::acos(std::min(dot, 1.0f)) <= tol;
}

// Appends to a heap list of vertices, growing it by step when full.
void append(VertexList* list, int* num, int* alloc, Vertex* v, int step) {
  // Growing may move the array, so the list is passed by address and pointers into it do not
  // outlive this call.
  if (*num >= *alloc) {
    *alloc += step;
    *list = static_cast<VertexList>(
        utl_realloc(*list, static_cast<unsigned>(*alloc) * unsigned(sizeof(Vertex*))));
  }
  (*list)[(*num)++] = v;
}

// A chain under construction.
struct Chain {
  // Set to 1 when the walk returns to its starting end key; that vertex then stands both first and
  // last. There is one more vertex than there are edges.
  int closed = 0;
  std::vector<Vertex*> vts;
  std::vector<Edge*> edges;
};

// Overwrites the entry without freeing what it held, so it must own nothing beforehand. The entry
// then owns both new arrays.
void store_chain(KeyEdge* k, const Chain& c) {
  k->closed = c.closed;
  k->num_vts = static_cast<int>(c.vts.size());
  k->vts = static_cast<VertexList>(utl_calloc(unsigned(c.vts.size()), sizeof(Vertex*)));
  std::copy(c.vts.begin(), c.vts.end(), k->vts);
  const std::size_t ne = std::max<std::size_t>(c.edges.size(), 1);
  k->edges = static_cast<Edge**>(utl_calloc(unsigned(ne), sizeof(Edge*)));
  std::copy(c.edges.begin(), c.edges.end(), k->edges);
  k->used = 0;
  k->length = 0.0f;
}

// Clearing the entry after freeing makes a second release harmless.
void release_chain(KeyEdge* k) {
  if (k->vts) utl_free(k->vts);
  if (k->edges) utl_free(k->edges);
  *k = KeyEdge{};
}

// The sharp-edge test of a starting edge: the normals of its first two
// faces differ by more than tol. An edge whose normals cannot be found
// starts nothing.
bool sharp(Edge* e, float tol) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  // An edge with a single face has no second normal to compare and counts as not sharp.
  if (n < 2) return false;
  std::vector<Face*> f(static_cast<std::size_t>(n), nullptr);
  red_g_f_on_e(e, f.data(), n);
  float angle = 0.0f;
  if (!red_AngleBtwnFaceNormals(e, f[0], f[1], &angle)) return false;
  return std::fabs(angle) > tol;
}

}  // namespace

GeoPoint red_vertex_position(Vertex* v) {
  GeoPoint p{};
  sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(&p));
  return p;
}

int RED_CheckForClosedLoop(Vertex* v, float* tol, int num_key, VertexList key_vts) {
  const VertexSet keys = as_set(num_key, key_vts);
  Edge* prev_edge = nullptr;
  Vertex* cur = nullptr;
  // The walk sets out along the first edge that leads to another key vertex; without one there is
  // no loop.
  for (Edge* e : edges_at(v)) {
    Vertex* o = other_end(e, v);
    if (o != v && keys.count(o)) {
      prev_edge = e;
      cur = o;
      break;
    }
  }
  if (cur == nullptr) return 0;
  Vertex* prev = v;
  std::unordered_set<Vertex*> seen{v};
  while (cur != v) {
    // Meeting a vertex again before reaching v means the walk circles elsewhere, and stopping here
    // keeps it from running for ever.
    if (!seen.insert(cur).second) return 0;
    Edge* next = nullptr;
    Vertex* far = nullptr;
    for (Edge* e : edges_at(cur)) {
      if (e == prev_edge) continue;
      Vertex* o = other_end(e, cur);
      // Refusing prev keeps the walk from stepping straight back over a second edge between the
      // same two vertices.
      if (o != prev && o != cur && keys.count(o)) {
        next = e;
        far = o;
        break;
      }
    }
    if (next == nullptr || !in_line(prev_edge, next, cur, *tol)) return 0;
    prev = cur;
    prev_edge = next;
    cur = far;
  }
  return 1;
}

int RED_KeyBoundEdge(Vertex* end_key, int num_end, VertexList end_keys, int num_key,
                     VertexList key_vts, int* num_chains, KeyEdge** chains, float* tol) {
  const VertexSet keys = as_set(num_key, key_vts);
  const VertexSet ends = as_set(num_end, end_keys);
  std::vector<Edge*> starts;
  for (Edge* e : edges_at(end_key)) {
    Vertex* o = other_end(e, end_key);
    // Sharpness is asked only of the starting edge; later edges join a chain by direction and by
    // ending at a key vertex.
    if (o != end_key && keys.count(o) && sharp(e, *tol)) starts.push_back(e);
  }
  *chains = static_cast<KeyEdge*>(
      utl_realloc(*chains, unsigned(std::max<std::size_t>(starts.size(), 1) * sizeof(KeyEdge))));
  *num_chains = static_cast<int>(starts.size());
  for (std::size_t s = 0; s < starts.size(); ++s) {
    Chain c;
    c.vts = {end_key, other_end(starts[s], end_key)};
    c.edges = {starts[s]};
    std::unordered_set<Vertex*> seen(c.vts.begin(), c.vts.end());
    // A starting edge that already leads to an end key skips the loop and gives a chain of two
    // vertices and one edge.
    while (!ends.count(c.vts.back())) {
      Vertex* v = c.vts.back();
      Edge* cur = c.edges.back();
      Edge* next = nullptr;
      for (Edge* e : edges_at(v)) {
        // The bend allowed here is the fixed kRunOnTol, not *tol, so a larger feature angle does
        // not let chains turn further.
        if (e == cur || !in_line(cur, e, v, kRunOnTol)) continue;
        if (keys.count(other_end(e, v))) {
          next = e;
          break;
        }
      }
      if (next == nullptr) break;
      Vertex* far = other_end(next, v);
      // Tested before the seen set, which already holds end_key and would otherwise end the walk
      // without closing the chain.
      if (far == end_key) {
        c.vts.push_back(far);
        c.edges.push_back(next);
        c.closed = 1;
        break;
      }
      // A walk never comes back to a vertex it passed.
      if (!seen.insert(far).second) break;
      c.vts.push_back(far);
      c.edges.push_back(next);
    }
    // The entries come from utl_realloc and may hold leftovers, so they are written without a
    // release; the caller must have taken over or freed the arrays of an earlier call.
    store_chain(&(*chains)[s], c);
  }
  return 1;
}

int BoundEdgeExists(const KeyEdge* stored, int num_stored, KeyEdge chain) {
  if (chain.num_vts < 1) return 0;
  Vertex* first = chain.vts[0];
  Vertex* last = chain.vts[chain.num_vts - 1];
  const int ne = chain.num_vts - 1;
  for (int i = 0; i < num_stored; ++i) {
    const KeyEdge& s = stored[i];
    if (s.num_vts < 1) continue;
    Vertex* sf = s.vts[0];
    Vertex* sl = s.vts[s.num_vts - 1];
    const bool same = sf == first && sl == last;
    // A chain A-B-C walked from C is C-B-A, so its edges are compared back to front: edge 0 with
    // edge 1 and edge 1 with edge 0.
    const bool reversed = sf == last && sl == first;
    if (!same && !reversed) continue;
    if (s.num_vts != chain.num_vts) continue;
    bool equal = true;
    for (int k = 0; k < ne && equal; ++k)
      equal = same ? s.edges[k] == chain.edges[k] : s.edges[k] == chain.edges[ne - 1 - k];
    if (equal) return 1;
    // A closed chain has equal ends both ways round.
    if (same && reversed) {
      equal = true;
      for (int k = 0; k < ne && equal; ++k) equal = s.edges[k] == chain.edges[ne - 1 - k];
      if (equal) return 1;
    }
    return 0;
  }
  return 0;
}

ODC_METHOD(re_hilight_key_features) {
  const auto model = static_cast<OdcObject>(a1);
  RadialEdgePart& r = red_part(self);
  r.num_key_vts = r.num_end_key = 0;
  // The chains are released while num_all still gives their count. The outer array and its
  // allocated size stay for reuse.
  for (int i = 0; i < r.num_all; ++i) release_chain(&r.all_bound_edges[i]);
  r.num_all = 0;

  angle_tol = 10.0f;
  float degrees = 10.0f;
  if (!red_ask_feature_angle(&degrees)) {
    // The lists were emptied before the question, so cancelling leaves no key vertices or chains,
    // while the selection is untouched.
    angle_tol = 0.17453292f;
    return self;
  }
  // Degrees to radians: 30 becomes about 0.5236.
  angle_tol = degrees / 180.0f * 3.141592654f;

  // Key vertices: faces meeting at the vertex at a sharp angle.
  std::vector<Vertex*> all;
  if (!red_i_emptydb()) {
    red_setmodel(GEO_MODEL);
    auto* first = static_cast<Vertex*>(red_g_b(FIRST, VERTEX));
    // NEXT names no starting vertex, so the position is kept outside this loop; the vertices are
    // therefore gathered before other queries are made. The list may end in null or come round to
    // its first vertex.
    for (Vertex* v = first; v != nullptr;) {
      all.push_back(v);
      v = static_cast<Vertex*>(red_g_b(NEXT, VERTEX));
      if (v == first) break;
    }
  }
  for (Vertex* v : all) {
    std::vector<Face*> faces = faces_at(v);
    std::vector<GeoPoint> normals(faces.size());
    std::vector<bool> known(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
      known[i] = red_vertex_face_normal(v, faces[i], &normals[i]) != 0;
    const GeoPoint p = red_vertex_position(v);
    bool key = false;
    for (std::size_t i = 0; i < faces.size() && !key; ++i)
      for (std::size_t j = i + 1; j < faces.size() && !key; ++j) {
        if (!known[i] || !known[j]) continue;
        // The angle at p between the tips of the two normals is the angle between the normals. At
        // a cube corner it is 1.57, well above a tolerance of 0.1745, so the vertex is key.
        GeoPoint pi{p.x + normals[i].x, p.y + normals[i].y, p.z + normals[i].z};
        GeoPoint pj{p.x + normals[j].x, p.y + normals[j].y, p.z + normals[j].z};
        key = std::fabs(GeoAngPtAboutPt(&p, &pi, &pj)) > angle_tol;
      }
    if (key) append(&r.key_vt, &r.num_key_vts, &r.num_kvalloc, v, 50);
  }
  // A model without sharp vertices, such as a finely faceted ball, would leave the later stages
  // nothing to work on, so every vertex counts as key.
  if (r.num_key_vts == 0)
    for (Vertex* v : all) append(&r.key_vt, &r.num_key_vts, &r.num_kvalloc, v, 50);

  // End keys: where no two key edges run on in one line, or on a smooth
  // closed run.
  const VertexSet keys = as_set(r.num_key_vts, r.key_vt);
  for (int k = 0; k < r.num_key_vts; ++k) {
    Vertex* v = r.key_vt[k];
    if (v == nullptr) continue;
    std::vector<Edge*> key_edges;
    for (Edge* e : edges_at(v)) {
      Vertex* o = other_end(e, v);
      if (o != v && keys.count(o)) key_edges.push_back(e);
    }
    bool runs_on = false;
    for (std::size_t i = 0; i < key_edges.size() && !runs_on; ++i)
      for (std::size_t j = i + 1; j < key_edges.size() && !runs_on; ++j)
        runs_on = in_line(key_edges[i], key_edges[j], v, angle_tol);
    // A vertex midway along a straight edge has two key edges in line and is no end, while a cube
    // corner has three at right angles and is one. On a smooth closed rim each vertex runs on, so
    // without the loop test no chain could start there.
    if (!runs_on || RED_CheckForClosedLoop(v, &angle_tol, r.num_key_vts, r.key_vt))
      append(&r.end_key, &r.num_end_key, &r.num_endalloc, v, 50);
  }
  if (r.num_end_key == 0)
    for (int k = 0; k < r.num_key_vts; ++k)
      if (r.key_vt[k]) append(&r.end_key, &r.num_end_key, &r.num_endalloc, r.key_vt[k], 50);

  // Bounding chains from every end key, end keys found on the way
  // included.
  KeyEdge* scratch = static_cast<KeyEdge*>(utl_calloc(4, sizeof(KeyEdge)));
  for (int i = 0; i < r.num_end_key; ++i) {
    int n = 0;
    RED_KeyBoundEdge(r.end_key[i], r.num_end_key, r.end_key, r.num_key_vts, r.key_vt, &n,
                     &scratch, &angle_tol);
    for (int c = 0; c < n; ++c) {
      KeyEdge& ch = scratch[c];
      Vertex* last = ch.vts[ch.num_vts - 1];
      // A chain whose last vertex is not an end key stopped because nothing ran on. That vertex
      // becomes an end key, and the outer loop, which rereads num_end_key, later starts chains
      // from it too.
      if (in_list(last, r.num_end_key, r.end_key)) continue;
      append(&r.end_key, &r.num_end_key, &r.num_endalloc, last, 2);
      // A new end key inside a stored chain splits it there.
      for (int s = 0; s < r.num_all; ++s) {
        KeyEdge& old = r.all_bound_edges[s];
        // Only inner vertices are searched, since a split at either end would leave a piece
        // without edges.
        for (int p = 1; p <= old.num_vts - 2; ++p) {
          if (old.vts[p] != last) continue;
          // Of five vertices split at p = 2, the old chain keeps vertices 0 to 2 and the tail
          // takes 2 to 4, two edges each. The tail is copied out first because the reallocation
          // below can move the array and leave old dangling.
          Chain tail;
          tail.vts.assign(old.vts + p, old.vts + old.num_vts);
          tail.edges.assign(old.edges + p, old.edges + old.num_vts - 1);
          if (r.num_all + 1 > r.num_alloc) {
            r.num_alloc += 20;
            r.all_bound_edges = static_cast<KeyEdge*>(
                utl_realloc(r.all_bound_edges, unsigned(r.num_alloc) * unsigned(sizeof(KeyEdge))));
          }
          // Fetched again by index after the possible move. Its edge array keeps its old length,
          // so the number of valid edges is num_vts - 1.
          KeyEdge& kept = r.all_bound_edges[s];
          kept.num_vts = p + 1;
          kept.closed = 0;
          store_chain(&r.all_bound_edges[r.num_all++], tail);
          break;
        }
      }
    }
    while (r.num_all + n > r.num_alloc) r.num_alloc += 50;
    r.all_bound_edges = static_cast<KeyEdge*>(
        utl_realloc(r.all_bound_edges, unsigned(std::max(r.num_alloc, 1)) * unsigned(sizeof(KeyEdge))));
    for (int c = 0; c < n; ++c) {
      // A chain between two end keys is walked once from each of them; the second walk matches the
      // stored one in reverse and is dropped.
      if (!BoundEdgeExists(r.all_bound_edges, r.num_all, scratch[c])) {
        KeyEdge& k = r.all_bound_edges[r.num_all++];
        k = scratch[c];
        k.used = 0;
        k.length = 0.0f;
      } else {
        release_chain(&scratch[c]);
      }
      // The arrays now belong to the stored list or are freed, so the scratch entry must forget
      // them before it is used again.
      scratch[c] = KeyEdge{};
    }
  }
  utl_free(scratch);

  // End keys in an array of their own length.
  {
    std::vector<Vertex*> ends;
    for (int i = 0; i < r.num_end_key; ++i)
      if (r.end_key[i]) ends.push_back(r.end_key[i]);
    utl_free(r.end_key);
    r.num_end_key = static_cast<int>(ends.size());
    // At least one slot, so that an empty list still has an array behind it.
    r.num_endalloc = std::max(r.num_end_key, 1);
    r.end_key = static_cast<VertexList>(utl_calloc(unsigned(r.num_endalloc), sizeof(Vertex*)));
    std::copy(ends.begin(), ends.end(), r.end_key);
  }

  QemSelectClear(select_info);
  for (int i = 0; i < r.num_end_key; ++i) {
    OdcObject pt = 0;
    if (GetVertQemObject(model, r.end_key[i], &pt)) QemSelectAddOnlyOnce(select_info, pt);
  }
  utl_echo("%d key geometry vertices were found.\n", r.num_end_key);

  // The stored chains, in an array of their own length.
  {
    std::vector<KeyEdge> kept;
    for (int i = 0; i < r.num_all; ++i) {
      if (r.all_bound_edges[i].num_vts >= 1)
        kept.push_back(r.all_bound_edges[i]);
      else
        release_chain(&r.all_bound_edges[i]);
    }
    // Frees the outer array only; the vertex and edge arrays live on through the copies in kept.
    utl_free(r.all_bound_edges);
    r.num_all = static_cast<int>(kept.size());
    r.num_alloc = std::max(r.num_all, 1);
    r.all_bound_edges = static_cast<KeyEdge*>(utl_calloc(unsigned(r.num_alloc), sizeof(KeyEdge)));
    std::copy(kept.begin(), kept.end(), r.all_bound_edges);
  }
  utl_echo("%d bounding edges were found.\n", r.num_all);
  utl_echo("Retrieving objects for display.\n");
  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge& k = r.all_bound_edges[i];
    // Neighbouring chains can meet and edges without a model curve are passed over, so the number
    // selected need not equal the number of edges walked.
    for (int e = 0; e < k.num_vts - 1; ++e) {
      OdcObject c = 0;
      if (GetEdgeQemObject(model, k.edges[e], &c)) QemSelectAddOnlyOnce(select_info, c);
    }
  }
  utl_echo("Display key geometric features.\n");
  if (red_show_selection) red_show_selection();
  r.extracted = 1;
  return self;
}
