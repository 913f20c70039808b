// Element quality: the shape measure of a tetrahedron, the shape table,
// the orientation check, node smoothing and the face (two into three) and
// edge (three into two) swaps.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Msh3D/vmx_hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using namespace msh3d;

namespace {

const int TetFaces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
const int TetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int N3_0[4] = {2, 3, 4, 0};
const int N3_0r[4] = {3, 2, 4, 0};
const int N3_1[4] = {3, 2, 4, 1};
const int N3_1r[4] = {2, 3, 4, 1};

// The edges from one node of a regular unit tetrahedron, inverted, as
// stored to nine decimals.
const double Winv[3][3] = {{1.0, -0.577350269, -0.408248291},
                           {0.0, 1.154700539, -0.408248291},
                           {0.0, 0.0, 1.224744872}};

using vec::sub;

double det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Shape of the element with node coordinates p[0..3], 0 when degenerate.
double shape_at(const double* const p[4]) {
  double v = 0.0, s = 0.0;
  return Msh3DTetShapeMeasure(p[0], p[1], p[2], p[3], &v, &s) ? s : 0.0;
}

// Shape of the element with node indices e[0..3], 0 when degenerate.
double shape_of(Msh3DBdryNodeList nodes, const int* e) {
  const double* const p[4] = {nodes[e[0]].coord, nodes[e[1]].coord, nodes[e[2]].coord, nodes[e[3]].coord};
  return shape_at(p);
}

// Candidate conflicts: for each standing candidate i in order and each
// standing later candidate j sharing an element with it, the one with the
// smaller new minimum is dropped (j on a tie); once i is dropped the next i
// follows. The later candidates sharing an element are found through
// per-element lists instead of comparing every pair.
template <class Cand>
void resolve(std::vector<Cand>& c, int nelem, int per) {
  // Per-element lists of candidates, ascending, in one array.
  std::vector<int> first(static_cast<size_t>(nelem) + 1, 0);
  for (const Cand& x : c)
    for (int k = 0; k < per; ++k) ++first[static_cast<size_t>(x.elem[k]) + 1];
  for (int e = 0; e < nelem; ++e) first[e + 1] += first[e];
  std::vector<int> fill(first.begin(), first.end() - 1), lists(static_cast<size_t>(first[nelem]));
  for (size_t i = 0; i < c.size(); ++i)
    for (int k = 0; k < per; ++k) lists[fill[c[i].elem[k]]++] = static_cast<int>(i);
  std::vector<int> later;
  for (size_t i = 0; i < c.size(); ++i) {
    if (!c[i].flag) continue;
    later.clear();
    for (int k = 0; k < per; ++k) {
      const int* lb = lists.data() + first[c[i].elem[k]];
      const int* le = lists.data() + first[c[i].elem[k] + 1];
      for (const int* it = std::upper_bound(lb, le, static_cast<int>(i)); it != le; ++it)
        later.push_back(*it);
    }
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    for (int j : later) {
      if (!c[j].flag) continue;
      if (c[i].min_shape >= c[j].min_shape) {
        c[j].flag = 0;
      } else {
        c[i].flag = 0;
        break;
      }
    }
  }
}

// The nodes of a boundary table's records, as flags by node index: a face
// or edge with a node not flagged has no record there and needs no lookup.
// Negative indices are not flagged, so a face or edge holding one is
// looked up as before.
class TableNodes {
 public:
  template <class Table>
  explicit TableNodes(const Table* t) {
    for (int i = 0; i < t->cur_num; ++i)
      for (int n : t->recs[i].key_array) {
        if (n < 0) continue;
        if (static_cast<size_t>(n) >= in_.size()) in_.resize(static_cast<size_t>(n) + 1, 0);
        in_[static_cast<size_t>(n)] = 1;
      }
  }
  // False when no record can hold node n.
  bool may_hold(int n) const {
    return n < 0 || (static_cast<size_t>(n) < in_.size() && in_[static_cast<size_t>(n)]);
  }

