/*
 * Feeds short command texts through read_zam_file and compares the global domain, region and flex
 * tables, and the error count, with what the records must leave there. The tests go through
 * read_text, which resets the shared state before it reads, so a second read within one test
 * starts over. Numbers in the texts count from 1 while most tables are indexed from 0, so element,
 * slot or region n is checked at n - 1. The error count tells a refused record from one that is
 * skipped silently.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cd_input.h"
#include "domain.h"
#include "errors.h"
#include "flex.h"
#include "material_param.h"
#include "zam_build.h"

namespace {

// Reads a command file given as text; returns what was printed.
std::string read_text(const std::string& text) {
  error_counts.error_count = 0;
  zam_reader = {};
  cd_init_properties();
  // Capture starts before cd_clear_domain, so the returned text also holds whatever the set-up
  // prints from here on; search in it rather than compare it whole.
  testing::internal::CaptureStdout();
  cd_clear_domain(0);
  // element regions outlive cd_clear_domain; start every text from none
  std::memset(field_int2.element_regions, 0, sizeof field_int2.element_regions);
  fs_init();
  // fmemopen takes a non-const pointer, hence the cast; mode "r" leaves the text unwritten. The
  // stream ends after text.size() bytes, without the terminating null.
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  read_zam_file(f);
  std::fclose(f);
  return testing::internal::GetCapturedStdout();
}

// Unit square with element 1 on nodes 1 to 4. Records appended to it start with element 1 as the
// last element defined.
const char* kSquare =
    "cd_define_node\n 1 0 0 0\ncd_define_node\n 2 1 0 0\n"
    "cd_define_node\n 3 1 1 0\ncd_define_node\n 4 0 1 0\n"
    "cd_define_element\n 1 4 1 2 3 4\n";

struct ReaderCase {
  const char* name;
  std::string text;
  // Also decides whether region 2 must end up defined: with 0 errors it must, otherwise it must
  // not.
  int errors;
};

TEST(ZamReader, RecordsReachTheirBuilders) {
  // each case: the record text and the errors counted
  const ReaderCase cases[] = {
      {"alias of region properties", "cd_define_properties\n 2 500 0.2\n", 0},
      {"text after a keyword", "cd_region_properties trailing words\n 2 500 0.2\n", 0},
      {"unknown lines are skipped", "# comment\ncd_orthotropic_properties\n1 2 3 4 5 6\n"
                                    "1 2 3 4 5 6\n\ncd_region_properties\n 2 500 0.2\n", 0},
      {"unreadable argument line", "cd_region_properties\n two 500 0.2\n", 1},
      {"missing argument line", "cd_region_properties\n", 1},
  };
  for (const ReaderCase& c : cases) {
    read_text(c.text);
    EXPECT_EQ(error_counts.error_count, c.errors) << c.name;
    EXPECT_EQ(region_int.region_defined[1], c.errors == 0 ? 1 : 0) << c.name;
    // Cleared by hand so that a region defined by one case cannot satisfy the check of the next.
    region_int.region_defined[1] = 0;
  }
}

TEST(ZamReader, ElementRecordsApplyToTheLastElement) {
  // Element 2 declares 3 nodes, so its fourth entry stays 0. The records after it name element 77
  // yet must land on element 2: slot 2, axis 3, kind 4, value 12.5 is looked up at [1][1][2].
  std::string text = std::string(kSquare) +
                     "cd_define_element\n 2 3 1 2 3 4 5\n"  // extra numbers are not stored
                     "cd_element_regions\n 77 1 0\ncd_cf_edge\n 5 6\n"
                     "cd_simple_bc\n 77 2 3 4 12.5\n";
  read_text(text);
  EXPECT_EQ(error_counts.error_count, 0);
  EXPECT_EQ(field_int1.element_node_count[1], 3);
  EXPECT_EQ(field_int1.element_nodes[1][3], 0);
  EXPECT_EQ(field_int2.element_regions[1][0], 1);
  EXPECT_EQ(field_int2.element_regions[0][0], 0);
  EXPECT_EQ(field_int1.bc_kind[1][1][2], 4);
  EXPECT_EQ(field_real.bc_value[1][1][2], 12.5);
}

TEST(ZamReader, ShortElementLineIsSkipped) {
  // The element line promises 4 nodes and gives 2, which costs the one error and leaves element 2
  // without a type.
  read_text(std::string(kSquare) + "cd_define_element\n 2 4 1 2\ncd_element_regions\n 2 1 0\n");
  EXPECT_EQ(field_int1.element_type[1], 0);
  // the regions then go to element 1, the last element defined
  EXPECT_EQ(field_int2.element_regions[0][0], 1);
  EXPECT_EQ(error_counts.error_count, 1);
}

TEST(ZamReader, RecordsBeforeAnyElementAreRefused) {
  read_text("cd_element_regions\n 1 1 0\ncd_simple_bc\n 1 1 1 3 0\n");
  EXPECT_EQ(error_counts.error_count, 2);
}

TEST(ZamReader, FinishPrintsCountsAndSummary) {
  std::string out = read_text(std::string(kSquare) + "cd_finish_domain\n");
  EXPECT_NE(out.find("1 elements, 4 nodes\ncd_finish_domain returns errors = 0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" Vertex-element uses          4\n"), std::string::npos);
  // One element with four corners makes four uses.
  EXPECT_EQ(field_int1.n_uses, 4);
}

TEST(ZamReader, PhiFieldNeedsCommas) {
  // Five numbers separated by blanks are refused; the single number of cd_fix_phi needs no
  // separator.
  read_text(std::string(kSquare) + "cd_linear_phi_field\n1 2 3 4 5\n");
  EXPECT_EQ(error_counts.error_count, 1);
  read_text(std::string(kSquare) + "cd_fix_phi\n 7.5\n");
  EXPECT_EQ(field_laplace_real.use_phi[0][3], 7.5);
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST(ZamReader, FlexSetMembersEndAtZero) {
  std::string base = std::string(kSquare) + "cd_finish_domain\n";
  // The first list is closed by "3 0" and the second by "0 0": a zero in the second column ends a
  // list even after a nonzero first number.
  read_text(base + "cd_flex_set\n 1 1\n 2 1\n 3 0\ncd_named_flex_set\n top\n 4 1\n 0 0\n");
  EXPECT_EQ(error_counts.error_count, 0);
  EXPECT_EQ(flex.flex_set_count, 2);
  // Names are padded with blanks to 20 characters, so the length is given instead of looking for a
  // terminating null.
  EXPECT_EQ(std::string(flex_char.flex_set_name[0], 20), "noname              ");
  EXPECT_EQ(std::string(flex_char.flex_set_name[1], 20), "top                 ");
  EXPECT_EQ(fs_occurrence_count(1, 1) + fs_occurrence_count(1, 2), 2);
  EXPECT_EQ(zam_reader.node, 0);

  // a list cut short by a keyword line: one error, and the keyword still acts
  read_text(base + "cd_load_flex_set\n loads\n 1 1 2.5\ncd_region_properties\n 4 10 0.1\n");
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(region_int.region_defined[3], 1);
  EXPECT_EQ(flex_real.flex_load_factor[1], 2.5);

  // the file ends inside a list
  read_text(base + "cd_flex_set\n 1 1\n");
  EXPECT_EQ(error_counts.error_count, 1);

  // an overlong set name is read in bounded pieces
  read_text(base + "cd_named_flex_set\n" + std::string(300, 'n') + "\n 1 1\n 0 0\n");
  // The rest of the long name must not be taken for another set.
  EXPECT_EQ(flex.flex_set_count, 1);
}

TEST(ZamReader, LoadFlexSetClosingLines) {
  // the closing line of a load set ends it with or without a factor; a member
  // line without its factor is an error
  struct Case {
    const char* members;
    int errors;
    int members_stored;
  } cases[] = {
      {" 1 1 2.5\n 2 1 -1\n 0 0\n", 0, 2},
      {" 1 1 2.5\n 0 0 0\n", 0, 1},
      {" 1 1 2.5\n 3 0\n", 0, 1},
      {" 1 1 2.5\n 2 1\n 0 0\n", 1, 1},
  };
  std::string base = std::string(kSquare) + "cd_finish_domain\ncd_load_flex_set\n loads\n";
  for (const Case& c : cases) {
    read_text(base + c.members);
    EXPECT_EQ(error_counts.error_count, c.errors) << c.members;
    // The load set is the only set, so the distance from its first member to the next free one is
    // its size. Member numbers count from 1, hence the - 1 in the factor's index below.
    EXPECT_EQ(flex.flex_next_member - flex.flex_first_member[0], c.members_stored) << c.members;
    EXPECT_EQ(flex_real.flex_load_factor[flex.flex_first_member[0] - 1], 2.5) << c.members;
  }
}

TEST(ZamReader, XyzBcOnlyInTheLaterBuilds) {
  // zam_build is global and read_text leaves it alone, so it is put back at the end. The checks
  // are EXPECT, not ASSERT, so a failing one does not skip that.
  ZamBuild keep = zam_build;
  std::string text = std::string(kSquare) + "cd_xyz_bc\n 1 2 3 4 8 0.5 1.5 2.5\n";
  zam_build.xyz_bc_keyword = true;
  read_text(text);
  EXPECT_EQ(field_int1.bc_kind[0][1][0], 3);
  EXPECT_EQ(field_int1.bc_kind[0][1][2], 8);
  EXPECT_EQ(field_real.bc_value[0][1][1], 1.5);
  read_text(std::string(kSquare) + "cd_xyz_bc\n 1 2 3 2.5\n");  // the old short layout
  // Four numbers are too few for element, slot, three kinds and three values: one error, and no
  // kind is stored.
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(field_int1.bc_kind[0][1][0], 0);
  zam_build.xyz_bc_keyword = false;
  read_text(text);
  // With the keyword off the same record is passed over like an unknown line, without an error.
  EXPECT_EQ(field_int1.bc_kind[0][1][0], 0);
  EXPECT_EQ(error_counts.error_count, 0);
  zam_build = keep;
}

TEST(ZamReader, NodeCoordinatesMustBeFinite) {
  for (const char* line : {" 1 nan 0 0", " 1 0 inf 0", " 1 0 0 -infinity"}) {
    // Node 2 is sound and has 1 as its largest coordinate, so a maximum of 1 shows that the
    // refused value of node 1 never entered it.
    read_text(std::string("cd_define_node\n") + line + "\ncd_define_node\n 2 1 1 1\n");
    EXPECT_EQ(error_counts.error_count, 1) << line;
    EXPECT_EQ(field_int1.n_nodes, 2) << line;
    EXPECT_EQ(field_real.node_xyz[0][0], 0.0) << line;
    EXPECT_EQ(field_real.max_abs_coord, 1.0) << line;
  }
}

TEST(ZamReader, RhoRegionIsChecked) {
  // Region 40 is the last one accepted; 41 is refused and accounts for the one error.
  read_text("cd_region_rho\n 41 2.0\ncd_region_rho\n 40 2.0\n");
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(region_real.region_rho[39], 2.0);
}

}  // namespace
