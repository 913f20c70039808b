/*
 * Checks how a boundary element model is turned into a system of equations: the numbering of
 * unknowns, the continuity and boundary rows, the placing of collocation points, the coefficients
 * of the boundary conditions and the choice of equation type at coincident points. A typical test
 * loads a fixture or builds a small mesh, runs one assembly step, and then compares the global
 * tables and the captured printout with counts worked out by hand. These tables are shared by the
 * whole program, so the fixture resets part of them around a test and loading must come before
 * assembly. Node, element, use, unknown and equation numbers start at 1, while the arrays start at
 * 0.
 */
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
#include "tol.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

// These are aliases of the program's global tables, not copies, so a write through them changes
// what the next assembly call reads.
FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

using zt::has;

// The sparse-mode entries of the current system: A(equation, unknown), b.
struct Entries {
  // Only nonzero entries are kept, so a missing key means zero and the size of a row is its count
  // of nonzero coefficients.
  std::map<int, std::map<int, double>> rows;
  std::map<int, double> rhs;
  int equations = 0, unknowns = 0;
  // Looks up with find rather than operator[], so a query never inserts an empty row that a later
  // count or size check would see.
  double at(int e, int d) const {
    auto r = rows.find(e);
    if (r == rows.end()) return 0.0;
    auto c = r->second.find(d);
    return c == r->second.end() ? 0.0 : c->second;
  }
};

// Reads the current system back column by column through a dense scratch vector and stores the
// result by row. The vector has one slot more than there are equations because equation numbers
// index it directly and slot 0 stays unused.
Entries sparse_entries() {
  DMState* s = gm_current();
  Entries out;
  out.equations = s->num_eqns;
  out.unknowns = s->num_dofs;
  std::vector<double> column(static_cast<size_t>(s->num_eqns) + 1);
  for (int d = 1; d <= s->num_dofs; ++d) {
    // Clearing before the extraction keeps a value of the previous unknown from being taken for an
    // entry of this one, whichever slots the call writes.
    std::fill(column.begin(), column.end(), 0.0);
    spExtractColumnEntries(s->coeffs.get(), d, column.data());
    for (int e = 1; e <= s->num_eqns; ++e)
      if (column[static_cast<size_t>(e)] != 0.0) out.rows[e][d] = column[static_cast<size_t>(e)];
  }
  // The right-hand side is a matrix of its own with a single column, so the same extraction serves
  // with column number 1.
  std::fill(column.begin(), column.end(), 0.0);
  spExtractColumnEntries(s->rhs.get(), 1, column.data());
  for (int e = 1; e <= s->num_eqns; ++e)
    if (column[static_cast<size_t>(e)] != 0.0) out.rhs[e] = column[static_cast<size_t>(e)];
  return out;
}

// Runs a test in its own temporary directory with a known global state. The member order matters:
// cd is built from dir, and because members are destroyed in reverse, cd goes before the directory
// does.
class SparsePart : public zt::QuietTest {
 protected:
  kt::TempDir dir;
  kt::ScopedChdir cd{dir.path()};
  // Copied when the fixture is constructed, before a test can change the solver settings, and
  // written back in TearDown.
  ZamBuild keep = zam_build;

  void SetUp() override {
    zt::QuietTest::SetUp();
    // Gravity and rotation change the right-hand sides of traction rows, as the gravity test
    // shows, so a test starts without them and turns on what it needs.
    current_domain.gravity = 0.0;
    v3_zero(current_domain.cur_omega);
    set_quarter_point_flag(0, 0.3, 0.25);
  }
  void TearDown() override {
    zt::QuietTest::TearDown();
    // The system, the flex sets and the error count are global, so they are reset here to keep one
    // test's leftovers out of the next.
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
    zt::domain_for_reading();
    // Several tests load more than once, and prescribed values from the earlier mesh must not show
    // through where the new file sets none.
    std::memset(fr.bc_value, 0, sizeof fr.bc_value);
    zt::load_fixture(name);
  }
};