 private:
  std::vector<char> in_;
};

// d lies strictly on the side of the face a, b, c that its normal
// (b - a) x (c - a) points to, seen from the face's centroid.
[[gnu::always_inline]] inline int consi_face(const double* pa, const double* pb, const double* pc,
                                             const double* pd) {
  double u[3], v[3], x[3], m[3], dm[3], dd;
  sub(pb, pa, u);
  sub(pc, pa, v);
  VectCross(u, v, x);
  for (int k = 0; k < 3; ++k) m[k] = (pa[k] + pb[k] + pc[k]) / 3.0;
  sub(pd, m, dm);
  VectDot(x, dm, &dd);
  return dd > 0.0 ? 1 : 0;
}

// Each node of the element f0, f1, f2, q lies on the inner side of the
// face opposite it.
int consi(const double* f0, const double* f1, const double* f2, const double* q) {
  if (!consi_face(f1, q, f2, f0)) return 0;
  if (!consi_face(f0, f2, q, f1)) return 0;
  if (!consi_face(f0, q, f1, f2)) return 0;
  if (!consi_face(f0, f1, f2, q)) return 0;
  return 1;
}

// The live elements around each node of [lo, hi), newest (highest index)
// first, in one array: node j's run begins at first[j - lo]. Nodes outside
// the range are not listed.
class NodeElems {
 public:
  NodeElems(int lo, int hi, int nelem, const int* elems)
      : lo_(lo), n_(static_cast<size_t>(hi > lo ? hi - lo : 0)), first_(n_ + 1, 0) {
    auto slot = [&](int v) {
      return v >= lo && v < hi ? static_cast<size_t>(static_cast<long long>(v) - lo) : n_;
    };
    for (int i = 0; i < nelem; ++i) {
      const int* el = elems + 4 * i;
      if (el[0] == -1) continue;
      for (int k = 0; k < 4; ++k)
        if (slot(el[k]) < n_) ++first_[slot(el[k]) + 1];
    }
    for (size_t j = 0; j < n_; ++j) first_[j + 1] += first_[j];
    around_.resize(static_cast<size_t>(first_[n_]));
    std::vector<int> fill(first_.begin(), first_.end() - 1);
    for (int i = nelem - 1; i >= 0; --i) {
      const int* el = elems + 4 * i;
      if (el[0] == -1) continue;
      for (int k = 3; k >= 0; --k)
        if (slot(el[k]) < n_) around_[static_cast<size_t>(fill[slot(el[k])]++)] = i;
    }
  }
  const int* begin(int j) const { return around_.data() + first_[static_cast<size_t>(j - lo_)]; }
  const int* end(int j) const { return around_.data() + first_[static_cast<size_t>(j - lo_) + 1]; }

 private:
  int lo_;
  size_t n_;
  std::vector<int> first_, around_;
};

// For the records of a table filled with VmxHashFaceInsertSame or
// VmxHashEdgeInsertSame: each record's predecessor in its set (the records
// with its nodes) and whether it closes a set of exactly `size` records (the
// size-th record of a set does, until a further one arrives). Once the table
// is full this is known without a lookup; a lookup of the set would give the
// same records, newest first along the predecessors.
class SetLinks {
 public:
  SetLinks(int size, int expect) : size_(static_cast<unsigned char>(size)) {
    older_.reserve(static_cast<size_t>(expect > 0 ? expect : 0));
    rank_.reserve(older_.capacity());
  }
  // The next record, with the index of the newest earlier one of its set
  // (-1 when it is the first).
  void add(int same) {
    unsigned char r = 1;
    if (same >= 0) {
      unsigned char& s = rank_[static_cast<size_t>(same)];
      r = static_cast<unsigned char>(std::min(s + 1, size_ + 1));
      if (s == size_) s = kCrowded;
    }
    older_.push_back(same);
    rank_.push_back(r);
  }
  bool closes(int rec) const { return rank_[static_cast<size_t>(rec)] == size_; }
  int older(int rec) const { return older_[static_cast<size_t>(rec)]; }

