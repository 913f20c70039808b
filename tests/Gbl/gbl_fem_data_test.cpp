// FE export data taken from the global tables: materials with their
// temperature sets, coordinate systems and their transforms, the base
// name of an export file, the release and the small accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "Utl/utl_mem.h"

namespace {

using kt::GblTest;

// Checks the export data that can be made from the global tables without a mesh, along with the
// small helpers around it. Records go into the gas tables first, a define call then turns them
// into an export table, and the tests read that table through the shared globals. The export data
// is released before the base fixture is torn down. Tags in E11 let a test compare the choice and
// the order of temperature sets as a plain list of numbers.
class FemData : public GblTest {
 protected:
  void TearDown() override {
    gbl_fem_done();
    GblTest::TearDown();
  }

  // A material record; E11 tags it so that the sets can be told apart.
  static gasMatProps material(const char* name, float temp, int ref, float tag) {
    gasMatProps m = {};
    mpInit(&m.mp_handle);
    m.mp_handle->ref_temp = temp;
    m.mp_handle->ref_mat = ref;
    m.mp_handle->E11 = tag;
    gas_CopyName(m.name, name);
    return m;
  }

  // Adds base "alu" at base_temp with property sets at temps (tags 1, 2,
  // ... in table order; the base has tag 0). More than 20 sets go in as a
  // second batch, as the table takes at most 20 per call.
  static void add_alu(float base_temp, const std::vector<float>& temps) {
    gasMatProps base = material("alu", base_temp, 0, 0);
    std::vector<gasMatProps> sets;
    for (std::size_t i = 0; i < temps.size(); ++i)
      sets.push_back(material("alu", temps[i], 1, float(i + 1)));
    int first = int(std::min<std::size_t>(sets.size(), 20));
    int num = -1;
    ASSERT_TRUE(gas_AddMPs(&base, first, sets.data(), &num));
    if (sets.size() > 20) {
      // With 25 sets the first call takes 20. In the second, sets[20] stands where the base stood
      // and 25 - 21 = 4 sets follow it, so no set is lost or entered twice.
      int rest = int(sets.size()) - 21;
      ASSERT_TRUE(gas_AddMPs(&sets[20], rest, sets.data() + 21, &num));
    }
  }

  static const FemMaterial* alu() {
    for (int i = 0; i <= num_mats; ++i)
      if (std::string(mat_table[i].mat.name) == "alu") return &mat_table[i];
    return nullptr;
  }

  static std::vector<float> tags(const FemMaterial* m) {
    std::vector<float> out;
    for (int i = 0; i < m->num_temp; ++i) out.push_back(m->temp[i].mp_handle->E11);
    return out;
  }
};

TEST_F(FemData, TemperatureSetsAreSortedWithTiesInTableOrderAndTheBaseAdded) {
  add_alu(20, {300, 100, 100, 50});
  gbl_fem_define_materials();
  EXPECT_EQ(num_mats, 2);  // steel and alu; the sets are no slots
  const FemMaterial* m = alu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->mat.mp_handle->E11, 0);
  // Tags follow the input order, so 300 has tag 1 and 50 has tag 4. The two sets at 100 must come
  // out as 2 before 3, which a sort that reorders ties would break.
  EXPECT_EQ(tags(m), (std::vector<float>{0, 4, 2, 3, 1}));  // 20 50 100 100 300
  int num = -1;
  ASSERT_TRUE(gas_GetMPFromName("alu", &num));
  EXPECT_EQ(m->mat_num, num);
  EXPECT_EQ(mat_table[0].num_temp, 1);  // steel: itself only
  EXPECT_EQ(std::string(mat_table[0].mat.name), "steel");
}

