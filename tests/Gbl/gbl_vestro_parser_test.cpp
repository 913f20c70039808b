// The sectioned input file of "-vestro": section grammar, starting values,
// the value rules of the keywords and the refusals, read in-process.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Gbl/gbl_testing.h"
#include "Gbl/gbl_vestro.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Feeds small input decks to gbl_vestro_read and checks the result, the echoed text and the
// GblVestroInput that was filled. read_input() writes the text to a temporary file, reads it with
// the echo on and hands everything back in one Read. Most checks are rows of a table of Case
// entries, run by a single parameterised test; a row gives the deck, the expected result and
// output, and a function that looks at the values. Separate tests at the end cover the job name of
// the command line, a run without echo and the model name taken from a deck name.
struct Read {
  int result = -1;
  std::string out;
  GblVestroInput in;
};

// The temporary directory goes away on return; what the tests look at is already held in the Read.
Read read_input(const std::string& text, const std::string& job = "") {
  kt::TempDir dir;
  const std::string path = dir.write("deck.inp", text);
  Read r;
  // Has to be set before reading, since a job name that is already there takes precedence over the
  // deck's Jobname line.
  r.in.job = job;
  // Puts the global echo settings back when the function ends, so one test cannot silence or
  // redirect the next.
  kt::EchoState keep;
  // Messages appear on standard output only with the echo on; without it the expected texts of the
  // failing cases would be missing.
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  r.result = gbl_vestro_read(path.c_str(), &r.in);
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// One row of the table. An empty out without the '~' is a strict check: the deck must be read
// without printing anything.
struct Case {
  const char* name;
  std::string text;
  int result;
  std::string out;  // the whole output, or with a leading '~' a part of it
  // May be null, as in the failing cases, where only the result and the message are looked at.
  std::function<void(const GblVestroInput&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VestroParser : public testing::TestWithParam<Case> {};

TEST_P(VestroParser, Reads) {
  const Case& c = GetParam();
  Read r = read_input(c.text);
  EXPECT_EQ(r.result, c.result) << r.out;
  // The '~' itself is cut off before the search. It serves messages whose full wording or line
  // number the case does not fix.
  if (!c.out.empty() && c.out[0] == '~')
    EXPECT_NE(r.out.find(c.out.substr(1)), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out, c.out);
  // An empty function would throw when called, so it is tested first.
  if (c.check) c.check(r.in);
}

// Long enough to show that file names are kept at full length and not cut to a fixed buffer.
const std::string kLong(400, 'w');

// The first rows cover starting values and the rules that correct keyword values, the later ones
// each section in turn, and the last ones decks that must be refused. Refused counts are negative
// or larger than the file can hold.
INSTANTIATE_TEST_SUITE_P(
    Sections, VestroParser,
    testing::Values(
        Case{"defaults", ":END\n", 1, "",
             [](const GblVestroInput& in) {
               // With nothing but ":END" in the deck, these are the values the reader sets itself.
               // A later case that omits a keyword relies on them, for instance 24 points again
               // under the control section.
               EXPECT_EQ(in.prop.num_geom_pts, 24);
               EXPECT_FLOAT_EQ(in.prop.surf_trans, 1.3f);
               EXPECT_FLOAT_EQ(in.prop.surf_bdry, 0.8f);
               EXPECT_FLOAT_EQ(in.prop.vol_mesh_trans, 0.45f);
               EXPECT_EQ(in.prop.save_info, 3);
               // Written as a relation, because the total is derived from the two others and has
               // to follow them.
               EXPECT_EQ(in.prop.tot_steps, in.prop.num_steps + in.prop.cur_step);
               EXPECT_FLOAT_EQ(in.fem.solver_tol, 1.0e-8f);
               EXPECT_FLOAT_EQ(in.fem.merge_tol, 1.0e-4f);
               EXPECT_EQ(in.fem.bits, 32);
               EXPECT_EQ(in.fem.out_mat, 0);
               EXPECT_EQ(in.fem.out_cs, 0);
               EXPECT_EQ(in.fem.shape_check, 0);
               EXPECT_EQ(in.fem.file_option, 0);
               EXPECT_TRUE(in.delete_files.empty());
               EXPECT_EQ(in.frac.num_depths, 0);
               EXPECT_EQ(in.compute_mint, 1);
             }},
        Case{"control_defaults_and_rules",
             ":CRACK_PROPAGATION_CONTROL\n"
             "Number_of_Steps: 5\nCurrent_Step: 2\n"
             "Volume_Mesh_Refinement: 0\nEnd_Sifs_Option: 0\n"
             "PerStep_Element_Option: 1\nPolynomial_Type: 5\nPolynomial_Order: -3\n"
             "Crack_Mesh_Transition: -1\nSurface_Mesh_Refinement: 0 0\n"
             "Compute_MIntegral: 0\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // A refinement of 0 is replaced by 0.4, which is not the 0.45 that holds when the
               // section is absent.
               EXPECT_FLOAT_EQ(in.prop.vol_mesh_trans, 0.4f);
               // The file's 0 is stored as 1.
               EXPECT_EQ(in.prop.end_sifs_option, 1);
               // The option is stored one higher than written: 1 becomes 2 here, and 0 becomes 1
               // in the slope case below.
               EXPECT_EQ(in.prop.num_elem_opt, 2);
               // A type outside the accepted range is corrected, not refused: 5 gives 0 here,
               // while -4 gives -1 in the next case.
               EXPECT_EQ(in.prop.poly_type, 0);
               EXPECT_EQ(in.prop.poly_order, 0);
               // A negative transition falls back to 1.
               EXPECT_FLOAT_EQ(in.prop.transition, 1.0f);
               // The pair "0 0" brings back both starting values, 1.3 and 0.8.
               EXPECT_FLOAT_EQ(in.prop.surf_trans, 1.3f);
               EXPECT_FLOAT_EQ(in.prop.surf_bdry, 0.8f);
               // 5 steps from current step 2 give 2 + 5 = 7.
               EXPECT_EQ(in.prop.tot_steps, 7);
               EXPECT_EQ(in.prop.num_geom_pts, 24);
               EXPECT_EQ(in.compute_mint, 0);
             }},
        Case{"polynomial_type_low", ":CRACK_PROPAGATION_CONTROL\nPolynomial_Type: -4\n:END\n", 1,
             "", [](const GblVestroInput& in) { EXPECT_EQ(in.prop.poly_type, -1); }},
        Case{"extension_count_zero_turns_option_off",
             ":INITIAL_CRACK\n1\nHalfEllipse\n1 2\nFront_Radius: 0.25\n\n"
             ":CRACK_PROPAGATION_CONTROL\nPerStep_Extension_Option: 1\n"
             "Number_of_Extension_Values: 0\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // The option was switched on by the line before, but a count of 0 leaves it nothing
               // to work with, so it is switched off again.
               EXPECT_EQ(in.prop.max_ext_opt, 0);
               EXPECT_EQ(in.prop.n_max_values, 1);
               // An ASSERT, because the next line reads the first element.
               ASSERT_EQ(in.prop.max_ext_size, 1);
               // One value remains even so, and it equals the crack's Front_Radius of 0.25.
               EXPECT_FLOAT_EQ(in.prop.max_ext_values[0], 0.25f);
             }},
        Case{"extension_slope",
             ":CRACK_PROPAGATION_CONTROL\nNumber_of_Steps: 4\nPerStep_Extension_Option: 1\n"
             "Number_of_Extension_Values: 2\nfirst 1.0\nlast 3.0\n"
             "Number_of_Element_Values: 2\nfirst 24\nlast 33\n"
             "PerStep_Element_Option: 0\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // The change per step from the first value to the last: (3.0 - 1.0) / 4 steps =
               // 0.5. The word in front of each number is skipped.
               EXPECT_FLOAT_EQ(in.prop.max_slope, 0.5f);
               EXPECT_EQ(in.prop.n_elem_values, 2);
               EXPECT_EQ(in.prop.num_elems[1], 33);
               // The file says 0, and the stored option is 1.
               EXPECT_EQ(in.prop.num_elem_opt, 1);
             }},
        // No steps: no slope (and no division by zero).
        Case{"slopes_without_steps",
             ":CRACK_PROPAGATION_CONTROL\nNumber_of_Steps: 0\nPerStep_Extension_Option: 1\n"
             "Number_of_Extension_Values: 2\na 1\nb 2\nPerStep_Element_Option: 0\n"
             "Number_of_Element_Values: 2\na 24\nb 30\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // The values differ, 1 to 2 and 24 to 30, so a slope of 0 comes from the missing
               // steps and not from equal ends.
               EXPECT_EQ(in.prop.max_slope, 0.0f);
               EXPECT_EQ(in.prop.elem_slope, 0.0f);
               // No steps and a total of 1: the current step starts at 1 when the deck does not
               // give it.
               EXPECT_EQ(in.prop.tot_steps, 1);
             }},
        Case{"element_count_zero", ":CRACK_PROPAGATION_CONTROL\nPerStep_Element_Option: 3\n"
                                   "Number_of_Element_Values: 0\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // Option 3 is dropped because no values follow it, the same rule as for the
               // extension values.
               EXPECT_EQ(in.prop.num_elem_opt, 0);
               ASSERT_EQ(in.prop.num_elems_size, 1);
               // The single value left is the usual 24 points.
               EXPECT_EQ(in.prop.num_elems[0], 24);
             }},
        Case{"ansys_settings",
             ":FE_MODEL\nglobal.cdb\nlocal.cdb\n:ANSYS_SETTING\n"
             "Executable: \"/opt/ansys inc/bin/ansys\" -b -p ane3fl\n"
             "License: ane3fl\nSolver: SPARSE_DIRECT\nSolver_tolerance: 1e-6\nNBits: 64\n"
             "Write_material: 1\nDelete_files: 2\n*.rst\nfile.esav\nAnsys_File_Option: 3\n:END\n",
             1, "ANSYS: /opt/ansys inc/bin/ansys\n",
             [](const GblVestroInput& in) {
               // The quotes mark where the path ends, so it may contain a blank; they are removed,
               // and the arguments after them are not part of the path.
               EXPECT_EQ(in.fem.executable, "/opt/ansys inc/bin/ansys");
               EXPECT_EQ(in.fem.license, "ane3fl");
               // The solver is given by name and stored as a number.
               EXPECT_EQ(in.fem.solver, 1);
               EXPECT_FLOAT_EQ(in.fem.solver_tol, 1e-6f);
               EXPECT_EQ(in.fem.bits, 64);
               EXPECT_EQ(in.fem.out_mat, 1);
               EXPECT_EQ(in.fem.connect, 2);
               EXPECT_EQ(in.fem.file_option, 3);
               // The count line announces two names, one per line; the size is asserted because
               // the next line indexes the list.
               ASSERT_EQ(in.delete_files.size(), 2u);
               EXPECT_EQ(in.delete_files[0], "*.rst");
             }},
        Case{"executable_unquoted", ":ANSYS_SETTING\nExecutable: ansys110 -b\n:END\n", 1,
             "ANSYS: ansys110 -b\n",
             [](const GblVestroInput& in) {
               // Without quotes nothing marks the end of the path, so the rest of the line is
               // taken, "-b" included.
               EXPECT_EQ(in.fem.executable, "ansys110 -b");
               EXPECT_EQ(in.fem.connect, 0);
             }},
        Case{"fe_model_components_job",
             ":FE_MODEL\nglobal.cdb\nwing.cdb\nJobname: run7\nComponent: 2\nSKIN\nSPAR\n:END\n", 1,
             "",
             [](const GblVestroInput& in) {
               // The first two lines of the section are taken by position, global model first and
               // local model second; keyword lines come after them.
               EXPECT_EQ(in.global_file, "global.cdb");
               EXPECT_EQ(in.local_file, "wing.cdb");
               // The deck's job name is used here because the caller left job empty.
               EXPECT_EQ(in.job, "run7");
               ASSERT_EQ(in.components.size(), 2u);
               EXPECT_EQ(in.components[1], "SPAR");
             }},
        Case{"long_names", ":FE_MODEL\n" + kLong + "\n" + kLong + ".cdb\n:END\n", 1, "",
             [](const GblVestroInput& in) {
               // The second name ends in .cdb after the 400 letters, so a cut anywhere would show.
               EXPECT_EQ(in.global_file, kLong);
               EXPECT_EQ(in.local_file, kLong + ".cdb");
             }},
        Case{"load_cases",
             ":LOAD_CASES\n2\n1 2\n10 1.5 0 -2\nbad line\n\n  skipped 9\n3\n2\n"
             "20 0 0 1e3\n4 5 6\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // The blank line and "  skipped 9" stand between the cases and belong to neither;
               // the reader passes over them to find the next case number.
               ASSERT_EQ(in.load_cases.size(), 2u);
               const LoadCaseData& a = in.load_cases[0];
               EXPECT_EQ(a.load_case, 1);
               // The count 2 on the case's line takes exactly the two lines that follow, good or
               // bad.
               ASSERT_EQ(a.forces.size(), 2u);
               EXPECT_EQ(a.forces[0].node_id, 10);
               // The reader does not look for the node in a model, so node_fnd comes back as -1.
               EXPECT_EQ(a.forces[0].node_fnd, -1);
               EXPECT_FLOAT_EQ(a.forces[0].force[2], -2.0f);
               // "bad line" keeps its place as an entry with node -1 and no force, so the list
               // stays as long as the announced count.
               EXPECT_EQ(a.forces[1].node_id, -1);
               EXPECT_FLOAT_EQ(a.forces[1].force[0], 0.0f);
               const LoadCaseData& b = in.load_cases[1];
               EXPECT_EQ(b.load_case, 3);
               // Here the count stands on the line after the case number, which is accepted as
               // well.
               ASSERT_EQ(b.num_node_forces, 2);
               EXPECT_EQ(b.forces[0].node_id, 20);
               EXPECT_FLOAT_EQ(b.forces[0].force[2], 1000.0f);
               // "4 5 6" has only three numbers where a node and three components are needed, so
               // it becomes an unused entry too.
               EXPECT_EQ(b.forces[1].node_id, -1);
             }},
        Case{"fracture_tables",
             ":FRACTURE_DATA\nMaterial: Al7075-T6\nCase_depth: 2\nDepth: 0.1 0.2\n"
             "Paris_c: 1e-9 2e-9\nFlow_stress: 70 71\nSmax: 1\nParis_n: 3 3\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               EXPECT_EQ(in.frac.material, "Al7075-T6");
               // The number of depths fixes how many values each following table line must have,
               // which is why Case_depth comes before the tables.
               ASSERT_EQ(in.frac.num_depths, 2);
               EXPECT_FLOAT_EQ(in.frac.depth[1], 0.2f);
               EXPECT_FLOAT_EQ(in.frac.table[0][1], 2e-9f);
               // The keyword picks the row: Flow_stress goes to row 8 although it is the second
               // table line in the deck.
               EXPECT_FLOAT_EQ(in.frac.table[8][0], 70.0f);
               // "Smax:" with too few values ended the section.
               EXPECT_FLOAT_EQ(in.frac.table[7][0], 0.0f);
               // Paris_n has its two values, but it comes after the short Smax line, so the zero
               // shows that it was not read.
               EXPECT_FLOAT_EQ(in.frac.table[1][0], 0.0f);
             }},
        Case{"residual_stress", ":RESIDUAL_STRESS\n2\n0.1 -30\nx\n:END\n", 1, "",
             [](const GblVestroInput& in) {
               ASSERT_EQ(in.resid1.size(), 2u);
               EXPECT_FLOAT_EQ(in.resid2[0], -30.0f);
               // The line "x" is not a pair of numbers. It still takes a place, with a depth of
               // 1.0e32 and a stress of 0.
               EXPECT_FLOAT_EQ(in.resid1[1], 1.0e32f);
               EXPECT_FLOAT_EQ(in.resid2[1], 0.0f);
             }},
        Case{"residual_none", ":RESIDUAL_STRESS\n0\n:END\n", 1, "",
             [](const GblVestroInput& in) { EXPECT_TRUE(in.resid1.empty()); }},
        Case{"cracks",
             ":INITIAL_CRACK\n2\nHalfEllipse\n0.5 0.25\nTranslation:\n1 2\n"
             "Rotation: 2\nz 90\nq 45\nFront_Points: 30\nFront_Region: 0\nFront_Radius: -1\n"
             "\nThroughCrk\n1 2 3 4\nEuler_Rotation:\n10 20 30\n:END\n",
             1, "",
             [](const GblVestroInput& in) {
               // A blank line ends the first crack here, and the second begins with its own flaw
               // type.
               ASSERT_EQ(in.cracks.size(), 2u);
               const _ArbCrackInfo& a = in.cracks[0];
               EXPECT_STREQ(a.crack_type, "HalfEllipse");
               EXPECT_FLOAT_EQ(a.crk_len[1], 0.25f);
               EXPECT_FLOAT_EQ(a.trans[1], 2.0f);
               // Only two numbers were given for the translation, so the third component stays 0.
               EXPECT_FLOAT_EQ(a.trans[2], 0.0f);
               // Axes are stored as 0, 1, 2 for x, y, z, so "z" gives 2.
               EXPECT_EQ(a.rot_axis[0], 2);
               // An unknown axis letter is taken as 0, that is x, and its angle of 45 is still
               // kept.
               EXPECT_EQ(a.rot_axis[1], 0);
               EXPECT_FLOAT_EQ(a.rot_deg[1], 45.0f);
               EXPECT_EQ(a.num_pts, 30);
               EXPECT_EQ(a.front_region, 0);
               // A negative radius is stored as 0.
               EXPECT_FLOAT_EQ(a.front_radius, 0.0f);
               const _ArbCrackInfo& b = in.cracks[1];
               EXPECT_STREQ(b.crack_type, "ThroughCrk");
               // The flaw type decides how many dimensions are read: four for ThroughCrk, two for
               // HalfEllipse.
               EXPECT_FLOAT_EQ(b.crk_len[3], 4.0f);
               // The flag tells that rot_deg holds the three Euler angles instead of turns about
               // the axes in rot_axis.
               EXPECT_EQ(b.euler_rot, 1);
               EXPECT_FLOAT_EQ(b.rot_deg[2], 30.0f);
               // The starting value; the first crack changed its own to 0, and that must not carry
               // over to this one.
               EXPECT_EQ(b.front_region, 1);
             }},
        // A flaw-type line ends the crack before it: back to back cracks
        // keep both.
        Case{"cracks_back_to_back",
             ":INITIAL_CRACK\n2\nQrtrEllipse\n1 1\nFront_Fit: 1\nPartEllipse\n1 2 3\n:END\n", 1,
             "",
             [](const GblVestroInput& in) {
               ASSERT_EQ(in.cracks.size(), 2u);
               // Front_Fit stands directly before the next flaw type, so this also shows that the
               // last keyword of a crack is not lost.
               EXPECT_EQ(in.cracks[0].crv_fit, 1);
               EXPECT_STREQ(in.cracks[1].crack_type, "PartEllipse");
               EXPECT_FLOAT_EQ(in.cracks[1].crk_len[2], 3.0f);
             }},
        Case{"facets",
             ":FACET_MERGING\n2\ntop 2\n1 2\n1 2\n3 4 5\n6\nside 1\n3 7 8\n9\n:END\n", 1, "",
             [](const GblVestroInput& in) {
               // The number after a facet's name is its type, and the type decides which sizes
               // follow.
               ASSERT_EQ(in.facets.size(), 2u);
               ASSERT_EQ(in.facets[0].node_ids.size(), 3u);
               // Nodes are read as one stream across line ends. Sizes 1 and 2 mean 3 rows of 2, so
               // 1 2 / 3 4 5 / 6 is split into {1, 2}, {3, 4} and {5, 6}.
               EXPECT_EQ(in.facets[0].node_ids[2], (std::vector<int>{5, 6}));
               // A type 1 facet has a single node count and no second size, so n is 0.
               EXPECT_EQ(in.facets[1].n, 0);
               // The count 3 and the first nodes share a line; the last node comes from the next
               // one.
               EXPECT_EQ(in.facets[1].node_ids[0], (std::vector<int>{7, 8, 9}));
             }},
        Case{"headers_as_prefixes",
             "! comment\n:DESCRIPTION of the run\nline one\n  line two\n\n"
             ":description is no header\n:NODAL_LIST\n2\n1 0 0 0\n2 1 1 1\n"
             ":ANSYS_SETTINGS_AND_MORE\nNBits: 64\n:END\n",
             1, "line one\n  line two\n",
             [](const GblVestroInput& in) { EXPECT_EQ(in.fem.bits, 64); }},
        // Failures.
        Case{"no_case_depths", ":FRACTURE_DATA\nMaterial: a\nCase_depth: 0\n:END\n", 0,
             ":FRACTURE_DATA - Case_depth: NO DATA\n", nullptr},
        Case{"depth_line_unsplittable", ":FRACTURE_DATA\nMaterial: a\nCase_depth: 1\n\n:END\n", 0,
             "~:FRACTURE_DATA - Case_depth", nullptr},
        Case{"crack_zero_dimension", ":INITIAL_CRACK\n1\nHalfEllipse\n0 1\n:END\n", 0,
             ":INITIAL_CRACK - HalfEllipse: INVALID DATA\n", nullptr},
        Case{"crack_missing_dimension", ":INITIAL_CRACK\n1\nExtHalfEllipse\n1 1\n:END\n", 0,
             ":INITIAL_CRACK - ExtHalfEllipse: INVALID DATA\n", nullptr},
        Case{"too_many_rotations",
             ":INITIAL_CRACK\n1\nFullEllipse\n1 1\nRotation: 4\nx 1\nx 1\nx 1\nx 1\n:END\n", 0,
             ":INITIAL_CRACK - Rotation: TOO MANY ROTATIONS\n", nullptr},
        Case{"bad_surf_type", ":FACET_MERGING\n1\nf 5\n:END\n", 0, "Invalid surf type: 5\n",
             nullptr},
        Case{"no_end", ":ANSYS_SETTING\nNBits: 64\n", 0, "~ends before :END", nullptr},
        // Counts the file cannot hold, and negative ones.
        Case{"negative_load_cases", ":LOAD_CASES\n-1\n:END\n", 0,
             ":LOAD_CASES - line 2: invalid count -1\n", nullptr},
        Case{"huge_load_cases", ":LOAD_CASES\n2000000000\n:END\n", 0, "~:LOAD_CASES - line 2",
             nullptr},
        Case{"huge_forces", ":LOAD_CASES\n1\n1 2147483647\n:END\n", 0,
             "~:LOAD_CASES - forces - line 3", nullptr},
        Case{"negative_forces", ":LOAD_CASES\n1\n1 -5\n:END\n", 0, "~invalid count -5", nullptr},
        Case{"huge_depths", ":FRACTURE_DATA\nM: a\nCase_depth: 99999999\nD: 1\n:END\n", 0,
             "~:FRACTURE_DATA - Case_depth - line 3", nullptr},
        Case{"huge_residual", ":RESIDUAL_STRESS\n500000000\n:END\n", 0,
             "~:RESIDUAL_STRESS - line 2", nullptr},
        Case{"negative_cracks", ":INITIAL_CRACK\n-2\n:END\n", 0, "~invalid count -2", nullptr},
        Case{"cracks_missing", ":INITIAL_CRACK\n1\n:END\n", 0, "~:INITIAL_CRACK - line", nullptr},
        Case{"negative_components", ":FE_MODEL\ng\nl\nComponent: -1\n:END\n", 0,
             "~invalid count -1", nullptr},
        Case{"huge_facet", ":FACET_MERGING\n1\nf 2\n100000 100000\n1 2\n:END\n", 0,
             "~:FACET_MERGING", nullptr},
        Case{"negative_facet", ":FACET_MERGING\n1\nf 2\n-1 3\n1 2\n:END\n", 0, "~:FACET_MERGING",
             nullptr},
        Case{"negative_deletes", ":ANSYS_SETTING\nDelete_files: -3\n:END\n", 0,
             "~invalid count -3", nullptr},
        Case{"huge_extension_values",
             ":CRACK_PROPAGATION_CONTROL\nNumber_of_Extension_Values: 2147483647\n:END\n", 0,
             "~Number_of_Extension_Values", nullptr}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(VestroParserJob, CommandLineJobWins) {
  Read r = read_input(":FE_MODEL\ng\nl.cdb\nJobname: fromfile\n:END\n", "fromline");
  // The deck's Jobname line is no error when a job is already given; it just has no effect.
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.in.job, "fromline");
}