 private:
  static constexpr unsigned char kCrowded = 0;
  unsigned char size_;
  std::vector<int> older_;
  std::vector<unsigned char> rank_;
};

}  // namespace

void VectCross(const double a[3], const double b[3], double out[3]) { vec::cross(a, b, out); }

void VectDot(const double a[3], const double b[3], double* out) { *out = vec::dot(a, b); }

int t4_elem_flavor(const double p0[3], const double p1[3], const double p2[3], const double p3[3]) {
  double a[3], b[3], c[3], x[3], d;
  sub(p1, p0, a);
  sub(p2, p0, b);
  sub(p3, p0, c);
  VectCross(a, b, x);
  VectDot(x, c, &d);
  return d > 0.0 ? 1 : 2;
}

int Msh3DTetShapeMeasure(const double p0[3], const double p1[3], const double p2[3],
                         const double p3[3], double* volume, double* shape) {
  double A[3][3];
  for (int r = 0; r < 3; ++r) {
    A[r][0] = p1[r] - p0[r];
    A[r][1] = p2[r] - p0[r];
    A[r][2] = p3[r] - p0[r];
  }
  double det = det3(A);
  double e[3];
  sub(p1, p0, e);
  double l = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  if (std::fabs(det) < 1e-12 * l) return 0;
  double sign = det / std::fabs(det);
  double S[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) S[r][c] = A[r][0] * Winv[0][c] + A[r][1] * Winv[1][c] + A[r][2] * Winv[2][c];
  double dS = det3(S);
  double nS = 0.0, nI = 0.0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      nS += S[r][c] * S[r][c];
      // Entry (r, c) of the inverse: cofactor (c, r) / det.
      static constexpr int next[3] = {1, 2, 0}, after[3] = {2, 0, 1};
      int r1 = next[c], r2 = after[c], c1 = next[r], c2 = after[r];
      double cof = S[r1][c1] * S[r2][c2] - S[r1][c2] * S[r2][c1];
      double inv = cof / dS;
      nI += inv * inv;
    }
  *volume = det / 6.0;
  *shape = sign * 3.0 / (std::sqrt(nS) * std::sqrt(nI));
  return 1;
}

int Msh3DTetShape(int nelem, const int* elems, double* shape, int pflag) {
  int count[10] = {0};
  double min = 1.0;
  int min_elem = 0;
  for (int i = 0; i < nelem; ++i) {
    const int* e = elems + 4 * i;
    if (e[0] == -1) continue;
    double s = shape_of(node_list, e);
    shape[i] = s;
    if (s < min) {
      min = s;
      min_elem = i;
    }
    int r = 0;
    while (r < 9 && s >= (r + 1) * 0.1) ++r;
    ++count[r];
  }
  if (pflag == 1) {
    for (int r = 0; r < 10; ++r)
      utl_echo("\tnumber of elements in range [%3.1f to %3.1f]: %d\n", r * 0.1, (r + 1) * 0.1,
               count[r]);
    utl_echo("\tminimum shape: %f for element: %d\n\n", min, min_elem);
  }
  return 1;
}

int Msh3DConsiFace(Msh3DBdryNodeList nodes, int a, int b, int c, int d) {
  return consi_face(nodes[a].coord, nodes[b].coord, nodes[c].coord, nodes[d].coord);
}

int Msh3DConsi(Msh3DBdryNodeList nodes, int f0, int f1, int f2, int q) {
  return consi(nodes[f0].coord, nodes[f1].coord, nodes[f2].coord, nodes[q].coord);
}

int Msh3DCheckConsi(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q) {
  return Msh3DConsi(nodes, face->verts[0], face->verts[1], face->verts[2], q);
}

