// The geometry file reader on small files: the unit cube, retained faces,
// the boundaries of quadrilateral and triangular patches, and refused
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_readgeom.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks.h"
#include "support/crack_models.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"
#include "Gbl/gbl_testing.h"

namespace {

using GeomRead = kt::GblTest;

struct Outcome {
  int result = -1;
  std::string out;  // standard output of the read
};

Outcome read_text(const kt::TempDir& dir, const std::string& text, const char* name = "g.dat") {
  const std::string path = dir.write(name, text);
  FILE* fd = std::fopen(path.c_str(), "r");
  Outcome o;
  if (fd == nullptr) return o;
  testing::internal::CaptureStdout();
  o.result = gbl_readgeom(fd, path.c_str());
  o.out = testing::internal::GetCapturedStdout();
  std::fclose(fd);
  return o;
}

std::vector<float> model_box() {
  std::vector<float> b(6, -99.0f);
  red_setmodel(GEO_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m != nullptr) sas_geo_model(GET_GMODEL_BOX, sas_w(m->a_ptr), sas_w(b.data()));
  return b;
}

// The loop of a face as positions, rotated to start at its lowest
// position and in either direction compared with want.
bool same_loop(Face* f, std::vector<GeoPoint> want) {
  std::vector<GeoPoint> got;
  for (Vertex* v : kt::red_loop_vertices(f)) got.push_back(kt::red_xyz(v));
  if (got.size() != want.size()) return false;
  auto eq = [](const GeoPoint& a, const GeoPoint& b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
  };
  for (int dir = 0; dir < 2; ++dir) {
    for (size_t s = 0; s < got.size(); ++s) {
      bool all = true;
      for (size_t i = 0; i < got.size() && all; ++i) all = eq(got[(s + i) % got.size()], want[i]);
      if (all) return true;
    }
    std::reverse(want.begin() + 1, want.end());
  }
  return false;
}

std::vector<std::string> group_names() {
  std::vector<std::string> names;
  int count = 0;
  gas_GetNumGroup(&count);
  int key = -1;
  gas_GetFirstGroup(&key);
  for (int i = 0; i < count; ++i) {
    gasGroup g{};
    if (gas_GetGroup(key, &g)) names.push_back(g.name);
    gas_GetNextGroup(&key);
  }
  return names;
}

TEST_F(GeomRead, UnitCubeIsOneClosedRegionWithItsBox) {
  FILE* fd = std::fopen(KALV_DATA_DIR "/cube.dat", "r");
  ASSERT_NE(fd, nullptr);
  EXPECT_EQ(gbl_readgeom(fd, "cube.dat"), 1);
  std::fclose(fd);
  const kt::RedCounts c = kt::red_counts(0);
  EXPECT_EQ(c.faces, 6);
  EXPECT_EQ(c.edges, 12);
  EXPECT_EQ(c.vertices, 8);
  EXPECT_EQ(c.regions, 2);  // the free region and the cube
  EXPECT_EQ(gbl_chk_closemodel(), 1);
  EXPECT_EQ(model_box(), (std::vector<float>{0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(group_names().empty());
  EXPECT_TRUE(kt::gbl_reports().empty());
}

// The cube of the data directory in the version-3 form, with the given
// retain flags on its six faces and the given first line.
std::string cube_v3(const std::string& first_line, const int retain[6]) {
  std::FILE* fd = std::fopen(KALV_DATA_DIR "/cube.dat", "r");
  std::string text;
  int c;
  while (fd != nullptr && (c = std::fgetc(fd)) != EOF) text.push_back(char(c));
  if (fd != nullptr) std::fclose(fd);
  std::string out = first_line + "\n";
  size_t pos = text.find('\n') + 1;
  int face = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && std::isalpha(static_cast<unsigned char>(line[0])) && line != "END -1" &&
        face < 6)
      line += " " + std::to_string(retain[face++]);
    out += line + "\n";
    pos = end + 1;
  }
  return out;
}

TEST_F(GeomRead, RetainedFacesOfVersion3FormMakeOneGroup) {
  kt::TempDir dir;
  const int retain[6] = {0, 1, 0, 0, 2, 0};
  Outcome o = read_text(dir, cube_v3("0.001  Version_3", retain));
  ASSERT_EQ(o.result, 1) << o.out;
  ASSERT_EQ(group_names(), std::vector<std::string>{"group_1"});
  int key = -1;
  gas_GetFirstGroup(&key);
  gasGroup g{};
  ASSERT_TRUE(gas_GetGroup(key, &g));
  EXPECT_EQ(g.handle->num_face, 2);
  EXPECT_EQ(kt::red_counts(0).faces, 6);
}

TEST_F(GeomRead, AnotherSecondWordMeansTheOldForm) {
  // Read in the old form, the retain flags are taken for the next
  // entry's name and the file is refused; with no word it reads.
  kt::TempDir dir;
  const int retain[6] = {1, 1, 1, 1, 1, 1};
  Outcome o = read_text(dir, cube_v3("0.001  Version_2", retain));
  EXPECT_EQ(o.result, 0);
  EXPECT_TRUE(group_names().empty());
}

TEST_F(GeomRead, QuadrilateralPatchBoundaryTakesListedBorderPoints) {
  // n = 1, m = 2: grid points (i, j) at x = i, y = j; the pair (0, 1) is
  // listed, as are a corner, an inner point and (0, 1) again.
  kt::TempDir dir;
  std::string text = "0.001\nquad 2\n1 2 4\n";
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 1; ++i) text += std::to_string(i) + " " + std::to_string(j) + " 0\n";
  text += "0 1\n0 0\n0 1\n5 5\nEND -1\n";
  Outcome o = read_text(dir, text);
  ASSERT_EQ(o.result, 1) << o.out;
  std::vector<Face*> faces = kt::red_level_faces(0);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(same_loop(faces[0], {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}}));
  EXPECT_EQ(model_box(), (std::vector<float>{0, 1, 0, 2, 0, 0}));
}

