// The growth, solver and ANSYS settings of the automatic loops: defaults,
// the batch setters and readers, the completion of the per-step lists and
// the rounding of lengths into pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_testing.h"
#include "Utl/utl_mem.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Puts the program-wide settings back as a fresh program has them.
class AutoProp : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    auto_prop = DgbAutoProp();
    auto_FEM = DgbRunFEM();
    model_selected = ZAM_selected = FEM_selected = 0;
  }
  void TearDown() override {
    auto_prop = DgbAutoProp();
    model_selected = ZAM_selected = FEM_selected = 0;
    kt::GblTest::TearDown();
  }
  kt::TempDir dir;
};

std::vector<float> ext_list(const DgbAutoProp& p, int n) {
  return std::vector<float>(p.max_ext_values, p.max_ext_values + n);
}
std::vector<int> elem_list(const DgbAutoProp& p, int n) {
  return std::vector<int>(p.num_elems, p.num_elems + n);
}

TEST(NearestInt, HalfRoundsDownAndZeroGivesZero) {
  struct Case {
    double length, size;
    int want;
  };
  for (const Case& c : {Case{10, 4, 2}, Case{10.4, 4, 3}, Case{0, 4, 0}, Case{10, 0, 0},
                        Case{9, 3, 3}, Case{1, 3, 0}, Case{2, 3, 1}})
    EXPECT_EQ(nearest_int(c.length, c.size), c.want) << c.length << " / " << c.size;
}

TEST(CompleteLists, OptionsFillTheStepsPastTheGivenValues) {
  struct Case {
    const char* name;
    int steps, ext_opt;
    float slope;
    std::vector<float> ext, want_ext;
    int elem_opt;
    float elem_slope;
    std::vector<int> elems, want_elems;
  };
  const std::vector<Case> cases = {
      {"linear", 5, 1, 0.01f, {0.02f}, {0.02f, 0.03f, 0.04f, 0.05f, 0.06f},
       0, 0, {10, 12}, {10, 0, 0, 0, 0}},
      {"user", 5, 2, 0, {0.02f, 0.03f}, {0.02f, 0.03f, 0.03f, 0.03f, 0.03f},
       3, 0, {7, 8}, {7, 8, 8, 8, 8}},
      {"constant", 3, 0, 0, {0.5f, 0.7f}, {0.5f, 0.5f, 0.5f}, 1, 0, {6, 9}, {6, 6, 6}},
      {"elem_linear", 3, 9, 0, {0.5f}, {0.5f}, 2, 1.5f, {10}, {10, 11, 13}},
      {"elem_zero", 3, 0, 0, {0.1f}, {0.1f, 0.1f, 0.1f}, 0, 0, {10, 12}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DgbAutoProp p;
    p.num_steps = c.steps;
    p.max_ext_opt = c.ext_opt;
    p.max_slope = c.slope;
    DgbAutoPropSetMaxExt(&p, int(c.ext.size()), c.ext.data());
    p.num_elem_opt = c.elem_opt;
    p.elem_slope = c.elem_slope;
    DgbAutoPropSetNumElems(&p, int(c.elems.size()), c.elems.data());
    gbl_auto_CompleteLists(&p);
    ASSERT_GE(p.max_ext_size, int(c.want_ext.size()));
    ASSERT_GE(p.num_elems_size, int(c.want_elems.size()));
    const std::vector<float> got = ext_list(p, int(c.want_ext.size()));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.want_ext[i]) << i;
    EXPECT_EQ(elem_list(p, int(c.want_elems.size())), c.want_elems);
    EXPECT_EQ(p.n_max_values, int(c.ext.size()));  // the counts keep the given numbers
    EXPECT_EQ(p.n_elem_values, int(c.elems.size()));
  }
}

TEST_F(AutoProp, FirstAcceptedSelectionGivesTheDefaults) {
  auto_prop.num_geom_pts = 3;  // whatever was there is replaced
  DgbAnswerButton("Accept");
  ASSERT_EQ(gbl_auto_CrkGrowth(), 1);
  EXPECT_EQ(model_selected, 1);
  EXPECT_EQ(auto_prop.num_steps, 1);
  EXPECT_EQ(auto_prop.cur_step, 1);
  EXPECT_EQ(auto_prop.num_geom_pts, 24);
  EXPECT_FLOAT_EQ(auto_prop.power, 1.0f);
  EXPECT_FLOAT_EQ(auto_prop.max_ext_values[0], 0.01f);
  EXPECT_EQ(auto_prop.poly_order, 4);
  EXPECT_EQ(auto_prop.num_elems[0], 10);
  EXPECT_FLOAT_EQ(auto_prop.surf_trans, 1.3f);
  EXPECT_FLOAT_EQ(auto_prop.surf_bdry, 0.8f);
  EXPECT_FLOAT_EQ(auto_prop.vol_mesh_trans, 0.45f);
  // Later calls show the values last accepted; cancel returns 0.
  DgbAnswerItem(2, "3");  // steps
  DgbAnswerButton("SIF's");
  DgbAnswerItem(3, "12");  // points along a front
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  ASSERT_EQ(gbl_auto_CrkGrowth(), 1);
  EXPECT_EQ(auto_prop.num_steps, 3);
  EXPECT_EQ(auto_prop.num_geom_pts, 12);
  EXPECT_EQ(auto_prop.max_ext_size, 3);  // completed to the steps
  EXPECT_FLOAT_EQ(auto_prop.max_ext_values[2], 0.01f);
  DgbAnswerButton("Cancel");
  EXPECT_EQ(gbl_auto_CrkGrowth(), 0);
  EXPECT_EQ(DgbAnswersLeft(), 0);
  EXPECT_EQ(auto_prop.num_geom_pts, 12);
}