int Msh3DSmooth(int num_nodes, int bdr_nodes, int nelem, const int* elems) {
  for (int j = 0; j < num_nodes; ++j) {
    Msh3DAdjElem e = node_list[j].elems;
    while (e) {
      Msh3DAdjElem next = e->next;
      Msh3DAdjElemFree(e);
      e = next;
    }
    node_list[j].elems = nullptr;
  }
  Msh3DAdjElemRewind();
  for (int i = 0; i < nelem; ++i) {
    const int* el = elems + 4 * i;
    if (el[0] == -1) continue;
    for (int k = 0; k < 4; ++k) {
      Msh3DAdjElem a = Msh3DAdjElemAlloc();
      a->elem = i;
      std::memcpy(a->verts, el, sizeof a->verts);
      a->next = node_list[el[k]].elems;
      node_list[el[k]].elems = a;
    }
  }
  if (num_nodes <= bdr_nodes) return 1;
  // The passes read the lists just made through a compact copy: per free
  // node, its elements in list order (newest first, so by falling element
  // index) side by side in one array, and the coordinates as bare triples
  // (the current places and the places being made), so that the data one
  // node's visit reads lies together and fills few cache lines.
  const int lo = std::max(bdr_nodes, 0);
  const NodeElems around(lo, num_nodes, nelem, elems);
  using Coord = std::array<double, 3>;
  std::vector<Coord> cur(static_cast<size_t>(num_nodes)), work;
  for (int j = 0; j < num_nodes; ++j) std::memcpy(cur[static_cast<size_t>(j)].data(), node_list[j].coord, sizeof(Coord));
  work = cur;
  auto at = [&](std::vector<Coord>& c, int n) { return c[static_cast<size_t>(n)].data(); };
  // The nodes keep their places until the end of a pass, so an element's
  // shape before the move is the same for each of its nodes: made once per
  // pass.
  //
  // An element's shape at the places being made is also kept (now, with
  // now_known) once measured: whenever now_known[e] holds, now[e] is
  // exactly shape_at of e's nodes in work. A kept move measured every
  // element around the node at the node's new place with the other nodes
  // where they are in work, so it sets their entries; an undone move puts
  // the node back where work had it, so the entries stay true. An element's
  // shape before the move is first asked for at the visit of its first node
  // in the pass, before that node moves; then none of its nodes has moved
  // in the pass and work and cur agree on them, so a known entry is the very
  // number a fresh measure would give (same function, same coordinates, same
  // order of the nodes).
  const size_t nel = static_cast<size_t>(nelem > 0 ? nelem : 1);
  std::vector<double> before(nel), now(nel);
  std::vector<int> before_pass(nel, -1);
  std::vector<char> now_known(nel, 0);
  std::vector<double> after;  // the shapes a visit measures, in list order
  for (int pass = 0; pass < 4; ++pass) {
    auto shape_before = [&](int e) {
      const size_t i = static_cast<size_t>(e);
      if (before_pass[i] != pass) {
        if (!now_known[i]) {
          const int* el = elems + 4 * e;
          const double* const p[4] = {at(cur, el[0]), at(cur, el[1]), at(cur, el[2]), at(cur, el[3])};
          now[i] = shape_at(p);
          now_known[i] = 1;
        }
        before[i] = now[i];
        before_pass[i] = pass;
      }
      return before[i];
    };
    for (int j = lo; j < num_nodes; ++j) {
      const int* a0 = around.begin(j);
      const int* a1 = around.end(j);
      double old_min = 1.0, new_min = 1.0, sum[3] = {0, 0, 0};
      double worst_before = HUGE_VAL;  // NaN shapes are never the worst
      const int* worst = a0;
      int count = 0;
      const double* pj = at(cur, j);
      for (const int* a = a0; a != a1; ++a) {
        const int* el = elems + 4 * *a;
        for (int k = 0; k < 4; ++k) {
          if (el[k] == j) continue;
          const double* pk = at(cur, el[k]);
          for (int c = 0; c < 3; ++c) sum[c] += pk[c] - pj[c];
          ++count;
        }
        const double b = shape_before(*a);
        if (b < worst_before) {
          worst_before = b;
          worst = a;
        }
        old_min = std::min(old_min, b);
      }
      if (count == 0) continue;
      after.resize(std::max(after.size(), static_cast<size_t>(a1 - a0)));
      double* wj = at(work, j);
      for (int c = 0; c < 3; ++c) wj[c] = pj[c] + sum[c] / count;
      // The move is kept only when no element around the node turns over or
      // flattens and the worst shape does not get worse: new_min only falls,
      // so once it is below old_min the move is undone whatever the
      // elements left would give, and they are not measured.
      //
      // Whether the move is undone does not hang on the order the elements
      // are measured in: it is, exactly when some element fails or some
      // shape s (not NaN: std::min keeps new_min over a NaN) lies below
      // old_min, and new_min only falls, so the break comes at the first
      // such element in any order. A kept move measures every element. So
      // the element worst before the move, the likeliest to fall below
      // old_min (its shape is old_min), is measured first; then the others
      // in list order.
      bool failed = false;
      auto measure = [&](const int* a) {
        const int* el = elems + 4 * *a;
        const double *p0 = at(work, el[0]), *p1 = at(work, el[1]), *p2 = at(work, el[2]),
                     *p3 = at(work, el[3]);
        double v = 0.0, s = 0.0;
        if (!consi(p0, p1, p2, p3) || !Msh3DTetShapeMeasure(p0, p1, p2, p3, &v, &s)) {
          failed = true;  // inverted, or made degenerate
          return false;
        }
        new_min = std::min(new_min, s);
        if (old_min > new_min) return false;
        // Kept only if the move is: an undone move leaves the entries true.
        after[static_cast<size_t>(a - a0)] = s;
        return true;
      };
      if (measure(worst))
        for (const int* a = a0; a != a1; ++a)
          if (a != worst && !measure(a)) break;
      if (failed || old_min > new_min) {
        std::memcpy(wj, pj, sizeof(Coord));
        continue;
      }
      for (const int* a = a0; a != a1; ++a) {
        now[static_cast<size_t>(*a)] = after[static_cast<size_t>(a - a0)];
        now_known[static_cast<size_t>(*a)] = 1;
      }
    }
    cur = work;
  }
  for (int j = 0; j < num_nodes; ++j) std::memcpy(node_list[j].coord, cur[static_cast<size_t>(j)].data(), sizeof(Coord));
  return 1;
}

