// The scroll box, its standard variants, the directory listing, the colour
// file and the blocking choosers built on it.
#include "Xtk/FacScrollboxP.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacListbox.h"
#include "Xtk/FacScrollbar.h"

namespace {

FacScrollboxWidget X(Widget w) { return (FacScrollboxWidget)w; }

// Shared by all boxes and rewritten by each report. The colour members are written only for a
// colour line and otherwise keep their earlier values.
FacScrollboxCallbackRec call_data;

#define OFF(f_) XtOffsetOf(FacScrollboxRec, scrollbox.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}
// XtRBool is the int-sized Bool, not the one-byte Boolean, so the size and the field must both be
// int.
#define BOOL_RES(name, cls, fld, def)                                                          \
  {(String)name, (String)cls, (String)XtRBool, sizeof(int), OFF(fld), (String)XtRImmediate,    \
   (XtPointer)def}

XtResource resources[] = {
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacScrollboxRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    BOOL_RES("facHasButtons", "FacHasButtons", has_buttons, 0),
    BOOL_RES("facHasEntry", "FacHasEntry", has_entry, 0),
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacScrollboxRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facSpace", "FacSpace", space, 5),
    {(String) "facList", (String) "FacList", (String)XtRPointer, sizeof(String*), OFF(list),
     (String)XtRImmediate, nullptr},
    INT_RES("facNumShown", "FacNumShown", num_shown, 10),
    {(String) "facPrompt", (String) "FacPrompt", (String)XtRString, sizeof(String), OFF(prompt),
     (String)XtRImmediate, nullptr},
    BOOL_RES("facColorSelector", "FacColorSelector", color_select, 0),
    {(String) "facColorFile", (String) "FacColorFile", (String)XtRString, sizeof(String),
     OFF(rgb_file), (String)XtRString, (XtPointer) "/usr/lib/X11/rgb.txt"},
    BOOL_RES("facMsgList", "FacMsgList", msg_list, 0),
    {(String) "facTranslations", (String) "FacTranslations", (String)XtRPointer,
     sizeof(XtTranslations), OFF(aux_trans), (String)XtRImmediate, nullptr},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
};

// Makes a deep copy of a null-terminated list, so the caller may release its own array and strings
// afterwards. A null list gives null and length 0.
String* CopyList(const String* given, int* len) {
  *len = 0;
  if (!given) return nullptr;
  int n = 0;
  while (given[n]) ++n;
  // The extra slot is never filled by the loop; it is the null terminator that FreeList and
  // SetValues stop at.
  String* own = (String*)utl_calloc((unsigned)n + 1, sizeof(String));
  for (int i = 0; i < n; ++i) own[i] = FacStrDup(given[i]);
  *len = n;
  return own;
}

void FreeList(String* list) {
  if (!list) return;
  for (int i = 0; list[i]; ++i) utl_free(list[i]);
  utl_free(list);
}

int NumShown(FacScrollboxPart& s) {
  int n = 0;
  if (s.listbox) FacListboxNumShown(s.listbox, &n);
  return n;
}

void SetSlider(Widget w) {
  FacScrollboxPart& s = X(w)->scrollbox;
  if (!s.scrollbar || !s.listbox) return;
  // An empty list gets a full-length slider, which also avoids dividing by zero below.
  if (s.list_len == 0) {
    FacScrollbarSetSlider(s.scrollbar, 100, 0);
    return;
  }
  int shown = NumShown(s), first = 0;
  FacListboxPosition(s.listbox, &first);
  int size = shown * 100 / s.list_len;
  if (size > 100) size = 100;
  int diff = s.list_len - shown;
  int pos = diff > 0 ? first * 100 / diff : 0;
  if (pos > 100) pos = 100;
  FacScrollbarSetSlider(s.scrollbar, size, pos);
}

// Keeps list and slider in step. For arrows and trough the listbox moves first and the slider
// follows; for a drag the slider has already moved and only the list has to follow.
void ScrollCallback(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacScrollboxPart& s = X(w)->scrollbox;
  FacScrollbarCallbackRec* r = (FacScrollbarCallbackRec*)call;
  int diff = s.list_len - NumShown(s), first = 0;
  switch (r->mouse_region) {
    case 1: FacListboxScrollUp(s.listbox, &first); break;
    case 2: FacListboxPageUp(s.listbox, &first); break;
    case 4: FacListboxPageDown(s.listbox, &first); break;
    case 5: FacListboxScrollDown(s.listbox, &first); break;
    case 3:
      FacListboxSetPosition(s.listbox, r->scroll_position * (diff > 0 ? diff : 0) / 100);
      return;
    default: return;
  }
  int pos = diff > 0 ? first * 100 / diff : 0;
  FacScrollbarSetPos(s.scrollbar, pos > 100 ? 100 : pos);
}

void Report(Widget w, int position, char* item, const int* rgb) {
  FacScrollboxPart& s = X(w)->scrollbox;
  if (!s.callbacks) return;
  call_data.list_position = position;
  call_data.list_item = item;
  if (rgb) {
    call_data.r = rgb[0];
    call_data.g = rgb[1];
    call_data.b = rgb[2];
  }
  XtCallCallbackList(w, s.callbacks, (XtPointer)&call_data);
}

// The listbox passes the line index itself in the call data pointer. The reported item points into
// the box's own list, so it lasts only until that list is replaced or the box destroyed.
void ListCallback(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacScrollboxPart& s = X(w)->scrollbox;
  int i = (int)(long)call;
  if (i < 0 || i >= s.list_len || !s.list) return;
  Report(w, i, s.list[i], s.color_select && s.rgb ? s.rgb + 3 * i : nullptr);
}

void AcceptCallback(Widget, XtPointer client, XtPointer) {
  Widget w = (Widget)client;
  FacScrollboxPart& s = X(w)->scrollbox;
  // With an entry field the typed text is the answer, whatever line is selected, and position 0
  // only marks it as accepted; it is not a list index.
  if (s.field) {
    Report(w, 0, FacFieldGetText(s.field), nullptr);
    return;
  }
  int i = -1;
  FacListboxGetSelected(s.listbox, &i);
  // An index outside the list is reported with a null item, so callbacks must test the item as
  // well as the position.
  Report(w, i, i >= 0 && i < s.list_len && s.list ? s.list[i] : nullptr, nullptr);
}

void CancelCallback(Widget, XtPointer client, XtPointer) {
  // Position -1 with a null item is how callbacks recognise a cancel.
  Report((Widget)client, -1, nullptr, nullptr);
}

void PointerCallback(Widget, XtPointer client, XtPointer call) {
  FacScrollboxPart& s = X((Widget)client)->scrollbox;
  int i = (int)(long)call;
  if (i >= 0 && i < s.list_len && s.list && s.field) FacFieldSetText(s.field, s.list[i]);
}

// A child that was not created counts as size 0, which lets the size sums include optional parts
// directly.
int Wd(Widget c) { return c ? c->core.width : 0; }
int Ht(Widget c) { return c ? c->core.height : 0; }

// Adds up the children's current sizes, so they must exist already. With margin 5, a 200 by 150
// listbox, a bar 16 wide and buttons 60 and 50 wide by 24 high, the button row needs 2 * 60 + 15 =
// 135 and the list row 216 + 15 = 231, so the width is 231. The height is 150 + 10 + 24 + 5 = 189.
void PreferredSize(Widget w, int* pw, int* ph) {
  FacScrollboxPart& s = X(w)->scrollbox;
  int m = s.margin, sp = s.space;
  int row = s.has_buttons ? 2 * std::max(Wd(s.acc_button), Wd(s.can_button)) + 3 * m : 2 * m;
  int lw = Wd(s.listbox) + Wd(s.scrollbar) + 3 * m;
  *pw = std::max(row, lw);
  int h = Ht(s.listbox) + 2 * m;
  if (s.has_buttons) h += Ht(s.acc_button) + m;
  if (s.field) h += Ht(s.field) + sp;
  if (s.promptw) h += Ht(s.promptw) + sp;
  *ph = h;
}

// Sizes are raised to at least 1 because X does not accept windows with a zero side, and a box
// squeezed very small would otherwise produce zero or negative values.
void Place(Widget c, int x, int y, int wd, int ht) {
  if (!c) return;
  XtConfigureWidget(c, (Position)x, (Position)y, (Dimension)(wd > 1 ? wd : 1),
                    (Dimension)(ht > 1 ? ht : 1), 0);
}

// Works from the bottom up: buttons, then field, then prompt keep their heights, and the listbox
// and scroll bar get what is left. At 231 by 189 with margin and space 5, a bar of 16 and buttons
// 24 high, the buttons start at y 160, are 108 wide and stand at x 5 and 118, and the listbox gets
// 200 by 150.
void Layout(Widget w) {
  FacScrollboxPart& s = X(w)->scrollbox;
  int W = w->core.width, H = w->core.height, m = s.margin, sp = s.space, S = Wd(s.scrollbar);
  int lw = W - S - 2 * m - sp, lh;
  if (s.has_buttons) {
    int bh = Ht(s.acc_button);
    int y = H - m - bh, bw = (W - 2 * m - sp) / 2;
    Place(s.acc_button, m, y, bw, bh);
    Place(s.can_button, m + bw + sp, y, bw, bh);
    if (s.field) {
      int fh = Ht(s.field);
      y -= fh + sp;
      Place(s.field, m, y, W - 2 * m, fh);
      if (s.promptw) {
        int ph = Ht(s.promptw);
        y -= ph + sp;
        Place(s.promptw, m, y, W - 2 * m, ph);
      }
    }
    lh = y - m - sp;
  } else {
    lh = H - 2 * m;
  }
  Place(s.listbox, m, m, lw, lh);
  // Uses the same minimum width of 1 as Place, so the bar stays to the right of the listbox even
  // when lw is negative.
  Place(s.scrollbar, m + (lw > 1 ? lw : 1) + sp, m, S, lh);
}

// Augmenting adds only bindings that a child does not have yet, so the children's own button and
// key actions stay in force.
void Augment(Widget w) {
  FacScrollboxPart& s = X(w)->scrollbox;
  if (!s.aux_trans) return;
  for (Widget c : {s.scrollbar, s.listbox, s.acc_button, s.can_button, s.promptw, s.field})
    if (c) XtAugmentTranslations(c, s.aux_trans);
}

// Builds the children according to the flags, then sizes and places them. The order at the end
// matters: the preferred size is summed from finished children, Layout needs the box size, and
// SetSlider asks the listbox for its row count once it has been placed.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacScrollboxPart& s = X(nw)->scrollbox;
  // Cleared first because the helpers use null to tell which children were not created.
  s.scrollbar = s.listbox = s.acc_button = s.can_button = s.promptw = s.field = nullptr;
  s.rgb = nullptr;
  // Xt stores only the caller's pointer; the box takes its own copy, which Destroy frees.
  s.prompt = FacStrDup(s.prompt);
  // The message branch sets the most, six, and the writing colour makes seven, so a new argument
  // there takes the last slot.
  Arg a[8];
  Cardinal n = 0;
  // A colour box fills its list from the colour file and ignores facList. If the file cannot be
  // opened it warns and goes on with an empty list.
  if (s.color_select) {
    std::vector<FacColorEntry> colors;
    if (!FacReadColorFile(s.rgb_file, &colors)) {
      std::string text = "Cannot open file (" + std::string(s.rgb_file ? s.rgb_file : "") + ")";
      XtAppWarning(XtWidgetToApplicationContext(nw), text.c_str());
      XtAppWarning(XtWidgetToApplicationContext(nw), "set the facColorFile resource");
    }
    s.list_len = (int)colors.size();
    s.list = (String*)utl_calloc((unsigned)s.list_len + 1, sizeof(String));
    // Three ints for each colour, with three spare so that the request is not zero-sized when
    // there are no colours.
    s.rgb = (int*)utl_calloc((unsigned)(3 * s.list_len) + 3, sizeof(int));
    for (int i = 0; i < s.list_len; ++i) {
      s.list[i] = FacStrDup(colors[(size_t)i].name.c_str());
      s.rgb[3 * i] = colors[(size_t)i].r;
      s.rgb[3 * i + 1] = colors[(size_t)i].g;
      s.rgb[3 * i + 2] = colors[(size_t)i].b;
    }
    XtSetArg(a[n], (String) "facList", s.list); ++n;
    XtSetArg(a[n], (String) "facFacetWidth", 2); ++n;
    XtSetArg(a[n], (String) "facColorSelector", True); ++n;
    XtSetArg(a[n], (String) "facColorList", s.rgb); ++n;
  } else if (s.msg_list) {
    s.list = CopyList(s.list, &s.list_len);
    XtSetArg(a[n], (String) "facList", s.list); ++n;
    // A message list asks for 4 rows whatever facNumShown holds.
    XtSetArg(a[n], (String) "facNumShown", 4); ++n;
    XtSetArg(a[n], (String) "facStrLength", 80); ++n;
    XtSetArg(a[n], (String) "facActiveSelect", False); ++n;
    XtSetArg(a[n], (String) "facFacetWidth", 0); ++n;
    XtSetArg(a[n], (String) "facColorSelector", False); ++n;
  } else {
    s.list = CopyList(s.list, &s.list_len);
    XtSetArg(a[n], (String) "facList", s.list); ++n;
    XtSetArg(a[n], (String) "facNumShown", s.num_shown); ++n;
    XtSetArg(a[n], (String) "facFacetWidth", 2); ++n;
    XtSetArg(a[n], (String) "facColorSelector", False); ++n;
  }
  XtSetArg(a[n], (String) "facWritingColor", s.writing_color); ++n;
  s.listbox = XtCreateManagedWidget("listbox", facListboxWidgetClass, nw, a, n);
  // A message list only displays, so picking a line in it reports nothing.
  if (!s.msg_list) XtAddCallback(s.listbox, XtNcallback, ListCallback, (XtPointer)nw);
  if (s.has_entry) XtAddCallback(s.listbox, (String) "ptrCallback", PointerCallback, (XtPointer)nw);
  s.scrollbar = XtVaCreateManagedWidget("scrollbar", facScrollbarWidgetClass, nw,
                                        "facOrientation", 2, "facFacetWidth", 2, nullptr);
  XtAddCallback(s.scrollbar, XtNcallback, ScrollCallback, (XtPointer)nw);
  if (s.has_buttons) {
    s.acc_button = XtVaCreateManagedWidget("Accept", facButtonWidgetClass, nw, "facFacetWidth",
                                           2, nullptr);
    s.can_button = XtVaCreateManagedWidget("Cancel", facButtonWidgetClass, nw, "facFacetWidth",
                                           2, nullptr);
    XtAddCallback(s.acc_button, XtNcallback, AcceptCallback, (XtPointer)nw);
    XtAddCallback(s.can_button, XtNcallback, CancelCallback, (XtPointer)nw);
  }
  if (s.has_entry) {
    s.field = XtVaCreateManagedWidget("", facFieldWidgetClass, nw, "facEditable", True,
                                      "facFacetWidth", 2, nullptr);
    if (s.prompt)
      s.promptw = XtVaCreateManagedWidget(s.prompt, facLabelWidgetClass, nw, "facJustify", 0,
                                          nullptr);
  }
  int pw, ph;
  PreferredSize(nw, &pw, &ph);
  // Only a dimension still at 0 is filled in; a size given by the creator is kept.
  if (nw->core.width == 0) nw->core.width = (Dimension)pw;
  if (nw->core.height == 0) nw->core.height = (Dimension)ph;
  Layout(nw);
  SetSlider(nw);
  Augment(nw);
}

