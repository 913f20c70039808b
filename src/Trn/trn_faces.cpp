// Boundary faces, edges and nodes of a volume mesh through the node-set
// hash.
#include "Trn/trn_faces.h"

#include <algorithm>
#include <array>

#include "Trn/trn_hash.h"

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

// The hash's scratch copy of a face: count, then the nodes.
void set_of(const Conn2d& f, int* set) {
  set[0] = f.num_nodes;
  for (int k = 0; k < 4; ++k) set[k + 1] = k < f.num_nodes ? f.nodes[k] : 0;
}

// Removes the quadrilaterals that boundary triangles cover along one
// diagonal; each quadrilateral offers its four halves, positions 4q and
// 4q+1 split along N1-N3, 4q+2 and 4q+3 along N2-N4.
void cover_quads(std::vector<Conn2d>* out) {
  struct Half {
    int nodes[3];
    int quad;
  };
  TrnHashTable splits = TrnNewHashTable();
  std::vector<Half> halves;
  for (size_t q = 0; q < out->size(); ++q) {
    const Conn2d& f = (*out)[q];
    if (f.num_nodes != 4) continue;
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2], d = f.nodes[3];
    const int tri[4][3] = {{a, b, c}, {a, c, d}, {a, b, d}, {b, c, d}};
    for (const auto& t : tri) {
      int set[5] = {3, t[0], t[1], t[2], 0};
      TrnHashInsert(splits, static_cast<int>(halves.size()), set);
      halves.push_back({{t[0], t[1], t[2]}, static_cast<int>(q)});
    }
  }
  std::vector<char> gone(out->size(), 0), used(halves.size(), 0);
  for (size_t t = 0; t < out->size(); ++t) {
    const Conn2d& f = (*out)[t];
    if (f.num_nodes != 3 || f.nodes[0] == -1) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    const int s = TrnHashDuplicate(splits, -1, set, &bucket);
    if (s < 0) continue;
    gone[t] = 1;
    gone[static_cast<size_t>(halves[static_cast<size_t>(s)].quad)] = 1;
    used[static_cast<size_t>(s)] = 1;
  }
  TrnHashFree(splits);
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

std::vector<Conn2d> trn_boundary_faces(std::vector<Conn2d>* faces) {
  const int n = static_cast<int>(faces->size());
  TrnHashTable table = TrnNewHashTable();
  for (int i = 0; i < n; ++i) {
    int set[5];
    set_of((*faces)[static_cast<size_t>(i)], set);
    TrnHashInsert(table, i, set);
  }
  std::vector<Conn2d> out;
  bool tris = false, quads = false;
  for (int i = 0; i < n; ++i) {
    Conn2d& f = (*faces)[static_cast<size_t>(i)];
    (f.num_nodes == 3 ? tris : quads) = true;
    if (f.nodes[0] == -1) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    const int j = TrnHashDuplicate(table, i, set, &bucket);
    if (j < 0 || j >= n) {
      Conn2d g = f;
      g.retain = 1;
      out.push_back(g);
      continue;
    }
    TrnHashDelete(table, i, bucket);
    TrnHashDelete(table, j, bucket);
    (*faces)[static_cast<size_t>(j)].nodes[0] = -1;
    f.nodes[0] = -1;
  }
  TrnHashFree(table);
  if (tris && quads) cover_quads(&out);
  return out;
}

std::vector<Conn1d> trn_face_edges(const std::vector<Conn2d>& faces) {
  std::vector<Conn1d> edges;
  edges.reserve(faces.size() * 4);
  for (const Conn2d& f : faces)
    for (int k = 0; k < f.num_nodes; ++k) {
      const int a = f.nodes[k], b = f.nodes[(k + 1) % f.num_nodes];
      edges.push_back({{std::min(a, b), std::max(a, b)}});
    }
  return edges;
}

std::vector<Conn1d> trn_unique_edges(const std::vector<Conn1d>& edges, bool every_match) {
  TrnHashTable table = TrnNewHashTable();
  for (size_t i = 0; i < edges.size(); ++i) {
    int set[5] = {2, edges[i].nodes[0], edges[i].nodes[1], 0, 0};
    TrnHashInsert(table, static_cast<int>(i), set);
  }
  std::vector<char> away(edges.size(), 0);
  std::vector<Conn1d> unique;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (away[i]) continue;
    unique.push_back(edges[i]);
    int set[5] = {2, edges[i].nodes[0], edges[i].nodes[1], 0, 0}, bucket = 0;
    for (int j; (j = TrnHashDuplicate(table, static_cast<int>(i), set, &bucket)) >= 0;) {
      TrnHashDelete(table, j, bucket);
      away[static_cast<size_t>(j)] = 1;
      if (!every_match) break;
    }
  }
  TrnHashFree(table);
  return unique;
}

std::vector<int> trn_unique_nodes(const std::vector<Conn1d>& edges, int lowest,
                                  int (*say)(const char*, ...), int* all) {
  std::vector<int> taken;
  taken.reserve(edges.size() * 2);
  int top = -1;
  for (const Conn1d& e : edges)
    for (int v : e.nodes) {
      if (v < 0) {
        if (say) say("Invalid node id %d\n", v);
        continue;
      }
      taken.push_back(v);
      top = std::max(top, v);
    }
  if (all) *all = static_cast<int>(taken.size());
  std::vector<char> seen(static_cast<size_t>(top + 1), 0);
  std::vector<int> unique;
  for (int v : taken) {
    if (v < lowest || seen[static_cast<size_t>(v)]) continue;
    seen[static_cast<size_t>(v)] = 1;
    unique.push_back(v);
  }
  return unique;
}
