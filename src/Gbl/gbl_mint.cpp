// M-integral stress intensity factors along a crack front: the wedge and
// brick fans about the front edges, the 197-slot node templates and the
// end treatment.
#include "Gbl/gbl_mint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Att/mrp_query.h"
#include "CrkObj/IsoMIntegral.h"
#include "CrkObj/MIntegral.h"
#include "Gbl/gbl_femio.h"
#include "Gsw/gsw_hilite.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

constexpr int W15 = 13;
constexpr int B20 = 10;
constexpr int FAN = 8;  // elements about a front edge in each ring

// 8-node faces of the two element types, loops of positions in the
// element's node list alternating corner and middle nodes from a corner.
const int face_mapW15_full[3][8] = {
    {9, 6, 0, 5, 4, 8, 13, 14}, {2, 1, 0, 6, 9, 10, 11, 7}, {2, 7, 11, 12, 13, 8, 4, 3}};
const int face_mapB20_full[6][8] = {{18, 19, 12, 8, 0, 7, 6, 11}, {4, 3, 2, 9, 14, 15, 16, 10},
                                    {6, 7, 0, 1, 2, 3, 4, 5},     {6, 5, 4, 10, 16, 17, 18, 11},
                                    {16, 15, 14, 13, 12, 19, 18, 17}, {12, 13, 14, 9, 2, 1, 0, 8}};

struct Face8 {
  int n[8];
};

struct Edge3 {
  int a, b, mid;  // end, end, middle
};

Face8 elem_face(int e, int f) {
  const FemElem& el = elem_table[e];
  const int(*map)[8] = el.type == W15 ? face_mapW15_full : face_mapB20_full;
  Face8 out;
  for (int i = 0; i < 8; ++i) out.n[i] = el.nodes[map[f][i]];
  return out;
}

int num_faces8(int e) { return elem_table[e].type == W15 ? 3 : 6; }

int pos_in(const Face8& f, int node) {
  for (int i = 0; i < 8; ++i)
    if (f.n[i] == node) return i;
  return -1;
}

