#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <sys/stat.h>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_files.h"
#include "zam_testing.h"

namespace {

const std::string kData = ZAM_TEST_DATA;
const double kE = 1000.0, kNu = 0.25, kSigma = 10.0;

using zt::has;

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

long file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

using kt::Vec;
using kt::Mesh;
using kt::Solution;
using kt::read_mesh;
using kt::read_solution;

// Per element, its node coordinates and six stress components per node.
struct StressNode {
  Vec xyz;
  double s[6];
};
std::map<int, std::vector<StressNode>> read_stress(const std::string& text) {
  std::map<int, std::vector<StressNode>> out;
  std::istringstream in(text);
  int used, skip;
  in >> used;
  for (int i = 0; i < 6; ++i) in >> skip;
  for (int b = 0; b < used; ++b) {
    int e, count;
    if (!(in >> e >> count)) break;
    for (int k = 0; k < count; ++k) {
      StressNode node;
      for (double& x : node.xyz.v) in >> x;
      for (double& x : node.s) in >> x;
      out[e].push_back(node);
    }
  }
  return out;
}

Vec uniaxial_u(const Vec& x) {
  return {{-kNu * kSigma * x.v[0] / kE, -kNu * kSigma * x.v[1] / kE, kSigma * x.v[2] / kE}};
}

// A model run in `dir` with the command file copied or written there.
kt::RunResult run_zam(const char* program, const kt::TempDir& dir, std::vector<std::string> args,
                      double timeout_s = 60) {
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.timeout_s = timeout_s;
  args.insert(args.begin(), program);
  return kt::run_program(args, opt);
}

// Checks the uniaxial solution of a cube model at every node and slot.
void expect_uniaxial(const Mesh& mesh, const Solution& s) {
  ASSERT_EQ(s.u.size(), mesh.elements.size());
  for (const auto& [e, nodes] : mesh.elements) {
    ASSERT_EQ(s.u.at(e).size(), nodes.size()) << e;
    for (size_t k = 0; k < nodes.size(); ++k) {
      Vec exact = uniaxial_u(mesh.nodes.at(nodes[k]));
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(s.u.at(e)[k].v[c], exact.v[c], 1e-3 * kSigma / kE)
            << "element " << e << " slot " << k + 1 << " component " << c;
    }
  }
  // the loaded face z = 1 is element 2
  for (const Vec& t : s.p.at(2)) {
    EXPECT_NEAR(t.v[0], 0.0, 1e-3 * kSigma);
    EXPECT_NEAR(t.v[1], 0.0, 1e-3 * kSigma);
    EXPECT_NEAR(t.v[2], kSigma, 1e-3 * kSigma);
  }
}

void expect_uniaxial_stress(const std::string& text, size_t elements) {
  auto stress = read_stress(text);
  ASSERT_EQ(stress.size(), elements);
  for (const auto& [e, nodes] : stress)
    for (const StressNode& n : nodes)
      for (int c = 0; c < 6; ++c) {
        if (c == 2) {
          EXPECT_NEAR(n.s[c], kSigma, 1e-3 * kSigma) << e;
        } else {
          EXPECT_LT(std::fabs(n.s[c]), 0.01) << e << " component " << c;
        }
      }
}

TEST(ZamSolve, UniaxialCubeWithBothDirectBuilds) {
  const std::string model = kt::read_file(kData + "/cube.zam");
  const Mesh mesh = read_mesh(model);
  Solution solutions[2];
  const char* programs[2] = {CGE_ZAM, COCQR_ZAM};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(programs[i]);
    kt::TempDir dir;
    dir.write("cube.zam", model);
    kt::RunResult r = run_zam(programs[i], dir, {"-file", "cube"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, " Sparse System   120")) << r.out;
    EXPECT_TRUE(has(r.out, "  Dense System    24"));
    EXPECT_TRUE(has(r.out, "Dense matrix\n primary BIE integrals with tent flag = FALSE\n"));
    solutions[i] = read_solution(kt::read_file(dir.path() + "/cube.l.zamout"));
    expect_uniaxial(mesh, solutions[i]);
    expect_uniaxial_stress(kt::read_file(dir.path() + "/cube.l.con"), 6);
    if (i == 1) {
      EXPECT_EQ(file_size(dir.path() + "/coef.dat"), 8L * (24 * 24 + 24));
    }
  }
  for (const auto& [e, slots] : solutions[0].u)
    for (size_t k = 0; k < slots.size(); ++k)
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(solutions[1].u.at(e)[k].v[c], slots[k].v[c], 1e-8);
        EXPECT_NEAR(solutions[1].p.at(e)[k].v[c], solutions[0].p.at(e)[k].v[c], 1e-8 * kE);
      }
}

