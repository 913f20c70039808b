// The dialog runtime: queued answers, the journal, and dialogs run on the
// screen or headless from one item table.
#include "Dgb/dgb_form.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "Dgb/dgb_hook.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/FacSpreadSheet.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Runs dialogs described by item tables, either as widgets on the screen or headless, with the
// values held in the DgbForm itself. dgb_form_run shows the usual order: begin picks the mode,
// show builds and loads, loop waits for a button, store copies the values to the record and hide
// takes the dialog away. Headless mode is used whenever answers are queued. The queue and the
// journal are shared by all forms, so a dialog opened from another's button takes the next answers
// in line.
enum StepKind { STEP_ITEM, STEP_CELL, STEP_BUTTON };

// One queued answer: text is the value for an item or a cell, or the label of a button that is
// looked up by name.
struct Step {
  StepKind kind;
  int item, row, col;  // a button by index has item set and an empty label
  std::string text;
};

std::deque<Step> queue;
std::string journal;
// While a hook is set, no dialog goes to the screen: dgb_form_begin reports it as unanswered
// instead.
DgbUnansweredProc unanswered = nullptr;

void push(Step s) { queue.push_back(std::move(s)); }

WidgetClass class_of(const FacDialogItem& it) {
  // The table holds the address of the class variable, so the class itself is read only at use.
  return it.widget_class ? *it.widget_class : nullptr;
}

bool is_text_item(WidgetClass c) {
  return c == facFieldWidgetClass || c == facIntFieldWidgetClass || c == facFloatFieldWidgetClass;
}

bool is_int_item(WidgetClass c) {
  return c == facTogBoxWidgetClass || c == facScrollboxWidgetClass;
}

// The text a float field shows for a value (as the field widget writes it).
std::string float_text(float v) {
  char buf[64];
  // Nine significant digits are enough to read any float back unchanged; 0.1f, for example,
  // becomes 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", (double)v);
  return buf;
}

std::string int_text(int v) { return std::to_string(v); }

const char* title_of(const DgbForm* f) { return f->title ? f->title : ""; }

// Loads one value (from the record or a default) into the headless item.
void load_headless(DgbForm* f, int i, const void* addr) {
  // The item's class decides how addr is read, so record offsets and defaults must point to the
  // matching type: a char pointer, an int or a float. Labels, drawings, sheets and nested dialogs
  // load nothing.
  WidgetClass c = class_of(f->items[i]);
  if (c == facFieldWidgetClass) {
    const char* t = *(char* const*)addr;
    // A null string keeps the text the item already has.
    if (t) f->text[i] = t;
  } else if (c == facIntFieldWidgetClass) {
    f->text[i] = int_text(*(const int*)addr);
  } else if (c == facFloatFieldWidgetClass) {
    f->text[i] = float_text(*(const float*)addr);
  } else if (is_int_item(c)) {
    f->ival[i] = *(const int*)addr;
  }
}

void headless_defaults(DgbForm* f) {
  // Done once per form, which also gives text and ival their size; values from an earlier headless
  // run stay until a load or an answer replaces them.
  if (f->loaded) return;
  f->text.assign(size_t(f->n_items), std::string());
  f->ival.assign(size_t(f->n_items), 0);
  for (int i = 0; i < f->n_items; ++i)
    if (f->items[i].default_value && class_of(f->items[i]) != facDialogWidgetClass)
      load_headless(f, i, f->items[i].default_value);
  f->loaded = true;
}

bool in_range(const DgbForm* f, int i) { return i >= 0 && i < f->n_items; }

std::string button_label(const DgbForm* f, int k) {
  // A form without a button table has two buttons, 0 "Accept" and 1 "Cancel"; the loop finds them
  // by these labels.
  if (f->buttons) return f->buttons[k].name ? f->buttons[k].name : "";
  return k == 0 ? "Accept" : "Cancel";
}

int button_count(const DgbForm* f) { return f->buttons ? f->n_buttons : 2; }

// Journal of what the dialog shows: labels and the values of value items.
void journal_shown(DgbForm* f) {
  dgb_journal("dialog " + std::string(title_of(f)));
  for (int i = 0; i < f->n_items; ++i) {
    // The journal uses the same item numbers as the queued answers. Scroll boxes are listed only
    // headless, because dgb_form_text gives no text for one on the screen.
    WidgetClass c = class_of(f->items[i]);
    std::string v;
    if (c == facLabelWidgetClass) v = dgb_form_text(f, i);
    else if (is_text_item(c)) v = dgb_form_text(f, i);
    else if (c == facTogBoxWidgetClass || (f->headless && is_int_item(c))) v = dgb_form_text(f, i);
    else continue;
    dgb_journal("  [" + std::to_string(i) + "] " + v);
  }
}