// Ascending order of two node numbers (a qsort comparator).
int CompareNode(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The same face: the same corner set (every other node of the loop).
bool face_has_same_nodes(const Face8& a, const Face8& b) {
  int ca[4], cb[4];
  for (int i = 0; i < 4; ++i) ca[i] = a.n[2 * i], cb[i] = b.n[2 * i];
  std::qsort(ca, 4, sizeof(int), CompareNode);
  std::qsort(cb, 4, sizeof(int), CompareNode);
  return std::memcmp(ca, cb, sizeof ca) == 0;
}

// The number of equal (node of a, node of b) pairs; 0 when the faces share
// no node.
int face_has_no_nodes(const Face8& a, const Face8& b) {
  int n = 0;
  for (int x : a.n)
    for (int y : b.n) n += x == y;
  return n;
}

// The face holds the whole edge (both ends and the middle node).
bool face_has_edge(const Face8& f, const Edge3& e) {
  return pos_in(f, e.a) >= 0 && pos_in(f, e.b) >= 0 && pos_in(f, e.mid) >= 0;
}

// The edge the two faces share: exactly three common nodes, the middle one
// at an odd loop position of a.
bool get_common_edge(const Face8& a, const Face8& b, Edge3* e) {
  int ends[2], ne = 0, mid = -1, n = 0;
  for (int i = 0; i < 8; ++i) {
    if (pos_in(b, a.n[i]) < 0) continue;
    ++n;
    if (i % 2) {
      mid = a.n[i];
    } else if (ne < 2) {
      ends[ne++] = a.n[i];
    }
  }
  if (n != 3 || ne != 2 || mid < 0) return false;
  *e = {ends[0], ends[1], mid};
  return true;
}

// The 8-node face of the wedge other than `face` that holds the edge.
bool get_next_wedge_face(int wedge, const Face8& face, const Edge3& edge, Face8* out) {
  for (int f = 0; f < 3; ++f) {
    const Face8 g = elem_face(wedge, f);
    if (face_has_edge(g, edge) && !face_has_same_nodes(g, face)) {
      *out = g;
      return true;
    }
  }
  return false;
}

// The 8-node face of the wedge that does not hold the edge.
bool get_face_opposite_edge(int wedge, const Edge3& edge, Face8* out) {
  for (int f = 0; f < 3; ++f) {
    const Face8 g = elem_face(wedge, f);
    if (!face_has_edge(g, edge)) {
      *out = g;
      return true;
    }
  }
  return false;
}

// The face of the brick opposite `face` (sharing no node with it).
bool get_next_brick_face(int brick, const Face8& face, Face8* out) {
  for (int f = 0; f < 6; ++f) {
    const Face8 g = elem_face(brick, f);
    if (face_has_no_nodes(g, face) == 0) {
      *out = g;
      return true;
    }
  }
  return false;
}

// From corner `from` of the loop, the two nodes in the direction away from
// the neighbour `along` (a middle node next to it): the next middle node
// and the corner after it.
bool walk_away(const Face8& f, int from, int along, int* mid, int* corner) {
  const int p = pos_in(f, from);
  if (p < 0 || p % 2) return false;
  int d;
  if (f.n[(p + 1) % 8] == along)
    d = -1;
  else if (f.n[(p + 7) % 8] == along)
    d = 1;
  else
    return false;
  *mid = f.n[(p + 8 + d) % 8];
  *corner = f.n[(p + 8 + 2 * d) % 8];
  return true;
}

// The middle node of the loop between corners a and b, -1 when they are
// not two positions apart.
int between(const Face8& f, int a, int b) {
  const int p = pos_in(f, a);
  if (p < 0) return -1;
  if (f.n[(p + 2) % 8] == b) return f.n[(p + 1) % 8];
  if (f.n[(p + 6) % 8] == b) return f.n[(p + 7) % 8];
  return -1;
}

// The radial row of front node p: p, the middle node and corner of the
// wedge face f1 away from the front edge, then the middle node and corner
// of the brick face f2 away from the ring edge. 0 when found, 1 when the
// wedge's part is missing, 2 when the brick's is.
int get_row_nodes(int p, const Edge3& front, const Face8& f1, const Edge3& ring, const Face8& f2,
                  int row[5]) {
  row[0] = p;
  // Ring edge `ring` from the ring-1 corner on this plane.
  if (!walk_away(f1, p, front.mid, &row[1], &row[2])) return 1;
  if ((ring.a != row[2] && ring.b != row[2]) || !walk_away(f2, row[2], ring.mid, &row[3], &row[4]))
    return 2;
  return 0;
}

// The hoop pair between radial rows a and b: the node of face1 between
// their ring-1 corners and the node of face2 between their ring-2 corners.
bool get_mid_row_nodes(const int a[5], const int b[5], const Face8& face1, const Face8& face2,
                       int pair[2]) {
  pair[0] = between(face1, a[2], b[2]);
  pair[1] = between(face2, a[4], b[4]);
  return pair[0] >= 0 && pair[1] >= 0;
}

// The middle row of a front edge from the rows a and b of its two front
// nodes: the front edge's middle node, the ring edge's, and the node of
// the brick face between the rows' ring-2 corners.
bool get_mid_efrt_nodes(const int a[5], const int b[5], const Edge3& front, const Edge3& ring,
                        const Face8& face, int row[3]) {
  row[0] = front.mid;
  row[1] = ring.mid;
  row[2] = between(face, a[4], b[4]);
  return row[2] >= 0;
}

// The template nodes of one corner plane (53) or middle plane (19).
struct CornerPlane {
  int n[53];
};
struct MiddlePlane {
  int n[19];
};

// The fan of one front edge and the template planes it gives.
struct EdgeFan {
  bool ok = false;
  CornerPlane at0, at1;  // at its first and second end
  MiddlePlane mid;
};

void fan_fail(const char* what, int chain_pos) {
  std::printf("gbl_fem_compute_Mintegral: %s at crack front edge %d; the edge is left out\n", what,
              chain_pos);
}

// Builds the fan of chain edge `pos` (ends oriented along the chain).
EdgeFan build_fan(const FemMintFront& front, const FemFrontEdge& fe, const Edge3& edge, int pos) {
  EdgeFan out;
  for (int e : fe.elems)
    if (e < 0 || e >= num_elems || elem_table[e].type != W15) {
      std::printf("gbl_femio: Invalid element type at crack front edge %d\n", pos);
      return out;
    }
  if (int(fe.elems.size()) != FAN) {
    std::printf("gbl_fem_compute_Mintegral: %d elements about crack front edge %d, %d wedges "
                "needed; the edge is left out\n",
                int(fe.elems.size()), pos, FAN);
    return out;
  }
  // Wedges in order about the edge from the first crack side.
  int W[FAN];
  Face8 F1[FAN + 1];
  bool found = false;
  for (int e : fe.elems) {
    for (int f = 0; f < 3 && !found; ++f) {
      const Face8 face = elem_face(e, f);
      if (!face_has_edge(face, edge)) continue;
      if (front.first_side && front.first_side(e, face.n)) {
        W[0] = e;
        F1[0] = face;
        found = true;
      }
    }
    if (found) break;
  }
  if (!found) {
    std::printf("Error finding first face of wedge at edge %d\n", pos);
    return out;
  }
  for (int k = 0; k < FAN; ++k) {
    if (k > 0) {
      bool next = false;
      for (int e : fe.elems) {
        if (e == W[k - 1]) continue;
        for (int f = 0; f < 3 && !next; ++f)
          if (face_has_same_nodes(elem_face(e, f), F1[k])) {
            W[k] = e;
            next = true;
          }
        if (next) break;
      }
      if (!next) {
        fan_fail("the wedges do not close a fan", pos);
        return out;
      }
      for (int j = 0; j < k; ++j)
        if (W[j] == W[k]) {
          fan_fail("the wedges do not close a fan", pos);
          return out;
        }
    }
    if (!get_next_wedge_face(W[k], F1[k], edge, &F1[k + 1])) {
      fan_fail("a wedge has no second face on the front", pos);
      return out;
    }
  }
  // Outer wedge faces, ring edges and the bricks outside.
  Face8 O[FAN], F2[FAN + 1], O2[FAN];
  Edge3 C[FAN + 1];
  int B[FAN];
  for (int k = 0; k < FAN; ++k) {
    if (!get_face_opposite_edge(W[k], edge, &O[k]) || !get_common_edge(F1[k], O[k], &C[k])) {
      std::printf("Error getting edge between wedge and brick\n");
      fan_fail("a ring edge is missing", pos);
      return out;
    }
  }
  if (!get_common_edge(F1[FAN], O[FAN - 1], &C[FAN])) {
    std::printf("Error getting edge between wedge and brick\n");
    fan_fail("a ring edge is missing", pos);
    return out;
  }
  for (int k = 0; k < FAN; ++k) {
    B[k] = -1;
    const FemNode& nd = global_nodes[O[k].n[0]];
    for (int u = 0; u < nd.num_elems && B[k] < 0; ++u) {
      const int e = nd.elems[2 * u];
      if (e < 0 || e >= num_elems || elem_table[e].type != B20) continue;
      for (int f = 0; f < 6; ++f)
        if (face_has_same_nodes(elem_face(e, f), O[k])) {
          B[k] = e;
          break;
        }
    }
    if (B[k] < 0) {
      fan_fail("no 20-node brick outside a wedge", pos);
      return out;
    }
  }
  for (int k = 0; k <= FAN; ++k) {
    const int b = B[k < FAN ? k : FAN - 1];
    const Face8& inner = O[k < FAN ? k : FAN - 1];
    bool got = false;
    for (int f = 0; f < num_faces8(b) && !got; ++f) {
      const Face8 face = elem_face(b, f);
      if (face_has_edge(face, C[k]) && !face_has_same_nodes(face, inner)) {
        F2[k] = face;
        got = true;
      }
    }
    if (!got) {
      fan_fail("a brick has no face on a ring edge", pos);
      return out;
    }
    if (k < FAN) {
      if (!get_next_brick_face(b, O[k], &O2[k])) {
        fan_fail("a brick has no outer face", pos);
        return out;
      }
    }
  }
  // Radial rows and hoop pairs at both ends, middle rows of the edge.
  int R[2][FAN + 1][5];
  for (int end = 0; end < 2; ++end) {
    const int p = end == 0 ? edge.a : edge.b;
    CornerPlane& plane = end == 0 ? out.at0 : out.at1;
    for (int k = 0; k <= FAN; ++k) {
      const int got = get_row_nodes(p, edge, F1[k], C[k], F2[k], R[end][k]);
      if (got == 1) {
        fan_fail("a radial row of a wedge cannot be found", pos);
        return out;
      }
      if (got == 2) {
        fan_fail("a radial row of a brick cannot be found", pos);
        return out;
      }
    }
    int s = 0;
    plane.n[s++] = p;
    for (int k = 0; k <= FAN; ++k) {
      for (int i = 1; i <= 4; ++i) plane.n[s++] = R[end][k][i];
      if (k < FAN) {
        int pair[2];
        if (!get_mid_row_nodes(R[end][k], R[end][k + 1], O[k], O2[k], pair)) {
          fan_fail("a hoop node cannot be found", pos);
          return out;
        }
        plane.n[s++] = pair[0];
        plane.n[s++] = pair[1];
      }
    }
  }
  int s = 0;
  out.mid.n[s++] = edge.mid;
  for (int k = 0; k <= FAN; ++k) {
    int row[3];
    if (!get_mid_efrt_nodes(R[0][k], R[1][k], edge, C[k], F2[k], row)) {
      fan_fail("a middle node of a brick cannot be found", pos);
      return out;
    }
    out.mid.n[s++] = row[1];
    out.mid.n[s++] = row[2];
  }
  out.ok = true;
  return out;
}

struct Template {
  double coords[kRingNodes][3];
  double disp[kRingNodes][3];
};

void put(Template& t, const elcHandle* mrp, int slot, const int* nodes, int count) {
  for (int i = 0; i < count; ++i) {
    const FemNode& n = global_nodes[nodes[i]];
    t.coords[slot + i][0] = n.x;
    t.coords[slot + i][1] = n.y;
    t.coords[slot + i][2] = n.z;
    double d[3] = {0, 0, 0};
    int real = 0;
    mrpNodeDisp(mrp, nodes[i], d, &real);
    for (int c = 0; c < 3; ++c) t.disp[slot + i][c] = d[c];
  }
}

double dist(int a, int b) {
  const FemNode& p = global_nodes[a];
  const FemNode& q = global_nodes[b];
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

}  // namespace

int gbl_fem_front_Mintegral(const FemMintFront& front, int* count, FemSifRec** records) {
  *count = 0;
  *records = nullptr;
  elcHandle* mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || mrp == nullptr) {
    std::printf("gbl_fem_compute_Mintegral: no FEM mrp results\n");
    std::fflush(stdout);
    return 0;
  }
  const int ne = int(front.edges.size());
  if (ne == 0) return 0;
  for (const FemFrontEdge& e : front.edges)
    for (int n : e.nodes)
      if (n < 0 || n >= num_global_nodes) {
        std::printf("gbl_fem_compute_Mintegral: a crack front node is outside the FE node table\n");
        std::fflush(stdout);
        return 0;
      }

  // The chain: from the start node (or the first edge), each next edge
  // continuing at the last node.
  std::vector<int> order;
  std::vector<Edge3> chain;
  std::vector<char> used(std::size_t(ne), 0);
  int first = 0;
  bool flip = false;
  if (front.start_node >= 0)
    for (int i = 0; i < ne; ++i)
      if (front.edges[std::size_t(i)].nodes[0] == front.start_node ||
          front.edges[std::size_t(i)].nodes[1] == front.start_node) {
        first = i;
        flip = front.edges[std::size_t(i)].nodes[1] == front.start_node;
        break;
      }
  {
    const int* n = front.edges[std::size_t(first)].nodes;
    order.push_back(first);
    chain.push_back(flip ? Edge3{n[1], n[0], n[2]} : Edge3{n[0], n[1], n[2]});
    used[std::size_t(first)] = 1;
  }
  for (;;) {
    const Edge3 cur = chain.back();
    int next = -1;
    Edge3 ne3{};
    for (int i = 0; i < ne && next < 0; ++i) {
      if (used[std::size_t(i)]) continue;
      const int* n = front.edges[std::size_t(i)].nodes;
      if (n[0] == cur.b && n[1] != cur.a) {
        next = i;
        ne3 = {n[0], n[1], n[2]};
      } else if (n[1] == cur.b && n[0] != cur.a) {
        next = i;
        ne3 = {n[1], n[0], n[2]};
      }
    }
    if (next < 0) break;
    used[std::size_t(next)] = 1;
    order.push_back(next);
    chain.push_back(ne3);
  }
  if (int(chain.size()) != ne) {
    std::printf("gbl_fem_compute_Mintegral: the crack front edges do not form one chain\n");
    std::fflush(stdout);
    return 0;
  }

  // Fans of the chain edges.
  std::vector<EdgeFan> fans(static_cast<std::size_t>(ne));
  int kept = 0;
  for (int e = 0; e < ne; ++e) {
    fans[std::size_t(e)] = build_fan(front, front.edges[std::size_t(order[std::size_t(e)])],
                                     chain[std::size_t(e)], e);
    kept += fans[std::size_t(e)].ok ? 1 : 0;
  }
  std::fflush(stdout);
  if (kept == 0) return 0;

  // Front nodes 0..ne and their evaluations.
  const int nn = ne + 1;
  std::vector<int> pts(static_cast<std::size_t>(nn));
  for (int e = 0; e < ne; ++e) pts[std::size_t(e)] = chain[std::size_t(e)].a;
  pts[std::size_t(ne)] = chain[std::size_t(ne - 1)].b;
  std::vector<FemSifRec> rec(std::size_t(nn), FemSifRec{0, 0, 0});
  std::vector<char> done(std::size_t(nn), 0);
  const FemMintMaterial& m = front.mat;
  static const double Kc[6] = {0, 0, 0, 0, 0, 0};
  auto* t = new Template;
  for (int j = 0; j < nn; ++j) {
    const bool left = j > 0 && fans[std::size_t(j - 1)].ok;
    const bool right = j < ne && fans[std::size_t(j)].ok;
    if (!left && !right) continue;
    std::memset(t, 0, sizeof *t);
    int eval_case;
    if (left && right) {
      eval_case = 0;
      put(*t, mrp, 0, fans[std::size_t(j - 1)].at0.n, 53);
      put(*t, mrp, 53, fans[std::size_t(j - 1)].mid.n, 19);
      put(*t, mrp, 72, fans[std::size_t(j)].at0.n, 53);
      put(*t, mrp, 125, fans[std::size_t(j)].mid.n, 19);
      put(*t, mrp, 144, fans[std::size_t(j)].at1.n, 53);
    } else if (right) {
      eval_case = 2;
      put(*t, mrp, 72, fans[std::size_t(j)].at0.n, 53);
      put(*t, mrp, 125, fans[std::size_t(j)].mid.n, 19);
      put(*t, mrp, 144, fans[std::size_t(j)].at1.n, 53);
    } else {
      eval_case = 1;
      put(*t, mrp, 0, fans[std::size_t(j - 1)].at0.n, 53);
      put(*t, mrp, 53, fans[std::size_t(j - 1)].mid.n, 19);
      put(*t, mrp, 72, fans[std::size_t(j - 1)].at1.n, 53);
    }
    double K[3] = {0, 0, 0};
    if (m.iso_kernel) {
      IsoMIntegral(front.ring_count, eval_case, m.E1, m.nu12, t->coords, t->disp, K);
    } else {
      double J = 0, orig[3], xv[3], yv[3], zv[3], angle = 0;
      MIntegral(front.ring_count, eval_case, m.E1, m.E2, m.E3, m.nu12, m.nu23, m.nu13, m.G12,
                m.G23, m.G31, m.angle_z, m.angle_x, m.angle_y, Kc, t->coords, t->disp, K, &J,
                orig, xv, yv, zv, &angle);
    }
    rec[std::size_t(j)] = {float(K[0]), float(K[1]), float(K[2])};
    done[std::size_t(j)] = 1;
  }
  delete t;
  // The middle plane of every kept edge shown, a point per node.
  for (const EdgeFan& f : fans) {
    if (!f.ok) continue;
    constexpr int kMid = int(sizeof f.mid.n / sizeof f.mid.n[0]);
    float p[3 * kMid];
    for (int i = 0; i < kMid; ++i) {
      const FemNode& n = global_nodes[f.mid.n[i]];
      p[3 * i] = float(n.x), p[3 * i + 1] = float(n.y), p[3 * i + 2] = float(n.z);
    }
    gsw_hilite_pts(kMid, p);
  }
  // Nodes without an evaluation: the record of the nearest evaluated node
  // before them, after them at the start.
  int last = -1;
  for (int j = 0; j < nn; ++j) {
    if (done[std::size_t(j)])
      last = j;
    else if (last >= 0)
      rec[std::size_t(j)] = rec[std::size_t(last)];
  }
  for (int j = nn - 1; j >= 0; --j)
    if (done[std::size_t(j)]) {
      for (int i = 0; i < j && !done[std::size_t(i)]; ++i) rec[std::size_t(i)] = rec[std::size_t(j)];
      last = j;
    }

  // End treatment of an open front.
  if (!front.closed && nn >= 3) {
    const int n = nn - 1;
    const double a = dist(pts[0], pts[1]), b = dist(pts[2], pts[1]);
    const double c = dist(pts[std::size_t(n - 2)], pts[std::size_t(n - 1)]);
    const double d = dist(pts[std::size_t(n)], pts[std::size_t(n - 1)]);
    if (a != 0 && b != 0 && c != 0 && d != 0) {
      if (front.end_option == 1) {
        rec[0] = rec[1];
        rec[std::size_t(n)] = rec[std::size_t(n - 1)];
        std::printf("Use neighbor SIFs at ends of crack front\n");
      } else if (front.end_option == 2) {
        auto lin = [](float k_near, float k_far, double f) {
          return float(k_far - (k_far - k_near) * f);
        };
        const FemSifRec r1 = rec[1], r2 = rec[2];
        const FemSifRec q1 = rec[std::size_t(n - 1)], q2 = rec[std::size_t(n - 2)];
        rec[0] = {lin(r1.K1, r2.K1, (a + b) / b), lin(r1.K2, r2.K2, (a + b) / b),
                  lin(r1.K3, r2.K3, (a + b) / b)};
        rec[std::size_t(n)] = {lin(q1.K1, q2.K1, (c + d) / c), lin(q1.K2, q2.K2, (c + d) / c),
                               lin(q1.K3, q2.K3, (c + d) / c)};
        std::printf("Extrapolate SIFs at ends of crack front\n");
      } else {
        utl_echo("Retain computed SIFs at ends of crack front\n");
      }
      std::fflush(stdout);
    }
  }

  auto* out = static_cast<FemSifRec*>(utl_malloc(unsigned(sizeof(FemSifRec) * std::size_t(nn))));
  std::memcpy(out, rec.data(), sizeof(FemSifRec) * std::size_t(nn));
  *count = nn;
  *records = out;
  return 1;
}

