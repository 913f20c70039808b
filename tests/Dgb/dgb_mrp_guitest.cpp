// The response-set dialog on the private X server, by real clicks and keys:
// a node and an element typed into their sheets and the set accepted; the
// "TYPE" header of the element sheet pressed on the screen shows the list
// of element types.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_mrp.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFieldP.h"
#include "Xtk/FacSpreadSheet.h"
#include "dgb_gui_waiters.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#include "support/xt_sheet.h"

namespace {

Widget main_db = nullptr;
Widget sheet_db = nullptr;

// The texts still to type into a row of the open sheet, one a column
// from column 1; Tab moves on to the next cell.
int typing_row = 1, typing_col = 1;
std::vector<std::string> to_type;
Widget typing_cell = nullptr;

Widget open_sheet() {
  for (Widget w : shown_dialogs())
    if (w != main_db) return w;
  return nullptr;
}

bool has_focus(Widget cell) { return cell && ((FacFieldWidget)cell)->field.border_on == 1; }
Widget cell_at(int row, int col) {
  return kt::sheet_cell(FacDialogGetItemWidget(sheet_db, 1), row, col);
}

// Types the texts cell by cell (each once its cell holds the focus), then
// presses the sheet's "Accept" and runs next once the sheet is gone.
void type_cells(std::function<void()> next) {
  if (to_type.empty()) {
    kt::fake_click(XtNameToWidget(sheet_db, "Accept"), 5, 5);
    when([] { return gone(sheet_db); }, std::move(next));
    return;
  }
  typing_cell = cell_at(typing_row, typing_col);
  when([] { return has_focus(typing_cell); },
       [next = std::move(next)]() mutable {
         for (char c : to_type.front()) kt::key_tap(c == '.' ? XK_period : (unsigned long)c);
         to_type.erase(to_type.begin());
         ++typing_col;
         if (!to_type.empty()) kt::key_tap(XK_Tab);
         type_cells(std::move(next));
       });
}

// Types a row of the open sheet, from a click into its first cell.
void type_row(int row, std::vector<std::string> texts, std::function<void()> next) {
  typing_row = row;
  typing_col = 1;
  to_type = std::move(texts);
  // A click that comes while the sheet is still being placed misses the
  // cell: it is clicked again every half second until it has the focus.
  when(
      [] {
        static int polls = 0;
        Widget first = cell_at(typing_row, 1);
        if (has_focus(first)) return true;
        if (first && polls++ % 25 == 0)
          kt::fake_click(first, first->core.width - 2, first->core.height / 2);
        return false;
      },
      [next = std::move(next)]() mutable { type_cells(std::move(next)); });
}

// The acknowledge box's only button.
Widget box_button(Widget box) {
  CompositeWidget c = (CompositeWidget)box;
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (XtIsSubclass(c->composite.children[i], facButtonWidgetClass)) return c->composite.children[i];
  return nullptr;
}

bool help_shown = false;

TEST(DgbMRPGui, NodeAndElementTypedThenAccepted) {
  kt::RemScope rem;
  DgbJournalClear();
  main_db = sheet_db = nullptr;
  help_shown = false;
  dgbMRP rec{};
  when([] { return shown_dialogs().size() == 1; }, [] {
    main_db = shown_dialogs()[0];
    kt::fake_click(FacDialogGetItemWidget(main_db, 11), 5, 5);  // "Define Nodes"
    when([] { return open_sheet() != nullptr; }, [] {
      sheet_db = open_sheet();
      type_row(1, {"7", "1.5", "", "2"}, [] {
        kt::fake_click(FacDialogGetItemWidget(main_db, 12), 5, 5);  // "Define Elements"
        when([] { return open_sheet() != nullptr; }, [] {
          sheet_db = open_sheet();
          // The "TYPE" header pressed: the element types listed.
          kt::when_shown("*acknowledge", [](Widget box) {
            help_shown = true;
            kt::fake_click(box_button(box), 5, 5);
          });
          Widget header = FacSpreadSheetGetColWidget(FacDialogGetItemWidget(sheet_db, 1), 2);
          ASSERT_NE(header, nullptr);
          kt::fake_click(header, 5, 5);
          when([] { return DgbJournal().find("  button Acknowledge\n") != std::string::npos; }, [] {
            type_row(1, {"3", "1", "5", "7", "7"}, [] {
              kt::fake_click(XtNameToWidget(main_db, "Accept"), 5, 5);
            });
          });
        });
      });
    });
  });
  ASSERT_EQ(DgbBlockingMRP(&rec), 1) << DgbJournal();
  EXPECT_TRUE(help_shown);
  EXPECT_NE(DgbJournal().find("  10 -> 20-node brick element\n"), std::string::npos) << DgbJournal();
  EXPECT_EQ(rec.created, 1);
  ASSERT_EQ(rec.num_nodes, 1);
  EXPECT_EQ(rec.nodes[0].id, 7);
  EXPECT_FLOAT_EQ(rec.nodes[0].x, 1.5f);
  EXPECT_FLOAT_EQ(rec.nodes[0].y, 0.0f);  // left empty
  EXPECT_FLOAT_EQ(rec.nodes[0].z, 2.0f);
  ASSERT_EQ(rec.num_elems, 1);
  EXPECT_EQ(rec.elems[0].id, 3);
  EXPECT_EQ(rec.elems[0].type, 1);
  EXPECT_EQ(rec.elems[0].mat, 5);
  EXPECT_EQ(rec.elems[0].num_nodes, 2);
  EXPECT_EQ(rec.elems[0].conn[0], 7);
  EXPECT_EQ(rec.elems[0].conn[1], 7);
  dgb_mrp_free(&rec);
  // The focused cell went with its sheet, leaving the keyboard focus on
  // nothing: give it back to the window under the pointer, as the server
  // started, for the tests that type where they point.
  XSetInputFocus(XtDisplay(toplevel), PointerRoot, RevertToPointerRoot, CurrentTime);
  kt::xt_drain();
}

}  // namespace
