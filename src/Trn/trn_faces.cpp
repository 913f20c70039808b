// Boundary faces, edges and nodes of a volume mesh, matched by node set
// as the node-set hash of trn_hash.h would match them.
#include "Trn/trn_faces.h"

#include <algorithm>
#include <array>

#include <cstdint>

namespace {

struct FaceRow {
  int count;
  int pos[4];
};
const FaceRow brick[] = {{4, {0, 1, 2, 3}}, {4, {4, 5, 1, 0}}, {4, {2, 1, 5, 6}},
                         {4, {3, 2, 6, 7}}, {4, {6, 5, 4, 7}}, {4, {7, 4, 0, 3}}};
const FaceRow wedge[] = {{3, {0, 1, 2}}, {3, {4, 3, 5}}, {4, {1, 4, 5, 2}}, {4, {4, 1, 0, 3}},
                         {4, {3, 0, 2, 5}}};
const FaceRow pyramid[] = {{4, {0, 1, 2, 3}}, {3, {0, 4, 1}}, {3, {0, 3, 4}}, {3, {1, 4, 2}},
                           {3, {2, 4, 3}}};
const FaceRow tet[] = {{3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {2, 0, 3}}, {3, {0, 2, 1}}};
const FaceRow tet10[] = {{3, {0, 2, 9}}, {3, {2, 4, 9}}, {3, {4, 0, 9}}, {3, {0, 4, 2}}};

const FaceRow* faces_of(int count, int* rows) {
  switch (count) {
    case 8: *rows = 6; return brick;
    case 6: *rows = 5; return wedge;
    case 5: *rows = 5; return pyramid;
    case 4: *rows = 4; return tet;
    case 10: *rows = 4; return tet10;
    default: *rows = 0; return nullptr;
  }
}

// A node set as the hash keys it: the count (0 to 4), then the nodes
// ascending, unused places 0. Edges need room for two nodes only.
using SetKey = std::array<int, 5>;
using EdgeKey = std::array<int, 3>;

template <class Key = SetKey>
Key key_of(int count, const int* nodes) {
  Key k{};
  k[0] = std::clamp(count, 0, static_cast<int>(k.size()) - 1);
  for (int i = 1; i <= k[0]; ++i) {
    const int v = nodes[i - 1];
    int j = i;
    for (; j > 1 && k[static_cast<size_t>(j - 1)] > v; --j) k[static_cast<size_t>(j)] = k[static_cast<size_t>(j - 1)];
    k[static_cast<size_t>(j)] = v;
  }
  return k;
}

// Entries of equal node sets gathered: group g holds the positions
// order[start[g]] .. order[start[g + 1] - 1], ascending; group[i] is the
// group of position i. The entries stand for a node-set hash filled in
// position order, so the newest entry of a set is the largest position.
// Sets are spread by their smallest node (counting sort) when the nodes
// lie in a compact range, so a mesh of millions of faces is grouped in
// linear time; other numbering falls back to a full sort.
struct SetGroups {
  std::vector<int> order, start, group;
};

template <class Key>
SetGroups group_sets(const std::vector<Key>& keys) {
  const size_t n = keys.size();
  SetGroups g;
  g.order.resize(n);
  auto by_set = [&](int a, int b) {
    return keys[static_cast<size_t>(a)] != keys[static_cast<size_t>(b)] ? keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]
                                                                        : a < b;
  };
  int64_t lo = 0, hi = -1;
  for (size_t i = 0; i < n; ++i) {
    const int64_t m = keys[i][0] > 0 ? keys[i][1] : 0;
    if (i == 0 || m < lo) lo = m;
    if (i == 0 || m > hi) hi = m;
  }
  if (n > 0 && hi - lo <= static_cast<int64_t>(4 * n + 1024)) {
    const size_t range = static_cast<size_t>(hi - lo) + 1;
    std::vector<int> first(range + 1, 0);
    auto slot = [&](size_t i) { return static_cast<size_t>((keys[i][0] > 0 ? keys[i][1] : 0) - lo); };
    for (size_t i = 0; i < n; ++i) ++first[slot(i) + 1];
    for (size_t r = 0; r < range; ++r) first[r + 1] += first[r];
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t i = 0; i < n; ++i) g.order[static_cast<size_t>(fill[slot(i)]++)] = static_cast<int>(i);
    // Positions were placed ascending; a stable sort of each run by its
    // whole set keeps them so (runs are short: the faces at a node).
    auto set_less = [&](int a, int c) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(c)]; };
    for (size_t r = 0; r < range; ++r) {
      int* b = g.order.data() + first[r];
      int* e = g.order.data() + first[r + 1];
      if (e - b > 32) {
        std::stable_sort(b, e, set_less);
        continue;
      }
      for (int* p = b + 1; p < e; ++p) {
        const int v = *p;
        int* q = p;
        for (; q > b && set_less(v, q[-1]); --q) *q = q[-1];
        *q = v;
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i) g.order[i] = static_cast<int>(i);
    std::sort(g.order.begin(), g.order.end(), by_set);
  }
  g.group.resize(n);
  for (size_t p = 0; p < n; ++p) {
    if (p == 0 || keys[static_cast<size_t>(g.order[p])] != keys[static_cast<size_t>(g.order[p - 1])])
      g.start.push_back(static_cast<int>(p));
    g.group[static_cast<size_t>(g.order[p])] = static_cast<int>(g.start.size()) - 1;
  }
  g.start.push_back(static_cast<int>(n));
  return g;
}

