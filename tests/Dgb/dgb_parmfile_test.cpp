// The growth-control record's ownership of its lists, and the three
// parameter files read back as written, strictly (batch) and leniently
// (the dialogs' Import).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Dgb/dgb_parmfile.h"
#include "support/autoprop_sample.h"
#include "support/tmpdir.h"

namespace {

using kt::elems_of;
using kt::expect_same;
using kt::ext_of;
using kt::sample;

// The records form a chain, each copied, assigned or moved from the one before, so a list held by
// two of them would show up as a value changed through the other.
TEST(DgbAutoPropRecord, DefaultsAndCopiesOwnTheirLists) {
  DgbAutoProp a;
  EXPECT_EQ(a.num_steps, 1);
  EXPECT_EQ(a.num_geom_pts, 24);
  EXPECT_EQ(a.poly_order, 4);
  EXPECT_EQ(ext_of(a), std::vector<float>{0.01f});
  EXPECT_EQ(elems_of(a), std::vector<int>{10});
  const float three[] = {1.0f, 2.0f, 3.0f};
  // Puts a three-entry list in place of the default single 0.01, so the copy below has more than
  // one element to duplicate.
  DgbAutoPropSetMaxExt(&a, 3, three);
  DgbAutoProp b(a);
  ASSERT_NE(b.max_ext_values, a.max_ext_values);
  // Written through the original after the copy. If only the pointer had been copied, b would now
  // begin with 9 instead of 1.
  a.max_ext_values[0] = 9.0f;
  EXPECT_EQ(ext_of(b), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  DgbAutoProp c;
  c = b;
  // Reserving changes capacity, not length: n_max_values stays 3 while max_ext_size becomes 6. The
  // old entries survive the growth and the added slots read as zero.
  DgbAutoPropReserveMaxExt(&c, 6);
  EXPECT_EQ(c.n_max_values, 3);
  EXPECT_EQ(c.max_ext_size, 6);
  EXPECT_EQ(c.max_ext_values[2], 3.0f);
  EXPECT_EQ(c.max_ext_values[5], 0.0f);
  c = c;  // self-assignment keeps the lists
  EXPECT_EQ(c.max_ext_values[1], 2.0f);
  // The size checked afterwards is the reserved 6, not the 3 entries in use, so a move has to
  // carry the capacity along with the list.
  DgbAutoProp d(std::move(c));
  EXPECT_EQ(d.max_ext_size, 6);
}

// Replaces every label word (the first word of each line after the title).
std::string relabel(const std::string& text) {
  // The text must end with a newline: without one, nl would be npos, nl + 1 would wrap to 0 and
  // the loop would start over. Each line after the title must also contain a space, because substr
  // throws when given npos.
  std::string out;
  size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    std::string l = text.substr(at, nl - at);
    // The counter is tested before it is incremented, so the title (0) passes unchanged and the
    // second line is already numbered 2. "Current_Step: 2" there becomes "Other2: 2"; the substr
    // starts at the space and so keeps it.
    if (line++ > 0) l = "Other" + std::to_string(line) + ":" + l.substr(l.find(' '));
    out += l + "\n";
    at = nl + 1;
  }
  return out;
}

// Exports the sample, spot-checks the text, then reads it four times: both modes, each with the
// real labels and with replaced ones. Success with meaningless labels shows that the growth reader
// goes by the position of a line, not by its label.
TEST(DgbParmFile, GrowthFileReadsBackAsExportedEvenRelabelled) {
  kt::TempDir dir;
  const DgbAutoProp p = sample();
  std::string err;
  ASSERT_EQ(DgbWriteCrkGrowthFile(dir.file("g.txt").c_str(), &p, &err), 1) << err;
  const std::string text = kt::read_file(dir.file("g.txt"));
  // rfind with a start position of 0 can match only at the very beginning, so this is a "starts
  // with" test whose success value is 0.
  EXPECT_EQ(text.rfind("Crack_Growth_Model_Parameters\nCurrent_Step: 2\nNumber_of_Steps: 7\n", 0),
            0u);
  // A list is written as its count followed by one line per value, each repeating the same label.
  // The slope comes straight after the last value, so a wrong count would shift every later field.
  EXPECT_NE(text.find("Number_of_Extension_Values: 3\nExtension_Values: 0.02\n"
                      "Extension_Values: 0.03\nExtension_Values: 0.05\nExtension_Slope: 0.125\n"),
            std::string::npos);
  EXPECT_NE(text.find("Minimum_Extension: 0.001000\n"), std::string::npos);
  EXPECT_NE(text.find("Volume_Mesh_Transition: 0.500000\nEnd_Sifs_Option: 2\n"),
            std::string::npos);
  for (int mode : {DGB_PARM_BATCH, DGB_PARM_IMPORT})
    for (const std::string& t : {text, relabel(text)}) {
      const std::string path = dir.write("r.txt", t);
      // Starts from the defaults rather than from the sample, so the values that differ between
      // the two must come out of the file for the comparison to hold.
      DgbAutoProp q;
      ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), mode, &q, &err), 1) << err;
      expect_same(q, p);
    }
}

