// The loads of a release 5.4 deck as response files beside it, each read
// back by the response-file reader.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Elc/elc.h"
#include "conn_testing.h"
#include "deck_testing.h"
#include "qem/Trn/trn_ansys.h"
#include "support/ansys_decks.h"

namespace {

// Two bricks (nodes 1..12, ANSYS 185) and the given load records after
// them, plus a surface quadrilateral (ANSYS 63, element 3) on nodes 1 2 6 5.
std::string deck(const std::string& loads) {
  std::string s = "/COM,ANSYS RELEASE  5.4    UP19970828\nET,1,185\nET,2,63\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  // Nodes 1 to 4 lie at x = 0, 5 to 8 at x = 1 and 9 to 12 at x = 2, so the two bricks share the
  // face 5 6 7 8.
  const int xyz[12][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0},
                          {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}};
  char buf[200];
  for (int i = 0; i < 12; ++i) {
    // The columns are fixed by the format line (3i8,6e16.9): three integers of width 8, then reals
    // of width 16, of which three are given.
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", i + 1, 0, 0, double(xyz[i][0]),
                  double(xyz[i][1]), double(xyz[i][2]));
    s += buf;
  }
  s += "N,R5.3,LOC,      -1,\nEBLOCK,19,SOLID\n(19i8)\n";
  // Eleven leading fields and eight nodes fill the 19i8 line. The second field picks the ET line,
  // the ninth is the node count and the eleventh the element number.
  s += "       1       1       1       1       0       0       0       0       8       0       1       1       2       6       5       3       4       8       7\n";
  s += "       1       1       1       1       0       0       0       0       8       0       2       5       6      10       9       7       8      12      11\n";
  s += "       1       2       1       1       0       0       0       0       4       0       3       1       2       6       5\n";
  s += "      -1\n";
  return s + loads;
}