namespace {

// The face swap's judgement of one face; edge_used(a, b) tells whether an
// element of the mesh has an edge from a to b.
template <class EdgeUsed>
int check_face_swap(Msh3DBdryNodeList nodes, const int* faces, int pos, const int* elems,
                    const double* shape, int E0, int E1, EdgeUsed edge_used, SwapFace* cand) {
  double old_min = std::min(shape[E0], shape[E1]);
  if (old_min > 0.4) return 0;
  const int t0 = faces[4 * pos + 1], t1 = faces[4 * pos + 2], t2 = faces[4 * pos + 3];
  auto apex = [&](int e) {
    for (int k = 0; k < 4; ++k) {
      int n = elems[4 * e + k];
      if (n != t0 && n != t1 && n != t2) return n;
    }
    return -1;
  };
  int a0 = apex(E0), a1 = apex(E1);
  if (a0 < 0 || a1 < 0) return 0;
  if (edge_used(a0, a1)) return 0;
  auto P = [&](int n) { return nodes[n].coord; };
  int f0 = t4_elem_flavor(P(t1), P(t0), P(a0), P(a1));
  int f1 = t4_elem_flavor(P(t0), P(t2), P(a0), P(a1));
  int f2 = t4_elem_flavor(P(t2), P(t1), P(a0), P(a1));
  if (f0 != f1 || f1 != f2) return 0;
  int ne[3][4];
  if (f0 == 1) {
    int v[3][4] = {{t1, t0, a0, a1}, {t0, t2, a0, a1}, {t2, t1, a0, a1}};
    std::memcpy(ne, v, sizeof ne);
  } else {
    int v[3][4] = {{t0, t1, a0, a1}, {t2, t0, a0, a1}, {t1, t2, a0, a1}};
    std::memcpy(ne, v, sizeof ne);
  }
  double sh[3];
  for (int i = 0; i < 3; ++i) {
    double v = 0.0;
    if (!Msh3DTetShapeMeasure(P(ne[i][0]), P(ne[i][1]), P(ne[i][2]), P(ne[i][3]), &v, &sh[i]))
      return 0;
    if (sh[i] < old_min) return 0;
  }
  cand->flag = 1;
  cand->face = pos;
  cand->elem[0] = E0;
  cand->elem[1] = E1;
  std::memcpy(cand->new_elem, ne, sizeof ne);
  std::memcpy(cand->shape, sh, sizeof sh);
  cand->min_shape = std::min(sh[0], std::min(sh[1], sh[2]));
  return 1;
}

}  // namespace