// One input that must be rejected, together with the exact error text expected for it.
struct Refusal {
  // Becomes the last part of the GoogleTest case name, so it must be unique within the suite and
  // use only letters, digits and underscores.
  const char* name;
  int mode;
  std::string body;  // after the title
  // Follows "File " and the path, which are known only once the temporary directory exists. It
  // therefore begins with the comma before the line number.
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in failures instead
// of a dump of the object's bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class GrowthFileRefusal : public testing::TestWithParam<Refusal> {};

// The record starts as the sample and must equal it afterwards. That also covers valid lines ahead
// of the bad one: they may not be stored before the whole file has been accepted.
TEST_P(GrowthFileRefusal, NamesTheFileAndChangesNothing) {
  const Refusal& r = GetParam();
  kt::TempDir dir;
  const std::string path = dir.write("g.txt", "Crack_Growth_Model_Parameters\n" + r.body);
  DgbAutoProp p = sample();
  std::string err;
  EXPECT_EQ(DgbReadCrkGrowthFile(path.c_str(), r.mode, &p, &err), 0);
  EXPECT_EQ(err, "File " + path + r.message);
  expect_same(p, sample());
}

const std::string kHead =
    "Current_Step: 1\nNumber_of_Steps: 3\nSIF_Option: 0\nNumber_of_Points: 24\nPlot_Ks: 0\n"
    "Plot_Smooth_Ks: 0\nDirection_Option: 0\nExponent: 1\nExtension_Option: 0\n";

// The modes limit a list count differently. Batch needs at least 1 and blames the count line when
// too few values follow. Import allows 0, and its upper limit in these cases is the number of
// lines left: a count of 3 with one line after it gives 0..1, and -1 with none gives 0..0. The
// counts of 1000000000 are thus turned down by comparison with the file's own length.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrowthFileRefusal,
    testing::Values(
        Refusal{"batch_non_number", DGB_PARM_BATCH, "Current_Step: 1\nNumber_of_Steps: three\n",
                ", line 3: Number_of_Steps: three is not a number"},
        Refusal{"batch_real_for_int", DGB_PARM_BATCH, "Current_Step: 1.5\n",
                ", line 2: Current_Step: 1.5 is not a number"},
        Refusal{"batch_count_zero", DGB_PARM_BATCH,
                kHead + "Number_of_Extension_Values: 0\nExtension_Slope: 0\n",
                ", line 11: Number_of_Extension_Values: 0 must be at least 1"},
        Refusal{"batch_list_cut_short", DGB_PARM_BATCH,
                kHead + "Number_of_Extension_Values: 2\nExtension_Values: 0.1\n",
                ", line 11: Number_of_Extension_Values: 2 is more than the values that follow"},
        Refusal{"batch_list_value", DGB_PARM_BATCH,
                kHead + "Number_of_Extension_Values: 2\nExtension_Values: 0.1\n"
                        "Extension_Values: x\nExtension_Slope: 0\n",
                ", line 13: Extension_Values: x is not a number"},
        Refusal{"batch_negative_steps", DGB_PARM_BATCH, "Current_Step: 1\nNumber_of_Steps: -2\n",
                ", line 3: the number of steps -2 is outside 1..100000"},
        Refusal{"import_count_beyond_file", DGB_PARM_IMPORT,
                kHead + "Number_of_Extension_Values: 3\nExtension_Values: 0.1\n",
                ", line 11: Number_of_Extension_Values: 3 is outside 0..1"},
        Refusal{"import_negative_count", DGB_PARM_IMPORT,
                kHead + "Number_of_Extension_Values: -1\n",
                ", line 11: Number_of_Extension_Values: -1 is outside 0..0"},
        Refusal{"import_huge_element_count", DGB_PARM_IMPORT,
                kHead + "Number_of_Extension_Values: 1\nExtension_Values: 0.1\n"
                        "Extension_Slope: 0\nPolynomial_Type: 0\nPolynomial_Order: 3\n"
                        "Save_Info: 0\nElement_Option: 0\nNumber_of_Element_Values: 1000000000\n"
                        "Element_Values: 8\n",
                ", line 18: Number_of_Element_Values: 1000000000 is outside 0..1"},
        Refusal{"batch_huge_count", DGB_PARM_BATCH,
                kHead + "Number_of_Extension_Values: 1000000000\nExtension_Values: 0.1\n",
                ", line 11: Number_of_Extension_Values: 1000000000 is more than the values that follow"}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// In batch mode a value the run cannot use is refused before anything is
// set aside for it, naming the file and the line: counts that size the
// front, method codes and reals a float cannot hold.
TEST(DgbParmFile, BatchGrowthFileRefusesValuesOutOfRange) {
  struct Case {
    // Includes the colon, because the search below adds only the newline before it and the space
    // after it.
    const char* label;
    const char* value;
    const char* message;  // after "File <path>, line <n>: "
  };
  // The texts "nan" and "inf" get the message about finite numbers, not "is not a number", so they
  // do parse as reals and fail a later check. -1e308 is finite as a double but far beyond the
  // range of a float.
  const Case cases[] = {
      {"Number_of_Points:", "2147483647", "Number_of_Points: 2147483647 is outside 1..1000"},
      {"Number_of_Points:", "100000000", "Number_of_Points: 100000000 is outside 1..1000"},
      {"Number_of_Points:", "0", "Number_of_Points: 0 is outside 1..1000"},
      {"Element_Values:", "100000000", "Element_Values: 100000000 is outside 1..1000"},
      {"Volume_Mesh_Method:", "2147483647", "Volume_Mesh_Method: 2147483647 is outside 0..1"},
      {"Surface_Mesh_Boundary_Factor:", "-1e308",
       "Surface_Mesh_Boundary_Factor: -1e308 is not a finite number a float can hold"},
      {"Exponent:", "nan", "Exponent: nan is not a finite number a float can hold"},
      {"Extension_Values:", "inf", "Extension_Values: inf is not a finite number a float can hold"},
  };
  kt::TempDir dir;
  std::string err;
  const DgbAutoProp base = sample();
  ASSERT_EQ(DgbWriteCrkGrowthFile(dir.file("g.txt").c_str(), &base, &err), 1) << err;
  const std::string text = kt::read_file(dir.file("g.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The newline in front ties the label to the start of a line, so it cannot match the tail of a
    // longer label. For a list the first entry is found, and that is the one replaced.
    const size_t at = text.find(std::string("\n") + c.label + " ");
    ASSERT_NE(at, std::string::npos);
    // Skips the newline, the label and the space to reach the value. "Number_of_Points:" has 17
    // characters, so its value starts at at + 19.
    const size_t from = at + 2 + std::string(c.label).size(), to = text.find('\n', from);
    const std::string bad = text.substr(0, from) + c.value + text.substr(to);
    const int line = 2 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
    const std::string path = dir.write("bad.txt", bad);
    DgbAutoProp p = sample();
    EXPECT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_BATCH, &p, &err), 0);
    EXPECT_EQ(err, "File " + path + ", line " + std::to_string(line) + ": " + c.message);
    expect_same(p, sample());
  }
  // A slope that takes the element count past what a front can have.
  DgbAutoProp q = sample();
  // With this option the slope feeds into the element count. The slope itself is a finite float,
  // so the refusal has to come from the count worked out with it. The writer does not make this
  // check and still returns 1.
  q.num_elem_opt = 2;
  q.elem_slope = 1e9f;
  ASSERT_EQ(DgbWriteCrkGrowthFile(dir.file("s.txt").c_str(), &q, &err), 1) << err;
  DgbAutoProp p = sample();
  EXPECT_EQ(DgbReadCrkGrowthFile(dir.file("s.txt").c_str(), DGB_PARM_BATCH, &p, &err), 0);
  // Only the part naming the slope is compared, which leaves the computed count and its limit free
  // to change.
  EXPECT_NE(err.find("Element_Slope 1e+09 gives"), std::string::npos) << err;
  expect_same(p, sample());
}

// The fixed-point fields switch to "%g" only where "%f" would print a
// non-zero value as zero, and every value written reads back.
TEST(DgbParmFile, TinyFixedPointValuesAreWrittenSoTheySurvive) {
  struct Case {
    float value;
    const char* text;
  };
  // The last digit of "%f" decides the form. 5e-7f prints as 0.000000 and so needs "%g", while
  // 6e-7f rounds up to 0.000001 and stays in fixed point even though it loses precision.
  const Case cases[] = {{0.0f, "0.000000"},  {0.001f, "0.001000"}, {1e-7f, "1e-07"},
                        {-1e-7f, "-1e-07"},  {5e-7f, "5e-07"},     {2.5f, "2.500000"},
                        {6e-7f, "0.000001"}};
  kt::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DgbAutoProp p;
    // The same value goes into all four fixed-point fields, so each case checks the switch of
    // format for every one of them.
    p.min_extension = c.value;
    p.surf_trans = c.value;
    p.surf_bdry = c.value;
    p.vol_mesh_trans = c.value;
    const std::string path = dir.file("g.txt");
    std::string err;
    ASSERT_EQ(DgbWriteCrkGrowthFile(path.c_str(), &p, &err), 1) << err;
    const std::string text = kt::read_file(path);
    const std::string t = c.text;
    for (const char* key : {"Minimum_Extension: ", "Surface_Mesh_Transition: ",
                            "Surface_Mesh_Boundary_Factor: ", "Volume_Mesh_Transition: "})
      EXPECT_NE(text.find(std::string("\n") + key + t + "\n"), std::string::npos) << key;
    for (int mode : {DGB_PARM_BATCH, DGB_PARM_IMPORT}) {
      DgbAutoProp q;
      ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), mode, &q, &err), 1) << err;
      // Holds for every case: zero comes back as zero and a non-zero value never does, even where
      // digits were lost.
      EXPECT_EQ(q.min_extension == 0.0f, c.value == 0.0f);
      // An "e" in the text marks the values written with "%g", which must come back equal. The
      // others are left out because "%f" may round: 6e-7 is read back as 1e-6.
      if (std::string(c.text).find('e') != std::string::npos) {
        EXPECT_FLOAT_EQ(q.min_extension, c.value);
        EXPECT_FLOAT_EQ(q.vol_mesh_trans, c.value);
      }
    }
  }
}