TEST(ZamSolve, ResultNamesFollowTheOptions) {
  struct Case {
    const char* model;
    std::vector<std::string> flags;
    std::vector<std::string> written, absent;
  } cases[] = {
      {"cube", {"-nostress"}, {"cube.l.zamout"}, {"cube.l.con", "cube.q.zamout"}},
      {"cube", {"-quad"}, {"cube.q.zamout", "cube.q.con"}, {"cube.l.zamout", "cube.l.con"}},
      {"cube_q8", {"quad"}, {"cube_q8.q.zamout", "cube_q8.q.con"}, {"cube_q8.l.zamout"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.flags[0]);
    kt::TempDir dir;
    std::string model = kt::read_file(kData + "/" + c.model + ".zam");
    dir.write(std::string(c.model) + ".zam", model);
    std::vector<std::string> args = c.flags;
    args.insert(args.end(), {"-file", c.model});
    kt::RunResult r = run_zam(CGE_ZAM, dir, args);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (const std::string& f : c.written) EXPECT_TRUE(exists(dir.path() + "/" + f)) << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(exists(dir.path() + "/" + f)) << f;
    // the quadratic cube reproduces the linear field at its mid-side nodes too
    expect_uniaxial(read_mesh(model), read_solution(kt::read_file(dir.path() + "/" + c.written[0])));
  }
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The run names the kind of sparse part it builds once, before building it.
TEST(ZamSolve, SparsePartIsAnnouncedOnce) {
  struct Case {
    std::vector<std::string> flags;
    const char* banner;
    const char* other;
  } cases[] = {
      {{}, "\nConforming sparse matrix\n", "Nonconforming"},
      {{"nc"}, "\nNonconforming sparse matrix\n", "\nConforming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    kt::TempDir dir;
    dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
    std::vector<std::string> args = c.flags;
    args.insert(args.end(), {"-file", "cube"});
    kt::RunResult r = run_zam(CGE_ZAM, dir, args);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(occurrences(r.out, c.banner), 1u) << r.out;
    EXPECT_FALSE(has(r.out, c.other)) << r.out;
    EXPECT_LT(r.out.find(c.banner), r.out.find("conforming nodes = ")) << r.out;
  }
}


// A box meshed with four-node elements, as a command file: faces of
// constant coordinate `fixed` at its low (`high` false) or high end, with
// in-plane axes a and b such that a x b is the outward normal.
struct BoxFace {
  int fixed;
  bool high;
  int a, b;
};
const BoxFace kBoxFaces[6] = {{2, false, 1, 0}, {2, true, 0, 1}, {1, false, 0, 2},
                              {1, true, 2, 0},  {0, false, 2, 1}, {0, true, 1, 2}};

// The conditions of a slot: kinds and values per axis.
struct SlotBc {
  int kinds[3];
  double values[3];
};
// Conditions of the slot at a node of face `face` (index into kBoxFaces).
using BoxBc = std::function<SlotBc(int face, const Vec& at)>;

// Node numbers of grid points, in the order of their first use.
using GridNodes = std::map<std::tuple<int, int, int>, int>;

// The number of grid point g; a new one is written to out as a node at x.
int grid_node(GridNodes& ids, const int* g, const Vec& x, std::ostream& out) {
  auto key = std::make_tuple(g[0], g[1], g[2]);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  const int id = static_cast<int>(ids.size()) + 1;
  ids[key] = id;
  out << "cd_define_node\n " << id << " " << x.v[0] << " " << x.v[1] << " " << x.v[2] << "\n";
  return id;
}

std::string box_model(const double* lo, const double* hi, const int* divisions,
                      const std::string& materials, const BoxBc& bc,
                      const std::string& after = "") {
  std::ostringstream out;
  out << "cd_clear_domain\n 0\n" << materials;
  GridNodes ids;
  std::map<int, Vec> xyz;
  auto node = [&](const int* g) {
    Vec x;
    for (int c = 0; c < 3; ++c) x.v[c] = lo[c] + (hi[c] - lo[c]) * g[c] / divisions[c];
    const int id = grid_node(ids, g, x, out);
    xyz[id] = x;
    return id;
  };
  int element = 0;
  for (int face = 0; face < 6; ++face) {
    const BoxFace& f = kBoxFaces[face];
    for (int i = 0; i < divisions[f.a]; ++i)
      for (int j = 0; j < divisions[f.b]; ++j) {
        const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        int list[4];
        for (int c = 0; c < 4; ++c) {
          int g[3];
          g[f.fixed] = f.high ? divisions[f.fixed] : 0;
          g[f.a] = corners[c][0];
          g[f.b] = corners[c][1];
          list[c] = node(g);
        }
        out << "cd_define_element\n " << ++element << " 4";
        for (int n : list) out << " " << n;
        out << "\ncd_element_regions\n " << element << " 1 0\n";
        for (int slot = 1; slot <= 4; ++slot) {
          const SlotBc b = bc(face, xyz.at(list[slot - 1]));
          for (int axis = 1; axis <= 3; ++axis)
            out << "cd_simple_bc\n " << element << " " << slot << " " << axis << " "
                << b.kinds[axis - 1] << " " << b.values[axis - 1] << "\n";
        }
      }
  }
  out << "cd_finish_domain\n" << after;
  return out.str();
}

const SlotBc kSymmetry{{8, 4, 4}, {0, 0, 0}};
const SlotBc kFree{{4, 4, 4}, {0, 0, 0}};

// Largest distance between the solved displacement of a slot and the
// exact field at its node.
double largest_u_error(const Mesh& mesh, const Solution& s,
                       const std::function<Vec(const Vec&)>& exact) {
  double largest = 0.0;
  EXPECT_EQ(s.u.size(), mesh.elements.size());
  for (const auto& [e, nodes] : mesh.elements) {
    if (!s.u.count(e) || s.u.at(e).size() != nodes.size()) {
      ADD_FAILURE() << "element " << e << " missing from the solution";
      continue;
    }
    for (size_t k = 0; k < nodes.size(); ++k) {
      const Vec want = exact(mesh.nodes.at(nodes[k]));
      double d2 = 0.0;
      for (int c = 0; c < 3; ++c) d2 += std::pow(s.u.at(e)[k].v[c] - want.v[c], 2);
      largest = std::max(largest, std::sqrt(d2));
    }
  }
  return largest;
}

// A uniform temperature rise in a body held only against rigid motion
// expands it freely: u = alpha T x and no stress.
TEST(ZamSolve, UniformTemperatureExpandsTheCubeFreely) {
  const double alpha = 1e-3, T = 10.0;
  const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  const int divisions[3] = {1, 1, 1};
  std::ostringstream materials, after;
  materials << "cd_region_properties\n 1 " << kE << " " << kNu << "\ncd_region_alpha\n 1 "
            << alpha << "\n";
  after << "cd_fix_phi\n " << T << "\n";
  const std::string model = box_model(
      lo, hi, divisions, materials.str(),
      [](int face, const Vec&) { return kBoxFaces[face].high ? kFree : kSymmetry; },
      after.str());
  for (const char* program : {CGE_ZAM, COCQR_ZAM}) {
    SCOPED_TRACE(program);
    kt::TempDir dir;
    dir.write("warm.zam", model);
    kt::RunResult r = run_zam(program, dir, {"-file", "warm"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Solution s = read_solution(kt::read_file(dir.path() + "/warm.l.zamout"));
    const Mesh mesh = read_mesh(model);
    for (const auto& [e, nodes] : mesh.elements)
      for (size_t k = 0; k < nodes.size(); ++k) {
        const Vec& x = mesh.nodes.at(nodes[k]);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(s.u.at(e)[k].v[c], alpha * T * x.v[c], 1e-3 * alpha * T)
              << "element " << e << " slot " << k + 1 << " component " << c;
        for (int c = 0; c < 3; ++c) EXPECT_LT(std::fabs(s.p.at(e)[k].v[c]), 1e-3 * kE * alpha * T);
      }
    const auto stress = read_stress(kt::read_file(dir.path() + "/warm.l.con"));
    ASSERT_EQ(stress.size(), 6u);
    for (const auto& [e, nodes] : stress)
      for (const StressNode& n : nodes)
        for (int c = 0; c < 6; ++c)
          EXPECT_LT(std::fabs(n.s[c]), 1e-3 * kE * alpha * T) << e << " component " << c;
  }
}


// Fields that linear elements cannot represent exactly converge as the mesh
// is refined. Each case is a box with one face held at the exact
// displacement (so no rigid motion is left), symmetry planes where the
// field allows them and the other faces traction-free.
struct RefinementCase {
  const char* name;
  double lo[3], hi[3];
  int divisions[3];  // of the coarsest mesh
  std::string materials, after;
  int held_face;                      // index into kBoxFaces
  std::vector<int> symmetry_faces;    // the other faces are free
  std::function<Vec(const Vec&)> exact;
};

std::vector<RefinementCase> refinement_cases() {
  std::ostringstream elastic;
  elastic << "cd_region_properties\n 1 " << kE << " " << kNu << "\n";
  // pure bending, sigma_zz = k x
  const double k = 10.0;
  RefinementCase bending{"bending", {-0.5, 0, 0}, {0.5, 1, 2}, {1, 1, 2}, elastic.str(), "",
                         1, {0, 2}, [k](const Vec& x) {
                           const double a = x.v[0], b = x.v[1], c = x.v[2];
                           return Vec{{-k * (c * c + kNu * (a * a - b * b)) / (2 * kE),
                                       -k * kNu * a * b / kE, k * a * c / kE}};
                         }};
  // a temperature rising linearly along x: stress-free, u quadratic
  const double alpha = 1e-3, g = 10.0;
  std::ostringstream warm, field;
  warm << elastic.str() << "cd_region_alpha\n 1 " << alpha << "\n";
  field << "cd_linear_phi_field\n 0," << g << ",1,0,0\n";
  RefinementCase gradient{"temperature gradient", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, warm.str(),
                          field.str(), 4, {0, 2}, [alpha, g](const Vec& x) {
                            const double a = x.v[0], b = x.v[1], c = x.v[2], s = alpha * g;
                            return Vec{{s * (a * a - b * b - c * c) / 2, s * a * b, s * a * c}};
                          }};
  return {bending, gradient};
}

TEST(ZamSolve, ErrorShrinksAsTheMeshIsRefined) {
  for (const RefinementCase& c : refinement_cases()) {
    SCOPED_TRACE(c.name);
    const BoxBc bc = [&c](int face, const Vec& at) {
      if (face == c.held_face) {
        const Vec u = c.exact(at);
        return SlotBc{{3, 3, 3}, {u.v[0], u.v[1], u.v[2]}};
      }
      for (int f : c.symmetry_faces)
        if (f == face) return kSymmetry;
      return kFree;
    };
    double scale = 0.0;  // the largest exact displacement at a corner
    for (int corner = 0; corner < 8; ++corner) {
      Vec x;
      for (int a = 0; a < 3; ++a) x.v[a] = corner >> a & 1 ? c.hi[a] : c.lo[a];
      const Vec u = c.exact(x);
      scale = std::max(scale, std::sqrt(u.v[0] * u.v[0] + u.v[1] * u.v[1] + u.v[2] * u.v[2]));
    }
    std::vector<double> errors;
    for (int refine : {1, 2, 4}) {
      const int divisions[3] = {refine * c.divisions[0], refine * c.divisions[1],
                                refine * c.divisions[2]};
      const std::string model =
          box_model(c.lo, c.hi, divisions, c.materials, bc, c.after);
      kt::TempDir dir;
      dir.write("box.zam", model);
      kt::RunResult r = run_zam(CGE_ZAM, dir, {"-file", "box"});
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
      errors.push_back(largest_u_error(read_mesh(model),
                                       read_solution(kt::read_file(dir.path() + "/box.l.zamout")),
                                       c.exact) /
                       scale);
    }
    // linear elements: each halving of the element size at least halves the error
    EXPECT_LT(errors[0], 0.5);
    EXPECT_LT(errors[1], errors[0] / 2) << errors[0] << " " << errors[1];
    EXPECT_LT(errors[2], errors[1] / 2) << errors[1] << " " << errors[2];
  }
}

// A run's console without the line that prints where the matrix storage
// lies ("  A <address> x <address> ... cases <address>", or from "   x" when
// the matrix is in the column file).
std::string without_addresses(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line)) {
    const bool addresses = (line.rfind("  A ", 0) == 0 || line.rfind("   x ", 0) == 0) &&
                           line.find(" cases ") != std::string::npos;
    if (!addresses) kept += line + "\n";
  }
  return kept;
}

// Assembly and stress recovery run on ZAM_NUM_THREADS threads; each element
// is integrated by one thread and taken in by the main thread in element
// order, so the result files and the console are the same byte for byte
// whatever the thread count.
TEST(ZamSolve, OneAndFourThreadsWriteTheSameFiles) {
  const RefinementCase cases[2] = {refinement_cases()[0], refinement_cases()[1]};
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> flags;
    std::string model;
    const char* zamout;
    const char* con;
  };
  auto box = [&](const RefinementCase& c, const int* divisions) {
    const BoxBc bc = [&c](int face, const Vec& at) {
      if (face == c.held_face) {
        const Vec u = c.exact(at);
        return SlotBc{{3, 3, 3}, {u.v[0], u.v[1], u.v[2]}};
      }
      for (int f : c.symmetry_faces)
        if (f == face) return kSymmetry;
      return kFree;
    };
    return box_model(c.lo, c.hi, divisions, c.materials, bc, c.after);
  };
  const int bending_divisions[3] = {2, 2, 4}, warm_divisions[3] = {2, 2, 2};
  const Case runs[] = {
      {"bending, 40 elements", CGE_ZAM, {}, box(cases[0], bending_divisions), "m.l.zamout",
       "m.l.con"},
      {"temperature gradient, out of core", COCQR_ZAM, {}, box(cases[1], warm_divisions),
       "m.l.zamout", "m.l.con"},
      {"quadratic cube", CGE_ZAM, {"quad"}, kt::read_file(kData + "/cube_q8.zam"), "m.q.zamout",
       "m.q.con"},
      {"iterative", CIT_ZAM, {}, box(cases[0], bending_divisions), "m.l.zamout", "m.l.con"},
  };
  for (const Case& c : runs) {
    SCOPED_TRACE(c.name);
    std::string out[2], zamout[2], con[2];
    const char* threads[2] = {"ZAM_NUM_THREADS=1", "ZAM_NUM_THREADS=4"};
    for (int i = 0; i < 2; ++i) {
      kt::TempDir dir;
      dir.write("m.zam", c.model);
      kt::RunOptions opt;
      opt.cwd = dir.path();
      opt.env_set = {threads[i]};
      std::vector<std::string> args = {c.program};
      args.insert(args.end(), c.flags.begin(), c.flags.end());
      args.insert(args.end(), {"-file", "m"});
      kt::RunResult r = kt::run_program(args, opt);
      ASSERT_EQ(r.exit_code, 0) << threads[i] << "\n" << r.out << r.err;
      out[i] = r.out;
      zamout[i] = kt::read_file(dir.path() + "/" + c.zamout);
      con[i] = kt::read_file(dir.path() + "/" + c.con);
    }
    ASSERT_FALSE(zamout[0].empty());
    ASSERT_FALSE(con[0].empty());
    EXPECT_TRUE(zamout[0] == zamout[1]) << "the solution files differ";
    EXPECT_TRUE(con[0] == con[1]) << "the stress files differ";
    // the console too, but for the line of the matrix addresses
    EXPECT_EQ(without_addresses(out[0]), without_addresses(out[1]));
  }
}

// The cube with every face held at one displacement.
std::string translated_cube(const Vec& d) {
  const std::string model = kt::read_file(kData + "/cube.zam");
  std::istringstream in(model);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cd_simple_bc", 0) == 0 && std::getline(in, line)) {
      std::istringstream a(line);
      int e, slot, axis, kind;
      a >> e >> slot >> axis >> kind;
      out << "cd_simple_bc\n " << e << " " << slot << " " << axis << " 3 " << d.v[axis - 1]
          << "\n";
      continue;
    }
    out << line << "\n";
  }
  return out.str();
}