// The equations of the collocation points and of the boundary rows.
std::set<int> point_equations() {
  // A set drops repeats, so if two points shared an equation its size would fall below the
  // expected number of points times three.
  std::set<int> out;
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 0; s < fi.element_colloc_count[e - 1]; ++s)
      for (int c = 0; c < 3; ++c) out.insert(f2.colloc_eqn[e - 1][s][c]);
  return out;
}
std::set<int> boundary_equations() {
  std::set<int> out;
  for (int u = 1; u <= fi.n_uses; ++u) {
    // Side 0 marks a use without boundary rows of its own. Otherwise the side is 1 or 2 and
    // selects which of the slot's two groups of three equations holds the condition.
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
  // The three expected counts must add up to the number of equations. For the four-node cube that
  // is 24 + 72 + 48 = 144.
  std::set<int> pe = point_equations(), be = boundary_equations();
  EXPECT_EQ(static_cast<int>(pe.size()), points);
  EXPECT_EQ(static_cast<int>(be.size()), boundary);
  int cont = 0;
  for (int e = 1; e <= m.equations; ++e) {
    SCOPED_TRACE(e);
    const bool p = pe.count(e) > 0, b = be.count(e) > 0;
    auto row = m.rows.find(e);
    const bool filled = row != m.rows.end();
    // An equation claimed by both a point and a boundary condition would be overdetermined while
    // another one went without rows.
    EXPECT_FALSE(p && b);
    if (p) {
      EXPECT_FALSE(filled) << "a collocated equation takes no sparse entries";
    } else if (b) {
      EXPECT_TRUE(filled);
    } else {
      // A failed ASSERT leaves this helper, which also keeps the lines below from dereferencing a
      // row that was not found.
      ASSERT_TRUE(filled) << "equation without rows";
      ASSERT_EQ(row->second.size(), 2u);
      // With exactly two entries, a sum of 0 makes them v and -v, and a product of -1 then forces
      // v to be 1 or -1. The pair is found without knowing which unknown carries which sign.
      double sum = 0.0, prod = 1.0;
      for (auto& [d, v] : row->second) sum += v, prod *= v;
      EXPECT_EQ(sum, 0.0);
      EXPECT_EQ(prod, -1.0);
      ++cont;
    }
  }
  EXPECT_EQ(cont, continuity);
}

// Six faces with four slots give 24 uses, and three displacements plus three tractions per use
// give 144 unknowns. The 8 nodes supply 24 point equations, the 24 uses supply 72 boundary rows,
// and the 16 uses after the first at their nodes supply 48 continuity rows.
TEST_F(SparsePart, CubeConformingNumbersUnknownsAndFillsEveryEquationOnce) {
  load("cube.zam");
  cd_sparse_rows(1);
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
  // The tractions interleave with the displacements, so component c of the first slot has
  // displacement number 1 + 2c and traction number 2 + 2c.
  EXPECT_EQ(fi.p_dof[0][0][0], 2);
  EXPECT_EQ(fi.u_dof[0][0][2], 5);
  // Element 1 takes 4 slots of 6 unknowns, numbers 1 to 24, so element 2 starts at 25.
  EXPECT_EQ(fi.u_dof[1][0][0], 25);
  // The equations of a slot run side by side: side 1 of the first slot has 1 to 3, so side 2
  // begins at 4.
  EXPECT_EQ(fi.element_eqn[0][0][1][0], 4);
  EXPECT_EQ(fi.max_element_nodes, 4);
  EXPECT_EQ(error_counts.error_count, 0);
}

// In mode 1 a node has a single point, held by the element of its first use, and the point lies on
// the node itself rather than inside the element.
TEST_F(SparsePart, NodalPointsSitAtTheNodeOfTheFirstUse) {
  load("cube.zam");
  cd_sparse_rows(1);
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
        // A point on the node has no approach direction, so the vector is exactly zero. In mode 2
        // it equals the normal instead.
        EXPECT_EQ(fr.colloc_direction[e - 1][s][i], 0.0);
      }
      EXPECT_EQ(f2.colloc_approach[e - 1][s], 0);
      EXPECT_EQ(f2.colloc_tent[e - 1][s], 2);
      EXPECT_EQ(f2.colloc_region[e - 1][s], 1);
      int slot = 0;
      cd_find_position(node, e, slot);
      // The point takes over the side 1 equations of its slot, the same group that holds
      // continuity rows at the later uses of the node.
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f2.colloc_eqn[e - 1][s][c], fi.element_eqn[e - 1][slot - 1][0][c]);
    }
  EXPECT_EQ(points, 8);
}