TEST_F(GeomRead, TriangularPatchBoundaryTakesListedSidePoints) {
  // Point (u, v) of the patch at x = v, y = u: corners 0, 3, 9; 8 and 1
  // listed (and 5, inside, ignored).
  const float uv[10][2] = {{0, 0},         {0, 1.f / 3},     {0, 2.f / 3},     {0, 1},
                           {1.f / 3, 0},   {1.f / 3, 1.f / 3}, {1.f / 3, 2.f / 3}, {2.f / 3, 0},
                           {2.f / 3, 1.f / 3}, {1, 0}};
  kt::TempDir dir;
  std::string text = "0.001\ntri 3\n3\n";
  char buf[80];
  for (const auto& p : uv) {
    std::snprintf(buf, sizeof buf, "%.9g %.9g 0\n", p[1], p[0]);
    text += buf;
  }
  text += "8\n1\n5\nEND -1\n";
  Outcome o = read_text(dir, text);
  ASSERT_EQ(o.result, 1) << o.out;
  std::vector<Face*> faces = kt::red_level_faces(0);
  ASSERT_EQ(faces.size(), 1u);
  auto at = [&](int i) { return GeoPoint{uv[i][1], uv[i][0], 0}; };
  EXPECT_TRUE(same_loop(faces[0], {at(0), at(1), at(3), at(8), at(9)}));
}

// The cube of the data directory with the entries added before its end.
std::string cube_with(const std::string& entries) {
  std::string text = kt::read_file(KALV_DATA_DIR "/cube.dat");
  const size_t end = text.rfind("END -1");
  return text.substr(0, end) + entries + text.substr(end);
}

