// Load cases, fixed nodes and residual crack-face loads of the "-vestro"
// growth loop, over hand-made FE tables and response records written to
// files as the deck translators write them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Elc/elc.h"
#include "Gbl/gbl_fem_convert.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "fem_tables.h"
#include "support/echo_state.h"
#include "support/mrp_query_form.h"
#include "support/tmpdir.h"

namespace {

using Vec = std::array<float, 3>;
// Node values at a point.
using Values = std::function<Vec(float x, float y, float z)>;

// Natural coordinates of the B8 nodes in local order.
const int kB8[8][3] = {{1, -1, -1}, {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
                       {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};

// An ASCII response record of one 8-node brick over [lo, hi] with three
// node values under the given codes.
void write_record(const std::string& path, Vec lo, Vec hi, const Values& v,
                  std::array<int, 3> codes = {7, 8, 9}, float tol = 0.01f) {
  elcHandle* m = qform::make(8, 1, 3, 0);
  m->tol = tol;
  for (int j = 0; j < 3; ++j) m->node_resp_code[j] = codes[j];
  for (int i = 0; i < 8; ++i) {
    Vec p;
    for (int d = 0; d < 3; ++d) p[d] = kB8[i][d] < 0 ? lo[d] : hi[d];
    m->node_info[i].node_num = i + 1;
    m->node_info[i].coords = {p[0], p[1], p[2]};
    m->node_resp[i].node_num = i + 1;
    m->node_resp[i].real_resp = 1;
    const Vec val = v(p[0], p[1], p[2]);
    for (int j = 0; j < 3; ++j) m->node_resp[i].resp_value[j] = val[j];
  }
  qform::set_element(m, 0, 1, 9, {1, 2, 3, 4, 5, 6, 7, 8});
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(mrpWrite(fp, 1, m), 1);
  std::fclose(fp);
  mrpFreeRep(m);
}

Values uniform(Vec t) {
  return [t](float, float, float) { return t; };
}

class VestroLoads : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    elc_Init();
  }
  void TearDown() override {
    t.uninstall();
    kt::GblTest::TearDown();
  }
  // A global node on a mesh vertex.
  int node(float x, float y, float z) {
    const int n = t.node(x, y, z);
    t.nodes[n].ent_id = n + 100;
    return n;
  }
  // The unit square at z = 1 as one 4-node face of a geometry face.
  void unit_square() {
    const int a = node(0, 0, 1), b = node(1, 0, 1), c = node(1, 1, 1), d = node(0, 1, 1);
    const int e = t.elem(9, 1, {a, b, c, d, a, b, c, d});
    t.face(e, 0, {a, b, c, d}, &parent, -1);
  }
  // Applies load case 0 with the given forces from "<dir>/job_kvx_lc_1.mrp".
  int apply(std::vector<NodeForceData> forces) {
    t.install();
    LoadCaseData lc{1, static_cast<int>(forces.size()), forces};
    kt::EchoState keep;
    print_echo = 1;
    echo_file = nullptr;
    testing::internal::CaptureStdout();
    const std::string prefix = dir.file("job_kvx");
    const int r = gbl_fem_apply_load_case(0, &lc, &loads, &count, prefix.c_str());
    out = testing::internal::GetCapturedStdout();
    if (r == 1) {
      got.assign(loads, loads + count);
      utl_free(loads);
    }
    return r;
  }
  // The force of a node (zero when it has no entry).
  Vec force(int n) const {
    for (const FemNodeLoad& l : got)
      if (l.node == n) return {l.force[0], l.force[1], l.force[2]};
    return {0, 0, 0};
  }
  std::string lc_file() const { return dir.file("job_kvx_lc_1.mrp"); }

  kt::FemTables t;
  kt::TempDir dir;
  int parent = 0;  // stands for the geometry face: only its presence counts
  FemNodeLoad* loads = nullptr;
  int count = -1;
  std::vector<FemNodeLoad> got;
  std::string out;
};

TEST_F(VestroLoads, UniformTractionOnTheUnitSquare) {
  unit_square();
  write_record(lc_file(), {-0.5f, -0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, uniform({0, 0, 1}));
  ASSERT_EQ(apply({{0, 1, {0, 0, 1}}}), 1) << out;
  ASSERT_EQ(count, 4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_NEAR(force(n)[2], 0.25f, 1e-6) << n;
    EXPECT_EQ(force(n)[0], 0.0f);
  }
  EXPECT_EQ(out,
            "load_case 0 force sum: 0.000000 0.000000 1.000000\n"
            "     applied force sum: 0.000000 0.000000 1.000000\n");
}

TEST_F(VestroLoads, ScaledToTheCaseTotalComponentByComponent) {
  unit_square();
  write_record(lc_file(), {-0.5f, -0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, uniform({0, 0, 80}));
  // A found node's force counts in the case total only; a force at a node
  // outside the deck is an entry of its own.
  ASSERT_EQ(apply({{0, 1, {0, 0, 100}}, {3, -1, {5, 0, 0}}}), 1) << out;
  ASSERT_EQ(count, 5);
  for (int n = 0; n < 4; ++n) EXPECT_NEAR(force(n)[2], 25.0f, 1e-4) << n;
  const Vec own = force(4 + 3 - 1);
  EXPECT_FLOAT_EQ(own[0], 5.0f);
  EXPECT_FLOAT_EQ(own[2], 0.0f);
  EXPECT_NE(out.find("load_case 0 force sum: 5.000000 0.000000 100.000000\n"), std::string::npos);
  EXPECT_NE(out.find("     applied force sum: 5.000000 0.000000 80.000000\n"), std::string::npos);
}

TEST_F(VestroLoads, CornersWithoutTractionCountAsZero) {
  unit_square();
  // Only the corners at x = 1 lie in the record.
  write_record(lc_file(), {0.5f, -0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, uniform({0, 0, 1}));
  ASSERT_EQ(apply({{0, 1, {0, 0, 0.5f}}}), 1) << out;
  // Bilinear traction 1 at x = 1, 0 at x = 0, integrated exactly.
  EXPECT_NEAR(force(1)[2], 1.0f / 6, 1e-5);
  EXPECT_NEAR(force(2)[2], 1.0f / 6, 1e-5);
  EXPECT_NEAR(force(0)[2], 1.0f / 12, 1e-5);
  EXPECT_NEAR(force(3)[2], 1.0f / 12, 1e-5);
}

TEST_F(VestroLoads, ZeroTractionsLeaveOnlyConcentratedForces) {
  unit_square();
  write_record(lc_file(), {-0.5f, -0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, uniform({0, 0, 0}));
  ASSERT_EQ(apply({}), 1) << out;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(loads, nullptr);
  ASSERT_EQ(apply({{7, -1, {1, 2, 3}}}), 1) << out;
  ASSERT_EQ(count, 1);
  EXPECT_EQ(got[0].node, 4 + 7 - 1);
  EXPECT_FLOAT_EQ(got[0].force[2], 3.0f);
}

struct FaceCase {
  const char* name;
  std::vector<Vec> pts;  // the face's nodes (corners first when quadratic)
  std::vector<int> order;  // positions of pts in the face's node list
  float area;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class VestroLoadFaces : public VestroLoads, public testing::WithParamInterface<FaceCase> {};

// Each face kind gives corner forces summing to area x traction, spread
// over its corners only.
TEST_P(VestroLoadFaces, CornerForcesSumToTheTotal) {
  const FaceCase& c = GetParam();
  std::vector<int> ns;
  for (const Vec& p : c.pts) ns.push_back(node(p[0], p[1], p[2]));
  std::vector<int> fn(c.order.size());
  for (size_t i = 0; i < c.order.size(); ++i) fn[i] = ns[c.order[i]];
  const int e = t.elem(10, 1, std::vector<int>(20, ns[0]));
  t.face(e, 0, fn, &parent, -1);
  write_record(lc_file(), {-0.5f, -0.5f, 0.5f}, {2.5f, 2.5f, 1.5f}, uniform({0, 0, 2}));
  ASSERT_EQ(apply({{0, 1, {0, 0, 2 * c.area}}}), 1) << out;
  float sum = 0;
  for (const FemNodeLoad& l : got) sum += l.force[2];
  EXPECT_NEAR(sum, 2 * c.area, 1e-4);
  const int corners = c.order.size() == 6 || c.order.size() == 3 ? 3 : 4;
  EXPECT_EQ(count, corners);
  for (const FemNodeLoad& l : got) EXPECT_LT(l.node, corners) << "a mid-side node was loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VestroLoadFaces,
    testing::Values(
        FaceCase{"tri3", {{0, 0, 1}, {2, 0, 1}, {0, 1, 1}}, {0, 1, 2}, 1.0f},
        FaceCase{"tri6",
                 {{0, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0.5f, 1}, {0, 0.5f, 1}},
                 {0, 3, 1, 4, 2, 5}, 1.0f},
        FaceCase{"quad8",
                 {{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1},
                  {1, 0, 1}, {2, 0.5f, 1}, {1, 1, 1}, {0, 0.5f, 1}},
                 {0, 4, 1, 5, 2, 6, 3, 7}, 2.0f}),
    [](const testing::TestParamInfo<FaceCase>& i) { return std::string(i.param.name); });

TEST_F(VestroLoads, RecordsThatCannotBeUsed) {
  unit_square();
  FemNodeLoad* sentinel = reinterpret_cast<FemNodeLoad*>(&parent);
  // No file.
  loads = sentinel;
  count = -7;
  EXPECT_EQ(apply({{0, 1, {0, 0, 1}}}), 0);
  EXPECT_EQ(loads, sentinel);
  EXPECT_EQ(count, -7);
  EXPECT_EQ(out, "");
  // No traction codes.
  write_record(lc_file(), {-0.5f, -0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, uniform({0, 0, 1}), {1, 2, 3});
  EXPECT_EQ(apply({{0, 1, {0, 0, 1}}}), 0);
  EXPECT_EQ(count, -7);
  // Not a record.
  kt::TempDir d2;
  FILE* fp = std::fopen(lc_file().c_str(), "w");
  std::fputs("garbage\n", fp);
  std::fclose(fp);
  EXPECT_EQ(apply({{0, 1, {0, 0, 1}}}), 0);
  EXPECT_NE(out.find("Cannot read load case mrp (" + lc_file() + ")\n"), std::string::npos) << out;
}

// Fixed nodes.

class VestroFixed : public VestroLoads {
 protected:
  int fix(std::vector<Constraint>* list) {
    t.install();
    list->assign(t.nodes.size() + t.snodes.size() + 1, Constraint{-1});
    int n = -1;
    const std::string base = dir.file("job");
    kt::EchoState keep;
    print_echo = 1;
    testing::internal::CaptureStdout();
    const int r = gbl_fem_apply_constraints(base.c_str(), &n, list->data());
    out = testing::internal::GetCapturedStdout();
    list->resize(n);
    return r;
  }
  std::string disp_file() const { return dir.file("job_kvx_disp_bc.mrp"); }
};

TEST_F(VestroFixed, NodesOnTheRecordsNodesAreFixed) {
  // The cube's corners on mesh vertices, an interior node and a corner
  // that is on no mesh entity, then a shell node on a corner.
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) node(float(i), float(j), float(k));
  node(0.5f, 0.5f, 0.5f);
  t.node(1, 1, 1);  // ent_id -1
  t.node(5, 5, 5, &t.snodes);
  t.node(0, 0, 0, &t.snodes);
  write_record(disp_file(), {0, 0, 0}, {1, 1, 1}, uniform({0, 0, 0}), {1, 2, 3});
  std::vector<Constraint> list;
  ASSERT_EQ(fix(&list), 1) << out;
  std::vector<int> ids;
  for (const Constraint& c : list) ids.push_back(c.node_id);
  // Global positions, then the shell node's own number.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(VestroFixed, MissingOrUnmatchedRecords) {
  node(0, 0, 0);
  std::vector<Constraint> list;
  EXPECT_EQ(fix(&list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(out, "");
  write_record(disp_file(), {10, 10, 10}, {11, 11, 11}, uniform({0, 0, 0}), {1, 2, 3});
  EXPECT_EQ(fix(&list), 1);
  EXPECT_TRUE(list.empty());
}

}  // namespace

namespace {

// Residual stresses on the crack faces.

class VestroResidual : public VestroLoads {};

TEST_F(VestroResidual, CrackFacesGetTheirVerticesStresses) {
  kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(cube.ok);
  Face* crack = cube.f[0];
  Face* plain = cube.f[1];
  sas_SetDCface(crack, 1);
  ASSERT_TRUE(sas_FaceIsPartOfCrk(crack));
  int nv = 0;
  red_g_nvf(crack, &nv);
  ASSERT_EQ(nv, 4);
  Vertex* vts[4];
  red_g_vflist(crack, vts, 4);
  std::vector<int> ns;
  for (int i = 0; i < 8; ++i) ns.push_back(node(0, 0, 0));
  const int e = t.elem(10, 1, std::vector<int>(20, 0));
  t.face(e, 3, ns, crack, -1, 1, crack);  // 8-node face: 4 values
  t.face(e, 4, {0, 1, 2, 3}, plain, -1, 1, plain);
  t.face(e, 5, {0, 1, 2}, nullptr, -1);
  t.install();
  // Vertex 2 twice (the first entry counts), vertex 3 not at all, and an
  // entry of a vertex that is on no crack face.
  const std::vector<int> ids{vts[1]->cnt, vts[0]->cnt, vts[2]->cnt, vts[2]->cnt, -5};
  const std::vector<float> resid{10, 20, 30, 40, 50};
  std::vector<float> norm(15, 0.0f);
  for (int k = 0; k < 5; ++k) norm[3 * k] = float(k + 1);
  ResidStressData data{5, ids.data(), resid.data(), norm.data()};
  std::vector<CrackResid> out(num_faces);
  int n = -1;
  // The caller's model is current again afterwards.
  red_setmodel(GEO_MODEL);
  Model* before = nullptr;
  red_getcurrmodel(&before);
  const int depth = red_model_stack.stack_ptr;
  ASSERT_EQ(gbl_fem_apply_residual(&data, &n, out.data()), 1);
  Model* after = nullptr;
  red_getcurrmodel(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(red_model_stack.stack_ptr, depth);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(out[0].elem_id, e);
  EXPECT_EQ(out[0].face, 3);
  EXPECT_EQ(out[0].num_node, 4);
  EXPECT_FLOAT_EQ(out[0].face_tract[0], 20.0f);
  EXPECT_FLOAT_EQ(out[0].face_tract[1], 10.0f);
  EXPECT_FLOAT_EQ(out[0].face_tract[2], 30.0f);
  EXPECT_FLOAT_EQ(out[0].face_tract[3], 0.0f);
  // The normal of the last matching vertex's entry.
  EXPECT_FLOAT_EQ(out[0].norm[0], 3.0f);
}

}  // namespace