// Checks the signs and unknowns of the rows that expect_square_partition only counts. A row reads
// u(this use) - u(first use) = 0 for one component, so all uses of a node get the same
// displacement.
TEST_F(SparsePart, ContinuityRowsTieLaterUsesToTheFirstUse) {
  load("cube.zam");
  cd_sparse_rows(1);
  Entries m = sparse_entries();
  // node 7 (1,1,1): uses on elements 2, 4 and 6
  const int first = fi.node_first_use[6];
  // The uses of a node are numbered consecutively from node_first_use to node_last_use, so the
  // loop below visits the remaining ones by counting up.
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

// In mode 2 each use has its own point inside its element, so nothing is left to tie together and
// the continuity count is 0. The cube then has 72 point and 72 boundary equations, and the
// eight-node version has 144 of each.
TEST_F(SparsePart, NonconformingPointsMoveIntoTheirElements) {
  struct Case {
    const char* file;
    double fraction;
    int uses;
  };
  // The fractions are float literals widened to double, so they carry single precision rounding.
  // The positions below are therefore compared to 1e-7 and not to 1e-14.
  for (const Case& c : {Case{"cube.zam", static_cast<double>(0.5773502f), 24},
                        Case{"cube_q8.zam", static_cast<double>(0.774596f), 48}}) {
    SCOPED_TRACE(c.file);
    load(c.file);
    cd_sparse_rows(2);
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
        // The insertion reports false for a slot seen before, so together with the count above
        // this shows that the points and the slots match one to one.
        EXPECT_TRUE(placed.insert(slot).second) << "one point per slot";
        EXPECT_EQ(f2.colloc_approach[e - 1][s], 1);
        EXPECT_EQ(f2.colloc_tent[e - 1][s], 1);
        // flat faces with straight sides: the pull toward the centre is linear
        for (int i = 0; i < 3; ++i) {
          // For a corner coordinate of 1 on a face with its centre at 0.5, the first fraction
          // gives 0.5 + 0.5773502 * 0.5 = 0.7886751.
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

// Six faces with eight slots make 48 uses and 288 unknowns. The 20 nodes give 60 point equations,
// the uses give 144 boundary rows, and the later uses give 48 at the corners and 36 at the
// mid-edge nodes, which again adds up to 288.
TEST_F(SparsePart, QuadraticCubeIsConformingAtEveryNode) {
  load("cube_q8.zam");
  cd_sparse_rows(1);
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
  // Node 1 falls back to points inside its elements because two sectors that both prescribe its
  // displacement leave too few independent conditions. The other seven nodes stay conforming.
  cd_sparse_rows(1);
  EXPECT_EQ(colloc_counts.conforming_nodes, 7);
  EXPECT_EQ(colloc_counts.nonconforming_nodes, 1);
  int nodal = -1, flag = -1;
  // Both results start at -1, so a 0 shows that the call has set them.
  cd_test_nodal_collocation(1, nodal, flag, 1);
  EXPECT_EQ(nodal, 0);
  EXPECT_EQ(flag, 0);
  // with prescribed tractions on the other faces it is nodal
  for (int e : {3, 5})
    for (int axis = 1; axis <= 3; ++axis) cd_simple_bc(e, 1, axis, 4, 0.0);
  // Only the conditions have changed and the rows are not rebuilt, so this asks about the
  // conditions as they stand now. Element 1 still fixes the displacement, and the remaining faces
  // prescribe tractions.
  cd_test_nodal_collocation(1, nodal, flag, 1);
  EXPECT_EQ(nodal, 1);
  EXPECT_EQ(flag, 1);
  // With 2 as the last argument the same node is not nodal, whatever its conditions allow.
  cd_test_nodal_collocation(1, nodal, flag, 2);
  EXPECT_EQ(nodal, 0);
}

// Uses in one sector share a master, which is itself a use number, and a use that is its own
// master starts a sector. The twin first joins the top face and then drops out once its value
// differs.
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
  // The lookup takes a node and an element and returns the use number through its last argument.
  // It stays 1-based, hence the -1 when it indexes the master table.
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

// Faces of two regions that meet in one plane share a sector only where
// the condition gives the whole traction: a prescribed displacement leaves
// each region its own traction, which jumps there. The two faces of one
// region, either way round, join as before.
TEST_F(SparsePart, SectorsOfTwoRegionsJoinOnlyWhereTheConditionGivesTheTraction) {
  struct Case {
    const char* name;
    int side1, side2;  // the regions of the twin of the top face
    int z_kind;        // the z condition of the top and its twin
    bool joined;
  };
  const Case cases[] = {
      {"another region, tractions given", 2, 0, 4, true},
      {"another region, displacement given", 2, 0, 3, false},
      {"one region, displacement given", 1, 0, 3, true},
      {"one region the other way round, displacement given", 0, 1, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mesh is reloaded for each case because the twin face and the changed conditions would
    // otherwise carry over.
    load("cube.zam");
    const int nodes[4] = {5, 6, 7, 8};
    cd_define_element(7, 4, nodes);
    cd_element_regions(7, c.side1, c.side2);
    for (int e : {2, 7})
      for (int k = 1; k <= 4; ++k) {
        // Top and twin get identical kinds and values, so only the regions and the kind of the z
        // condition can decide whether they join.
        cd_simple_bc(e, k, 1, 4, 0.0);
        cd_simple_bc(e, k, 2, 4, 0.0);
        cd_simple_bc(e, k, 3, c.z_kind, 10.0);
      }
    int errors = 0;
    cd_finish_domain(errors);
    cd_find_traction_sectors(5);
    int top = 0, twin = 0;
    cd_find_use(5, 2, top);
    cd_find_use(5, 7, twin);
    EXPECT_EQ(f2.use_sector_master[top - 1], top);
    EXPECT_EQ(f2.use_sector_master[twin - 1], c.joined ? top : twin);
  }
}

// The sparse part eliminates the boundary and continuity rows, and what remains for the dense
// system is the point equations. In mode 1 that is 72 + 48 = 120 against 24, and in mode 2 it is
// 72 against 72.
TEST_F(SparsePart, FullSparsePartSwitchesToDenseWithTheCollocationRows) {
  zam_build.storage = ZAM_IN_MEMORY;
  zam_build.solver = ZAM_LU;
  zam_build.default_buffer_bytes = 0.0;
  ocit.buffer_size = 0.0;
  struct Case {
    int mode;
    const char* sparse;
    const char* dense;
  };
  for (const Case& c : {Case{1, " Sparse System   120", "  Dense System    24"},
                        Case{2, " Sparse System    72", "  Dense System    72"}}) {
    SCOPED_TRACE(c.mode);
    load("cube.zam");
    // The text is thrown away so that the next call returns only what cd_sparse_part prints.
    printed();
    cd_sparse_part(c.mode);
    std::string out = printed();
    // the run sequence names the sparse part, not the builder
    EXPECT_FALSE(has(out, "sparse matrix")) << out;
    EXPECT_TRUE(has(out, c.sparse)) << out;
    EXPECT_TRUE(has(out, c.dense)) << out;
    EXPECT_EQ(gm_current()->mode, DM_DENSE);
    EXPECT_EQ(gm_current()->error_count, 0);
    EXPECT_EQ(error_counts.error_count, 0);
  }
}

// Both the displacement and the traction unknown of component c must lead to equation c of the
// point at their node, also when the unknown belongs to an element that does not hold the point.
TEST_F(SparsePart, EveryUnknownPairsWithTheEquationCollocatedAtItsNode) {
  load("cube.zam");
  cd_sparse_rows(1);
  for (int e = 1; e <= 6; ++e)
    for (int k = 1; k <= 4; ++k) {
      const int node = fi.element_nodes[e - 1][k - 1];
      // the node's point and its element
      int pe = 0, ps = -1;
      // The point may sit on any element around the node, so all six are searched. In mode 1 there
      // is one match per node.
      for (int x = 1; x <= 6; ++x)
        for (int s = 0; s < fi.element_colloc_count[x - 1]; ++s)
          if (f2.colloc_node[x - 1][s] == node) pe = x, ps = s;
      // Without a match pe stays 0 and the index pe - 1 below would lie before the table.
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
  cd_sparse_rows(2);
  // every unknown its own dense id
  std::vector<int> map(145);
  // The map turns unknown d into the zero-based id d - 1, and entry 0, which belongs to no
  // unknown, becomes -1. That is why it has 145 slots for 144 unknowns.
  for (int d = 0; d <= 144; ++d) map[static_cast<size_t>(d)] = d - 1;
  int index = fi.u_dof[0][0][0];  // node 1 on element 1
  int count = 0;
  // The filler -7 is no valid id, so finding it right after the last counted entry shows that the
  // list was not written past its count.
  std::vector<int> list(300, -7);
  identify_dofslist(index, map.data(), count, list.data());
  // node 1 touches elements 1, 3 and 5: 7 distinct nodes, 21 uses of them
  // (3 uses at the 4 corners on two of its faces... counted by the mesh)
  std::set<int> nodes;
  // Three faces meeting at a cube corner touch all nodes but the opposite one. Those 7 nodes have
  // 3 uses each, so 21 uses with 6 unknowns make a list of 126 entries, well inside the 300
  // provided.
  int uses = 0;
  for (int e : {1, 3, 5})
    for (int k = 0; k < 4; ++k) nodes.insert(fi.element_nodes[e - 1][k]);
  for (int n : nodes) uses += fi.node_last_use[n - 1] - fi.node_first_use[n - 1] + 1;
  EXPECT_EQ(count, 6 * uses);
  std::set<int> distinct(list.begin(), list.begin() + count);
  EXPECT_EQ(static_cast<int>(distinct.size()), count);
  EXPECT_TRUE(distinct.count(map[static_cast<size_t>(index)]));
  EXPECT_EQ(list[static_cast<size_t>(count)], -7);
  // Flushing all open output streams gets buffered text into the file before it is read back.
  std::fflush(nullptr);
  std::string unit50 = kt::read_file("fort.50");
  EXPECT_TRUE(has(unit50, " 0 -1\n")) << unit50;
}

}  // namespace

namespace {

using BoundaryConditions = SparsePart;

// Holds three condition rows of the form A u + B p = r for one slot. The matrices are stored by
// columns, so row i and column j sit at i + 3j.
struct Rows {
  double A[9], B[9], r[3];
  double a(int i, int j) const { return A[i + 3 * j]; }
  double b(int i, int j) const { return B[i + 3 * j]; }
};

// The arrays start out uninitialised, so what a test reads here is what bc_coefficients wrote,
// including the zeros.
Rows rows_of(int element, int slot, const int* kinds, const double* values) {
  Rows out;
  bc_coefficients(element, slot, kinds, values, out.A, out.B, out.r);
  return out;
}

// Kind 3 puts its 1 in A, while kinds 4, 5 and 6 put the inverse of the traction scale in B. With
// scale 2 and value -2 the row reads 0.5 p = -2, so the unknown is p = -4: tractions are solved in
// scaled form and the prescribed value itself is left alone.
TEST_F(BoundaryConditions, ComponentKindsGiveUnitRowsWithScaledTractions) {
  load("cube.zam");
  fr.traction_scale = 2.0;
  struct Case {
    int kinds[3];
    bool displacement[3];
  };
  const double values[3] = {1.0, -2.0, 3.0};
  for (const Case& c : {Case{{3, 4, 4}, {true, false, false}},
                        Case{{5, 6, 3}, {false, false, true}},
                        Case{{4, 3, 5}, {false, true, false}}}) {
    Rows m = rows_of(6, 2, c.kinds, values);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(m.a(i, j), i == j && c.displacement[i] ? 1.0 : 0.0);
        EXPECT_EQ(m.b(i, j), i == j && !c.displacement[i] ? 0.5 : 0.0);
      }
      EXPECT_EQ(m.r[i], values[i]);
    }
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

// Kinds 8 and 9 are given by the first component alone and fill all three rows, with row 0 along
// the normal and rows 1 and 2 along two tangents.
TEST_F(BoundaryConditions, SymmetryAndSupportActInTheLocalFrame) {
  load("cube.zam");
  // element 6 is the face x = 1 with outward normal +x
  const int symmetry[3] = {8, 4, 4}, spring[3] = {9, 0, 0};
  // The support takes its stiffness from the second value, 1000. None of the three values may
  // reach a right-hand side, so all are nonzero to make a leak visible.
  const double values[3] = {7.0, 1000.0, 5.0};
  Rows s = rows_of(6, 3, symmetry, values);
  Rows k = rows_of(6, 3, spring, values);
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(s.a(0, j), j == 0 ? 1.0 : 0.0, 1e-14);  // u . n = 0
    EXPECT_EQ(s.a(1, j), 0.0);
    EXPECT_EQ(s.a(2, j), 0.0);
    EXPECT_EQ(s.b(0, j), 0.0);
    EXPECT_EQ(s.r[j], 0.0);
    EXPECT_EQ(k.r[j], 0.0);
  }
  // tangential traction rows: orthonormal and in the face
  const double t1[3] = {s.b(1, 0), s.b(1, 1), s.b(1, 2)};
  const double t2[3] = {s.b(2, 0), s.b(2, 1), s.b(2, 2)};
  double d11, d22, d12;
  v3_dot(t1, t1, d11);
  v3_dot(t2, t2, d22);
  v3_dot(t1, t2, d12);
  EXPECT_NEAR(d11, 1.0, 1e-14);
  EXPECT_NEAR(d22, 1.0, 1e-14);
  EXPECT_NEAR(d12, 0.0, 1e-14);
  EXPECT_NEAR(t1[0], 0.0, 1e-14);
  EXPECT_NEAR(t2[0], 0.0, 1e-14);
  // support: t_local = -1000 u_local, normal row first, then the tangents
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(k.a(i, j), 1000.0 * k.b(i, j), 1e-10);
      // The symmetry condition keeps its normal in A because that row is a displacement row, so
      // row 0 of the support is compared with A and the tangents with B.
      EXPECT_NEAR(k.b(i, j), i == 0 ? s.a(0, j) : s.b(i, j), 1e-14);
    }
  EXPECT_EQ(error_counts.error_count, 0);
}

// Kinds 7 and 0 are both unknown here, which gives two errors. Their right-hand sides are 0 and
// not the given 2 and 3, and the valid row before them is unaffected.
TEST_F(BoundaryConditions, UnknownKindIsCountedAndLeavesItsRowEmpty) {
  load("cube.zam");
  const int kinds[3] = {3, 7, 0};
  const double values[3] = {1.0, 2.0, 3.0};
  printed();
  Rows m = rows_of(6, 1, kinds, values);
  std::string out = printed();
  EXPECT_EQ(error_counts.error_count, 2);
  EXPECT_TRUE(has(out, " Unknown bc ")) << out;
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(m.r[i], 0.0);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m.a(i, j) + m.b(i, j), 0.0);
  }
  EXPECT_EQ(m.r[0], 1.0);
}

// A filter returns true for the kinds to install, so despite the traction rows being dropped,
// displacement rows of kind 3 still pass.
bool reject_tractions(int kind) { return kind == 3; }

TEST_F(BoundaryConditions, InstalledRowsPassOnlyNonzeroCoefficientsOfAcceptedKinds) {
  load("cube.zam");
  fr.traction_scale = 4.0;
  struct Case {
    BcFilter filter;
    bool traction_rows;
  };
  for (const Case& c : {Case{bc_null_filter, true}, Case{reject_tractions, false}}) {
    // Starting a new system for each case keeps the rows of the first filter out of the check on
    // the second.
    gm_init();
    int u[3], p[3], eq[3];
    // The numbers are handed out through the reference argument, displacement and traction in
    // turn, which follows the order used for the elements.
    for (int i = 0; i < 3; ++i) gm_get_dof(u[i]), gm_get_dof(p[i]);
    for (int i = 0; i < 3; ++i) gm_get_eqn(eq[i]);
    const int kinds[3] = {4, 3, 4};
    const double values[3] = {8.0, 0.0, -2.0};
    // With a scale of 4 the accepted traction rows carry 1 / 4 = 0.25, and their right-hand sides
    // stay at 8 and -2.
    bc_install(2, 1, c.filter, kinds, eq, u, p, values);
    Entries m = sparse_entries();
    EXPECT_EQ(m.at(eq[1], u[1]), 1.0);
    EXPECT_EQ(m.rhs.count(eq[1]), 0u) << "a zero right-hand side is not passed";
    EXPECT_EQ(m.rows[eq[1]].size(), 1u);
    EXPECT_EQ(m.at(eq[0], p[0]), c.traction_rows ? 0.25 : 0.0);
    EXPECT_EQ(m.at(eq[2], p[2]), c.traction_rows ? 0.25 : 0.0);
    // operator[] gives 0 for an equation that has no entry, which is the value expected when the
    // filter turned the row away.
    EXPECT_EQ(m.rhs[eq[0]], c.traction_rows ? 8.0 : 0.0);
    EXPECT_EQ(m.rhs[eq[2]], c.traction_rows ? -2.0 : 0.0);
    EXPECT_EQ(m.rows.count(eq[0]), c.traction_rows ? 1u : 0u);
  }
}

// The prescribed traction is reduced by that of the gravity field, divided by the scale. At z = 1
// the unit weight is 2.5 * 9 = 22.5, so the row becomes 10 - 22.5 / 4 = 4.375.
TEST_F(BoundaryConditions, GravityShiftsTheTopTractionRow) {
  load("cube.zam");
  cd_region_rho(1, 2.5);
  cd_define_gravity(9.0);
  fr.traction_scale = 4.0;
  cd_choose_region(1);
  const int kinds[3] = {4, 4, 4};
  const double values[3] = {0.0, 0.0, 10.0};
  // element 2 is the top face z = 1 with normal +z; gamma = 22.5
  Rows top = rows_of(2, 3, kinds, values);
  EXPECT_NEAR(top.r[0], 0.0, 1e-14);
  EXPECT_NEAR(top.r[1], 0.0, 1e-14);
  EXPECT_NEAR(top.r[2], 10.0 - 22.5 / 4.0, 1e-12);
  // on the bottom face z = 0 the traction of the field vanishes
  const int slip[3] = {4, 4, 4};
  Rows bottom = rows_of(1, 1, slip, values);
  EXPECT_NEAR(bottom.r[2], 10.0, 1e-14);
  // without gravity the prescribed values stand
  cd_define_gravity(0.0);
  Rows plain = rows_of(2, 3, kinds, values);
  EXPECT_EQ(plain.r[2], 10.0);
}

// Stress of the rotation field at x from its traction on three planes.
void rotation_stress(const double* x, double* sigma, double* u) {
  // The four corners form a square of side 2 in the plane through x, so the local coordinates (0,
  // 0) fall exactly on x.
  const double points[12] = {x[0] - 1, x[1] - 1, x[2], x[0] + 1, x[1] - 1, x[2],
                             x[0] + 1, x[1] + 1, x[2], x[0] - 1, x[1] + 1, x[2]};
  ce_define_element(FAMILY_Q4, 0, points);
  const double uv[2] = {0.0, 0.0};
  for (int j = 0; j < 3; ++j) {
    double Q[9] = {};
    // The third column of Q is the normal, so it is set to axis j and the traction returned is
    // column j of the stress. The displacement does not depend on the plane and is simply written
    // three times.
    Q[6 + j] = 1.0;
    double t[3];
    rotate_field(uv, Q, u, t);
    for (int i = 0; i < 3; ++i) sigma[i + 3 * j] = t[i];
  }
}

// Tests the field against the equations it has to satisfy rather than against a stored result: the
// stress must follow from the displacement gradient by Hooke's law, and its divergence must
// balance the centrifugal load.
TEST_F(BoundaryConditions, RotationFieldIsInEquilibriumWithTheCentrifugalLoad) {
  cd_init_properties();
  cd_region_properties(1, 200.0, 0.3);
  cd_region_rho(1, 3.0);
  cd_choose_region(1);
  const double omega[3] = {0.6, -0.2, 1.1};
  cd_define_omega(omega);
  const double E = 200.0, nu = 0.3, rho = 3.0;
  // These are the Lamé constants of the isotropic law, here G = 200 / 2.6 = 76.92 and lambda = 60
  // / 0.52 = 115.38.
  const double G = E / (2 * (1 + nu)), lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
  double w2 = 0.0, a[3];
  v3_dot(omega, omega, w2);
  v3_unit(omega, a);
  const double h = 1e-4;
  for (const auto& p : {std::vector<double>{0.3, -0.7, 0.4}, std::vector<double>{1.2, 0.5, -0.9}}) {
    double sigma[9], u[3];
    rotation_stress(p.data(), sigma, u);
    double grad_u[9], div[3] = {0, 0, 0};  // grad_u(i, k) = du_i / dx_k
    for (int k = 0; k < 3; ++k) {
      double xp[3], xm[3], sp[9], sm[9], up[3], um[3];
      v3_copy(p.data(), xp);
      v3_copy(p.data(), xm);
      xp[k] += h;
      xm[k] -= h;
      rotation_stress(xp, sp, up);
      rotation_stress(xm, sm, um);
      for (int i = 0; i < 3; ++i) {
        // Central differences have an error that shrinks with the square of h, 1e-8 here, which
        // leaves room under the tolerance of 1e-6.
        grad_u[i + 3 * k] = (up[i] - um[i]) / (2 * h);
        div[i] += (sp[i + 3 * k] - sm[i + 3 * k]) / (2 * h);
      }
    }
    const double tr = grad_u[0] + grad_u[4] + grad_u[8];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double hooke = lambda * tr * (i == j) + G * (grad_u[i + 3 * j] + grad_u[j + 3 * i]);
        EXPECT_NEAR(sigma[i + 3 * j], hooke, 1e-6);
        EXPECT_NEAR(sigma[i + 3 * j], sigma[j + 3 * i], 1e-12);
      }
    double along = 0.0;
    v3_dot(p.data(), a, along);
    for (int i = 0; i < 3; ++i) {
      // Subtracting the part of p along the unit axis leaves the vector from the axis to the
      // point, so the load points straight outward and vanishes on the axis.
      const double body = rho * w2 * (p[static_cast<size_t>(i)] - along * a[i]);
      EXPECT_NEAR(div[i] + body, 0.0, 1e-6);
    }
  }
  const double still[3] = {0, 0, 0};
  cd_define_omega(still);
}

// Three rows of one sector: A and B by columns.
struct Block {
  double A[9] = {}, B[9] = {}, r[3] = {};
};
Block displacement_block() {
  Block b;
  // Entries 0, 4 and 8 are the diagonal of a 3 by 3 matrix, so the rows prescribe the three
  // displacements one by one.
  b.A[0] = b.A[4] = b.A[8] = 1.0;
  return b;
}
Block traction_block() {
  Block b;
  b.B[0] = b.B[4] = b.B[8] = 1.0;
  return b;
}

// All sectors at a node share its three displacements but have tractions of their own, so n
// sectors give 3n rows and 3 + 3n columns. Two displacement sectors say the same thing twice and
// reach rank 3 out of 6.
TEST_F(BoundaryConditions, RankOfTheSectorConstraints) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    int nr, nc, rank;
  };
  Block tilted;  // u . n = 0 with n along (1,1,0), tangential tractions free
  // Both entries lie in row 0, columns 0 and 1. When the other sector fixes all displacements this
  // row adds nothing, so the combined rank is 3 + 2 = 5.
  tilted.A[0] = tilted.A[3] = std::sqrt(0.5);
  tilted.B[1 + 3 * 2] = 1.0;
  tilted.B[2 + 3 * 0] = 1.0;
  const Case cases[] = {
      {"two displacement sectors", {displacement_block(), displacement_block()}, 6, 9, 3},
      {"displacement and traction", {displacement_block(), traction_block()}, 6, 9, 6},
      {"three traction sectors",
       {traction_block(), traction_block(), traction_block()}, 9, 12, 9},
      {"symmetry and fixed", {tilted, displacement_block()}, 6, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Constraints add up until the table is cleared, so without this a case would include the
    // sectors of the one before.
    bct_init();
    for (const Block& b : c.blocks) bct_add_3_constraints(b.A, b.B, b.r);
    int nr = 0, nc = 0, rank = 0;
    bct_evaluate_rank(nr, nc, rank);
    EXPECT_EQ(nr, c.nr);
    EXPECT_EQ(nc, c.nc);
    EXPECT_EQ(rank, c.rank);
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

// Fifteen sectors fill 45 rows and 48 columns. One more would need 51 columns, above the 50 named
// in the message, so it is refused with one error and the rank is that of the first fifteen.
TEST_F(BoundaryConditions, SixteenthSectorOverflowsTheTable) {
  bct_init();
  printed();
  for (int s = 0; s < 16; ++s) {
    Block b = traction_block();
    bct_add_3_constraints(b.A, b.B, b.r);
  }
  int nr = 0, nc = 0, rank = 0;
  bct_evaluate_rank(nr, nc, rank);
  // The message may still be in the stdio buffer, so it is flushed before the capture is read.
  std::fflush(stdout);
  std::string out = printed();
  EXPECT_TRUE(has(out, " Error: bct dimension overflow 45 48 50 \n")) << out;
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(nr, 45);
  EXPECT_EQ(nc, 48);
  EXPECT_EQ(rank, 45);
}

TEST_F(BoundaryConditions, EmptyConstraintsReportRankZero) {
  bct_init();
  Block zero;
  // The only nonzero number is on the right-hand side, which does not count toward the rank but
  // closes its row in the printed matrix.
  zero.r[2] = 1.5;
  bct_add_3_constraints(zero.A, zero.B, zero.r);
  printed();
  int nr = 0, nc = 0, rank = -1;
  bct_evaluate_rank(nr, nc, rank);
  std::fflush(stdout);
  std::string out = printed();
  EXPECT_EQ(rank, 0);
  EXPECT_TRUE(has(out, " QR system Rank 0?!?!!? ")) << out;
  EXPECT_TRUE(has(out, " BC matrix (3 x 6) \n")) << out;
  EXPECT_TRUE(has(out, "   0.0000    1.5000 \n")) << out;
}

// Since Q is orthogonal, the products of the columns of R must equal those of the permuted input.
// That checks the factorisation without having to build Q.
TEST_F(BoundaryConditions, PivotedQrKeepsTheGramMatrix) {
  // The leading dimension is larger than the row count, so mixing up the two would read the wrong
  // entries.
  const int n = 4, p = 7, ld = 6;
  std::vector<double> x(ld * p), x0;
  // A fixed seed makes the matrix the same on every run. The unsigned arithmetic wraps by
  // definition, and the remainder maps the values into -1 to 1.
  unsigned seed = 12345;
  for (double& v : x) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0;
  }
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i + ld * 5)] *= 10.0;  // the largest column
  x0 = x;
  std::vector<double> qraux(p), work(p);
  std::vector<int> jpvt(p, 0);
  // On entry a positive mark moves a column to the front, a negative one to the end, and 0 leaves
  // it free for pivoting. On return the array holds original column numbers from 1, so the marks
  // on indices 2 and 6 come back as column 3 first and column 7 last.
  jpvt[2] = 1;   // initial
  jpvt[6] = -1;  // final
  dqrdc(x.data(), ld, n, p, qraux.data(), jpvt.data(), work.data(), 1);
  EXPECT_EQ(jpvt[0], 3);
  EXPECT_EQ(jpvt[1], 6) << "the largest free column is taken next";
  EXPECT_EQ(jpvt[6], 7);
  std::set<int> all(jpvt.begin(), jpvt.end());
  EXPECT_EQ(all.size(), static_cast<size_t>(p));
  // The routine leaves reflector data below the diagonal, so those places have to be read as zero
  // for R.
  auto R = [&](int i, int j) { return i <= j ? x[static_cast<size_t>(i + ld * j)] : 0.0; };
  // Takes the columns from the untouched copy in their pivoted order, minus 1 because jpvt counts
  // from 1.
  auto X = [&](int i, int j) { return x0[static_cast<size_t>(i + ld * (jpvt[static_cast<size_t>(j)] - 1))]; };
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double xtx = 0.0, rtr = 0.0;
      for (int i = 0; i < n; ++i) xtx += X(i, a) * X(i, b), rtr += R(i, a) * R(i, b);
      EXPECT_NEAR(xtx, rtr, 1e-11) << a << " " << b;
    }
  // The first column was forced to the front whatever its size, so the decreasing order of the
  // diagonal is only expected among the free ones. The small slack allows for rounding.
  for (int k = 2; k < n - 1; ++k) EXPECT_GE(std::fabs(R(k, k)) + 1e-12, std::fabs(R(k + 1, k + 1)));
}