void Resize(Widget w) { Layout(w); }

// Passes changes on to the listbox. A new list is copied as in Initialize, so later changes to the
// caller's array have no effect on the box.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacScrollboxPart& o = X(old)->scrollbox;
  FacScrollboxPart& s = X(nw)->scrollbox;
  int n = 0;
  if (s.list)
    while (s.list[n]) ++n;
  if (s.color_select) {
    // the lines of a colour box are the colour file's names
    s.list = o.list;
  } else if (s.list != o.list || n != o.list_len) {
    String* given = s.list;
    FreeList(o.list);
    s.list = CopyList(given, &s.list_len);
    XtVaSetValues(s.listbox, "facList", s.list, "facWritingColor", s.writing_color, nullptr);
    // The slider depends on the list length, so it is worked out again for the new list.
    SetSlider(nw);
  } else if (s.writing_color != o.writing_color) {
    XtVaSetValues(s.listbox, "facWritingColor", s.writing_color, nullptr);
  }
  if (s.aux_trans != o.aux_trans) Augment(nw);
  // The box paints nothing itself, so it needs no redisplay of its own.
  return False;
}

// The list, prompt and colour values are the box's private copies and are released here; the
// children are destroyed by Xt.
void Destroy(Widget w) {
  FacScrollboxPart& s = X(w)->scrollbox;
  FreeList(s.list);
  s.list = nullptr;
  if (s.prompt) utl_free(s.prompt);
  if (s.rgb) utl_free(s.rgb);
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Refuses the children's requests to resize themselves, so Layout alone decides their sizes.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

// Follows the Xt protocol: yes when the parent proposes exactly the preferred width and height, no
// when the box already has them, and otherwise almost, with the preferred size in the reply.
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int pw, ph;
  PreferredSize(w, &pw, &ph);
  pref->request_mode = CWWidth | CWHeight;
  pref->width = (Dimension)pw;
  pref->height = (Dimension)ph;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) && req->width == pw &&
      req->height == ph)
    return XtGeometryYes;
  if (pw == w->core.width && ph == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

// The box made by the creating functions.
Widget Make(Widget parent, const char* name, XtCallbackProc cb, XtPointer client, ArgList a,
            Cardinal n) {
  Widget w = XtCreateManagedWidget(name, facScrollboxWidgetClass, parent, a, n);
  if (cb) XtAddCallback(w, XtNcallback, cb, client);
  return w;
}

// A null-terminated array pointing into the strings.
std::vector<String> Pointers(std::vector<std::string>& names) {
  // The pointers hold only while the strings exist and stay unchanged.
  std::vector<String> p;
  for (auto& s : names) p.push_back((String)s.c_str());
  p.push_back(nullptr);
  return p;
}

// The names and pointers are locals; that works because the box copies its list while being
// created.
Widget FileBox(Widget parent, XtCallbackProc cb, XtPointer client, const char* ext, bool output,
               const char* def) {
  std::vector<std::string> names;
  bool ok = FacDirectList(ext, &names);
  std::vector<String> p = Pointers(names);
  Arg a[6];
  Cardinal n = 0;
  XtSetArg(a[n], (String) "facList", ok ? p.data() : nullptr); ++n;
  XtSetArg(a[n], (String) "facHasButtons", True); ++n;
  if (output) {
    XtSetArg(a[n], (String) "facHasEntry", True); ++n;
    XtSetArg(a[n], (String) "facPrompt", "Filename:"); ++n;
  }
  Widget w = Make(parent, "filescroll", cb, client, a, n);
  // The field exists here because facHasEntry was set above for output boxes.
  if (output) FacFieldSetText(X(w)->scrollbox.field, def ? def : "default");
  return w;
}

// Results of the blocking choosers.
int valid = 0, ivalid = 0, bvalid = 0;
// Static storage keeps an answer alive after its box is gone; the pointer returned to the caller
// is good until the next chooser of the same kind.
std::string file, ifile;
FacScrollboxCallbackRec cbk_data;

void OutputCallback(Widget, XtPointer, XtPointer call) {
  FacScrollboxCallbackRec* r = (FacScrollboxCallbackRec*)call;
  // The text is copied because the box that owns it is destroyed before the chooser returns. An
  // empty string stands for no answer, whether from a cancel or from nothing chosen.
  file = r->list_position >= 0 && r->list_item ? r->list_item : "";
  valid = 1;
}

void InputCallback(Widget, XtPointer, XtPointer call) {
  FacScrollboxCallbackRec* r = (FacScrollboxCallbackRec*)call;
  ifile = r->list_position >= 0 && r->list_item ? r->list_item : "";
  ivalid = 1;
}

// Runs a nested event loop until a callback sets the flag. The exclusive grab limits user input to
// the frame meanwhile, while timers and redrawing elsewhere go on. The frame and its box are
// destroyed at the end, so callbacks must have copied their results by then.
void Block(Widget frame, int* flag) {
  XtManageChild(frame);
  *flag = 0;
  XtAddGrab(frame, True, False);
  XtAppContext app = XtWidgetToApplicationContext(frame);
  while (!*flag) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
    FacKeepGrabAbove(frame, &ev);
  }
  XtRemoveGrab(frame);
  XtDestroyWidget(frame);
}

