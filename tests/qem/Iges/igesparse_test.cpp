// The entity parsers: spline curves and surfaces, B-spline surfaces and the
// boundary-representation entities, and the attribute table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iges_testing.h"
#include "qem/Iges/igesparse.h"

namespace {

using iges_test::Entity;
using iges_test::File;
using iges_test::ReadAll;

// Every number ends in a comma, so Reals(3, 1, 1) gives "1.000000,2.000000,3.000000,". A caller at
// the end of an entity adds the last value and the record delimiter itself.
std::string Reals(int n, double start, double step) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(start + i * step) + ",";
  return s;
}

TEST(IgesParse, ParametricSplineCurve) {
  // Two segments; x of segment 1 is 1 + 2s + 3s^2 + 4s^3.
  std::string p = "112,3,2,3,2,0.,1.,2.,";
  p += "0.,1.,0.,0.,0.,0.,0.,0.,5.,0.,0.,0.,";
  p += "1.,2.,3.,4.,0.,0.,0.,0.,5.,0.,0.,0.,";
  // This third set has index n = 2, one past the last segment, and lands in the same arrays: its
  // fourth number is the 0.5 expected in x[3][2].
  p += "10.,14.,3.,0.5,0.,0.,0.,0.,5.,0.,0.,0.,";
  p += Reals(11, 0, 0) + "0.;";
  int calls = 0;
  ReadAll(File({{112, p}}), {112}, [&](int, void* rec) {
    auto* r = static_cast<IgesParamSplCrvDataRec*>(rec);
    ++calls;
    EXPECT_EQ(r->n, 2);
    EXPECT_EQ(r->continuity_deg, 2);
    EXPECT_DOUBLE_EQ(r->t[2], 2.0);
    EXPECT_DOUBLE_EQ(r->x[0][1], 1.0);
    EXPECT_DOUBLE_EQ(r->x[3][1], 4.0);
    EXPECT_DOUBLE_EQ(r->z[0][0], 5.0);
    EXPECT_DOUBLE_EQ(r->x[3][2], 0.5);
  });
  // The expectations above run only when a record is delivered; without this count a skipped
  // entity would pass.
  EXPECT_EQ(calls, 1);
}

TEST(IgesParse, ParametricSplineSurfaceOnePatch) {
  // Both segment counts are 0, yet one breakpoint in each direction follows: 0. for u, then 0.5
  // for v, which is tv[0].
  std::string p = "114,3,1,0,0,0.,0.5,";
  // Separate runs for x, y and z expose a slip of even one position: y starts at 100, so its
  // coefficient 5 must be 105.
  p += Reals(16, 1, 1) + Reals(16, 100, 1) + Reals(16, 200, 1);
  p += Reals(48, 0, 0) + Reals(47, 0, 0) + "0.;";
  int calls = 0;
  std::string out = ReadAll(File({{114, p}}), {114}, [&](int, void* rec) {
    auto* r = static_cast<IgesParamSplSurfDataRec*>(rec);
    ++calls;
    EXPECT_DOUBLE_EQ(r->tv[0], 0.5);
    EXPECT_DOUBLE_EQ(r->x[0][0][0], 1.0);
    EXPECT_DOUBLE_EQ(r->x[15][0][0], 16.0);
    EXPECT_DOUBLE_EQ(r->y[5][0][0], 105.0);
    EXPECT_DOUBLE_EQ(r->z[15][0][0], 215.0);
  });
  EXPECT_EQ(calls, 1) << out;
}

TEST(IgesParse, BSplineSurfaceNet) {
  // k1 = 3, k2 = 5, degrees 3 and 2: 8 u knots, 9 v knots, 6 rows of 4.
  std::string p = "128,3,5,3,2,0,0,1,0,0,";
  // A direction has upper index + degree + 2 knots: 3 + 3 + 2 = 8 for u here, 5 + 2 + 2 = 9 for v
  // on the next line.
  p += "0.,0.,0.,0.,1.,1.,1.,1.,";
  p += "0.,0.,0.,1.,2.,3.,4.,4.,4.,";
  p += Reals(24, 1, 0);
  // The u index runs fastest. Each point holds its own column and row as x and y, so a transposed
  // net would show.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) p += std::to_string(j) + "," + std::to_string(i) + ",0.,";
  p += "0.,1.,0.,4.;";
  int calls = 0;
  ReadAll(File({{128, p}}), {128}, [&](int, void* rec) {
    auto* r = static_cast<IgesBSplSurfDataRec*>(rec);
    ++calls;
    EXPECT_DOUBLE_EQ(r->S[4], 1.0);
    EXPECT_DOUBLE_EQ(r->T[8], 4.0);
    EXPECT_DOUBLE_EQ(r->X[5][3], 3.0);  // row: v index, column: u index
    EXPECT_DOUBLE_EQ(r->Y[5][3], 5.0);
    EXPECT_DOUBLE_EQ(r->W[5][3], 1.0);
    EXPECT_DOUBLE_EQ(r->v_1, 4.0);
  });
  EXPECT_EQ(calls, 1);
}