TEST_F(FemData, WithTwentySetsTheBaseReplacesTheTwentiethUnlessOneHasItsTemperature) {
  struct Case {
    const char* what;
    float base_temp;
    int count;
    int base_like;  // position of a set at the base's temperature, -1 none
  } cases[] = {
      {"20 sets, none at the base temperature", 5, 20, -1},
      {"25 sets, the first 20 kept", 5, 25, -1},
      {"20 sets, the 8th at the base temperature", 70, 20, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the tables afresh, or the alu of the previous round would still be there and be found
    // by name.
    gas_init();
    std::vector<float> temps;
    // Set 1 is at 1000 and set 20 at 810, so sorting has to reverse the table order.
    for (int i = 0; i < c.count; ++i) temps.push_back(float(1000 - 10 * i));  // descending
    // In the last case index 7 changes from 930 to 70, below all the others, so this set must sort
    // to the front.
    if (c.base_like >= 0) temps[std::size_t(c.base_like)] = c.base_temp;
    add_alu(c.base_temp, temps);
    gbl_fem_define_materials();
    const FemMaterial* m = alu();
    ASSERT_NE(m, nullptr);
    // 20 is the limit with the base included. A base at 5 matches no set and takes one place,
    // which leaves room for sets 1 to 19.
    ASSERT_EQ(m->num_temp, 20);
    std::vector<float> got = tags(m);
    std::vector<float> want;
    if (c.base_like < 0) {
      // Sets 1..19 sorted ascending (they were descending) after the base.
      want.push_back(0);
      for (int t = 19; t >= 1; --t) want.push_back(float(t));
    } else {
      // The set with tag 8 already covers the base's temperature, so the base is not added and all
      // 20 sets stay: 8 first, then 20 down to 1 without 8.
      want.push_back(float(c.base_like + 1));
      for (int t = 20; t >= 1; --t)
        if (t != c.base_like + 1) want.push_back(float(t));
    }
    EXPECT_EQ(got, want);
    for (int i = 1; i < m->num_temp; ++i)
      EXPECT_LE(m->temp[i - 1].mp_handle->ref_temp, m->temp[i].mp_handle->ref_temp);
    gbl_fem_done();
  }
}

TEST_F(FemData, PropertySetsOfAnUnknownMaterialAreDropped) {
  // A property set, since ref_mat is 1, under a name that no base material has. It must neither
  // become a slot of its own nor end up among steel's sets.
  gasMatProps orphan = material("nothing", 5, 1, 9);
  int num = -1;
  ASSERT_TRUE(gas_AddMPs(&orphan, 0, nullptr, &num));
  gbl_fem_define_materials();
  EXPECT_EQ(num_mats, 1);
  EXPECT_EQ(mat_table[0].num_temp, 1);
  EXPECT_EQ(mat_table[0].temp[0].mp_handle->E11, mat_table[0].mat.mp_handle->E11);
}

TEST_F(FemData, MeshMaterialIsTheFirstSlotWhoseListHoldsTheMesh) {
  num_mats = 2;
  mat_table = static_cast<FemMaterial*>(utl_calloc(3, sizeof(FemMaterial)));
  // -1 marks an unused place and is not copied, so the slots get 2, 3 and 0 meshes.
  const int lists[3][3] = {{4, 7, -1}, {9, 7, 2}, {-1, -1, -1}};
  for (int s = 0; s < 3; ++s) {
    mat_table[s].max_msh = 3;
    mat_table[s].msh_list = static_cast<int*>(utl_calloc(3, sizeof(int)));
    for (int j = 0; j < 3; ++j)
      if (lists[s][j] >= 0) mat_table[s].msh_list[mat_table[s].num_msh++] = lists[s][j];
  }
  struct Case {
    // Mesh 7 is in slots 0 and 1 and must give 0. Mesh 5 is in none, and the -9 set before the
    // call must survive, so a failed lookup leaves the output alone.
    int msh, found, mat;
  } cases[] = {{4, 1, 0}, {7, 1, 0}, {9, 1, 1}, {2, 1, 1}, {5, 0, -9}};
  for (const Case& c : cases) {
    int mat = -9;
    EXPECT_EQ(gbl_fem_msh_mat(c.msh, &mat), c.found) << c.msh;
    EXPECT_EQ(mat, c.mat) << c.msh;
  }
}

// ---------------------------------------------------------------------------
// Coordinate systems

// Rx(a) Ry(b) Rz(c), row-major.
void rotation(double a, double b, double c, float* T) {
  double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  double cc = std::cos(c), sc = std::sin(c);
  // The entry sb gives b directly. While cos b is not zero, the ratio of -sa * cb to ca * cb gives
  // a, and that of -cb * sc to cb * cc gives c.
  double M[9] = {cb * cc,
                 -cb * sc,
                 sb,
                 sa * sb * cc + ca * sc,
                 -sa * sb * sc + ca * cc,
                 -sa * cb,
                 -ca * sb * cc + sa * sc,
                 ca * sb * sc + sa * cc,
                 ca * cb};
  for (int i = 0; i < 9; ++i) T[i] = float(M[i]);
}

TEST(FemTransform, RotationAnglesComeBackFromTheirMatrix) {
  const double d = 3.141592653589793 / 180;
  // b stays inside -90 to 90 degrees, where cos b is positive and the three angles are unique.
  // Values such as a = 120 and c = 150 need the signs of both sine and cosine, as an arctangent of
  // the ratio alone would land in the wrong quadrant.
  const double cases[][3] = {{0, 0, 0}, {30, 20, 10}, {-45, 60, -80}, {120, -30, 150},
                             {10, -89, 170}};
  for (const auto& c : cases) {
    float T[9], a, b, cc;
    rotation(c[0] * d, c[1] * d, c[2] * d, T);
    TransformRotationAngles(T, &a, &b, &cc);
    EXPECT_NEAR(a / d, c[0], 1e-3) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_NEAR(b / d, c[1], 1e-3);
    EXPECT_NEAR(cc / d, c[2], 1e-3);
  }
}

TEST(FemTransform, AxisThreeAlongXGivesAQuarterTurnAboutY) {
  struct Case {
    // With b at plus or minus 90 degrees only a combination of a and c is fixed, so c is expected
    // to be 0. Then a follows from t21 as its sine, and the sign of t11 picks the quadrant: 0.5
    // gives 30 degrees, or 180 - 30 = 150 when t11 is negative.
    float s, t21, t11;
    float a, b;
  } cases[] = {
      {1, 0, 1, 0, 1.5707964f},
      {-1, 0, 1, 0, -1.5707964f},
      {1, 0.5f, 1, float(3.141592653589793 / 6), 1.5707964f},
      {1, 0.5f, -1, float(3.141592653589793 - 3.141592653589793 / 6), 1.5707964f},
  };
  for (const Case& c : cases) {
    float T[9] = {0, 0, c.s, 0, c.t11, 0, 0, c.t21, 0};
    // Starting from 9 shows that a result of 0 was really written.
    float a = 9, b = 9, cc = 9;
    TransformRotationAngles(T, &a, &b, &cc);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, 0.0f);
    EXPECT_NEAR(a, c.a, 1e-6);
  }
  // 1.5 cannot be the sine of b, so all three angles are set to 0, even though the 0.5 further on
  // would give a nonzero a.
  float beyond[9] = {0, 0, 1.5f, 0, 1, 0, 0, 0.5f, 0};
  float a = 9, b = 9, cc = 9;
  TransformRotationAngles(beyond, &a, &b, &cc);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(cc, 0.0f);
}