Widget Frame(Widget parent, int x, int y) {
  // Created unmanaged, so that the box can be put inside before Block manages it.
  return XtVaCreateWidget("frame", facFrameWidgetClass, parent, XtNx, x, XtNy, y, nullptr);
}

void BlockingCallback(Widget, XtPointer, XtPointer call) {
  // Copies the record but not the text; list_item still points to storage owned by the box.
  cbk_data = *(FacScrollboxCallbackRec*)call;
  bvalid = 1;
}

}  // namespace

FacScrollboxClassRec facScrollboxClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacScrollbox", sizeof(FacScrollboxRec),
        nullptr, nullptr, False, Initialize, nullptr, XtInheritRealize, nullptr, 0, resources,
        XtNumber(resources), NULLQUARK, True, True, True, False, Destroy, Resize, nullptr,
        SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion, nullptr,
        nullptr, QueryGeometry, nullptr, nullptr,
    },
    {GeometryManager, XtInheritChangeManaged, XtInheritInsertChild, XtInheritDeleteChild,
     nullptr},
    {0},
};
WidgetClass facScrollboxWidgetClass = (WidgetClass)&facScrollboxClassRec;

// Lists the current directory, sorted. Null extensions accept every entry except the two dot
// entries; otherwise only names whose part after the last dot equals an extension, case included.
// False means the directory could not be opened; when nothing matches, the result is the single
// name "default" and true.
bool FacDirectList(const char* extensions, std::vector<std::string>* names) {
  names->clear();
  std::vector<std::string> exts;
  bool filter = extensions != nullptr;
  if (filter) {
    std::string all = extensions;
    size_t start = 0;
    // Splits at commas and strips a leading "*." or ".", so "*.abc,.def" becomes "abc" and "def".
    // Blanks are not trimmed.
    for (;;) {
      size_t comma = all.find(',', start);
      std::string e = all.substr(start, comma == std::string::npos ? std::string::npos
                                                                  : comma - start);
      if (e.compare(0, 2, "*.") == 0) e.erase(0, 2);
      else if (e.compare(0, 1, ".") == 0) e.erase(0, 1);
      exts.push_back(e);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  DIR* d = opendir(".");
  if (!d) {
    utl_echo("Access permission denied.\n");
    return false;
  }
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!filter) {
      names->push_back(name);
      continue;
    }
    // Only the last dot counts: "a.b.txt" is matched by "txt" but not by "b.txt".
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    std::string tail = name.substr(dot + 1);
    for (auto& x : exts)
      if (x == tail) names->push_back(name);
  }
  closedir(d);
  if (names->empty()) {
    names->push_back("default");
    return true;
  }
  // readdir promises no order. The comparison is by character code, so capitals come before small
  // letters.
  std::sort(names->begin(), names->end());
  return true;
}

