// The faces the ANSYS deck's pressures (SFE records) name, checked against
// ANSYS's own face definitions: every loaded element face of every element
// kind of the neutral file, written by the neutral-file writer and turned
// into a deck by the converter, lands on the ANSYS face that has exactly the
// loaded face's corners; and the 1 x 1 x 2 bar meshed with bricks,
// tetrahedra, tetrahedra with pyramids and swept wedges, pressed on both
// ends, gives decks, linear and quadratic, whose every pressure lies on an
// end of the bar, one per loaded element face.
#include <gtest/gtest.h>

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

#include "Att/cs_mp.h"
#include "Gbl/gbl_bar_meshes.h"
#include "Gbl/gbl_fem_mesh.h"
#include "Gbl/gbl_fem_out.h"
#include "Trn/trn_ansys_convert.h"
#include "fem_tables.h"
#include "support/ansys_decks.h"
#include "support/tmpdir.h"

namespace {

// ---------------------------------------------------------------------------
// The converter's deck read back: element types, nodes, elements and SFE
// records.

struct CdbElem {
  int et = 0;               // the ANSYS element number (45, 92, 95, ...)
  std::vector<int> slots;   // node numbers by slot
};

struct CdbPressure {
  int elem = 0, face = 0;
  std::string line;
};

struct Cdb {
  std::map<int, std::array<double, 3>> nodes;
  std::map<int, CdbElem> elems;
  std::vector<CdbPressure> pressures;
};

// Fixed-width integer fields of a line.
std::vector<int> fields(const std::string& line, size_t width) {
  std::vector<int> out;
  for (size_t at = 0; at + width <= line.size(); at += width)
    out.push_back(std::atoi(line.substr(at, width).c_str()));
  return out;
}

Cdb read_cdb(const std::string& text) {
  Cdb d;
  std::map<int, int> et;  // type set -> ANSYS element number
  std::istringstream in(text);
  std::string line;
  enum { NONE, NODES, ELEMS } block = NONE;
  while (std::getline(in, line)) {
    if (line.rfind("ET,", 0) == 0) {
      int set = 0, num = 0;
      if (std::sscanf(line.c_str(), "ET, %d, %d", &set, &num) == 2) et[set] = num;
    } else if (line.rfind("NBLOCK", 0) == 0 || line.rfind("EBLOCK", 0) == 0) {
      block = line[0] == 'N' ? NODES : ELEMS;
      std::getline(in, line);  // the format line
    } else if (block == NODES) {
      if (line.rfind("N,", 0) == 0) {
        block = NONE;
        continue;
      }
      const int id = std::atoi(line.substr(0, 8).c_str());
      d.nodes[id] = {std::atof(line.substr(24, 16).c_str()), std::atof(line.substr(40, 16).c_str()),
                     std::atof(line.substr(56, 16).c_str())};
    } else if (block == ELEMS) {
      std::vector<int> f = fields(line, 7);
      if (std::atoi(line.c_str()) == -1) {
        block = NONE;
        continue;
      }
      EXPECT_GE(f.size(), 12u) << line;
      if (f.size() < 12) continue;
      const int count = f[8];
      if (count > 8) {
        std::getline(in, line);
        for (int v : fields(line, 7)) f.push_back(v);
      }
      CdbElem e;
      e.et = et[f[1]];
      e.slots.assign(f.begin() + 11, f.end());
      EXPECT_EQ(int(e.slots.size()), count) << line;
      d.elems[f[10]] = e;
    } else if (line.rfind("SFE,", 0) == 0) {
      CdbPressure p;
      p.line = line;
      EXPECT_EQ(std::sscanf(line.c_str(), "SFE,%d,%d,PRES", &p.elem, &p.face), 2) << line;
      d.pressures.push_back(p);
    }
  }
  return d;
}

// The ANSYS face table of an element and its corner slots.
const std::vector<std::vector<int>>& faces_of(const CdbElem& e) {
  return e.et == 92 || e.et == 187 ? kt::kAnsysTetFaces : kt::kAnsysBrickFaces;
}
std::set<int> corners_of(const CdbElem& e) {
  const size_t n = e.et == 92 || e.et == 187 ? 4 : 8;
  return std::set<int>(e.slots.begin(), e.slots.begin() + long(std::min(n, e.slots.size())));
}

std::string text_of(const std::set<int>& s) {
  std::string t;
  for (int v : s) t += std::to_string(v) + " ";
  return t;
}

// The deck of a neutral file; the converter's standard output in *out.
std::string convert(const kt::TempDir& dir, const std::string& base, std::string* out) {
  testing::internal::CaptureStdout();
  const int r = ans_convert_fem_cdb(1, dir.file(base + ".fem").c_str(), 0, "", 1,
                                    dir.file(base + ".cdb").c_str(), -1, -1);
  *out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 1) << *out;
  return kt::read_file(dir.file(base + ".cdb"));
}

