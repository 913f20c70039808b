// The boundary shell of a volume mesh: the element faces met once, less
// the faces the caller's patches replace, written as a "Version_3"
// geometry file.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_hash.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

struct Conn3d {
  int num_nodes;
  int nodes[20];
};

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

const FaceRow* faces_of(int corners, int* rows) {
  switch (corners) {
    case 8: *rows = 6; return brick;
    case 6: *rows = 5; return wedge;
    case 5: *rows = 5; return pyramid;
    case 4: *rows = 4; return tet;
    case 10: *rows = 4; return tet10;
    default: *rows = 0; return nullptr;
  }
}

Conn3d corners_of(const ElemInfo& e) {
  Conn3d c{};
  std::vector<int> pos;
  switch (e.type) {
    case 1: case 2: break;
    case 20: pos = {0, 2, 4, 6, 12, 14, 16, 18}; break;
    case 15: pos = {0, 2, 4, 9, 11, 13}; break;
    case 13: pos = {0, 2, 4, 6, 12}; break;
    case 10: pos = {0, 2, 4, 9}; break;
    default:
      for (int k = 0; k < std::clamp(e.ncnt, 0, 20); ++k) pos.push_back(k);
  }
  for (int p : pos) c.nodes[c.num_nodes++] = e.n[p];
  return c;
}

int set_of(const Conn2d& f, int* set) {
  set[0] = f.num_nodes;
  for (int k = 0; k < f.num_nodes; ++k) set[k + 1] = f.nodes[k];
  return f.num_nodes;
}

void BuildFullFaces(const std::vector<Conn3d>& elems, TrnHashTable table, std::vector<Conn2d>* out) {
  for (const Conn3d& e : elems) {
    int rows = 0;
    const FaceRow* t = faces_of(e.num_nodes, &rows);
    for (int r = 0; r < rows; ++r) {
      Conn2d f{};
      f.num_nodes = t[r].count;
      for (int k = 0; k < f.num_nodes; ++k) f.nodes[k] = e.nodes[t[r].pos[k]];
      int set[5];
      set_of(f, set);
      TrnHashInsert(table, static_cast<int>(out->size()), set);
      out->push_back(f);
    }
  }
}

void BuildUniqueFaces(std::vector<Conn2d>* full, TrnHashTable table, HashTable component,
                      std::vector<Conn2d>* out) {
  const int n = static_cast<int>(full->size());
  std::vector<char> away(static_cast<size_t>(n), 0);
  bool tris = false, quads = false;
  for (int i = 0; i < n; ++i) {
    Conn2d& f = (*full)[static_cast<size_t>(i)];
    (f.num_nodes == 3 ? tris : quads) = true;
    if (away[static_cast<size_t>(i)]) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    const int j = TrnHashDuplicate(table, i, set, &bucket);
    if (j < 0) {
      Conn2d g = f;
      g.retain = 1;
      for (int k = 0; k < g.num_nodes; ++k)
        if (HashRetrieve(component, g.nodes[k]) < 0) g.retain = 0;
      out->push_back(g);
      continue;
    }
    TrnHashDelete(table, i, bucket);
    TrnHashDelete(table, j, bucket);
    away[static_cast<size_t>(i)] = 1;
    if (j >= 0 && j < n) {
      away[static_cast<size_t>(j)] = 1;
      (*full)[static_cast<size_t>(j)].nodes[0] = -1;
    }
    f.nodes[0] = -1;
  }
  if (!(tris && quads)) return;
  // A quadrilateral met by triangles of other elements: its two splits.
  TrnHashTable splits = TrnNewHashTable();
  std::vector<std::array<int, 4>> split_sets;  // sorted nodes; [3] the quadrilateral
  for (size_t q = 0; q < out->size(); ++q) {
    const Conn2d& f = (*out)[q];
    if (f.num_nodes != 4) continue;
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2], d = f.nodes[3];
    const int tri[4][3] = {{a, b, c}, {a, c, d}, {a, b, d}, {b, c, d}};
    for (const auto& t : tri) {
      int set[5] = {3, t[0], t[1], t[2], 0};
      TrnHashInsert(splits, static_cast<int>(split_sets.size()), set);
      split_sets.push_back({set[1], set[2], set[3], static_cast<int>(q)});
    }
  }
  std::vector<char> gone(out->size(), 0), used(split_sets.size(), 0);
  for (size_t t = 0; t < out->size(); ++t) {
    const Conn2d& f = (*out)[t];
    if (f.num_nodes != 3) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    const int s = TrnHashDuplicate(splits, -1, set, &bucket);
    if (s < 0) continue;
    gone[t] = 1;
    gone[static_cast<size_t>(split_sets[static_cast<size_t>(s)][3])] = 1;
    used[static_cast<size_t>(s)] = 1;
  }
  TrnHashFree(splits);
  std::vector<Conn2d> kept;
  for (size_t i = 0; i < out->size(); ++i)
    if (!gone[i]) kept.push_back((*out)[i]);
  for (size_t s = 0; s < split_sets.size(); ++s) {
    if (!used[s]) continue;
    const size_t other = s ^ 1;  // the other triangle of the same split
    if (used[other]) continue;
    const auto& t = split_sets[other];
    Conn2d g{};
    g.num_nodes = 3;
    g.nodes[0] = t[0];
    g.nodes[1] = t[2];
    g.nodes[2] = t[1];
    g.retain = 0;
    kept.push_back(g);
  }
  *out = std::move(kept);
}