TEST(DgbParmFile, GrowthFileEndsEarlyOrWithZeroSteps) {
  kt::TempDir dir;
  std::string err;
  // Batch: the file may end after any complete value.
  DgbAutoProp p = sample();
  // The first line can hold any title; "T" is accepted here as well.
  std::string path = dir.write("a.txt", "T\nCurrent_Step: 4\nNumber_of_Steps: 9\nSIF_Option: 1\n");
  ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_BATCH, &p, &err), 1) << err;
  EXPECT_EQ(p.cur_step, 4);
  EXPECT_EQ(p.num_steps, 9);
  // The file has no line for a total, yet tot_steps ends up equal to the 9 steps just read.
  EXPECT_EQ(p.tot_steps, 9);
  EXPECT_EQ(p.num_geom_pts, 30);  // kept
  // Batch: zero steps fails but stores the two step values.
  p = sample();
  path = dir.write("z.txt", "T\nCurrent_Step: 5\nNumber_of_Steps: 0\nSIF_Option: 1\n");
  // Returns 0 like the refusals above but does alter the record. A step count of -2 is treated
  // differently: it is refused with a message and nothing is stored.
  EXPECT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_BATCH, &p, &err), 0);
  EXPECT_EQ(p.cur_step, 5);
  EXPECT_EQ(p.num_steps, 0);
  EXPECT_EQ(p.sif_opt, 1);
  // Import: zero steps is a value like any other; a non-number ends the
  // reading with what was read taken; a count of 0 gives an empty list.
  p = sample();
  // The 99 after the bad line is a valid number, so finding the point count still at 30 shows that
  // reading stopped at "x" and did not just skip it.
  path = dir.write("i.txt", "T\nCurrent_Step: 5\nNumber_of_Steps: 0\nSIF_Option: x\n"
                            "Number_of_Points: 99\n");
  ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_IMPORT, &p, &err), 1) << err;
  EXPECT_EQ(p.num_steps, 0);
  EXPECT_EQ(p.sif_opt, 1);
  EXPECT_EQ(p.num_geom_pts, 30);
  p = sample();
  // With a count of 0 no value lines follow, so the very next line must be taken as the slope.
  // Batch mode refuses this same count.
  path = dir.write("e.txt", "T\n" + kHead + "Number_of_Extension_Values: 0\nExtension_Slope: 0.5\n");
  ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_IMPORT, &p, &err), 1) << err;
  EXPECT_EQ(p.n_max_values, 0);
  EXPECT_FLOAT_EQ(p.max_slope, 0.5f);
  // Import: a list cut by a non-number keeps the values read and the old
  // entries after them.
  p = sample();
  path = dir.write("c.txt", "T\n" + kHead +
                                "Number_of_Extension_Values: 3\nExtension_Values: 0.5\n"
                                "Extension_Values: bad\nExtension_Values: 0.7\n");
  ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_IMPORT, &p, &err), 1) << err;
  // The sample's list is 0.02, 0.03, 0.05. Only its first entry is overwritten, and the 0.7 after
  // the bad line is never used. The slope also keeps the sample's 0.125.
  EXPECT_EQ(ext_of(p), (std::vector<float>{0.5f, 0.03f, 0.05f}));
  EXPECT_FLOAT_EQ(p.max_slope, 0.125f);
}

