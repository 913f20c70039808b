// The response-code table, its labels and the per-analysis-type tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pos/resp_codes.h"

namespace {

// Pins down the response-code tables that the rest of Pos indexes by position: the text for a
// code, the order of the master table, the code list of each analysis type, and the slot where
// each stored value sits. Each expected list is written out here in full, so adding or moving a
// code in a table must be matched here. The per-type lists are also checked against the master
// table and against each other, because a name, its code and its slot are kept in separate arrays.
struct Label {
  int code;
  int long_str;
  const char* text;
};

TEST(PosRespString, LabelsOfTheCodes) {
  // Codes 33 and 201 fall in gaps of the numbering and get the error text. Code 0 gets it too
  // although it has a table entry, while -1 has labels of its own. The space at the end of
  // "Effective Stress " is part of the label.
  const Label cases[] = {
      {47, 0, "vonMises"},          {47, 1, "von Mises Stress"},
      {200, 0, "TEMP"},             {200, 1, "Temperature"},
      {60, 1, "Effective Stress "}, {60, 0, "EFF_SR"},
      {0, 0, "Bad response code given"}, {0, 1, "Bad response code given"},
      {-1, 1, "No response code given"}, {-1, 0, "NO_RESP"},
      {90, 1, "Normal displacement on crack surface"}, {105, 0, "USUM"},
      {33, 0, "Bad response code given"}, {201, 1, "Bad response code given"},
  };
  for (const Label& c : cases)
    EXPECT_STREQ(pos_RespString(c.code, c.long_str), c.text) << c.code << " " << c.long_str;
}

TEST(PosRespString, OneBufferOverwrittenByTheNextCall) {
  const char* first = pos_RespString(1, 0);
  // The text must be copied before the second call overwrites it. The later EXPECT_EQ on the two
  // pointers compares addresses, which shows that both calls return the same buffer.
  const std::string kept = first;
  const char* second = pos_RespString(2, 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(kept, "DISPL_X");
  EXPECT_STREQ(second, "Displacement in the Y-direction");
}

TEST(PosRespCodes, TableHoldsTheCodesInOrder) {
  const int codes[] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                       15, 20, 21, 22, 23, 24, 25, 30, 31, 32, 40, 41, 42, 45, 46, 47,
                       50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63, 64, 70, 71, 72,
                       73, 74, 75, 80, 81, 82, 90, 91, 92, 100, 101, 102, 105, 200};
  const int n = sizeof codes / sizeof codes[0];
  ASSERT_EQ(n, 62);
  ASSERT_EQ(num_resp_code_table, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(resp_code_table[i].resp_code, codes[i]) << i;
    EXPECT_STREQ(resp_code_list[i], resp_code_table[i].resp) << i;
    // The short label is the table's name except for two codes.
    if (codes[i] != 0 && codes[i] != 47 && codes[i] != 200) {
      EXPECT_STREQ(pos_RespString(codes[i], 0), resp_code_table[i].resp) << codes[i];
    }
  }
  // The name list has one entry more than the table, a null that ends it.
  EXPECT_EQ(resp_code_list[n], nullptr);
  // Entries 31 and 61 are codes 47 and 200, whose short labels "vonMises" and "TEMP" differ from
  // these table names.
  EXPECT_STREQ(resp_code_table[31].resp, "VON_MISES");
  EXPECT_STREQ(resp_code_table[61].resp, "TEMPERATURE");
}

// Copies exactly num_responses codes, so a closing -1 shows up in the result only when the count
// includes it.
std::vector<int> codes_of(const posRespDesc& d) {
  return std::vector<int>(d.resp_code, d.resp_code + d.num_responses);
}

TEST(PosRespCodes, RecordOrdersOfTheAnalysisTypes) {
  const std::vector<int> bem = {1,  2,  3,  7,  8,  9,  20, 21, 22, 23, 24,
                                25, 30, 31, 32, 45, 46, 47, 40, 90, 105, -1};
  const std::vector<int> fem = {1, 2, 3, 10, 11, 12, 20, 21, 22, 23, 24, 25, 30, 31, 32, 200, 105, -1};
  const std::vector<int> stags = {1,  2,  3,  4,  5,  6,  50, 51, 52, 53,
                                  54, 55, 56, 57, 60, 61, 62, 63, 64, -1};
  // Here the count stops at 12 codes and the -1 lies just behind them, at index 12. The other
  // three lists count their -1.
  const std::vector<int> abaqus = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15};
  const std::vector<int>* rows[POS_NUM_ANAL_TYPES] = {&bem, &fem, &stags, &abaqus, &abaqus};
  // The analysis type is not the row number: rows 3 and 4 both carry type 4 and share one code
  // list.
  const int types[POS_NUM_ANAL_TYPES] = {0, 1, 2, 4, 4};
  for (int t = 0; t < POS_NUM_ANAL_TYPES; ++t) {
    for (const posRespDesc* d : {&posRespData[t], &posRespDefCon[t]}) {
      EXPECT_EQ(d->anal_type, types[t]) << t;
      EXPECT_EQ(codes_of(*d), *rows[t]) << t;
    }
    // Names and codes agree with the code table.
    for (int k = 0; k < posRespData[t].num_responses; ++k)
      EXPECT_STREQ(posRespData[t].responses[k], pos_RespCodeName(posRespData[t].resp_code[k]))
          << t << " " << k;
  }
  // The line plot's BEM list goes on with the query point.
  EXPECT_EQ(posRespLP[0].num_responses, 25);
  // The -1 stays at index 21 and the three added codes follow at 22 to 24, which makes 25. A
  // reader of this list must go by the count and not stop at -1.
  std::vector<int> lp = bem;
  lp.insert(lp.end(), {100, 101, 102});
  EXPECT_EQ(codes_of(posRespLP[0]), lp);
  EXPECT_EQ(posABAQUS_CODE[12], -1);
  EXPECT_STREQ(posABAQUS[12], "NO_RESP");
}