// A set of type 1 has one unknown acting along the face normal, so only the z row of the top face
// gets a 1. Type 2 has three unknowns, one per component, and all three rows get a 1.
TEST_F(BoundaryConditions, FlexMultipliersEnterTheFixedTractionRows) {
  load("cube.zam");
  struct Case {
    int type;
    double expect[3];  // per component of the top face's boundary rows
  };
  for (const Case& c : {Case{1, {0.0, 0.0, 1.0}}, Case{2, {1.0, 1.0, 1.0}}}) {
    SCOPED_TRACE(c.type);
    fs_init();
    int set = 0;
    fs_new_flex_set(set, c.type, "top", 3);
    fs_add_to_flex_set(set, 5, 2);
    fs_add_to_flex_set(set, 6, 2);
    // element 2, node 6 carries a prescribed displacement in z
    cd_simple_bc(2, 2, 3, 3, 0.0);
    // Builds the equation numbers, boundary sides and sector masters that the checks below read,
    // so it has to follow the last change of conditions.
    cd_sparse_rows(1);
    // A lambda without captures can be passed as a plain function pointer, but then it cannot
    // reach an ordinary local. A static one needs no capture, and since it outlives the loop pass
    // it is cleared for each case.
    static std::vector<std::tuple<int, int, double>> added;
    added.clear();
    int cases = 0;
    cd_add_flex_delta_coefficients(cases, [](const int& e, const int& d, const double& v) {
      added.emplace_back(e, d, v);
    });
    // The count includes one case besides the flex unknowns, which makes 2 for type 1 and 4 for
    // type 2.
    EXPECT_EQ(cases, 1 + (c.type == 1 ? 1 : 3));
    int use5 = 0;
    cd_find_use(5, 2, use5);
    EXPECT_TRUE(is_flex_use(use5));
    EXPECT_EQ(f2.use_sector_master[use5 - 1], use5);
    const int b = f2.use_bc_side[use5 - 1];
    ASSERT_EQ(b, 2);
    std::map<int, double> row_of_5, others;
    for (auto& [e, d, v] : added) {
      bool on5 = false;
      for (int i = 0; i < 3; ++i)
        if (e == fi.element_eqn[1][0][b - 1][i]) {
          on5 = true;
          // Type 1 uses its single unknown for all three components, while type 2 has one for
          // each.
          EXPECT_EQ(d, flex.flex_dof[set - 1][c.type == 1 ? 0 : i]);
          row_of_5[i] = v;
        }
      if (!on5) others[e] = v;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row_of_5[i], c.expect[i]) << i;
    // node 6: its z row is a displacement row and takes nothing
    EXPECT_EQ(others.count(fi.element_eqn[1][1][b - 1][2]), 0u);
    // The rows are reported even where the multiplier is 0, so two rows of node 6 appear for type
    // 1 as well.
    EXPECT_EQ(others.size(), 2u);  // node 6: x and y
    cd_simple_bc(2, 2, 3, 4, 10.0);
  }
}