// ---------------------------------------------------------------------------
// A front of a crack object

#include "Gas/gas.h"
#include "Gbl/gbl_crkfrt.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

namespace {

// The material constants of the region about the front; false when it has
// no material record.
bool region_material(Region* r, FemMintMaterial* m) {
  if (r == nullptr || r->a_ptr == nullptr) return false;
  const int matnum = int(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr)));
  gasMatProps mp = {};
  if (!gas_GetMPs(matnum, &mp) || mp.mp_handle == nullptr) return false;
  const mpHandle& h = *mp.mp_handle;
  *m = FemMintMaterial{};
  if (h.mat_type == 2 || h.mat_type == 3) {
    *m = {0, h.E11, h.E22, h.E33, h.v12, h.v23, h.v13, h.G12, h.G23, h.G31, 0, 0, 0};
    gasCoordSys cs = {};
    if (gas_GetCS(h.cs_num, &cs) && cs.cs_handle != nullptr) {
      m->angle_z = cs.cs_handle->rot[0];
      m->angle_x = cs.cs_handle->rot[1];
      m->angle_y = cs.cs_handle->rot[2];
    }
  } else {
    const double G = h.E11 / (2.0 * (1.0 + h.v12));
    *m = {h.mat_type < 0 ? 1 : 0, h.E11, h.E11, h.E11, h.v12, h.v12, h.v12, G, G, G, 0, 0, 0};
  }
  return true;
}

