// The button menu.
#include "Xtk/FacMenuP.h"

#include <X11/StringDefs.h>

#include <vector>

#include "Utl/utl_mem.h"
#include "Xtk/FacCommand.h"

namespace {

#define OFF(field) XtOffsetOf(FacMenuRec, menu.field)

// The closing null is needed: Initialize counts the strings up to the first null entry.
const char* default_strings[] = {"Default Menu", nullptr};

// The XtRPointer entries store the caller's pointer itself, so those arrays and strings must still
// be valid when the widget reads them. The border width entry repeats a core resource to replace
// its default with 0.
XtResource resources[] = {
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callback), (String)XtRCallback, nullptr},
    {(String) "facMenuBeforePopup", (String) "FacMenuBeforePopup", (String)XtRCallback,
     sizeof(XtCallbackList), OFF(before_popup_clbk), (String)XtRCallback, nullptr},
    {(String) "facMenuStrings", (String) "FacMenuStrings", (String)XtRPointer, sizeof(String*),
     OFF(strings), (String)XtRImmediate, (XtPointer)default_strings},
    {(String) "facMenuSelectable", (String) "FacMenuSelectable", (String)XtRPointer,
     sizeof(unsigned char*), OFF(selectable), (String)XtRImmediate, nullptr},
    {(String) "facMenuButPopups", (String) "FacMenuButPopups", (String)XtRPointer,
     sizeof(String**), OFF(but_popups), (String)XtRImmediate, nullptr},
    {(String) "facMenuButPopChks", (String) "FacMenuButPopChks", (String)XtRPointer,
     sizeof(unsigned char*), OFF(has_popup_chks), (String)XtRImmediate, nullptr},
    {(String) "facTitleString", (String) "FacTitleString", (String)XtRPointer, sizeof(String),
     OFF(title), (String)XtRImmediate, nullptr},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacMenuRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facMenuHorizLayout", (String) "FacMenuHorizLayout", (String)XtRBoolean,
     sizeof(Boolean), OFF(horizontal), (String)XtRImmediate, (XtPointer)False},
    {(String) "facMenuFaceted", (String) "FacMenuFaceted", (String)XtRBoolean, sizeof(Boolean),
     OFF(faceted), (String)XtRImmediate, (XtPointer)True},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacMenuRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String) "facTranslations", (String) "FacTranslations", (String)XtRPointer,
     sizeof(XtTranslations), OFF(aux_trans), (String)XtRImmediate, nullptr},
};

FacMenuWidget Menu(Widget w) { return (FacMenuWidget)w; }

// Runs when a button fires: client is the button index given in MakeButtons and call is the item
// number the button passes on. Item 3 of button 2 therefore reaches the menu's callbacks as
// men_but 2, pop_but 3. The record is static, so a callback that wants to keep the values must
// copy them before the next press overwrites them.
void ButtonCallback(Widget w, XtPointer client, XtPointer call) {
  static XtFacMenuData data;
  Widget menu = XtParent(w);
  XtCallbackList list = Menu(menu)->menu.callback;
  if (!list) return;
  data.men_but = (short)(long)client;
  data.pop_but = (short)(long)call;
  XtCallCallbackList(menu, list, &data);
}

// Tells the menu's owner which button is about to show its list. No item has been chosen yet, so
// pop_but is 0. It has its own static record, so a call here does not disturb the one
// ButtonCallback hands out.
void BeforePopupCallback(Widget w, XtPointer client, XtPointer) {
  static XtFacMenuData data;
  Widget menu = XtParent(w);
  XtCallbackList list = Menu(menu)->menu.before_popup_clbk;
  if (!list) return;
  data.men_but = (short)(long)client;
  data.pop_but = 0;
  XtCallCallbackList(menu, list, &data);
}

