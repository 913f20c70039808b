// Point queries on response records: interpolated values, widened second
// searches, node displacements, element positions, codes and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Att/mrp_query.h"
#include "Elc/elc.h"
#include "Utl/utl_mem.h"
#include "support/mrp_query_form.h"

namespace {

// For a fixed j this is linear in x, y and z, with different coefficients for different j, so
// values returned in the wrong slots do not match.
double linear(double x, double y, double z, int j) {
  return j == 0 ? 1 + 2 * x - y + 0.5 * z : -x + 3 * y + 0.25 * z * (j + 1);
}
double quadratic(double x, double y, double z, int j) {
  return j == 0 ? 2 + x * x + x * y - z * z : 0.5 * y * z - x + j;
}

class MrpQuery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
  // Frees whatever record the test leaves in m. A test that frees one itself must null m or assign
  // a new record, or it would be freed twice.
  void TearDown() override { mrpFreeRep(m); }
  elcHandle* m = nullptr;
};

TEST_F(MrpQuery, FieldsTheElementsRepresentComeBackAtRandomPoints) {
  struct Case {
    int type;
    qform::Field field;
    double jitter;
  };
  const Case cases[] = {{18, linear, 0.2}, {9, linear, 0.2}, {19, quadratic, 0}, {10, quadratic, 0}};
  std::mt19937 rng(21);
  // The grid has three cells of 0.5 along each axis, so its side is 1.5 and these limits keep the
  // points just inside.
  std::uniform_real_distribution<float> u(0.001f, 1.499f);
  for (const Case& c : cases) {
    m = qform::grid(3, 0.5, c.type, 3, c.field, c.jitter, 8);
    // Alternating the last argument shows that inside points are found whether or not a second
    // search is allowed.
    for (int k = 0; k < 200; ++k) {
      Elc3DVect p = {u(rng), u(rng), u(rng)};
      float v[3] = {0, 0, 0};
      ASSERT_EQ(mrpQuery(m, p, &m->tol, v, 0, k % 2), 1) << etype_table[c.type].type;
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(v[j], c.field(p.x, p.y, p.z, j), 1e-5) << etype_table[c.type].type;
    }
    mrpFreeRep(m);
    m = nullptr;
  }
}

TEST_F(MrpQuery, APointJustOutsideIsFoundOnTheWidenedSecondSearchOnly) {
  m = qform::grid(2, 1.0, 9, 1, linear);
  const float tol = m->tol;
  const Elc3DVect p = {0.5f, 0.5f, 2.0f + 3 * tol};
  float v[2] = {-9, -9};
  EXPECT_EQ(mrpQueryBasic(m, p, &tol, v, 0, 1), 0);
  EXPECT_EQ(v[0], -9);
  EXPECT_EQ(mrpQuery(m, p, &tol, v, 0, 0), 0);  // one attempt only
  EXPECT_EQ(v[0], -9);
  ASSERT_EQ(mrpQuery(m, p, &tol, v, 0, 1), 1);
  // The widening must not alter the caller's tolerance.
  EXPECT_EQ(tol, m->tol);
  // The value belongs to z = 2, on the face, and not to the slightly higher point that was asked
  // for.
  EXPECT_NEAR(v[0], linear(0.5, 0.5, 2.0, 0), 1e-5);  // at the face point
  EXPECT_EQ(v[1], -9);
  // Farther than ten times tol: nothing.
  const Elc3DVect far = {0.5f, 0.5f, 2.0f + 11 * tol};
  EXPECT_EQ(mrpQuery(m, far, &tol, v, 0, 1), 0);
}

TEST_F(MrpQuery, NodeValuesThenElementValuesInCodeOrder) {
  // Two values per node, one per element node (the field's value 0 plus 10).
  m = qform::grid(1, 1.0, 9, 2, linear);
  m->num_fvs_per_elem = 1;
  m->elem_resp_code = static_cast<int*>(utl_calloc(1, sizeof(int)));
  m->elem_resp_code[0] = 44;
  m->elem_resp = static_cast<elcElemResp*>(utl_calloc(1, sizeof(elcElemResp)));
  elcElemResp& er = m->elem_resp[0];
  er.elem_num = 1;
  er.num_nodes = 8;
  er.real_resp = 1;
  er.resp_value = static_cast<float**>(utl_calloc(8, sizeof(float*)));
  for (int i = 0; i < 8; ++i) {
    const Elc3DVect& c = m->node_info[m->elem_info[0].connectivity[i]].coords;
    er.resp_value[i] = static_cast<float*>(utl_calloc(1, sizeof(float)));
    // The offset of 10 tells the element value from node value 0: at the point queried below the
    // two are 11.375 and 1.375.
    er.resp_value[i][0] = static_cast<float>(linear(c.x, c.y, c.z, 0) + 10);
  }
  int codes[4];
  ASSERT_EQ(mrpRespCodes(m, codes), 3);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 2);
  EXPECT_EQ(codes[2], 44);
  const Elc3DVect p = {0.25f, 0.5f, 0.75f};
  float v[4] = {0, 0, 0, -9};
  ASSERT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 1);
  EXPECT_NEAR(v[0], linear(p.x, p.y, p.z, 0), 1e-5);
  EXPECT_NEAR(v[1], linear(p.x, p.y, p.z, 1), 1e-5);
  EXPECT_NEAR(v[2], linear(p.x, p.y, p.z, 0) + 10, 1e-5);
  EXPECT_EQ(v[3], -9);

  // Element values only.
  for (int i = 0; i < m->num_nodes; ++i) {
    utl_free(m->node_resp[i].resp_value);
  }
  utl_free(m->node_resp);
  utl_free(m->node_resp_code);
  // The freed arrays are nulled and the count set to zero, so neither the queries below nor
  // TearDown touch them again. The element value then moves from slot 2 to slot 0.
  m->node_resp = nullptr;
  m->node_resp_code = nullptr;
  m->num_fvs_per_node = 0;
  ASSERT_EQ(mrpRespCodes(m, codes), 1);
  ASSERT_EQ(mrpQueryBasic(m, p, &m->tol, v, 0, 0), 1);
  EXPECT_NEAR(v[0], linear(p.x, p.y, p.z, 0) + 10, 1e-5);
  EXPECT_NEAR(v[1], linear(p.x, p.y, p.z, 1), 1e-5);  // untouched
}

