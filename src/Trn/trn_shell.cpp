// The boundary shell of a volume mesh: the element faces met once, less
// the faces the caller's patches replace, written as a "Version_3"
// geometry file.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_faces.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Nodes of one element as handed to BuildFullFaces. Twenty places cover the default case of
// corners_of, which may copy up to 20 nodes; num_nodes doubles as the fill position there.
struct Conn3d {
  int num_nodes;
  int nodes[20];
};

// Mid-edge nodes are dropped so that trn_element_faces, which picks its face table by node count
// alone, sees 8, 6, 5 or 4 corners. Type 10 keeps positions 0, 2, 4 and 9 and is then treated as a
// four-node tetrahedron.
Conn3d corners_of(const ElemInfo& e) {
  static const int brick20[] = {0, 2, 4, 6, 12, 14, 16, 18}, wedge15[] = {0, 2, 4, 9, 11, 13},
                   pyramid13[] = {0, 2, 4, 6, 12}, tet10[] = {0, 2, 4, 9};
  Conn3d c{};
  auto take = [&](const int* pos, int count) {
    for (int k = 0; k < count; ++k) c.nodes[c.num_nodes++] = e.n[pos[k]];
  };
  switch (e.type) {
    // A count of 0 matches no face table, so these types add nothing to the shell.
    case 1: case 2: break;
    case 20: take(brick20, 8); break;
    case 15: take(wedge15, 6); break;
    case 13: take(pyramid13, 5); break;
    case 10: take(tet10, 4); break;
    default:
      for (int k = 0; k < std::clamp(e.ncnt, 0, 20); ++k) c.nodes[c.num_nodes++] = e.n[k];
  }
  return c;
}

// The console counts of the edges and nodes of the unique faces.
void count_edges_and_nodes(const std::vector<Conn2d>& faces) {
  utl_echo("Full Edges of Unique Faces : \n");
  // For a single brick the counts run 6 faces, 24 full edges, 12 unique edges, 24 full nodes and 8
  // unique nodes.
  const std::vector<Conn1d> full = BuildFullEdges(faces);
  utl_echo("%d Full Edges : \n", static_cast<int>(full.size()));
  utl_echo("Unique Edges : \n");
  // With every_match an edge counts once however many faces share it; without it, an edge met
  // three times would count twice.
  const std::vector<Conn1d> unique = BuildUniqueEdges(full, true);
  utl_echo("%d Unique Edges : \n", static_cast<int>(unique.size()));
  utl_echo("Full Nodes of Unique Edges : \n");
  const std::vector<int> all = BuildFullNodes(unique, utl_echo);
  const std::vector<int> nodes = BuildUniqueNodes(all, 0);
  utl_echo("%d Full Nodes : \n", static_cast<int>(all.size()));
  utl_echo("Unique Nodes : \n");
  utl_echo("%d Unique Nodes : \n", static_cast<int>(nodes.size()));
}