// The console counts of the edges and nodes of the unique faces.
void count_edges_and_nodes(const std::vector<Conn2d>& faces) {
  utl_echo("Full Edges of Unique Faces : \n");
  TrnHashTable edges = TrnNewHashTable();
  std::vector<std::array<int, 2>> full;
  for (const Conn2d& f : faces)
    for (int k = 0; k < f.num_nodes; ++k) {
      int set[5] = {2, f.nodes[k], f.nodes[(k + 1) % f.num_nodes], 0, 0};
      TrnHashInsert(edges, static_cast<int>(full.size()), set);
      full.push_back({set[1], set[2]});
    }
  utl_echo("%d Full Edges : \n", static_cast<int>(full.size()));
  utl_echo("Unique Edges : \n");
  std::vector<char> away(full.size(), 0);
  std::vector<std::array<int, 2>> unique;
  for (size_t i = 0; i < full.size(); ++i) {
    if (away[i]) continue;
    unique.push_back(full[i]);
    int set[5] = {2, full[i][0], full[i][1], 0, 0}, bucket = 0;
    for (int j; (j = TrnHashDuplicate(edges, static_cast<int>(i), set, &bucket)) >= 0;) {
      TrnHashDelete(edges, j, bucket);
      away[static_cast<size_t>(j)] = 1;
    }
  }
  TrnHashFree(edges);
  utl_echo("%d Unique Edges : \n", static_cast<int>(unique.size()));
  utl_echo("Full Nodes of Unique Edges : \n");
  std::vector<int> nodes;
  for (const auto& e : unique)
    for (int v : e) {
      if (v < 0) utl_echo("Invalid node id %d\n", v);
      else nodes.push_back(v);
    }
  utl_echo("%d Full Nodes : \n", static_cast<int>(nodes.size()));
  utl_echo("Unique Nodes : \n");
  std::sort(nodes.begin(), nodes.end());
  const auto distinct = std::unique(nodes.begin(), nodes.end()) - nodes.begin();
  utl_echo("%d Unique Nodes : \n", static_cast<int>(distinct));
}

// A facet's grid of node slots is usable: (n+1) rows of (m+1) slots of
// the deck.
bool grid_ok(const FacetInfo& f, int num_node) {
  if (f.n < 1 || f.m < 1 || static_cast<int>(f.node_ids.size()) != f.n + 1) return false;
  for (const std::vector<int>& row : f.node_ids) {
    if (static_cast<int>(row.size()) != f.m + 1) return false;
    for (int id : row)
      if (id < 0 || id >= num_node) return false;
  }
  return true;
}

}  // namespace