TEST(ZamSolve, RigidTranslationCarriesNoTraction) {
  kt::TempDir dir;
  const Vec d{{0.01, -0.02, 0.03}};
  dir.write("shift.zam", translated_cube(d));
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-file", "shift"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  Solution s = read_solution(kt::read_file(dir.path() + "/shift.l.zamout"));
  ASSERT_EQ(s.p.size(), 6u);
  for (const auto& [e, slots] : s.p)
    for (size_t k = 0; k < slots.size(); ++k)
      for (int c = 0; c < 3; ++c) {
        EXPECT_LT(std::fabs(slots[k].v[c]), 1e-6 * kE) << e;
        EXPECT_NEAR(s.u.at(e)[k].v[c], d.v[c], 1e-12) << e;
      }
}

std::map<int, std::vector<StressNode>> solve_then_dump(const kt::TempDir& dir,
                                                        std::string& solved_con) {
  dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-file", "cube"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  solved_con = kt::read_file(dir.path() + "/cube.l.con");
  std::remove((dir.path() + "/cube.l.con").c_str());
  r = run_zam(CGE_ZAM, dir, {"-dump", "-linear", "-file", "cube"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_stress(kt::read_file(dir.path() + "/cube.l.con"));
}

// The dump run reads the solution back and recovers the stresses with the
// material's own moduli, as the solving run did.
TEST(ZamSolve, DumpRunWritesTheStressesOfTheSolvingRun) {
  kt::TempDir dir;
  std::string solved;
  auto dumped = solve_then_dump(dir, solved);
  auto original = read_stress(solved);
  ASSERT_EQ(dumped.size(), 6u);
  for (const auto& [e, nodes] : original) {
    ASSERT_EQ(dumped.at(e).size(), nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k)
      for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(dumped.at(e)[k].s[c], nodes[k].s[c], 1e-5 * kSigma) << e << " " << c;
        if (c < 3) {
          EXPECT_EQ(dumped.at(e)[k].xyz.v[c], nodes[k].xyz.v[c]);
        }
      }
  }
  // without a solution file the dump run fails and writes no stresses
  kt::TempDir empty;
  empty.write("cube.zam", kt::read_file(kData + "/cube.zam"));
  kt::RunResult r = run_zam(CGE_ZAM, empty, {"-dump", "-linear", "-file", "cube"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(exists(empty.path() + "/cube.l.con"));
}

// A slot with a condition kind the solver does not know leaves its rows
// empty: the dense system is singular, the run fails and writes nothing.
TEST(ZamSolve, FailedDenseSolveWritesNoSolution) {
  std::string model = kt::read_file(kData + "/cube.zam");
  size_t at = model.find("cd_define_element\n 6 ");
  ASSERT_NE(at, std::string::npos);
  std::string tail = model.substr(at);
  for (size_t p; (p = tail.find(" 4 0\n")) != std::string::npos;) tail.replace(p, 5, " 7 0\n");
  for (const char* program : {CGE_ZAM, COCQR_ZAM, CIT_ZAM, COCIT_ZAM}) {
    SCOPED_TRACE(program);
    kt::TempDir dir;
    dir.write("bad.zam", model.substr(0, at) + tail);
    kt::RunResult r = run_zam(program, dir, {"-file", "bad"});
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_TRUE(has(r.out, " Unknown bc "));
    EXPECT_FALSE(exists(dir.path() + "/bad.l.zamout"));
    EXPECT_FALSE(exists(dir.path() + "/bad.l.con"));
  }
}

// Largest difference between two solutions, displacements and tractions
// each relative to the largest magnitude of the first.
double relative_difference(const Solution& a, const Solution& b) {
  double umax = 0.0, pmax = 0.0, du = 0.0, dp = 0.0;
  for (const auto& [e, slots] : a.u)
    for (size_t k = 0; k < slots.size(); ++k)
      for (int c = 0; c < 3; ++c) {
        umax = std::max(umax, std::fabs(slots[k].v[c]));
        pmax = std::max(pmax, std::fabs(a.p.at(e)[k].v[c]));
        if (!b.u.count(e) || b.u.at(e).size() != slots.size()) return 1e30;
        du = std::max(du, std::fabs(slots[k].v[c] - b.u.at(e)[k].v[c]));
        dp = std::max(dp, std::fabs(a.p.at(e)[k].v[c] - b.p.at(e)[k].v[c]));
      }
  return std::max(du / std::max(umax, 1e-300), dp / std::max(pmax, 1e-300));
}

// The unit cube under tension, n x n elements per face.
std::string tension_cube(int n) {
  const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  const int divisions[3] = {n, n, n};
  std::ostringstream elastic;
  elastic << "cd_region_properties\n 1 " << kE << " " << kNu << "\n";
  return box_model(lo, hi, divisions, elastic.str(), [](int face, const Vec&) {
    if (face == 0 || face == 2 || face == 4) return kSymmetry;
    if (face == 1) return SlotBc{{4, 4, 4}, {0, 0, kSigma}};
    return kFree;
  });
}

// Every line of fort.50 is "key x"; the list of each key ends with "key -1".
void expect_neighbour_lists(const std::string& text) {
  std::istringstream in(text);
  long key = 0, x = 0, lists = 0;
  long open_key = -1;
  while (in >> key >> x) {
    if (open_key >= 0) {
      EXPECT_EQ(key, open_key);
    }
    open_key = x == -1 ? -1 : key;
    if (x == -1) ++lists;
  }
  EXPECT_EQ(open_key, -1) << "the last list is not ended";
  EXPECT_GT(lists, 0);
}

struct IterativeRun {
  const char* program;
  const char* flag;  // nullptr: no method flag
};

// Solves the model with cge_zam and with each of the runs, which must agree.
void expect_iterative_runs_agree(const std::string& name, const std::string& model,
                                 const std::vector<IterativeRun>& runs) {
  const std::string result = name + ".l.zamout";
  kt::TempDir direct;
  direct.write(name + ".zam", model);
  kt::RunResult d = run_zam(CGE_ZAM, direct, {"-file", name});
  ASSERT_EQ(d.exit_code, 0) << d.out << d.err;
  const Solution expected = read_solution(kt::read_file(direct.path() + "/" + result));
  for (const IterativeRun& run : runs) {
    SCOPED_TRACE(std::string(run.program) + " " + (run.flag ? run.flag : "(no flag)"));
    kt::TempDir dir;
    dir.write(name + ".zam", model);
    std::vector<std::string> args = {"-file", name};
    if (run.flag) args.insert(args.begin(), run.flag);
    kt::RunResult r = run_zam(run.program, dir, args);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(has(r.out, "\nAssigning CGS preconditioner for iterative solver.\n"),
              run.flag == nullptr);
    EXPECT_TRUE(has(r.out, "\nTotal preconditioner time = "));
    EXPECT_TRUE(has(r.out, "\nTotal iteration time = "));
    EXPECT_TRUE(has(r.out, "\nTotal solution time = "));
    EXPECT_TRUE(has(r.out, " ITERATIVE SOLUTION STATUS = 0 "));
    const Solution got = read_solution(kt::read_file(dir.path() + "/" + result));
    EXPECT_LT(relative_difference(expected, got), 1e-6);
    expect_neighbour_lists(kt::read_file(dir.path() + "/fort.50"));
  }
}

TEST(ZamSolve, IterativeBuildsSolveTheCubeWithEveryMethod) {
  expect_iterative_runs_agree("cube", kt::read_file(kData + "/cube.zam"),
                              {{CIT_ZAM, nullptr},
                               {CIT_ZAM, "-BiCG"},
                               {CIT_ZAM, "-CGNR"},
                               {CIT_ZAM, "-CGS"},
                               {CIT_ZAM, "-GMRES"},
                               {CIT_ZAM, "-QMR"},
                               {CIT_ZAM, "-TFQMR"},
                               {COCIT_ZAM, nullptr}});
}

TEST(ZamSolve, IterativeBuildsSolveAFinerCube) {
  expect_iterative_runs_agree("cube6", tension_cube(6),
                              {{CIT_ZAM, nullptr}, {COCIT_ZAM, nullptr}});
}

// Unit cubes stacked along z (region 1 below, region 2 above, or region 1
// alone), symmetric about x = 0, y = 0 and z = 0 and pulled by kSigma on
// the top. Each boundary face is wound with the outward normal and regions
// "r 0" or, turned over, with the corners reversed, regions "0 r" and the
// traction values negated; the joining face at z = 1 likewise "1 2" or
// "2 1".
std::string stacked_cubes_model(int cubes, bool outer_turned, bool interface_turned) {
  std::ostringstream out;
  out << "cd_clear_domain\n 0\n";
  for (int r = 1; r <= cubes; ++r)
    out << "cd_region_properties\n " << r << " " << kE << " " << kNu << "\n";
  GridNodes ids;
  auto node = [&](const int* g) {
    return grid_node(ids, g, Vec{{double(g[0]), double(g[1]), double(g[2])}}, out);
  };
  int element = 0;
  auto define = [&](int (*corners)[3], bool turned, int side1, int side2) {
    int list[4];
    for (int c = 0; c < 4; ++c) list[c] = node(corners[turned ? (4 - c) % 4 : c]);
    out << "cd_define_element\n " << ++element << " 4";
    for (int n : list) out << " " << n;
    out << "\ncd_element_regions\n " << element << " " << (turned ? side2 : side1) << " "
        << (turned ? side1 : side2) << "\n";
  };
  for (int region = 1; region <= cubes; ++region)
    for (int face = 0; face < 6; ++face) {
      const BoxFace& f = kBoxFaces[face];
      const bool joined = f.fixed == 2 && ((region == 1 && f.high && cubes == 2) ||
                                           (region == 2 && !f.high));
      if (joined) continue;
      int corners[4][3];
      const int uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int c = 0; c < 4; ++c) {
        corners[c][f.fixed] = f.high ? 1 : 0;
        corners[c][f.a] = uv[c][0];
        corners[c][f.b] = uv[c][1];
        corners[c][2] += region - 1;
      }
      define(corners, outer_turned, region, 0);
      SlotBc b = f.high ? kFree : kSymmetry;
      if (f.fixed == 2 && f.high) b.values[2] = outer_turned ? -kSigma : kSigma;
      for (int slot = 1; slot <= 4; ++slot)
        for (int axis = 1; axis <= 3; ++axis)
          out << "cd_simple_bc\n " << element << " " << slot << " " << axis << " "
              << b.kinds[axis - 1] << " " << b.values[axis - 1] << "\n";
    }
  if (cubes == 2) {
    int corners[4][3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    define(corners, interface_turned, 1, 2);
  }
  out << "cd_finish_domain\n";
  return out.str();
}

// Elements whose material lies on side 2 (normals into the body) solve as
// their turned-over mirror does: two regions joined by an interior face,
// and one region collocated off the nodes everywhere ("nc").
TEST(ZamSolve, EitherWindingOfTheElementsSolvesAlike) {
  struct Case {
    const char* what;
    int cubes;
    bool outer_turned, interface_turned;
    std::vector<std::string> flags;
  } cases[] = {
      {"two cubes, outward", 2, false, false, {}},
      {"two cubes, outer elements turned over", 2, true, false, {}},
      {"two cubes, every element turned over", 2, true, true, {}},
      {"two cubes, joining face turned over", 2, false, true, {}},
      {"one cube off the nodes, outward", 1, false, false, {"nc"}},
      {"one cube off the nodes, turned over", 1, true, false, {"nc"}},
  };
  for (const Case& c : cases) {
    const std::string model = stacked_cubes_model(c.cubes, c.outer_turned, c.interface_turned);
    const Mesh mesh = read_mesh(model);
    // the iterative build too where the material lies on side 2
    std::vector<const char*> programs = {CGE_ZAM};
    if (c.outer_turned) programs.push_back(COCQR_ZAM);
    for (const char* program : programs) {
      SCOPED_TRACE(std::string(c.what) + ", " + program);
      kt::TempDir dir;
      dir.write("stack.zam", model);
      std::vector<std::string> args = c.flags;
      args.insert(args.end(), {"-file", "stack"});
      kt::RunResult r = run_zam(program, dir, args);
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
      const Solution s = read_solution(kt::read_file(dir.path() + "/stack.l.zamout"));
      EXPECT_LT(largest_u_error(mesh, s, uniaxial_u), 1e-3 * kSigma / kE);
      // the top face: the traction along its own normal
      const int top = c.cubes == 2 ? 6 : 2;
      for (const Vec& t : s.p.at(top)) {
        EXPECT_NEAR(t.v[0], 0.0, 1e-3 * kSigma);
        EXPECT_NEAR(t.v[1], 0.0, 1e-3 * kSigma);
        EXPECT_NEAR(t.v[2], c.outer_turned ? -kSigma : kSigma, 1e-3 * kSigma);
      }
      // the joining face carries the pull across
      if (c.cubes == 2) {
        for (const Vec& t : s.p.at(11))
          EXPECT_NEAR(t.v[2], c.interface_turned ? -kSigma : kSigma, 1e-3 * kSigma);
      }
    }
  }
}

}  // namespace

namespace {

// A penny crack of radius 1 in z = 0 in an unbounded body, its faces under
// the pressure kSigma: the crack's two faces are the whole boundary. They
// are rings of quadratic elements about the centre (six-node triangles at
// the centre, eight-node quadrilaterals outside) over `sectors` equal
// sectors, with the mid-side nodes next to the front at the quarter points;
// the front nodes are shared by the two faces, every other crack node exists
// once on each.
struct PennyModel {
  std::string text;
  std::map<int, double> face_radius;  // crack-face node: its distance from the axis
  std::map<int, int> face_side;       // crack-face node: 1 upper face, 2 lower face
};

PennyModel penny_model(int sectors) {
  const double radii[] = {0.0, 0.45, 0.75, 1.0};
  const int rings = 3;
  PennyModel m;
  std::ostringstream out;
  out << "cd_clear_domain\n 0\ncd_region_properties\n 1 " << kE << " " << kNu << "\n";
  int nodes = 0, elements = 0;
  auto element = [&](const std::vector<int>& list, const SlotBc& b) {
    out << "cd_define_element\n " << ++elements << " " << list.size();
    for (int n : list) out << " " << n;
    out << "\ncd_element_regions\n " << elements << " 1 0\n";
    for (size_t slot = 1; slot <= list.size(); ++slot)
      for (int axis = 1; axis <= 3; ++axis)
        out << "cd_simple_bc\n " << elements << " " << slot << " " << axis << " "
            << b.kinds[axis - 1] << " " << b.values[axis - 1] << "\n";
  };
  // the crack: nodes by face, doubled ring and doubled sector index
  std::map<std::tuple<int, int, int>, int> crack;
  auto node = [&](int side, int r2, int s2) {
    s2 %= 2 * sectors;
    if (r2 == 0) s2 = 0;
    if (r2 == 2 * rings) side = 0;
    const auto key = std::make_tuple(side, r2, s2);
    if (crack.count(key)) return crack.at(key);
    double rho = 0.5 * (radii[r2 / 2] + radii[(r2 + 1) / 2]);
    if (r2 == 2 * rings - 1) rho = radii[rings] - 0.25 * (radii[rings] - radii[rings - 1]);
    const double angle = M_PI * s2 / sectors;
    const int id = crack[key] = ++nodes;
    out << "cd_define_node\n " << id << " " << rho * std::cos(angle) << " "
        << rho * std::sin(angle) << " 0\n";
    if (side > 0) {
      m.face_radius[id] = rho;
      m.face_side[id] = side;
    }
    return id;
  };
  for (int side = 1; side <= 2; ++side) {
    // the upper face's outward normal is -z, the lower face's +z
    const SlotBc loaded{{4, 4, 4}, {0, 0, side == 1 ? kSigma : -kSigma}};
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < sectors; ++s) {
        if (r == 0) {
          const int c = node(side, 0, 0), a = node(side, 2, 2 * s), b = node(side, 2, 2 * s + 2);
          const int ca = node(side, 1, 2 * s), ab = node(side, 2, 2 * s + 1),
                    bc = node(side, 1, 2 * s + 2);
          element(side == 2 ? std::vector<int>{c, a, b, ca, ab, bc}
                            : std::vector<int>{c, b, a, bc, ab, ca},
                  loaded);
          continue;
        }
        const int p1 = node(side, 2 * r, 2 * s), p2 = node(side, 2 * r + 2, 2 * s),
                  p3 = node(side, 2 * r + 2, 2 * s + 2), p4 = node(side, 2 * r, 2 * s + 2);
        const int m12 = node(side, 2 * r + 1, 2 * s), m23 = node(side, 2 * r + 2, 2 * s + 1),
                  m34 = node(side, 2 * r + 1, 2 * s + 2), m41 = node(side, 2 * r, 2 * s + 1);
        element(side == 2 ? std::vector<int>{p1, p2, p3, p4, m12, m23, m34, m41}
                          : std::vector<int>{p1, p4, p3, p2, m41, m34, m23, m12},
                loaded);
      }
  }
  out << "cd_finish_domain\n";
  m.text = out.str();
  return m;
}

// Largest and smallest ratio of the solved to the exact face displacement
// normal to the crack, over the crack-face nodes the solution holds. The
// opening of a penny under pressure p in an unbounded body is
// 8 (1 - nu^2) p sqrt(a^2 - rho^2) / (pi E), half of it on each face.
std::pair<double, double> opening_ratios(const PennyModel& m, const std::string& solution_text) {
  const Mesh mesh = read_mesh(m.text);
  const Solution s = read_solution(solution_text);
  double lo = 1e300, hi = -1e300;
  for (const auto& [e, list] : mesh.elements) {
    if (!s.u.count(e)) continue;
    const std::vector<Vec>& u = s.u.at(e);
    for (size_t k = 0; k < list.size() && k < u.size(); ++k) {
      if (!m.face_radius.count(list[k])) continue;
      const double rho = m.face_radius.at(list[k]);
      const double exact = 4 * (1 - kNu * kNu) * kSigma * std::sqrt(1 - rho * rho) / (M_PI * kE);
      const double ratio = (m.face_side.at(list[k]) == 1 ? 1 : -1) * u[k].v[2] / exact;
      lo = std::min(lo, ratio);
      hi = std::max(hi, ratio);
    }
  }
  return {lo, hi};
}

}  // namespace

// The crack faces of the penny open as in an unbounded body: with linear
// elements (the same file solved -linear) the corner nodes lie within 3 %
// of the closed form.
TEST(ZamSolve, PennyCrackOpensAsTheClosedFormWithLinearElements) {
  const PennyModel m = penny_model(12);
  kt::TempDir dir;
  dir.write("penny.zam", m.text);
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-linear", "-nostress", "-file", "penny"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto [lo, hi] = opening_ratios(m, kt::read_file(dir.path() + "/penny.l.zamout"));
  EXPECT_GT(lo, 0.97);
  EXPECT_LT(hi, 1.03);
}

// The same file with its quadratic elements: the sector edges are arcs, so
// the elements are curved in their plane, and the singular integrals close
// each element along its curved edges.
TEST(ZamSolve, PennyCrackOpensAsTheClosedFormWithQuadraticElements) {
  const PennyModel m = penny_model(12);
  kt::TempDir dir;
  dir.write("penny.zam", m.text);
  // the sanitized build takes minutes over the curved elements' tents
  kt::RunResult r = run_zam(CGE_ZAM, dir, {"-quad", "-nostress", "-file", "penny"}, 900);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto [lo, hi] = opening_ratios(m, kt::read_file(dir.path() + "/penny.q.zamout"));
  EXPECT_GT(lo, 0.99);
  EXPECT_LT(hi, 1.01);
}
