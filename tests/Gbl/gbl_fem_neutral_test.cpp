// The neutral-file writers on FE tables made by hand: element types and
// node orders, materials and their headers, cohesive elements, groups,
// fixed nodes and caller surface loads, the shell form with its crack
// normals, and output errors. Every file is parsed back by the strict
// reader, which checks the counts of CNT and of every header.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "fem_reader.h"
#include "fem_tables.h"
#include "support/tmpdir.h"

namespace {

// The format must hold exactly one floating-point conversion. Output beyond 63 characters is cut.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// A test fills the tables t, then solid() or shell() installs them, runs the writer on a file in
// the temporary directory and returns its text, which parse() turns into records. Tables must be
// complete before the writing call, because installation happens inside it.
class FemNeutral : public kt::GblTest {
 protected:
  void TearDown() override {
    // The tables were given pointers to these materials, so they are uninstalled before the
    // materials are freed.
    t.uninstall();
    for (mpHandle* h : handles) mpFree(h);
    kt::GblTest::TearDown();
  }
  // Fields other than the three set here keep what mpInit gave them. The fixture owns the handle,
  // so tests may change it or put it in a table but must not free it. For a temperature set, e and
  // ref_temp serve as the value and its temperature.
  mpHandle* material(int kind, float e = 29e6f, float ref_temp = 70.0f) {
    mpHandle* h = nullptr;
    mpInit(&h);
    h->mat_type = kind;
    h->E11 = e;
    h->ref_temp = ref_temp;
    handles.push_back(h);
    return h;
  }
  // Writes the solid form with the caller's records; the text.
  std::string solid(int nres = 0, const CrackResid* res = nullptr, int nfix = 0,
                    const Constraint* fix = nullptr, int* result = nullptr) {
    t.install();
    const std::string path = dir.file("part.fem");
    FILE* fp = std::fopen(path.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    const int r = gbl_write_femFmt(fp, dir.file("part").c_str(), 1, nres, res, nfix, fix);
    // Closing flushes the stream, so the file is complete when it is read back.
    std::fclose(fp);
    if (result) *result = r;
    return kt::read_file(path);
  }
  // The optional result comes third here but fifth in solid(), so arguments can't be moved from
  // one call to the other unchanged. The stem passed to the writer also places part.nrm beside the
  // shell file.
  std::string shell(int nres = 0, const CrackResid* res = nullptr, int* result = nullptr,
                    int nfix = 0, const Constraint* fix = nullptr) {
    t.install();
    const std::string path = dir.file("part.sfem");
    FILE* fp = std::fopen(path.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    const int r = gbl_write_femShellFmt(fp, dir.file("part").c_str(), 1, nres, res, nfix, fix);
    std::fclose(fp);
    if (result) *result = r;
    return kt::read_file(path);
  }
  // A parse error fails the test and prints the whole text, yet the records are still returned, so
  // callers check sizes before they index.
  kt::FemFile parse(const std::string& text) {
    kt::FemFile f;
    const std::string err = kt::fem_parse(text, &f);
    EXPECT_EQ(err, "") << text;
    return f;
  }
  // Node i gets the coordinates (i, i/2, -i), which lets a test recognise a node by its position.
  // Halves and whole numbers are exact in float, so they can be compared with EXPECT_EQ.
  void nodes(int n) {
    for (int i = 0; i < n; ++i) t.node(static_cast<float>(i), 0.5f * i, -1.0f * i);
  }

  kt::FemTables t;
  kt::TempDir dir;
  std::vector<mpHandle*> handles;
};

TEST_F(FemNeutral, ElementsWrittenByTypeNameWithTheirNodeOrder) {
  struct Case {
    int type;
    const char* name;
    // order[i] is the stored position of the node written at place i.
    std::vector<int> order;
  } cases[] = {
      {18, "Tet1I", {0, 1, 3, 2}},
      {19, "Tet2I", {0, 2, 9, 4, 1, 7, 6, 8, 3, 5}},
      {15, "Pyramid1I", {0, 1, 2, 3, 4}},
      {16, "Pyramid2I", {0, 2, 4, 6, 12, 1, 3, 5, 7, 8, 9, 10, 11}},
      {12, "Wedge1I", {0, 1, 2, 3, 4, 5}},
      {13, "Wedge2I", {0, 2, 4, 9, 11, 13, 1, 3, 5, 10, 12, 14, 6, 7, 8}},
      {9, "Brick1I", {4, 0, 7, 3, 5, 1, 6, 2}},
      {10, "Brick2I", {12, 0, 18, 6, 14, 2, 16, 4, 8, 11, 9, 10, 19, 7, 15, 3, 13, 1, 17, 5}},
  };
  nodes(40);
  t.mat("steel", material(0), {1});
  for (const Case& c : cases) {
    std::vector<int> ns;
    // Stored node i is node 39 - i, so that the written order shows the map.
    for (size_t i = 0; i < c.order.size(); ++i) ns.push_back(39 - static_cast<int>(i));
    t.elem(c.type, 1, ns);
  }
  kt::FemFile f = parse(solid());
  ASSERT_EQ(f.elems.size(), std::size(cases));
  for (size_t e = 0; e < std::size(cases); ++e) {
    const Case& c = cases[e];
    EXPECT_EQ(f.elems[e].type, c.name);
    EXPECT_EQ(f.elems[e].mat, 0);
    std::vector<int> want;
    // For Brick1I the order 4 0 7 3 5 1 6 2 becomes 35 39 32 36 34 38 33 37. An unmapped list
    // would read 39, 38, 37 and so on.
    for (int j : c.order) want.push_back(39 - j);
    EXPECT_EQ(f.elems[e].nodes, want) << c.name;
  }
  EXPECT_EQ(f.cnt[0], 40);
  EXPECT_EQ(f.nodes[7].x, 7.0);
  EXPECT_EQ(f.nodes[7].y, 3.5);
  EXPECT_EQ(f.nodes[7].z, -7.0);
}

TEST_F(FemNeutral, SectionsOfAModelWithoutConditionsAndTheirMarkers) {
  nodes(10);
  t.mat("steel", material(0), {1});
  t.elem(18, 1, {0, 1, 2, 3});
  t.elem(18, 1, {4, 5, 6, 7});
  FemCoordSys cs{};
  gas_CopyName(cs.name, "cyl");
  cs.type = 1;
  cs.origin[0] = 1.5f;
  cs.a = 90.0f;
  t.cs.push_back(cs);
  t.node_group("eight", {0, 1, 2, 3, 4, 5, 6, 7});
  t.node_group("none", {});
  // The last argument is the group's kind: 0 for nodes, 1 for elements.
  t.node_group("nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0);
  t.node_group("elements", {1, 0}, 1);
  const std::string text = solid();
  kt::FemFile f = parse(text);
  // Four groups went in and three GRP sections come out, because the empty one is dropped.
  // Sections for supports and loads are absent too, not written with a zero count.
  EXPECT_EQ(f.tags, (std::vector<std::string>{"CNT", "CS", "ND", "EL", "MP", "GRP", "GRP", "GRP",
                                              "END"}));
  // rfind with position 0 matches at the very start or not at all. The four counts are nodes,
  // elements, materials and coordinate systems.
  EXPECT_EQ(text.rfind("#CNT----------------------------------#\n10 2 1 1\n", 0), 0u);
  EXPECT_NE(text.find("#CS-----------------------------------#\n0  Cylindrical\n"
                      "    1.500000     0.000000     0.000000\n"
                      "   90.000000     0.000000     0.000000\n"),
            std::string::npos);
  // A group of eight ends with an empty line, one of nine with its ninth
  // member; an empty group is not written; element groups come last.
  std::string eight = "node  eight  8\n";
  // Each member takes ten columns, and a row holds eight members.
  for (int i = 0; i < 8; ++i) eight += fmt("%10.0f", i);
  EXPECT_NE(text.find(eight + "\n\n#GRP"), std::string::npos);
  EXPECT_NE(text.find(fmt("%10.0f", 8) + "\n#GRP-"), std::string::npos);
  EXPECT_EQ(text.find("none"), std::string::npos);
  ASSERT_EQ(f.groups.size(), 3u);
  EXPECT_EQ(f.groups[2].kind, "element");
  // Members keep the order they were given in; they are not sorted.
  EXPECT_EQ(f.groups[2].members, (std::vector<int>{1, 0}));
  // The end marker with its newline is 40 characters, so nothing may follow it.
  EXPECT_EQ(text.substr(text.size() - 40), "#END----------------------------------#\n");
}

TEST_F(FemNeutral, MaterialHeadersAnnounceTheLinesThatFollow) {
  nodes(4);
  // Each property gets its own value, so a line written from the wrong field shows up in the text.
  mpHandle* lei = material(0);
  lei->v12 = 0.3f;
  lei->density = 7.8f;
  lei->kIc1 = 55.0f;
  lei->alpha11 = 1e-5f;
  lei->therm_cond11 = 40.0f;
  lei->spec_heat = 450.0f;
  lei->ref_temp = 20.0f;
  t.mat("steel", lei, {1, 5});               // slot 0
  t.mat("unused", material(0), {});          // slot 1: no mesh, not written
  t.mat("plastic", material(1), {2});        // slot 2
  t.mat("ortho", material(2), {3});          // slot 3: temperature sets
  t.temps(3, {material(2, 1e6f, 10), material(2, 2e6f, 90)});
  t.mat("hot", material(0), {4});            // slot 4: three temperature sets
  t.temps(4, {material(0, 1e6f, 10), material(0, 2e6f, 50), material(0, 3e6f, 90)});
  t.mat("epo", material(3), {5});            // slot 5, also holds mesh 5
  // The first field is mat_id and the second the kind: 0 writes CCZM_TH, 1 writes SFCZM. The
  // values that follow differ within a record, which shows which of them each kind writes.
  cohsurfMat c1{1, 0, 10.0f, 2.0f, 0.1f, 0.2f, 0.3f, 0.5f};
  cohsurfMat c2{2, 1, 20.0f, 3.0f, 0.1f, 0.2f, 0.4f, 0.6f};
  cohsurfMat c3{1, 1, 99.0f, 0, 0, 0, 0, 0};  // a second surface of mat_id 1
  t.cohesive("glue", c1, {});
  t.cohesive("soft", c2, {});
  t.cohesive("again", c3, {});
  // A cohesive kind without properties writes no block and is not counted.
  t.cohesive("odd", cohsurfMat{3, 5, 1, 1, 1, 1, 1, 1}, {});
  // Mesh 9 belongs to no material, and mesh 5 is listed in both slot 0 and slot 5.
  for (int msh : {1, 2, 3, 4, 5, 9}) t.elem(18, msh, {0, 1, 2, 3});
  const std::string text = solid();
  kt::FemFile f = parse(text);

  // The slots with meshes keep their numbers; cohesive materials follow as
  // num_mats + mat_id, first of each mat_id.
  std::vector<int> nums;
  for (const kt::FemMatRec& m : f.mats) nums.push_back(m.num);
  EXPECT_EQ(nums, (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
  // Five slots with meshes and two cohesive materials make seven. The cohesive numbers 6 and 7
  // come from num_mats being 5 here, the highest slot number and not the count of six slots.
  EXPECT_EQ(f.cnt[2], 7);
  std::vector<int> elem_mats;
  for (const kt::FemElemRec& e : f.elems) elem_mats.push_back(e.mat);
  // Mesh 5 goes to slot 5, the later of the two that list it, and the unlisted mesh 9 falls back
  // to material 0.
  EXPECT_EQ(elem_mats, (std::vector<int>{0, 2, 3, 4, 5, 0}));

  // The block runs on into the header of slot 2, which proves that the unused slot 1 leaves no
  // text between them.
  const std::string lei_block = "0  LEI  8  steel\n" + fmt(" EX %12.6g\n", 29e6) +
                                fmt(" NUXY %12.6g\n", 0.3f) + fmt(" DENS %12.6g\n", 7.8f) +
                                fmt(" KIC1 %12.6g\n", 55) + fmt(" ALPX %12.6g\n", 1e-5f) +
                                fmt(" KXX %12.6g\n", 40) + fmt(" C %12.6g\n", 450) +
                                fmt(" REFT %12.6g\n", 20) + "2  EPI  10  plastic\n";
  EXPECT_NE(text.find(lei_block), std::string::npos) << text;

  // The material is looked up by its written number, not by its place in the file, since slot 1
  // leaves a gap in the numbers.
  auto keys = [&](int num) {
    std::vector<std::string> k;
    for (const kt::FemPropLine& p : f.mat(num)->props) k.push_back(p.key);
    return k;
  };
  EXPECT_EQ(keys(2), (std::vector<std::string>{"EX", "NUXY", "DENS", "SEFF", "KIC1", "CTOAC1",
                                               "ALPX", "KXX", "C", "REFT"}));
  // A temperature-dependent orthotropic material writes its base set.
  EXPECT_EQ(f.mat(3)->type, "LEO");
  EXPECT_EQ(keys(3), (std::vector<std::string>{"EX", "EY", "EZ", "NUXY", "NUYZ", "NUXZ", "GXY",
                                               "GYZ", "GXZ", "DENS", "KIC1", "KIC2", "ALPX", "KXX",
                                               "C", "REFT"}));
  // The base set has 29e6, while the temperature sets have 1e6 and 2e6, so this value tells which
  // one was written.
  EXPECT_FLOAT_EQ(f.mat(3)->props[0].values[0], 29e6f);
  // Three temperature sets: seven lines each, with value and temperature.
  EXPECT_EQ(f.mat(4)->nprop, 21);
  // With seven lines to a set, index 7 opens the second set and index 6 closes the first.
  EXPECT_EQ(f.mat(4)->props[7].key, "EX_temp");
  EXPECT_EQ(f.mat(4)->props[7].values, (std::vector<double>{2e6, 50}));
  EXPECT_EQ(f.mat(4)->props[6].key, "C_temp");
  EXPECT_EQ(keys(5).size(), 19u);
  // SEFF stands right after the nine elastic constants, at the index where the LEO list has DENS.
  EXPECT_EQ(keys(5)[9], "SEFF");
  EXPECT_EQ(keys(5)[14], "CTOAC2");

  // Kind 0 leaves out the 0.3 of c1, and kind 1 leaves out the 3, 0.1 and 0.2 of c2. The header
  // count follows: five lines against three.
  EXPECT_NE(text.find("6 CCZM_TH 5\n SCRIT 10\n DNORMCRIT 0.1\n DTANGCRIT 0.2\n INITK 2\n"
                      " BETA 0.5\n7 SFCZM 3\n SCRIT 20\n DSOFTCRIT 0.4\n BETA 0.6\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("SCRIT 99"), std::string::npos);
}

TEST_F(FemNeutral, TemperatureSetsOfAPlasticMaterialGiveNineLinesEach) {
  nodes(4);
  t.mat("hot", material(1), {1});
  t.temps(0, {material(1, 1e6f, 10), material(1, 2e6f, 90)});
  t.elem(18, 1, {0, 1, 2, 3});
  kt::FemFile f = parse(solid());
  ASSERT_EQ(f.mats.size(), 1u);
  EXPECT_EQ(f.mats[0].nprop, 18);
  std::vector<std::string> k;
  // The second set starts at index 9, after the nine lines of the first.
  for (int i = 0; i < 9; ++i) k.push_back(f.mats[0].props[9 + i].key);
  EXPECT_EQ(k, (std::vector<std::string>{"EX_temp", "NUXY_temp", "DENS_temp", "Sigma_eff", "KIc1",
                                         "CTOAc1", "ALPX", "KXX", "C"}));
  EXPECT_EQ(f.mats[0].props[9].values, (std::vector<double>{2e6, 90}));
  // Index 12 is Sigma_eff of the second set, which carries its value without a temperature, unlike
  // EX_temp.
  EXPECT_EQ(f.mats[0].props[12].values.size(), 1u);
}

TEST_F(FemNeutral, CohesiveElementsPairTheFacesOfOneMeshFace) {
  nodes(60);
  t.mat("steel", material(0), {1});
  // A mesh face is identified by the address of its descriptor. Table faces that point to the same
  // descriptor lie on the same mesh face and are candidates for a pair.
  face_desc quad{}, tri{}, free_face{}, triple{};
  quad.cnt = 17;
  tri.cnt = 4;
  free_face.cnt = 23;
  triple.cnt = 501;
  for (int i = 0; i < 5; ++i) t.elem(10, 1, {0, 1, 2, 3, 4, 5, 6, 7});
  t.face(0, 1, {0, 1, 2, 3, 4, 5, 6, 7}, nullptr, -1, 1, &quad);
  // Faces 1 and 5 share free_face, but no cohesive surface lists it, so they give no element.
  t.face(1, 2, {6, 5, 4, 3, 2, 1, 0, 7}, nullptr, -1, 1, &free_face);
  t.face(2, 3, {20, 21, 22, 23, 24, 25}, nullptr, -1, 1, &tri);
  t.face(1, 0, {10, 11, 12, 13, 14, 15, 16, 17}, nullptr, -1, 1, &quad);
  t.face(3, 0, {30, 31, 32, 33, 34, 35}, nullptr, -1, 1, &tri);
  t.face(4, 0, {6, 5, 4, 3, 2, 1, 0, 7}, nullptr, -1, 1, &free_face);
  for (int k = 0; k < 3; ++k)
    t.face(k, 5, {40 + k, 41, 42, 43, 44, 45, 46, 47}, nullptr, -1, 1, &triple);
  t.cohesive("glue", cohsurfMat{3, 0, 1, 1, 1, 1, 1, 1}, {&quad, &tri});
  // tri is also listed by "glue", so its pair shows which surface wins.
  t.cohesive("glue2", cohsurfMat{4, 0, 1, 1, 1, 1, 1, 1}, {&tri, &triple});
  // Partners: side-1 nodes become the partners of the side-0 nodes; the
  // last entry that pairs a node decides, from either end of the pair.
  t.cohesive_nodes("glue", {{1, 0, 0, 50}, {1, 0, 2, 52}, {1, 0, 4, -1}, {1, 0, 55, 6}});
  // This entry pairs node 0 again after "glue" gave it 50. The later partner 51 wins, even for an
  // element whose material comes from "glue".
  t.cohesive_nodes("glue2", {{1, 0, 0, 51}, {1, 0, 20, 58}});
  t.install();

  std::vector<gblCohesiveElem> ce = gbl_fem_cohesive_elems();
  // Three table faces on one mesh face give three pairs, so triple adds 3 to the single pairs of
  // quad and tri.
  ASSERT_EQ(ce.size(), 5u);
  std::vector<std::pair<int, int>> pairs;
  for (const gblCohesiveElem& e : ce) pairs.emplace_back(e.face_0, e.face_1);
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 3}, {2, 4}, {6, 7}, {6, 8}, {7, 8}}));
  EXPECT_EQ(ce[0].coh_mat, 3);  // num_mats 0 + mat_id 3
  EXPECT_EQ(ce[1].coh_mat, 3);  // the first surface holding the mesh face
  EXPECT_EQ(ce[2].coh_mat, 4);

  kt::FemFile f = parse(solid());
  ASSERT_EQ(f.elems.size(), 10u);
  EXPECT_EQ(f.cnt[1], 10);
  // Cohesive elements follow the five solid ones. The side-1 corners start as 10, 12, 14, 16: node
  // 0 brings 51, node 2 brings 52, the -1 for node 4 leaves 14, and the reversed entry {55, 6}
  // gives 55 for node 6. Mid-side nodes have no entries and stay 11, 13, 15, 17.
  const kt::FemElemRec& q = f.elems[5];
  EXPECT_EQ(q.type, "SurfQuad2I");
  EXPECT_EQ(q.mat, 3);
  // side-1 corners, side-0 corners, side-1 mid-sides, side-0 mid-sides
  EXPECT_EQ(q.nodes, (std::vector<int>{51, 52, 14, 55, 0, 2, 4, 6, 11, 13, 15, 17, 1, 3, 5, 7}));
  const kt::FemElemRec& tr = f.elems[6];
  EXPECT_EQ(tr.type, "SurfTri2I");
  // Node 20 has the partner 58, which replaces 30. Nodes 22 and 24 have none, so 32 and 34 stay.
  EXPECT_EQ(tr.nodes, (std::vector<int>{58, 32, 34, 20, 22, 24, 31, 33, 35, 21, 23, 25}));
  // Cohesive materials are counted and written once per mat_id.
  EXPECT_EQ(f.cnt[2], 3);
}

TEST_F(FemNeutral, FixedNodesAndCallerSurfaceLoads) {
  nodes(30);
  t.mat("steel", material(0), {1});
  t.elem(10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  t.elem(19, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  t.elem(9, 1, {0, 1, 2, 3, 4, 5, 6, 7});
  // The nodes run from 0 to 29, so -1 and 30 fall just outside at either end and are left out.
  const Constraint fix[] = {{3}, {7}, {-1}, {30}};
  // A record holds the element, its face, the number of values in use, a vector and four values.
  // The pressure written is the mean of the values in use: (1 + 2 + 3 + 6) / 4 = 3 for the first.
  const CrackResid res[] = {
      {0, 2, 4, {0, 0, 1}, {1, 2, 3, 6}},    // B20 face 2 -> 5, mean 3
      {1, 0, 3, {0, 0, 1}, {3, 3, 3, 99}},   // T10 face 0 -> 3, mean 3 of three values
      {2, 5, 4, {0, 0, 1}, {-1, -1, -1, -1}},  // a B8 face as its B20 form: 5 -> 2
      {0, 1, 4, {0, 0, 1}, {1, -1, 1, -1}},  // mean exactly 0: dropped
      {3, 0, 4, {0, 0, 1}, {5, 5, 5, 5}},    // beyond the solid elements
  };
  int result = 0;
  const std::string text = solid(5, res, 4, fix, &result);
  // Dropped constraints and loads don't count as a failure.
  EXPECT_EQ(result, 1);
  kt::FemFile f = parse(text);
  // Two valid nodes, each fixed in x, y and z, give six records.
  ASSERT_EQ(f.dbc.size(), 6u);
  std::string got;
  for (const kt::FemDbcRec& d : f.dbc) got += std::to_string(d.node) + d.dir + " ";
  EXPECT_EQ(got, "3x 3y 3z 7x 7y 7z ");
  EXPECT_NE(text.find("D 6\n3 x 0.000000\n3 y 0.000000\n"), std::string::npos);
  EXPECT_NE(text.find("#PBC----------------------------------#\nCP 3\n0 5 3\n1 3 3\n2 2 -1\n#END"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("#FBC"), std::string::npos);
  EXPECT_EQ(text.find("unhandled"), std::string::npos);
}

TEST_F(FemNeutral, ShellFormWithItsCrackNormals) {
  t.mat("steel", material(0), {1});
  t.mat("unused", material(0), {});
  for (int i = 0; i < 6; ++i) t.node(static_cast<float>(i), 1, 0, &t.snodes);
  nodes(3);
  t.elem(11, 1, {0, 1, 2, 3}, &t.selems);
  t.elem(10, 1, {2, 3, 4}, &t.selems);
  // The solid table matters to the shell form too: with one solid element, caller records for
  // element 0 belong to the solid form and are skipped here.
  t.elem(18, 1, {0, 1, 2, 2});
  // Normals are stored as one triple per node in node order: node 4 has (0, 0, 1) and node 1 has
  // (-0.5, 0.25, 1e-9).
  t.shell_group("crack_nodes_1", {4, 1}, {0, 0, 1, -0.5f, 0.25f, 1e-9f});
  t.shell_group("crack_nodes_2", {}, {});
  // The first record uses two values, so its pressure is (2 + 4) / 2 = 3.
  const CrackResid res[] = {{1, 0, 2, {0, 0, 1}, {2, 4, 0, 0}}, {0, 0, 2, {0, 0, 1}, {7, 7, 0, 0}}};
  const Constraint fix[] = {{5}, {6}};  // node 6: no shell node
  int result = 0;
  const std::string text = shell(2, res, &result, 2, fix);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text.find("#CS"), std::string::npos);
  // The shell CNT counts the material slots written.
  EXPECT_EQ(text.rfind("#CNT----------------------------------#\n6 2 1 0\n", 0), 0u) << text;
  kt::FemFile f = parse(text);
  EXPECT_TRUE(f.shell);
  EXPECT_EQ(f.tags,
            (std::vector<std::string>{"CNT", "ND", "EL", "MP", "DBC", "PBC", "GRP", "END"}));
  EXPECT_NE(text.find("D 3\n5 x 0.000000\n5 y 0.000000\n5 z 0.000000\n"), std::string::npos);
  EXPECT_NE(text.find("#EL-----------------------------------#\n0  SurfQuad1I  1  4\n"),
            std::string::npos);
  EXPECT_NE(text.find("1  SurfTri1I  1  3\n"), std::string::npos);
  // Caller records at or beyond the solid element count only.
  EXPECT_NE(text.find("CP 1\n1 0 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("node  crack_nodes_1  2\n         4         1\n#END"), std::string::npos);

  const std::string nrm = kt::read_file(dir.file("part.nrm"));
  char want[200];
  // Nine significant digits show the rounding of a float, so the expected value is widened from
  // 1e-9f. The double 1e-9 would print differently.
  std::snprintf(want, sizeof want, "%8d %+#16.8e %+#16.8e %+#16.8e\n%8d %+#16.8e %+#16.8e %+#16.8e\n",
                4, 0.0, 0.0, 1.0, 1, -0.5, 0.25, static_cast<double>(1e-9f));
  EXPECT_EQ(nrm, want);
  // Eight columns for the node, a space, sixteen for the number and a space make 26 characters.
  EXPECT_EQ(nrm.substr(0, 26), "       4  +0.00000000e+00 ");
  const std::regex line(R"( {0,7}\d+( +[+-]\d\.\d{8}e[+-]\d\d){3})");
  size_t start = 0;
  while (start < nrm.size()) {
    const size_t nl = nrm.find('\n', start);
    EXPECT_TRUE(std::regex_match(nrm.substr(start, nl - start), line));
    start = nl + 1;
  }
}

TEST_F(FemNeutral, EachFormLoadsTheFacesOfItsOwnElements) {
  // Each call creates a new set with one face condition and returns its number for t.face. The
  // load v goes into the third component, which is why it is printed after two zeros.
  auto face_bc = [](float v) {
    int n = -1;
    gas_NewFaceBCs("p", 1, &n);
    gasFaceBCs bc{};
    bc.mrp_num = -1;
    for (int c = 0; c < 6; ++c) bc.force[c] = 1;
    bc.unif_val[2] = v;
    gas_SetFaceBCs(n, 0, &bc);
    return n;
  };
  t.mat("steel", material(0), {1});
  nodes(20);
  for (int i = 0; i < 4; ++i) t.node(static_cast<float>(i), 0, 0, &t.snodes);
  t.elem(10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  t.elem(11, 1, {0, 1, 2, 3}, &t.selems);
  t.face(0, 4, {0, 1, 2, 3, 4, 5, 6, 7}, nullptr, face_bc(-2));
  // The final 0 marks a face of the shell table. Both tables have an element 0, so the element
  // number alone couldn't tell the two loads apart.
  t.face(0, 0, {0, 1, 2, 3}, nullptr, face_bc(7), 0);
  const std::string solid_text = solid();
  // The count of 1 shows that the load of 7 on the shell face stayed out of the solid form.
  EXPECT_NE(solid_text.find("CT 1\n0 4 0 0 -2\n#END"), std::string::npos) << solid_text;
  const std::string shell_text = shell();
  EXPECT_NE(shell_text.find("CT 1\n0 0 0 0 7\n#END"), std::string::npos) << shell_text;
}

TEST_F(FemNeutral, ShellNormalsFileThatCannotBeOpenedIsSkipped) {
  t.mat("steel", material(0), {1});
  t.node(0, 0, 0, &t.snodes);
  t.shell_group("crack_nodes_1", {0}, {0, 0, 1});
  t.install();
  FILE* fp = std::fopen(dir.file("x.sfem").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  // The main file is open and writable; the stem names a directory that was never created, so just
  // the normals file can't be opened. The export still returns 1.
  EXPECT_EQ(gbl_write_femShellFmt(fp, dir.file("missing/x").c_str(), 1, 0, nullptr, 0, nullptr),
            1);
  std::fclose(fp);
}

TEST_F(FemNeutral, OutputErrorsAreReported) {
  nodes(200);
  t.mat("steel", material(0), {1});
  t.elem(18, 1, {0, 1, 2, 3});
  t.install();
  // On Linux this device opens normally but fails each write as if the disk were full.
  FILE* fp = std::fopen("/dev/full", "w");
  if (fp == nullptr) GTEST_SKIP() << "no /dev/full";
  // Without a buffer a failed write is seen while the writer runs. Buffered text might fail only
  // at fclose, after the result was returned. The call must come before any other operation on the
  // stream.
  std::setvbuf(fp, nullptr, _IONBF, 0);
  EXPECT_EQ(gbl_write_femFmt(fp, "x", 1, 0, nullptr, 0, nullptr), 0);
  std::fclose(fp);
}

}  // namespace