void press(DgbForm* f, int k) {
  dgb_journal("  button " + button_label(f, k));
  if (!f->buttons) {
    // Cancel must not be 0, which means "still open" to the loop; dgb_form_loop turns the -1 back
    // into 0.
    f->flag = k == 0 ? 1 : -1;
    return;
  }
  // The callback gets a null widget, so it must not use that argument. It has to call dgb_form_end
  // to close the form; otherwise the loop goes on to the next answer.
  if (f->buttons[k].callback) f->buttons[k].callback(nullptr, f->buttons[k].client_data, k);
}

void report_unanswered(const char* title) {
  dgb_journal("unanswered " + std::string(title));
  if (unanswered) unanswered(title);
}

Widget item_widget(DgbForm* f, int i) {
  return f->dialog && in_range(f, i) ? FacDialogGetItemWidget(f->dialog, i) : nullptr;
}

void make_dialog(DgbForm* f) {
  Arg da[6];
  Cardinal n = 0;
  XtSetArg(da[n], (String) "facDialogItems", (XtArgVal)f->items); ++n;
  XtSetArg(da[n], (String) "facDialogNumItems", f->n_items); ++n;
  XtSetArg(da[n], (String) "facSpace", f->space); ++n;
  XtSetArg(da[n], (String) "facMargin", 10); ++n;
  // Without a table the button resources are left out and dgb_form_loop leaves the waiting to
  // FacDialogBlocking. With a table all six places in da are used.
  if (f->buttons) {
    XtSetArg(da[n], (String) "facButtonItems", (XtArgVal)f->buttons); ++n;
    XtSetArg(da[n], (String) "facButtonNumItems", f->n_buttons); ++n;
  }
  f->dialog = XtCreateManagedWidget(f->name ? f->name : "DB", facDialogWidgetClass, f->frame, da, n);
}

void build(DgbForm* f) {
  Arg fa[2];
  XtSetArg(fa[0], XtNx, (Position)f->x);
  XtSetArg(fa[1], XtNy, (Position)f->y);
  // Created unmanaged, so nothing appears until dgb_form_show has loaded the values and manages
  // it.
  f->frame = XtCreateWidget("", facFrameWidgetClass, toplevel, fa, 2);
  make_dialog(f);
}

void togbox_changed(Widget w, XtPointer client, XtPointer call) {
  DgbForm* f = (DgbForm*)client;
  if (!f->toggled || !f->dialog) return;
  // The callback brings only the widget, so the item number is found by comparing it with the
  // widget of each item.
  for (int i = 0; i < f->n_items; ++i)
    if (FacDialogGetItemWidget(f->dialog, i) == w) f->toggled(i, (int)(long)call);
}

void listen_to_toggles(DgbForm* f) {
  // toggled must be set before the widgets are built, since a form without it gets no callbacks.
  if (!f->toggled) return;
  for (int i = 0; i < f->n_items; ++i)
    if (class_of(f->items[i]) == facTogBoxWidgetClass)
      if (Widget w = item_widget(f, i)) XtAddCallback(w, XtNcallback, togbox_changed, f);
}

void frame_gone(Widget, XtPointer client, XtPointer) {
  DgbForm* f = (DgbForm*)client;
  // Clears both pointers when the frame is destroyed, so the next show builds new widgets instead
  // of using dead ones.
  f->frame = nullptr;
  f->dialog = nullptr;
}

}  // namespace

void DgbAnswerItem(int item, const char* text) { push({STEP_ITEM, item, 0, 0, text ? text : ""}); }
void DgbAnswerCell(int item, int row, int col, const char* text) {
  push({STEP_CELL, item, row, col, text ? text : ""});
}
// The -1 asks for a search by label; a button queued by index carries its number there.
void DgbAnswerButton(const char* label) { push({STEP_BUTTON, -1, 0, 0, label ? label : ""}); }
void DgbAnswerButtonIndex(int index) { push({STEP_BUTTON, index, 0, 0, ""}); }
void DgbAnswerClear() { queue.clear(); }
int DgbAnswersLeft() { return int(queue.size()); }
void DgbSetUnansweredHook(DgbUnansweredProc hook) { unanswered = hook; }
const std::string& DgbJournal() { return journal; }
void DgbJournalClear() { journal.clear(); }

