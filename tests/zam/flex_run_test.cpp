// The flexibility runs of the four solver builds: "-flexload" on the cube,
// "-flex" and "-compflex" on a cube with an interior square crack.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"
#include "zam_testing.h"

namespace {

using zt::has;
const std::string kData = ZAM_TEST_DATA;

struct Program {
  const char* name;
  const char* path;
};
const Program kBuilds[] = {
    {"cge_zam", CGE_ZAM}, {"cocqr_zam", COCQR_ZAM}, {"cit_zam", CIT_ZAM}, {"cocit_zam", COCIT_ZAM}};

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Displacement and traction vectors by element, from solution records.
struct Solution {
  std::map<int, std::vector<std::array<double, 3>>> u, p;
};

Solution parse_records(const std::vector<std::string>& lines, size_t from, size_t to) {
  Solution s;
  for (size_t i = from; i < to;) {
    const std::string& head = lines[i];
    const bool ues = head.rfind(" UES", 0) == 0, pes = head.rfind(" PES", 0) == 0;
    EXPECT_TRUE(ues || pes) << "line " << i << ": " << head;
    if (!ues && !pes) return s;
    const int element = std::stoi(head.substr(4, 6)), count = std::stoi(head.substr(10, 3));
    auto& list = (ues ? s.u : s.p)[element];
    for (int k = 0; k < count; ++k) {
      std::istringstream v(lines[i + 1 + static_cast<size_t>(k)]);
      std::array<double, 3> x{};
      v >> x[0] >> x[1] >> x[2];
      list.push_back(x);
    }
    i += 1 + static_cast<size_t>(count);
  }
  return s;
}

Solution read_solution(const std::string& text) {
  auto lines = lines_of(text);
  return parse_records(lines, 0, lines.size());
}

// Position of the first line equal to `line` at or after `from`.
size_t find_line(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  ADD_FAILURE() << "no line \"" << line << "\"";
  return lines.size();
}

[[maybe_unused]] void add_into(Solution& sum, const Solution& s) {
  for (auto part : {&Solution::u, &Solution::p})
    for (const auto& [e, list] : s.*part) {
      auto& target = (sum.*part)[e];
      target.resize(list.size());
      for (size_t k = 0; k < list.size(); ++k)
        for (int c = 0; c < 3; ++c) target[k][static_cast<size_t>(c)] += list[k][static_cast<size_t>(c)];
    }
}

// Largest difference of displacements and tractions, each relative to the
// largest magnitude in `a`.
double relative_difference(const Solution& a, const Solution& b) {
  double worst = 0.0;
  for (auto part : {&Solution::u, &Solution::p}) {
    double big = 0.0, diff = 0.0;
    for (const auto& [e, list] : a.*part) {
      if (!(b.*part).count(e) || (b.*part).at(e).size() != list.size()) return 1e30;
      for (size_t k = 0; k < list.size(); ++k)
        for (size_t c = 0; c < 3; ++c) {
          big = std::max(big, std::fabs(list[k][c]));
          diff = std::max(diff, std::fabs(list[k][c] - (b.*part).at(e)[k][c]));
        }
    }
    if ((b.*part).size() != (a.*part).size()) return 1e30;
    worst = std::max(worst, diff / std::max(big, 1e-300));
  }
  return worst;
}

kt::RunResult run_zam(const char* program, const kt::TempDir& dir, std::vector<std::string> args) {
  kt::RunOptions opt;
  opt.cwd = dir.path();
  args.insert(args.begin(), program);
  return kt::run_program(args, opt);
}

// The reference: data/cube.zam (tension 10 on its top, element 2) solved by
// cge_zam.
Solution tension_solution() {
  kt::TempDir dir;
  dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-file", "cube"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  return read_solution(kt::read_file(dir.file("cube.l.zamout")));
}

// A cube model with its top traction set to 0 and a load set of the four
// top corner uses with factor 10 (element 2, nodes 5 to 8).
std::string unloaded_top(const std::string& model, const std::string& set) {
  std::string text;
  for (const std::string& line : lines_of(model)) {
    if (line.rfind(" 2 ", 0) == 0 && line.size() > 8 && line.substr(line.size() - 7) == " 3 4 10")
      text += line.substr(0, line.size() - 2) + "0\n";
    else
      text += line + "\n";
  }
  return text + set;
}

const char* const kTopLoadSet =
    "cd_load_flex_set\ntop\n 5 2 10\n 6 2 10\n 7 2 10\n 8 2 10\n 0 0 0\n";

// Checks a load-case run: a zero base solution, then set 1 = the tension
// solution; the stress file with the markers.
void expect_load_case_files(const kt::TempDir& dir, const std::string& base,
                            const Solution& tension) {
  auto lines = lines_of(kt::read_file(dir.file(base + ".zamout")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "BEGIN BASE_SOLUTION");
  const size_t end_base = find_line(lines, "END BASE_SOLUTION");
  for (size_t i = 1; i < end_base; ++i)
    if (lines[i].rfind(" UES", 0) != 0 && lines[i].rfind(" PES", 0) != 0) {
      EXPECT_EQ(lines[i], " 0 0 0") << "line " << i;
    }
  const size_t begin = find_line(lines, "BEGIN FLEX_SOLUTION     1", end_base);
  const size_t end = find_line(lines, "END FLEX_SOLUTION    1", begin);
  ASSERT_LT(end, lines.size());
  EXPECT_EQ(end + 1, lines.size());
  EXPECT_LT(relative_difference(tension, parse_records(lines, begin + 1, end)), 1e-6);

  auto stress = lines_of(kt::read_file(dir.file(base + ".con")));
  const size_t s_begin = find_line(stress, "BEGIN FLEX_SOLUTION     1");
  const size_t s_end = find_line(stress, "END FLEX_SOLUTION    1", s_begin);
  ASSERT_LT(s_end, stress.size());
  EXPECT_EQ(s_end + 1, stress.size());
  EXPECT_EQ(stress[0], stress[s_begin + 1]);  // each part starts with its count line
  EXPECT_EQ(s_begin, s_end - s_begin - 1);    // base and set have the same length
}

TEST(ZamFlexRuns, LoadSetGivesTheTensionSolutionInEveryBuild) {
  const Solution tension = tension_solution();
  const std::string model = unloaded_top(kt::read_file(kData + "/cube.zam"), kTopLoadSet);
  for (const Program& p : kBuilds) {
    SCOPED_TRACE(p.name);
    kt::TempDir dir;
    dir.write("top.zam", model);
    kt::RunResult r = run_zam(p.path, dir, {"-flexload", "-file", "top"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "cd_factor_and_solve_flexloads...............\n"));
    EXPECT_TRUE(has(r.out, " Solving flex set  1  axis  1\n")) << r.out;
    expect_load_case_files(dir, "top.q", tension);
    EXPECT_FALSE(exists(dir.file("top.q.zamout.part")));
  }
}

TEST(ZamFlexRuns, LinearLoadSetRunKeepsTheSets) {
  const Solution tension = tension_solution();
  const std::string model = unloaded_top(kt::read_file(kData + "/cube_q8.zam"), kTopLoadSet);
  for (const char* program : {CGE_ZAM, CIT_ZAM}) {
    SCOPED_TRACE(program);
    kt::TempDir dir;
    dir.write("q8.zam", model);
    kt::RunResult r = run_zam(program, dir, {"-flexload", "-linear", "-file", "q8"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Set all elements linear\n"));
    expect_load_case_files(dir, "q8.l", tension);
  }
}

TEST(ZamFlexRuns, LoadSetRunRefusesComponentSets) {
  const std::string model = unloaded_top(
      kt::read_file(kData + "/cube.zam"),
      std::string(kTopLoadSet) + "cd_named_component_flex_set\nside\n 5 2\n 0 0\n");
  kt::TempDir dir;
  dir.write("top.zam", model);
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-flexload", "-file", "top"});
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_TRUE(has(r.out, "flex sets of one multiplier only; component set")) << r.out;
  EXPECT_FALSE(has(r.out, "FACTORING"));
  for (const char* name : {"top.q.zamout", "top.q.con", "top.q.zamout.part", "top.q.con.part"})
    EXPECT_FALSE(exists(dir.file(name))) << name;
}

}  // namespace
