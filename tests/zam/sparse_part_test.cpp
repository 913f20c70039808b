#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DM.h"
#include "algebra.h"
#include "bc.h"
#include "cd_input.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "field_dofs.h"
#include "flex.h"
#include "material_param.h"
#include "mmf.h"
#include "ocit.h"
#include "support/tmpdir.h"
#include "zam_build.h"

namespace {

FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The sparse-mode entries of the current system: A(equation, unknown), b.
struct Entries {
  std::map<int, std::map<int, double>> rows;
  std::map<int, double> rhs;
  int equations = 0, unknowns = 0;
  double at(int e, int d) const {
    auto r = rows.find(e);
    if (r == rows.end()) return 0.0;
    auto c = r->second.find(d);
    return c == r->second.end() ? 0.0 : c->second;
  }
};

Entries sparse_entries() {
  DMState* s = gm_current();
  Entries out;
  out.equations = s->num_eqns;
  out.unknowns = s->num_dofs;
  std::vector<double> column(static_cast<size_t>(s->num_eqns) + 1);
  for (int d = 1; d <= s->num_dofs; ++d) {
    std::fill(column.begin(), column.end(), 0.0);
    spExtractColumnEntries(s->coeffs.get(), d, column.data());
    for (int e = 1; e <= s->num_eqns; ++e)
      if (column[static_cast<size_t>(e)] != 0.0) out.rows[e][d] = column[static_cast<size_t>(e)];
  }
  std::fill(column.begin(), column.end(), 0.0);
  spExtractColumnEntries(s->rhs.get(), 1, column.data());
  for (int e = 1; e <= s->num_eqns; ++e)
    if (column[static_cast<size_t>(e)] != 0.0) out.rhs[e] = column[static_cast<size_t>(e)];
  return out;
}

class SparsePart : public ::testing::Test {
 protected:
  kt::TempDir dir;
  kt::ScopedChdir cd{dir.path()};
  ZamBuild keep = zam_build;

  void SetUp() override {
    error_counts.error_count = 0;
    current_domain.gravity = 0.0;
    v3_zero(current_domain.cur_omega);
    set_quarter_point_flag(0, 0.3, 0.25);
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) std::fputs(out.c_str(), stderr);
    gm_init();
    mm_start_setup();
    zam_build = keep;
    current_domain.gravity = 0.0;
    v3_zero(current_domain.cur_omega);
    fs_init();
    error_counts.error_count = 0;
  }
  // Reads a fixture command file (it ends by finishing the domain).
  void load(const char* name) {
    zam_reader = {};
    cd_init_properties();
    cd_clear_domain(0);
    std::memset(f2.element_regions, 0, sizeof f2.element_regions);
    std::memset(fi.element_colloc_count, 0, sizeof fi.element_colloc_count);
    std::memset(fr.bc_value, 0, sizeof fr.bc_value);
    fs_init();
    std::string path = std::string(ZAM_TEST_DATA) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    read_zam_file(f);
    std::fclose(f);
    ASSERT_EQ(error_counts.error_count, 0);
  }
  // The sparse part up to the switch to dense mode.
  void sparse_rows(int mode) {
    gm_init();
    cd_assign_dofs();
    cd_assign_equations();
    cd_allocate_flex_dofs_eqns();
    fs_master_flex_use();
    cd_colloc_pts_and_bc_eqns(mode);
    cd_pass_filtered_bc_equations(bc_null_filter);
  }
  std::string printed() {
    std::string text = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return text;
  }
};

// The equations of the collocation points and of the boundary rows.
std::set<int> point_equations() {
  std::set<int> out;
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 0; s < fi.element_colloc_count[e - 1]; ++s)
      for (int c = 0; c < 3; ++c) out.insert(f2.colloc_eqn[e - 1][s][c]);
  return out;
}
std::set<int> boundary_equations() {
  std::set<int> out;
  for (int u = 1; u <= fi.n_uses; ++u) {
    int b = f2.use_bc_side[u - 1];
    if (b == 0) continue;
    int e = fi.use_element[u - 1], k = fi.use_shape[u - 1];
    for (int c = 0; c < 3; ++c) out.insert(fi.element_eqn[e - 1][k - 1][b - 1][c]);
  }
  return out;
}