TEST_F(AutoProp, SetCrkGrowthCopiesAndCompletes) {
  DgbAutoProp p;
  p.num_steps = 4;
  p.max_ext_opt = 1;
  p.max_slope = 0.5f;
  const float e = 1.0f;
  DgbAutoPropSetMaxExt(&p, 1, &e);
  ASSERT_EQ(gbl_auto_SetCrkGrowth(&p), 1);
  EXPECT_EQ(model_selected, 1);
  EXPECT_NE(auto_prop.max_ext_values, p.max_ext_values);
  EXPECT_EQ(ext_list(auto_prop, 4), (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f}));
  EXPECT_EQ(p.max_ext_size, 1);  // the caller's record is untouched
  DgbAutoProp bad;
  bad.num_steps = -1;
  EXPECT_EQ(gbl_auto_SetCrkGrowth(&bad), 0);
  EXPECT_EQ(gbl_auto_SetCrkGrowth(nullptr), 0);
  EXPECT_EQ(auto_prop.num_steps, 4);
}

TEST_F(AutoProp, GrowthFileRefusalsNameTheFileAndChangeNothing) {
  const std::string cut =
      dir.write("cut.txt", "Crack_Growth_Model_Parameters\nCurrent_Step: 2\nNumber_of_Steps: x\n");
  std::string out = kt::echoed([&] { EXPECT_EQ(gbl_auto_ReadCrkGrowth(cut.c_str()), 0); });
  EXPECT_EQ(out, "File " + cut + ", line 3: Number_of_Steps: x is not a number\n");
  EXPECT_EQ(auto_prop.cur_step, 1);
  EXPECT_EQ(model_selected, 0);

  const std::string zero =
      dir.write("zero.txt", "Crack_Growth_Model_Parameters\nCurrent_Step: 6\nNumber_of_Steps: 0\n");
  kt::echoed([&] { EXPECT_EQ(gbl_auto_ReadCrkGrowth(zero.c_str()), 0); });
  EXPECT_EQ(auto_prop.cur_step, 6);
  EXPECT_EQ(auto_prop.num_steps, 0);
  EXPECT_EQ(model_selected, 0);

  const std::string none = dir.file("none.txt");
  out = kt::echoed([&] {
    EXPECT_EQ(gbl_auto_ReadCrkGrowth(none.c_str()), 0);
    EXPECT_EQ(gbl_auto_ReadFEM(none.c_str()), 0);
  });
  EXPECT_EQ(out, "File " + none + " could not be opened \nFile " + none +
                     " could not be opened \n");
}

TEST_F(AutoProp, GrowthFileCompletesItsLists) {
  const std::string path = dir.write(
      "g.txt",
      "Crack_Growth_Model_Parameters\nCurrent_Step: 1\nNumber_of_Steps: 3\nSIF_Option: 0\n"
      "Number_of_Points: 20\nPlot_Ks: 0\nPlot_Smooth_Ks: 0\nDirection_Option: 0\nExponent: 2\n"
      "Extension_Option: 2\nNumber_of_Extension_Values: 1\nExtension_Values: 0.25\n"
      "Extension_Slope: 0\nPolynomial_Type: 0\nPolynomial_Order: 3\nSave_Info: 1\n"
      "Element_Option: 1\nNumber_of_Element_Values: 1\nElement_Values: 16\n");
  ASSERT_EQ(gbl_auto_ReadCrkGrowth(path.c_str()), 1);
  EXPECT_EQ(model_selected, 1);
  EXPECT_EQ(auto_prop.tot_steps, 3);
  EXPECT_EQ(ext_list(auto_prop, 3), (std::vector<float>{0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(elem_list(auto_prop, 3), (std::vector<int>{16, 16, 16}));
  EXPECT_EQ(auto_prop.save_info, 1);
  EXPECT_FLOAT_EQ(auto_prop.transition, 1.0f);  // the file ended before it
}

TEST_F(AutoProp, AnsysFileFillsAllFourteenValues) {
  const std::string path = dir.write(
      "a.txt",
      "FEM_Parameters\nANSYS_executable: /opt/ansys\nProduct_license: prf\nModel: m.cdb\n"
      "Memory: 512\nDatabase_memory: 256\nWrite_material: 1\nWrite_CS: 1\nSolver: 2\n"
      "a: 1e-5\nb: 3\nc: 2\nd: 0.5\ne: 1\nf: 4\n");
  ASSERT_EQ(gbl_auto_ReadFEM(path.c_str()), 1);
  EXPECT_EQ(FEM_selected, 1);
  EXPECT_EQ(auto_FEM.executable, "/opt/ansys");
  EXPECT_EQ(auto_FEM.model, "m.cdb");
  EXPECT_FLOAT_EQ(auto_FEM.solver_tol, 1e-5f);
  EXPECT_EQ(auto_FEM.solver_kuse, 3);
  EXPECT_EQ(auto_FEM.connect, 2);
  EXPECT_FLOAT_EQ(auto_FEM.merge_tol, 0.5f);
  EXPECT_EQ(auto_FEM.shape_check, 1);
  EXPECT_EQ(auto_FEM.file_option, 4);
  // The setter copies the texts.
  DgbRunFEM f;
  f.executable = "ansys90";
  ASSERT_EQ(gbl_auto_SetFEM(&f), 1);
  f.executable = "changed";
  EXPECT_EQ(auto_FEM.executable, "ansys90");
}

}  // namespace