void dgb_journal(const std::string& line) {
  journal += line;
  journal += '\n';
  // The file is opened and closed for each line, so the lines are complete even if the program
  // stops early. If it can't be opened, the journal in memory still has the line.
  if (const char* path = std::getenv("KALV_DGB_JOURNAL"); path && *path) {
    if (FILE* fp = std::fopen(path, "a")) {
      std::fprintf(fp, "%s\n", line.c_str());
      std::fclose(fp);
    }
  }
}

// Keeps the pointers it is given, so the titles, item tables and button tables must outlive the
// form.
DgbForm dgb_form(const char* title, const FacDialogItem* items, int n_items, int x, int y,
                 const char* name, const FacButtonItem* buttons, int n_buttons, int kind) {
  DgbForm f;
  f.title = title;
  f.items = items;
  f.n_items = n_items;
  f.x = x;
  f.y = y;
  f.name = name;
  f.buttons = buttons;
  f.n_buttons = n_buttons;
  f.kind = kind;
  return f;
}

bool dgb_form_begin(DgbForm* f, bool* batch) {
  *batch = false;
  // A flag left from the last run would end the next loop before it began.
  f->flag = 0;
  // Tested before batch_run, so queued answers are used in a batch run too.
  if (!queue.empty()) {
    f->headless = true;
    headless_defaults(f);
    return true;
  }
  f->headless = false;
  if (batch_run) {
    dgb_journal("batch " + std::string(title_of(f)));
    *batch = true;
    return false;
  }
  // Returns false with batch still false, which dgb_form_run treats like a cancel.
  if (unanswered || !toplevel || !XtIsRealized(toplevel)) {
    report_unanswered(title_of(f));
    return false;
  }
  return true;
}

void dgb_form_load(DgbForm* f, void* record) {
  if (f->headless) {
    for (int i = 0; i < f->n_items; ++i)
      load_headless(f, i, (const char*)record + f->items[i].offset);
  } else if (f->dialog) {
    FacDialogSetValues(f->dialog, record);
  }
}

void dgb_form_show(DgbForm* f, void* record) {
  ++f->shown;
  // A form that was only hidden keeps its widgets and is just loaded and shown again; one that was
  // destroyed is built anew.
  if (!f->headless && !f->dialog) {
    build(f);
    XtAddCallback(f->frame, XtNdestroyCallback, frame_gone, f);
    listen_to_toggles(f);
  }
  dgb_form_load(f, record);
  if (!f->headless) {
    XtManageChild(f->frame);
    // Shown again, it comes above the windows made since it was first.
    if (XtIsRealized(f->frame)) XRaiseWindow(XtDisplay(f->frame), XtWindow(f->frame));
  }
  journal_shown(f);
}

bool dgb_choose_file(int output, std::string* path) {
  char* name = output ? BlockingFileBoxOutput(nullptr, nullptr) : BlockingFileBox(nullptr);
  if (!name) {
    dgb_journal("  file cancelled");
    return false;
  }
  *path = name;
  // The box hands over the buffer with the name, which is freed once path holds its own copy.
  utl_free(name);
  dgb_journal("  file " + *path);
  return true;
}

void dgb_form_end(DgbForm* f, int code) {
  f->flag = code;
  // A form without a button table waits inside FacDialogBlocking, which doesn't look at flag and
  // has to be told to return.
  if (!f->headless && f->dialog && !f->buttons) FacDialogBlockingReturn(f->dialog, code);
}