// Reads lines of three numbers and a name, as in the X colour file. Lines that do not begin with
// three numbers, such as comments, are skipped.
bool FacReadColorFile(const char* path, std::vector<FacColorEntry>* colors) {
  colors->clear();
  FILE* fp = path ? std::fopen(path, "r") : nullptr;
  if (!fp) return false;
  std::string line;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = std::fgetc(fp)) != EOF && c != '\n') line += (char)c;
    // The end of file is noted but acted on only after this line is parsed, so a last line without
    // a newline still counts.
    more = c != EOF;
    int r, g, b, used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 3. For "255
    // 250 250  snow" used is 11, and after the blanks are skipped the name starts at 13.
    if (std::sscanf(line.c_str(), "%d %d %d%n", &r, &g, &b, &used) != 3) continue;
    size_t p = (size_t)used;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    std::string name = line.substr(p);
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
      name.pop_back();
    // Alternative spellings of a colour tend to follow one another with equal numbers; only the
    // first of such a run is kept. Equal colours further apart both stay.
    if (!colors->empty() && colors->back().r == r && colors->back().g == g &&
        colors->back().b == b)
      continue;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = (char)(name[0] - 'a' + 'A');
    colors->push_back({name, r, g, b});
  }
  std::fclose(fp);
  return true;
}