using CollocationTypes = SparsePart;

// Two coincident unit squares at z = 0 with their own nodes, the first with
// normal +z, the second -z; an optional third copy of the first.
void crack_pair(int regions_b2, bool third) {
  // Properties, regions and prescribed values are cleared first because the function is called
  // repeatedly and builds its mesh without a fixture file.
  cd_init_properties();
  cd_region_properties(1, 100.0, 0.2);
  cd_clear_domain(0);
  std::memset(f2.element_regions, 0, sizeof f2.element_regions);
  std::memset(fr.bc_value, 0, sizeof fr.bc_value);
  const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int copy = 0; copy < (third ? 3 : 2); ++copy)
    for (int k = 0; k < 4; ++k) cd_define_node(4 * copy + k + 1, corners[k]);
  // The second face lists its corners in the opposite sense, which turns its normal to -z, while
  // its nodes still coincide with 1, 4, 3 and 2.
  const int a[4] = {1, 2, 3, 4}, b[4] = {5, 8, 7, 6}, c[4] = {9, 10, 11, 12};
  cd_define_element(1, 4, a);
  cd_element_regions(1, 1, 0);
  cd_define_element(2, 4, b);
  // With the region on side 2 of the reversed face, the material lies on the same side of the
  // plane as for face 1, so both points are approached from the same direction.
  if (regions_b2)
    cd_element_regions(2, 0, 1);
  else
    cd_element_regions(2, 1, 0);
  if (third) {
    cd_define_element(3, 4, c);
    cd_element_regions(3, 1, 0);
  }
  for (int e = 1; e <= (third ? 3 : 2); ++e)
    for (int k = 1; k <= 4; ++k)
      for (int axis = 1; axis <= 3; ++axis) cd_simple_bc(e, k, axis, 4, 0.0);
  int errors = 0;
  cd_finish_domain(errors);
  fs_init();
}