int dgb_form_loop(DgbForm* f, int cancel_code) {
  if (f->headless) {
    while (f->flag == 0) {
      if (queue.empty()) {
        // Running out of answers is normal for a modeless form and leaves it open; for any other
        // form it is reported.
        if (f->modeless) return cancel_code;
        report_unanswered(title_of(f));
        return cancel_code;
      }
      // Copied and removed before it is acted on, because a callback may open another dialog that
      // takes the next steps from the same queue.
      Step s = queue.front();
      queue.pop_front();
      if (s.kind == STEP_ITEM) {
        dgb_form_set_text(f, s.item, s.text.c_str());
        // Runs after the value is stored, so the handler sees the new one; item_changed follows
        // last.
        if (f->toggled && in_range(f, s.item) &&
            class_of(f->items[s.item]) == facTogBoxWidgetClass)
          f->toggled(s.item, f->ival[s.item]);
        if (f->item_changed && in_range(f, s.item)) f->item_changed(f, s.item);
      } else if (s.kind == STEP_CELL) {
        dgb_form_set_cell(f, s.item, s.row, s.col, s.text.c_str());
      } else {
        int k = s.item;
        if (s.item < 0)
          for (int b = 0; b < button_count(f); ++b)
            if (button_label(f, b) == s.text) k = b;
        // An unknown label or index is noted and skipped, so the form stays open and takes the
        // next answer.
        if (k < 0 || k >= button_count(f)) {
          dgb_journal("  no button " + (s.text.empty() ? int_text(s.item) : s.text));
          continue;
        }
        press(f, k);
      }
    }
    // The default buttons end with 1 and -1 so that a 0 never stops the loop.
    return !f->buttons && f->flag == -1 ? 0 : f->flag;
  }
  if (!f->buttons) {
    const int r = FacDialogBlocking(f->dialog);
    dgb_journal(std::string("  button ") + (r ? "Accept" : "Cancel"));
    return r;
  }
  // Keeps input to this dialog while the loop below does its own event handling; the grab must be
  // removed before returning.
  XtAddGrab(f->dialog, f->grab_exclusive ? True : False, False);
  XtAppContext app = XtWidgetToApplicationContext(f->dialog);
  while (f->flag == 0) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
    // Dispatching the event may have destroyed the frame, and frame_gone then leaves it null.
    if (f->frame) FacKeepGrabAbove(f->frame, &ev);
  }
  if (f->dialog) XtRemoveGrab(f->dialog);
  return f->flag;
}

void dgb_form_store(DgbForm* f, void* record) {
  std::vector<std::string> kept(size_t(f->n_items));
  for (int i = 0; i < f->n_items; ++i) {
    const FacDialogItem& it = f->items[i];
    char* at = (char*)record + it.offset;
    WidgetClass c = class_of(it);
    if (c == facFieldWidgetClass) {
      kept[i] = dgb_form_text(f, i);
    } else if (c == facIntFieldWidgetClass) {
      int v = 0;
      // Unreadable text gives 0 here, and "12x" gives 12; a float field below leaves the record's
      // value alone when its text can't be read.
      if (std::sscanf(dgb_form_text(f, i).c_str(), "%d", &v) != 1) v = 0;
      *(int*)at = v;
    } else if (c == facFloatFieldWidgetClass) {
      float v;
      if (std::sscanf(dgb_form_text(f, i).c_str(), "%g", &v) == 1) *(float*)at = v;
    } else if (is_int_item(c)) {
      Widget w = item_widget(f, i);
      if (f->headless) *(int*)at = f->ival[i];
      else if (c == facTogBoxWidgetClass) *(int*)at = FacTogBoxSelected(w);
      else {
        char* line = nullptr;
        FacScrollBoxGetSelected(w, (int*)at, &line);
      }
    }
  }
  // The record's string pointers lead into f->kept, which the form owns. The next store of the
  // same form replaces the strings, so a caller that needs the text longer must copy it.
  f->kept = std::move(kept);
  for (int i = 0; i < f->n_items; ++i)
    if (class_of(f->items[i]) == facFieldWidgetClass)
      *(char**)((char*)record + f->items[i].offset) = f->kept[i].data();
}

void dgb_form_hide(DgbForm* f) {
  if (f->headless || !f->frame) return;
  // A per-call form loses its widgets here, so its values must be stored before it is hidden.
  if (f->kind == DGB_PER_CALL) {
    XtDestroyWidget(f->frame);
    f->frame = nullptr;
    f->dialog = nullptr;
  } else {
    XtUnmanageChild(f->frame);
  }
}

void dgb_form_rebuild(DgbForm* f) {
  // The frame and its place stay; only the dialog inside is made again from the item table. Item
  // widgets fetched earlier are no longer valid, and the caller must load the record again.
  if (f->headless || !f->frame || !f->dialog) return;
  XtDestroyWidget(f->dialog);
  make_dialog(f);
  listen_to_toggles(f);
}

void dgb_form_attach(DgbForm* sub, const DgbForm* host, Widget nested) {
  // The nested form follows its host's mode and borrows a widget it doesn't own. Its frame stays
  // null, so hide and rebuild do nothing to it; attach it again after the host is rebuilt.
  sub->headless = host->headless;
  sub->flag = 0;
  if (sub->headless) headless_defaults(sub);
  else sub->dialog = nested;
}

int dgb_form_run(DgbForm* f, void* record, int batch_result) {
  bool batch = false;
  // Only a batch run returns batch_result; a dialog that can't be shown counts as cancelled.
  if (!dgb_form_begin(f, &batch)) return batch ? batch_result : 0;
  dgb_form_show(f, record);
  const int r = dgb_form_loop(f, 0);
  // After a cancel the store is skipped, so the record keeps its old values.
  if (r) dgb_form_store(f, record);
  dgb_form_hide(f);
  return r ? 1 : 0;
}