Widget FacFileSelect(Widget parent, XtCallbackProc cb, XtPointer client, const char* ext) {
  return FileBox(parent, cb, client, ext, false, nullptr);
}

Widget FacFileOutput(Widget parent, XtCallbackProc cb, XtPointer client, const char* ext,
                     const char* def) {
  return FileBox(parent, cb, client, ext, true, def);
}

Widget FacListSelect(Widget parent, XtCallbackProc cb, XtPointer client,
                     const char* const* list) {
  Arg a[2];
  XtSetArg(a[0], (String) "facList", list);
  XtSetArg(a[1], (String) "facHasButtons", True);
  return Make(parent, "listscroll", cb, client, a, 2);
}

// The starting text stays until the caller sets facList to a new list.
Widget FacScrollboxMsg(Widget parent, XtCallbackProc cb, XtPointer client) {
  static const char* first[] = {"Begin using KALVERN", nullptr};
  Arg a[7];
  Cardinal n = 0;
  XtSetArg(a[n], (String) "facMsgList", True); ++n;
  XtSetArg(a[n], (String) "facList", first); ++n;
  XtSetArg(a[n], (String) "facHasButtons", False); ++n;
  XtSetArg(a[n], (String) "facHasEntry", False); ++n;
  XtSetArg(a[n], (String) "facNumShown", 5); ++n;
  XtSetArg(a[n], (String) "facMargin", 0); ++n;
  XtSetArg(a[n], (String) "facSpace", 0); ++n;
  return Make(parent, "listscroll", cb, client, a, n);
}