// Two points at one place would give the same displacement equation twice, so the second takes the
// traction equation, type 1. That works only for a pair approached from opposite sides: parallel
// approaches give 4 * 2 = 8 errors and three coincident faces give 4 * 3 = 12.
TEST_F(CollocationTypes, CrackFacesCarryDisplacementAndTractionEquations) {
  struct Case {
    const char* name;
    int regions_b2;
    bool third;
    int errors;
    const char* message;
    int type_b;
  };
  const Case cases[] = {
      {"opposite approach", 0, false, 0, nullptr, 1},
      {"same approach", 1, false, 8, " Parallel collocations on orientation error on element ", 1},
      {"three coincident", 0, true, 12, " Too many duplicate collocs on element ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    crack_pair(c.regions_b2, c.third);
    EXPECT_EQ(f2.element_mate[0], c.third ? 3 : 2);
    cd_sparse_rows(1);
    ASSERT_EQ(fi.element_colloc_count[0], 4);
    ASSERT_EQ(fi.element_colloc_count[1], 4);
    // The count and the output are cleared after the assembly so that both belong to the selection
    // step alone.
    error_counts.error_count = 0;
    printed();
    cd_select_up_collocation();
    std::string out = printed();
    EXPECT_EQ(error_counts.error_count, c.errors);
    if (c.message) {
      EXPECT_TRUE(has(out, c.message)) << out;
    }
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(f2.colloc_type[0][s], 0);
      EXPECT_EQ(f2.colloc_type[1][s], c.type_b);
    }
    if (!c.third) {
      EXPECT_TRUE(std::regex_search(out, std::regex("8 +Collocations at +4 +discrete points"))) << out;
      EXPECT_TRUE(std::regex_search(out, std::regex("Max collocations at a single point = +2"))) << out;
      EXPECT_TRUE(has(out, "   Type    0   collocations    4\n")) << out;
      EXPECT_TRUE(has(out, "   Type    1   collocations    4\n")) << out;
    }
  }
}

