// Element quality: the shape measure, the shape table, smoothing and the
// face and edge swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Msh3D/vmx_hash.h"
#include "jittered_cube.h"
#include "msh3d_fixture.h"
#include "support/echo_state.h"

namespace {

using Msh3DShape = kt::Msh3DState;

// Regular tetrahedron with unit edges. R0, R1 and R2 form the base in the plane z = 0, and R3
// stands above the base centre (0.5, sqrt(3)/6) at height sqrt(2/3). Its volume is sqrt(3)/4 *
// sqrt(2/3) / 3 = sqrt(2)/12, about 0.11785, which the first test expects.
const double kS3 = std::sqrt(3.0);
const double R0[3] = {0, 0, 0}, R1[3] = {1, 0, 0}, R2[3] = {0.5, kS3 / 2, 0},
             R3[3] = {0.5, kS3 / 6, std::sqrt(2.0 / 3.0)};

TEST_F(Msh3DShape, RegularMirrorAndFlat) {
  double v = 0, s = 0;
  ASSERT_EQ(Msh3DTetShapeMeasure(R0, R1, R2, R3, &v, &s), 1);
  EXPECT_NEAR(s, 1.0, 1e-6);
  EXPECT_NEAR(v, std::sqrt(2.0) / 12, 1e-15);
  // Exchanging the first two nodes reverses the orientation, so shape and volume both change sign
  // while their sizes stay the same.
  ASSERT_EQ(Msh3DTetShapeMeasure(R1, R0, R2, R3, &v, &s), 1);
  EXPECT_NEAR(s, -1.0, 1e-6);
  EXPECT_NEAR(v, -std::sqrt(2.0) / 12, 1e-15);
  const double flat[3] = {0.3, 0.4, 0};
  // The value 7 is one that neither output could take for this element, so finding it afterwards
  // shows that the flat case returned before storing a result.
  v = s = 7;
  EXPECT_EQ(Msh3DTetShapeMeasure(R0, R1, R2, flat, &v, &s), 0);
  EXPECT_EQ(v, 7);  // outputs not written
  EXPECT_EQ(t4_elem_flavor(R0, R1, R2, R3), 1);
  // The flavor test does not tell flat from inverted: both give 2, and 1 is left for a positive
  // element.
  EXPECT_EQ(t4_elem_flavor(R0, R1, R2, flat), 2);
  EXPECT_EQ(t4_elem_flavor(R1, R0, R2, R3), 2);
  nodes({{R0[0], R0[1], R0[2]}, {R1[0], R1[1], R1[2]}, {R2[0], R2[1], R2[2]},
         {R3[0], R3[1], R3[2]}});
  EXPECT_EQ(Msh3DConsi(msh3d::node_list, 0, 1, 2, 3), 1);
  EXPECT_EQ(Msh3DConsi(msh3d::node_list, 1, 0, 2, 3), 0);
  EXPECT_EQ(Msh3DConsiFace(msh3d::node_list, 0, 1, 2, 3), 1);
}

// Nodes are loaded before the measure, since the element array holds node indices, and freed after
// it, so one test can call this several times with different points. The shape values themselves
// are dropped; the captured text is the result.
std::string report(const std::vector<std::vector<double>>& pts, const std::vector<int>& el) {
  kt::Msh3DState::nodes(pts);
  std::vector<double> shape(el.size() / 4);
  testing::internal::CaptureStdout();
  Msh3DTetShape(static_cast<int>(el.size() / 4), el.data(), shape.data(), 1);
  std::string out = testing::internal::GetCapturedStdout();
  Msh3DNodeFreeAll();
  return out;
}

std::string table(const int counts[10], const char* min_line) {
  std::string s;
  char buf[100];
  for (int r = 0; r < 10; ++r) {
    // The bounds are printed from integer digits, which avoids rounding in the label. For r = 9
    // they are 9/10 = 0 and 9%10 = 9, then 10/10 = 1 and 10%10 = 0, giving "[0.9 to 1.0]".
    std::snprintf(buf, sizeof buf, "\tnumber of elements in range [%d.%d to %d.%d]: %d\n",
                  r / 10, r % 10, (r + 1) / 10, (r + 1) % 10, counts[r]);
    s += buf;
  }
  return s + min_line;
}

TEST_F(Msh3DShape, ReportExactlyAsWrittenAndSilentWithEchoOff) {
  kt::EchoState keep;
  print_echo = 1;
  echo_file = nullptr;
  std::vector<std::vector<double>> reg = {{R0[0], R0[1], R0[2]}, {R1[0], R1[1], R1[2]},
                                          {R2[0], R2[1], R2[2]}, {R3[0], R3[1], R3[2]}};
  int one[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(report(reg, {0, 1, 2, 3}),
            table(one, "\tminimum shape: 1.000000 for element: 0\n\n"));
  // A mirrored and a flat element both count in range 0; the deleted one
  // not at all; the first of them holds the minimum.
  reg.push_back({0.3, 0.4, 0});
  int three[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  // Slot 0 is the regular element, slot 1 the deleted one, slot 2 the flat one and slot 3 the
  // mirrored one. The report names element 3, so its numbering counts the deleted slot too.
  std::string out = report(reg, {0, 1, 2, 3, -1, -1, -1, -1, 0, 1, 2, 4, 1, 0, 2, 3});
  EXPECT_EQ(out, table(three, "\tminimum shape: -1.000000 for element: 3\n\n"));
  print_echo = 0;
  // The call still passes 1 as the last argument, so it is print_echo alone that silences the
  // report here.
  EXPECT_EQ(report(reg, {0, 1, 2, 3}), "");
}

TEST_F(Msh3DShape, HalfShapeCountsInRangeFive) {
  // Stretch the regular element along z until its shape is 0.5 (bisection),
  // then nudge it just above.
  double lo = 0.01, hi = 1.0, v, s;
  // The loop keeps the shape below 0.5 at lo and at least 0.5 at hi. Well before 200 halvings the
  // two are neighbouring doubles, so using hi afterwards gives the smallest reachable value that
  // is not below 0.5.
  for (int it = 0; it < 200; ++it) {
    double mid = (lo + hi) / 2;
    double p[3] = {R3[0], R3[1], R3[2] * mid};
    Msh3DTetShapeMeasure(R0, R1, R2, p, &v, &s);
    (s < 0.5 ? lo : hi) = mid;
  }
  std::vector<std::vector<double>> pts = {{R0[0], R0[1], R0[2]}, {R1[0], R1[1], R1[2]},
                                          {R2[0], R2[1], R2[2]}, {R3[0], R3[1], R3[2] * hi}};
  nodes(pts);
  double p3[3] = {R3[0], R3[1], R3[2] * hi};
  Msh3DTetShapeMeasure(R0, R1, R2, p3, &v, &s);
  // Both bounds guard the premise: if the element were not just above one half, the range check
  // below would say nothing about how the limit itself is treated.
  ASSERT_GE(s, 0.5);
  ASSERT_LT(s, 0.5 + 1e-12);
  int el[4] = {0, 1, 2, 3};
  double shape[1];
  kt::EchoState keep;
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  Msh3DTetShape(1, el, shape, 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[0.5 to 0.6]: 1\n"), std::string::npos) << out;
}

// ---- Meshes of jittered cubes ----

double shape_of(const int* e) {
  // A flat element makes the measure return 0 without writing its outputs, so that case is turned
  // into shape 0 explicitly.
  double v = 0, s = 0;
  if (!Msh3DTetShapeMeasure(msh3d::node_list[e[0]].coord, msh3d::node_list[e[1]].coord,
                            msh3d::node_list[e[2]].coord, msh3d::node_list[e[3]].coord, &v, &s))
    return 0;
  return s;
}

double volume_of(const int* e) {
  // The return value is not needed here: for a flat element v keeps its starting 0, which is the
  // right volume. Inverted elements give a negative volume.
  double v = 0, s = 0;
  Msh3DTetShapeMeasure(msh3d::node_list[e[0]].coord, msh3d::node_list[e[1]].coord,
                       msh3d::node_list[e[2]].coord, msh3d::node_list[e[3]].coord, &v, &s);
  return v;
}

using Face = std::array<int, 3>;

// Faces of the live elements with their use counts.
std::map<Face, int> face_uses(const int* el, int n) {
  // Each row lists the local nodes of one face. Sorting the global nodes below drops the
  // orientation, so the two elements beside a face produce the same key: (7, 3, 9) and (3, 7, 9)
  // both count for {3, 7, 9}.
  static const int F[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
  std::map<Face, int> m;
  for (int e = 0; e < n; ++e) {
    // A first node of -1 marks a removed element. Its slot stays in the array so that the numbers
    // of the other elements do not shift.
    if (el[4 * e] == -1) continue;
    for (auto& f : F) {
      Face k = {el[4 * e + f[0]], el[4 * e + f[1]], el[4 * e + f[2]]};
      std::sort(k.begin(), k.end());
      ++m[k];
    }
  }
  return m;
}

// In a conforming mesh an inner face is used twice and an outer one once. A hole left by a removed
// element therefore shows up as boundary too.
std::set<Face> boundary_of(const std::map<Face, int>& uses) {
  std::set<Face> b;
  for (auto& [f, n] : uses)
    if (n == 1) b.insert(f);
  return b;
}

// The minimum starts at 1, the shape of the regular element, so a mesh with no live element
// reports minimum 1, volume 0 and live 0.
struct Summary {
  double volume = 0, min_shape = 1;
  int live = 0;
};

Summary summarize(const int* el, int n) {
  Summary s;
  for (int e = 0; e < n; ++e) {
    if (el[4 * e] == -1) continue;
    ++s.live;
    s.volume += volume_of(el + 4 * e);
    s.min_shape = std::min(s.min_shape, shape_of(el + 4 * e));
  }
  return s;
}

// The mesh is sound: every element positive, every face used at most
// twice, the boundary the given one.
void expect_sound(const int* el, int n, const std::set<Face>& bdry) {
  for (int e = 0; e < n; ++e) {
    if (el[4 * e] == -1) continue;
    // A fatal assertion leaves this helper but not the test that called it, so the caller goes on
    // with its later checks even when the mesh is unsound.
    ASSERT_GT(shape_of(el + 4 * e), 0.0) << "element " << e;
  }
  auto uses = face_uses(el, n);
  for (auto& [f, c] : uses) ASSERT_LE(c, 2);
  EXPECT_EQ(boundary_of(uses), bdry);
}

TEST_F(Msh3DShape, SmoothingMovesOnlyFreeNodesAndInvertsNothing) {
  kt::TetMesh m = kt::jittered_cube(5, 0.25, 17);
  int* el = kt::load(m);
  const int ne = static_cast<int>(m.elems.size() / 4);
  const int nn = static_cast<int>(m.pts.size());
  Summary before = summarize(el, ne);
  ASSERT_GT(before.min_shape, 0.0);
  Msh3DSmooth(nn, m.bdr, ne, el);
  // The generator puts the boundary nodes first, so indices below m.bdr are the fixed ones. They
  // are compared exactly, as a node that is left alone must keep every bit of its coordinates.
  for (int i = 0; i < m.bdr; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(msh3d::node_list[i].coord[k], m.pts[i][k]);
  int moved = 0;
  for (int i = m.bdr; i < nn; ++i)
    if (msh3d::node_list[i].coord[0] != m.pts[i][0]) ++moved;
  EXPECT_GT(moved, 0);
  Summary after = summarize(el, ne);
  EXPECT_GE(after.min_shape, before.min_shape);
  // With the boundary fixed, the signed volumes add up to the unit cube wherever the inner nodes
  // go, inverted elements included. This sum therefore checks the boundary and the connectivity,
  // and the loop over the shapes below is what rules out inversion.
  EXPECT_NEAR(after.volume, 1.0, 1e-12);
  for (int e = 0; e < ne; ++e) ASSERT_GT(shape_of(el + 4 * e), 0.0);
  // Every node's element list names the elements around it.
  int entries = 0;
  for (int i = 0; i < nn; ++i)
    for (Msh3DAdjElem a = msh3d::node_list[i].elems; a; a = a->next) {
      ++entries;
      const int* e = el + 4 * a->elem;
      ASSERT_TRUE(e[0] == i || e[1] == i || e[2] == i || e[3] == i);
    }
  // Each element belongs in the lists of its four nodes, so the total is 4 * ne. Together with the
  // membership check above, a missing entry shows as a wrong count.
  EXPECT_EQ(entries, 4 * ne);
  utl_free(el);
}

// Each smoothing gives back the element lists of the one before and makes
// them again: the lists come out the same, call after call, whether the
// pool's records are all given back (and handed out again in address
// order) or one is still held elsewhere (and stays untouched).
TEST_F(Msh3DShape, SmoothingMakesTheSameElementListsEachCall) {
  using Entry = std::array<int, 5>;
  for (bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "a record held" : "no record held");
    kt::TetMesh m = kt::jittered_cube(4, 0.25, 3);
    int* el = kt::load(m);
    const int ne = static_cast<int>(m.elems.size() / 4);
    const int nn = static_cast<int>(m.pts.size());
    Msh3DAdjElem held = nullptr;
    if (hold) {
      // The record is taken before the first smoothing, so it is in use during every call of this
      // round. The marks 77 and 78 are read back at the end to show that it was neither reused nor
      // overwritten.
      held = Msh3DAdjElemAlloc();
      held->elem = 77;
      held->verts[3] = 78;
    }
    // The snapshot stores contents in list order, not addresses, because a later call may build an
    // equal list from other records. The set of addresses is local to one snapshot and catches a
    // record linked twice.
    auto lists = [&]() {
      std::vector<std::vector<Entry>> out(static_cast<size_t>(nn));
      std::set<Msh3DAdjElem> records;
      for (int i = 0; i < nn; ++i)
        for (Msh3DAdjElem a = msh3d::node_list[i].elems; a; a = a->next) {
          out[static_cast<size_t>(i)].push_back({a->elem, a->verts[0], a->verts[1], a->verts[2], a->verts[3]});
          EXPECT_TRUE(records.insert(a).second) << "a record in two places";
          EXPECT_NE(a, held);
        }
      EXPECT_EQ(records.size(), 4u * static_cast<size_t>(ne));
      return out;
    };
    // Passing nn as the number of fixed nodes leaves none free to move, so this call gives the
    // reference lists on the untouched coordinates.
    Msh3DSmooth(nn, nn, ne, el);
    const auto first = lists();
    for (int call = 0; call < 3; ++call) {
      // Call 1 frees the inner nodes and so may move them. The lists hold element and node numbers
      // but no coordinates, so they must still equal the first ones.
      Msh3DSmooth(nn, call == 1 ? m.bdr : nn, ne, el);
      ASSERT_EQ(lists(), first) << "call " << call;
    }
    for (int i = 0; i < nn; ++i)
      for (const Entry& x : first[static_cast<size_t>(i)]) {
        // An entry is the element number followed by its four nodes, and the nodes must be in the
        // element's own order, not merely the same set.
        const int* e = el + 4 * x[0];
        ASSERT_TRUE(std::equal(e, e + 4, x.begin() + 1));
      }
    if (hold) {
      EXPECT_EQ(held->elem, 77);
      EXPECT_EQ(held->verts[3], 78);
    }
    utl_free(el);
    reset();
  }
}

// Boundary tables of a mesh: its faces used once, and their edges.
void boundary_tables(const std::set<Face>& bdry, VmxHashFaceTable* ft, VmxHashEdgeTable* et) {
  *ft = VmxNewHashFaceTable();
  *et = VmxNewHashEdgeTable();
  // The running number of the face is the key for the face and for its three edges. An edge
  // between two boundary faces is inserted once from each, under both numbers. The caller owns the
  // two new tables and frees them.
  int i = 0;
  for (const Face& f : bdry) {
    VmxHashFaceInsert(*ft, i, f[0], f[1], f[2]);
    VmxHashEdgeInsert(*et, i, f[0], f[1]);
    VmxHashEdgeInsert(*et, i, f[1], f[2]);
    VmxHashEdgeInsert(*et, i, f[2], f[0]);
    ++i;
  }
}

TEST_F(Msh3DShape, SwapsKeepVolumeBoundaryAndMinimumShape) {
  kt::TetMesh m = kt::jittered_cube(6, 0.45, 5);
  int* el = kt::load(m);
  int ne = static_cast<int>(m.elems.size() / 4);
  // The swaps take the addresses of ne, el and shape because a face swap lengthens the arrays.
  // Pointers into either array must not be kept across such a call.
  auto* shape = static_cast<double*>(utl_calloc(static_cast<unsigned>(ne), sizeof(double)));
  const std::set<Face> bdry = boundary_of(face_uses(el, ne));
  VmxHashFaceTable bft;
  VmxHashEdgeTable bet;
  boundary_tables(bdry, &bft, &bet);
  Summary s0 = summarize(el, ne);
  ASSERT_GT(s0.min_shape, 0.0);
  ASSERT_LE(s0.min_shape, 0.4) << "the cube must hold poor elements";
  expect_sound(el, ne, bdry);

  Msh3DTetShape(ne, el, shape, 0);
  const int ne0 = ne;
  Msh3DTetFaceSwap(msh3d::node_list, bft, &ne, &el, &shape);
  // A face swap turns two elements into three: two slots are overwritten and one is appended, so
  // ne grows by one for each swap.
  EXPECT_GT(ne, ne0) << "some face swaps";
  Summary s1 = summarize(el, ne);
  EXPECT_NEAR(s1.volume, s0.volume, 1e-12 * s0.volume);
  EXPECT_GE(s1.min_shape, s0.min_shape);
  expect_sound(el, ne, bdry);
  // No slot is skipped here, since the mesh started without removed elements and a face swap
  // removes none.
  for (int e = 0; e < ne; ++e) ASSERT_DOUBLE_EQ(shape[e], shape_of(el + 4 * e));

  Msh3DTetShape(ne, el, shape, 0);
  const int ne1 = ne;
  // The edge swap works in place, so the old array is needed to tell slots it removed from slots
  // that were already empty.
  std::vector<int> copy(el, el + 4 * ne);
  Msh3DTetEdgeSwap(msh3d::node_list, bet, &ne, &el, &shape);
  EXPECT_EQ(ne, ne1);
  int deleted = 0;
  for (int e = 0; e < ne; ++e) deleted += el[4 * e] == -1 && copy[4 * e] != -1;
  Summary s2 = summarize(el, ne);
  EXPECT_GT(deleted, 0) << "some edge swaps";
  // An edge swap turns three elements into two and marks the third slot with -1. The array length
  // stays the same while the live count drops by one for each swap.
  EXPECT_EQ(s2.live, s1.live - deleted);
  EXPECT_NEAR(s2.volume, s0.volume, 1e-12 * s0.volume);
  EXPECT_GE(s2.min_shape, s1.min_shape);
  expect_sound(el, ne, bdry);

  VmxHashFaceFree(bft);
  VmxHashEdgeFree(bet);
  utl_free(el);
  utl_free(shape);
}

// ---- The swaps step by step, as a reference ----

const int kTetFaces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
// Pairs of local node numbers, one row for each edge. Element (7, 3, 9, 4) gives 7-3, 3-9, 9-7,
// 7-4, 3-4 and 9-4.
const int kTetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

// Candidate conflicts by comparing every pair: for each standing i, each
// standing later j sharing an element loses when i's new minimum is at
// least its own, else i loses and the next i follows.
template <class Cand>
void resolve_pairwise(std::vector<Cand>& c, int per) {
  // The result depends on the order. Take minima 0.4, 0.3 and 0.5, where the first candidate
  // shares elements with both others. It strikes the second, then loses to the third, and the
  // second stays struck even if it does not touch the third. One candidate is left where two could
  // have stood.
  for (size_t i = 0; i < c.size(); ++i) {
    if (!c[i].flag) continue;
    for (size_t j = i + 1; j < c.size(); ++j) {
      if (!c[j].flag) continue;
      bool shared = false;
      for (int a = 0; a < per; ++a)
        for (int b = 0; b < per; ++b) shared = shared || c[i].elem[a] == c[j].elem[b];
      if (!shared) continue;
      // On a tie the earlier candidate stands.
      if (c[i].min_shape >= c[j].min_shape) {
        c[j].flag = 0;
      } else {
        c[i].flag = 0;
        // A candidate that has just lost must not strike any later ones, so its round ends here.
        break;
      }
    }
  }
}

// A standing candidate's first two new elements replace its first two.
template <class Cand>
void put_first_two(const Cand& c, std::vector<int>& el, std::vector<double>& shape) {
  // Writing into the old slots keeps the element numbers held by other candidates valid. Conflicts
  // have to be resolved before this, otherwise two candidates could write to the same slot.
  for (int k = 0; k < 2; ++k) {
    std::copy(c.new_elem[k], c.new_elem[k] + 4, &el[4 * c.elem[k]]);
    shape[c.elem[k]] = c.shape[k];
  }
}

// The face swap as its steps read: the listing of all faces, each listed
// face retrieved and judged in listing order, conflicts by pairs.
void face_swap_by_steps(VmxHashFaceTable bft, int* ne, std::vector<int>& el,
                        std::vector<double>& shape) {
  // The face table receives just the faces that are not on the boundary, while the edge table
  // takes all the edges of live elements, because the check of a candidate is given that table as
  // well.
  VmxHashFaceTable ft = VmxNewHashFaceTable();
  VmxHashEdgeTable et = VmxNewHashEdgeTable();
  for (int e = 0; e < *ne; ++e) {
    const int* n = &el[4 * e];
    if (n[0] == -1) continue;
    for (auto& f : kTetFaces)
      if (VmxHashFaceSame(bft, n[f[0]], n[f[1]], n[f[2]]) == -1)
        VmxHashFaceInsert(ft, e, n[f[0]], n[f[1]], n[f[2]]);
    for (auto& g : kTetEdges) VmxHashEdgeInsert(et, e, n[g[0]], n[g[1]]);
  }
  int nf = 0, *list = nullptr;
  // Each listed face takes four ints, with its nodes at offsets 1 to 3. The list belongs to the
  // caller and is freed once the candidates are collected.
  VmxHashFaceRetrieveAll(ft, &nf, &list);
  std::vector<SwapFace> cand;
  for (int pos = 0; pos < nf; ++pos) {
    int keys[2];
    // A swap needs exactly two elements at the face. Faces with one element, or with three or more
    // because of copies, are passed over.
    if (VmxHashFaceRetrieve(ft, keys, list[4 * pos + 1], list[4 * pos + 2], list[4 * pos + 3]) != 2)
      continue;
    SwapFace c{};
    // All candidates are judged on the mesh as it was before any swap. Applying one inside this
    // loop would change the elements and shapes that the later ones are measured against.
    if (Msh3DTetCheckFaceSwap(msh3d::node_list, list, pos, el.data(), shape.data(), keys[0],
                              keys[1], et, &c))
      cand.push_back(c);
  }
  utl_free(list);
  resolve_pairwise(cand, 2);
  for (const SwapFace& c : cand) {
    if (!c.flag) continue;
    put_first_two(c, el, shape);
    // The third element goes to the end in candidate order. The test compares whole arrays, so
    // this order is part of the expected result.
    el.insert(el.end(), c.new_elem[2], c.new_elem[2] + 4);
    shape.push_back(c.shape[2]);
    ++*ne;
  }
  VmxHashFaceFree(ft);
  VmxHashEdgeFree(et);
}

// The element count comes in by value, unlike in the face swap, because this swap leaves the array
// length as it is.
void edge_swap_by_steps(VmxHashEdgeTable bet, int ne, std::vector<int>& el,
                        std::vector<double>& shape) {
  VmxHashEdgeTable et = VmxNewHashEdgeTable();
  for (int e = 0; e < ne; ++e) {
    const int* n = &el[4 * e];
    if (n[0] == -1) continue;
    for (auto& g : kTetEdges)
      if (VmxHashEdgeSame(bet, n[g[0]], n[g[1]]) == -1) VmxHashEdgeInsert(et, e, n[g[0]], n[g[1]]);
  }
  int nl = 0, *list = nullptr;
  VmxHashEdgeRetrieveAll(et, &nl, &list);
  std::vector<SwapEdge> cand;
  for (int pos = 0; pos < nl; ++pos) {
    int keys[3];
    // Exactly three elements must surround the edge. The listing uses three ints for each edge,
    // with the end nodes at offsets 1 and 2.
    if (VmxHashThreeEdgeRetrieve(et, keys, list[3 * pos + 1], list[3 * pos + 2]) != 3) continue;
    SwapEdge c{};
    if (Msh3DTetCheckEdgeSwap(msh3d::node_list, list, pos, el.data(), shape.data(), 3, keys, &c))
      cand.push_back(c);
  }
  utl_free(list);
  resolve_pairwise(cand, 3);
  for (const SwapEdge& c : cand) {
    if (!c.flag) continue;
    put_first_two(c, el, shape);
    // All four nodes of the third slot become -1, not just the first, since the test compares the
    // complete array with the one the swap leaves.
    std::fill(&el[4 * c.elem[2]], &el[4 * c.elem[2]] + 4, -1);
  }
  VmxHashEdgeFree(et);
}

// Where candidates overlap, which one stands depends on the listing order;
// both swaps give exactly what their steps give taken one by one: on small
// cubes, on one whose tables outgrow a huge page, and on one with removed
// elements and copies of others (faces held by three elements or more,
// edges by four or more, faces and edges a copy makes shared).
TEST_F(Msh3DShape, SwapsGiveWhatTheirStepsGive) {
  struct Case {
    int n;
    unsigned seed;
    int copy_every;  // every such element appended once more; 0: none
    int drop_every;  // every such element removed (-1 in its nodes); 0: none
  };
  for (const Case& cs : {Case{6, 5, 0, 0}, Case{6, 8, 0, 0}, Case{22, 3, 0, 0},
                         Case{7, 11, 9, 13}}) {
    SCOPED_TRACE(testing::Message() << "n " << cs.n << " seed " << cs.seed);
    kt::TetMesh m = kt::jittered_cube(cs.n, 0.45, cs.seed);
    const size_t n_orig = m.elems.size() / 4;
    // The bound is the original count, so the appended copies are not copied again. With
    // copy_every at 0 the condition fails at once, which also keeps a step of zero from looping
    // forever.
    for (size_t e = 0; cs.copy_every && e < n_orig; e += static_cast<size_t>(cs.copy_every))
      for (int k = 0; k < 4; ++k) m.elems.push_back(m.elems[4 * e + static_cast<size_t>(k)]);
    // Removal starts at element 5 and runs over the copies as well: with a step of 13 it takes 5,
    // 18, 31 and so on. It comes after the copying, so no removed element is duplicated.
    for (size_t e = 5; cs.drop_every && e < m.elems.size() / 4; e += static_cast<size_t>(cs.drop_every))
      std::fill(m.elems.begin() + static_cast<std::ptrdiff_t>(4 * e),
                m.elems.begin() + static_cast<std::ptrdiff_t>(4 * e + 4), -1);
    int* el = kt::load(m);
    int ne = static_cast<int>(m.elems.size() / 4);
    auto* shape = static_cast<double*>(utl_calloc(static_cast<unsigned>(ne), sizeof(double)));
    VmxHashFaceTable bft;
    VmxHashEdgeTable bet;
    boundary_tables(boundary_of(face_uses(el, ne)), &bft, &bet);
    Msh3DTetShape(ne, el, shape, 0);

    // The reference gets its own copies before the swap changes the arrays. Both runs then start
    // from the same elements and shapes and read the same nodes and boundary table.
    std::vector<int> ref_el(el, el + 4 * ne);
    std::vector<double> ref_shape(shape, shape + ne);
    int ref_ne = ne;
    face_swap_by_steps(bft, &ref_ne, ref_el, ref_shape);
    Msh3DTetFaceSwap(msh3d::node_list, bft, &ne, &el, &shape);
    // The counts are compared first because the vectors built below take their length from ne.
    ASSERT_EQ(ne, ref_ne);
    ASSERT_EQ(std::vector<int>(el, el + 4 * ne), ref_el);
    // The shapes are compared for exact equality, without a tolerance: both ways must measure the
    // same nodes in the same order.
    ASSERT_EQ(std::vector<double>(shape, shape + ne), ref_shape);
    // The table the swap leaves is the one a fresh measure makes: the mesher
    // does not measure again between the swaps.
    std::vector<double> fresh(shape, shape + ne);
    Msh3DTetShape(ne, el, fresh.data(), 0);
    ASSERT_EQ(std::vector<double>(shape, shape + ne), fresh);

    Msh3DTetShape(ne, el, shape, 0);
    // Just the reference shapes are refreshed. The reference elements carry on from the face swap,
    // having been shown equal to the real ones above.
    ref_shape.assign(shape, shape + ne);
    edge_swap_by_steps(bet, ne, ref_el, ref_shape);
    Msh3DTetEdgeSwap(msh3d::node_list, bet, &ne, &el, &shape);
    ASSERT_EQ(std::vector<int>(el, el + 4 * ne), ref_el);
    ASSERT_EQ(std::vector<double>(shape, shape + ne), ref_shape);
    // Starting from a copy of the current table means that a slot the measure leaves unwritten
    // still compares equal.
    fresh.assign(shape, shape + ne);
    Msh3DTetShape(ne, el, fresh.data(), 0);
    ASSERT_EQ(std::vector<double>(shape, shape + ne), fresh);

    VmxHashFaceFree(bft);
    VmxHashEdgeFree(bet);
    utl_free(el);
    utl_free(shape);
    reset();
  }
}

TEST_F(Msh3DShape, GoodMeshesAndBoundariesAreLeftAlone) {
  // Without jitter every element of the cube is above 0.5: no swap at all.
  kt::TetMesh m = kt::jittered_cube(3, 0.0, 1);
  int* el = kt::load(m);
  int ne = static_cast<int>(m.elems.size() / 4);
  auto* shape = static_cast<double*>(utl_calloc(static_cast<unsigned>(ne), sizeof(double)));
  Msh3DTetShape(ne, el, shape, 0);
  for (int e = 0; e < ne; ++e) ASSERT_GT(shape[e], 0.5);
  std::vector<int> copy(el, el + 4 * ne);
  VmxHashFaceTable bft;
  VmxHashEdgeTable bet;
  boundary_tables(boundary_of(face_uses(el, ne)), &bft, &bet);
  Msh3DTetFaceSwap(msh3d::node_list, bft, &ne, &el, &shape);
  Msh3DTetEdgeSwap(msh3d::node_list, bet, &ne, &el, &shape);
  // The vector is built with ne as it stands after both swaps, so an appended element would show
  // as a difference in length.
  EXPECT_EQ(std::vector<int>(el, el + 4 * ne), copy);
  VmxHashFaceFree(bft);
  VmxHashEdgeFree(bet);
  utl_free(el);
  utl_free(shape);
}

// Two flat elements on the two sides of one face.
struct TwoOnAFace {
  int* el;
  double* shape;
  int ne = 2;
  TwoOnAFace(double h) {
    // The shared face is an equilateral triangle with unit sides, and nodes 3 and 4 lie above and
    // below its centre at distance h. A small h makes both elements flat and the edge between the
    // two apexes short.
    kt::Msh3DState::nodes({{0, 0, 0}, {1, 0, 0}, {0.5, 0.8660254, 0}, {0.5, 0.2886751, h},
                           {0.5, 0.2886751, -h}});
    el = static_cast<int*>(utl_malloc(8 * sizeof(int)));
    // The second element lists nodes 1 and 0 in exchanged order, because its apex is below the
    // face and it would otherwise be inverted.
    const int e[8] = {0, 1, 2, 3, 1, 0, 2, 4};
    std::copy(e, e + 8, el);
    shape = static_cast<double*>(utl_calloc(2, sizeof(double)));
    Msh3DTetShape(2, el, shape, 0);
  }
  ~TwoOnAFace() {
    utl_free(el);
    utl_free(shape);
  }
};

TEST_F(Msh3DShape, FaceSwapTwoIntoThree) {
  VmxHashFaceTable none = VmxNewHashFaceTable();
  {
    TwoOnAFace t(0.1);
    Msh3DTetFaceSwap(msh3d::node_list, none, &t.ne, &t.el, &t.shape);
    ASSERT_EQ(t.ne, 3);
    double vol = 0;
    for (int e = 0; e < 3; ++e) {
      EXPECT_GT(t.shape[e], 0.255);
      vol += volume_of(t.el + 4 * e);
      // The three new elements surround the edge between the old apexes, so each must hold both
      // node 3 and node 4.
      EXPECT_TRUE(std::count(t.el + 4 * e, t.el + 4 * e + 4, 3) && std::count(t.el + 4 * e, t.el + 4 * e + 4, 4));
    }
    // Two pyramids of base area 0.4330127 and height 0.1 give about 0.0288675. The tolerance is
    // 1e-7 because the coordinates are written with seven decimals.
    EXPECT_NEAR(vol, 2 * 0.4330127 * 0.1 / 3, 1e-7);
  }
  Msh3DNodeFreeAll();
  {
    TwoOnAFace t(0.3);  // both above 0.4
    Msh3DTetFaceSwap(msh3d::node_list, none, &t.ne, &t.el, &t.shape);
    EXPECT_EQ(t.ne, 2);
  }
  Msh3DNodeFreeAll();
  {
    TwoOnAFace t(0.1);  // the shared face on the boundary table
    VmxHashFaceTable b = VmxNewHashFaceTable();
    // The face is entered as 2, 0, 1 although the element lists it as 0, 1, 2, so the lookup must
    // not depend on which node comes first.
    VmxHashFaceInsert(b, 0, 2, 0, 1);
    Msh3DTetFaceSwap(msh3d::node_list, b, &t.ne, &t.el, &t.shape);
    EXPECT_EQ(t.ne, 2);
    VmxHashFaceFree(b);
  }
  VmxHashFaceFree(none);
}

// Three needle elements around the edge (0, 0, -h)-(0, 0, h), scaled.
struct ThreeOnAnEdge {
  int* el;
  double* shape;
  int ne = 3;
  ThreeOnAnEdge(double h, double scale) {
    std::vector<std::vector<double>> p = {{0, 0, -h * scale}, {0, 0, h * scale}};
    for (int i = 0; i < 3; ++i)
      p.push_back({scale * std::cos(2 * M_PI * i / 3), scale * std::sin(2 * M_PI * i / 3), 0});
    kt::Msh3DState::nodes(p);
    el = static_cast<int*>(utl_malloc(12 * sizeof(int)));
    for (int i = 0; i < 3; ++i) {
      // Each element joins the common edge 0-1 to two neighbouring ring nodes. The modulo closes
      // the ring: i = 2 gives nodes 4 and 2.
      int e[4] = {0, 1, 2 + i, 2 + (i + 1) % 3};
      // Exchanging the ends of the common edge turns an inverted element positive without changing
      // which nodes it has.
      if (t4_elem_flavor(p[e[0]].data(), p[e[1]].data(), p[e[2]].data(), p[e[3]].data()) == 2)
        std::swap(e[0], e[1]);
      std::copy(e, e + 4, el + 4 * i);
    }
    shape = static_cast<double*>(utl_calloc(3, sizeof(double)));
    Msh3DTetShape(3, el, shape, 0);
  }
  ~ThreeOnAnEdge() {
    utl_free(el);
    utl_free(shape);
  }
};

TEST_F(Msh3DShape, EdgeSwapThreeIntoTwo) {
  VmxHashEdgeTable none = VmxNewHashEdgeTable();
  struct Case {
    double h, scale;
    bool swapped;
    const char* what;
  } cases[] = {
      {2.0, 1.0, true, "needles around the edge"},
      {1.0, 1.0, false, "all three above 0.5"},
      {2.0, 0.01, false, "new volume below 1e-5"},
  };
  // The ring triangle has area 3 * sqrt(3) / 4, about 1.299. With h = 2 the whole body has volume
  // 2 * 1.299 * 2 / 3, about 1.732, or 0.866 for each of the two new elements. A scale of 0.01
  // multiplies this by 1e-6, leaving about 8.7e-7 each, under the limit named in the third case.
  for (const Case& c : cases) {
    ThreeOnAnEdge t(c.h, c.scale);
    Msh3DTetEdgeSwap(msh3d::node_list, none, &t.ne, &t.el, &t.shape);
    EXPECT_EQ(t.ne, 3) << c.what;
    int dead = 0;
    double vol = 0;
    for (int e = 0; e < 3; ++e) {
      if (t.el[4 * e] == -1) {
        ++dead;
        continue;
      }
      EXPECT_GT(shape_of(t.el + 4 * e), 0) << c.what;
      vol += volume_of(t.el + 4 * e);
    }
    EXPECT_EQ(dead, c.swapped ? 1 : 0) << c.what;
    // The total must be the same whether or not the swap happened, so one formula serves all the
    // cases. The tolerance shrinks with the cube of the scale, as the volume does.
    EXPECT_NEAR(vol, 2 * std::sqrt(3.0) * 3 / 4 * c.h / 3 * std::pow(c.scale, 3),
                1e-12 * std::pow(c.scale, 3))
        << c.what;
    Msh3DNodeFreeAll();
  }
  // The edge on the boundary table: left alone.
  ThreeOnAnEdge t(2.0, 1.0);
  VmxHashEdgeTable b = VmxNewHashEdgeTable();
  // The edge is entered as 1-0, so protection must hold for either direction of the edge.
  VmxHashEdgeInsert(b, 0, 1, 0);
  Msh3DTetEdgeSwap(msh3d::node_list, b, &t.ne, &t.el, &t.shape);
  EXPECT_NE(t.el[8], -1);
  EXPECT_NE(t.el[0], -1);
  VmxHashEdgeFree(b);
  VmxHashEdgeFree(none);
}

}  // namespace