// Creates the title and the buttons unmanaged, so that their index, callbacks and resources are in
// place before they are managed at the end. It relies on count being set already, since w_cache is
// allocated from it.
void MakeButtons(FacMenuWidget m) {
  m->menu.w_cache = (Widget*)utl_calloc((unsigned)m->menu.count, sizeof(Widget));
  // The title is a command button too, but it gets no callback here and is kept out of w_cache, so
  // button indices keep matching string indices.
  if (m->menu.title) {
    Arg a[2];
    Cardinal n = 0;
    XtSetArg(a[n], (String) "facLabel", m->menu.title);
    ++n;
    if (!m->menu.faceted) {
      XtSetArg(a[n], (String) "facFacetWidth", 0);
      ++n;
    }
    m->menu.title_widget = XtCreateWidget(m->menu.title, facCommandWidgetClass, (Widget)m, a, n);
  }
  for (int i = 0; i < m->menu.count; ++i) {
    // Four slots are exactly enough for a flat, insensitive button with a checked pop-up list:
    // facet width, list, checks and sensitivity. One more possible argument needs a larger array.
    Arg a[4];
    Cardinal n = 0;
    if (!m->menu.faceted) {
      XtSetArg(a[n], (String) "facFacetWidth", 0);
      ++n;
    }
    if (m->menu.but_popups && m->menu.but_popups[i]) {
      XtSetArg(a[n], (String) "facPopupList", m->menu.but_popups[i]);
      ++n;
      if (m->menu.has_popup_chks && m->menu.has_popup_chks[i] == 1) {
        XtSetArg(a[n], (String) "facPopupChks", True);
        ++n;
      }
    }
    // Just the value 1 counts as selectable. A null array leaves the buttons at their default
    // sensitivity, while a given one must hold an entry for each string.
    if (m->menu.selectable && m->menu.selectable[i] != 1) {
      XtSetArg(a[n], XtNsensitive, False);
      ++n;
    }
    Widget b = XtCreateWidget(m->menu.strings[i], facCommandWidgetClass, (Widget)m, a, n);
    m->menu.w_cache[i] = b;
    XtAddCallback(b, XtNcallback, ButtonCallback, (XtPointer)(long)i);
    // The test is on the array as a whole, so a button whose own list is null gets this callback
    // as well.
    if (m->menu.but_popups)
      XtAddCallback(b, "facBeforeList", BeforePopupCallback, (XtPointer)(long)i);
  }
  if (m->menu.title_widget) XtManageChild(m->menu.title_widget);
  XtManageChildren(m->menu.w_cache, (Cardinal)m->menu.count);
}

// The title (or button 0) at the origin, the rest one after the other
// across the menu's largest natural size; a flat row leaves 5 pixels
// between buttons. The menu takes the layout's total size.
void Layout(FacMenuWidget m) {
  // Putting the title in the same list as the buttons lets one loop place them all, with the first
  // item at offset 0 whichever it is.
  std::vector<Widget> items;
  if (m->menu.title_widget) items.push_back(m->menu.title_widget);
  for (int i = 0; i < m->menu.count; ++i) items.push_back(m->menu.w_cache[i]);
  // "across" is the largest size at right angles to the run and "along" the running offset. In a
  // column of a 60 by 20 and an 80 by 20 button, both become 80 wide, they sit at y 0 and 20, and
  // the menu becomes 80 by 40.
  int across = 0, along = 0;
  for (Widget b : items) {
    int size = m->menu.horizontal ? b->core.height : b->core.width;
    if (size > across) across = size;
  }
  int gap = m->menu.horizontal && !m->menu.faceted ? 5 : 0;
  for (size_t i = 0; i < items.size(); ++i) {
    Widget b = items[i];
    // The gap goes before each item but the first, so none is left over at the end of the row.
    if (i > 0) along += gap;
    if (m->menu.horizontal) {
      XtConfigureWidget(b, (Position)along, 0, b->core.width, (Dimension)across, 0);
      along += b->core.width;
    } else {
      XtConfigureWidget(b, 0, (Position)along, (Dimension)across, b->core.height, 0);
      along += b->core.height;
    }
  }
  m->core.width = (Dimension)(m->menu.horizontal ? along : across);
  m->core.height = (Dimension)(m->menu.horizontal ? across : along);
  // X does not allow a window of zero width or height, so an empty extent is raised to 1.
  if (!m->core.width) m->core.width = 1;
  if (!m->core.height) m->core.height = 1;
}

