#pragma once
// A straight crack front along z in generated FE tables: n front edges of
// length h, about each eight quarter-point 15-node wedges (ring radius r1)
// and eight 20-node bricks outside them (out to r2), and the displacements
// of the Williams near-tip field with factors K(z) in the FE results
// response set.
//
// Corner planes z = i h (i = 0..n) and middle planes between them; rays
// k = 0..8 at theta = -pi + k pi / 4 (ray 0 the first crack face, ray 8 the
// second: distinct nodes at the same place). The tables are the globals of
// Gbl/gbl_femio.h; gbl_fem_done releases them.
#include <functional>
#include <set>
#include <vector>

#include "Gbl/gbl_mint.h"

namespace kt {

struct FrontMesh {
  int n = 0;
  std::vector<double> r, theta, z;        // per node
  std::vector<int> F, M;                  // front nodes, front-edge middle nodes
  std::vector<std::set<int>> first_side;  // per edge: its middle node on ray 0
  FemMintFront front;  // the edges, the start node, the first-side test, E and nu

  int add(double rr, double th, double zz);
};

// false when the response set cannot be built. The first-side test of
// fm.front refers to fm, which must stay in place.
bool make_front(FrontMesh& fm, int n, double h, double r1, double r2, double E, double nu,
                const std::function<void(double z, double K[3])>& K);

}  // namespace kt
