// ABAQUS ASCII results files into FE result files: records read across
// line breaks, displacement and force records, the lines written per node,
// and files that are not results files.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Trn/trn_abaqus.h"
#include "support/abaqus_fil.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"
#include "trn_files.h"

namespace {

struct FilRun {
  // Starts at a value the tests never expect, so a call that did not assign it cannot pass for 0
  // or 1.
  int result = -1;
  std::string out, err, ffr;
};

// Converts text (null: no results file) for a model of nodes nodes.
FilRun convert(const char* text, int nodes) {
  kt::TempDir dir;
  FilRun r;
  FILE* fp = nullptr;
  std::string fil = dir.file("job.fil");
  if (text != nullptr) {
    dir.write("job.fil", text);
    fp = std::fopen(fil.c_str(), "r");
    EXPECT_NE(fp, nullptr);
  }
  const std::string ffr = dir.file("job.ffr");
  // gtest allows one stderr capture at a time, so the capture begun here has to be ended below
  // before convert can run again.
  testing::internal::CaptureStderr();
  r.out = kt::echoed([&] { r.result = abaqus_convert_fil(fp, fil.c_str(), ffr.c_str(), nodes); });
  r.err = testing::internal::GetCapturedStderr();
  // ffr stays empty when no file was made, so a missing file and an empty one look the same to the
  // tests.
  if (kt::file_exists(ffr)) r.ffr = kt::read_file(ffr);
  return r;
}

// The values of a written line, its node first.
std::vector<double> numbers(const std::string& line) {
  // Drops the leading letter, so "D -1 0.0" gives -1 and then 0. The line must not be empty, since
  // substr(1) throws on an empty string.
  std::istringstream in(line.substr(1));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Twelve zero columns, six for displacements and six for forces, with the blank before the first,
// so "D -1" + kZeros is the whole line of a node without data.
const std::string kZeros =
    " 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00"
    " 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00";

TEST(AbaqusFil, DisplacementsOfThreeNodesOfFour) {
  std::string recs = kt::fil_record(1921, {kt::fil_text("ABAQUS"), kt::fil_text("6.4")});
  // Node n carries 0.5n, -1.25n and 0.002n, so a line shows which record it came from. Node 4 is
  // left without a record.
  for (int n = 1; n <= 3; ++n)
    recs += kt::fil_node_record(101, n, {0.5 * n, -1.25 * n, 2.0e-3 * n, 1, 2, 3});
  const FilRun r = convert(kt::fil_lines(recs).c_str(), 4);
  EXPECT_EQ(r.result, 1) << r.out;
  EXPECT_EQ(r.out, "Scanning .fil file...\n");
  EXPECT_EQ(r.err, "Scanning .fil file...\n");
  const std::vector<std::string> l = kt::text_lines(r.ffr);
  // One line per node of the model, not per record. Asserted because the lines below are indexed.
  ASSERT_EQ(l.size(), 4u) << r.ffr;
  EXPECT_EQ(l[0],
            "D 0 5.000000e-01 -1.250000e+00 2.000000e-03 1.000000e+00 2.000000e+00 3.000000e+00"
            " 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00");
  // Written nodes count from 0: the third line is node 3 of the file, named 2, and its second
  // value is -1.25 * 3 = -3.75.
  EXPECT_EQ(numbers(l[2])[0], 2);
  EXPECT_DOUBLE_EQ(numbers(l[2])[2], -3.75);
  EXPECT_EQ(l[3], "D -1" + kZeros);
}

TEST(AbaqusFil, ExponentLettersAndRecordsBrokenInsideWords) {
  // The same record with "E" exponents, laid out in lines of 17
  // characters: breaks fall inside the words and before letters.
  const std::string d = kt::fil_node_record(101, 2, {1.5e-7, -2.25e+3, 7});
  // The count word includes itself: 6 covers the count, the type 101, the node number and three
  // values.
  std::string e = "*" + kt::fil_int(6) + kt::fil_int(101) + kt::fil_int(2);
  for (double v : {1.5e-7, -2.25e+3, 7.0}) e += kt::fil_real(v, true);
  // The node comes first, counted from 0, so node 2 of the file is 1 here.
  const std::vector<double> want{1, 1.5e-7, -2.25e+3, 7};
  for (const std::string& text : {kt::fil_lines(d), kt::fil_lines(e), kt::fil_lines(d, 17),
                                  kt::fil_lines(e, 33)}) {
    const FilRun r = convert(text.c_str(), 2);
    EXPECT_EQ(r.result, 1) << text << r.out;
    const std::vector<std::string> l = kt::text_lines(r.ffr);
    ASSERT_EQ(l.size(), 2u) << text;
    const std::vector<double> got = numbers(l[1]);
    ASSERT_EQ(got.size(), 13u);
    // The bound is relative for large values and absolute near zero: about 0.00225 for -2250 and
    // about 1e-6 for 1.5e-7. The digits of the small value are compared as text at the end of the
    // test.
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-6 * (1 + std::abs(want[k]))) << text;
  }
  // A record over three lines of very different lengths.
  const std::string text = d.substr(0, 5) + "\n" + d.substr(5, 40) + "\n" + d.substr(45) + "\n";
  const FilRun r = convert(text.c_str(), 2);
  // The 17 characters are "D 1 ", the twelve of the number and the blank after it.
  EXPECT_EQ(kt::text_lines(r.ffr).at(1).substr(0, 17), "D 1 1.500000e-07 ");
}

TEST(AbaqusFil, ForceRecordsAddAbsoluteValuesAfterTheDisplacements) {
  std::string recs = kt::fil_node_record(101, 1, {1, 2, 3});
  recs += kt::fil_node_record(15, 1, {-4, 5, -6});
  recs += kt::fil_node_record(15, 1, {1, -1, 1});
  // Node 2 has no displacement record: its force values replace, and the
  // node stays unnamed.
  recs += kt::fil_node_record(15, 2, {-8, 9});
  const FilRun r = convert(kt::fil_lines(recs).c_str(), 2);
  EXPECT_EQ(r.result, 1);
  const std::vector<std::string> l = kt::text_lines(r.ffr);
  ASSERT_EQ(l.size(), 2u);
  const std::vector<double> a = numbers(l[0]);
  // Columns 1 to 6 hold displacements and 7 to 12 forces. The two force records of node 1 add by
  // size: |-4| + |1| = 5, |5| + |-1| = 6, |-6| + |1| = 7.
  EXPECT_EQ(a, (std::vector<double>{0, 1, 2, 3, 0, 0, 0, 5, 6, 7, 0, 0, 0}));
  const std::vector<double> b = numbers(l[1]);
  // The single force record is stored with its sign, -8, and the node column stays -1 although the
  // line has data.
  EXPECT_EQ(b, (std::vector<double>{-1, 0, 0, 0, 0, 0, 0, -8, 9, 0, 0, 0, 0}));
}

TEST(AbaqusFil, NoResultsFileWritesEveryNodeUnnamed) {
  const FilRun r = convert(nullptr, 3);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.ffr, "D -1" + kZeros + "\nD -1" + kZeros + "\nD -1" + kZeros + "\n");
}