TEST(DgbParmFile, UnopenableFileIsNamed) {
  kt::TempDir dir;
  const std::string path = dir.file("missing.txt");
  std::string err;
  DgbAutoProp p;
  // The name pointer may be null here, since these calls fail at opening the file.
  DgbRunZAM z{nullptr, 0, 0, 0, 0, 0, 0};
  DgbRunFEM f;
  EXPECT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_BATCH, &p, &err), 0);
  // The trailing space is part of the message, and all the readers and the writer checked here
  // share it.
  EXPECT_EQ(err, "File " + path + " could not be opened ");
  // Emptied before each call so that a message left by the previous one cannot satisfy the next
  // check.
  err.clear();
  EXPECT_EQ(DgbReadZAMFile(path.c_str(), DGB_PARM_IMPORT, &z, &err), 0);
  EXPECT_EQ(err, "File " + path + " could not be opened ");
  err.clear();
  EXPECT_EQ(DgbReadFEMFile(path.c_str(), DGB_PARM_BATCH, &f, &err), 0);
  EXPECT_EQ(err, "File " + path + " could not be opened ");
  err.clear();
  // The parent directories do not exist, and the writer reports that as a failed open rather than
  // creating them.
  EXPECT_EQ(DgbWriteZAMFile(dir.file("no/such/dir").c_str(), &z, &err), 0);
  EXPECT_EQ(err, "File " + dir.file("no/such/dir") + " could not be opened ");
}