// Every equation gets exactly one set of rows: from a point, from the
// boundary condition, or a continuity row (one +1 and one -1).
void expect_square_partition(const Entries& m, int points, int boundary, int continuity) {
  std::set<int> pe = point_equations(), be = boundary_equations();
  EXPECT_EQ(static_cast<int>(pe.size()), points);
  EXPECT_EQ(static_cast<int>(be.size()), boundary);
  int cont = 0;
  for (int e = 1; e <= m.equations; ++e) {
    SCOPED_TRACE(e);
    const bool p = pe.count(e) > 0, b = be.count(e) > 0;
    auto row = m.rows.find(e);
    const bool filled = row != m.rows.end();
    EXPECT_FALSE(p && b);
    if (p) {
      EXPECT_FALSE(filled) << "a collocated equation takes no sparse entries";
    } else if (b) {
      EXPECT_TRUE(filled);
    } else {
      ASSERT_TRUE(filled) << "equation without rows";
      ASSERT_EQ(row->second.size(), 2u);
      double sum = 0.0, prod = 1.0;
      for (auto& [d, v] : row->second) sum += v, prod *= v;
      EXPECT_EQ(sum, 0.0);
      EXPECT_EQ(prod, -1.0);
      ++cont;
    }
  }
  EXPECT_EQ(cont, continuity);
}

TEST_F(SparsePart, CubeConformingNumbersUnknownsAndFillsEveryEquationOnce) {
  load("cube.zam");
  sparse_rows(1);
  Entries m = sparse_entries();
  EXPECT_EQ(m.unknowns, 144);
  EXPECT_EQ(m.equations, 144);
  EXPECT_EQ(colloc_counts.conforming_nodes, 8);
  EXPECT_EQ(colloc_counts.nonconforming_nodes, 0);
  std::string out = printed();
  EXPECT_TRUE(std::regex_search(out, std::regex("\n    conforming nodes = +8\n"))) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\n nonconforming nodes = +0\n"))) << out;
  expect_square_partition(m, 24, 72, 48);
  // the unknowns of a slot run u1, p1, u2, p2, u3, p3, element after element
  EXPECT_EQ(fi.u_dof[0][0][0], 1);
  EXPECT_EQ(fi.p_dof[0][0][0], 2);
  EXPECT_EQ(fi.u_dof[0][0][2], 5);
  EXPECT_EQ(fi.u_dof[1][0][0], 25);
  EXPECT_EQ(fi.element_eqn[0][0][1][0], 4);
  EXPECT_EQ(fi.max_element_nodes, 4);
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST_F(SparsePart, NodalPointsSitAtTheNodeOfTheFirstUse) {
  load("cube.zam");
  sparse_rows(1);
  int points = 0;
  for (int e = 1; e <= 6; ++e)
    for (int s = 0; s < fi.element_colloc_count[e - 1]; ++s) {
      ++points;
      const int node = f2.colloc_node[e - 1][s];
      SCOPED_TRACE(node);
      // the first use of the node is on this element
      EXPECT_EQ(fi.use_element[fi.node_first_use[node - 1] - 1], e);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(fr.colloc_xyz[e - 1][s][i], fr.node_xyz[node - 1][i], 1e-14);
        EXPECT_EQ(fr.colloc_direction[e - 1][s][i], 0.0);
      }
      EXPECT_EQ(f2.colloc_approach[e - 1][s], 0);
      EXPECT_EQ(f2.colloc_tent[e - 1][s], 2);
      EXPECT_EQ(f2.colloc_region[e - 1][s], 1);
      int slot = 0;
      cd_find_position(node, e, slot);
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f2.colloc_eqn[e - 1][s][c], fi.element_eqn[e - 1][slot - 1][0][c]);
    }
  EXPECT_EQ(points, 8);
}

TEST_F(SparsePart, ContinuityRowsTieLaterUsesToTheFirstUse) {
  load("cube.zam");
  sparse_rows(1);
  Entries m = sparse_entries();
  // node 7 (1,1,1): uses on elements 2, 4 and 6
  const int first = fi.node_first_use[6];
  int e0 = fi.use_element[first - 1], k0 = fi.use_shape[first - 1];
  for (int u = first + 1; u <= fi.node_last_use[6]; ++u) {
    int e = fi.use_element[u - 1], k = fi.use_shape[u - 1];
    for (int c = 0; c < 3; ++c) {
      int row = fi.element_eqn[e - 1][k - 1][0][c];  // side 1: the material side
      EXPECT_EQ(m.at(row, fi.u_dof[e - 1][k - 1][c]), 1.0);
      EXPECT_EQ(m.at(row, fi.u_dof[e0 - 1][k0 - 1][c]), -1.0);
    }
    EXPECT_EQ(f2.use_bc_side[u - 1], 2);  // its own sector: boundary rows on side 2
  }
}