// Records that do not read: their message, and what is applied.
TEST(AbaqusFil, MalformedRecords) {
  struct Case {
    // message is looked for anywhere in the output. An empty one is always found, so such a row
    // checks only the result and the file.
    std::string text, message;
    int result;
    std::string first_line;  // "" when no file is written
  };
  const std::string good = kt::fil_node_record(101, 1, {1, 2, 3});
  // 24 digits do not fit a 64-bit integer. This record is dropped, but the good one after it must
  // still be applied.
  const std::string wide = "*" + kt::fil_int(4) + kt::fil_int(101) + "I24" + std::string(24, '1');
  // Answer 0 without a file is expected for a text that does not begin with an asterisk and for a
  // node past the model. The other rows still write both lines, and values read before a bad word
  // are kept: 1.0 stays when the word after it is an integer.
  const Case cases[] = {
      {"\n" + good + "\n", "Processing of file failed:\n", 0, ""},
      {"x" + good + "\n", "Processing of file failed:\n", 0, ""},
      {"*D" + std::string(22, ' ') + "\n", "Missing # of entries for record\n", 1, "D -1"},
      {"*" + kt::fil_int(3) + kt::fil_text("X") + "\n", "Invalid record!\n", 1, "D -1"},
      {wide + "\n" + good, "Invalid record!\n", 1, "D 0 1.000000e+00"},
      {kt::fil_record(101, {kt::fil_text("node"), kt::fil_real(1)}) + "\n",
       "Invalid element record!\n", 1, "D -1"},
      {kt::fil_record(101, {kt::fil_int(1), kt::fil_real(1), kt::fil_int(7)}) + "\n",
       "Invalid element set entry!\n", 1, "D 0 1.000000e+00 0.000000e+00"},
      {kt::fil_record(1911, {kt::fil_int(1), kt::fil_real(2)}) + "\n", "Invalid element record!\n",
       1, "D -1"},
      // A length past the words there are: the words there are applied.
      {"*" + kt::fil_int(40) + kt::fil_int(101) + kt::fil_int(1) + kt::fil_real(4) + "\n", "", 1,
       "D 0 4.000000e+00"},
      // Nodes 0 and below name nothing; a node past the model fails.
      {kt::fil_node_record(101, 0, {1}) + kt::fil_node_record(101, -3, {1}) + "\n", "", 1, "D -1"},
      {kt::fil_node_record(101, 3, {1}) + "\n", "names nodes past the model's 2\n", 0, ""},
  };
  for (const Case& c : cases) {
    const FilRun r = convert(c.text.c_str(), 2);
    EXPECT_EQ(r.result, c.result) << c.text;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.text << "\n" << r.out;
    if (c.first_line.empty()) {
      EXPECT_EQ(r.ffr, "") << c.text;
    } else {
      ASSERT_FALSE(r.ffr.empty()) << c.text;
      EXPECT_EQ(r.ffr.substr(0, c.first_line.size()), c.first_line) << c.text;
      EXPECT_EQ(kt::text_lines(r.ffr).size(), 2u);
    }
  }
}