int Msh3DTetCheckFaceSwap(Msh3DBdryNodeList nodes, const int* faces, int pos, const int* elems,
                          const double* shape, int E0, int E1, VmxHashEdgeTable edges,
                          SwapFace* cand) {
  return check_face_swap(nodes, faces, pos, elems, shape, E0, E1,
                         [&](int a, int b) { return VmxHashEdgeSame(edges, a, b) != -1; }, cand);
}

int Msh3DTetFaceSwap(Msh3DBdryNodeList nodes, VmxHashFaceTable bdry_faces, int* nelem,
                     int** elems, double** shape) {
  VmxHashFaceTable ft = VmxNewHashFaceTable();
  VmxHashFaceReserve(ft, 4 * *nelem);
  int* el = *elems;
  const TableNodes on_bdry(bdry_faces);
  // Each shared face is found as its second record goes in, the first still
  // at hand; a lookup after the filling would start from the newest record
  // of each chain, most of them far ahead in memory.
  SetLinks pairs(2, 4 * *nelem);
  int lo = 0, hi = 0;
  for (int e = 0; e < *nelem; ++e) {
    const int* n = el + 4 * e;
    if (n[0] == -1) continue;
    for (auto& f : TetFaces)
      if (!on_bdry.may_hold(n[f[0]]) || !on_bdry.may_hold(n[f[1]]) || !on_bdry.may_hold(n[f[2]]) ||
          VmxHashFaceSame(bdry_faces, n[f[0]], n[f[1]], n[f[2]]) == -1) {
        int same;
        if (VmxHashFaceInsertSame(ft, e, n[f[0]], n[f[1]], n[f[2]], &same) > 0) pairs.add(same);
      }
    for (int k = 0; k < 4; ++k) {
      lo = std::min(lo, n[k]);
      hi = std::max(hi, n[k] + 1);
    }
  }
  // Whether an edge is used is read from the elements around its first
  // node: the edges of the mesh are the pairs of an element's nodes at two
  // of its places (never a pair whose indices sum below zero).
  const NodeElems around(lo, hi, *nelem, el);
  auto edge_used = [&](int a, int b) {
    if (static_cast<long long>(a) + b < 0) return false;
    for (const int* p = around.begin(a); p != around.end(a); ++p) {
      const int* t = el + 4 * *p;
      const int hits = (t[0] == b) + (t[1] == b) + (t[2] == b) + (t[3] == b);
      if (hits > (a == b ? 1 : 0)) return true;
    }
    return false;
  };
  // Every listed face is judged on its own, so the faces are taken in the
  // order they were inserted, which is element order and walks the
  // elements, nodes and tables in order; each candidate keeps the face's
  // position in the listing, whose order the conflict step follows. Both
  // records of a face held by two elements are judged alike (the same
  // nodes and elements): the face is judged once, at its newer record
  // (whose elements, the newer first, a lookup would give), and a
  // candidate stands for each record.
  const std::vector<int> pos = VmxHashFaceListPositions(ft);
  std::vector<SwapFace> cand;
  cand.reserve(100);
  for (int i = 0; i < ft->cur_num; ++i) {
    if (!pairs.closes(i)) continue;
    const VmxHashFaceRec& r = ft->recs[i];
    const int other = pairs.older(i);
    const int listed[4] = {r.key, r.key_array[0], r.key_array[1], r.key_array[2]};
    SwapFace c;
    if (check_face_swap(nodes, listed, 0, el, *shape, r.key, ft->recs[other].key, edge_used, &c)) {
      c.face = pos[static_cast<size_t>(i)];
      cand.push_back(c);
      c.face = pos[static_cast<size_t>(other)];
      cand.push_back(c);
    }
  }
  std::sort(cand.begin(), cand.end(),
            [](const SwapFace& a, const SwapFace& b) { return a.face < b.face; });
  resolve(cand, *nelem, 2);
  int accepted = static_cast<int>(cand.size());
  if (accepted > 0) {
    unsigned total = static_cast<unsigned>(*nelem + accepted);
    *elems = static_cast<int*>(utl_realloc(*elems, sizeof(int) * 4u * total));
    *shape = static_cast<double*>(utl_realloc(*shape, sizeof(double) * total));
    if (num_elem_alloced < static_cast<int>(total)) num_elem_alloced = static_cast<int>(total);
    el = *elems;
    for (const SwapFace& c : cand) {
      if (!c.flag) continue;
      std::memcpy(el + 4 * c.elem[0], c.new_elem[0], sizeof c.new_elem[0]);
      (*shape)[c.elem[0]] = c.shape[0];
      std::memcpy(el + 4 * c.elem[1], c.new_elem[1], sizeof c.new_elem[1]);
      (*shape)[c.elem[1]] = c.shape[1];
      std::memcpy(el + 4 * (*nelem), c.new_elem[2], sizeof c.new_elem[2]);
      (*shape)[*nelem] = c.shape[2];
      ++*nelem;
    }
  }
  VmxHashFaceFree(ft);
  return 1;
}