// One translation in a directory of its own. The translator gets open streams for the deck and the
// mesh, and derives the names of the other files from the deck's name: for part.cdb it writes
// part_temp.mrp and reads part.str.
struct DeckRun {
  kt::TempDir dir;
  // Neither 1 nor 0, so it cannot pass for the result of a translation.
  int result = -1;
  std::string out;
  bool echo = true;  // false: the echo is off and out holds standard output alone
  // Listings such as part.str have to be written to dir before this call, because the translator
  // looks for them while it runs. The echo flag must be set before it too.
  int translate(const std::string& text) {
    const std::string name = dir.write("part.cdb", text);
    FILE* in = std::fopen(name.c_str(), "r");
    FILE* conn = std::fopen(dir.file("part.cdb.conn").c_str(), "w");
    if (echo) {
      out = kt::echoed([&] { result = Trn_AnsysToConn(in, conn, name.c_str()); });
    } else {
      kt::EchoState keep;
      print_echo = 0;
      testing::internal::CaptureStdout();
      result = Trn_AnsysToConn(in, conn, name.c_str());
      // Text still buffered in stdout has to reach the capture before the capture is collected.
      std::fflush(stdout);
      out = testing::internal::GetCapturedStdout();
    }
    // Closing the streams writes out what is still buffered, so that text(".cdb.conn") sees the
    // whole mesh.
    std::fclose(in);
    std::fclose(conn);
    return result;
  }
  bool has(const char* suffix) const {
    FILE* f = std::fopen(dir.file(std::string("part") + suffix).c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  // The response file read back; null when it is not there or unreadable.
  elcHandle* response(const char* suffix) const {
    FILE* f = std::fopen(dir.file(std::string("part") + suffix).c_str(), "r");
    // A file that is not there gives null without a failure here, so callers assert on the handle.
    // An unreadable one also fails below, with its suffix named. A handle that is returned is the
    // caller's to release with mrpFreeRep.
    if (!f) return nullptr;
    elcHandle* m = nullptr;
    const int ok = mrpRead(f, 1, &m);
    std::fclose(f);
    EXPECT_EQ(ok, 1) << suffix;
    return ok ? m : nullptr;
  }
  std::string text(const char* suffix) const { return kt::read_file(dir.file(std::string("part") + suffix)); }
};

// Searches by node number, since a node's place in node_resp need not follow from its number; k
// picks one of the node's values. A node that is not there gives -12345, which no test expects, so
// the comparison fails with a telling number.
float node_value(const elcHandle* m, int node, int k = 0) {
  for (int i = 0; i < m->num_nodes; ++i)
    if (m->node_resp[i].node_num == node) return m->node_resp[i].resp_value[k];
  return -12345;
}

int lines_count(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

class AnsysLoads : public testing::Test {
 protected:
  // Runs before the body of each TEST_F, so elc_Init comes ahead of the first translation and the
  // first mrpRead.
  void SetUp() override { elc_Init(); }
};

TEST_F(AnsysLoads, TemperaturesUniformAndByNode) {
  DeckRun r;
  // BFUNIF gives 70 to the nodes and the BF record replaces it at node 12. Node 99 is not in the
  // deck; its record is passed over without refusing the deck or adding a node.
  ASSERT_EQ(r.translate(deck("BFUNIF,TEMP,70\nBF,12,TEMP,100\nBF,99,TEMP,5\n")), 1) << r.out;
  EXPECT_NE(r.out.find("Saving temperature to mrp file: "), std::string::npos) << r.out;
  // A match at position 0 means the file starts so. Its counts are 2 elements and 12 nodes: the
  // surface quadrilateral is left out of the temperature file.
  EXPECT_EQ(r.text("_temp.mrp").rfind("%+ nodal temperature body force\n2 12 1 0 0 0\n1 1 9 8 ", 0), 0u)
      << r.text("_temp.mrp");
  elcHandle* m = r.response("_temp.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_elems, 2);
  EXPECT_EQ(m->num_nodes, 12);
  EXPECT_EQ(m->elem_info[0].elem_type, 9);
  EXPECT_EQ(m->node_resp_code[0], 200);
  EXPECT_FLOAT_EQ(node_value(m, 12), 100);
  EXPECT_FLOAT_EQ(node_value(m, 3), 70);
  mrpFreeRep(m);
  // A deck without D, F or SFE records gets none of their files, not files full of zeros.
  EXPECT_FALSE(r.has("_disp.mrp"));
  EXPECT_FALSE(r.has("_force.mrp"));
  EXPECT_FALSE(r.has("_sfe.mrp"));
  // BF records alone: 0 elsewhere; another label is said and taken.
  DeckRun b;
  ASSERT_EQ(b.translate(deck("BF,5,HGEN,40\n")), 1);
  EXPECT_NE(b.out.find("HGEN not a temperature body force\n"), std::string::npos);
  elcHandle* t = b.response("_temp.mrp");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(node_value(t, 5), 40);
  EXPECT_FLOAT_EQ(node_value(t, 6), 0);
  mrpFreeRep(t);
}

TEST_F(AnsysLoads, DisplacementsInTheirFirstNonZeroDirection) {
  DeckRun r;
  // The zero at UY comes first but does not settle the direction; UZ, the first non-zero one,
  // does, and gives code 3. The rotation at node 7 does not stop the translation.
  ASSERT_EQ(r.translate(deck("D,5,UY,0\nD,6,UZ,0.1\nD,7,ROTX,3\n")), 1) << r.out;
  elcHandle* m = r.response("_disp.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->node_resp_code[0], 3);
  EXPECT_FLOAT_EQ(node_value(m, 6), 0.1f);
  EXPECT_FLOAT_EQ(node_value(m, 5), 0);
  mrpFreeRep(m);
  DeckRun zero;
  // Zeros alone give no direction to write, so the file is left out while the translation still
  // succeeds.
  ASSERT_EQ(zero.translate(deck("D,5,UX,0\nD,6,UY,0\n")), 1);
  EXPECT_FALSE(zero.has("_disp.mrp"));
}

TEST_F(AnsysLoads, ForcesThreeValuesPerNode) {
  DeckRun r;
  // Two records of one node are merged into a single triple: node 9 reads 2.5, 0, -1, with 0 for
  // the direction not given. A node without a record reads 0.
  ASSERT_EQ(r.translate(deck("F,9,FX,2.5\nF,9,FZ,-1\n")), 1) << r.out;
  elcHandle* m = r.response("_force.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_fvs_per_node, 3);
  EXPECT_EQ(m->node_resp_code[2], 12);
  EXPECT_FLOAT_EQ(node_value(m, 9, 0), 2.5f);
  EXPECT_FLOAT_EQ(node_value(m, 9, 1), 0);
  EXPECT_FLOAT_EQ(node_value(m, 9, 2), -1);
  EXPECT_FLOAT_EQ(node_value(m, 1, 0), 0);
  mrpFreeRep(m);
}

TEST_F(AnsysLoads, FacePressuresFromTheFaceTables) {
  DeckRun r;
  // Each SFE record is followed by its line of values. Those with key 0 and with the unknown
  // element 44 carry such lines too, which must be taken with their records and not read as
  // records themselves.
  ASSERT_EQ(r.translate(deck("SFE,1,1,PRES,1\n1.5,2,3,4\nSFE,2,6,PRES,1\n7\nSFE,3,1,PRES,1\n10,20,30,40\n"
                             "SFE,2,2,PRES,0\n9,9,9,9\nSFE,44,1,PRES,1\n1,1,1,1\n")),
            1) << r.out;
  const std::string text = r.text("_sfe.mrp");
  // Face 1 of brick 1 (1 2 6 5 3 4 8 7): positions 2 1 4 3; face 6 of brick
  // 2: positions 5 6 7 8 with one value, the other corners 0; the surface
  // quadrilateral negated. Key 0 and unknown elements add nothing.
  EXPECT_NE(text.find("\n1 0 3 4 2 1 5 6\n2 0 3 4 7 8 12 11\n3 0 3 4 1 2 6 5\n"), std::string::npos) << text;
  // The negated pressure -10 does not match here, as a digit and not a blank follows its 1.
  EXPECT_EQ(text.find("-1 "), std::string::npos) << text;
  elcHandle* m = r.response("_sfe.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_elems, 3);
  // The nodes of the three faces, each counted once: 2 1 5 6, then 7 8 12 11, while 1 2 6 5 adds
  // none. Nodes 3, 4, 9 and 10 lie on no loaded face and are left out.
  EXPECT_EQ(m->num_nodes, 8);
  EXPECT_EQ(m->elem_resp_code[0], 7);
  // Values follow the order of the face's corners, so 1.5 belongs to node 2, the first corner
  // written for face 1, and not to node 1.
  EXPECT_FLOAT_EQ(m->elem_resp[0].resp_value[0][0], 1.5f);
  EXPECT_FLOAT_EQ(m->elem_resp[1].resp_value[0][0], 7);
  EXPECT_FLOAT_EQ(m->elem_resp[1].resp_value[1][0], 0);
  EXPECT_FLOAT_EQ(m->elem_resp[2].resp_value[3][0], -40);
  mrpFreeRep(m);
}

TEST_F(AnsysLoads, PressureOnAFaceAnElementLacksIsRefused) {
  const struct {
    const char* what;
    const char* loads;
    const char* said;
  } cases[] = {
      {"face 7", "SFE,1,7,PRES,1\n1\n", "line 25: pressure on face 7"},
      {"face 0", "SFE,1,0,PRES,1\n1\n", "line 25: pressure on face 0"},
      {"values missing", "SFE,1,1,PRES,1\n", "line 26: the deck ends inside a pressure record's values"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeckRun r;
    EXPECT_EQ(r.translate(deck(c.loads)), 0);
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    // The mesh part of the deck is good, yet nothing of it is written once a load is refused.
    EXPECT_TRUE(r.text(".cdb.conn").empty());
    EXPECT_FALSE(r.has("_sfe.mrp"));
  }
}

TEST_F(AnsysLoads, WedgeFacesGoThroughTheCollapse) {
  // A 185 wedge 1 2 3 3 5 6 7 7 stored as 1 2 3 5 6 7: face 2 (positions
  // 1 2 6 5 of the eight-node layout) is 1 2 6 5; face 4 has no corners.
  std::string s = "/COM,ANSYS RELEASE  5.4\nET,1,185\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  // Number 4 is skipped, so a node's number and its place in the list differ from the fourth node
  // on.
  const char* nodes[] = {"1 0 0 0", "2 1 0 0", "3 0 1 0", "5 0 0 1", "6 1 0 1", "7 0 1 1"};
  for (const char* n : nodes) {
    int k = 0;
    double x, y, z;
    std::sscanf(n, "%d %lf %lf %lf", &k, &x, &y, &z);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", k, 0, 0, x, y, z);
    s += buf;
  }
  // The element still has the count 8 and fills eight positions, with nodes 3 and 7 each given
  // twice; that repetition is what makes it a wedge.
  s += "N,R5.3,LOC,-1\nEBLOCK,19,SOLID\n(19i8)\n"
       "       1       1       1       1       0       0       0       0       8       0       1       1       2       3       3       5       6       7       7\n"
       "      -1\n";
  DeckRun r;
  ASSERT_EQ(r.translate(s + "SFE,1,2,PRES,1\n5,5,5,5\n"), 1) << r.out;
  EXPECT_NE(r.text("_sfe.mrp").find("\n1 0 3 4 1 2 6 5\n"), std::string::npos) << r.text("_sfe.mrp");
  DeckRun bad;
  // Face 4 of the brick lies on positions 3, 4, 7 and 8, which here hold only nodes 3 and 7. It
  // has shrunk to an edge, so a pressure on it is refused like a face number out of range.
  EXPECT_EQ(bad.translate(s + "SFE,1,4,PRES,1\n5,5,5,5\n"), 0);
  EXPECT_NE(bad.out.find("element 1 has no face 4"), std::string::npos) << bad.out;
}

TEST_F(AnsysLoads, ListingsBesideTheDeck) {
  // One quadratic tetrahedron (ANSYS 187): corners 1..4, mid-side nodes
  // 5..10 on the edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4.
  std::string s = "/COM,ANSYS RELEASE  5.4\nET,1,187\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  const double xyz[10][3] = {{0, 0, 0},   {1, 0, 0},   {0, 1, 0},     {0, 0, 1},   {.5, 0, 0},
                             {.5, .5, 0}, {0, .5, 0},  {0, 0, .5},    {.5, 0, .5}, {0, .5, .5}};
  char buf[200];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", i + 1, 0, 0, xyz[i][0], xyz[i][1], xyz[i][2]);
    s += buf;
  }
  // Eleven leading fields and eight nodes use up the 19 columns of a line, so nodes 9 and 10 go on
  // the next.
  s += "N,R5.3,LOC,-1\nEBLOCK,19,SOLID\n(19i8)\n"
       "       1       1       1       1       0       0       0       0      10       0       1"
       "       1       2       3       4       5       6       7       8\n"
       "       9      10\n      -1\n";
  DeckRun r;
  // The stress listing gives the four corners only, and the values at the mid-side nodes have to
  // be worked out from them. In the line of node 4 the minus sign of the second value directly
  // follows the first, with no blank to part them.
  r.dir.write("part.str",
              " NODE     SX          SY          SZ          SXY         SYZ         SXZ\n"
              "    1  1.0 2.0 3.0 4.0 5.0 6.0\n"
              "    2  3.0 4.0 5.0 6.0 7.0 8.0\n"
              "    3  0 0 0 0 0 0\n"
              "    4  1.000E+02-5.000E+01 1.0E-05 0 0 0\n");
  r.dir.write("part.dsp", " NODE      UX          UY          UZ\n    1  0.1 0.2 0.3\n    2  0.4 0.5 0.6\n");
  ASSERT_EQ(r.translate(s), 1) << r.out;
  EXPECT_NE(r.out.find("Opening "), std::string::npos);
  // The six mid-side nodes are absent from the listing, but they must not be reported as missing
  // values.
  EXPECT_EQ(r.out.find("Possibly"), std::string::npos) << r.out;
  // One count line, one element line and ten node lines.
  EXPECT_EQ(lines_count(r.text(".cdb.conn")), 1 + 1 + 10);
  elcHandle* m = r.response("_res_str.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_elems, 1);
  EXPECT_EQ(m->elem_info[0].elem_type, 19);
  EXPECT_EQ(m->num_fvs_per_node, 6);
  EXPECT_EQ(m->node_resp_code[4], 24);
  // XZ (the listing's last column) comes fifth.
  EXPECT_FLOAT_EQ(node_value(m, 1, 4), 6);
  EXPECT_FLOAT_EQ(node_value(m, 1, 5), 5);
  // The run-together line repaired.
  EXPECT_FLOAT_EQ(node_value(m, 4, 0), 100);
  EXPECT_FLOAT_EQ(node_value(m, 4, 1), -50);
  EXPECT_FLOAT_EQ(node_value(m, 4, 2), 1e-5f);
  // Mid-side node 5 on 1-2: the mean; node 8 on 1-4.
  EXPECT_FLOAT_EQ(node_value(m, 5, 0), 2);
  // Corners 1 and 4 have 1 and 100 in the first column, so the mean is 101 / 2 = 50.5.
  EXPECT_FLOAT_EQ(node_value(m, 8, 0), 50.5f);
  mrpFreeRep(m);
  // Displacements are not averaged as stresses are: node 5 lies between nodes 1 and 2, which are
  // both listed, and still has no value.
  elcHandle* d = r.response("_res_dsp.mrp");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->num_fvs_per_node, 3);
  EXPECT_FLOAT_EQ(node_value(d, 2, 1), 0.5f);
  // Nodes the listing misses carry no values.
  for (int i = 0; i < d->num_nodes; ++i)
    EXPECT_EQ(d->node_resp[i].real_resp != 0, d->node_resp[i].node_num <= 2) << d->node_resp[i].node_num;
  mrpFreeRep(d);
}

TEST_F(AnsysLoads, ListingGapsAndAbsentListings) {
  DeckRun none;
  ASSERT_EQ(none.translate(deck("")), 1);
  // Absent listings are mentioned in the output but are no error; their response files are just
  // not made.
  EXPECT_NE(none.out.find("for stress results\n"), std::string::npos) << none.out;
  EXPECT_FALSE(none.has("_res_str.mrp"));
  EXPECT_FALSE(none.has("_res_dsp.mrp"));
  DeckRun gap;
  // The listing skips node 3 and names node 99, above the deck's highest number, 12. Both are
  // reported, the deck is still translated, and the response file keeps the deck's 12 nodes.
  gap.dir.write("part.str", " NODE SX SY SZ SXY SYZ SXZ\n 1 1 1 1 1 1 1\n 2 1 1 1 1 1 1\n 4 1 1 1 1 1 1\n 99 1 1 1 1 1 1\n");
  ASSERT_EQ(gap.translate(deck("")), 1);
  EXPECT_NE(gap.out.find("Possibly (2) missing stress values\n"), std::string::npos) << gap.out;
  EXPECT_NE(gap.out.find("Maximum node id's differ in .cdb and .str files\n"), std::string::npos);
  elcHandle* m = gap.response("_res_str.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_nodes, 12);
  mrpFreeRep(m);
}

// The messages go to standard output (the echo is off here); every key
// line ends in a blank.
TEST_F(AnsysLoads, MaterialsOnOneTemperatureList) {
  DeckRun r;
  r.echo = false;
  // An MPTEMP record sets the temperatures for the MPDATA after it, so each property can have its
  // own list. The MP records leave no trace in the files: material 7 is written with the 2e+11 of
  // its MPDATA, not 2.1e+11, and without DENS. The second value of MP,DENS draws the message about
  // polynomial data.
  ASSERT_EQ(r.translate(deck("MP,EX,7,2.1E+11\nMP,DENS,7,7800,1.5\n"
                             "MPTEMP,R5.0, 3, 1, 0.0, 100.0, 200.0\n"
                             "MPDATA,R5.0, 3,EX  , 7, 1, 2.0E+11, 1.9E+11, 1.8E+11\n"
                             "MPTEMP,R5.0, 1, 1, 0.0\nMPDATA,R5.0, 1,NUXY, 7, 1, 0.3\n"
                             "MPTEMP,R5.0, 2, 1, 0.0, 200.0\nMPDATA,R5.0, 2,EX  , 3, 1, 100, 300\n"
                             "MPTEMP,R5.0, 1, 1, 100.0\nMPDATA,R5.0, 1,DENS, 3, 1, 5\n"
                             "MPTEMP,R5.0, 1, 1, 50.0\nMPDATA,R5.0, 1,EY  , 3, 1, 9\n"
                             "MPTEMP,R5.0, 1, 1, 0.0\nMPDATA,R5.0, 1,PRXY, 3, 1, 0.25\n")),
            1) << r.out;
  EXPECT_NE(r.out.find("polynomial data?\n"), std::string::npos) << r.out;
  // Files are numbered 1, 2 in the order the materials come in the deck, not by material number:
  // material 7 goes to _mat_1 and material 3 to _mat_2.
  EXPECT_NE(r.out.find("Saving material 1 to file: "), std::string::npos) << r.out;
  const std::string one = r.text("_mat_1");
  // NUXY was given at one temperature and is repeated over the three of EX, as the properties of a
  // file share one TEMP list.
  EXPECT_EQ(one,
            "Material:  7  mat_7  ISOLE\nTEMP 3 \n"
            "               0              100              200 \n"
            "EX 3 \n           2e+11          1.9e+11          1.8e+11 \n"
            "NUXY 3 \n             0.3              0.3              0.3 \n")
      << one;
  const std::string two = r.text("_mat_2");
  // The four temperatures are the union of the property lists 0 200, 100, 50 and 0, sorted with
  // the repeated 0 taken once: 0 50 100 200.
  EXPECT_EQ(two.rfind("Material:  3  mat_3  ORTHOLE\nCS_NUM 0\nTEMP 4 \n", 0), 0u) << two;
  // EX at 0 and 200 read at 50 and 100 between them; DENS and EY held.
  EXPECT_NE(two.find("EX 4 \n             100              150              200              300 \n"),
            std::string::npos) << two;
  EXPECT_NE(two.find("DENS 4 \n               5                5                5                5 \n"),
            std::string::npos) << two;
  // PRXY is read without complaint but does not appear in the file.
  EXPECT_EQ(two.find("PRXY"), std::string::npos);
  EXPECT_FALSE(r.has("_mat_3"));
}

// For the position beyond the table, the length is 2 and the values start at position 2: 0.0 fits
// there and 100.0 would go to position 3. Values without an MPTEMP before them have no
// temperatures to stand at.
TEST_F(AnsysLoads, MaterialRecordsOutOfTheirTablesAreRefused) {
  const struct {
    const char* what;
    const char* records;
    const char* said;
  } cases[] = {
      {"values first", "MPDATA,R5.0, 1,EX  , 1, 1, 2.0E+11\n", "line 25: material values without their temperatures"},
      {"position beyond", "MPTEMP,R5.0, 2, 2, 0.0, 100.0\n", "line 25: material table position 3 outside its length"},
      {"negative length", "MPTEMP,R5.0, -4, 1, 0.0\n", "line 25: material table of length -4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeckRun r;
    EXPECT_EQ(r.translate(deck(c.records)), 0);
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_FALSE(r.has("_mat_1"));
    EXPECT_TRUE(r.text(".cdb.conn").empty());
  }
  DeckRun none;
  // An MP record alone is accepted but does not make a material file.
  ASSERT_EQ(none.translate(deck("MP,EX,1,2E11\n")), 1);
  EXPECT_FALSE(none.has("_mat_1"));
}

// Two bricks (ANSYS 185), a surface quadrilateral (63) and a quadratic
// tetrahedron (187) on nodes 13..22, each node number n written as num(n),
// the node records in the order given (a record of node 5 read again last),
// with loads and listings naming the same nodes.
struct Numbered {
  std::string deck, str, dsp;
};
// The function num is applied wherever a node is named, in node records, elements, loads and
// listings alike. Element numbers, as in the SFE records, stay as they are.
Numbered numbered_deck(int (*num)(int), const std::vector<int>& order) {
  // Rows 1 to 12 are the two bricks. Rows 13 to 22 are a tetrahedron standing apart at x = 5 and
  // beyond, its mid-side nodes halfway along the edges, sharing no node with the bricks.
  const double xyz[22][3] = {{0, 0, 0}, {0, 1, 0},  {0, 0, 1}, {0, 1, 1},  {1, 0, 0},  {1, 1, 0},
                             {1, 0, 1}, {1, 1, 1},  {2, 0, 0}, {2, 1, 0},  {2, 0, 1},  {2, 1, 1},
                             {5, 0, 0}, {6, 0, 0},  {5, 1, 0}, {5, 0, 1},  {5.5, 0, 0}, {5.5, .5, 0},
                             {5, .5, 0}, {5, 0, .5}, {5.5, 0, .5}, {5, .5, .5}};
  Numbered d;
  d.deck = "/COM,ANSYS RELEASE  5.4    UP19970828\nET,1,185\nET,2,63\nET,3,187\nNBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  char buf[400];
  // Coordinates are looked up by the plain number n while num(n) is written, so renumbering leaves
  // the geometry unchanged.
  auto node = [&](int n, double dx) {
    const double* p = xyz[n - 1];
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%16.9E%16.9E%16.9E\n", num(n), 0, 0, p[0] + dx, p[1], p[2]);
    d.deck += buf;
  };
  for (int n : order) node(n, 0);
  // This second record moves node 5 from x = 1 to 1.25. It has to follow the loop: the later
  // record counts, whatever order the loop used.
  node(5, 0.25);
  d.deck += "N,R5.3,LOC,      -1,\nEBLOCK,19,SOLID\n(19i8)\n";
  auto element = [&](int set, int count, int id, std::vector<int> nodes) {
    std::string line;
    const int head[] = {1, set, 1, 1, 0, 0, 0, 0, count, 0, id};
    // The comma expression first prints into buf and then yields buf for the append.
    for (int v : head) line += (std::snprintf(buf, sizeof buf, "%8d", v), buf);
    for (size_t k = 0; k < nodes.size(); ++k) {
      // After eight nodes the 19 fields of the line are full; only the quadratic tetrahedron gets
      // a second line.
      if (k == 8) line += "\n";
      line += (std::snprintf(buf, sizeof buf, "%8d", num(nodes[k])), buf);
    }
    d.deck += line + "\n";
  };
  element(1, 8, 1, {1, 2, 6, 5, 3, 4, 8, 7});
  element(1, 8, 2, {5, 6, 10, 9, 7, 8, 12, 11});
  element(2, 4, 3, {1, 2, 6, 5});
  element(3, 10, 4, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
  d.deck += "      -1\n";
  std::snprintf(buf, sizeof buf,
                "BFUNIF,TEMP,70\nBF,%d,TEMP,100\nD,%d,UX,0.5\nD,%d,UX,0.25\nF,%d,FX,3\nF,%d,FZ,-2\n"
                "SFE,1,1,PRES,1\n1.5,2,3,4\nSFE,3,1,PRES,1\n10,20,30,40\n",
                num(12), num(1), num(2), num(9), num(14));
  d.deck += buf;
  d.str = " NODE     SX          SY          SZ          SXY         SYZ         SXZ\n";
  d.dsp = " NODE      UX          UY          UZ\n";
  // The four corners 13 to 16 are included so that the tetrahedron's mid-side stresses have both
  // ends to average. The first value depends on n, so a value landing on the wrong node shows up.
  for (int n : {1, 2, 3, 5, 8, 13, 14, 15, 16}) {
    d.str += (std::snprintf(buf, sizeof buf, " %d %d 1 2 3 4 5\n", num(n), n), buf);
    d.dsp += (std::snprintf(buf, sizeof buf, " %d 0.%d 0 -1\n", num(n), n), buf);
  }
  return d;
}

int as_written(int n) { return n; }
// Increasing in n, so the nodes keep their relative order. The largest, far_apart(22) = 9599993,
// has seven digits and leaves a blank in its column of 8.
int far_apart(int n) { return n * 436363 + 7; }  // up to 9,600,000 and more

// Whether b is a with each whole number either the same or, as a node
// number, num of it.
bool same_but_numbers(const std::string& a, const std::string& b, int (*num)(int)) {
  const std::vector<std::string> la = qt::lines_of(a), lb = qt::lines_of(b);
  if (la.size() != lb.size()) return false;
  for (size_t i = 0; i < la.size(); ++i) {
    std::istringstream sa(la[i]), sb(lb[i]);
    std::string ta, tb;
    while (sa >> ta) {
      if (!(sb >> tb)) return false;
      // Fewer than nine digits keeps stoi within an int. Values with a sign, point or exponent are
      // not whole here and must match exactly.
      const bool whole = ta.find_first_not_of("0123456789") == std::string::npos && ta.size() < 9;
      if (ta != tb && !(whole && tb == std::to_string(num(std::stoi(ta))))) return false;
    }
    // Something left over in b is a difference too.
    if (sb >> tb) return false;
  }
  return true;
}

// The nodes are held as the deck gives them, whatever their numbers: far
// apart (near the largest number taken) and out of order, the neutral mesh
// and every response file are those of the same deck numbered 1 to 22.
TEST_F(AnsysLoads, NodeNumbersFarApartAndOutOfOrderGiveTheSameFiles) {
  std::vector<int> ascending, mixed;
  for (int n = 1; n <= 22; ++n) ascending.push_back(n);
  // Gives 22, 20 and so on down to 2, then 1, 3 and so on up to 21. Lines are compared in
  // sequence, so the files must not follow this order of the records.
  for (int n = 22; n >= 1; n -= 2) mixed.push_back(n);
  for (int n = 1; n <= 21; n += 2) mixed.push_back(n);
  const char* files[] = {".cdb.conn", "_temp.mrp", "_disp.mrp", "_force.mrp", "_sfe.mrp", "_res_str.mrp", "_res_dsp.mrp"};
  DeckRun plain;
  const Numbered p = numbered_deck(as_written, ascending);
  plain.dir.write("part.str", p.str);
  plain.dir.write("part.dsp", p.dsp);
  ASSERT_EQ(plain.translate(p.deck), 1) << plain.out;
  // Makes sure that the reference has each of the files, so that the comparisons below have
  // something to compare with.
  for (const char* f : files) ASSERT_TRUE(plain.has(f)) << f;
  // The deck has four elements but the mesh counts 3, since the surface quadrilateral is left out.
  EXPECT_EQ(plain.text(".cdb.conn").rfind("3 22 22 3\n", 0), 0u) << plain.text(".cdb.conn");
  // Node 5 takes its later record.
  EXPECT_NE(plain.text(".cdb.conn").find("\n5             1.25                0                0\n"), std::string::npos)
      << plain.text(".cdb.conn");
  // The first pass changes the order of the records alone, the second the numbers as well, so a
  // failure shows which of the two matters.
  for (int (*num)(int) : {as_written, far_apart}) {
    DeckRun r;
    const Numbered d = numbered_deck(num, mixed);
    r.dir.write("part.str", d.str);
    r.dir.write("part.dsp", d.dsp);
    ASSERT_EQ(r.translate(d.deck), 1) << r.out;
    for (const char* f : files)
      EXPECT_TRUE(same_but_numbers(plain.text(f), r.text(f), num)) << f << "\n" << plain.text(f) << "\n" << r.text(f);
  }
}

}  // namespace

// Every pressure resolves to the element's face that ANSYS numbers so: the
// corners of the face record are the distinct nodes of ANSYS's own face
// definition, for bricks and the wedges, pyramids and tetrahedra made of
// them by repeated nodes (faces collapsed to an edge or a point are not
// asked for).
TEST_F(AnsysLoads, PressuresResolveToTheFacesAnsysNumbers) {
  for (const kt::AnsysShape& s : kt::kAnsysCollapsedShapes) {
    SCOPED_TRACE(s.what);
    std::vector<int> faces;
    // Fills faces with the face numbers in the order of the pressure records it returns.
    const std::string loads = kt::ansys_pressures_on_every_face(s.slots, &faces);
    DeckRun r;
    ASSERT_EQ(r.translate(kt::one_element_deck(185, s.slots, loads)), 1) << r.out;
    elcHandle* m = r.response("_sfe.mrp");
    ASSERT_NE(m, nullptr);
    // One face element for each pressure, in the order of the records, which is what lets
    // elem_info[i] be matched with faces[i].
    ASSERT_EQ(m->num_elems, int(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
      const elcElemInfo& e = m->elem_info[i];
      // As a set, the corners compare without regard to where the face starts, which way it is
      // walked, or a node repeated in a collapsed face.
      const std::set<int> got(e.connectivity, e.connectivity + e.num_nodes);
      EXPECT_EQ(got, kt::ansys_face_corners(kt::kAnsysBrickFaces, s.slots, faces[i])) << "face " << faces[i];
    }
    mrpFreeRep(m);
  }
}