TEST_F(SparsePart, NonconformingPointsMoveIntoTheirElements) {
  struct Case {
    const char* file;
    double fraction;
    int uses;
  };
  for (const Case& c : {Case{"cube.zam", static_cast<double>(0.5773502f), 24},
                        Case{"cube_q8.zam", static_cast<double>(0.774596f), 48}}) {
    SCOPED_TRACE(c.file);
    load(c.file);
    sparse_rows(2);
    Entries m = sparse_entries();
    EXPECT_EQ(colloc_counts.conforming_nodes, 0);
    EXPECT_EQ(colloc_counts.nonconforming_nodes, fi.n_nodes);
    expect_square_partition(m, 3 * c.uses, 3 * c.uses, 0);
    for (int e = 1; e <= 6; ++e) {
      const int count = fi.element_colloc_count[e - 1];
      EXPECT_EQ(count, fi.element_node_count[e - 1]);
      std::set<int> placed;
      for (int s = 0; s < count; ++s) {
        const int node = f2.colloc_node[e - 1][s];
        int slot = 0;
        cd_find_position(node, e, slot);
        EXPECT_GT(slot, 0);
        EXPECT_TRUE(placed.insert(slot).second) << "one point per slot";
        EXPECT_EQ(f2.colloc_approach[e - 1][s], 1);
        EXPECT_EQ(f2.colloc_tent[e - 1][s], 1);
        // flat faces with straight sides: the pull toward the centre is linear
        for (int i = 0; i < 3; ++i) {
          const double centre = fr.element_centroid[e - 1][i];
          EXPECT_NEAR(fr.colloc_xyz[e - 1][s][i],
                      centre + c.fraction * (fr.node_xyz[node - 1][i] - centre), 1e-7);
          // side 1 faces the material: the approach runs along the normal
          EXPECT_EQ(fr.colloc_direction[e - 1][s][i], fr.colloc_normal[e - 1][s][i]);
        }
        double n = 0.0;
        v3_length(fr.colloc_normal[e - 1][s], n);
        EXPECT_NEAR(n, 1.0, 1e-14);
      }
    }
  }
}

TEST_F(SparsePart, QuadraticCubeIsConformingAtEveryNode) {
  load("cube_q8.zam");
  sparse_rows(1);
  Entries m = sparse_entries();
  EXPECT_EQ(m.unknowns, 288);
  EXPECT_EQ(colloc_counts.conforming_nodes, 20);
  // corners: 3 uses, mid-edge nodes: 2 uses
  expect_square_partition(m, 60, 48 * 3, 8 * 2 * 3 + 12 * 3);
}

TEST_F(SparsePart, ConflictingDisplacementSectorsMakeTheNodePseudoNodal) {
  load("cube.zam");
  // node 1 carries prescribed displacements on faces z=0 (element 1) and
  // y=0 (element 3): both sectors fix the same three unknowns
  for (int e : {1, 3})
    for (int axis = 1; axis <= 3; ++axis) cd_simple_bc(e, 1, axis, 3, 0.0);
  sparse_rows(1);
  EXPECT_EQ(colloc_counts.conforming_nodes, 7);
  EXPECT_EQ(colloc_counts.nonconforming_nodes, 1);
  int nodal = -1, flag = -1;
  cd_test_nodal_collocation(1, nodal, flag, 1);
  EXPECT_EQ(nodal, 0);
  EXPECT_EQ(flag, 0);
  // with prescribed tractions on the other faces it is nodal
  for (int e : {3, 5})
    for (int axis = 1; axis <= 3; ++axis) cd_simple_bc(e, 1, axis, 4, 0.0);
  cd_test_nodal_collocation(1, nodal, flag, 1);
  EXPECT_EQ(nodal, 1);
  EXPECT_EQ(flag, 1);
  cd_test_nodal_collocation(1, nodal, flag, 2);
  EXPECT_EQ(nodal, 0);
}