TEST(VestroParserEcho, NoEchoPrintsNothing) {
  kt::TempDir dir;
  // The same zero depth count makes the no_case_depths case print its refusal, so the empty output
  // here is due to the echo being off.
  const std::string path = dir.write("deck.inp", ":FRACTURE_DATA\nM: a\nCase_depth: 0\n");
  GblVestroInput in;
  kt::EchoState keep;
  print_echo = 0;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  // Turning off the echo hides the message only; the deck is still refused.
  EXPECT_EQ(gbl_vestro_read(path.c_str(), &in), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The name is cut where ".cdb" is a whole segment, at the end or followed by another dot, so
// "wing.cdb.old" gives "wing". Other dots stay, and "a.cdbx" is left whole because its segment
// merely begins with cdb.
TEST(VestroModelName, StopsAtTheCdbSegment) {
  EXPECT_EQ(gbl_vestro_model_name("part.rev.cdb"), "part.rev");
  EXPECT_EQ(gbl_vestro_model_name("wing.cdb"), "wing");
  EXPECT_EQ(gbl_vestro_model_name("wing.cdb.old"), "wing");
  EXPECT_EQ(gbl_vestro_model_name("deck.dat"), "deck.dat");
  EXPECT_EQ(gbl_vestro_model_name("a.cdbx"), "a.cdbx");
}

}  // namespace
