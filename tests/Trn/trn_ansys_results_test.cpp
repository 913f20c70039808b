// ANSYS nodal solution listings into the FE result file: the blocks read
// under their headers, the lines written per listing and node, and
// listings without data.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Trn/trn_ansys_convert.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"
#include "trn_files.h"

namespace {

// The values follow from the node number n, 0.001n, -0.5n and 2, so the expected line of a node
// can be computed. The default skip, -1, matches no node in the listings made here. The closing
// text line does not convert and so ends the block.
std::string disp_listing(int first, int last, int skip = -1) {
  std::string s = " PRINT U    NODAL SOLUTION PER NODE\n\n    NODE       UX           UY           UZ     \n";
  char buf[128];
  for (int n = first; n <= last; ++n) {
    if (n == skip) continue;
    std::snprintf(buf, sizeof buf, "%8d  %.6E %.6E %.6E\n", n, 0.001 * n, -0.5 * n, 2.0);
    s += buf;
  }
  return s + "\n MAXIMUM ABSOLUTE VALUES\n";
}

struct Conv {
  int result = -1;
  std::string out, ffr;
};

// Converts the listings given (empty: flag 0).
Conv convert(const std::string& dsp, const std::string& tmp, const std::string& str,
             int str_flag = -1) {
  kt::TempDir dir;
  // All three listings are written, even empty ones, so an input is left out by its flag and not
  // because its file is missing.
  const std::string d = dir.write("s.dsp", dsp), t = dir.write("s.tmp", tmp),
                    s = dir.write("s.str", str), f = dir.file("s.ffr");
  Conv c;
  c.out = kt::echoed([&] {
    // A str_flag of 0 or more overrides the flag derived from str, so a test can hand over a full
    // stress listing and have it ignored.
    c.result = ans_convert_results(dsp.empty() ? 0 : 1, d.c_str(), tmp.empty() ? 0 : 1, t.c_str(),
                                   str_flag >= 0 ? str_flag : (str.empty() ? 0 : 1), s.c_str(), 1,
                                   f.c_str());
  });
  if (kt::file_exists(f)) c.ffr = kt::read_file(f);
  return c;
}

TEST(AnsysResults, DisplacementsNumberedFromZero) {
  const Conv c = convert(disp_listing(1, 100), "", "");
  EXPECT_EQ(c.result, 1) << c.out;
  const std::vector<std::string> l = kt::text_lines(c.ffr);
  ASSERT_EQ(l.size(), 100u);
  char want[160];
  std::snprintf(want, sizeof want, "D  %d %22.12g %22.12g %22.12g", 0, 0.001, -0.5, 2.0);
  EXPECT_EQ(l[0], want);
  // Listed node 100 comes out as 99, with 0.001 * 100 = 0.1 and -0.5 * 100 = -50.
  std::snprintf(want, sizeof want, "D  %d %22.12g %22.12g %22.12g", 99, 0.1, -50.0, 2.0);
  EXPECT_EQ(l[99], want);
  // Node 50 left out: 99 lines, node 49 of the file missing.
  const Conv gap = convert(disp_listing(1, 100, 50), "", "");
  const std::vector<std::string> g = kt::text_lines(gap.ffr);
  ASSERT_EQ(g.size(), 99u);
  // Index 48 is listed node 49 and index 49 is listed node 51: a node absent from the listing gets
  // no line, and the numbers are not closed up. The blank at the end of the compared text keeps 48
  // from matching 480.
  EXPECT_EQ(g[48].substr(0, 6), "D  48 ");
  EXPECT_EQ(g[49].substr(0, 6), "D  50 ");
}

TEST(AnsysResults, TemperatureHeadersAndTheOrderOfTheLines) {
  const std::string stress =
      "   NODE     SX          SY          SZ          SXY         SYZ         SXZ\n"
      "       2  1.0  2.0  3.0  4.0  5.0  6.0\n";
  // Each of these column titles must open a temperature block.
  for (const char* header : {"TEMP", "BFETEMP", "TEMPERATURE", "BF"}) {
    const std::string tmp = std::string("    NODE   ") + header + "\n       1   300.5\n       2   301\n";
    const Conv c = convert(disp_listing(1, 2), tmp, stress);
    const std::vector<std::string> l = kt::text_lines(c.ffr);
    // Two displacements, two temperatures and one stress, grouped by listing and not by node.
    ASSERT_EQ(l.size(), 5u) << header << "\n" << c.ffr;
    EXPECT_EQ(l[0].substr(0, 4), "D  0");
    EXPECT_EQ(l[1].substr(0, 4), "D  1");
    char want[200];
    std::snprintf(want, sizeof want, "T  %d %22.12g", 0, 300.5);
    EXPECT_EQ(l[2], want) << header;
    std::snprintf(want, sizeof want, "T  %d %22.12g", 1, 301.0);
    EXPECT_EQ(l[3], want) << header;
    // A stress listing of node 2 alone holds one entry, written.
    EXPECT_EQ(l[4].substr(0, 4), "S  1") << header;
  }
}

TEST(AnsysResults, StressesSwapTheirLastTwoAndFollowTheFlag) {
  const std::string stress =
      "   NODE     SX          SY          SZ          SXY         SYZ         SXZ\n"
      "       1  1.0  2.0  3.0  4.0  5.0  6.0\n"
      "       2 -1.0 -2.0 -3.0 -4.0 -5.0 -6.0\n";
  const Conv with = convert(disp_listing(1, 2), "", stress);
  const std::vector<std::string> l = kt::text_lines(with.ffr);
  ASSERT_EQ(l.size(), 4u) << with.ffr;
  char want[300];
  // The listing has SXY, SYZ, SXZ as 4, 5, 6; the S line carries them as 4, 6, 5.
  std::snprintf(want, sizeof want, "S  %d %22.12g %22.12g %22.12g %22.12g %22.12g %22.12g", 0, 1.0,
                2.0, 3.0, 4.0, 6.0, 5.0);
  EXPECT_EQ(l[2], want);
  // The same stress listing with its flag at 0: only the two D lines remain.
  const Conv without = convert(disp_listing(1, 2), "", stress, 0);
  EXPECT_EQ(kt::text_lines(without.ffr).size(), 2u);
  EXPECT_EQ(without.ffr.find("S "), std::string::npos);
}

TEST(AnsysResults, BlocksEndAtLinesThatDoNotConvertAndValuesMayRunTogether) {
  // The row of node 2 has no blanks between its values, so a sign must start a new number: 1.5,
  // -2.5, -3.5. The row of asterisks closes the block, and node 3 is ignored because no NODE
  // header has opened another. The second block adds to the first, so nodes 1, 2, 4 and 5 give
  // four lines.
  const std::string dsp =
      "    NODE       UX           UY           UZ\n"
      "       1  1.0  2.0  3.0\n"
      "       2  1.5-2.5-3.5\n"
      " ****  ****  ****\n"
      "       3  9.0  9.0  9.0\n"  // after the block: passed over
      "    NODE       UX           UY           UZ\n"
      "       4  4.0  4.0  4.0\n"
      "       5  5.0  5.0  5.0\n";
  const Conv c = convert(dsp, "", "");
  const std::vector<std::string> l = kt::text_lines(c.ffr);
  ASSERT_EQ(l.size(), 4u) << c.ffr;
  char want[200];
  std::snprintf(want, sizeof want, "D  %d %22.12g %22.12g %22.12g", 1, 1.5, -2.5, -3.5);
  EXPECT_EQ(l[1], want);
  EXPECT_EQ(l[2].substr(0, 4), "D  3");
  EXPECT_EQ(l[3].substr(0, 4), "D  4");
}

TEST(AnsysResults, RepeatedAndHugeNodeNumbersAreBoundedByWhatTheListingHolds) {
  // Nodes 1, 2 twice over: at most three entries kept, two written.
  const std::string dsp =
      "    NODE       UX           UY           UZ\n"
      "       1  1.0  1.0  1.0\n       2  2.0  2.0  2.0\n"
      "       1  3.0  3.0  3.0\n       2  4.0  4.0  4.0\n";
  const Conv c = convert(dsp, "", "");
  const std::vector<std::string> l = kt::text_lines(c.ffr);
  ASSERT_EQ(l.size(), 2u) << c.ffr;
  EXPECT_EQ(l[0].substr(0, 4), "D  0");
  EXPECT_EQ(l[1].substr(0, 4), "D  1");
  // A line naming node 2^31 - 1 costs one entry, not 2^31.
  const std::string huge =
      "    NODE       UX           UY           UZ\n"
      "       1  1.0  1.0  1.0\n2147483647  2.0  2.0  2.0\n";
  // Reader and writer are called directly here, because the fields of the listing cannot be seen
  // in the result file.
  AnsListing listing;
  kt::TempDir dir;
  FILE* fp = std::fopen(dir.write("h.dsp", huge).c_str(), "r");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(read_ansys_disp(fp, &listing), 1);
  std::fclose(fp);
  // n is the highest node number, while nodes has one entry, counted from 0, per row read. Storage
  // or loops sized by n would take 2^31 steps for these two rows.
  EXPECT_EQ(listing.n, 2147483647);
  EXPECT_EQ(listing.nodes, (std::vector<int>{0, 2147483646}));
  std::string text;
  // Default listings stand for absent temperatures and stresses.
  write_fem_results(&text, listing, AnsListing(), AnsListing());
  EXPECT_EQ(kt::text_lines(text).size(), 2u);
}

TEST(AnsysResults, NoDisplacementsNoResultFile) {
  // A header followed at once by a line that does not convert: a block with no rows.
  const std::string no_data = "    NODE       UX           UY           UZ\n MAXIMUM\n";
  // The empty string turns the displacement flag off; the other text leaves it on with nothing to
  // read. Both must end alike, and the temperature row handed over is not enough to get a result
  // file.
  for (const std::string& dsp : {std::string(), no_data}) {
    const Conv c = convert(dsp, "    NODE  TEMP\n    1  2.0\n", "");
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.out, "No displacement results; return FALSE status\n");
    EXPECT_EQ(c.ffr, "");
  }
  // A listing that does not open counts as empty.
  kt::TempDir dir;
  int r = -1;
  const std::string out = kt::echoed([&] {
    r = ans_convert_results(1, dir.file("none.dsp").c_str(), 0, nullptr, 0, nullptr, 1,
                            dir.file("s.ffr").c_str());
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "No displacement results; return FALSE status\n");
}

TEST(AnsysResults, UnwritableResultFileFails) {
  kt::TempDir dir;
  const std::string dsp = dir.write("s.dsp", disp_listing(1, 3));
  // The directory is never made, so the result file cannot be opened for writing.
  const std::string ffr = dir.file("missing/s.ffr");
  int r = -1;
  const std::string out = kt::echoed(
      [&] { r = ans_convert_results(1, dsp.c_str(), 0, nullptr, 0, nullptr, 1, ffr.c_str()); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "Error opening file " + ffr + "\n");
}

// A result file larger than the writer's buffer goes out whole and in
// order; one that fails while being written (a full device) is a failure
// named after the file, small or large.
TEST(AnsysResults, LargeResultFileWholeAndWriteFailuresReported) {
  const int nodes = 30000;  // some 2.5 MB of result lines
  const Conv c = convert(disp_listing(1, nodes), "", "");
  EXPECT_EQ(c.result, 1) << c.out;
  const std::vector<std::string> l = kt::text_lines(c.ffr);
  ASSERT_EQ(l.size(), static_cast<size_t>(nodes));
  char want[160];
  // The first, a middle and the last line: together with the line count they show text lost,
  // doubled or moved on the way out.
  for (int n : {0, 12345, nodes - 1}) {
    // Line n belongs to listed node n + 1, whose number gave the values.
    std::snprintf(want, sizeof want, "D  %d %22.12g %22.12g %22.12g", n, 0.001 * (n + 1),
                  -0.5 * (n + 1), 2.0);
    EXPECT_EQ(l[static_cast<size_t>(n)], want);
  }
  // On Linux /dev/full opens normally and fails writes for lack of space. Systems without it skip
  // only this last part, as the checks above have already run.
  if (!kt::file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Three nodes give a few hundred bytes, which a buffer can hold until it is flushed, so the
  // error may show only at the end. With 30000 nodes it comes while lines are still being
  // produced.
  for (int last : {3, nodes}) {
    kt::TempDir dir;
    const std::string dsp = dir.write("s.dsp", disp_listing(1, last));
    int r = -1;
    const std::string out = kt::echoed(
        [&] { r = ans_convert_results(1, dsp.c_str(), 0, nullptr, 0, nullptr, 1, "/dev/full"); });
    EXPECT_EQ(r, 0) << last;
    // The exact match allows a single message, however many writes fail.
    EXPECT_EQ(out, "Error writing file /dev/full\n") << last;
  }
}

}  // namespace