TEST_F(SparsePart, SectorsJoinUsesWithAlignedNormalsAndEqualConditions) {
  load("cube.zam");
  // element 7 duplicates the top face over node 5's corner with the same
  // conditions; prescribed values of opposite sign still match
  const int nodes[4] = {5, 6, 7, 8};
  cd_define_element(7, 4, nodes);
  cd_element_regions(7, 1, 0);
  for (int k = 1; k <= 4; ++k) {
    cd_simple_bc(7, k, 1, 4, 0.0);
    cd_simple_bc(7, k, 2, 4, 0.0);
    cd_simple_bc(7, k, 3, 4, -10.0);
  }
  int errors = 0;
  cd_finish_domain(errors);
  fi.element_active[6] = 1;
  cd_find_traction_sectors(5);
  int top = 0, twin = 0;
  cd_find_use(5, 2, top);
  cd_find_use(5, 7, twin);
  EXPECT_EQ(f2.use_sector_master[top - 1], top);
  EXPECT_EQ(f2.use_sector_master[twin - 1], top);
  // another value does not
  cd_simple_bc(7, 1, 3, 4, 9.0);
  cd_find_traction_sectors(5);
  EXPECT_EQ(f2.use_sector_master[twin - 1], twin);
  EXPECT_FALSE(single_master(5));
}

TEST_F(SparsePart, FullSparsePartSwitchesToDenseWithTheCollocationRows) {
  zam_build.storage = ZAM_IN_MEMORY;
  zam_build.solver = ZAM_LU;
  zam_build.default_buffer_bytes = 0.0;
  ocit.buffer_size = 0.0;
  struct Case {
    int mode;
    const char* sparse;
    const char* dense;
    const char* banner;
  };
  for (const Case& c : {Case{1, " Sparse System   120", "  Dense System    24",
                             "Conforming sparse matrix"},
                        Case{2, " Sparse System    72", "  Dense System    72",
                             "Nonconforming sparse matrix"}}) {
    SCOPED_TRACE(c.mode);
    load("cube.zam");
    printed();
    cd_sparse_part(c.mode);
    std::string out = printed();
    EXPECT_TRUE(has(out, c.banner)) << out;
    EXPECT_TRUE(has(out, c.sparse)) << out;
    EXPECT_TRUE(has(out, c.dense)) << out;
    EXPECT_EQ(gm_current()->mode, DM_DENSE);
    EXPECT_EQ(gm_current()->error_count, 0);
    EXPECT_EQ(error_counts.error_count, 0);
  }
}

TEST_F(SparsePart, EveryUnknownPairsWithTheEquationCollocatedAtItsNode) {
  load("cube.zam");
  sparse_rows(1);
  for (int e = 1; e <= 6; ++e)
    for (int k = 1; k <= 4; ++k) {
      const int node = fi.element_nodes[e - 1][k - 1];
      // the node's point and its element
      int pe = 0, ps = -1;
      for (int x = 1; x <= 6; ++x)
        for (int s = 0; s < fi.element_colloc_count[x - 1]; ++s)
          if (f2.colloc_node[x - 1][s] == node) pe = x, ps = s;
      ASSERT_GT(pe, 0);
      for (int c = 0; c < 3; ++c)
        for (int* dofs : {fi.u_dof[e - 1][k - 1], fi.p_dof[e - 1][k - 1]}) {
          int spare = 0, equation = 0;
          identify_equation(dofs[c], spare, equation);
          EXPECT_EQ(equation, f2.colloc_eqn[pe - 1][ps][c]);
        }
    }
}

TEST_F(SparsePart, NeighbourListsCoverTheElementsAroundTheNode) {
  load("cube.zam");
  sparse_rows(2);
  // every unknown its own dense id
  std::vector<int> map(145);
  for (int d = 0; d <= 144; ++d) map[static_cast<size_t>(d)] = d - 1;
  int index = fi.u_dof[0][0][0];  // node 1 on element 1
  int count = 0;
  std::vector<int> list(300, -7);
  identify_dofslist(index, map.data(), count, list.data());
  // node 1 touches elements 1, 3 and 5: 7 distinct nodes, 21 uses of them
  // (3 uses at the 4 corners on two of its faces... counted by the mesh)
  std::set<int> nodes;
  int uses = 0;
  for (int e : {1, 3, 5})
    for (int k = 0; k < 4; ++k) nodes.insert(fi.element_nodes[e - 1][k]);
  for (int n : nodes) uses += fi.node_last_use[n - 1] - fi.node_first_use[n - 1] + 1;
  EXPECT_EQ(count, 6 * uses);
  std::set<int> distinct(list.begin(), list.begin() + count);
  EXPECT_EQ(static_cast<int>(distinct.size()), count);
  EXPECT_TRUE(distinct.count(map[static_cast<size_t>(index)]));
  EXPECT_EQ(list[static_cast<size_t>(count)], -7);
  std::fflush(nullptr);
  std::string unit50 = kt::read_file("fort.50");
  EXPECT_TRUE(has(unit50, " 0 -1\n")) << unit50;
}

}  // namespace