// Blocks until the user answers, and returns null when there is no choice. The name belongs to
// this module and is overwritten by the next input chooser, so copy it to keep it.
const char* FacFileBoxInput(Widget parent, const char* ext, int x, int y) {
  Widget frame = Frame(parent, x, y);
  FacFileSelect(frame, InputCallback, nullptr, ext);
  Block(frame, &ivalid);
  return ifile.empty() ? nullptr : ifile.c_str();
}

// Returns null on cancel and also when Accept is pressed with an empty field.
const char* FacFileBoxOutput(Widget parent, const char* ext, const char* def, int x, int y) {
  Widget frame = Frame(parent, x, y);
  FacFileOutput(frame, OutputCallback, nullptr, ext, def);
  Block(frame, &valid);
  return file.empty() ? nullptr : file.c_str();
}

// Waits for one answer from a box the caller already made, and neither manages nor destroys it.
// The temporary callback is removed again, so the same box can be waited on repeatedly. Null means
// no item was given; otherwise the item still belongs to the box, so copy it before destroying the
// box.
FacScrollboxCallbackRec* FacBlockingScrollbox(Widget box) {
  XtAddCallback(box, XtNcallback, BlockingCallback, nullptr);
  bvalid = -1;
  XtAddGrab(box, True, False);
  XtAppContext app = XtWidgetToApplicationContext(box);
  while (bvalid == -1) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
  }
  XtRemoveGrab(box);
  XtRemoveCallback(box, XtNcallback, BlockingCallback, nullptr);
  return cbk_data.list_item ? &cbk_data : nullptr;
}

// The returned line belongs to the box and must not be freed; it is null when the index lies
// outside the list.
void FacScrollBoxGetSelected(Widget w, int* index, char** line) {
  FacScrollboxPart& s = X(w)->scrollbox;
  int i = -1;
  FacListboxGetSelected(s.listbox, &i);
  *index = i;
  *line = i >= 0 && i < s.list_len && s.list ? s.list[i] : nullptr;
}

void FacScrollBoxSetSelected(Widget w, int index) {
  XtVaSetValues(X(w)->scrollbox.listbox, "facSelected", index, nullptr);
}
