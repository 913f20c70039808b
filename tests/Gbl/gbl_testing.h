#pragma once
// The program initialised as a batch mode does it, the reports of the
// error package gathered, and an empty model again afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace kt {

// A program's standard output without the line the program's own memory
// manager prints when it starts (builds without the C allocator).
inline std::string program_out(std::string out) {
  const std::string note = " Initializing first block in utl_mm";
  if (out.compare(0, note.size(), note) == 0) out.erase(0, out.find('\n') + 1);
  return out;
}

#ifdef KALVERN_EXE
// kalvern run as a program in dir with the arguments, without a display;
// its standard output as program_out gives it.
inline RunResult kalvern_in(const TempDir& dir, const std::vector<std::string>& args,
                            double timeout_s = 60) {
  std::vector<std::string> argv{KALVERN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = timeout_s;
  RunResult r = run_program(argv, opt);
  r.out = program_out(r.out);
  return r;
}
#endif

inline std::vector<std::string>& gbl_reports() {
  static std::vector<std::string> r;
  return r;
}

// The geometry file of an axis-aligned box from the origin to (x, y, z),
// its six plane faces named xl, xh, yl, yh, zl and zh.
inline std::string box_geometry(float x, float y, float z) {
  struct P {
    float a, b, c;
  };
  const struct {
    const char* name;
    P v[4];
  } faces[] = {{"xl", {{0, 0, 0}, {0, 0, z}, {0, y, z}, {0, y, 0}}},
               {"xh", {{x, 0, 0}, {x, y, 0}, {x, y, z}, {x, 0, z}}},
               {"yl", {{0, 0, 0}, {x, 0, 0}, {x, 0, z}, {0, 0, z}}},
               {"yh", {{0, y, 0}, {0, y, z}, {x, y, z}, {x, y, 0}}},
               {"zl", {{0, 0, 0}, {0, y, 0}, {x, y, 0}, {x, 0, 0}}},
               {"zh", {{0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}}};
  std::string text = "0.00001\n";
  char line[128];
  for (const auto& f : faces) {
    text += std::string(f.name) + " 1\n4\n";
    for (const P& p : f.v) {
      std::snprintf(line, sizeof line, "%g %g %g\n", p.a, p.b, p.c);
      text += line;
    }
  }
  return text + "END -1\n";
}

class GblTest : public ::testing::Test {
 protected:
  void SetUp() override {
    batch_run = 1;
    gbl_kalvinit();
    err_user_action_routine([](const char* rpt) { gbl_reports().push_back(rpt); });
    gbl_reports().clear();
  }
  void TearDown() override {
    geo_clear();
    gas_init();
    err_reset();
    gbl_reports().clear();
  }
  // The reports that hold this text.
  static int reports_with(const std::string& text) {
    int n = 0;
    for (const std::string& r : gbl_reports())
      if (r.find(text) != std::string::npos) ++n;
    return n;
  }
};

// The same with an empty geometry database and empty mesh tables, for
// models built level by level.
class GblModelTest : public GblTest {
 protected:
  void SetUp() override {
    GblTest::SetUp();
    geo_clear();
    geo_init();
    gas_InitMSH();
  }
  void TearDown() override {
    gas_InitMSH();
    GblTest::TearDown();
  }
};

// The messages shown to the user (uikglobal's message hook), in order.
inline std::vector<std::string>& gbl_shown() {
  static std::vector<std::string> s;
  return s;
}

// A model page's test: the messages shown gathered in gbl_shown(), and a
// box read as a person reads a geometry file.
class GblPageTest : public GblTest {
 protected:
  void SetUp() override {
    GblTest::SetUp();
    gbl_shown().clear();
    uikglobal.gbl_message = [](int, const char* t) { gbl_shown().emplace_back(t); };
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    UgnClearFileBoxNames();
    gbl_shown().clear();
    GblTest::TearDown();
  }
  // The box from the origin to (x, y, z) read through the file box; the
  // reports and messages of the reading forgotten.
  void read_box(float x, float y, float z) {
    UgnSetFileBoxName(dir.write("box.dat", box_geometry(x, y, z)).c_str());
    ASSERT_EQ(gbl_read_geom(), 1);
    gbl_reports().clear();
    gbl_shown().clear();
  }
  TempDir dir;
};

// The vertex of a level model (0 GEO .. 4 MSH) at p, or null.
inline Vertex* gbl_level_vertex_at(int level, GeoPoint p) {
  for (Vertex* v : red_level_vertices(level)) {
    const GeoPoint q = red_xyz(v);
    if (GeoDist(&p, &q) < 1e-6f) return v;
  }
  return nullptr;
}

// The edge of a level model between p and q (either way), or null.
inline Edge* gbl_level_edge(int level, GeoPoint p, GeoPoint q) {
  for (Edge* e : red_level_edges(level)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint pa = red_xyz(a), pb = red_xyz(b);
    if ((GeoDist(&pa, &p) < 1e-6f && GeoDist(&pb, &q) < 1e-6f) ||
        (GeoDist(&pb, &p) < 1e-6f && GeoDist(&pa, &q) < 1e-6f))
      return e;
  }
  return nullptr;
}

// The face of a level model whose vertices all have coordinate axis
// (0 x, 1 y, 2 z) equal to 0, or null.
inline Face* gbl_level_face_at_zero(int level, int axis) {
  for (Face* f : red_level_faces(level)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(size_t(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    bool flat = n > 0;
    for (Vertex* v : vs) {
      const GeoPoint p = red_xyz(v);
      const float c[3] = {p.x, p.y, p.z};
      flat = flat && c[axis] == 0.0f;
    }
    if (flat) return f;
  }
  return nullptr;
}

}  // namespace kt
