/*
 * Checks the reader that turns an ANSYS deck into a mesh and its side files. A test builds a deck
 * as text and passes it to the fixture's read, then looks at the messages in out, the mesh left in
 * data, and the files named after the deck, either as text or loaded back as a response handle.
 * Deck node numbers become slots, counted from 0 in the order of the deck, and the mesh and the
 * files refer to nodes by slot. The mesh in data is that of the latest read, so checks on it must
 * come before the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "support/ansys_decks.h"
#include "support/tmpdir.h"
#include "trn_testing.h"

namespace {

using Deck = kt::DeckTest;

TEST_F(Deck, EightBricksGiveNeutralMeshAndReadableResponseFiles) {
  kt::BrickRow row;
  // Neighbouring bricks share a face, so eight in a row have 9 stations of 4 nodes, the 36 nodes
  // expected below.
  row.bricks = 8;
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
  EXPECT_TRUE(said("Processing file for ANSYS Version 5.400000\n")) << out;
  EXPECT_TRUE(said("8 bricks, 0 wedges, 0 tetrahedra, 0 pyramids\n"));
  const std::vector<std::string> solid = lines("_3d.conn");
  // One header line, eight elements and 36 nodes, which puts the first node line at index 9.
  ASSERT_EQ(solid.size(), 1u + 8 + 36);
  EXPECT_EQ(solid[0], "8 36 36 3");
  // Element 1 (slots 0 4 5 1 2 6 7 3): right-handed in the deck, written
  // reversed.
  EXPECT_EQ(solid[1], "1 8 0 1 5 4 2 3 7 6 ");
  EXPECT_EQ(solid[9], "0 0 0 0");
  // With no shells in the deck the surface file still has its header, with 0 elements and the same
  // 36 nodes.
  EXPECT_EQ(lines("_2d.conn")[0], "0 36 36 2");
  // The force file is always written and reads back.
  ASSERT_EQ(side("_force_bc.mrp").rfind("%+ ansys nodal values\n", 0), 0u);
  elcHandle* m = response("_force_bc.mrp");
  // A null handle ends the test before it is used; any other has to be released with mrpFreeRep.
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_elems, 8);
  EXPECT_EQ(m->num_nodes, 36);
  EXPECT_EQ(m->elem_info[0].elem_type, 9);
  EXPECT_EQ(m->num_fvs_per_node, 3);
  EXPECT_EQ(m->node_resp_code[0], 10);
  mrpFreeRep(m);
  // This deck prescribes no displacement and no temperature, and without them these files are not
  // made.
  EXPECT_FALSE(has("_disp_bc.mrp"));
  EXPECT_FALSE(has("_temperature.mrp"));
  // The mesh stays with the caller: linear, second flavour.
  EXPECT_EQ(data.num_elem, 8);
  EXPECT_EQ(data.num_node, 36);
  EXPECT_EQ(data.mat_id, 1);
  const ElemInfo& e = trn_elems(&data)[0];
  EXPECT_EQ(std::vector<int>(e.n, e.n + 8), (std::vector<int>{0, 1, 5, 4, 2, 3, 7, 6}));
  // Slot 5 is the second node of the second station of four, at x = 1.
  EXPECT_EQ(trn_nodes(&data)[5].x, 1.0);
}

TEST_F(Deck, ReleaseLine) {
  struct Case {
    std::string first;
    // Tells whether the message about files before 5.4 is expected. It is only a notice: the 5.3
    // deck still answers 1.
    bool old;
    const char* message;
  };
  const Case cases[] = {
      {"/COM,ANSYS RELEASE 5.3 UP1", true, "Processing file for ANSYS Version 5.300000\n"},
      {"/COM,ANSYS RELEASE 6.1 UP1", false, "Processing file for ANSYS Version 6.100000\n"},
      {"/PREP7", false, "Unknown ANSYS Version number\n"},
  };
  for (const Case& c : cases) {
    std::string text = kt::brick_row_deck(kt::BrickRow());
    // Puts the row's text in place of the deck's first line and keeps everything from its line
    // break on.
    text = c.first + text.substr(text.find('\n'));
    EXPECT_EQ(read(text), 1) << c.first << out;
    EXPECT_TRUE(said(c.message)) << out;
    // Compared with old and not just expected, so the newer and the unknown release fail if the
    // notice appears.
    EXPECT_EQ(said("Unable to process ANSYS files prior to Version 5.4\n"), c.old) << out;
  }
}

// Nodes and one brick in the old per-line records, no NUMOFF.
const char* old_form =
    "/COM,ANSYS RELEASE 5.4\n"
    "ET,1,45\n"
    "N,R5.3,LOC,       1,     0,   0,   0.0, 0.0, 0.0\n"
    "N,R5.3,LOC,       2,     0,   0,   1.0, 0.0, 0.0\n"
    "N,R5.3,LOC,       3,     0,   0,   1.0, 1.0, 0.0\n"
    "N,R5.3,LOC,       4,     0,   0,   0.0, 1.0, 0.0\n"
    "N,R5.3,LOC,       5,     0,   0,   0.0, 0.0, 1.0\n"
    "N,R5.3,LOC,       6,     0,   0,   1.0, 0.0, 1.0\n"
    "N,R5.3,LOC,       7,     0,   0,   1.0, 1.0, 1.0\n"
    "N,R5.3,LOC,       8,     0,   0,   0.0, 1.0, 1.0\n"
    "EN,R5.3,ATTR,   12,    1,    1,    1,    9\n"
    "EN,R5.3,NODE,    1,    2,    3,    4,    5,    6,    7,    8\n"
    "EN,R5.3,ATTR,    8,    1,    1,    1,    4\n"
    "EN,R5.3,NODE,    1,    2,    3,    4,    5,    6,    7,    8\n";

TEST_F(Deck, OldFormRecordsWithoutNumoffAndAnUnlistedCount) {
  ASSERT_EQ(read(old_form), 1) << out;
  // Without NUMOFF the node table has 200 slots, filled or not. The connectivity file checked
  // below lists just the eight that hold nodes.
  EXPECT_EQ(data.num_node, 200);
  // The 12-node record is passed over with a message; the brick after it
  // is read.
  EXPECT_TRUE(said("line 11: element record of 12 nodes not taken")) << out;
  ASSERT_EQ(data.num_elem, 1);
  // The last field of the ATTR line is the element number, 4 here, and the first is the node
  // count, 8.
  EXPECT_EQ(trn_elems(&data)[0].num, 4);
  EXPECT_EQ(lines("_3d.conn")[0], "1 8 8 3");
}

// A collapsed record of one node on a quadratic type is taken for a
// tetrahedron by its unread positions: it holds fewer nodes than that
// shape, so it is passed over (the shell took the deck numbers left in
// those positions as node slots and read past the node table).
TEST_F(Deck, AnElementHoldingFewerNodesThanItsShapeIsPassedOver) {
  // In the element line the ninth field is the node count, 1, and the eleventh the element number,
  // 4, both named in the message. That line is the tenth of the deck, counted from /COM.
  const std::string text =
      "/COM,ANSYS RELEASE 5.4\n"
      "ET,1,95\n"
      "NBLOCK,6,SOLID\n"
      "(3i8,6e20.13)\n"
      "       1       0       0 0.0000000000000E+00 0.0000000000000E+00 0.0000000000000E+00\n"
      "       2       0       0 1.0000000000000E+00 0.0000000000000E+00 0.0000000000000E+00\n"
      "N,R5.3,LOC,      -1,\n"
      "EBLOCK,19,SOLID\n"
      "(19i8)\n"
      "       1       1       1       1       0       0       0       0       1       0       4"
      "       0\n"
      "      -1\n";
  read(text);
  EXPECT_TRUE(said("line 10: element 4 holds 1 nodes, its shape 4; passed over")) << out;
  EXPECT_EQ(data.num_elem, 0);
}

TEST_F(Deck, CutSurfaceComponentExpandsRuns) {
  kt::BrickRow row;
  // A negative entry ends a run begun by the entry before it: 3, -6, 10 means 3 to 6 and then 10,
  // so three entries give five nodes.
  row.extra = "CMBLOCK,CUT_SURF,NODE,       3\n(8i10)\n         3        -6        10\n";
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
  std::vector<int> numbers;
  // The component holds slots, so each goes back through the node table to its deck number.
  for (int i = 0; i < data.num_cm; ++i) numbers.push_back(trn_nodes(&data)[trn_cm(&data)[i]].node);
  EXPECT_EQ(numbers, (std::vector<int>{3, 4, 5, 6, 10}));
  // Another name is passed over unless asked for.
  row.extra = "CMBLOCK,SKIN,NODE,       2\n(8i10)\n         1        2\n";
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1);
  EXPECT_EQ(data.num_cm, 0);
  ASSERT_EQ(read(kt::brick_row_deck(row), {"SKIN"}), 1);
  EXPECT_EQ(data.num_cm, 2);
}

TEST_F(Deck, UniformTemperature) {
  kt::BrickRow row;
  // A value that is not a number sets no temperature, so no file is written.
  row.extra = "BFUNIF,TEMP,_TINY\n";
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
  EXPECT_FALSE(has("_temperature.mrp"));
  row.extra = "BFUNIF,TEMP,20\n";
  row.numoff = false;  // 200 slots, 12 of them holding nodes
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
  elcHandle* m = response("_temperature.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->num_nodes, 12);
  EXPECT_EQ(m->node_resp_code[0], 200);
  for (int i = 0; i < m->num_nodes; ++i) {
    // real_resp tells nodes with a value from those without. Under a uniform temperature each
    // listed node has one.
    EXPECT_EQ(m->node_resp[i].real_resp, 1);
    EXPECT_EQ(m->node_resp[i].resp_value[0], 20.0f);
  }
  mrpFreeRep(m);
}

TEST_F(Deck, DisplacementsForcesAndLoadCases) {
  kt::BrickRow row;
  // Node 99 is not among the deck's 12, and its D line does not fail the read. The two D lines for
  // node 1 meet in one entry, 0.5 in x and 0.25 in z.
  row.extra = "D,1,UX,0.5\nD,1,UZ,0.25\nD,99,UX,1\nF,12,FZ,3\n";
  // Each holds a deck node number, a found mark and a force. For a node it finds, the read
  // replaces the number by the slot and sets the mark to 1; a node it does not find keeps its
  // number, 99, and gets -1.
  NodeForceData in{12, 0, {0, 0, 3}}, outside{99, 0, {1, 0, 0}};
  LoadCaseData lc{4, 2, {in, outside}};
  ASSERT_EQ(read(kt::brick_row_deck(row), {}, {lc}), 1) << out;
  EXPECT_EQ(cases[0].forces[0].node_fnd, 1);
  EXPECT_EQ(trn_nodes(&data)[cases[0].forces[0].node_id].node, 12);
  EXPECT_EQ(cases[0].forces[1].node_fnd, -1);
  EXPECT_EQ(cases[0].forces[1].node_id, 99);
  elcHandle* m = response("_disp_bc.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->extrapolate, 1);
  EXPECT_EQ(m->node_resp[0].real_resp, 1);
  EXPECT_EQ(m->node_resp[0].resp_value[0], 0.5f);
  EXPECT_EQ(m->node_resp[0].resp_value[2], 0.25f);
  EXPECT_EQ(m->node_resp[1].real_resp, 0);
  mrpFreeRep(m);
}

TEST_F(Deck, ShellPressureIsNegatedOnFaceOne) {
  const std::string text =
      "/COM,ANSYS RELEASE 5.4\n"
      "ET,1,63\n"
      "NBLOCK,6,SOLID\n(3i8,6e20.13)\n"
      "       1       0       0 0.0 0.0 0.0\n"
      "       2       0       0 1.0 0.0 0.0\n"
      "       3       0       0 1.0 1.0 0.0\n"
      "       4       0       0 0.0 1.0 0.0\n"
      "N,R5.3,LOC,     -1,\n"
      "EBLOCK,19,SOLID\n(19i9)\n"
      "        1        1        1        1        0        0        0        0        4        0        7        1        2        3        4\n"
      "       -1\n"
      "SFE,       7,       3,PRES, 1, R5.0\n"
      "  5.0  5.0  5.0  5.0\n";
  ASSERT_EQ(read(text), 1) << out;
  EXPECT_TRUE(said("1 quadrilaterals, 0 triangles\n")) << out;
  // The corners 1 2 3 4 are written as slots 0 3 2 1: the first stays in place and the rest are
  // reversed.
  EXPECT_EQ(lines("_2d.conn")[1], "7 4 0 3 2 1");
  // Shells have no element class in the nodal files: left out, said so.
  EXPECT_TRUE(said("ERROR: element with type (2)\n"));
  const std::string sfe = side("_sfe.mrp");
  // Unlike the connectivity file, the pressure file keeps the corners in deck order, 0 1 2 3. The
  // pressure of 5 appears below as -5 at the four corners.
  ASSERT_EQ(sfe.rfind("%+ element surface pressure\n1 4 0 1 0 0\n1 0 3 4 0 1 2 3\n", 0), 0u) << sfe;
  EXPECT_NE(sfe.find("7\n1  4  1\n              -5               -5               -5               -5 \n"),
            std::string::npos)
      << sfe;
  elcHandle* m = response("_sfe.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->elem_resp_code[0], 7);
  EXPECT_EQ(m->elem_resp[0].resp_value[2][0], -5.0f);
  mrpFreeRep(m);
}

TEST_F(Deck, MaterialTablesShareOneTemperatureList) {
  kt::BrickRow row;
  // The temperatures of the tables merge into 0, 50, 100. EX is 200 at 0 and 100 at 100, so it
  // gets 150 at 50; EY has one value, given at 50, which also serves at 0 and 100. XYZ leaves no
  // entry in the material file.
  row.extra =
      "MPTEMP,R5.0, 2, 1, 0.0, 100.0\n"
      "MPDATA,R5.0, 2,EX  , 1, 1, 200.0, 100.0\n"
      "MPTEMP,R5.0, 1, 1, 50.0\n"
      "MPDATA,R5.0, 1,EY  , 1, 1, 7.0\n"
      "MPTEMP,R5.0, 1, 1, 50.0\n"
      "MPDATA,R5.0, 1,XYZ , 1, 1, 7.0\n";
  ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
  const std::string mat = kt::read_file(deck + "_mat_1");
  EXPECT_EQ(mat,
            "Material:  1  ansys_mat_1  ORTHOLE\n"
            "CS_NUM 0\n"
            "TEMP 3\n0 50 100 \n"
            "EX 3\n200 150 100 \n"
            "EY 3\n7 7 7 \n");
  EXPECT_TRUE(said("Saving material 1 to file: " + deck + "_mat_1\n"));
}

// Hostile and cut decks: each refused part is named with the deck's line;
// reading goes on and nothing outside the deck's arrays is touched.
struct Hostile {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* name;
  std::string extra;      // lines after the elements of a one-brick deck
  const char* message;
  int result;
};

// gtest finds this by argument type when it reports a parameter; without it the struct would be
// shown as raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// The first base reads decks and checks the outcome, the second supplies GetParam.
class DeckHostile : public kt::DeckTest, public testing::WithParamInterface<Hostile> {};

TEST_P(DeckHostile, RefusedCleanly) {
  const Hostile& h = GetParam();
  kt::BrickRow row;
  row.bricks = 1;
  row.extra = h.extra;
  EXPECT_EQ(read(kt::brick_row_deck(row)), h.result) << out;
  EXPECT_TRUE(said(h.message)) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, DeckHostile,
    testing::Values(
        Hostile{"mpdata_first", "MPDATA,R5.0, 2,EX  , 1, 1, 200.0, 100.0\n",
                "line 20: material data without its temperatures refused", 1},
        Hostile{"mptemp_location", "MPTEMP,R5.0, 2, 2, 0.0, 100.0\n",
                "line 20: temperature location outside its table refused", 1},
        Hostile{"mptemp_length", "MPTEMP,R5.0, 2000000000, 1, 0.0\n",
                "line 20: temperature table of length 2000000000 refused", 1},
        Hostile{"sfe_face", "SFE,1,9,PRES,1\n1 1 1 1\n",
                "line 20: pressure on face 9 of element 1, which has no such face, refused", 1},
        Hostile{"eblock_nodes",
                "EBLOCK,19,SOLID\n(19i9)\n 1 1 1 1 0 0 0 0 25 0 2 1 2 3 4 5 6 7 8\n -1\n",
                "line 22: element 2 has 25 nodes (1 to 20 allowed), passed over", 1},
        Hostile{"eblock_layout", "EBLOCK,17,SOLID\n(17i9)\n 1 1 1 1\n -1\n",
                "line 20: EBLOCK of 17 fields passed over", 1},
        Hostile{"element_node", "EBLOCK,19,SOLID\n(19i9)\n 1 1 1 1 0 0 0 0 8 0 2 1 2 3 4 5 6 7 99\n -1\n",
                "line 22: element 2 names node 99, which is not in the deck; passed over", 1},
        Hostile{"cmblock_run", "CMBLOCK,CUT_SURF,NODE, 2\n(8i10)\n 1 -2000000000\n",
                "line 22: component run beyond the deck's nodes refused", 1},
        Hostile{"cmblock_reversed", "CMBLOCK,CUT_SURF,NODE, 2\n(8i10)\n 5 -2\n",
                "line 22: component run beyond the deck's nodes refused", 1},
        Hostile{"cmblock_repeated_runs", "CMBLOCK,CUT_SURF,NODE, 6\n(8i10)\n 1 -8 1 -8 1 -8\n",
                "line 22: component run beyond the deck's nodes refused", 1},
        Hostile{"cmblock_count", "CMBLOCK,CUT_SURF,NODE, -4\n", "component with a negative count refused", 1},
        Hostile{"long_line", std::string(200000, '7') + "\nBF,1,HEAT,1\n", "HEAT not a temperature body force", 1},
        Hostile{"big_numbers", "D,99999999999999,UX,1\nF,1,FX,1e999\nSFE,1,1,PRES,1\n", "1 bricks", 1},
        Hostile{"type_unknown", "ET,2,181\nEBLOCK,19,SOLID\n(19i9)\n 1 2 1 1 0 0 0 0 8 0 2 1 2 3 4 5 6 7 8\n -1\n",
                "Element type 181 not translated", 1}),
    [](const testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

TEST_F(Deck, CutAndEmptyDecksAnswerZero) {
  const std::string whole = kt::brick_row_deck(kt::BrickRow());
  const size_t cut = whole.find("EBLOCK");
  // The cut falls inside the first element line, so the nodes are there but no complete element
  // is.
  ASSERT_EQ(read(whole.substr(0, cut + 30)), 0);
  EXPECT_TRUE(said("part.cdb: no element of the deck was accepted")) << out;
  EXPECT_EQ(read(""), 0);
  // Cut inside the second element: the first one is read.
  ASSERT_EQ(read(whole.substr(0, whole.find("\n", whole.find("EBLOCK") + 20) + 1 + 172 + 50)), 1) << out;
  EXPECT_EQ(data.num_elem, 1);
}

TEST_F(Deck, NodeNumbersFarAboveTheCountGiveTheSameFiles) {
  // Side files name node slots, so a deck numbered from 1 and the same deck
  // numbered far above its node count (and a mix) give the same files.
  auto files = [&](int offset, int far_every) {
    kt::BrickRow row;
    row.bricks = 3;
    row.node_offset = offset;
    std::string deck = kt::brick_row_deck(row);
    if (far_every > 0) {
      // Renumber every far_every-th node of the first row only.
      const std::string from = "       1       0       0";
      const size_t at = deck.find(from);
      // Old and new text are both 24 characters, three fields of 8, so the coordinates after them
      // stay in their columns. The node changed is number 1.
      deck.replace(at, from.size(), "99999999       0       0");
      // Passes the format line, 7 characters, and eleven leading fields of 9, 99 characters, to
      // reach the corner numbers of the first brick. Its reference to node 1 has to change along
      // with the node, or the element would name a node the deck lacks.
      const size_t e = deck.find("        1", deck.find("(19i9)") + 7 + 99);
      deck.replace(e, 9, " 99999999");
    }
    // Loads on nodes 3 and 5 make the force and displacement files refer to slots too. The
    // renumbering above touches neither node.
    deck += "F," + std::to_string(3 + offset) + ",FZ,3\nD," + std::to_string(5 + offset) + ",UX,1\n";
    EXPECT_EQ(read(deck), 1) << out;
    return side("_3d.conn") + side("_force_bc.mrp") + side("_disp_bc.mrp");
  };
  const std::string want = files(0, 0);
  // Makes sure there is real text to compare, since empty files would also be equal.
  EXPECT_NE(want.find("\n0 0 0 0\n"), std::string::npos) << want;
  EXPECT_EQ(files(90000000, 0), want);
  // Node 99999999 stands first in the deck and keeps slot 0, so slots follow the order of the deck
  // and not the size of the numbers.
  EXPECT_EQ(files(0, 1), want);
}

TEST_F(Deck, UnwritableSideFilesAnswerZero) {
  // The reader is called directly to give its side files a prefix in a directory that does not
  // exist. out is filled by hand so that said has the messages of this call.
  deck = dir.write("part.cdb", kt::brick_row_deck(kt::BrickRow()));
  FILE* fp = std::fopen(deck.c_str(), "r");
  int r = -1;
  out = kt::echoed([&] {
    r = Trn_ReadAnsysCdb(fp, deck.c_str(), &data, 0, nullptr, 0, nullptr,
                         dir.file("missing/out").c_str());
  });
  // The deck file belongs to the caller, which opened it and closes it after the reader returns.
  std::fclose(fp);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(said("Error opening file " + dir.file("missing/out") + "_3d.conn")) << out;
  EXPECT_TRUE(said("the side files of the deck could not all be written")) << out;
}

}  // namespace

// Every pressure lands on the element's face that ANSYS numbers so: the
// corners the response file gives a face record are the distinct nodes of
// ANSYS's own face definition, for bricks and the wedges, pyramids and
// tetrahedra made of them by repeated nodes (faces collapsed to an edge or
// a point carry no pressure and are not asked for).
TEST_F(Deck, PressuresLandOnTheFacesAnsysNumbers) {
  for (const kt::AnsysShape& s : kt::kAnsysCollapsedShapes) {
    SCOPED_TRACE(s.what);
    std::vector<int> faces;
    // faces is filled along with the returned load lines, so entry i names the face behind element
    // record i of the response file.
    const std::string loads = kt::ansys_pressures_on_every_face(s.slots, &faces);
    ASSERT_EQ(read(kt::one_element_deck(185, s.slots, loads)), 1) << out;
    elcHandle* m = response("_sfe.mrp");
    ASSERT_NE(m, nullptr);
    // The pressure file has one element record per loaded face, not one per brick.
    ASSERT_EQ(m->num_elems, int(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
      const elcElemInfo& e = m->elem_info[i];
      std::set<int> got;
      // A collapsed brick repeats nodes, so a face can name one corner twice; the set drops
      // repeats and ignores corner order. Adding 1 gives back the node number only because this
      // deck's nodes run from 1 without gaps.
      for (int k = 0; k < e.num_nodes; ++k) got.insert(e.connectivity[k] + 1);  // slots from 0
      EXPECT_EQ(got, kt::ansys_face_corners(kt::kAnsysBrickFaces, s.slots, faces[i])) << "face " << faces[i];
    }
    mrpFreeRep(m);
  }
}