int Msh3DTetCheckEdgeSwap(Msh3DBdryNodeList nodes, const int* edges, int pos, const int* elems,
                          const double* shape, int ecnt, const int* elist, SwapEdge* cand) {
  if (ecnt != 3) return 0;
  double old_min = std::min(shape[elist[0]], std::min(shape[elist[1]], shape[elist[2]]));
  if (old_min > 0.5) return 0;
  int nl[8];
  int nn = 2;
  nl[0] = edges[3 * pos + 1];
  nl[1] = edges[3 * pos + 2];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) {
      int n = elems[4 * elist[i] + k];
      bool seen = false;
      for (int j = 0; j < nn; ++j)
        if (nl[j] == n) seen = true;
      if (seen) continue;
      if (nn == 5) return 0;
      nl[nn++] = n;
    }
  if (nn != 5) return 0;
  auto P = [&](int i) { return nodes[nl[i]].coord; };
  int flavor = t4_elem_flavor(P(2), P(3), P(4), P(0));
  const int* o0 = flavor == 1 ? N3_0 : N3_0r;
  const int* o1 = flavor == 1 ? N3_1 : N3_1r;
  int ne[2][4];
  double sh[2];
  for (int k = 0; k < 4; ++k) {
    ne[0][k] = nl[o0[k]];
    ne[1][k] = nl[o1[k]];
  }
  for (int i = 0; i < 2; ++i) {
    double v = 0.0;
    const int* e = ne[i];
    if (!Msh3DTetShapeMeasure(nodes[e[0]].coord, nodes[e[1]].coord, nodes[e[2]].coord,
                              nodes[e[3]].coord, &v, &sh[i]))
      return 0;
    if (sh[i] < old_min || v < 1e-5) return 0;
  }
  std::memset(cand, 0, sizeof *cand);
  cand->flag = 1;
  cand->edge = pos;
  cand->ecnt = 3;
  for (int i = 0; i < 3; ++i) cand->elem[i] = elist[i];
  cand->new_cnt = 2;
  std::memcpy(cand->new_elem[0], ne[0], sizeof ne[0]);
  std::memcpy(cand->new_elem[1], ne[1], sizeof ne[1]);
  cand->shape[0] = sh[0];
  cand->shape[1] = sh[1];
  cand->min_shape = std::min(sh[0], sh[1]);
  return 1;
}

