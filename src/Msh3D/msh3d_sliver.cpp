// Sliver removal: each pass cuts the cavity of every element whose shape
// ratio lies outside the pass's band (the sliver with its face neighbours
// and the elements whose nodes all came into the cavity), puts the cavity's
// boundary on the front and has the repair fill it again in shape mode.
// Also the elements around each node that the pass and the repair use to
// find elements without scanning the element array, and the record of
// deleted elements that the repair's give-up writes back.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_mem.h"

using namespace msh3d;

namespace msh3d {

Msh3DAdjElem adj_elem_dele = nullptr;
int num_elem_deleted = 0;
int num_elem_created = 0;
int num_elem_dele_alloced = 0;
int (*candidate_hook)(int phase, int node) = nullptr;
double phase_seconds[4] = {0, 0, 0, 0};
int front_shortcuts = 1;
int range_compactions = 0;
int range_held_back = 0;
int range_rebuild_period = 4500;
int range_rebuilds = 0;
int range_renewals = 0;
int range_renewal_returns = 0;
int range_check_renewals = 0;
int range_renewal_faults = 0;
int repair_failures = 0;

}  // namespace msh3d

namespace {

// Elements at each node; entries may name elements deleted or changed
// since, which the queries filter out.
std::vector<std::vector<int>> elem_adj;
bool elem_adj_on = false;
// Shortest front edge of the current pass.
double pass_shortest = 1.0e7;

bool elem_has_node(const int* e, int n) { return e[0] == n || e[1] == n || e[2] == n || e[3] == n; }

// Live elements touching any of the nodes, ascending and without repeats.
std::vector<int> elems_at_nodes(const int* elems, int nelem, const std::vector<int>& nodes) {
  std::vector<int> out, one;
  for (int n : nodes) {
    ElemAdjFind(elems, nelem, &n, 1, one);
    out.insert(out.end(), one.begin(), one.end());
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// ---- Elements around each node ----

bool msh3d::ElemAdjActive() { return elem_adj_on; }

void msh3d::ElemAdjBuild(const int* elems, int nelem) {
  elem_adj.clear();
  elem_adj_on = true;
  // Each list gets its room at once: the elements are counted per node
  // first, and then added as ElemAdjAdd adds them.
  std::vector<int> count;
  for (int i = 0; i < nelem; ++i) {
    const int* e = elems + 4 * i;
    if (e[0] == -1) continue;
    for (int k = 0; k < 4; ++k) {
      if (e[k] < 0) continue;
      auto n = static_cast<size_t>(e[k]);
      if (n >= count.size()) count.resize(n + 1, 0);
      ++count[n];
    }
  }
  elem_adj.resize(count.size());
  for (size_t n = 0; n < count.size(); ++n) elem_adj[n].reserve(static_cast<size_t>(count[n]));
  for (int i = 0; i < nelem; ++i)
    if (elems[4 * i] != -1) ElemAdjAdd(elems, i);
}

void msh3d::ElemAdjAdd(const int* elems, int elem) {
  const int* e = elems + 4 * elem;
  for (int k = 0; k < 4; ++k) {
    if (e[k] < 0) continue;
    auto n = static_cast<size_t>(e[k]);
    if (n >= elem_adj.size()) elem_adj.resize(n + 1);
    elem_adj[n].push_back(elem);
  }
}

void msh3d::ElemAdjClear() {
  elem_adj.clear();
  elem_adj.shrink_to_fit();
  elem_adj_on = false;
}

void msh3d::ElemAdjFind(const int* elems, int nelem, const int* nodes, int k,
                        std::vector<int>& out) {
  out.clear();
  if (k <= 0) return;
  // Walk the shortest list, dropping entries that no longer hold its node.
  int best = -1;
  size_t best_size = 0;
  for (int j = 0; j < k; ++j) {
    if (nodes[j] < 0 || static_cast<size_t>(nodes[j]) >= elem_adj.size()) return;
    size_t s = elem_adj[static_cast<size_t>(nodes[j])].size();
    if (best < 0 || s < best_size) {
      best = j;
      best_size = s;
    }
  }
  auto& list = elem_adj[static_cast<size_t>(nodes[best])];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    int i = list[r];
    if (i >= nelem || !elem_has_node(elems + 4 * i, nodes[best])) continue;
    list[w++] = i;
    const int* e = elems + 4 * i;
    bool all = true;
    for (int j = 0; j < k && all; ++j) all = elem_has_node(e, nodes[j]);
    if (all) out.push_back(i);
  }
  list.resize(w);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// ---- Record of deleted elements ----

void msh3d::RecordDeleted(int elem, const int* nodes) {
  if (num_elem_deleted >= num_elem_dele_alloced) {
    int size = num_elem_dele_alloced == 0 ? 2000 : 2 * num_elem_dele_alloced;
    adj_elem_dele = static_cast<Msh3DAdjElem>(
        utl_realloc(adj_elem_dele, sizeof(Msh3DAdjElemRec) * static_cast<unsigned>(size)));
    num_elem_dele_alloced = size;
  }
  Msh3DAdjElem r = &adj_elem_dele[num_elem_deleted++];
  r->next = nullptr;
  r->elem = elem;
  std::memcpy(r->verts, nodes, sizeof r->verts);
}

void msh3d::ReleaseDeleted() {
  if (adj_elem_dele) utl_free(adj_elem_dele);
  adj_elem_dele = nullptr;
  num_elem_dele_alloced = 0;
  num_elem_deleted = 0;
  num_elem_created = 0;
}

// ---- Shape ratio and bands ----

double Msh3DShapeRatio(const int* e) {
  Msh3DBdryFaceRec f{};
  f.verts[0] = e[0];
  f.verts[1] = e[1];
  f.verts[2] = e[2];
  double rho = Msh3DSrms(&f, node_list, e[3]);
  double v = Msh3DVolum(&f, node_list, e[3]);
  return rho * rho * rho / v;
}

int Msh3DShapeInBand(double ratio, int step) {
  double w = 25.0 + 5.0 * step;
  // A NaN ratio fails both comparisons: a sliver.
  return ratio > 8.5 / w && ratio < 8.5 * w ? 1 : 0;
}

// ---- Cavity of a sliver ----

int Msh3DElemPoly(int l, int* num_elems, int* elems, int* nfaces, int** faces, int step) {
  *nfaces = 0;
  const int* el = elems + 4 * l;
  if (el[0] == -1 && el[1] == -1 && el[2] == -1 && el[3] == -1) return 0;
  if (Msh3DShapeInBand(Msh3DShapeRatio(el), step)) return 0;
  bool own = !ElemAdjActive();
  if (own) ElemAdjBuild(elems, *num_elems);
  const int nelem = *num_elems;

  ReleaseDeleted();
  adj_elem_dele = static_cast<Msh3DAdjElem>(utl_calloc(2000, sizeof(Msh3DAdjElemRec)));
  num_elem_dele_alloced = 2000;

  // N: the nodes of the face neighbours, in element and node order.
  std::vector<int> N;
  std::unordered_set<int> inN;
  auto add = [&](int n) {
    if (inN.insert(n).second) N.push_back(n);
  };
  const int sliver[4] = {el[0], el[1], el[2], el[3]};
  for (int i : elems_at_nodes(elems, nelem, std::vector<int>(sliver, sliver + 4))) {
    const int* e = elems + 4 * i;
    int common = 0;
    for (int k = 0; k < 4; ++k) common += elem_has_node(sliver, e[k]) ? 1 : 0;
    if (common != 3) continue;
    for (int k = 0; k < 4; ++k) add(e[k]);
  }
  // Votes of the elements with exactly three nodes in N.
  std::map<int, int> votes;
  for (int i : elems_at_nodes(elems, nelem, N)) {
    const int* e = elems + 4 * i;
    int in = 0;
    for (int k = 0; k < 4; ++k) in += inN.count(e[k]) ? 1 : 0;
    if (in != 3) continue;
    for (int k = 0; k < 4; ++k) ++votes[e[k]];
  }
  for (const auto& [n, c] : votes)
    if (c >= 2) add(n);

  // Delete every element with all four nodes in N; its faces, pointing
  // into it, form the cavity's boundary where they are not shared.
  std::vector<Msh3DfaceRec> list;
  std::map<std::array<int, 3>, int> where;  // sorted nodes -> list slot
  for (int i : elems_at_nodes(elems, nelem, N)) {
    int* e = elems + 4 * i;
    if (!(inN.count(e[0]) && inN.count(e[1]) && inN.count(e[2]) && inN.count(e[3]))) continue;
    const int fv[4][3] = {{e[0], e[1], e[2]}, {e[0], e[3], e[1]}, {e[0], e[2], e[3]}, {e[1], e[3], e[2]}};
    for (const auto& f : fv) {
      std::array<int, 3> key = {f[0], f[1], f[2]};
      std::sort(key.begin(), key.end());
      auto it = where.find(key);
      if (it != where.end()) {
        list[static_cast<size_t>(it->second)].flag = 0;
      } else {
        where.emplace(key, static_cast<int>(list.size()));
        list.push_back({1, {f[0], f[1], f[2]}});
      }
    }
    RecordDeleted(i, e);
    e[0] = e[1] = e[2] = e[3] = -1;
  }
  std::unordered_set<int> on_face;
  int count = 0;
  for (const auto& f : list)
    if (f.flag == 1) {
      ++count;
      for (int n : f.vnodes) on_face.insert(n);
    }
  for (int n : N) node_list[n].active_flag = on_face.count(n) ? 1 : 0;
  *faces = static_cast<int*>(utl_realloc(*faces, sizeof(int) * 3u * static_cast<unsigned>(std::max(count, 1))));
  int w = 0;
  for (const auto& f : list)
    if (f.flag == 1) {
      std::memcpy(*faces + 3 * w, f.vnodes, sizeof f.vnodes);
      ++w;
    }
  *nfaces = count;
  if (own) ElemAdjClear();
  return 1;
}

void msh3d::ShapeCavityFront(const int* faces, int nfaces) {
  push_version = 0;
  for (int i = 0; i < nfaces; ++i)
    Msh3DPushBdryFace(node_list, faces[3 * i], faces[3 * i + 1], faces[3 * i + 2], 0, 0);
  for (Msh3DBdryFace f = bdry_stack; f; f = f->next) f->rgn[0] = f->rgn[1] = -1;
  push_version = 1;
  for (Msh3DBdryFace f = bdry_stack; f; f = f->next)
    for (int k = 0; k < 3; ++k) {
      int v = f->verts[k];
      Msh3DAdjAdd(v, f);
      node_list[v].active_flag = 1;
      const double* a = node_list[v].coord;
      const double* b = node_list[f->verts[(k + 1) % 3]].coord;
      double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                           (a[2] - b[2]) * (a[2] - b[2]));
      pass_shortest = std::min(pass_shortest, d);
    }
  tol_inters = 0.001 * pass_shortest;
}

int Msh3DShapePoly(int* num_nodes, int* num_elems, int** elems, int* shape_flag, int* step, int,
                   int display) {
  *shape_flag = 0;
  ++*step;
  if (*step > 4) return 1;
  const int count = *num_elems;
  pass_shortest = 1.0e7;
  bool own = !ElemAdjActive();
  if (own) ElemAdjBuild(*elems, *num_elems);
  int* faces = nullptr;
  int nfaces = 0;
  for (int l = 0; l < count; ++l) {
    if (!Msh3DElemPoly(l, num_elems, *elems, &nfaces, &faces, *step)) continue;
    *shape_flag = 1;
    Msh3DTestFreeAll();
    ShapeCavityFront(faces, nfaces);
    Msh3DCorrePoly(num_nodes, num_elems, elems, 0, 1, 1, display);
  }
  if (faces) utl_free(faces);
  ReleaseDeleted();
  if (own) ElemAdjClear();
  return 1;
}