// ---------------------------------------------------------------------------
// Every face of every element kind, one element per face

class AnsysFaces : public kt::GblTest {
 protected:
  void TearDown() override {
    t.uninstall();
    if (steel) mpFree(steel);
    kt::GblTest::TearDown();
  }
  kt::FemTables t;
  kt::TempDir dir;
  mpHandle* steel = nullptr;
};

TEST_F(AnsysFaces, EveryLoadedFaceIsTheAnsysFaceOfItsCorners) {
  // The solid element kinds by type code, linear and quadratic.
  const int codes[] = {18, 19, 15, 16, 12, 13, 9, 10};
  const int sizes[] = {4, 10, 5, 13, 6, 15, 8, 20};
  for (int i = 0; i < 20; ++i) t.node(float(i), 0.5f * float(i), -1.0f * float(i));
  mpInit(&steel);
  steel->mat_type = 0;
  steel->E11 = 29e6f;
  t.mat("steel", steel, {1});
  // Element k carries one pressure, on its face `face`; the element's
  // stored node j is node j.
  struct Loaded {
    int code, face;
    std::set<int> corners;  // the loaded face's corners, node numbers
  };
  std::vector<Loaded> loaded;
  std::vector<CrackResid> res;
  for (size_t c = 0; c < std::size(codes); ++c) {
    const FemElemMaps* maps = gbl_fem_elem_maps(codes[c], 1);
    ASSERT_NE(maps, nullptr) << codes[c];
    std::vector<int> ns;
    for (int j = 0; j < sizes[c]; ++j) ns.push_back(j);
    for (int f = 0; f < maps->num_faces; ++f) {
      const int e = t.elem(codes[c], 1, ns);
      Loaded l{codes[c], f, {}};
      for (int k = 0; k < maps->face_size[f]; ++k) l.corners.insert(maps->face_nodes[f][k]);
      loaded.push_back(l);
      const float p = float(e + 1);
      res.push_back({e, f, 4, {0, 0, 1}, {p, p, p, p}});
    }
  }
  t.install();
  FILE* fp = std::fopen(dir.file("kinds.fem").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(gbl_write_femFmt(fp, dir.file("kinds").c_str(), 1, int(res.size()), res.data(), 0, nullptr), 1);
  ASSERT_EQ(std::fclose(fp), 0);
  std::string out;
  const Cdb d = read_cdb(convert(dir, "kinds", &out));
  EXPECT_EQ(out.find("unhandled"), std::string::npos) << out;
  ASSERT_EQ(d.elems.size(), loaded.size());
  ASSERT_EQ(d.pressures.size(), loaded.size());
  for (const CdbPressure& p : d.pressures) {
    ASSERT_TRUE(p.elem >= 1 && p.elem <= int(loaded.size())) << p.line;
    const Loaded& l = loaded[size_t(p.elem - 1)];
    const CdbElem& e = d.elems.at(p.elem);
    SCOPED_TRACE("type " + std::to_string(l.code) + ", face " + std::to_string(l.face) + ": " + p.line);
    ASSERT_TRUE(p.face >= 1 && p.face <= int(faces_of(e).size()));
    // The deck numbers nodes from 1; the loaded face's corners are those
    // of its nodes that are corners of the element.
    std::set<int> want;
    const std::set<int> corners = corners_of(e);
    for (int n : l.corners)
      if (corners.count(n + 1)) want.insert(n + 1);
    EXPECT_EQ(text_of(kt::ansys_face_corners(faces_of(e), e.slots, p.face)), text_of(want));
  }
}

// ---------------------------------------------------------------------------
// The bar of every element kind, pressed on both ends

class AnsysBar : public kt::BarMeshTest {
 protected:
  // The deck of the bar's FE data of this order (0 linear, 1 quadratic):
  // the quadratic neutral file by the "Write FE Data" command, the linear
  // one from linear FE data; then the converter of the ANSYS loops.
  std::string write_deck(int order, const std::string& name) {
    testing::internal::CaptureStdout();
    const int r = order == 0 ? write_linear_fem(dir.file(name)) : write_fe_data(dir.file(name + ".fem"));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1) << said;
    std::string out;
    const std::string deck = convert(dir, name, &out);
    EXPECT_EQ(out.find("unhandled"), std::string::npos) << out;
    return deck;
  }

  // "Write FE Data" into the file: the quadratic FE data built afresh.
  static int write_fe_data(const std::string& path) {
    gbl_fem_done();
    gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
    UgnSetFileBoxName(path.c_str());
    return gbl_output_fem();
  }

  // Every pressure of the deck on an element face whose corners all lie
  // on one end of the bar, and one pressure for every element face that
  // does; the element kinds met (ANSYS number, "p" for a pyramid).
  static std::set<std::string> pressed_on_the_ends(const Cdb& d) {
    auto end_of = [&](const std::set<int>& f) {  // 0 or 2, -1 for none
      if (f.size() < 3) return -1.0;
      const double z = d.nodes.at(*f.begin())[2];
      if (std::fabs(z) > 1e-6 && std::fabs(z - 2) > 1e-6) return -1.0;
      for (int n : f)
        if (std::fabs(d.nodes.at(n)[2] - z) > 1e-6) return -1.0;
      return z;
    };
    int on_ends = 0;
    std::set<std::string> kinds;
    for (const auto& [id, e] : d.elems) {
      const std::set<int> corners = corners_of(e);
      kinds.insert(std::to_string(e.et) + (corners.size() == 5 ? "p" : ""));
      for (int f = 1; f <= int(faces_of(e).size()); ++f)
        if (end_of(kt::ansys_face_corners(faces_of(e), e.slots, f)) >= 0) ++on_ends;
    }
    EXPECT_GT(on_ends, 0);
    EXPECT_EQ(int(d.pressures.size()), on_ends);
    for (const CdbPressure& p : d.pressures) {
      const bool named = d.elems.count(p.elem) &&
                         p.face >= 1 && p.face <= int(faces_of(d.elems.at(p.elem)).size());
      EXPECT_TRUE(named) << p.line;
      if (!named) continue;
      const CdbElem& e = d.elems.at(p.elem);
      EXPECT_GE(end_of(kt::ansys_face_corners(faces_of(e), e.slots, p.face)), 0)
          << p.line << ": corners " << text_of(kt::ansys_face_corners(faces_of(e), e.slots, p.face));
    }
    return kinds;
  }

  void check(const std::string& name, const std::array<std::set<std::string>, 2>& kinds) {
    auto saved = loads_as_pressure(-10);
    for (int order : {0, 1}) {
      SCOPED_TRACE(name + " order " + std::to_string(order));
      const Cdb d = read_cdb(write_deck(order, name + std::to_string(order)));
      EXPECT_EQ(pressed_on_the_ends(d), kinds[size_t(order)]);
    }
    restore(saved);
  }

  kt::TempDir dir;
};

}  // namespace

TEST_F(AnsysBar, MappedBricks) { check("bricks", {{{"45"}, {"95"}}}); }

TEST_F(AnsysBar, AutomaticTetrahedra) {
  remesh(true, false);
  check("tets", {{{"45"}, {"92"}}});
}

TEST_F(AnsysBar, TetrahedraWithPyramidsOnQuadrilaterals) {
  remesh(false, true);
  check("pyramids", {{{"45", "45p"}, {"92", "95p"}}});
}

TEST_F(AnsysBar, SweptWedges) {
  sweep_wedges();
  check("wedges", {{{"45"}, {"95"}}});
}