TEST(IgesParse, BoundaryRepresentation) {
  // 1 vertex list, 3 edge list, 5 loop, 7 face, 9 shell, 11 solid, 13 line.
  std::vector<Entity> ents = {
      {502, "502,2,0.,0.,0.,1.,0.,0.;"},
      {504, "504,1,13,1,1,1,2;"},
      {508, "508,2,0,3,1,1,0,1,1,2,0,2,0,13,1,13;"},
      {510, "510,13,1,1,5;"},
      {514, "514,1,7,1;"},
      {186, "186,9,1,0;"},
      {110, "110,0.,0.,0.,1.,0.,0.;"},
  };
  std::vector<int> seen;
  ReadAll(File(ents), {504, 508, 510, 514, 186}, [&](int type, void* rec) {
    seen.push_back(type);
    if (type == 504) {
      auto* r = static_cast<IgesEdgeDataRec*>(rec);
      ASSERT_EQ(r->num_edges, 1);
      // A file pointer p becomes the directory index (p - 1) / 2, so 13 gives 6.
      EXPECT_EQ(r->curves[0], 6);
      EXPECT_EQ(r->start_vert_ptr[0], 0);
      // Indices into a vertex list are no directory pointers and stay as the file has them.
      EXPECT_EQ(r->end_vert_indx[0], 2);
    } else if (type == 508) {
      auto* r = static_cast<IgesLoopDataRec*>(rec);
      ASSERT_EQ(r->num_edges, 2);
      EXPECT_EQ(r->edge_ptr[0], 1);
      EXPECT_EQ(r->num_space_curves[0], 0);
      // An edge without parameter-space curves has a null flag array, so its count must be looked
      // at first.
      EXPECT_EQ(r->isoparam_flag[0], nullptr);
      ASSERT_EQ(r->num_space_curves[1], 2);
      EXPECT_EQ(r->space_curve_ptr[1][0], 6);
      EXPECT_EQ(r->isoparam_flag[1][1], 1);
    } else if (type == 510) {
      auto* r = static_cast<IgesFaceDataRec*>(rec);
      EXPECT_EQ(r->surface, 6);
      ASSERT_EQ(r->num_loops, 1);
      EXPECT_EQ(r->loop_ptr[0], 2);
    } else if (type == 514) {
      auto* r = static_cast<IgesShellDataRec*>(rec);
      ASSERT_EQ(r->num_faces, 1);
      EXPECT_EQ(r->face_ptr[0], 3);
    } else {
      auto* r = static_cast<IgesMsboDataRec*>(rec);
      EXPECT_EQ(r->shell, 4);
      EXPECT_EQ(r->num_voids, 0);
      EXPECT_EQ(r->void_ptr, nullptr);
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{504, 508, 510, 514, 186}));
}

TEST(IgesParse, AttributeTables) {
  // Each attribute is its type, value type, value count and values: 1,1,2,5,7 holds two integers,
  // 2,2,2,1.5,2.5 two reals and 9,3,1,5HSTEEL one string.
  Entity form1{322, "322,8HMATERIAL,1,3,1,1,2,5,7,2,2,2,1.5,2.5,9,3,1,5HSTEEL;", 0, 1};
  Entity form0{322, "322,3HABC,1,0;", 0, 0};
  int calls = 0;
  std::string out = ReadAll(File({form1, form0}), {322}, [&](int, void* rec) {
    auto* r = static_cast<IgesAttTblDataRec*>(rec);
    ++calls;
    // A table of another form is still delivered, but with a null name, so a handler must look at
    // the form first.
    if (r->form != 1) {
      EXPECT_EQ(r->name, nullptr);
      EXPECT_EQ(r->directory_entry, 1);
      return;
    }
    EXPECT_STREQ(r->name, "MATERIAL");
    ASSERT_EQ(r->num_attributes, 3);
    ASSERT_EQ(r->att_value_cnt[1], 2);
    EXPECT_EQ(r->value[0][1].integer, 7);
    EXPECT_DOUBLE_EQ(r->value[1][1].real, 2.5);
    EXPECT_STREQ(r->value[2][0].string, "STEEL");
  });
  EXPECT_EQ(calls, 2);
  EXPECT_NE(out.find("Only form type 1 attribute tables implemented\n"), std::string::npos);
}

TEST(IgesParse, HostileSplineCounts) {
  struct Case {
    Entity e;
    const char* message;
  } cases[] = {
      {{128, "128,1000000,1000000,3,3,0,0,1,0,0,0.;"}, "larger than the file"},
      {{128, "128,3,5,0,2,0,0,1,0,0,0.;"}, "degree outside"},
      {{114, "114,3,1,-1,0,0.;"}, "negative u segment count"},
      {{112, "112,3,2,3,100000000,0.;"}, "segment count 100000000 larger"},
      {{508, "508,1,0,3,1,1,-2;"}, "negative parameter-space curve count"},
      {{322, "322,3HABC,1,1,1,1,999999999,1;", 0, 1}, "attribute value count 999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e.params);
    int calls = 0;
    std::string out = ReadAll(File({c.e}), {112, 114, 128, 508, 322},
                              [&](int, void*) { ++calls; });
    // A bad count refuses the whole entity: the handler never sees a partly filled record.
    EXPECT_EQ(calls, 0);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