std::string dgb_form_text(DgbForm* f, int item) {
  if (!in_range(f, item)) return std::string();
  if (class_of(f->items[item]) == facLabelWidgetClass) {
    // The bool tells whether a text was set through dgb_form_set_label, so a label set to an empty
    // text doesn't fall back to the name in the table.
    if (size_t(item) < f->labels.size() && f->labels[size_t(item)].first)
      return f->labels[size_t(item)].second;
    return f->items[item].name ? f->items[item].name : "";
  }
  if (f->headless) {
    if (is_int_item(class_of(f->items[item]))) return int_text(f->ival[item]);
    return f->text[item];
  }
  Widget w = item_widget(f, item);
  if (!w) return std::string();
  WidgetClass c = class_of(f->items[item]);
  if (c == facTogBoxWidgetClass) return int_text(FacTogBoxSelected(w));
  if (!is_text_item(c)) return std::string();
  const char* t = FacFieldGetText(w);
  return t ? t : "";
}

void dgb_form_set_text(DgbForm* f, int item, const char* text) {
  if (!in_range(f, item)) {
    dgb_journal("  no item " + int_text(item));
    return;
  }
  WidgetClass c = class_of(f->items[item]);
  const std::string t = text ? text : "";
  if (f->headless) {
    // Text that isn't a number selects 0.
    if (is_int_item(c)) f->ival[item] = std::atoi(t.c_str());
    else f->text[item] = t;
    return;
  }
  Widget w = item_widget(f, item);
  if (!w) return;
  if (c == facTogBoxWidgetClass) FacTogBoxSet(w, std::atoi(t.c_str()));
  else if (is_text_item(c)) FacFieldSetText(w, t.c_str());
}

void dgb_form_set_label(DgbForm* f, int item, const char* text) {
  if (!in_range(f, item)) return;
  if (f->labels.size() < size_t(f->n_items)) f->labels.resize(size_t(f->n_items));
  f->labels[size_t(item)] = {true, text ? text : ""};
  if (Widget w = f->headless ? nullptr : item_widget(f, item)) FacLabelSetText(w, text ? text : "");
  dgb_journal("  [" + int_text(item) + "] " + f->labels[size_t(item)].second);
}

std::string dgb_form_cell(DgbForm* f, int item, int row, int col) {
  if (f->headless) {
    auto it = f->cells.find({item, {row, col}});
    return it == f->cells.end() ? std::string() : it->second;
  }
  Widget w = item_widget(f, item);
  const char* t = w ? FacSpreadSheetGetText(w, row, col) : nullptr;
  return t ? t : "";
}

void dgb_form_set_cell(DgbForm* f, int item, int row, int col, const char* text) {
  // Rows and columns count from 1; smaller numbers are ignored in both modes.
  if (row < 1 || col < 1) return;
  if (f->headless) {
    f->cells[{item, {row, col}}] = text ? text : "";
    return;
  }
  if (Widget w = item_widget(f, item)) FacSpreadSheetSetText(w, row, col, text ? text : "");
}

int dgb_form_sheet_rows(DgbForm* f, int item) {
  if (f->headless) {
    int rows = 0;
    // Finds the last row that holds text, not the number of filled rows: with text in rows 1 and 5
    // the result is 5. Cells set to empty text don't count.
    for (const auto& [key, text] : f->cells)
      if (key.first == item && !text.empty() && key.second.first > rows) rows = key.second.first;
    return rows;
  }
  Widget w = item_widget(f, item);
  if (!w) return 0;
  int rows = 0, cols = 0;
  FacSpreadSheetGetSize(w, &rows, &cols);
  // Searches upwards from the last row, so the first cell with text gives the answer.
  for (int r = rows; r >= 1; --r)
    for (int c = 1; c <= cols; ++c) {
      const char* t = FacSpreadSheetGetText(w, r, c);
      if (t && *t) return r;
    }
  return 0;
}

void dgb_form_clear_sheet(DgbForm* f, int item) {
  if (f->headless) {
    // erase returns the next entry, so the loop goes on without touching the one removed.
    for (auto it = f->cells.begin(); it != f->cells.end();)
      it = it->first.first == item ? f->cells.erase(it) : std::next(it);
    return;
  }
  if (Widget w = item_widget(f, item)) FacSpreadSheetClear(w);
}