void Trn_ConnToShell_Help(FEMData* data, int* num_faces, Conn2d** faces, Coords** coords) {
  const ElemInfo* elems = trn_elems(data);
  const NodeInfo* nodes = trn_nodes(data);
  std::vector<Conn3d> conn;
  conn.reserve(static_cast<size_t>(std::max(data->num_elem, 0)));
  for (int i = 0; i < data->num_elem; ++i) conn.push_back(corners_of(elems[i]));
  *coords = static_cast<Coords*>(utl_calloc(static_cast<unsigned>(std::max(data->num_node, 1)),
                                            sizeof(Coords)));
  for (int i = 0; i < data->num_node; ++i) {
    (*coords)[i].used = 1;
    (*coords)[i].coord[0] = nodes[i].x;
    (*coords)[i].coord[1] = nodes[i].y;
    (*coords)[i].coord[2] = nodes[i].z;
  }
  utl_echo("Full Faces : \n");
  TrnHashTable table = TrnNewHashTable();
  std::vector<Conn2d> full;
  full.reserve(conn.size() * 6);
  BuildFullFaces(conn, table, &full);
  utl_echo("%d Full Faces : \n", static_cast<int>(full.size()));
  HashTable component = NewHashTable();
  for (int i = 0; i < data->num_cm; ++i) HashInsert(component, trn_cm(data)[i]);
  utl_echo("Unique Faces : \n");
  std::vector<Conn2d> unique;
  BuildUniqueFaces(&full, table, component, &unique);
  TrnHashFree(table);
  HashFree(component);
  utl_echo("%d Unique Faces : \n", static_cast<int>(unique.size()));
  count_edges_and_nodes(unique);
  // Faces that a caller's patch replaces.
  for (int l = 0; l < data->num_facet && data->facet; ++l) {
    FacetInfo& f = data->facet[l];
    if (!grid_ok(f, data->num_node)) continue;
    HashTable grid = NewHashTable();
    for (const std::vector<int>& row : f.node_ids)
      for (int id : row) HashInsert(grid, id);
    auto P = [&](int slot, float* p) {
      for (int c = 0; c < 3; ++c) p[c] = static_cast<float>((*coords)[slot].coord[c]);
    };
    for (Conn2d& face : unique) {
      if (face.num_nodes == 0) continue;
      bool inside = true;
      for (int k = 0; k < face.num_nodes; ++k) inside = inside && HashRetrieve(grid, face.nodes[k]) >= 0;
      if (!inside) continue;
      float a[3], b[3], c[3], g0[3], g1[3], g2[3];
      P(face.nodes[0], a);
      P(face.nodes[1], b);
      P(face.nodes[2], c);
      P(f.node_ids[0][0], g0);
      P(f.node_ids[0][static_cast<size_t>(f.m)], g1);
      P(f.node_ids[static_cast<size_t>(f.n)][0], g2);
      const float u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const float v[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const float s[3] = {g1[0] - g0[0], g1[1] - g0[1], g1[2] - g0[2]};
      const float t[3] = {g2[0] - g0[0], g2[1] - g0[1], g2[2] - g0[2]};
      const float fn[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const float gn[3] = {s[1] * t[2] - s[2] * t[1], s[2] * t[0] - s[0] * t[2], s[0] * t[1] - s[1] * t[0]};
      f.dir = fn[0] * gn[0] + fn[1] * gn[1] + fn[2] * gn[2] > 0 ? 1 : 0;
      face.num_nodes = 0;
    }
    HashFree(grid);
  }
  *num_faces = static_cast<int>(unique.size());
  *faces = static_cast<Conn2d*>(utl_calloc(static_cast<unsigned>(std::max<size_t>(unique.size(), 1)),
                                           sizeof(Conn2d)));
  std::copy(unique.begin(), unique.end(), *faces);
}

int trn_shell_to_geometry(int dim, int num_faces, const Conn2d* faces, const Coords* coords,
                          FEMData* data, const char* file) {
  std::string text;
  trn_add(&text, "%f  Version_3\n", 0.001);
  auto point = [&](int slot) {
    const double* c = coords[slot].coord;
    trn_add(&text, "%g %g %g\n", static_cast<double>(static_cast<float>(c[0])),
            static_cast<double>(static_cast<float>(c[1])), static_cast<double>(static_cast<float>(c[2])));
  };
  for (int i = 0; i < num_faces; ++i) {
    const Conn2d& f = faces[i];
    if (f.num_nodes == 0 || f.nodes[0] < 0) continue;
    if (f.num_nodes != 3 && f.num_nodes != 4) {
      utl_echo("Invalid patch %d\n", i);
      continue;
    }
    const bool quad = f.num_nodes == 4;
    std::string name;
    trn_add(&name, "face_%d", f.nodes[0]);
    const int rest[] = {3, 2, 1};
    for (int k : rest)
      if (k < f.num_nodes) trn_add(&name, "_%d", f.nodes[k]);
    if (dim == 3 && quad) {
      trn_add(&text, "%s\t%d\t%d\n%d %d %d\n", name.c_str(), 2, f.retain, 1, 1, 0);
      for (int k : {0, 1, 3, 2}) point(f.nodes[k]);
    } else {
      trn_add(&text, "%s\t%d\t%d\n%d\n", name.c_str(), 1, f.retain, f.num_nodes);
      const std::vector<int> order = quad ? std::vector<int>{0, 3, 2, 1} : std::vector<int>{0, 2, 1};
      for (int k : order) point(f.nodes[k]);
    }
  }
  for (int l = 0; l < data->num_facet && data->facet; ++l) {
    const FacetInfo& f = data->facet[l];
    if (!grid_ok(f, data->num_node)) {
      utl_echo("Patch %d names nodes that are not in the deck; left out\n", l);
      continue;
    }
    const int n = f.n, m = f.m, pairs = 2 * (n + m) - 4;
    auto grid = [&](int i, int j) {
      const double* c = coords[f.node_ids[static_cast<size_t>(i)][static_cast<size_t>(j)]].coord;
      trn_add(&text, "%g %g %g\n", c[0], c[1], c[2]);
    };
    if (f.dir == 0) {
      trn_add(&text, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, m, n, pairs);
      for (int i = n; i >= 0; --i)
        for (int j = m; j >= 0; --j) grid(i, j);
      for (int j = 1; j < m; ++j) trn_add(&text, "%d %d\n", j, 0);
      for (int j = 1; j < m; ++j) trn_add(&text, "%d %d\n", j, n);
      for (int i = 1; i < n; ++i) trn_add(&text, "%d %d\n", 0, i);
      for (int i = 1; i < n; ++i) trn_add(&text, "%d %d\n", m, i);
    } else {
      trn_add(&text, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, n, m, pairs);
      for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i) grid(i, j);
      for (int i = 1; i < m; ++i) trn_add(&text, "%d %d\n", 0, i);
      for (int i = 1; i < n; ++i) {
        trn_add(&text, "%d %d\n", i, 0);
        trn_add(&text, "%d %d\n", i, m);
      }
      for (int i = 1; i < m; ++i) trn_add(&text, "%d %d\n", n, i);
    }
  }
  text += "END  -1\n";
  if (!trn_write_file(file, text, false)) {
    utl_echo("Error opening file\n");
    return 0;
  }
  return 1;
}

int Trn_ConnToShell(FEMData* data, const char* geom_file) {
  trn_layer.calls.push_back("Trn_ConnToShell " + std::string(geom_file ? geom_file : ""));
  if (trn_layer.shell_answer >= 0) return trn_layer.shell_answer;
  if (data == nullptr || geom_file == nullptr) return 0;
  int nf = 0;
  Conn2d* faces = nullptr;
  Coords* coords = nullptr;
  Trn_ConnToShell_Help(data, &nf, &faces, &coords);
  const int r = trn_shell_to_geometry(3, nf, faces, coords, data, geom_file);
  utl_free(faces);
  utl_free(coords);
  return r;
}