TEST_F(MrpQuery, DisplacementsOfNodesAtAPointAndAtAPosition) {
  m = qform::grid(2, 1.0, 9, 3, linear);
  // Node (1, 1, 1) is lattice position 13.
  m->node_resp[13].real_resp = 5;
  double disp[3] = {0, 0, 0};
  const float tol = 0.01f;
  // The point is 0.004 from the node, within the tolerance of 0.01. The return value is the node's
  // real_resp, 5 here, and not a plain yes.
  EXPECT_EQ(mrpCloseNodeDisp(m, {1.004f, 1, 1}, &tol, disp, 0, 1), 5);
  EXPECT_NEAR(disp[0], linear(1, 1, 1, 0), 1e-6);
  EXPECT_NEAR(disp[1], linear(1, 1, 1, 1), 1e-6);
  EXPECT_NEAR(disp[2], linear(1, 1, 1, 2), 1e-6);
  double none[3] = {-1, -1, -1};
  EXPECT_EQ(mrpCloseNodeDisp(m, {0.5f, 0.5f, 0.5f}, &tol, none, 0, 1), 0);
  EXPECT_EQ(none[0], -1);
  EXPECT_EQ(mrpCloseNodeDisp(m, {5, 5, 5}, &tol, none, 0, 1), 0);

  // Codes DISPL_X and DISPL_Z only.
  m->node_resp_code[1] = 17;
  double part[3] = {-1, -1, -1};
  int real = -1;
  mrpNodeDisp(m, 13, part, &real);
  EXPECT_EQ(real, 5);
  EXPECT_NEAR(part[0], linear(1, 1, 1, 0), 1e-6);
  // No code supplies the second component any more, so its slot keeps the caller's value.
  EXPECT_EQ(part[1], -1);
  EXPECT_NEAR(part[2], linear(1, 1, 1, 2), 1e-6);
  // Node positions run from 0 to num_nodes - 1, so this is the first one past the end.
  mrpNodeDisp(m, m->num_nodes, part, &real);
  EXPECT_EQ(real, 0);
}

TEST_F(MrpQuery, ElementPositionsByNumber) {
  m = qform::grid(2, 1.0, 9, 0, linear);
  // This entry held number 6, which is why the search for 6 below fails and must leave idx at 7.
  m->elem_info[5].elem_num = 3;  // 3 twice: the first wins
  int idx = -1;
  ASSERT_EQ(mrpElemIndex(m, 3, &idx), 1);
  EXPECT_EQ(idx, 2);
  ASSERT_EQ(mrpElemIndex(m, 8, &idx), 1);
  EXPECT_EQ(idx, 7);
  EXPECT_EQ(mrpElemIndex(m, 6, &idx), 0);
  EXPECT_EQ(idx, 7);
}

// Records read from files may carry more than a query can take.
TEST_F(MrpQuery, RecordsBeyondTheScratchAreRefused) {
  const Elc3DVect p = {0.5f, 0.5f, 0.5f};
  // The two spare slots reveal a write beyond the permitted number of values.
  float v[MRP_MAX_QUERY_VALUES + 2];
  for (float& x : v) x = -9;
  m = qform::grid(1, 1.0, 9, MRP_MAX_QUERY_VALUES + 1, linear);
  EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 0);
  EXPECT_EQ(mrpQueryBasic(m, p, &m->tol, v, 0, 1), 0);
  for (float x : v) EXPECT_EQ(x, -9);
  mrpFreeRep(m);

  m = qform::grid(1, 1.0, 9, MRP_MAX_QUERY_VALUES, linear);
  ASSERT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 1);
  EXPECT_EQ(v[MRP_MAX_QUERY_VALUES], -9);
  for (float& x : v) x = -9;
  // An element that claims more nodes than its type has, one whose type has
  // no class, one naming a node the record does not have.
  elcElemInfo& e = m->elem_info[0];
  int* conn = e.connectivity;
  int big[27];
  // All 27 entries are nodes the record has, so what remains to refuse is the element's type or
  // node count.
  for (int i = 0; i < 27; ++i) big[i] = conn[i % 8];
  e.connectivity = big;
  const int types[] = {9, 11, 10};
  for (int type : types) {
    e.elem_type = type;
    e.num_nodes = 27;
    EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 0);
  }
  e.elem_type = 9;
  e.num_nodes = 8;
  big[3] = m->num_nodes;
  EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 0);
  big[3] = -2;
  EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 0);
  for (float x : v) EXPECT_EQ(x, -9);
  // big lives on the stack, so the record must have its own array back before TearDown frees it.
  e.connectivity = conn;

  // Without the element library's services nothing is found.
  MrpElementServices keep = mrp_element_services;
  mrp_element_services = {nullptr, nullptr, nullptr};
  EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 0);
  // The services are global and later tests need them. The check above is an EXPECT, so a failure
  // there still reaches this line.
  mrp_element_services = keep;
  EXPECT_EQ(mrpQuery(m, p, &m->tol, v, 0, 1), 1);
}

}  // namespace
