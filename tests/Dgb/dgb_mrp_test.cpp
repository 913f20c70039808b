// The response-set dialog headless: the copy-back rules, the four sheets
// (what a row must hold, the truncated variants, the count checks and the
// response-code headers) and Import and Export through the caller's file
// operations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_mrp.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_results.h"
#include "Utl/utl_mem.h"
#include "dgb_testing.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

using dgb_test::Fresh;

enum {
  NAME = 2,
  NODE_VALUES = 8,
  ELEM_VALUES = 10,
  DEFINE_NODES = 11,
  DEFINE_ELEMS = 12,
  DEFINE_NODE_BCS = 13,
  DEFINE_ELEM_BCS = 14,
  SHEET = 1,
};

std::string error_print(const char* routine, const char* message) {
  return std::string("\nError occurred in dgb MRP-package, routine: ") + routine +
         "().\n\tFailing message: " + message + ".\n";
}

bool journal_has(const std::string& line) {
  return ("\n" + DgbJournal()).find("\n" + line + "\n") != std::string::npos;
}

// A record owning heap arrays as the callers make them.
struct Owned {
  dgbMRP rec{};
  ~Owned() { dgb_mrp_free(&rec); }
};

// n nodes and one Q4 element over the first four.
void fill(dgbMRP* r, int n) {
  r->num_nodes = n;
  r->nodes = (NodePoint*)utl_calloc(size_t(n), sizeof(NodePoint));
  for (int i = 0; i < n; ++i) r->nodes[i] = {i + 1, float(i), 0, 0};
  r->num_elems = 1;
  r->elems = (ElemData*)utl_calloc(1, sizeof(ElemData));
  r->elems[0] = {7, 3, 1, 4, {1, 2, 3, 4}};
}

// Queues node rows (id, x, y, z; empty texts leave the cell empty).
void node_rows(const std::vector<std::vector<std::string>>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) DgbAnswerCell(SHEET, int(r + 1), int(c + 1), rows[r][c].c_str());
}

const DgbRespName codes[] = {{"NO_RESP", -1}, {"ALL_RESP", 0}, {"DISPL_X", 1}, {"DISPL_Y", 2},
                             {"TEMPERATURE", 200}};

TEST(DgbMRP, AcceptWithoutNodesOrElements) {
  Fresh fresh;
  struct Case {
    int nodes;
    const char* message;
    const char* print;
  } cases[] = {{0, "Nodes not defined", "No nodes defined!"},
               {-1, "Elements not defined", "No elements defined!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Owned o;
    if (c.nodes < 0) {
      fill(&o.rec, 4);
      utl_free(o.rec.elems);
      o.rec.elems = nullptr;  // freed: the record has no element
      o.rec.num_elems = 0;
    }
    DgbAnswerButton("Accept");
    DgbAnswerButton("Acknowledge");
    int r = -1;
    const std::string out = kt::echoed([&] { r = DgbBlockingMRP(&o.rec); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(out, error_print("MapDgbLocalToDgbMRP", c.print));
    EXPECT_TRUE(journal_has(std::string("  ") + c.message)) << DgbJournal();
    EXPECT_EQ(o.rec.created, 0);
  }
}

TEST(DgbMRP, NodesAndElementsFromTheSheets) {
  Fresh fresh;
  Owned o;
  DgbAnswerItem(NAME, std::string(120, 'n').c_str());  // names of any length
  DgbAnswerItem(DEFINE_NODES, "");
  node_rows({{"1", "0.5", "1", "2"},
             {"", "9", "9", "9"},  // no id: skipped
             {"4"},                // only an id: at the origin
             {"5", "", "3", ""}});
  DgbAnswerButton("Accept");
  DgbAnswerItem(DEFINE_ELEMS, "");
  // Rows: id, type, material, then the nodes.
  struct Row {
    std::vector<std::string> cells;
    bool kept;
  };
  std::vector<Row> rows = {
      {{"1", "3", "1", "1", "4", "5", "1"}, true},   // Q4 with four nodes
      {{"2", "3", "1", "1", "4", "5"}, false},       // Q4 with three
      {{"3", "10", "2"}, true},                      // B20: all twenty below
      {{"4", "10", "2"}, false},                     // B20 with nineteen
      {{"5", "0", "1", "1", "4"}, false},            // no such type
      {{"6", "25", "1", "1", "4", "5", "1"}, false}, // no such type
      {{"7", "11", "1"}, false},                     // B27: more nodes than columns
      {{"", "3", "1", "1", "4", "5", "1"}, false},   // no id
  };
  for (int k = 0; k < 20; ++k) rows[2].cells.push_back(std::to_string(k + 1));
  for (int k = 0; k < 19; ++k) rows[3].cells.push_back(std::to_string(k + 1));
  for (int k = 0; k < 27; ++k) rows[6].cells.push_back(std::to_string(k + 1));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].cells.size() && c < 23; ++c)
      if (!rows[r].cells[c].empty())
        DgbAnswerCell(SHEET, int(r + 1), int(c + 1), rows[r].cells[c].c_str());
  DgbAnswerItem(SHEET, "2");  // the TYPE header explains the codes
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Accept");
  DgbAnswerItem(15, "1");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingMRP(&o.rec), 1);
  EXPECT_TRUE(journal_has("  10 -> 20-node brick element"));
  EXPECT_EQ(o.rec.created, 1);
  EXPECT_EQ(std::string(o.rec.name), std::string(120, 'n'));
  EXPECT_EQ(o.rec.extrapolate, 1);
  ASSERT_EQ(o.rec.num_nodes, 3);
  EXPECT_EQ(o.rec.nodes[0].id, 1);
  EXPECT_FLOAT_EQ(o.rec.nodes[0].z, 2.0f);
  EXPECT_EQ(o.rec.nodes[1].id, 4);
  EXPECT_FLOAT_EQ(o.rec.nodes[1].x, 0.0f);
  EXPECT_FLOAT_EQ(o.rec.nodes[1].y, 0.0f);
  EXPECT_FLOAT_EQ(o.rec.nodes[1].z, 0.0f);
  EXPECT_FLOAT_EQ(o.rec.nodes[2].y, 3.0f);
  ASSERT_EQ(o.rec.num_elems, 2);
  EXPECT_EQ(o.rec.elems[0].id, 1);
  EXPECT_EQ(o.rec.elems[0].num_nodes, 4);
  EXPECT_EQ(o.rec.elems[1].id, 3);
  EXPECT_EQ(o.rec.elems[1].num_nodes, 20);
  EXPECT_EQ(o.rec.elems[1].conn[19], 20);
  EXPECT_EQ(o.rec.node_values, nullptr);  // no values asked for
}