// Augmenting adds the bindings a child does not have yet: where both tables bind the same event,
// the child's own binding stays. The loop runs over the composite's children, so the title is
// included.
void AugmentChildren(FacMenuWidget m) {
  if (!m->menu.aux_trans) return;
  for (Cardinal i = 0; i < m->composite.num_children; ++i)
    XtAugmentTranslations(m->composite.children[i], m->menu.aux_trans);
}

// The order matters: the strings are counted first, MakeButtons then creates that many widgets,
// and Layout reads the sizes those widgets took at creation.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacMenuWidget m = Menu(nw);
  // A missing or empty list falls back to the default one, so count is at least 1 and w_cache is
  // never a zero-length allocation.
  if (!m->menu.strings || !m->menu.strings[0]) m->menu.strings = (String*)default_strings;
  m->menu.title_widget = nullptr;
  m->menu.count = 0;
  while (m->menu.strings[m->menu.count]) ++m->menu.count;
  MakeButtons(m);
  Layout(m);
  // Null marks the array as used up. SetValues takes a non-null pointer to mean that the caller
  // has passed a new one, even when it is the same address as before.
  m->menu.selectable = nullptr;
  m->menu.but_popups = nullptr;  // handed to the buttons, which keep their own
  m->menu.has_popup_chks = nullptr;
  AugmentChildren(m);
}

// Frees the index array alone; the buttons in it are children of the menu and are destroyed by the
// Intrinsics.
void Destroy(Widget w) {
  FacMenuWidget m = Menu(w);
  utl_free(m->menu.w_cache);
  m->menu.w_cache = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, "facMenuBeforePopup");
}

// Acts on new translations and on a new selectable array. The strings, title and direction are
// used at creation, so changing them later neither adds nor moves buttons.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacMenuWidget m = Menu(nw);
  // The comparison with the old record keeps an unrelated set-values call from merging the same
  // table into the children again.
  if (m->menu.aux_trans && m->menu.aux_trans != Menu(old)->menu.aux_trans) AugmentChildren(m);
  if (!m->menu.selectable) return False;
  for (int i = 0; i < m->menu.count; ++i)
    XtSetSensitive(m->menu.w_cache[i], m->menu.selectable[i] == 1);
  m->menu.selectable = nullptr;
  return True;
}

// Refuses any size or position a child asks for, so the places given by Layout stand.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

}  // namespace

// There is no resize or change_managed method: the buttons are placed once, from Initialize, and a
// later change of the menu's size leaves them where they are.
FacMenuClassRec facMenuClassRec = {
    {
        /* superclass */ (WidgetClass)&compositeClassRec,
        /* class_name */ (String) "FacMenu",
        /* widget_size */ sizeof(FacMenuRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ nullptr,
        /* expose */ nullptr,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ GeometryManager,
        /* change_managed */ nullptr,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass facMenuWidgetClass = (WidgetClass)&facMenuClassRec;

// Indices run from 0 to count - 1 in the order of the strings. The title cannot be reached this
// way, and after Destroy has cleared w_cache the answer is null.
Widget XtFacMenuGetButton(Widget menu, int index) {
  FacMenuWidget m = Menu(menu);
  if (index < 0 || index >= m->menu.count || !m->menu.w_cache) return nullptr;
  return m->menu.w_cache[index];
}

// A button index out of range is ignored without a message.
void XtFacMenuSetPopupChk(Widget menu, int men_item, int pop_item, int on_off) {
  Widget b = XtFacMenuGetButton(menu, men_item);
  if (b) XtFacCommandSetPopupChk(b, pop_item, on_off);
}

// A 0 can mean an unchecked item or a button index out of range; the caller cannot tell them
// apart.
int XtFacMenuGetPopupChk(Widget menu, int men_item, int pop_item, int) {
  Widget b = XtFacMenuGetButton(menu, men_item);
  return b ? XtFacCommandGetPopupChk(b, pop_item) : 0;
}