// Cracks of the geometry file: a square crack surface inside the cube and
// an interior penny each become one crack of their class in the crack
// table, with one closed front.
TEST_F(GeomRead, CrackEntriesBecomeCracks) {
  struct Case {
    const char* what;
    std::string entry;
    OdcClassRec* cls;  // the new crack's class
  } cases[] = {
      {"crack surface", "square 7\n4\n0.5 0.3 0.3\n0.5 0.7 0.3\n0.5 0.7 0.7\n0.5 0.3 0.7\n",
       &ThreeDCrkClassRec},
      {"interior penny",
       "penny 10\n0.5 0.5 0.5\n0.5 0.7 0.5\n0.5 0.5 0.7\n0.5 0.3 0.5\n0.5 0.5 0.3\n",
       &InternCrkClassRec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kt::TempDir dir;
    const Outcome o = read_text(dir, cube_with(c.entry));
    EXPECT_EQ(o.result, 1) << o.out << testing::PrintToString(kt::gbl_reports());
    const std::vector<OdcObject> cracks = kt::crk_table_cracks();
    ASSERT_EQ(cracks.size(), 1u);
    ThreeDCrkRec* rc = crk_3d(cracks[0]);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(OdcSendMsg(cracks[0], "isMemberOf", OdcPtrArg(c.cls)), 1);
    EXPECT_EQ(OdcSendMsg(cracks[0], "isCrackValid"), 1);
    EXPECT_EQ(rc->num_fronts, 1);
    EXPECT_EQ(OdcSendMsg(cracks[0], "closedFront", 0), 1);
    kt::crk_free_cracks();
    kt::geo_clear();
    gas_init();
    gbl_kalvinit();
  }
}

// A box whose bottom runs about its inward normal while its sides run
// about their outward one: the model refuses the first side that meets the
// bottom, and the refusal is shown as an error naming that surface.
std::vector<std::pair<int, std::string>> shown;

TEST_F(GeomRead, FaceTurnedAgainstItsNeighboursIsShownAsAnErrorNamingIt) {
  const std::string box =
      "   0.00100000005\n"
      "Surface_0\t2\n1 1 0\n0 0 0\n0 1 0\n2 0 0\n2 1 0\n"
      "Surface_1\t2\n1 1 0\n0 0 0\n0 0 1.5\n2 0 0\n2 0 1.5\n"
      "END   -1\n";
  kt::TempDir dir;
  auto old = uikglobal.gbl_message;
  shown.clear();
  uikglobal.gbl_message = [](int level, const char* text) { shown.emplace_back(level, text); };
  Outcome o = read_text(dir, box, "box.dat");
  uikglobal.gbl_message = old;
  EXPECT_EQ(o.result, 0);
  EXPECT_NE(o.out.find("Error reading facet: Surface_1\n"), std::string::npos) << o.out;
  const std::string text = dir.file("box.dat") +
                           ": surface Surface_1 does not fit the faces read before it (turned "
                           "against them, or crossing them): the file is refused";
  EXPECT_NE(o.out.find(text), std::string::npos) << o.out;
  EXPECT_NE(std::find(shown.begin(), shown.end(), std::make_pair(int(UIK_MSG_ERROR), text)),
            shown.end());
}

struct Refusal {
  const char* what;
  std::string text;
  const char* report;  // text of the report expected
  int faces_left;      // GEO faces built before the failure
  const char* out;     // standard output expected to hold this, or null
};

class GeomRefusal : public GeomRead, public testing::WithParamInterface<Refusal> {};

const std::string kSquare = "sq 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

TEST_P(GeomRefusal, FailsWithItsReport) {
  const Refusal& c = GetParam();
  kt::TempDir dir;
  Outcome o = read_text(dir, c.text, "bad geom.dat");
  EXPECT_EQ(o.result, 0) << c.what;
  if (*c.report != '\0') {
    EXPECT_EQ(reports_with(c.report), 1) << c.what << testing::PrintToString(kt::gbl_reports()) << o.out;
  }
  EXPECT_EQ(kt::red_counts(0).faces, c.faces_left) << c.what;
  if (c.out != nullptr) {
    EXPECT_NE(o.out.find(c.out), std::string::npos) << c.what << o.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GeomRefusal,
    testing::Values(
        Refusal{"empty file", "", "RDGEOM_EOF", 0, nullptr},
        Refusal{"closing entry only", "0.001\nEND -1\n", "type [  -1  ] found", 0, nullptr},
        Refusal{"no closing entry", "0.001\n" + kSquare, "RDGEOM_EOF", 1, nullptr},
        Refusal{"cut inside an entry", "0.001\nsq 1\n4\n0 0 0\n1 0", "RDGEOM_EOF", 0,
                "Error reading facet: sq"},
        Refusal{"type 0", "0.001\n" + kSquare + "zero 0\n", "type [  0  ] found", 1, nullptr},
        Refusal{"type 11", "0.001\neleven 11\n", "type [  11  ] found", 0, nullptr},
        Refusal{"type -2", "0.001\n" + kSquare + "neg -2\n", "type [  -2  ] found", 1, nullptr},
        Refusal{"coordinate not a number", "0.001\nsq 1\n4\n0 0 0\n1 x1 0\n1 1 0\n0 1 0\nEND -1\n",
                "bad geom.dat: entry sq: coordinate \"x1\"", 0, "Error reading facet: sq"},
        Refusal{"type not a number", "0.001\nsq one\n", "entry sq: surface type", 0, nullptr},
        Refusal{"two vertices", "0.001\nsq 1\n2\n0 0 0\n1 0 0\nEND -1\n",
                "entry sq: vertex count 2 out of range", 0, nullptr},
        Refusal{"vertex count beyond the file", "0.001\nsq 1\n100000000\n0 0 0\nEND -1\n",
                "RDGEOM_EOF", 0, "Error reading facet: sq"},
        Refusal{"negative grid", "0.001\nq 2\n-1 2 0\nEND -1\n", "counts -1 2 0 out of range", 0,
                nullptr},
        Refusal{"huge grid", "0.001\nq 2\n2000000000 2000000000 0\nEND -1\n",
                "counts 2000000000 2000000000 0 out of range", 0, nullptr},
        Refusal{"negative triangle count", "0.001\nt 3\n-4\nEND -1\n",
                "vertex count -4 out of range", 0, nullptr},
        Refusal{"tolerance not a number", "tol\n" + kSquare + "END -1\n", "tolerance \"tol\"", 0,
                nullptr},
        Refusal{"builder refuses a polygon off its plane",
                "0.001\n" + kSquare + "bent 1\n4\n0 0 5\n1 0 5\n1 1 6\n0 1 5\nEND -1\n",
                "NON_PLANAR", 1, "Error reading facet: bent"},
        Refusal{"crack surface cut inside its entry", "0.001\n" + kSquare + "crk 7\n3\n0 0 2\n1 0",
                "RDGEOM_EOF", 1, "Error reading facet: crk"},
        Refusal{"penny cut inside its entry", "0.001\n" + kSquare + "p 10\n0.5 0.5 0.5\n0.5 0.7",
                "RDGEOM_EOF", 1, "Error reading facet: p"}),
    [](const testing::TestParamInfo<Refusal>& i) { return "case" + std::to_string(i.index); });

}  // namespace
