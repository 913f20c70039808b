// Response sets: the proposed names, editing, deleting a set in use, the
// dialog record's conversions and its export and import.
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Gbl/gbl_sim_loads_testing.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"
#include "Utl/utl_mem.h"

namespace {

using SimMRP = kt::SimLoads;

int sets() {
  int n = 0;
  gas_GetNumMRP(&n);
  return n;
}

// A dialog record of two 4-node elements (the second without nodes), five
// nodes, two node codes and one element code.
struct Record {
  std::vector<NodePoint> nodes = {{11, 0, 0, 0}, {12, 1, 0, 0}, {13, 1, 1, 0}, {14, 0, 1, 0},
                                  {15, 0, 0, 1}};
  std::vector<ElemData> elems = std::vector<ElemData>(2);
  std::vector<int> node_codes = {1, 21};
  std::vector<NodeValues> node_values = std::vector<NodeValues>(5);
  std::vector<int> elem_codes = {20};
  std::vector<ElemValues> elem_values = std::vector<ElemValues>(2);
  char name[16] = "record";
  // rec points into the vectors and the name above, so a Record must stay where it is: a copy's
  // rec would still point into the original. The vectors must not be resized either.
  dgbMRP rec{};
  Record() {
    elems[0] = {7, 18, 1, 4, {11, 12, 13, 15}};
    elems[1] = {8, 18, 1, 0, {}};
    for (int i = 0; i < 5; ++i) {
      node_values[size_t(i)].node_id = nodes[size_t(i)].id;
      node_values[size_t(i)].real_resp = 1;
      node_values[size_t(i)].resp_value[0] = 0.5f * float(i);
      node_values[size_t(i)].resp_value[1] = -3.0f - float(i);
    }
    elem_values[0].elem_id = 7;
    elem_values[0].real_resp = 1;
    // The first index is the node's place within the element, the second the response code.
    // Element 7 gets 100 to 103; the values of element 8 stay zero.
    for (int j = 0; j < 4; ++j) elem_values[0].resp_value[j][0] = 100.0f + float(j);
    rec = {0,  name, 5, 2, 2, 1, 0, 1, nodes.data(), elems.data(), node_codes.data(),
           node_values.data(), elem_codes.data(), elem_values.data()};
  }
};

// Queues the sheets of a smallest set: one node and a 2-node line on it.
void one_line_set() {
  // Answers are used in the order queued, so the sheets must be queued before the Accept of the
  // dialog that holds them: call this ahead of answer().
  DgbAnswerItem(11, "");  // "Define Nodes"
  DgbAnswerCell(1, 1, 1, "1");
  DgbAnswerButton("Accept");
  DgbAnswerItem(12, "");  // "Define Elements"
  const char* row[] = {"1", "1", "1", "1", "1"};
  for (int c = 0; c < 5; ++c) DgbAnswerCell(1, 1, c + 1, row[c]);
  DgbAnswerButton("Accept");
}

TEST_F(SimMRP, AddProposesANameByCountAndNeedsNodesAndElements) {
  for (const char* name : {"one.mrp", "two.mrp", "three.mrp"}) {
    int num = -1;
    gas_AddMRP(name, static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle))), &num);
  }
  ClsterFrame* page = open(&SimMRPMenu);
  // Accepted empty: refused by the dialog, nothing added.
  answer({});
  // The refusal puts up a notice that needs a button press of its own.
  DgbAnswerButton("Acknowledge");
  kt::echoed([&] { UikClsterAction(1, page, 0); });  // "Add MRP"
  // The number is the count of sets present, not the count plus one: three sets give MRP_3.mrp.
  EXPECT_TRUE(journal_has("  [2] MRP_3.mrp")) << DgbJournal();
  EXPECT_TRUE(journal_has("  Nodes not defined"));
  ASSERT_EQ(sets(), 3);

  one_line_set();
  answer({});
  UikClsterAction(1, page, 0);
  ASSERT_EQ(sets(), 4);
  char* name = nullptr;
  ASSERT_TRUE(gas_GetMRPfname(gbl_sim_CurrMRP(), &name));
  EXPECT_STREQ(name, "MRP_3.mrp");
  elcHandle* m = nullptr;
  ASSERT_TRUE(gas_GetMRP(gbl_sim_CurrMRP(), &m));
  EXPECT_EQ(m->num_nodes, 1);
  EXPECT_EQ(m->num_elems, 1);
  EXPECT_EQ(m->num_fvs_per_node, 0);
  EXPECT_EQ(m->num_fvs_per_elem, 0);
  one_line_set();
  answer({{2, "two.mrp"}});
  UikClsterAction(1, page, 0);
  // The sheets are filled in this time, so the taken name is the sole reason for the refusal.
  EXPECT_EQ(last_message(), "<two.mrp> exists; MRP not created ");
  EXPECT_EQ(sets(), 4);
}