TEST(FemTransform, TransMatrixHoldsTheUnitAxesAsColumns) {
  FemCoordSys cs = {};
  const float x1[3] = {0, 3, 0}, x2[3] = {-2, 0, 0}, x3[3] = {0, 0, 6};
  for (int i = 0; i < 3; ++i) {
    cs.axis1[i] = x1[i];
    cs.axis2[i] = x2[i];
    cs.axis3[i] = x3[i];
  }
  ASSERT_EQ(DefineTransRot(&cs), 1);
  // The axes have lengths 3, 2 and 6 and become (0, 1, 0), (-1, 0, 0) and (0, 0, 1). Set as
  // columns and read row by row they give this matrix, a quarter turn about the third axis.
  const float want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(cs.T[i], want[i]) << i;
  EXPECT_FLOAT_EQ(cs.c, float(3.141592653589793 / 2));
  EXPECT_EQ(cs.axis1[1], 3.0f);  // the record's axes are not normalised

  // The second axis stays zero and cannot be normalised. The call must return 0 and leave the
  // record untouched, hence the 7 in a.
  FemCoordSys flat = {};
  flat.axis1[0] = 1;
  flat.axis3[2] = 1;
  flat.a = 7;
  EXPECT_EQ(DefineTransRot(&flat), 0);
  EXPECT_EQ(flat.a, 7.0f);
  EXPECT_EQ(flat.T[0], 0.0f);
}