TEST(AbaqusFil, CutAndGarbledFilesEndCleanly) {
  std::string recs;
  for (int n = 1; n <= 5; ++n) recs += kt::fil_node_record(101, n, {1.0 * n, 2, 3, 4, 5, 6, 7});
  const std::string text = kt::fil_lines(recs);
  // Cuts fall at every seventh character, starting with the empty file. Whatever was lost, the
  // answer is 1 and the five nodes have their lines.
  for (size_t cut = 0; cut < text.size(); cut += 7) {
    const FilRun r = convert(text.substr(0, cut).c_str(), 5);
    EXPECT_EQ(r.result, 1) << cut;
    EXPECT_EQ(kt::text_lines(r.ffr).size(), 5u) << cut;
  }
  std::string garbled = text;
  // The literal has seven characters and 11 leaves remainder 4 by 7, so all seven are used in
  // turn: position 3 gets the blank, 14 the asterisk, 25 the A, 36 the I.
  for (size_t at = 3; at < garbled.size(); at += 11) garbled[at] = "*ID A9\n"[at % 7];
  // A byte above 127 is negative where char is signed, which matters to code that classifies or
  // indexes by character.
  garbled[40] = static_cast<char>(0xC3);
  const FilRun r = convert(garbled.c_str(), 5);
  // The answer depends on where the damage falls, so both are accepted; what counts is that the
  // call returns.
  EXPECT_TRUE(r.result == 0 || r.result == 1);
}

TEST(AbaqusFil, UnwritableResultFile) {
  kt::TempDir dir;
  const std::string ffr = dir.file("missing/job.ffr");
  testing::internal::CaptureStderr();
  int result = -1;
  kt::echoed([&] { result = abaqus_convert_fil(nullptr, "job.fil", ffr.c_str(), 2); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0);
  // An exact match, so the scanning message must not appear on stderr here.
  EXPECT_EQ(err, "Cannot open file: (" + ffr + ")\n");
}

}  // namespace
