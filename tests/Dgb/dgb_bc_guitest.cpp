// The face boundary-condition dialog on the private X server: the layer
// buttons' sensitivity as the layers are paged by real clicks, the BC-set
// button's choice and what Accept hands back.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_hook.h"
#include "Xtk/FacDialog.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

Widget dialog_of_buttons = nullptr;

// The dialog's button of this label.
Widget button(const char* label) {
  if (!dialog_of_buttons) return nullptr;
  CompositeWidget c = (CompositeWidget)dialog_of_buttons;
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (std::strcmp(XtName(c->composite.children[i]), label) == 0) return c->composite.children[i];
  return nullptr;
}

// Sensitivity of "Prev Layer" and "Next Layer" when the hook ran.
std::vector<std::pair<bool, bool>> seen;
std::vector<int> layers_asked;
void hook(dgbBCface*, int layer) {
  layers_asked.push_back(layer);
  seen.push_back({XtIsSensitive(button("Prev Layer")) != 0, XtIsSensitive(button("Next Layer")) != 0});
}

TEST(DgbBCGui, LayerButtonsAndTheSetChoice) {
  kt::RemScope rem;
  seen.clear();
  layers_asked.clear();
  dgb_bc_lists = {};
  dgb_bc_lists.pick_bc_set = [](int* id) {
    *id = 4;
    return 1;
  };
  dgb_bc_lists.bc_set_name = [](int id) { return "set " + std::to_string(id); };
  static char name[] = "loads";
  dgbBCface r{};
  r.name = name;
  r.num_layers = 3;
  r.layer_num = 1;
  r.mrp_num = -1;
  r.cs_num = -1;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    dialog_of_buttons = XtParent(accept);
    EXPECT_FALSE(XtIsSensitive(button("Prev Layer")));
    EXPECT_TRUE(XtIsSensitive(button("Next Layer")));
    Widget next = button("Next Layer");
    kt::fake_click(next, 5, 5);
    kt::fake_click(next, 5, 5);
    kt::fake_click(next, 5, 5);  // insensitive by now: no third layer change
    kt::fake_click(FacDialogGetItemWidget(dialog_of_buttons, 9), 5, 5);
    kt::fake_click(accept, 5, 5);
  });
  ASSERT_EQ(DgbBlockingFaceBC(&r, 0, 3, hook), 1);
  EXPECT_EQ(layers_asked, (std::vector<int>{1, 2}));
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
  EXPECT_EQ(r.bc_setid, 4);
  EXPECT_NE(DgbJournal().find("  [9] set 4\n"), std::string::npos) << DgbJournal();
  dgb_bc_lists = {};
  dialog_of_buttons = nullptr;
}

}  // namespace
