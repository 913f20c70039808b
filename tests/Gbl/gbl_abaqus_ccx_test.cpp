// CalculiX (ccx, which reads ABAQUS input) runs the solid decks "Write
// Abaqus solid.inp" writes for the 1 x 1 x 2 bar of data/bar.afys, meshed
// by the program's own meshers: the mapped bricks of the file, and the bar
// meshed again with tetrahedra, with tetrahedra and pyramids on
// quadrilateral faces, and with swept wedges, each linear and quadratic.
// The bar is pulled by 10 on both ends (E 1000) and held by three supports
// at the corners of its end z = 0. With pressures the decks run as
// written; with tractions (TRVEC, which CalculiX does not read) every
// label is checked against the geometry and a copy with the equivalent
// pressures runs. No error, every element of positive volume, the
// displacements of the uniform stress state, and sigma_zz that of the
// boundary-element solver (cge_zam) on the same model.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_abaqus.h"
#include "Gbl/gbl_bar_meshes.h"
#include "Gbl/gbl_zam_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_files.h"

namespace {

using Vec = std::array<double, 3>;

bool on_path(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string d;
  while (std::getline(ss, d, ':'))
    if (!d.empty() && ::access((d + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The deck read back: nodes, elements (data lines that end with a comma
// go on on the next line), material and surface loads.

struct DeckElem {
  std::string type;
  std::vector<int> nodes;
};

struct DeckLoad {
  int elem = 0;
  std::string kind;  // "P" or "TRVEC"
  int face = 0;      // the ABAQUS face label
  double mag = 0;
  Vec dir{};
  std::string line;
};

struct Deck {
  std::map<int, Vec> nodes;
  std::map<int, DeckElem> elems;
  double E = 0, nu = 0;
  std::vector<DeckLoad> loads;
  int longest_line = 0;  // entries on the longest data line
};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string s;
  while (std::getline(ss, s, ',')) f.push_back(s);
  return f;
}

Deck read_deck(const std::string& text) {
  Deck d;
  std::istringstream in(text);
  std::string line, card, type;
  while (std::getline(in, line)) {
    if (line.rfind("**", 0) == 0) continue;
    if (line[0] == '*') {
      card = line;
      if (card.rfind("*ELEMENT", 0) == 0) {
        const std::size_t at = card.find("TYPE=") + 5;
        type = card.substr(at, card.find(',', at) - at);
      }
      continue;
    }
    std::string whole = line;
    d.longest_line = std::max(d.longest_line, int(fields(line).size()) - (line.back() == ',' ? 1 : 0));
    while (!whole.empty() && whole.back() == ',' && std::getline(in, line)) {
      d.longest_line = std::max(d.longest_line, int(fields(line).size()));
      whole += line;
    }
    const std::vector<std::string> f = fields(whole);
    if (card == "*NODE") {
      d.nodes[std::stoi(f[0])] = {std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
    } else if (card.rfind("*ELEMENT", 0) == 0) {
      DeckElem e{type, {}};
      for (std::size_t k = 1; k < f.size(); ++k) e.nodes.push_back(std::stoi(f[k]));
      d.elems[std::stoi(f[0])] = e;
    } else if (card.rfind("*ELASTIC", 0) == 0) {
      d.E = std::stod(f[0]);
      d.nu = std::stod(f[1]);
    } else if (card == "*DLOAD" || card == "*DSLOAD") {
      DeckLoad l;
      l.line = whole;
      l.elem = std::stoi(f[0]);
      std::string label = f[1].substr(f[1].find_first_not_of(' '));
      l.kind = label.rfind("TRVEC", 0) == 0 ? "TRVEC" : "P";
      l.face = std::stoi(label.substr(l.kind.size()));
      l.mag = std::stod(f[2]);
      if (l.kind == "TRVEC") l.dir = {std::stod(f[3]), std::stod(f[4]), std::stod(f[5])};
      d.loads.push_back(l);
    }
  }
  return d;
}

// The corners of the faces of the ABAQUS elements, 1-based, in the order
// of the face labels (faces 1 to 6).
const std::vector<std::vector<int>> tet_faces = {{1, 2, 3}, {1, 4, 2}, {2, 4, 3}, {3, 4, 1}};
const std::vector<std::vector<int>> wedge_faces = {{1, 2, 3}, {4, 6, 5}, {1, 4, 5, 2}, {2, 5, 6, 3}, {3, 6, 4, 1}};
const std::vector<std::vector<int>> brick_faces = {{1, 2, 3, 4}, {5, 8, 7, 6}, {1, 5, 6, 2},
                                                   {2, 6, 7, 3}, {3, 7, 8, 4}, {4, 8, 5, 1}};

const std::vector<std::vector<int>>& faces_of(const std::string& type) {
  if (type == "C3D4" || type == "C3D10") return tet_faces;
  if (type == "C3D6" || type == "C3D15") return wedge_faces;
  return brick_faces;
}

int corner_count(const std::string& type) {
  if (type == "C3D4" || type == "C3D10") return 4;
  if (type == "C3D6" || type == "C3D15") return 6;
  return 8;
}

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec centroid(const Deck& d, const std::vector<int>& nodes) {
  Vec c{0, 0, 0};
  for (int n : nodes)
    for (int k = 0; k < 3; ++k) c[std::size_t(k)] += d.nodes.at(n)[std::size_t(k)] / double(nodes.size());
  return c;
}

// The element's corner nodes of its face (1-based label).
std::vector<int> face_nodes(const DeckElem& e, int label) {
  std::vector<int> out;
  for (int p : faces_of(e.type).at(std::size_t(label - 1))) out.push_back(e.nodes.at(std::size_t(p - 1)));
  return out;
}

// The normal of a face whose corners run counterclockwise seen from where
// it points (the diagonals' cross product for four corners).
Vec face_normal(const Deck& d, const std::vector<int>& f) {
  const Vec& a = d.nodes.at(f[0]);
  const Vec& b = d.nodes.at(f[1]);
  const Vec& c = d.nodes.at(f[2]);
  if (f.size() == 3) return cross(sub(b, a), sub(c, a));
  return cross(sub(c, a), sub(d.nodes.at(f[3]), b));
}

// In ABAQUS's convention the first face runs counterclockwise seen from
// the rest of the element: its normal points at the other corners.
bool positive(const Deck& d, const DeckElem& e) {
  const std::vector<int> first = face_nodes(e, 1);
  std::vector<int> corners(e.nodes.begin(), e.nodes.begin() + corner_count(e.type));
  return dot(face_normal(d, first), sub(centroid(d, corners), centroid(d, first))) > 0;
}

// The deck with every TRVEC record turned into the face pressure that
// gives the same normal load: P = -t . n with n the outward unit normal.
std::string with_pressures(const std::string& text, const Deck& d) {
  std::string out = text;
  std::string block = "*DLOAD\n";
  for (const DeckLoad& l : d.loads) {
    if (l.kind != "TRVEC") continue;
    const DeckElem& e = d.elems.at(l.elem);
    const std::vector<int> f = face_nodes(e, l.face);
    std::vector<int> corners(e.nodes.begin(), e.nodes.begin() + corner_count(e.type));
    Vec n = face_normal(d, f);
    if (dot(n, sub(centroid(d, f), centroid(d, corners))) < 0) n = {-n[0], -n[1], -n[2]};
    const double len = std::sqrt(dot(n, n));
    char line[96];
    std::snprintf(line, sizeof line, "%d, P%d, %f\n", l.elem, l.face, -l.mag * dot(l.dir, n) / len);
    block += line;
  }
  const std::size_t at = out.find("*DSLOAD\n");
  std::size_t end = out.find("*FILE FORMAT", at);
  return out.substr(0, at) + block + out.substr(end);
}

// ---------------------------------------------------------------------------
// The run

struct CcxRun {
  int status = -1;
  std::string log;
  std::map<int, Vec> u;  // node displacements of the ".frd" file
};

// Node displacements of the ".frd" results file: the block after
// "-4  DISP", lines " -1" followed by the node and three values (12
// characters each).
std::map<int, Vec> frd_displacements(const std::string& text) {
  std::map<int, Vec> u;
  std::istringstream in(text);
  std::string line;
  bool on = false;
  while (std::getline(in, line)) {
    if (line.find("-4  DISP") != std::string::npos) {
      on = true;
      continue;
    }
    if (!on) continue;
    if (line.rfind(" -3", 0) == 0) break;
    if (line.rfind(" -1", 0) != 0 || line.size() < 49) continue;
    const int n = std::stoi(line.substr(3, 10));
    u[n] = {std::stod(line.substr(13, 12)), std::stod(line.substr(25, 12)), std::stod(line.substr(37, 12))};
  }
  return u;
}

CcxRun run_ccx(const kt::TempDir& dir, const std::string& job) {
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.timeout_s = 300;
  const kt::RunResult r = kt::run_program({"ccx", "-i", job}, opt);
  CcxRun c;
  c.status = r.exit_code;
  c.log = r.out + r.err;
  c.u = frd_displacements(kt::read_file(dir.file(job + ".frd")));
  return c;
}

class AbqBar : public kt::BarMeshTest {
 protected:
  // The deck of the FE data of this order (0 linear, 1 quadratic): the
  // quadratic one by "Write Abaqus solid.inp" (which builds quadratic FE
  // data), the linear one by the neutral file and its conversion as the
  // command makes them, from linear FE data.
  std::string write_deck(int order, const std::string& name) {
    gbl_fem_done();
    gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
    testing::internal::CaptureStdout();
    int r = 0;
    if (order == 1) {
      UgnSetFileBoxName(dir.file(name + ".inp").c_str());
      r = write_abaqusSOLIDinp();
    } else {
      r = write_linear_fem(dir.file(name)) && abaqus_convert_fem_inp(nullptr, dir.file(name).c_str());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1) << out;
    return kt::read_file(dir.file(name + ".inp"));
  }

  // The run of the deck text: no error, no nonpositive Jacobian, and the
  // displacements of a uniform tension sigma along z; sigma_zz from the
  // bar's stretch kept in szz.
  void solves(const std::string& text, const std::string& job, double sigma, double tol) {
    SCOPED_TRACE(job);
    dir.write(job + ".inp", text);
    const Deck d = read_deck(text);
    const CcxRun r = run_ccx(dir, job);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("*ERROR"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("nonpositive jacobian"), std::string::npos) << r.log;
    ASSERT_EQ(r.u.size(), d.nodes.size()) << r.log;
    ASSERT_GT(d.E, 0);
    // sigma_zz from the stretch of the bar (exact for the uniform state).
    double top = 0, bottom = 0;
    int ntop = 0, nbottom = 0;
    for (const auto& [n, p] : d.nodes) {
      if (std::fabs(p[2] - 2) < 1e-6) top += r.u.at(n)[2], ++ntop;
      if (std::fabs(p[2]) < 1e-6) bottom += r.u.at(n)[2], ++nbottom;
    }
    ASSERT_GT(ntop, 0);
    ASSERT_GT(nbottom, 0);
    szz = d.E * (top / ntop - bottom / nbottom) / 2;
    EXPECT_NEAR(szz, sigma, tol * std::fabs(sigma));
    const double scale = std::fabs(sigma) * 2 / d.E;
    double worst = 0;
    for (const auto& [n, p] : d.nodes) {
      const Vec want = {-d.nu * sigma * p[0] / d.E, -d.nu * sigma * p[1] / d.E, sigma * p[2] / d.E};
      for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(r.u.at(n)[k] - want[k]));
    }
    EXPECT_LT(worst, tol * scale) << text.substr(text.find("*BOUNDARY"));
  }

  // sigma_zz of the boundary-element solution of the current model
  // (cge_zam on the command file the program writes), from the stretch
  // of the bar.
  double bem_szz(const std::string& job) {
    int written = 0;
    dir.write(job + ".zam", kzam::write_zam(0, &written));
    EXPECT_EQ(written, 1);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    opt.timeout_s = 600;
    const kt::RunResult r = kt::run_program({CGE_ZAM_EXE, "-quad", "-file", job}, opt);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const kt::Mesh mesh = kt::read_mesh(kt::read_file(dir.file(job + ".zam")));
    const kt::Solution sol = kt::read_solution(kt::read_file(dir.file(job + ".q.zamout")));
    double sum[2] = {0, 0};
    int n[2] = {0, 0};
    for (const auto& [e, list] : mesh.elements) {
      if (!sol.u.count(e)) continue;
      for (std::size_t k = 0; k < list.size() && k < sol.u.at(e).size(); ++k) {
        const double z = mesh.nodes.at(list[k]).v[2];
        for (int end = 0; end < 2; ++end)
          if (std::fabs(z - 2 * end) < 1e-6) sum[end] += sol.u.at(e)[k].v[2], ++n[end];
      }
    }
    EXPECT_TRUE(n[0] > 0 && n[1] > 0);
    return n[0] > 0 && n[1] > 0 ? E_bar * (sum[1] / n[1] - sum[0] / n[0]) / 2 : 0;
  }

  // Every element of the deck is of positive volume, no data line holds
  // more than 16 entries, and every load names a face of its element whose
  // corners lie on an end of the bar.
  static void well_formed(const Deck& d, const std::string& kind) {
    EXPECT_LE(d.longest_line, 16);
    int bad = 0;
    for (const auto& [id, e] : d.elems)
      if (!positive(d, e)) ++bad;
    EXPECT_EQ(bad, 0) << "of " << d.elems.size() << " elements";
    ASSERT_FALSE(d.loads.empty());
    for (const DeckLoad& l : d.loads) {
      EXPECT_EQ(l.kind, kind) << l.line;
      const DeckElem& e = d.elems.at(l.elem);
      ASSERT_LE(l.face, int(faces_of(e.type).size())) << l.line;
      const std::vector<int> f = face_nodes(e, l.face);
      const double z0 = d.nodes.at(f[0])[2];
      EXPECT_TRUE(std::fabs(z0) < 1e-6 || std::fabs(z0 - 2) < 1e-6) << l.line;
      for (int n : f) EXPECT_NEAR(d.nodes.at(n)[2], z0, 1e-6) << l.line;
    }
  }

  // The bar's deck of each order, with tractions and with pressures.
  void check(const std::string& name, const std::array<std::set<std::string>, 2>& types,
             const std::array<double, 2>& tol = {1e-3, 1e-3}) {
    if (!on_path("ccx")) GTEST_SKIP() << "CalculiX (ccx) is not installed";
    double bem = 0;
    for (int order : {0, 1}) {
      SCOPED_TRACE(order);
      const std::string base = name + std::to_string(order);
      // Tractions: the labels checked against the geometry, the run made
      // with the equivalent pressures.
      const std::string traction = write_deck(order, base + "_t");
      const Deck dt = read_deck(traction);
      well_formed(dt, "TRVEC");
      std::set<std::string> kinds;  // the element types, "p" marking collapsed bricks
      for (const auto& [id, e] : dt.elems)
        kinds.insert(e.type + (std::set<int>(e.nodes.begin(), e.nodes.end()).size() < e.nodes.size() ? "p" : ""));
      EXPECT_EQ(kinds, types[std::size_t(order)]);
      solves(with_pressures(traction, dt), base + "_tp", 10, tol[std::size_t(order)]);
      // Pressures, run as written, and the same model solved by the
      // boundary-element solver.
      auto saved = loads_as_pressure(-10);
      const std::string pressure = write_deck(order, base + "_p");
      if (order == 0) bem = bem_szz(name + "_bem");
      restore(saved);
      well_formed(read_deck(pressure), "P");
      solves(pressure, base + "_p", 10, tol[std::size_t(order)]);
      EXPECT_NEAR(szz, bem, tol[std::size_t(order)] * std::fabs(bem));
    }
  }

  static constexpr double E_bar = 1000;  // the bar's modulus
  kt::TempDir dir;
  double szz = 0;
};

}  // namespace

TEST_F(AbqBar, MappedBricks) { check("bricks", {{{"C3D8"}, {"C3D20"}}}); }

TEST_F(AbqBar, AutomaticTetrahedra) {
  remesh(true, false);
  check("tets", {{{"C3D4"}, {"C3D10"}}});
}

TEST_F(AbqBar, TetrahedraWithPyramidsOnQuadrilaterals) {
  remesh(false, true);
  // A 13-node pyramid written as a collapsed 20-node brick does not meet
  // its quadratic tetrahedra exactly along its triangles: the quadratic
  // bar is only near the uniform state.
  check("pyramids", {{{"C3D4", "C3D8p"}, {"C3D10", "C3D20p"}}}, {1e-3, 5e-2});
}

TEST_F(AbqBar, SweptWedges) {
  sweep_wedges();
  check("wedges", {{{"C3D6"}, {"C3D15"}}});
}