TEST_F(SimMRP, ConversionLeavesOutElementsWithoutNodes) {
  Record r;
  gasMRPTB entry{};
  MapDgbToGasMRP(&r.rec, &entry);
  ASSERT_NE(entry.mrp, nullptr);
  EXPECT_STREQ(entry.fname, "record");
  EXPECT_EQ(entry.mrp->num_nodes, 5);
  // Element 8 has no nodes and is dropped, so two elements become one. Node 14, which no element
  // uses, is kept, so the node count is still 5.
  ASSERT_EQ(entry.mrp->num_elems, 1);
  EXPECT_EQ(entry.mrp->elem_info[0].elem_num, 7);
  EXPECT_EQ(entry.mrp->elem_resp[0].num_nodes, 4);
  EXPECT_FLOAT_EQ(entry.mrp->elem_resp[0].resp_value[3][0], 103.0f);
  // And back.
  dgbMRP back{};
  MapGasToDgbMRP(&entry, &back);
  EXPECT_EQ(back.created, 1);
  EXPECT_EQ(back.num_elems, 1);
  EXPECT_EQ(back.elems[0].conn[3], 15);
  EXPECT_FLOAT_EQ(back.node_values[4].resp_value[1], -7.0f);
  // The way back made a record with arrays of its own, so the record and the set are freed
  // separately, each by its own function.
  FreeDgbMRP(&back);
  mrpFreeRep(entry.mrp);
}

TEST_F(SimMRP, ExportThenImportGivesTheSameSet) {
  kt::TempDir dir;
  const std::string file = dir.file("set.mrp");
  Record r;
  ASSERT_EQ(gbl_sim_MRPwrite(file.c_str(), "record", &r.rec), 1);
  EXPECT_EQ(kt::read_file(file).rfind("%+ Creator: mrpWrite() [tol=", 0), 0u);
  dgbMRP in{};
  // 9 + 40 = 49 characters, longer than a stored name. The import keeps the first 31, and it takes
  // the name from this argument rather than the "record" given at export.
  const std::string long_name = "imported_" + std::string(40, 'x');
  ASSERT_EQ(gbl_sim_MRPread(file.c_str(), long_name.c_str(), &in), 1);
  EXPECT_EQ(in.created, 1);
  EXPECT_EQ(std::string(in.name), long_name.substr(0, 31));
  EXPECT_EQ(in.num_nodes, 5);
  EXPECT_EQ(in.num_elems, 1);
  EXPECT_EQ(in.num_node_values, 2);
  EXPECT_EQ(in.num_elem_values, 1);
  EXPECT_EQ(in.node_resp_codes[1], 21);
  EXPECT_EQ(in.elem_resp_codes[0], 20);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(in.nodes[i].id, r.nodes[size_t(i)].id);
    EXPECT_FLOAT_EQ(in.nodes[i].x, r.nodes[size_t(i)].x);
    EXPECT_FLOAT_EQ(in.node_values[i].resp_value[0], r.node_values[size_t(i)].resp_value[0]);
    EXPECT_FLOAT_EQ(in.node_values[i].resp_value[1], r.node_values[size_t(i)].resp_value[1]);
  }
  EXPECT_EQ(in.elems[0].num_nodes, 4);
  EXPECT_FLOAT_EQ(in.elem_values[0].resp_value[2][0], 102.0f);
  FreeDgbMRP(&in);
}