// The hash's entries still present, by group: the newest entry of a set
// other than a given one, and removal.
struct SetTable {
  const SetGroups& g;
  std::vector<char> present;
  std::vector<int> top;  // per group: no present entry above this place of order

  explicit SetTable(const SetGroups& groups)
      : g(groups), present(groups.order.size(), 1), top(groups.start.begin() + 1, groups.start.end()) {
    for (int& t : top) --t;
  }
  // The largest present position of i's set other than i, or -1.
  int newest_other(int i) {
    const size_t grp = static_cast<size_t>(g.group[static_cast<size_t>(i)]);
    const int low = g.start[grp];
    int p = top[grp];
    while (p >= low && !present[static_cast<size_t>(g.order[static_cast<size_t>(p)])]) --p;
    top[grp] = p;
    for (; p >= low; --p) {
      const int j = g.order[static_cast<size_t>(p)];
      if (j != i && present[static_cast<size_t>(j)]) return j;
    }
    return -1;
  }
  void remove(int i) { present[static_cast<size_t>(i)] = 0; }
};

// Removes the quadrilaterals that boundary triangles cover along one
// diagonal; each quadrilateral offers its four halves, positions 4q and
// 4q+1 split along N1-N3, 4q+2 and 4q+3 along N2-N4. A triangle takes the
// newest half of its set.
void cover_quads(std::vector<Conn2d>* out) {
  struct Half {
    int nodes[3];
    int quad;
  };
  std::vector<Half> halves;
  std::vector<SetKey> keys;
  for (size_t q = 0; q < out->size(); ++q) {
    const Conn2d& f = (*out)[q];
    if (f.num_nodes != 4) continue;
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2], d = f.nodes[3];
    const int tri[4][3] = {{a, b, c}, {a, c, d}, {a, b, d}, {b, c, d}};
    for (const auto& t : tri) {
      halves.push_back({{t[0], t[1], t[2]}, static_cast<int>(q)});
      keys.push_back(key_of(3, t));
    }
  }
  // The triangles' sets follow the halves' in one grouping.
  const size_t num_halves = halves.size();
  std::vector<size_t> tri_of;
  for (size_t t = 0; t < out->size(); ++t) {
    const Conn2d& f = (*out)[t];
    if (f.num_nodes != 3 || f.nodes[0] == -1) continue;
    tri_of.push_back(t);
    keys.push_back(key_of(f.num_nodes, f.nodes));
  }
  const SetGroups groups = group_sets(keys);
  std::vector<char> gone(out->size(), 0), used(num_halves, 0);
  for (size_t k = 0; k < tri_of.size(); ++k) {
    const size_t grp = static_cast<size_t>(groups.group[num_halves + k]);
    int s = -1;
    for (int p = groups.start[grp + 1] - 1; p >= groups.start[grp] && s < 0; --p)
      if (static_cast<size_t>(groups.order[static_cast<size_t>(p)]) < num_halves) s = groups.order[static_cast<size_t>(p)];
    if (s < 0) continue;
    gone[tri_of[k]] = 1;
    gone[static_cast<size_t>(halves[static_cast<size_t>(s)].quad)] = 1;
    used[static_cast<size_t>(s)] = 1;
  }
  std::vector<Conn2d> kept;
  kept.reserve(out->size());
  for (size_t i = 0; i < out->size(); ++i)
    if (!gone[i]) kept.push_back((*out)[i]);
  for (size_t s = 0; s < halves.size(); ++s) {
    if (!used[s] || used[s ^ 1]) continue;
    // The uncovered half keeps the quadrilateral's orientation (its
    // normal out of the mesh like its neighbours'), smallest node first.
    const Half& h = halves[s ^ 1];
    const int first = static_cast<int>(std::min_element(h.nodes, h.nodes + 3) - h.nodes);
    Conn2d g{};
    g.num_nodes = 3;
    for (int k = 0; k < 3; ++k) g.nodes[k] = h.nodes[(first + k) % 3];
    g.retain = 0;
    kept.push_back(g);
  }
  *out = std::move(kept);
}

}  // namespace