TEST(DgbParmFile, SolverFileExactTextAndPartialImport) {
  kt::TempDir dir;
  char name[] = "run.zam";
  // The six numbers are in the order of the lines in the file: solv, core, quad_t, flex, conform,
  // stress_out.
  DgbRunZAM z{name, 1, 0, 1, 0, 1, 1};
  std::string err;
  ASSERT_EQ(DgbWriteZAMFile(dir.file("z.txt").c_str(), &z, &err), 1);
  EXPECT_EQ(kt::read_file(dir.file("z.txt")),
            "ZAM_Parameters\nSolver: 1\nIn_Memory: 0\nLinear_Elements: 1\nFlex_Sets: 0\n"
            "Conforming_Integration: 1\nStress_Output: 1\n");
  // 9 is not a valid choice for any field, so a value the reader failed to set would stand out.
  DgbRunZAM back{name, 9, 9, 9, 9, 9, 9};
  ASSERT_EQ(DgbReadZAMFile(dir.file("z.txt").c_str(), DGB_PARM_BATCH, &back, &err), 1);
  EXPECT_EQ((std::vector<int>{back.solv, back.core, back.quad_t, back.flex, back.conform,
                              back.stress_out}),
            (std::vector<int>{1, 0, 1, 0, 1, 1}));
  // The parameter file does not contain this name, so reading must leave the member as the caller
  // set it.
  EXPECT_EQ(back.zam_file, name);
  // Three value lines: the rest keep theirs; only the title: nothing read.
  DgbRunZAM part{name, 9, 9, 9, 9, 9, 9};
  const std::string three = dir.write("3.txt", "ZAM_Parameters\nA: 0\nB: 1\nC: 0\n");
  ASSERT_EQ(DgbReadZAMFile(three.c_str(), DGB_PARM_IMPORT, &part, &err), 1);
  EXPECT_EQ((std::vector<int>{part.solv, part.core, part.quad_t, part.flex}),
            (std::vector<int>{0, 1, 0, 9}));
  const std::string title = dir.write("t.txt", "ZAM_Parameters\n");
  ASSERT_EQ(DgbReadZAMFile(title.c_str(), DGB_PARM_IMPORT, &part, &err), 1);
  EXPECT_EQ(part.flex, 9);
  // A batch run takes all six values or none: a file empty or cut short
  // would run with presets it does not hold.
  const std::string empty = dir.write("e.txt", "");
  const struct {
    const std::string& path;
    std::string said;
  } short_files[] = {
      {empty, "File " + empty + " is empty: no solver parameters"},
      {title, "File " + title + ", line 1: the file ends before the value of Solver"},
      {three, "File " + three + ", line 4: the file ends before the value of Flex_Sets"},
  };
  for (const auto& c : short_files) {
    DgbRunZAM kept{name, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(DgbReadZAMFile(c.path.c_str(), DGB_PARM_BATCH, &kept, &err), 0) << c.path;
    EXPECT_EQ(err, c.said);
    // With all fields at 1 the sum is 6. Had the three-value file been stored in part, its 0, 1, 0
    // would bring the sum down to 4.
    EXPECT_EQ(kept.solv + kept.core + kept.quad_t + kept.flex + kept.conform + kept.stress_out, 6);
  }
  // Batch refuses a non-number and changes nothing; import stops there.
  const std::string bad = dir.write("b.txt", "ZAM_Parameters\nSolver: 1\nIn_Memory: yes\n");
  EXPECT_EQ(DgbReadZAMFile(bad.c_str(), DGB_PARM_BATCH, &part, &err), 0);
  EXPECT_EQ(err, "File " + bad + ", line 3: In_Memory: yes is not a number");
  // part.solv is 0 from the three-value import, while this file says 1. It is still 0, so the
  // valid Solver line ahead of the bad one was not stored either.
  EXPECT_EQ(part.solv, 0);
  ASSERT_EQ(DgbReadZAMFile(bad.c_str(), DGB_PARM_IMPORT, &part, &err), 1);
  EXPECT_EQ(part.solv, 1);
  // The file gives no usable value for this field; the 1 remains from the earlier three-value
  // import.
  EXPECT_EQ(part.core, 1);
}

// Each value is a yes/no choice: one outside 0..1 is refused in both modes
// with the file, the line and the value, and nothing changes. The values
// are taken by position, whatever their labels.
TEST(DgbParmFile, SolverFileValuesOutsideTheirChoices) {
  kt::TempDir dir;
  struct Case {
    const char* text;
    const char* said;
  } cases[] = {
      {"ZAM_Parameters\nSolver: -1\n", ", line 2: Solver: -1 is outside 0..1"},
      {"ZAM_Parameters\nSolver: 5\n", ", line 2: Solver: 5 is outside 0..1"},
      {"ZAM_Parameters\nSolver: 1000000\n", ", line 2: Solver: 1000000 is outside 0..1"},
      {"ZAM_Parameters\nSolver: 1\nIn_Memory: 0\nLinear_Elements: 0\nFlex_Sets: 0\n"
       "Conforming_Integration: 0\nStress_Output: 2\n",
       ", line 7: Stress_Output: 2 is outside 0..1"},
  };
  // Import is lenient about text that is not a number, which merely ends the reading, but not
  // about a number out of range. Both modes must therefore return 0 here with the same message.
  for (const Case& c : cases)
    for (int mode : {DGB_PARM_BATCH, DGB_PARM_IMPORT}) {
      const std::string path = dir.write("z.txt", c.text);
      DgbRunZAM z{nullptr, 1, 1, 1, 1, 1, 1};
      std::string err;
      EXPECT_EQ(DgbReadZAMFile(path.c_str(), mode, &z, &err), 0) << c.text;
      EXPECT_EQ(err, "File " + path + c.said);
      // The last case has four zeros before its bad line. Storing values as they are read would
      // leave a sum of 2 instead of 6.
      EXPECT_EQ(z.solv + z.core + z.quad_t + z.flex + z.conform + z.stress_out, 6) << c.text;
    }
  // The labels are in reverse order. Matching by label would give solv 0 and core 1; taking the
  // lines in order gives solv 1 and core 0, which is what is checked.
  const std::string moved = dir.write(
      "m.txt", "ZAM_Parameters\nStress_Output: 1\nConforming_Integration: 0\nFlex_Sets: 0\n"
               "Linear_Elements: 0\nIn_Memory: 1\nSolver: 0\n");
  DgbRunZAM z{nullptr, 0, 0, 0, 0, 0, 0};
  std::string err;
  ASSERT_EQ(DgbReadZAMFile(moved.c_str(), DGB_PARM_BATCH, &z, &err), 1) << err;
  EXPECT_EQ((std::vector<int>{z.solv, z.core, z.quad_t, z.flex, z.conform, z.stress_out}),
            (std::vector<int>{1, 0, 0, 0, 1, 0}));
}

TEST(DgbParmFile, AnsysFileTextsAndHandAddedValues) {
  kt::TempDir dir;
  DgbRunFEM f;
  f.executable = "ansys81";
  f.license = "prf";
  f.model = "m.cdb";
  f.memory = 512;
  f.db_mem = 256;
  f.out_mat = 1;
  f.out_cs = 0;
  f.solver = 1;
  std::string err;
  ASSERT_EQ(DgbWriteFEMFile(dir.file("f.txt").c_str(), &f, &err), 1);
  const std::string text = kt::read_file(dir.file("f.txt"));
  EXPECT_EQ(text,
            "FEM_Parameters\nANSYS_executable: ansys81\nProduct_license: prf\nModel: m.cdb\n"
            "Memory: 512\nDatabase_memory: 256\nWrite_material: 1\nWrite_CS: 0\nSolver: 1\n");
  // The writer puts out eight values, but the reader accepts fourteen. The last six can only come
  // from lines added by hand, and they are appended here in the order the reader expects.
  const std::string full = dir.write(
      "full.txt", text + "tol: 1e-6\nkuse: 2\nconnect: 1\nmerge: 0.01\nshape: 1\noption: 3\n");
  DgbRunFEM g;
  ASSERT_EQ(DgbReadFEMFile(full.c_str(), DGB_PARM_BATCH, &g, &err), 1) << err;
  EXPECT_EQ(g.executable, "ansys81");
  EXPECT_EQ(g.license, "prf");
  EXPECT_EQ(g.model, "m.cdb");
  EXPECT_EQ((std::vector<int>{g.memory, g.db_mem, g.out_mat, g.out_cs, g.solver, g.solver_kuse,
                              g.connect, g.shape_check, g.file_option}),
            (std::vector<int>{512, 256, 1, 0, 1, 2, 1, 1, 3}));
  EXPECT_FLOAT_EQ(g.solver_tol, 1e-6f);
  EXPECT_FLOAT_EQ(g.merge_tol, 0.01f);
  // A 256-character text is refused in both modes, naming the file, the
  // line and the label; a 255-character one is taken.
  const std::string w255(255, 'x');
  const std::string ok = dir.write("ok.txt", "FEM_Parameters\nANSYS_executable: " + w255 + "\n");
  // This file holds a single value and batch mode still accepts it, unlike the solver file, which
  // must be complete.
  ASSERT_EQ(DgbReadFEMFile(ok.c_str(), DGB_PARM_BATCH, &g, &err), 1);
  EXPECT_EQ(g.executable, w255);
  const std::string longer = dir.write(
      "long.txt", "FEM_Parameters\nANSYS_executable: a\nProduct_license: " + w255 + "y\n");
  DgbRunFEM h = g;
  EXPECT_EQ(DgbReadFEMFile(longer.c_str(), DGB_PARM_BATCH, &h, &err), 0);
  EXPECT_EQ(err, "File " + longer + ", line 3: Product_license: " + w255 +
                     "y is longer than 255 characters");
  EXPECT_EQ(DgbReadFEMFile(longer.c_str(), DGB_PARM_IMPORT, &h, &err), 0);
  EXPECT_EQ(err.rfind("File " + longer + ", line 3: Product_license:", 0), 0u);
  EXPECT_EQ(h.executable, w255);
}

}  // namespace