TEST_F(SimMRP, TheDialogImportsAndExports) {
  kt::TempDir dir;
  const std::string in_file = dir.file("in.mrp"), out_file = dir.file("out.mrp");
  Record r;
  ASSERT_EQ(gbl_sim_MRPwrite(in_file.c_str(), "record", &r.rec), 1);
  ClsterFrame* page = open(&SimMRPMenu);
  // The file box answer is set ahead because the Import button needs it while the dialog runs. The
  // name is typed after the import, so that the imported record ends up as "from file".
  UgnSetFileBoxName(in_file.c_str());
  DgbAnswerButton("Import");
  DgbAnswerItem(2, "from file");
  DgbAnswerButton("Accept");
  UikClsterAction(1, page, 0);  // "Add MRP"
  int num = -1;
  ASSERT_TRUE(gas_ReferenceMRPName("from file", &num));
  elcHandle* m = nullptr;
  ASSERT_TRUE(gas_GetMRP(num, &m));
  EXPECT_EQ(m->num_nodes, 5);
  EXPECT_EQ(m->num_elems, 1);
  EXPECT_EQ(m->num_fvs_per_node, 2);
  EXPECT_EQ(m->node_resp_code[1], 21);

  // Exported from the edit dialog, then cancelled: the file holds the set.
  UgnSetScrollListAnswer(0);
  UgnSetFileBoxName(out_file.c_str());
  // Export writes the file at the press, from the dialog's record, so the Cancel after it does not
  // take the file back.
  DgbAnswerButton("Export");
  DgbAnswerButton("Cancel");
  UikClsterAction(2, page, 0);  // "Edit MRP"
  dgbMRP back{};
  ASSERT_EQ(gbl_sim_MRPread(out_file.c_str(), "back", &back), 1);
  EXPECT_EQ(back.num_nodes, 5);
  EXPECT_EQ(back.num_elems, 1);
  // Node index 3 has -3 - 3 = -6, and the second node of the element has 100 + 1 = 101.
  EXPECT_FLOAT_EQ(back.node_values[3].resp_value[1], -6.0f);
  EXPECT_FLOAT_EQ(back.elem_values[0].resp_value[1][0], 101.0f);
  FreeDgbMRP(&back);

  // A file that is no response set: the console says so and the dialog
  // keeps its (empty) record, which it then refuses to accept.
  const std::string bad = dir.write("bad.mrp", "not a set\n");
  UgnSetFileBoxName(bad.c_str());
  DgbAnswerButton("Import");
  DgbAnswerItem(2, "still empty");
  DgbAnswerButton("Accept");
  // A failed import does not close the dialog, so the queued steps go on: the name, Accept, and
  // then Acknowledge for the notice about the empty record.
  DgbAnswerButton("Acknowledge");
  const std::string out = kt::echoed([&] { UikClsterAction(1, page, 0); });
  EXPECT_NE(out.find("MRP not created; no data in file\n"), std::string::npos) << out;
  EXPECT_FALSE(gas_ReferenceMRPName("still empty", &num));

  // An empty file likewise.
  const std::string empty = dir.write("empty.mrp", "");
  UgnSetFileBoxName(empty.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Cancel");
  const std::string out2 = kt::echoed([&] { UikClsterAction(1, page, 0); });
  EXPECT_NE(out2.find("MRP not created; no data in file\n"), std::string::npos) << out2;
}

TEST_F(SimMRP, ImportBeyondTheDialogRecordIsRefused) {
  kt::TempDir dir;
  const std::string file = dir.file("wide.mrp");
  Record r;
  // 26 node codes.
  std::vector<int> codes(26);
  for (int i = 0; i < 26; ++i) codes[size_t(i)] = 30 + i;
  gasMRPTB entry{};
  MapDgbToGasMRP(&r.rec, &entry);
  elcHandle* m = entry.mrp;
  // The dialog record cannot carry this many codes, so the set is widened in its library form. The
  // old arrays are freed first and the new ones come from utl_calloc, since mrpFreeRep releases
  // them later.
  utl_free(m->node_resp_code);
  m->node_resp_code = static_cast<int*>(utl_calloc(26, sizeof(int)));
  for (int i = 0; i < 26; ++i) m->node_resp_code[i] = codes[size_t(i)];
  for (int i = 0; i < m->num_nodes; ++i) {
    utl_free(m->node_resp[i].resp_value);
    m->node_resp[i].resp_value = static_cast<float*>(utl_calloc(26, sizeof(float)));
  }
  // The count is raised only after each node has an array of 26 values; mrpWrite goes by the count
  // and would otherwise read past the two values the conversion made.
  m->num_fvs_per_node = 26;
  FILE* fp = std::fopen(file.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(mrpWrite(fp, 1, m), 1);
  std::fclose(fp);
  mrpFreeRep(m);
  dgbMRP in{};
  // Set to 1 beforehand, so that the 0 expected later shows that a failed import clears the flag.
  in.created = 1;
  const std::string out =
      kt::echoed([&] { EXPECT_EQ(gbl_sim_MRPread(file.c_str(), "wide", &in), 0); });
  EXPECT_EQ(in.created, 0);
  EXPECT_NE(out.find(file), std::string::npos) << out;
  EXPECT_EQ(in.nodes, nullptr);
}

TEST_F(SimMRP, EditCancelledKeepsTheSetUnderItsListedName) {
  Record r;
  gasMRPTB entry{};
  MapDgbToGasMRP(&r.rec, &entry);
  // Hashing before the add lets the test see that a cancelled edit leaves hash_created at 1, as
  // well as keeping the counts.
  gas_HashMRP(&entry.mrp);
  int num = -1;
  gas_AddMRP("listed.mrp", entry.mrp, &num);
  UgnSetScrollListAnswer(0);
  answer({{2, "renamed"}}, "Cancel");
  EXPECT_EQ(gbl_sim_MRPEditEntry(), 0);
  char* name = nullptr;
  ASSERT_TRUE(gas_GetMRPfname(num, &name));
  EXPECT_STREQ(name, "listed.mrp");
  elcHandle* m = nullptr;
  ASSERT_TRUE(gas_GetMRP(num, &m));
  EXPECT_EQ(m->num_nodes, 5);
  EXPECT_EQ(m->num_elems, 1);
  EXPECT_EQ(m->hash_created, 1);
  // Accepted with a new name: the values stay and so does the listed name.
  UgnSetScrollListAnswer(0);
  answer({{2, "renamed"}});
  EXPECT_EQ(gbl_sim_MRPEditEntry(), 1);
  ASSERT_TRUE(gas_GetMRPfname(num, &name));
  EXPECT_STREQ(name, "listed.mrp");
  ASSERT_TRUE(gas_GetMRP(num, &m));
  EXPECT_EQ(m->num_nodes, 5);
}

TEST_F(SimMRP, SetUsedByABCLayerIsKept) {
  int used = -1, free_set = -1;
  gas_AddMRP("used.mrp", static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle))), &used);
  gas_AddMRP("free.mrp", static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle))), &free_set);
  const int e = edge_bc("edge load", 2);
  gasEdgeBCs layer{};
  gas_GetEdgeBCs(e, 1, &layer);
  // layer is a copy and takes effect only through gas_SetEdgeBCs. The reference sits on layer 1,
  // not 0, so the search for users has to look beyond the first layer.
  layer.mrp_num = used;
  gas_SetEdgeBCs(e, 1, &layer);
  UgnSetScrollListAnswer(0);
  EXPECT_EQ(gbl_sim_MRPDeleteEntry(), 0);
  EXPECT_EQ(last_message(), "MRP used in <edge load>\ncannot delete selected entry");
  EXPECT_EQ(sets(), 2);
  // The refused delete left the list as it was, so "free.mrp" is still at position 1, counted from
  // 0.
  UgnSetScrollListAnswer(1);
  EXPECT_EQ(gbl_sim_MRPDeleteEntry(), 1);
  EXPECT_EQ(sets(), 1);
}

}  // namespace