// 1 when the wedge owns an FE face with the corners of the loop whose
// geometry parent lies on the crack's first side.
int wedge_face_on_first_side(int wedge, const int face[8]) {
  const FemNode& nd = global_nodes[face[0]];
  for (int i = 0; i < nd.num_faces; ++i) {
    const FemFace& f = face_table[nd.faces[i]];
    if (f.elem != wedge || f.parent_type != FACE || f.parent == nullptr) continue;
    bool same = true;
    for (int c = 0; c < 8 && same; c += 2) {
      bool in = false;
      for (int k = 0; k < f.num_nodes; ++k) in = in || f.nodes[k] == face[c];
      same = in;
    }
    if (same && sas_GetDSface(static_cast<Face*>(f.parent)) == sMain) return 1;
  }
  return 0;
}

}  // namespace

int gbl_fem_compute_Mintegral(OdcObject crack, int front, edge_desc* front_edge, int ring_count,
                              int end_option, int* count, FemSifRec** records) {
  *count = 0;
  *records = nullptr;
  elcHandle* mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || mrp == nullptr) {
    std::printf("gbl_fem_compute_Mintegral: no FEM mrp results\n");
    std::fflush(stdout);
    return 0;
  }
  Region* region = nullptr;
  Edge* edges[1] = {front_edge};
  gbl_crkfrt_region(1, edges, &region);
  FemMintFront f;
  if (region == nullptr || !region_material(region, &f.mat)) {
    std::printf("gbl_fem_compute_Mintegral: no region found at crack front\n");
    std::fflush(stdout);
    return 0;
  }
  f.closed = OdcSendMsg(crack, "closedFront", front) != 0 ? 1 : 0;
  f.ring_count = ring_count;
  f.end_option = end_option;
  f.first_side = wedge_face_on_first_side;
  for (int i = 0; i < num_edges; ++i) {
    const FemEdge& fe = edge_table[i];
    if (fe.parent_type != EDGE || fe.parent == nullptr || fe.num_nodes != 3) continue;
    auto* ge = static_cast<Edge*>(fe.parent);
    if (sas_GetDCedge(ge) != eFrntBdry) continue;
    OdcObject obj = 0;
    if (!sas_GetCrkGeoEdge(ge, &obj) || obj != crack) continue;
    int fr = -1;
    OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(ge), OdcPtrArg(&fr));
    if (fr != front) continue;
    const int el = fe.uses[0][0];
    bool merged = false;
    for (FemFrontEdge& x : f.edges)
      if ((x.nodes[0] == fe.nodes[0] && x.nodes[1] == fe.nodes[1]) ||
          (x.nodes[0] == fe.nodes[1] && x.nodes[1] == fe.nodes[0])) {
        x.elems.push_back(el);
        merged = true;
        break;
      }
    if (!merged) {
      FemFrontEdge x;
      x.nodes[0] = fe.nodes[0];
      x.nodes[1] = fe.nodes[1];
      x.nodes[2] = fe.nodes[2];
      x.elems.push_back(el);
      f.edges.push_back(x);
    }
  }
  Vertex *tip0 = nullptr, *tip1 = nullptr;
  OdcSendMsg(crack, "getTipVertices", front, OdcPtrArg(&tip0), OdcPtrArg(&tip1));
  for (const FemFrontEdge& x : f.edges) {
    for (int k = 0; k < 2 && f.start_node < 0; ++k) {
      const FemNode& nd = global_nodes[x.nodes[k]];
      if (tip0 != nullptr && nd.parent_type == VERTEX && nd.parent == tip0 &&
          sas_GetDCvt(tip0) == vMixedBdry)
        f.start_node = x.nodes[k];
    }
    if (f.start_node >= 0) break;
  }
  if (f.edges.empty()) {
    std::printf("gbl_fem_compute_Mintegral: no FE edges on the crack front\n");
    std::fflush(stdout);
    return 0;
  }
  return gbl_fem_front_Mintegral(f, count, records);
}

int gbl_fem_define_MIntegral() {
  redPushModel();
  red_setmodel(SDV_MODEL);
  std::vector<std::pair<OdcObject, int>> done;
  Region* outer = curr_model != nullptr ? curr_model->mr_ptr : nullptr;
  for (Region* r : red_ring_list(outer, &Region::mr_next)) {
    if (r == outer || red_chk_reg_is_crk(r)) continue;
    for (Edge* e : red_region_loop_edges(r)) {
      OdcObject crk = 0;
      int front = -1;
      if (sas_GetDCedge(e) == eFrntBdry && sas_GetCrkGeoEdge(e, &crk) && crk != 0 &&
          OdcSendMsg(crk, "getFrontFromEdge", OdcPtrArg(e), OdcPtrArg(&front)) && front >= 0 &&
          std::find(done.begin(), done.end(), std::make_pair(crk, front)) == done.end()) {
        done.emplace_back(crk, front);
        int n = 0;
        FemSifRec* recs = nullptr;
        gbl_fem_compute_Mintegral(crk, front, e, 2, 1, &n, &recs);
        if (recs != nullptr) utl_free(recs);
      }
    }
  }
  redPopModel();
  return static_cast<int>(done.size());
}