// A facet's grid of node slots is usable: (n+1) rows of (m+1) slots of
// the deck.
bool grid_ok(const FacetInfo& f, int num_node) {
  // Trn_ConnToShell_Help and the writer index the grid corners and the coordinates without further
  // checks, so both test here first. With n = 2 and m = 3 the grid needs 3 rows of 4 slots.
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
  *coords = static_cast<Coords*>(utl_calloc(static_cast<unsigned>(std::max(data->num_node, 1)),
                                            sizeof(Coords)));
  for (int i = 0; i < data->num_node; ++i) {
    (*coords)[i].used = 1;
    (*coords)[i].coord[0] = nodes[i].x;
    (*coords)[i].coord[1] = nodes[i].y;
    (*coords)[i].coord[2] = nodes[i].z;
  }
  utl_echo("Full Faces : \n");
  // Declared outside the lambda because the node pointer handed back must outlive the call; each
  // element overwrites it after the previous one's faces are built.
  Conn3d e{};
  std::vector<Conn2d> full = BuildFullFaces(data->num_elem, [&](int i, const int** nodes) {
    e = corners_of(elems[i]);
    *nodes = e.nodes;
    return e.num_nodes;
  });
  utl_echo("%d Full Faces : \n", static_cast<int>(full.size()));
  HashTable component = NewHashTable();
  for (int i = 0; i < data->num_cm; ++i) HashInsert(component, trn_cm(data)[i]);
  utl_echo("Unique Faces : \n");
  // Matching overwrites the first node of paired faces in full with -1, so full is of no further
  // use and is released next.
  std::vector<Conn2d> unique = BuildUniqueFaces(&full);
  full = std::vector<Conn2d>();
  // A face is kept for the cut when it is whole and all its nodes are in
  // the component.
  for (Conn2d& g : unique)
    for (int k = 0; k < g.num_nodes && g.retain; ++k)
      if (HashRetrieve(component, g.nodes[k]) < 0) g.retain = 0;
  HashFree(component);
  utl_echo("%d Unique Faces : \n", static_cast<int>(unique.size()));
  // Counted before the patches drop faces, so the printed numbers describe the whole boundary.
  count_edges_and_nodes(unique);
  // Faces that a caller's patch replaces.
  for (int l = 0; l < data->num_facet && data->facet; ++l) {
    FacetInfo& f = data->facet[l];
    // An unusable grid replaces nothing and its faces stay in the shell; the message about it
    // comes from trn_shell_to_geometry.
    if (!grid_ok(f, data->num_node)) continue;
    HashTable grid = NewHashTable();
    for (const std::vector<int>& row : f.node_ids)
      for (int id : row) HashInsert(grid, id);
    auto P = [&](int slot, float* p) {
      for (int c = 0; c < 3; ++c) p[c] = static_cast<float>((*coords)[slot].coord[c]);
    };
    for (Conn2d& face : unique) {
      // Skips faces an earlier patch took. With no nodes to test, such a face would pass as inside
      // and overwrite this patch's dir.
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
      // u runs to the third node and v to the second, so fn is opposite to the face's right-hand
      // normal: corners (0,0,0), (1,0,0), (1,1,0) give (0,0,-1).
      const float fn[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const float gn[3] = {s[1] * t[2] - s[2] * t[1], s[2] * t[0] - s[0] * t[2], s[0] * t[1] - s[1] * t[0]};
      // dir is 1 when the grid normal, row direction cross column direction, points into the mesh,
      // and 0 when it points outward or the product is zero. Each covered face sets it again, so
      // the last one decides.
      f.dir = fn[0] * gn[0] + fn[1] * gn[1] + fn[2] * gn[2] > 0 ? 1 : 0;
      // The face keeps its place in the list with a count of 0, which the writer skips.
      face.num_nodes = 0;
    }
    HashFree(grid);
  }
  *num_faces = static_cast<int>(unique.size());
  *faces = static_cast<Conn2d*>(utl_calloc(static_cast<unsigned>(std::max<size_t>(unique.size(), 1)),
                                           sizeof(Conn2d)));
  // The caller owns this copy and the coordinate table and releases both with utl_free.
  std::copy(unique.begin(), unique.end(), *faces);
}

int trn_shell_to_geometry(int dim, int num_faces, const Conn2d* faces, const Coords* coords,
                          FEMData* data, const char* file) {
  // The file is written as it is made. When it cannot be opened the text
  // is still made (and dropped) so that every patch message is given.
  TrnOut out;
  const bool opened = trn_out_open(&out, file, false);
  trn_add(&out, "%f  Version_3\n", 0.001);
  auto point = [&](int slot) {
    const double* c = coords[slot].coord;
    trn_put_g(&out, static_cast<double>(static_cast<float>(c[0])), " ");
    trn_put_g(&out, static_cast<double>(static_cast<float>(c[1])), " ");
    trn_put_g(&out, static_cast<double>(static_cast<float>(c[2])), "\n");
  };
  for (int i = 0; i < num_faces; ++i) {
    const Conn2d& f = faces[i];
    if (f.num_nodes == 0 || f.nodes[0] < 0) continue;
    if (f.num_nodes != 3 && f.num_nodes != 4) {
      utl_echo("Invalid patch %d\n", i);
      continue;
    }
    const bool quad = f.num_nodes == 4;
    out += "face_";
    trn_put_int(&out, f.nodes[0], "");
    // The name lists the nodes backwards after the first: 10, 11, 12, 13 becomes face_10_13_12_11,
    // and a triangle 10, 11, 12 becomes face_10_12_11.
    const int rest[] = {3, 2, 1};
    for (int k : rest)
      if (k < f.num_nodes) {
        out += '_';
        trn_put_int(&out, f.nodes[k], "");
      }
    if (dim == 3 && quad) {
      out += "\t2\t";
      trn_put_int(&out, f.retain, "\n1 1 0\n");
      // The four corners go out as a 2 by 2 grid, row by row, so the last two swap places.
      for (int k : {0, 1, 3, 2}) point(f.nodes[k]);
    } else {
      out += "\t1\t";
      trn_put_int(&out, f.retain, "\n");
      trn_put_int(&out, f.num_nodes, "\n");
      static const int quad_order[] = {0, 3, 2, 1}, tri_order[] = {0, 2, 1};
      const int* order = quad ? quad_order : tri_order;
      for (int k = 0; k < f.num_nodes; ++k) point(f.nodes[order[k]]);
    }
  }
  for (int l = 0; l < data->num_facet && data->facet; ++l) {
    const FacetInfo& f = data->facet[l];
    if (!grid_ok(f, data->num_node)) {
      utl_echo("Patch %d names nodes that are not in the deck; left out\n", l);
      continue;
    }
    // pairs counts the grid's border points without its four corners, and must equal the index
    // lines written below. For n = 2 and m = 3 that is 6.
    const int n = f.n, m = f.m, pairs = 2 * (n + m) - 4;
    auto grid = [&](int i, int j) {
      const double* c = coords[f.node_ids[static_cast<size_t>(i)][static_cast<size_t>(j)]].coord;
      trn_put_g(&out, c[0], " ");
      trn_put_g(&out, c[1], " ");
      trn_put_g(&out, c[2], "\n");
    };
    // Both branches order the points so that the faster direction cross the slower one gives the
    // outward normal, as for the single quadrilaterals above. Here both indices run down, which
    // leaves the grid normal unchanged.
    if (f.dir == 0) {
      trn_add(&out, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, m, n, pairs);
      for (int i = n; i >= 0; --i)
        for (int j = m; j >= 0; --j) grid(i, j);
      for (int j = 1; j < m; ++j) trn_add(&out, "%d %d\n", j, 0);
      for (int j = 1; j < m; ++j) trn_add(&out, "%d %d\n", j, n);
      for (int i = 1; i < n; ++i) trn_add(&out, "%d %d\n", 0, i);
      for (int i = 1; i < n; ++i) trn_add(&out, "%d %d\n", m, i);
    } else {
      trn_add(&out, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, n, m, pairs);
      // Letting i run fastest swaps the two directions and so reverses the grid normal; n
      // therefore comes before m in the header, and the index pairs below put i first.
      for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i) grid(i, j);
      for (int i = 1; i < m; ++i) trn_add(&out, "%d %d\n", 0, i);
      for (int i = 1; i < n; ++i) {
        trn_add(&out, "%d %d\n", i, 0);
        trn_add(&out, "%d %d\n", i, m);
      }
      for (int i = 1; i < m; ++i) trn_add(&out, "%d %d\n", n, i);
    }
  }
  out += "END  -1\n";
  // A file that never opened is not closed; a failed close gives the same message and result.
  if (!opened || !trn_out_close(&out)) {
    utl_echo("Error opening file\n");
    return 0;
  }
  return 1;
}

int Trn_ConnToShell(FEMData* data, const char* geom_file) {
  trn_layer.calls.push_back("Trn_ConnToShell " + std::string(geom_file ? geom_file : ""));
  // A preset answer of 0 or more is returned before the arguments are checked and without writing
  // a file; the call is recorded either way.
  if (trn_layer.shell_answer >= 0) return trn_layer.shell_answer;
  if (data == nullptr || geom_file == nullptr) return 0;
  int nf = 0;
  Conn2d* faces = nullptr;
  Coords* coords = nullptr;
  // Must run before the writer, which reads the dir values it stores in data->facet.
  Trn_ConnToShell_Help(data, &nf, &faces, &coords);
  const int r = trn_shell_to_geometry(3, nf, faces, coords, data, geom_file);
  utl_free(faces);
  utl_free(coords);
  return r;
}
