/*
 * Checks the translator's outputs against known results: the shell geometry file, the number
 * formatting beneath it, the load case records and the area formulas. A mesh is built in memory or
 * read from a deck, passed on as FEMData, and written by Shell::write, whose returned text is
 * compared whole or cut down to patch headers. The load case tests depend on order: the cases must
 * be in lc before read_brick runs, because reading the deck marks which force nodes were found and
 * leaves the force file that trn_load_case_mrp then turns into one record per case. Console text
 * is caught in out so that failures can show it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Elc/elc.h"
#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "support/ansys_decks.h"
#include "support/tmpdir.h"
#include "trn_files.h"
#include "trn_testing.h"

namespace {

// A mesh given directly: nodes by coordinates, elements as kind and slots.
struct Mesh {
  std::vector<NodeInfo> nodes;
  std::vector<ElemInfo> elems;
  std::vector<int> cm;
  std::vector<FacetInfo> facets;
  // The returned FEMData owns nothing: it points into this mesh's vectors. Call data() again after
  // adding nodes or elements, since a push_back may move the arrays and the counts would be stale.
  FEMData data() {
    FEMData d;
    d.num_node = static_cast<int>(nodes.size());
    d.node_info = nodes.data();
    d.num_elem = static_cast<int>(elems.size());
    d.elem_info = elems.data();
    d.num_cm = static_cast<int>(cm.size());
    d.cm_id = cm.data();
    d.num_facet = static_cast<int>(facets.size());
    d.facet = facets.data();
    return d;
  }
  // Node numbers start at 1 while the slots that elements and cm use start at 0, so slot 8 holds
  // node number 9.
  void node(double x, double y, double z) {
    nodes.push_back(NodeInfo{static_cast<int>(nodes.size()) + 1, 1, x, y, z});
  }
  void elem(int kind, std::vector<int> n) {
    // Value initialisation zeroes the connectivity, so entries of n past ncnt are 0 and not
    // garbage. The list must fit the fixed array; nothing here checks it.
    ElemInfo e{};
    e.type = kind;
    e.ncnt = static_cast<int>(n.size());
    e.mat = 1;
    e.num = static_cast<int>(elems.size()) + 1;
    for (size_t k = 0; k < n.size(); ++k) e.n[k] = n[k];
    elems.push_back(e);
  }
};

// Slots 0 to 3 go round the face z = 0 and 4 to 7 lie straight above them. The tests below rely on
// this order when they name faces by slot.
Mesh unit_brick() {
  Mesh m;
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (auto& c : p) m.node(c[0], c[1], c[2]);
  m.elem(8, {0, 1, 2, 3, 4, 5, 6, 7});
  return m;
}

class Shell : public testing::Test {
 protected:
  // trn_layer is global, so a test would otherwise start with whatever the previous one left in
  // it.
  void SetUp() override { trn_layer = TrnLayer(); }
  // Takes FEMData by value, but its pointers still lead to the caller's arrays, so changes made
  // through them, such as a facet's dir, are visible afterwards. A second call in the same test
  // writes to the same path.
  std::string write(FEMData d) {
    const std::string file = dir.file("part.dat");
    int r = 0;
    out = kt::echoed([&] { r = Trn_ConnToShell(&d, file.c_str()); });
    EXPECT_EQ(r, 1) << out;
    return kt::read_file(file);
  }
  // Patch header lines: "<name>\t<type>\t<retain>".
  static std::vector<std::string> patches(const std::string& geom) {
    std::vector<std::string> v;
    size_t at = 0;
    // Only header lines hold tabs. From the first tab the search steps back to the line start
    // (rfind gives npos on the first line, and npos + 1 is 0) and then resumes at the line end, so
    // a header with two tabs is taken once.
    while ((at = geom.find('\t', at)) != std::string::npos) {
      const size_t b = geom.rfind('\n', at) + 1;
      const size_t e = geom.find('\n', at);
      v.push_back(geom.substr(b, e - b));
      at = e;
    }
    return v;
  }
  kt::TempDir dir;
  std::string out;
};

TEST_F(Shell, SingleTetrahedronGivesFourTriangles) {
  Mesh m;
  m.node(0, 0, 0);
  m.node(1, 0, 0);
  m.node(0, 1, 0);
  m.node(0, 0, 1);
  m.elem(4, {0, 1, 2, 3});
  const std::string geom = write(m.data());
  // The digits in a name are node slots in the order the points follow: face_0_3_1 lists slot 0 (0
  // 0 0), slot 3 (0 0 1) and slot 1 (1 0 0). Taken in that order, the right-hand normal points
  // into the tetrahedron.
  EXPECT_EQ(geom,
            "0.001000  Version_3\n"
            "face_0_3_1\t1\t0\n3\n0 0 0\n0 0 1\n1 0 0\n"
            "face_1_3_2\t1\t0\n3\n1 0 0\n0 0 1\n0 1 0\n"
            "face_2_3_0\t1\t0\n3\n0 1 0\n0 0 1\n0 0 0\n"
            "face_0_1_2\t1\t0\n3\n0 0 0\n1 0 0\n0 1 0\n"
            "END  -1\n");
  EXPECT_NE(out.find("4 Full Faces : \n"), std::string::npos) << out;
  EXPECT_NE(out.find("6 Unique Edges : \n"), std::string::npos) << out;
  EXPECT_NE(out.find("4 Unique Nodes : \n"), std::string::npos) << out;
}

TEST_F(Shell, BrickFaceUnderOneTetrahedronKeepsItsOtherHalf) {
  Mesh m = unit_brick();
  m.node(0.5, 0.5, 2);  // slot 8, above the top face 4 5 6 7
  m.elem(4, {4, 5, 6, 8});
  const std::vector<std::string> p = patches(write(m.data()));
  // 5 brick faces, the other half of the top, 3 tetrahedron faces.
  ASSERT_EQ(p.size(), 9u);
  // The tetrahedron's base 4 5 6 covers one half of the top face along the diagonal 4-6, which
  // leaves the triangle 4 6 7 exposed.
  EXPECT_EQ(std::count(p.begin(), p.end(), "face_4_6_7\t1\t0"), 1);
  for (const std::string& s : p) EXPECT_EQ(s.find("face_6_7_4_5"), std::string::npos) << s;
  // Both halves covered: the quadrilateral and both triangles vanish.
  m.elem(4, {4, 6, 7, 8});
  const std::vector<std::string> q = patches(write(m.data()));
  // Each tetrahedron loses its base to the brick and the face 4 6 8 to its neighbour, so two of
  // its four faces remain: 5 + 2 + 2 = 9.
  EXPECT_EQ(q.size(), 5u + 4u);
}

TEST_F(Shell, TwoBricksShareOneFace) {
  Mesh m = unit_brick();
  // The coordinates are passed by value, so it does no harm that node() grows the vector they are
  // read from.
  for (int k = 4; k < 8; ++k) m.node(m.nodes[k].x, m.nodes[k].y, 2);  // slots 8..11
  m.elem(8, {4, 5, 6, 7, 8, 9, 10, 11});
  m.cm = {0, 1, 2, 3};  // the bottom face
  const std::string geom = write(m.data());
  const std::vector<std::string> p = patches(geom);
  // Two bricks have 12 faces, and the shared one drops out on both sides: 12 - 2 = 10.
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(geom.rfind("0.001000  Version_3\n", 0), 0u);
  EXPECT_EQ(geom.substr(geom.size() - 8), "END  -1\n");
  // The bottom face (0 1 2 3) is retained; a bilinear patch of 2 x 2 points.
  EXPECT_NE(geom.find("face_0_3_2_1\t2\t1\n1 1 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"), std::string::npos)
      << geom;
  // The retain flag is the last character of a header. The side faces of the lower brick have two
  // nodes in cm and stay at 0, so a face is not retained for a partial match.
  EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const std::string& s) { return s.back() == '1'; }), 1);
}

TEST_F(Shell, CallerPatchReplacesTheFacesItCovers) {
  kt::BrickRow row;
  row.bricks = 3;
  FacetInfo f;
  // n and m count cells, not nodes: 1 by 3 cells need the two rows of four node ids filled in
  // below.
  f.n = 1;
  f.m = 3;
  for (int y = 0; y < 2; ++y) {
    f.node_ids.emplace_back();
    for (int i = 0; i <= 3; ++i) f.node_ids.back().push_back(kt::brick_row_node(i, y, 0));
  }
  const std::string deck = dir.write("row.cdb", kt::brick_row_deck(row));
  FILE* fp = std::fopen(deck.c_str(), "r");
  FEMData d;
  d.num_facet = 1;
  d.facet = &f;
  // An ASSERT inside the lambda only leaves the lambda; the test body carries on after it.
  out = kt::echoed([&] {
    ASSERT_EQ(Trn_ReadAnsysCdb(fp, deck.c_str(), &d, 0, nullptr, 0, nullptr, dir.file("row").c_str()), 1);
  });
  std::fclose(fp);
  const std::string geom = write(d);
  const std::vector<std::string> p = patches(geom);
  // Three bricks in a row show 3 * 6 - 2 * 2 = 14 faces. The patch covers the three bottom ones
  // and adds itself, which makes 12.
  ASSERT_EQ(p.size(), 14u - 3u + 1u) << geom;
  EXPECT_EQ(p.back(), "replacement_0\t2\t0");
  // (node 2 - node 0) x (node 1 - node 0) of the outward bottom faces and
  // the grid's (row 0 across) x (column 0 up) both point up.
  EXPECT_EQ(f.dir, 1);
  const size_t at = geom.find("replacement_0\t2\t0\n");
  // The eight points run along x in the outer loop and across y in the inner one, so both rows of
  // a column come before the next column.
  EXPECT_EQ(geom.substr(at),
            "replacement_0\t2\t0\n1 3 4\n"
            "0 0 0\n0 1 0\n1 0 0\n1 1 0\n2 0 0\n2 1 0\n3 0 0\n3 1 0\n"
            "0 1\n0 2\n1 1\n1 2\nEND  -1\n");
}

TEST_F(Shell, UnwritableFileFails) {
  Mesh m = unit_brick();
  FEMData d = m.data();
  // Starts at a value the test does not expect, so the 0 below must come from the call.
  int r = -1;
  out = kt::echoed([&] { r = Trn_ConnToShell(&d, dir.file("no/such.dat").c_str()); });
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("Error opening file\n"), std::string::npos);
}

// A row of bricks along x with fractional coordinates: large enough that
// the geometry file is written in several pieces.
Mesh brick_row(int bricks) {
  Mesh m;
  for (int i = 0; i <= bricks; ++i)
    for (int k = 0; k < 4; ++k) m.node(i * 0.37, (k & 1) * 1.25, (k >> 1) * -2.5e-3);
  for (int e = 0; e < bricks; ++e) {
    // Station i owns slots 4 * i to 4 * i + 3, with bit 0 of k choosing y and bit 1 choosing z.
    // Brick e joins stations e and e + 1.
    const int a = 4 * e, b = 4 * (e + 1);
    m.elem(8, {a, b, b + 1, a + 1, a + 2, b + 2, b + 3, a + 3});
  }
  return m;
}

TEST_F(Shell, LargeFileKeepsEveryPatchWhole) {
  const int bricks = 12000;
  Mesh m = brick_row(bricks);
  const std::string geom = write(m.data());
  ASSERT_GT(geom.size(), size_t{2} << 20);
  // Every patch named face_a_d_c_b lists the points of a, b, d, c as
  // "%g" prints their single-precision coordinates.
  auto g = [](double v) {
    char b[32];
    // Where k >> 1 is 0 the z coordinate is 0 * -2.5e-3, a negative zero, so "-0" is the text
    // expected in the file.
    std::snprintf(b, sizeof b, "%g", static_cast<double>(static_cast<float>(v)));
    return std::string(b);
  };
  size_t at = geom.find('\n') + 1, faces = 0;
  while (geom.compare(at, 5, "face_") == 0) {
    int n[4] = {-1, -1, -1, -1}, type = 0, retain = -1, used = 0;
    // A short copy is enough for one header and spares sscanf the megabytes that follow.
    const std::string head = geom.substr(at, 80);
    // The name gives a, d, c, b, hence the swapped targets n[3] and n[1]. %n does not count
    // towards the 6, so a wrong "1 1 0" line would still return 6 but leave used at 0; the point
    // comparison below then fails.
    ASSERT_EQ(std::sscanf(head.c_str(), "face_%d_%d_%d_%d\t%d\t%d\n1 1 0\n%n", &n[0], &n[3], &n[2],
                          &n[1], &type, &retain, &used),
              6)
        << head;
    EXPECT_EQ(type, 2);
    at += static_cast<size_t>(used);
    // A 2 x 2 patch is stored row by row, a b and then d c, not round the face.
    for (int k : {0, 1, 3, 2}) {
      const NodeInfo& p = m.nodes[static_cast<size_t>(n[k])];
      const std::string line = g(p.x) + " " + g(p.y) + " " + g(p.z) + "\n";
      ASSERT_EQ(geom.compare(at, line.size(), line), 0) << "face " << faces << ": " << geom.substr(at, 40);
      at += line.size();
    }
    ++faces;
  }
  // Four sides per brick plus the two ends: 4 * 12000 + 2 = 48002.
  EXPECT_EQ(faces, size_t{4} * bricks + 2);
  EXPECT_EQ(geom.substr(at), "END  -1\n");
}

TEST_F(Shell, WriteFailureIsReported) {
  if (!kt::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // One brick fails when the file is closed, a large row at its first
  // full piece.
  for (int bricks : {1, 12000}) {
    Mesh m = brick_row(bricks);
    FEMData d = m.data();
    int r = -1;
    out = kt::echoed([&] { r = Trn_ConnToShell(&d, "/dev/full"); });
    EXPECT_EQ(r, 0) << bricks;
    // The message is 19 characters long with its newline. Without this check a shorter echo would
    // wrap the unsigned subtraction and make substr throw.
    ASSERT_GE(out.size(), 19u);
    EXPECT_EQ(out.substr(out.size() - 19), "Error opening file\n") << bricks;
  }
}

TEST(TrnOutput, NumbersAsPrintfWritesThem) {
  // The values sit at the edges of "%g": 999999.5 rounds up to 1e+06 and so changes notation,
  // 2.5e-310 is subnormal, and -0.0 keeps its sign.
  const double values[] = {0.0, -0.0, 1.0, -1.5, 0.1, static_cast<double>(0.1f), 1e-5, 1.23456789e-4,
                           123456.5, 999999.5, 1234567.0, 2.5e-310, -1e300, 3.0e38,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  const int ints[] = {0, -1, 7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  kt::TempDir dir;
  const std::string file = dir.file("numbers.txt");
  TrnOut out;
  ASSERT_EQ(trn_out_open(&out, file, true), 1);
  std::string want;
  char b[64];
  for (double v : values) {
    trn_put_g(&out, v, "  ");
    std::snprintf(b, sizeof b, "%g  ", v);
    want += b;
  }
  for (int v : ints) {
    trn_put_int(&out, v, "\n");
    std::snprintf(b, sizeof b, "%d\n", v);
    want += b;
  }
  // The file must be closed before it is read back, since output may still be buffered until then.
  ASSERT_EQ(trn_out_close(&out), 1);
  EXPECT_EQ(kt::read_file(file), want);
}

// ---- load cases

class LoadCases : public Shell {
 protected:
  void SetUp() override {
    // The base version must be called by hand, because this override would otherwise skip the
    // trn_layer reset.
    Shell::SetUp();
    elc_Init();  // the element classes, as at program start
  }
  // One unit brick read from a deck: the force file under "<dir>/lc".
  void read_brick() {
    kt::BrickRow row;
    row.bricks = 1;
    // A nodal force in the deck itself, so that the read has a force to put in the force file.
    row.extra = "F,3,FZ,3\n";
    const std::string deck = dir.write("one.cdb", kt::brick_row_deck(row));
    FILE* fp = std::fopen(deck.c_str(), "r");
    FEMData d;
    out = kt::echoed([&] {
      ASSERT_EQ(Trn_ReadAnsysCdb(fp, deck.c_str(), &d, 0, nullptr, static_cast<int>(lc.size()),
                                 lc.data(), prefix().c_str()),
                1);
    });
    std::fclose(fp);
  }
  std::string prefix() const { return dir.file("lc"); }
  // Returns null if the record cannot be opened; otherwise the caller frees it with mrpFreeRep.
  // With the prefix "lc", case 3 is read from lc_lc_3.mrp.
  elcHandle* record(int number) {
    FILE* fp = std::fopen((prefix() + "_lc_" + std::to_string(number) + ".mrp").c_str(), "r");
    EXPECT_NE(fp, nullptr);
    if (fp == nullptr) return nullptr;
    elcHandle* m = nullptr;
    EXPECT_EQ(mrpRead(fp, 1, &m), 1);
    std::fclose(fp);
    return m;
  }
  std::vector<LoadCaseData> lc;
};

TEST_F(LoadCases, CornerForceBecomesTractionOverItsTributaryArea) {
  NodeForceData top{kt::brick_row_node(0, 0, 1), 0, {0, 0, 3}};
  // No node of the brick has this number, so case 7 must still give a record, but one with zero
  // tractions.
  NodeForceData outside{555, 0, {1, 1, 1}};
  lc = {LoadCaseData{3, 1, {top}}, LoadCaseData{7, 1, {outside}}};
  read_brick();
  ASSERT_EQ(lc[0].forces[0].node_fnd, 1);
  int r = 0;
  out = kt::echoed([&] { r = trn_load_case_mrp(2, lc.data(), prefix().c_str()); });
  ASSERT_EQ(r, 1) << out;
  elcHandle* m = record(3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_elems, 6);
  EXPECT_EQ(m->num_fvs_per_node, 6);
  EXPECT_EQ(std::vector<int>(m->node_resp_code, m->node_resp_code + 6),
            (std::vector<int>{7, 8, 9, 10, 11, 12}));
  float total_fz = 0;
  for (int i = 0; i < m->num_nodes; ++i) {
    const float* v = m->node_resp[i].resp_value;
    // The corner belongs to three unit faces and takes a quarter of each, 0.75 in all, so the
    // force of 3 becomes a traction of 3 / 0.75 = 4.
    const float tz = m->node_resp[i].node_num == lc[0].forces[0].node_id ? 4.0f : 0.0f;
    EXPECT_FLOAT_EQ(v[2], tz) << i;
    EXPECT_EQ(v[0], 0.0f);
    // Entries 0 to 2 of a node are its traction and entry 5 is the z force. On each of the three
    // faces a corner traction of 4 integrates to 4 * 1/4 = 1, so the sum is 3.
    total_fz += v[5];
  }
  // The consistent nodal forces add up to the traction times its area.
  EXPECT_NEAR(total_fz, 3.0f, 1e-4) << out;
  mrpFreeRep(m);
  m = record(7);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < m->num_nodes; ++i) EXPECT_EQ(m->node_resp[i].resp_value[2], 0.0f);
  mrpFreeRep(m);
}

TEST_F(LoadCases, MissingOrUnreadableForceFile) {
  int r = -1;
  out = kt::echoed([&] { r = trn_load_case_mrp(0, nullptr, dir.file("none").c_str()); });
  EXPECT_EQ(r, 0);
  // A missing force file returns 0 without a word, whereas the malformed one below also returns 0
  // but names the file.
  EXPECT_EQ(out, "");
  dir.write("bad_force_bc.mrp", "%+ ansys nodal values\n1 2\n");
  out = kt::echoed([&] { r = trn_load_case_mrp(0, nullptr, dir.file("bad").c_str()); });
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("Cannot read " + dir.file("bad") + "_force_bc.mrp\n"), std::string::npos) << out;
}

TEST(TrnAreas, TriangleAndBilinearQuadrilateral) {
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {2, 1, 0}, d[3] = {0, 1, 0};
  EXPECT_DOUBLE_EQ(TriArea(a, b, c), 1.0);
  EXPECT_NEAR(QuadArea(a, b, c, d), 2.0, 1e-9);
  const double e[3] = {0, 3, 0};  // a trapezoid
  // The parallel sides are 3 long at x = 0 and 1 long at x = 2, so the area is (3 + 1) / 2 * 2 =
  // 4. Unlike the rectangle, this shape has a Jacobian that varies over the face.
  EXPECT_NEAR(QuadArea(a, b, c, e), 4.0, 1e-9);
}

}  // namespace