int trn_element_faces(int count, const int* nodes, std::vector<Conn2d>* faces) {
  int rows = 0;
  const FaceRow* t = faces_of(count, &rows);
  for (int r = 0; r < rows; ++r) {
    Conn2d f{};
    f.num_nodes = t[r].count;
    for (int k = 0; k < f.num_nodes; ++k) f.nodes[k] = nodes[t[r].pos[k]];
    faces->push_back(f);
  }
  return rows;
}

std::vector<Conn2d> BuildUniqueFaces(std::vector<Conn2d>* faces) {
  const int n = static_cast<int>(faces->size());
  std::vector<SetKey> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const Conn2d& f = (*faces)[static_cast<size_t>(i)];
    keys[static_cast<size_t>(i)] = key_of(f.num_nodes, f.nodes);
  }
  const SetGroups groups = group_sets(keys);
  keys = {};
  SetTable table(groups);
  std::vector<Conn2d> out;
  out.reserve(static_cast<size_t>(n));
  bool tris = false, quads = false;
  for (int i = 0; i < n; ++i) {
    Conn2d& f = (*faces)[static_cast<size_t>(i)];
    (f.num_nodes == 3 ? tris : quads) = true;
    if (f.nodes[0] == -1) continue;
    const int j = table.newest_other(i);
    if (j < 0) {
      Conn2d g = f;
      g.retain = 1;
      out.push_back(g);
      continue;
    }
    table.remove(i);
    table.remove(j);
    (*faces)[static_cast<size_t>(j)].nodes[0] = -1;
    f.nodes[0] = -1;
  }
  if (tris && quads) cover_quads(&out);
  return out;
}

std::vector<Conn1d> BuildFullEdges(const std::vector<Conn2d>& faces) {
  std::vector<Conn1d> edges;
  edges.reserve(faces.size() * 4);
  for (const Conn2d& f : faces)
    for (int k = 0; k < f.num_nodes; ++k) {
      const int a = f.nodes[k], b = f.nodes[(k + 1) % f.num_nodes];
      edges.push_back({{std::min(a, b), std::max(a, b)}});
    }
  return edges;
}

std::vector<Conn1d> BuildUniqueEdges(const std::vector<Conn1d>& edges, bool every_match) {
  std::vector<EdgeKey> keys(edges.size());
  for (size_t i = 0; i < edges.size(); ++i) keys[i] = key_of<EdgeKey>(2, edges[i].nodes);
  const SetGroups groups = group_sets(keys);
  keys = {};
  // Each edge taken removes the newest other one of its set still there:
  // of an edge met k times the first occurrence enters, or without
  // every_match the first (k + 1) / 2 of them.
  std::vector<char> take(edges.size(), 0);
  size_t taken = 0;
  for (size_t grp = 0; grp + 1 < groups.start.size(); ++grp) {
    const int first = groups.start[grp], met = groups.start[grp + 1] - first;
    const int enter = every_match ? 1 : (met + 1) / 2;
    for (int p = first; p < first + enter; ++p) take[static_cast<size_t>(groups.order[static_cast<size_t>(p)])] = 1;
    taken += static_cast<size_t>(enter);
  }
  std::vector<Conn1d> unique;
  unique.reserve(taken);
  for (size_t i = 0; i < edges.size(); ++i)
    if (take[i]) unique.push_back(edges[i]);
  return unique;
}

std::vector<Conn2d> BuildFullFaces(int num_elems, const std::function<int(int, const int**)>& elem) {
  std::vector<Conn2d> faces;
  faces.reserve(static_cast<size_t>(std::max(num_elems, 0)) * 6);
  for (int i = 0; i < num_elems; ++i) {
    const int* nodes = nullptr;
    const int count = elem(i, &nodes);
    trn_element_faces(count, nodes, &faces);
  }
  return faces;
}

std::vector<int> BuildFullNodes(const std::vector<Conn1d>& edges, int (*say)(const char*, ...)) {
  std::vector<int> nodes;
  nodes.reserve(2 * edges.size());
  for (const Conn1d& e : edges)
    for (int v : e.nodes) {
      if (v < 0) {
        if (say) say("Invalid node id %d\n", v);
        continue;
      }
      nodes.push_back(v);
    }
  return nodes;
}

std::vector<int> BuildUniqueNodes(const std::vector<int>& nodes, int lowest) {
  // The distinct numbers, sorted: the marks follow the nodes met, not the
  // largest number.
  std::vector<int> distinct;
  distinct.reserve(nodes.size());
  for (int v : nodes)
    if (v >= 0 && v >= lowest) distinct.push_back(v);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<char> seen(distinct.size(), 0);
  std::vector<int> unique;
  unique.reserve(distinct.size());
  for (int v : nodes) {
    if (v < 0 || v < lowest) continue;
    const size_t at = static_cast<size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), v) - distinct.begin());
    if (seen[at]) continue;
    seen[at] = 1;
    unique.push_back(v);
  }
  return unique;
}
