// The flexibility runs of the four solver builds: "-flexload" on the cube,
// "-flex" and "-compflex" on a cube with an interior square crack.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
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

// The temporaries a result writer left in the directory ("<name>.XXXXXX"
// beside a result file), one name per line.
std::string temporaries(const kt::TempDir& dir) {
  std::string names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    for (const char* kind : {".zamout.", ".con.", ".flex."})
      if (n.find(kind) != std::string::npos) names += n + "\n";
  }
  return names;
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

void add_into(Solution& sum, const Solution& s) {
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
    EXPECT_EQ(temporaries(dir), "");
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

// A set of three multipliers in a load case run gives its first component:
// the response to a unit x traction on its member, written as set 2 after
// the tension of set 1.
TEST(ZamFlexRuns, LoadSetRunSolvesTheFirstComponentOfAComponentSet) {
  const Solution tension = tension_solution();
  const std::string model = unloaded_top(
      kt::read_file(kData + "/cube.zam"),
      std::string(kTopLoadSet) + "cd_named_component_flex_set\nside\n 5 2\n 0 0\n");
  kt::TempDir dir;
  dir.write("top.zam", model);
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-flexload", "-file", "top"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, " Solving flex set  2  axis  1\n")) << r.out;
  EXPECT_FALSE(has(r.out, "axis  2")) << r.out;
  auto lines = lines_of(kt::read_file(dir.file("top.q.zamout")));
  const size_t b1 = find_line(lines, "BEGIN FLEX_SOLUTION     1");
  const size_t e1 = find_line(lines, "END FLEX_SOLUTION    1", b1);
  const size_t b2 = find_line(lines, "BEGIN FLEX_SOLUTION     2", e1);
  const size_t e2 = find_line(lines, "END FLEX_SOLUTION    2", b2);
  ASSERT_LT(e2, lines.size());
  EXPECT_EQ(e2 + 1, lines.size());
  EXPECT_LT(relative_difference(tension, parse_records(lines, b1 + 1, e1)), 1e-6);
  const Solution side = parse_records(lines, b2 + 1, e2);
  double ux = 0;
  for (const auto& [element, list] : side.u)
    for (const auto& u : list) ux = std::max(ux, std::fabs(u[0]));
  EXPECT_GT(ux, 0.0);
  auto stress = lines_of(kt::read_file(dir.file("top.q.con")));
  EXPECT_LT(find_line(stress, "END FLEX_SOLUTION    2"), stress.size());
  EXPECT_EQ(temporaries(dir), "");
}

// The unit cube, one four-node element per face, rollers on x = 0, y = 0
// and z = 0 and a traction top_load along z on z = 1, with an interior
// square crack at z = 0.5 over [0.25, 0.75]^2 of 4 x 4 elements per face.
// The two faces share the 16 front nodes; each of the 9 inner nodes has a
// mate on the other face. With `pressure`, the crack uses of the inner
// nodes carry a unit pressure (traction -n); the crack is otherwise free.
std::string crack_cube(double top_load, bool pressure) {
  std::ostringstream out;
  out << "cd_clear_domain\n 0\ncd_region_properties\n 1 1000.0 0.25\n";
  std::map<std::array<int, 3>, int> ids;  // outer nodes by grid position (0..2)
  int nodes = 0, element = 0;
  auto define = [&](double x, double y, double z) {
    out << "cd_define_node\n " << ++nodes << " " << x << " " << y << " " << z << "\n";
    return nodes;
  };
  auto outer = [&](std::array<int, 3> g) {
    auto it = ids.find(g);
    if (it != ids.end()) return it->second;
    return ids[g] = define(g[0], g[1], g[2]);
  };
  auto slot_bc = [&](int e, int slot, const int* kinds, const double* values) {
    for (int a = 0; a < 3; ++a)
      out << "cd_simple_bc\n " << e << " " << slot << " " << a + 1 << " " << kinds[a] << " "
          << values[a] << "\n";
  };
  // faces: fixed axis, high end, in-plane axes a, b with a x b outward
  const int faces[6][4] = {{2, 0, 1, 0}, {2, 1, 0, 1}, {1, 0, 0, 2},
                           {1, 1, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 2}};
  for (const auto& f : faces) {
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int list[4];
    for (int c = 0; c < 4; ++c) {
      std::array<int, 3> g{};
      g[static_cast<size_t>(f[0])] = f[1];
      g[static_cast<size_t>(f[2])] = corners[c][0];
      g[static_cast<size_t>(f[3])] = corners[c][1];
      list[c] = outer(g);
    }
    ++element;
    out << "cd_define_element\n " << element << " 4 " << list[0] << " " << list[1] << " "
        << list[2] << " " << list[3] << "\ncd_element_regions\n " << element << " 1 0\n";
    const bool roller = f[1] == 0, top = f[0] == 2 && f[1] == 1;
    const int roller_kinds[3] = {8, 4, 4}, free_kinds[3] = {4, 4, 4};
    const double zero[3] = {0, 0, 0}, load[3] = {0, 0, top_load};
    for (int slot = 1; slot <= 4; ++slot)
      slot_bc(element, slot, roller ? roller_kinds : free_kinds, top ? load : zero);
  }
  // crack nodes: face A all 25, face B the front shared and 9 inner nodes
  int a[5][5], b[5][5];
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) a[i][j] = define(0.25 + 0.125 * i, 0.25 + 0.125 * j, 0.5);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      b[i][j] = (i == 0 || i == 4 || j == 0 || j == 4) ? a[i][j]
                                                       : define(0.25 + 0.125 * i, 0.25 + 0.125 * j, 0.5);
  for (int sheet = 0; sheet < 2; ++sheet)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // Each face bounds the material on its side 1 with the normal out
        // of it, into the crack: face A (above) -z, face B (below) +z.
        int g[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        if (sheet == 0) std::swap(g[1], g[3]);
        auto& ids2 = sheet == 0 ? a : b;
        ++element;
        out << "cd_define_element\n " << element << " 4";
        for (auto& c : g) out << " " << ids2[c[0]][c[1]];
        out << "\ncd_element_regions\n " << element << " 1 0\n";
        const int kinds[3] = {4, 4, 4};
        for (int slot = 1; slot <= 4; ++slot) {
          const int gi = g[slot - 1][0], gj = g[slot - 1][1];
          const bool inner = gi > 0 && gi < 4 && gj > 0 && gj < 4;
          const double nz = sheet == 0 ? -1.0 : 1.0;
          const double values[3] = {0, 0, pressure && inner ? -nz : 0.0};
          slot_bc(element, slot, kinds, values);
        }
      }
  out << "cd_finish_domain\n";
  return out.str();
}

