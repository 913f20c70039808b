/*
 * Runs the deck reader with result listings lying beside the deck and checks the response files it
 * writes. Each test writes a listing, reads a generated deck, looks for the messages in the
 * output, and opens the response by its file suffix: displacements from a .dsp listing, stresses
 * from a .str one. A listing that is absent or refused gives no response, yet the deck itself
 * still reads with result 1. A response that was opened belongs to the test, which frees it with
 * mrpFreeRep.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "support/ansys_decks.h"
#include "trn_testing.h"

namespace {

class Listing : public kt::DeckTest {
 protected:
  // The values of the record's node numbered slot.
  static std::vector<float> at(const elcHandle* m, int slot) {
    // A node that is absent or has no real response gives an empty vector, so the comparison fails
    // cleanly instead of reading values that were never set.
    for (int i = 0; i < m->num_nodes; ++i)
      if (m->node_resp[i].node_num == slot && m->node_resp[i].real_resp)
        return std::vector<float>(m->node_resp[i].resp_value,
                                  m->node_resp[i].resp_value + m->num_fvs_per_node);
    return {};
  }
};

// The first value repeats the node number, so a row stored in the wrong slot shows up. 0.5 and
// -0.25 are exact in binary, which lets the tests compare floats for equality.
std::string dsp_lines(int from, int to) {
  std::string s;
  for (int n = from; n <= to; ++n)
    s += "    " + std::to_string(n) + "  " + std::to_string(n) + ".0  0.5  -0.25\n";
  return s;
}

TEST_F(Listing, DeckNameWithoutItsExtensionFindsTheListing) {
  kt::BrickRow row;
  row.bricks = 2;
  dir.write("plate.dsp", "PRINT DOF NODAL SOLUTION PER NODE\n\n  NODE     UX   UY   UZ\n" +
                             dsp_lines(1, 6) + "\n page 2\n  NODE  UX  UY  UZ\n" + dsp_lines(7, 12));
  // The deck is plate.cdb and the listing plate.dsp, so the extension has to be replaced and not
  // added to.
  ASSERT_EQ(read(kt::brick_row_deck(row), {}, {}, "plate.cdb"), 1) << out;
  EXPECT_TRUE(said("Opening " + dir.file("plate.dsp") + " for displacement results\n")) << out;
  elcHandle* m = response("_disp_res.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->extrapolate, 0);
  // Both pages: slot = node - 1.
  EXPECT_EQ(at(m, 0), (std::vector<float>{1, 0.5f, -0.25f}));
  EXPECT_EQ(at(m, 11), (std::vector<float>{12, 0.5f, -0.25f}));
  mrpFreeRep(m);
  // No .str listing was written, so there is no stress response.
  EXPECT_EQ(response("_stress_res.mrp"), nullptr);
}

// A "." in the folder above the deck is no part of the deck's name.
TEST_F(Listing, DeckInAFolderWithADotFindsItsListing) {
  kt::BrickRow row;
  row.bricks = 2;
  // The folder has to exist before the listing can be written into it. Cutting the path at its
  // first "." would leave "run" and miss the listing.
  std::filesystem::create_directory(dir.file("run.1"));
  dir.write("run.1/plate.dsp", "  NODE     UX   UY   UZ\n" + dsp_lines(1, 12));
  ASSERT_EQ(read(kt::brick_row_deck(row), {}, {}, "run.1/plate.cdb"), 1) << out;
  EXPECT_TRUE(said("Opening " + dir.file("run.1/plate.dsp") + " for displacement results\n")) << out;
  elcHandle* m = response("_disp_res.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(at(m, 11), (std::vector<float>{12, 0.5f, -0.25f}));
  mrpFreeRep(m);
}

TEST_F(Listing, GluedNumbersAndMissingValues) {
  kt::BrickRow row;
  row.bricks = 3;
  struct Case {
    std::string listing;
    const char* message;  // "" for none
  };
  // A closing summary line counts as one possibly missing row. In the last listing the minus after
  // 1.5E-03 begins a new number, while the minus after each E belongs to the exponent. That
  // listing must stay last, because the checks after the loop read the response it leaves behind.
  const Case cases[] = {
      {"NODE UX UY UZ\n" + dsp_lines(1, 10), ""},
      {"NODE UX UY UZ\n" + dsp_lines(1, 10) + " MAXIMUM ABSOLUTE VALUES\n",
       "Possibly (1) missing displacement values\n"},
      {"NODE UX UY UZ\n" + dsp_lines(1, 11) + "    12 1.5E-03-2.1E-02 3.0E-04\n" + dsp_lines(13, 14),
       ""},
  };
  for (const Case& c : cases) {
    // Here the extension is added to the full deck name, the other way a listing is found. Each
    // round overwrites the file.
    dir.write("part.cdb.dsp", c.listing);
    ASSERT_EQ(read(kt::brick_row_deck(row)), 1) << out;
    EXPECT_EQ(said("missing displacement values"), *c.message != 0) << out;
    if (*c.message) {
      EXPECT_TRUE(said(c.message)) << out;
    }
  }
  // The glued numbers come apart at the sign; the page reads on.
  elcHandle* m = response("_disp_res.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(at(m, 11), (std::vector<float>{1.5E-03f, -2.1E-02f, 3.0E-04f}));
  EXPECT_EQ(at(m, 12), (std::vector<float>{13, 0.5f, -0.25f}));
  mrpFreeRep(m);
}

TEST_F(Listing, NodeBeyondTheDeckRefusesTheListing) {
  // One row beyond the deck's nodes discards the whole listing: nodes 1 to 3 are good, but no
  // response is written for them either.
  dir.write("part.cdb.dsp", "NODE UX UY UZ\n" + dsp_lines(1, 3) + dsp_lines(500, 500));
  ASSERT_EQ(read(kt::brick_row_deck(kt::BrickRow())), 1) << out;
  EXPECT_TRUE(said("Maximum node id's differ in .cdb and .dsp files\n")) << out;
  EXPECT_EQ(response("_disp_res.mrp"), nullptr);
}

// One 20-node SOLID95 brick on the unit cube, nodes 1-20 in deck order.
std::string quadratic_brick_deck() {
  const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // The corners at the ends of each mid-side node, in deck order. Node 9 (k = 8) takes edge 0,
  // halfway between corners 0 and 1, at (0.5, 0, 0).
  const int edge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::string d = "/COM,ANSYS RELEASE 5.4\nET,1,95\nNBLOCK,6,SOLID\n(3i8,6e20.13)\n";
  char line[128];
  for (int k = 0; k < 20; ++k) {
    double p[3];
    for (int a = 0; a < 3; ++a)
      p[a] = k < 8 ? c[k][a] : 0.5 * (c[edge[k - 8][0]][a] + c[edge[k - 8][1]][a]);
    std::snprintf(line, sizeof line, "%8d%8d%8d %g %g %g\n", k + 1, 0, 0, p[0], p[1], p[2]);
    d += line;
  }
  // Eleven leading fields and eight corner nodes fill the 19 fields of the first line; the twelve
  // mid-side nodes follow on a line of their own.
  d += "N,R5.3,LOC,-1\nEBLOCK,19,SOLID\n(19i9)\n 1 1 1 1 0 0 0 0 20 0 1";
  for (int k = 1; k <= 8; ++k) d += " " + std::to_string(k);
  d += "\n";
  for (int k = 9; k <= 20; ++k) d += " " + std::to_string(k);
  d += "\n -1\n";
  return d;
}

TEST_F(Listing, MidSideStressesAreTheMeansOfTheirCorners) {
  // Rows are given for the eight corners alone, so any value found at a mid-side must have been
  // worked out by the reader. SX is n, SYZ 10n and SXZ 100n, which keeps the columns apart.
  std::string str = "NODE SX SY SZ SXY SYZ SXZ\n";
  for (int n = 1; n <= 8; ++n)
    str += " " + std::to_string(n) + " " + std::to_string(n) + " 0 0 0 " + std::to_string(10 * n) +
           " " + std::to_string(100 * n) + "\n";
  dir.write("part.str", str);
  ASSERT_EQ(read(quadratic_brick_deck()), 1) << out;
  EXPECT_TRUE(said("Opening " + dir.file("part.str") + " for stress results\n")) << out;
  elcHandle* m = response("_stress_res.mrp");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->elem_info[0].elem_type, 10);
  EXPECT_EQ(std::vector<int>(m->node_resp_code, m->node_resp_code + 6),
            (std::vector<int>{20, 21, 22, 23, 24, 25}));
  // A corner: SYZ and SXZ change places.
  EXPECT_EQ(at(m, 2), (std::vector<float>{3, 0, 0, 0, 300, 30}));
  // Mid-sides (slot = node - 1): edge 0-1 is slot 8, edge 7-4 slot 15,
  // edge 3-7 slot 19.
  const struct {
    // a and b are deck node numbers, one more than their slots. Slot 8 lies between nodes 1 and 2,
    // so SX is 1.5 and the last two values are 150 and 15.
    int slot, a, b;
  } mids[] = {{8, 1, 2}, {15, 8, 5}, {19, 4, 8}, {16, 1, 5}};
  for (const auto& e : mids) {
    const float sx = 0.5f * static_cast<float>(e.a + e.b);
    EXPECT_EQ(at(m, e.slot), (std::vector<float>{sx, 0, 0, 0, 100 * sx, 10 * sx})) << e.slot;
  }
  mrpFreeRep(m);
}

}  // namespace
