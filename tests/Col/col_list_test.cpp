// The list collectors on the cube's attribute tables: their templates, a
// choice that finishes them at once with the position as an int of their
// own, and a cancel that quits the command.
#include <string>
#include <vector>

#include "Col/col_list.h"
#include "Dgb/dgb_attr.h"
#include "Gbl/gbl_sim_loads_testing.h"

namespace {

using ListCollectors = kt::SimLoads;

// What Record saw of the last delivery. A position of -1 means either that nothing came or that
// the value was null, so calls has to be checked first.
struct Delivery {
  int calls = 0;
  void* value = nullptr;
  int position = -1;
  ColObj collector = nullptr;
};
// Copies the int out while the value is still alive: the collector frees it when destroyed, so a
// later read through value would be too late.
void Record(void* value, void* data, ColObj collector) {
  auto* d = static_cast<Delivery*>(data);
  d->calls++;
  d->value = value;
  d->position = value ? *static_cast<int*>(value) : -1;
  d->collector = collector;
}

// The two wrappers give both kinds of list answer one signature, so the case table can hold a
// plain function pointer.
void scroll_answer(int line) { UgnSetScrollListAnswer(line); }
void selector_answer(int line) { gbl_sim_SetSelectorAnswer(line); }

struct ListCase {
  ColObj proto;
  const char* prompt;
  const char* print_name;
  const char* help;
  void (*answer)(int);
  // The answers count differently: a selector's second entry is 2 and its cancel 0, a scroll
  // list's second entry is 1 and its cancel -1.
  int second;  // the answer that picks the second entry
  int cancel;  // the answer that closes the list without a choice
};

const ListCase list_cases[] = {
    {&ColMPList, "Specify Material Set.", "A Material Collector",
     "The Material Collector allows you to select a Material Set\nfrom the list of available "
     "materials.",
     selector_answer, 2, 0},
    {&ColGPList, "Specify Geometric Property Set.", "A Geometric Property Collector",
     "The Geometric Property Collector allows you to select a \nGeometric Property set from the "
     "list of available properties.",
     selector_answer, 2, 0},
    {&ColFbcList, "Specify Face BC Set.", "A Face BC Collector",
     "The Face BC Collector allows you to select a Face BC Set\nfrom the list of available Face "
     "BCs.",
     scroll_answer, 1, -1},
    {&ColEbcList, "Specify Edge BC Set.", "A Edge BC Collector",
     "The Edge BC Collector allows you to select a Edge BC Set\nfrom the list of available Edge "
     "BCs.",
     scroll_answer, 1, -1},
    {&ColVbcList, "Specify Vertex BC Set.", "A Vertex BC Collector",
     "The Vertex BC Collector allows you to select a Vertex BC Set\nfrom the list of available "
     "Vertex BCs.",
     scroll_answer, 1, -1},
};

// The last two checks make sure a template carries no working state: no running collector hangs on
// it and no argument data is set.
TEST_F(ListCollectors, TemplatesAreCollectOnceWithTheirTexts) {
  for (const ListCase& c : list_cases) {
    SCOPED_TRACE(c.print_name);
    EXPECT_EQ(c.proto->type, CollectOnce);
    EXPECT_STREQ(c.proto->prompt_string, c.prompt);
    EXPECT_STREQ(c.proto->print_name, c.print_name);
    EXPECT_STREQ(c.proto->help_text, c.help);
    EXPECT_NE(c.proto->setup_func, nullptr);
    EXPECT_NE(c.proto->col_contin, nullptr);
    EXPECT_EQ(c.proto->interp_private, nullptr);
    EXPECT_EQ(c.proto->arg_data, nullptr);
  }
}

// The delivered position counts from 1 for both kinds of list. A selector answer of 2 and a scroll
// list answer of 1 both have to arrive as 2.
TEST_F(ListCollectors, ChoiceFinishesAtOnceWithThePosition) {
  // A second entry in each table.
  answer({{2, "aluminium"}}, "Elast Iso");
  answer({});
  ASSERT_EQ(gbl_sim_MPAddEntry(), 1);
  answer({{DGB_GP_NEW_NAME, "plate"}, {DGB_GP_NEW_LAYERS, "1"}});
  answer({});
  ASSERT_EQ(gbl_sim_GPAddEntry(), 1);
  face_bc("f1"), face_bc("f2"), edge_bc("e1"), edge_bc("e2"), vert_bc("v1"), vert_bc("v2");
  for (const ListCase& c : list_cases) {
    SCOPED_TRACE(c.print_name);
    Delivery d;
    // The answer must be in place before ColInterp, since the list is asked during the set-up and
    // the status is already 0 on return.
    c.answer(c.second);
    // Drops what was said before this collector started, so the comparison below sees its three
    // messages alone.
    kt::sim_messages().clear();
    ColObj col = ColInterp(c.proto, nullptr, Record, &d, "Choose the entry to attach.");
    EXPECT_EQ(collector_status, 0) << "the value is ready: finish at once";
    EXPECT_EQ(kt::sim_messages(),
              (std::vector<std::string>{"", "Choose the entry to attach.", c.prompt}));
    // Being ready is not yet a delivery: the continuation runs in ColFinish.
    EXPECT_EQ(d.calls, 0);
    ColFinish(col);
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.position, 2);
    // The continuation gets the collector's own pointer, not a second copy, which is why the int
    // must not be used after the destroy below.
    EXPECT_EQ(d.value, col->argument);
    EXPECT_EQ(d.collector, col);
    EXPECT_EQ(ColActive(col), 0);
    ColInterpDestroy(col, nullptr);  // frees the int (the leak check sees it)
  }
}

// A cancelled list leaves status -1 and still returns a collector, which the caller has to disarm.
// The continuation must not run on that path.
TEST_F(ListCollectors, CancelQuitsAndDisarmSaysNothingWasCollected) {
  face_bc("f1"), edge_bc("e1"), vert_bc("v1");
  for (const ListCase& c : list_cases) {
    SCOPED_TRACE(c.print_name);
    Delivery d;
    c.answer(c.cancel);
    ColObj col = ColInterp(c.proto, nullptr, Record, &d, nullptr);
    EXPECT_EQ(collector_status, -1);
    EXPECT_EQ(ColInterpDisarm(col), 0);
    EXPECT_EQ(d.calls, 0);
  }
}

}  // namespace