// A flexibility file split into its blocks.
struct FlexFile {
  Solution base;
  struct Block {
    std::vector<std::string> header;  // keyword, name, [component], members, end
    Solution solution;
  };
  std::vector<Block> blocks;
};

FlexFile read_flex_file(const std::string& text) {
  FlexFile f;
  auto lines = lines_of(text);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return f;
  EXPECT_EQ(lines[0], "BEGIN BASE_SOLUTION");
  const size_t end_base = find_line(lines, "END BASE_SOLUTION");
  f.base = parse_records(lines, 1, end_base);
  EXPECT_EQ(lines.at(end_base + 1), "BEGIN FLEX_MATRIX");
  size_t i = end_base + 2;
  while (i < lines.size() && lines[i] == "BEGIN FLEX_SOLUTION ") {
    FlexFile::Block block;
    size_t k = i + 1;
    for (; k < lines.size(); ++k) {
      block.header.push_back(lines[k]);
      if (lines[k] == "      0    0") break;
    }
    const size_t end = find_line(lines, "END FLEX_SOLUTION", k);
    block.solution = parse_records(lines, k + 1, end);
    f.blocks.push_back(block);
    i = end + 1;
  }
  EXPECT_EQ(i + 1, lines.size());
  EXPECT_EQ(lines.back(), "END FLEX_MATRIX");
  return f;
}

const std::string kCrackName = std::string(20, ' ') + "crack" + std::string(15, ' ');

