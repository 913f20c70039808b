// Generated straight crack fronts in the FE tables.
#include "support/fem_front.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Utl/utl_mem.h"
#include "support/williams_field.h"

namespace kt {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// The three lists grow together, and the returned index doubles as the node number used in the
// element tables.
int FrontMesh::add(double rr, double th, double zz) {
  r.push_back(rr);
  theta.push_back(th);
  z.push_back(zz);
  return int(r.size()) - 1;
}


// Generates the mesh of n front edges of length h (rings r1, r2) into the
// FE tables, and the field K(z) into the response set.
bool make_front(FrontMesh& fm, int n, double h, double r1, double r2, double E, double NU,
                const std::function<void(double z, double K[3])>& K) {
  fm = FrontMesh{};
  fm.n = n;
  // Nine rays run from -pi (k = 0) through 0 (k = 4) to pi (k = 8). Rays 0 and 8 lie at the same
  // place but get nodes of their own, which keeps the two crack faces apart.
  const auto ray = [](int k) { return -kPi + k * kPi / 4; };
  // Angles halfway between neighbouring rays, for the mid-side nodes of the arcs: k = 0 gives -7
  // pi / 8.
  const auto hoop = [](int k) { return -kPi + (k + 0.5) * kPi / 4; };
  std::vector<std::array<int, 9>> a(n + 1), b(n + 1), c(n + 1), d(n + 1), e(n), g(n);
  std::vector<std::array<int, 8>> h1(n + 1), h2(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double zz = i * h;
    fm.F.push_back(fm.add(0, 0, zz));
    for (int k = 0; k <= 8; ++k) {
      // Placing the wedge's radial mid-side node at a quarter of r1 lets the element follow the
      // square-root displacement near the front.
      a[i][k] = fm.add(r1 / 4, ray(k), zz);
      b[i][k] = fm.add(r1, ray(k), zz);
      c[i][k] = fm.add((r1 + r2) / 2, ray(k), zz);
      d[i][k] = fm.add(r2, ray(k), zz);
      if (k < 8) {
        h1[i][k] = fm.add(r1, hoop(k), zz);
        h2[i][k] = fm.add(r2, hoop(k), zz);
      }
    }
  }
  // Nodes halfway along each front edge. Quadratic elements need mid-side nodes only on the edges
  // running along z, so the a, c and hoop positions have none here.
  for (int i = 0; i < n; ++i) {
    const double zz = (i + 0.5) * h;
    fm.M.push_back(fm.add(0, 0, zz));
    for (int k = 0; k <= 8; ++k) {
      e[i][k] = fm.add(r1, ray(k), zz);
      g[i][k] = fm.add(r2, ray(k), zz);
    }
  }
  const int nn = int(fm.r.size());
  num_global_nodes = nn;
  global_nodes = static_cast<FemNode*>(utl_calloc(unsigned(nn), sizeof(FemNode)));
  for (int i = 0; i < nn; ++i) {
    FemNode& nd = global_nodes[i];
    nd.index = i;
    nd.x = float(fm.r[i] * std::cos(fm.theta[i]));
    nd.y = float(fm.r[i] * std::sin(fm.theta[i]));
    nd.z = float(fm.z[i]);
    nd.ent_id = -1;
    nd.parent_type = -1;
  }
  // Each front edge has eight wedges followed by eight bricks. For i = 1 and k = 2 the wedge is
  // element 18 and the brick 26.
  num_elems = 16 * n;
  elem_table = static_cast<FemElem*>(utl_calloc(unsigned(num_elems), sizeof(FemElem)));
  for (int i = 0; i < n; ++i) {
    FemFrontEdge fe;
    fe.nodes[0] = fm.F[i];
    fe.nodes[1] = fm.F[i + 1];
    fe.nodes[2] = fm.M[i];
    std::set<int> side;
    for (int k = 0; k < 8; ++k) {
      const int w = 16 * i + k, br = w + 8;
      FemElem& W = elem_table[w];
      W.type = 13;
      W.num_nodes = 15;
      // Six nodes of the plane at i, three of the middle plane, then six at i + 1 in the same
      // order as the first six. The front nodes are shared by all eight wedges, so they close up
      // to the front edge.
      const int wn[15] = {fm.F[i],     a[i][k],     b[i][k],     h1[i][k],     b[i][k + 1],
                          a[i][k + 1], fm.M[i],     e[i][k],     e[i][k + 1],  fm.F[i + 1],
                          a[i + 1][k], b[i + 1][k], h1[i + 1][k], b[i + 1][k + 1], a[i + 1][k + 1]};
      std::copy(wn, wn + 15, W.nodes);
      FemElem& B = elem_table[br];
      B.type = 10;
      B.num_nodes = 20;
      // Same layout for the brick: eight nodes around the lower plane, four in the middle, eight
      // above. Its inner arc reuses the wedge's b, h1 and e nodes, which joins the two rings.
      const int bn[20] = {b[i][k],     c[i][k],     d[i][k],         h2[i][k],     d[i][k + 1],
                          c[i][k + 1], b[i][k + 1], h1[i][k],        e[i][k],      g[i][k],
                          g[i][k + 1], e[i][k + 1], b[i + 1][k],     c[i + 1][k],  d[i + 1][k],
                          h2[i + 1][k], d[i + 1][k + 1], c[i + 1][k + 1], b[i + 1][k + 1], h1[i + 1][k]};
      std::copy(bn, bn + 20, B.nodes);
      fe.elems.push_back(w);
    }
    side.insert(e[i][0]);
    fm.first_side.push_back(side);
    fm.front.edges.push_back(fe);
  }
  // Runs after all connectivity is filled, since it records for each node the elements that use it
  // and its position in them.
  for (int el = 0; el < num_elems; ++el)
    for (int p = 0; p < elem_table[el].num_nodes; ++p)
      gbl_fem_node_add_elem(&global_nodes[elem_table[el].nodes[p]], el, p);
  // A wedge face is on the first side when it holds the ray-0 node of its
  // edge's middle plane.
  fm.front.first_side = [&fm](int, const int face[8]) {
    for (int i = 0; i < 8; ++i)
      for (const std::set<int>& s : fm.first_side)
        if (s.count(face[i])) return 1;
    return 0;
  };
  fm.front.start_node = fm.F[0];
  // An isotropic material: the same E and NU in each direction, with shear modulus E / (2 (1 +
  // NU)). E = 200 and NU = 0.25 give 80.
  fm.front.mat = {1, E, E, E, NU, NU, NU, E / (2 * (1 + NU)), E / (2 * (1 + NU)), E / (2 * (1 + NU)), 0, 0, 0};
  std::vector<FemNodeResultRec> t(std::size_t(nn), FemNodeResultRec{});
  for (int i = 0; i < nn; ++i) {
    double k[3], u[3] = {0, 0, 0};
    K(fm.z[i], k);
    // Nodes on the front itself keep zero displacement. Elsewhere theta tells the coincident
    // crack-face nodes apart: -pi and pi get the field of their own side, which opens the crack.
    if (fm.r[i] > 0) williams_displacement(E, NU, k, fm.r[i], fm.theta[i], u);
    t[std::size_t(i)].dx = float(u[0]);
    t[std::size_t(i)].dy = float(u[1]);
    t[std::size_t(i)].dz = float(u[2]);
  }
  return gbl_fem_dsp_mrp(t.data(), 0) == 1;
}

}  // namespace kt