TEST(PosRespCodes, StoredValuesAndTheirSlots) {
  const int node_counts[POS_NUM_ANAL_TYPES] = {3, 18, 6, 12, 12};
  // The 18 and 14 include the closing -1 of the element lists, so they are one more than the real
  // codes.
  const int elem_counts[POS_NUM_ANAL_TYPES] = {18, 0, 14, 0, 0};
  for (int t = 0; t < POS_NUM_ANAL_TYPES; ++t) {
    EXPECT_EQ(posNumNodeResp[t].num_resp, node_counts[t]) << t;
    EXPECT_EQ(posNumElemResp[t].num_resp, elem_counts[t]) << t;
    EXPECT_EQ(posNodeRespData[t].num_responses, node_counts[t]) << t;
    EXPECT_EQ(posElemRespData[t].num_responses, elem_counts[t]) << t;
    EXPECT_EQ(posNumNodeResp[t].anal_type, t == 3 ? 4 : t);
  }
  EXPECT_EQ(codes_of(posElemRespData[0]),
            (std::vector<int>{7, 8, 9, 20, 21, 22, 23, 24, 25, 30, 31, 32, 45, 46, 47, 40, 90, -1}));
  EXPECT_EQ(codes_of(posElemRespData[2]),
            (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63, 64, -1}));
  // Every stored code sits at the slot its index table gives; the BEM
  // table goes on with the record-only codes.
  const int rows[POS_NUM_ANAL_TYPES] = {24, 17, 19, 12, 12};
  for (int t = 0; t < POS_NUM_ANAL_TYPES; ++t) {
    const PosRespIndex& ix = posNodeRespIndex[t];
    ASSERT_EQ(ix.num_index, rows[t]) << t;
    for (int i = 0; i < ix.num_index; ++i) {
      const PosRespCodeIndex r = ix.resp_index[i];
      const posRespDesc& node = posNodeRespData[t];
      const posRespDesc& elem = posElemRespData[t];
      // The index is compared with the count first, so a slot beyond the shorter list is never
      // read. Node and element values are numbered separately from 0, hence the same slot can be
      // right in either list.
      const bool in_node = r.index < node.num_responses && node.resp_code[r.index] == r.resp_code;
      const bool in_elem = r.index < elem.num_responses && elem.resp_code[r.index] == r.resp_code;
      // Rows 20 to 23 of the first table map to slots 17 to 20. Slot 17 is where the element list
      // has its -1, so these codes cannot be found in the lists and are checked by arithmetic.
      if (t == 0 && i >= 20)
        EXPECT_EQ(r.index, i - 3) << r.resp_code;
      else
        EXPECT_TRUE(in_node || in_elem) << t << " code " << r.resp_code << " slot " << r.index;
    }
  }
  EXPECT_EQ(pos_BEMRespPosition(USUM), 20);
  EXPECT_EQ(pos_BEMRespPosition(Z_COORD), 19);
  EXPECT_EQ(pos_BEMRespPosition(TRACT_X), 0);
  // Slot 0 is a valid answer, as TRACT_X shows, so a code without a slot is reported as -1.
  EXPECT_EQ(pos_BEMRespPosition(ROT_X), -1);
}

}  // namespace