// Coincident points are those within the geometric tolerance in the sum of
// the coordinate differences, wherever they lie: the crack pair's points
// moved to just below multiples of twice the tolerance on every axis, the
// second face's points just above them, by offsets that are within the
// tolerance or not.
TEST_F(CollocationTypes, PointsWithinTheToleranceAreTheSameAcrossAnyGrid) {
  struct Case {
    double offset;  // per axis, in tolerances
    int discrete;
    int type_b;
  };
  // The distance is the sum over three axes, so 0.3 and 0.33 give 0.9 and 0.99 tolerances and
  // match, while 0.5 gives 1.5 and does not, although each single axis is within the tolerance.
  for (const Case& c : {Case{0.3, 4, 1}, Case{0.33, 4, 1}, Case{0.5, 8, 0}, Case{1.5, 8, 0}}) {
    SCOPED_TRACE(c.offset);
    crack_pair(0, false);
    cd_sparse_rows(1);
    const double tol = geometric_tol, q = 2.0 * tol;
    ASSERT_GT(tol, 0.0);
    for (int s = 0; s < 4; ++s) {
      // A base lies 0.1 tolerance below a multiple of q, and an offset of 0.3 puts its partner 0.2
      // above it, so the pair straddles a grid line on all three axes. Neighbouring points are 20
      // tolerances apart in x and cannot merge.
      const double base[3] = {q * (1000 + 10 * s) - 0.1 * tol, q * 500 - 0.1 * tol, -0.1 * tol};
      for (int k = 0; k < 3; ++k) {
        // The positions are replaced after cd_sparse_rows has computed them and before the
        // selection reads them.
        fr.colloc_xyz[0][s][k] = base[k];
        fr.colloc_xyz[1][s][k] = base[k] + c.offset * tol;
      }
    }
    error_counts.error_count = 0;
    printed();
    cd_select_up_collocation();
    std::string out = printed();
    EXPECT_EQ(error_counts.error_count, 0) << out;
    EXPECT_TRUE(std::regex_search(
        out, std::regex("8 +Collocations at +" + std::to_string(c.discrete) + " +discrete points")))
        << out;
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(f2.colloc_type[0][s], 0);
      EXPECT_EQ(f2.colloc_type[1][s], c.type_b);
    }
  }
}

// In mode 2 the points lie inside their elements, so the 24 points stand at 24 different places
// and none needs the traction equation.
TEST_F(CollocationTypes, UncrackedModelCollocatesDisplacementEquationsOnly) {
  load("cube.zam");
  cd_sparse_rows(2);
  printed();
  cd_select_up_collocation();
  std::string out = printed();
  for (int e = 1; e <= 6; ++e)
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f2.colloc_type[e - 1][s], 0);
  EXPECT_TRUE(std::regex_search(out, std::regex("24 +Collocations at +24 +discrete points"))) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("Max collocations at a single point = +1"))) << out;
  EXPECT_TRUE(has(out, "   Type    0   collocations   24\n")) << out;
  EXPECT_TRUE(has(out, "   Type    1   collocations    0\n")) << out;
  EXPECT_EQ(error_counts.error_count, 0);
}

}  // namespace