// One flexibility run of the crack cube.
FlexFile crack_run(const char* program, const char* flag, double top_load) {
  kt::TempDir dir;
  dir.write("crack.zam", crack_cube(top_load, false));
  kt::RunResult r = run_zam(program, dir, {flag, "-file", "crack"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(exists(dir.file("crack.q.zamout")));
  EXPECT_FALSE(exists(dir.file("crack.q.con")));
  EXPECT_EQ(temporaries(dir), "");
  if (r.exit_code != 0) return {};
  return read_flex_file(kt::read_file(dir.file("crack.q.flex")));
}

// Checks a block's header: keyword, name, component and member lines.
void expect_crack_header(const FlexFile::Block& b, int component) {
  ASSERT_GE(b.header.size(), 3u);
  size_t k = 0;
  if (component == 0) {
    EXPECT_EQ(b.header[k++], "cd_named_flex_set");
    EXPECT_EQ(b.header[k++], kCrackName);
  } else {
    EXPECT_EQ(b.header[k++], "cd_named_component_flex_set");
    EXPECT_EQ(b.header[k++], kCrackName);
    EXPECT_EQ(b.header[k++], "    " + std::to_string(component));
  }
  // an inner node pair: four uses on each face
  EXPECT_EQ(b.header.size() - k, 9u);
  for (; k + 1 < b.header.size(); ++k) {
    const std::string& m = b.header[k];
    ASSERT_EQ(m.size(), 12u) << m;
    EXPECT_EQ(m.substr(0, 2), "  ");
    EXPECT_GT(std::stoi(m.substr(2, 5)), 0);
    EXPECT_GT(std::stoi(m.substr(7, 5)), 6);  // a crack element
  }
}

TEST(ZamFlexRuns, CrackFaceNodePairsAreTheSets) {
  // "-flex": one set per pair; the base and the unit responses add up to
  // the run with unit pressure on the members.
  const FlexFile flex = crack_run(CGE_ZAM, "-flex", 10.0);
  ASSERT_EQ(flex.blocks.size(), 9u);
  for (const auto& b : flex.blocks) expect_crack_header(b, 0);
  Solution sum = flex.base;
  for (const auto& b : flex.blocks) add_into(sum, b.solution);
  kt::TempDir dir;
  dir.write("pressed.zam", crack_cube(10.0, true));
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-quad", "-file", "pressed"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const Solution pressed = read_solution(kt::read_file(dir.file("pressed.q.zamout")));
  EXPECT_LT(relative_difference(pressed, sum), 1e-6);

  // the unit responses do not depend on the base load
  const FlexFile doubled = crack_run(CGE_ZAM, "-flex", 20.0);
  ASSERT_EQ(doubled.blocks.size(), 9u);
  EXPECT_GT(relative_difference(flex.base, doubled.base), 0.1);
  for (size_t i = 0; i < flex.blocks.size(); ++i)
    EXPECT_LT(relative_difference(flex.blocks[i].solution, doubled.blocks[i].solution), 1e-12)
        << i;

  // "-compflex": three blocks per pair, components 1, 2, 3
  const FlexFile components = crack_run(CGE_ZAM, "-compflex", 10.0);
  ASSERT_EQ(components.blocks.size(), 27u);
  for (size_t i = 0; i < components.blocks.size(); ++i)
    expect_crack_header(components.blocks[i], static_cast<int>(i % 3) + 1);
}

TEST(ZamFlexRuns, EveryBuildGivesTheSameResponses) {
  const FlexFile reference = crack_run(CGE_ZAM, "-flex", 10.0);
  ASSERT_EQ(reference.blocks.size(), 9u);
  for (const Program& p : kBuilds) {
    if (p.path == std::string(CGE_ZAM)) continue;
    SCOPED_TRACE(p.name);
    const FlexFile f = crack_run(p.path, "-flex", 10.0);
    ASSERT_EQ(f.blocks.size(), 9u);
    EXPECT_LT(relative_difference(reference.base, f.base), 1e-6);
    for (size_t i = 0; i < f.blocks.size(); ++i) {
      EXPECT_EQ(f.blocks[i].header, reference.blocks[i].header);
      EXPECT_LT(relative_difference(reference.blocks[i].solution, f.blocks[i].solution), 1e-6)
          << i;
    }
  }
}

}  // namespace