TEST_F(FemData, CoordinateSystemsByVectorsGetDegreesAndByAnglesKeepThem) {
  struct Case {
    const char* name;
    int vec_rot;
    // Two axes one after the other. In the first case they are (0, 1, 0) and (-1, 0, 0), which is
    // a turn of 90 degrees about the third axis.
    float local[6];
    float rot[3];
    float a, b, c;
    bool zero_axes;
  } cases[] = {
      {"turned", 0, {0, 1, 0, -1, 0, 0}, {0, 0, 0}, 0, 0, 90, false},
      {"by angles", 1, {1, 0, 0, 0, 1, 0}, {10, 20, 30}, 10, 20, 30, true},
      {"no second axis", 0, {1, 0, 0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    gasCoordSys g = {};
    csInit(&g.cs_handle);
    g.cs_handle->type = 1;
    g.cs_handle->origin[0] = 5;
    g.cs_handle->vec_rot = c.vec_rot;
    for (int i = 0; i < 6; ++i) g.cs_handle->local[i] = c.local[i];
    for (int i = 0; i < 3; ++i) g.cs_handle->rot[i] = c.rot[i];
    gas_CopyName(g.name, c.name);
    int num = -1;
    gas_AddCS(&g, &num);
  }
  // The expected count comes from the table, as it may hold other systems besides these three.
  int total = 0;
  gas_GetNumCS(&total);
  gbl_fem_define_coords();
  ASSERT_EQ(num_coords, total);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FemCoordSys* cs = nullptr;
    for (int i = 0; i < num_coords; ++i)
      if (std::string(cs_table[i].name) == c.name) cs = &cs_table[i];
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->type, 1);
    EXPECT_EQ(cs->origin[0], 5.0f);
    // These angles are in degrees, while DefineTransRot alone leaves radians, as the quarter turn
    // above shows.
    EXPECT_NEAR(cs->a, c.a, 1e-4);
    EXPECT_NEAR(cs->b, c.b, 1e-4);
    EXPECT_NEAR(cs->c, c.c, 1e-4);
    float sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::fabs(cs->axis1[i]) + std::fabs(cs->axis3[i]);
    for (int i = 0; i < 9; ++i) sum += std::fabs(cs->T[i]);
    if (c.zero_axes) {
      // A system given by angles keeps its axes and matrix at zero, so a reader of the table must
      // use a, b and c for it.
      EXPECT_EQ(sum, 0.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// Base names, release, growing lists

TEST(FemBasename, CutsBeforeTheStopWordAndJoinsTheRestWithDots) {
  struct Case {
    // Empty pieces are skipped and the rest are joined with dots, whichever delimiter stood
    // between them. The first stop word after the first piece ends the name: a.fem.b.fem gives a,
    // while the leading fem of fem.x.fem is kept.
    const char *name, *delims, *stop, *want;
  } cases[] = {
      {"part.rev.fem", ".", "fem", "part.rev"},
      {"part", ".", "fem", "part"},
      {"a.b.c", ".", "fem", "a.b.c"},
      {"fem.x.fem", ".", "fem", "fem.x"},
      {"a.fem.b.fem", ".", "fem", "a"},
      {"dir/x.fem", "./", "fem", "dir.x"},
      {"..part..fem", ".", "fem", "part"},
      {"", ".", "fem", ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(gbl_output_basename(c.name, c.delims, c.stop), c.want) << c.name;
  // A name longer than the work buffer is cut, not overrun.
  std::string long_name(200, 'x');
  EXPECT_EQ(std::string(gbl_output_basename((long_name + ".fem").c_str(), ".", "fem")),
            std::string(79, 'x'));
}

TEST_F(FemData, ReleaseTwiceOrBeforeAnyBuildIsHarmless) {
  gbl_fem_done();
  gbl_fem_done();
  EXPECT_EQ(gbl_fem_initialized, -1);
  gbl_fem_define_materials();
  gbl_fem_define_coords();
  vt_hash = NewHashPtrTable();
  // The entry points at a global variable, so the release must free the table and not what its
  // entries point to.
  HashPtrInsert(vt_hash, 3, &num_mats);
  gbl_fem_done();
  EXPECT_EQ(mat_table, nullptr);
  EXPECT_EQ(cs_table, nullptr);
  EXPECT_EQ(vt_hash, nullptr);
  EXPECT_EQ(num_mats, 0);
  EXPECT_EQ(num_coords, 0);
  EXPECT_EQ(gbl_fem_num_nodes(), 0);
  gbl_fem_done();
  EXPECT_EQ(gbl_fem_initialized, -1);
}

TEST(FemNodeLists, ListsGrowAndKeepTheirEntriesInOrder) {
  FemNode n = {};
  for (int i = 0; i < 23; ++i) {
    gbl_fem_node_add_elem(&n, 100 + i, i % 20);
    gbl_fem_node_add_face(&n, 200 + i);
    gbl_fem_node_add_edge(&n, 300 + i);
  }
  // Instance i has the local numbers 2i and 2i + 1, stored side by side, so instance 3 fills
  // places 6 and 7. The first has no second number, which is marked by -1.
  for (int i = 0; i < 4; ++i) gbl_fem_node_add_instance(&n, i, 2 * i, i == 0 ? -1 : 2 * i + 1);
  ASSERT_EQ(n.num_elems, 23);
  EXPECT_GE(n.max_elems, 23);
  // Room for faces grows in steps of 5, so 23 entries need at least 25 places.
  EXPECT_EQ(n.max_faces % 5, 0);
  for (int i = 0; i < 23; ++i) {
    // Elements are stored as pairs of element number and local node number, so entry i starts at 2
    // * i.
    EXPECT_EQ(n.elems[2 * i], 100 + i);
    EXPECT_EQ(n.elems[2 * i + 1], i % 20);
    EXPECT_EQ(n.faces[i], 200 + i);
    EXPECT_EQ(n.edges[i], 300 + i);
  }
  EXPECT_EQ(n.num_inst, 4);
  EXPECT_EQ(n.inst_msh[3], 3);
  EXPECT_EQ(n.inst_local[0], 0);
  EXPECT_EQ(n.inst_local[1], -1);
  EXPECT_EQ(n.inst_local[7], 7);
  gbl_fem_node_free(&n);
  EXPECT_EQ(n.elems, nullptr);
  EXPECT_EQ(n.num_inst, 0);

  FemCohesiveNodeSet set = {};
  // A thousand additions to an empty set force its array to grow, and the last entry must still be
  // in its place.
  for (int i = 0; i < 1000; ++i) gbl_fem_cohesive_add(&set, 1, 0, i, i - 1);
  ASSERT_EQ(set.num, 1000);
  EXPECT_EQ(set.nodes[999].node, 999);
  EXPECT_EQ(set.nodes[999].partner, 998);
  utl_free(set.nodes);
}

}  // namespace