TEST(DgbMRP, FiftyEntriesOpenTheTruncatedSheets) {
  struct Case {
    int nodes;
    int item;
    const char* title;
  } cases[] = {
      {49, DEFINE_NODES, "dialog Define MRP Nodes"},
      {50, DEFINE_NODES, "dialog MRP Nodes - truncated list"},
      {49, DEFINE_NODE_BCS, "dialog Define MRP Node BC Values"},
      {50, DEFINE_NODE_BCS, "dialog MRP Node BC Values - truncated list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh fresh;
    Owned o;
    fill(&o.rec, c.nodes);
    DgbAnswerItem(c.item, "");
    DgbAnswerButton("Clear");  // only the editable sheet has it
    DgbAnswerButton(c.nodes < 50 ? "Cancel" : "Dismiss - do not edit");
    DgbAnswerButton("Cancel");
    EXPECT_EQ(DgbBlockingMRP(&o.rec), 0);
    EXPECT_TRUE(journal_has(c.title)) << DgbJournal();
    EXPECT_EQ(journal_has("  no button Clear"), c.nodes >= 50);
    EXPECT_EQ(journal_has("  rows shown " + std::to_string(c.nodes < 50 ? c.nodes : 50)), true);
  }
}

TEST(DgbMRP, NodeValueSheet) {
  DgbSetRespNames(codes, 5);
  Fresh fresh;
  Owned o;
  fill(&o.rec, 4);
  o.rec.created = 1;
  o.rec.num_node_values = 2;
  o.rec.node_resp_codes = (int*)utl_calloc(2, sizeof(int));
  o.rec.node_resp_codes[0] = 1;
  o.rec.node_resp_codes[1] = 2;
  o.rec.node_values = (NodeValues*)utl_calloc(4, sizeof(NodeValues));
  for (int i = 0; i < 4; ++i) o.rec.node_values[i] = {i + 1, 1, {float(i), -float(i)}};

  // The current count: the codes' names head the columns.
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingMRP(&o.rec), 0);
  EXPECT_TRUE(journal_has("  columns 3"));
  EXPECT_TRUE(journal_has("  header 2 DISPL_X"));
  EXPECT_TRUE(journal_has("  header 3 DISPL_Y"));

  // Raised to 3: four columns, every value header "PICK BC".
  DgbJournalClear();
  DgbAnswerItem(NODE_VALUES, "3");
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingMRP(&o.rec), 0);
  EXPECT_TRUE(journal_has("  columns 4"));
  for (int c = 2; c <= 4; ++c) EXPECT_TRUE(journal_has("  header " + std::to_string(c) + " PICK BC"));

  // Lowered below the current count: the current count stays.
  DgbJournalClear();
  DgbAnswerItem(NODE_VALUES, "1");
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingMRP(&o.rec), 0);
  EXPECT_TRUE(journal_has("  columns 3"));

  // One node id removed: refused, nothing changed.
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerCell(SHEET, 2, 1, "");
  DgbAnswerCell(SHEET, 1, 2, "55");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  int r = -1;
  std::string out = kt::echoed([&] { r = DgbBlockingMRP(&o.rec); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(out, error_print("DefineNodeValuesCallback", "Error in number of nodes ") +
                     "Error in number of nodes \n");
  EXPECT_FLOAT_EQ(o.rec.node_values[0].resp_value[0], 0.0f);

  // A third value with its code picked from the list on the header.
  DgbAnswerItem(NODE_VALUES, "3");
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  UgnSetScrollListAnswer(4);  // TEMPERATURE
  DgbAnswerItem(SHEET, "4");
  for (int i = 1; i <= 4; ++i) DgbAnswerCell(SHEET, i, 4, std::to_string(100 + i).c_str());
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  out = kt::echoed([&] { r = DgbBlockingMRP(&o.rec); });
  EXPECT_EQ(r, 1);
  ASSERT_EQ(o.rec.num_node_values, 3);
  EXPECT_EQ(o.rec.node_resp_codes[2], 200);
  EXPECT_EQ(o.rec.node_resp_codes[1], -1);  // "PICK BC" left standing
  EXPECT_EQ(out, error_print("Resp_Code", "pick appropriate response code") +
                     error_print("Resp_Code", "pick appropriate response code"));
  EXPECT_FLOAT_EQ(o.rec.node_values[3].resp_value[2], 104.0f);
  EXPECT_FLOAT_EQ(o.rec.node_values[3].resp_value[1], -3.0f);

  // More than a record holds: refused before any sheet opens.
  DgbJournalClear();
  DgbAnswerItem(NODE_VALUES, "26");
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerButton("Cancel");
  out = kt::echoed([&] { DgbBlockingMRP(&o.rec); });
  EXPECT_EQ(out, error_print("DefineNodeValuesCallback", "more than 25 BCs per node"));
  EXPECT_FALSE(journal_has("dialog Define MRP Node BC Values"));
}

TEST(DgbMRP, ValueSheetsNeedTheirEntitiesFirst) {
  Fresh fresh;
  Owned o;
  DgbAnswerItem(DEFINE_NODE_BCS, "");
  DgbAnswerItem(DEFINE_ELEM_BCS, "");
  DgbAnswerButton("Cancel");
  const std::string out = kt::echoed([&] { EXPECT_EQ(DgbBlockingMRP(&o.rec), 0); });
  EXPECT_EQ(out, error_print("DefineNodeValuesCallback", "Define Node Info First") +
                     error_print("DefineElemValuesCallback", "Define Elem Info First"));
}

TEST(DgbMRP, ElementValueGroups) {
  DgbSetRespNames(codes, 5);
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;  // elem id, node, value
    bool accepted;
    std::string print;
  } cases[] = {
      {"a whole group", {{"7", "1", "1"}, {"7", "2", "2"}, {"7", "3", "3"}, {"7", "4", "4"}}, true, ""},
      {"ids that disagree",
       {{"7", "1", "1"}, {"7", "2", "2"}, {"8", "3", "3"}, {"7", "4", "4"}},
       false,
       error_print("ElemValuesAcceptCallback", "inconsistent element id") + "Element 7 and 8 do not match"},
      {"a blank id inside the group",
       {{"7", "1", "1"}, {"", "2", "2"}, {"7", "3", "3"}, {"7", "4", "4"}},
       false,
       error_print("ElemValuesAcceptCallback", "blank element id record")},
      {"no such element",
       {{"9", "1", "1"}, {"9", "2", "2"}, {"9", "3", "3"}, {"9", "4", "4"}},
       false,
       error_print("ElemValuesAcceptCallback", "no element of this id")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh fresh;
    DgbAnswerItem(ELEM_VALUES, "1");
    DgbAnswerItem(DEFINE_ELEM_BCS, "");
    DgbAnswerButton("Clear");
    UgnSetScrollListAnswer(2);  // DISPL_X
    DgbAnswerItem(SHEET, "3");
    node_rows(c.rows);
    DgbAnswerButton("Accept");
    DgbAnswerButton("Accept");
    Owned o;
    fill(&o.rec, 4);
    int r = -1;
    const std::string out = kt::echoed([&] { r = DgbBlockingMRP(&o.rec); });
    ASSERT_EQ(r, 1);
    EXPECT_TRUE(journal_has("  columns 3"));
    if (c.accepted) {
      EXPECT_EQ(out, "");
      ASSERT_EQ(o.rec.num_elem_values, 1);
      EXPECT_EQ(o.rec.elem_resp_codes[0], 1);
      EXPECT_EQ(o.rec.elem_values[0].elem_id, 7);
      EXPECT_EQ(o.rec.elem_values[0].real_resp, 1);
      EXPECT_FLOAT_EQ(o.rec.elem_values[0].resp_value[3][0], 4.0f);
    } else {
      EXPECT_EQ(out, c.print + error_print("DefineElemValuesCallback", "Error in number of elements ") +
                         "Error in number of elements \n");
      EXPECT_EQ(o.rec.num_elem_values, 0);
      EXPECT_EQ(o.rec.elem_values, nullptr);
    }
  }
}

// The caller's file operations: the record as text, one number a line.
int write_rec(const char* file, const char* name, dgbMRP* r) {
  FILE* fp = std::fopen(file, "w");
  if (!fp) return 0;
  std::fprintf(fp, "%s %d %d\n", name, r->num_nodes, r->num_elems);
  for (int i = 0; i < r->num_nodes; ++i) std::fprintf(fp, "%d %g\n", r->nodes[i].id, r->nodes[i].x);
  std::fclose(fp);
  return 1;
}
std::string read_name;
int read_rec(const char* file, const char* name, dgbMRP* r) {
  read_name = name;
  FILE* fp = std::fopen(file, "r");
  int n = 0, e = 0;
  char word[64] = {};
  if (!fp || std::fscanf(fp, "%63s %d %d", word, &n, &e) != 3 || n < 1) {
    if (fp) std::fclose(fp);
    r->created = 0;
    return 0;
  }
  if (r->nodes) utl_free(r->nodes);
  r->nodes = (NodePoint*)utl_calloc(size_t(n), sizeof(NodePoint));
  for (int i = 0; i < n; ++i)
    if (std::fscanf(fp, "%d %f", &r->nodes[i].id, &r->nodes[i].x) != 2) break;
  std::fclose(fp);
  r->num_nodes = n;
  r->created = 1;
  return 1;
}

TEST(DgbMRP, ImportAndExport) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string out_file = dir.file("out.mrp"), empty = dir.write("empty.mrp", "");
  Owned o;
  fill(&o.rec, 4);
  o.rec.nodes[2].x = 2.5f;
  // Export, then Cancel: the file holds the set.
  UgnSetFileBoxName(out_file.c_str());
  DgbAnswerItem(NAME, "exported");
  DgbAnswerButton("Export");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingMRP(&o.rec, read_rec, write_rec), 0);
  EXPECT_EQ(kt::read_file(out_file), "exported 4 1\n1 0\n2 1\n3 2.5\n4 3\n");
  EXPECT_STREQ(UgnFileBoxLastExt(), "mrp");

  // Import into an empty record: shown, accepted under the file's name.
  Owned in;
  UgnSetFileBoxName(out_file.c_str());
  DgbAnswerButton("Import");
  DgbAnswerItem(DEFINE_ELEMS, "");
  node_rows({{"1", "3", "1", "1", "2", "3", "4"}});
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingMRP(&in.rec, read_rec, write_rec), 1);
  EXPECT_EQ(read_name, "out.mrp");
  EXPECT_TRUE(journal_has("  [4] 4")) << DgbJournal();
  ASSERT_EQ(in.rec.num_nodes, 4);
  EXPECT_FLOAT_EQ(in.rec.nodes[2].x, 2.5f);

  // A file with no set: the console says so and the dialog keeps its values.
  Owned none;
  UgnSetFileBoxName(empty.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Cancel");
  const std::string out = kt::echoed([&] { DgbBlockingMRP(&none.rec, read_rec, write_rec); });
  EXPECT_EQ(out, "MRP not created; no data in file\n");

  // Export with no nodes: the message, an empty file, the dialog stays.
  const std::string no_set = dir.file("none.mrp");
  UgnSetFileBoxName(no_set.c_str());
  DgbAnswerButton("Export");
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Cancel");
  kt::echoed([&] { EXPECT_EQ(DgbBlockingMRP(&none.rec, read_rec, write_rec), 0); });
  EXPECT_EQ(kt::read_file(no_set), "");
  EXPECT_TRUE(journal_has("  Nodes not defined"));
}

}  // namespace