int Msh3DTetEdgeSwap(Msh3DBdryNodeList nodes, VmxHashEdgeTable bdry_edges, int* nelem,
                     int** elems, double** shape) {
  VmxHashEdgeTable et = VmxNewHashEdgeTable();
  VmxHashEdgeReserve(et, 6 * *nelem);
  int* el = *elems;
  const TableNodes on_bdry(bdry_edges);
  // Edges held by exactly three elements, found as the records go in (as
  // the shared faces of the face swap).
  SetLinks threes(3, 6 * *nelem);
  for (int e = 0; e < *nelem; ++e) {
    const int* n = el + 4 * e;
    if (n[0] == -1) continue;
    for (auto& g : TetEdges)
      if (!on_bdry.may_hold(n[g[0]]) || !on_bdry.may_hold(n[g[1]]) ||
          VmxHashEdgeSame(bdry_edges, n[g[0]], n[g[1]]) == -1) {
        int same;
        if (VmxHashEdgeInsertSame(et, e, n[g[0]], n[g[1]], &same) > 0) threes.add(same);
      }
  }
  // Each record of such an edge is judged with its own orientation and the
  // three elements newest first, all three once the third is in; each
  // candidate keeps its record's position in the listing.
  const std::vector<int> pos = VmxHashEdgeListPositions(et);
  std::vector<SwapEdge> cand;
  cand.reserve(100);
  for (int i = 0; i < et->cur_num; ++i) {
    if (!threes.closes(i)) continue;
    const int rec[3] = {i, threes.older(i), threes.older(threes.older(i))};
    const int m[3] = {et->recs[rec[0]].key, et->recs[rec[1]].key, et->recs[rec[2]].key};
    for (int k : rec) {
      const VmxHashEdgeRec& r = et->recs[k];
      const int listed[3] = {r.key, r.key_array[0], r.key_array[1]};
      SwapEdge c;
      if (Msh3DTetCheckEdgeSwap(nodes, listed, 0, el, *shape, 3, m, &c)) {
        c.edge = pos[static_cast<size_t>(k)];
        cand.push_back(c);
      }
    }
  }
  std::sort(cand.begin(), cand.end(),
            [](const SwapEdge& a, const SwapEdge& b) { return a.edge < b.edge; });
  resolve(cand, *nelem, 3);
  for (const SwapEdge& c : cand) {
    if (!c.flag) continue;
    std::memcpy(el + 4 * c.elem[0], c.new_elem[0], sizeof c.new_elem[0]);
    (*shape)[c.elem[0]] = c.shape[0];
    std::memcpy(el + 4 * c.elem[1], c.new_elem[1], sizeof c.new_elem[1]);
    (*shape)[c.elem[1]] = c.shape[1];
    for (int k = 0; k < 4; ++k) el[4 * c.elem[2] + k] = -1;
  }
  VmxHashEdgeFree(et);
  return 1;
}
