#pragma once
// The runtime shared by the dialogs of this module: a dialog described by
// its item table (and optional button table) that runs either on the
// screen (a FacFrame holding a FacDialog on `toplevel`) or headless from the
// queued answers of dgb_hook.h, with the same load, edit and store rules:
//   FacField       char*  load: shows the text (null keeps the current one);
//                         store: a pointer to a copy kept by the dialog
//                         until its next store
//   FacIntField    int    stored by "%d", 0 when it does not parse
//   FacFloatField  float  stored by "%g", unchanged when it does not parse
//   FacTogBox      int    the selected toggle or the bit mask
//   FacScrollbox   int    the selected line
//   FacSpreadSheet        cells, filled and read by the dialog's own code
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Xtk/FacDialog.h"

// The screen variants: the persistent one keeps its widgets hidden between
// calls, the per-call one builds and destroys them on each call.
enum DgbFormKind { DGB_PERSISTENT = 0, DGB_PER_CALL = 1 };

typedef struct DgbForm {
  // Description (filled by the dialog module).
  const char* title = nullptr;  // journal title of the dialog
  const FacDialogItem* items = nullptr;
  int n_items = 0;
  const FacButtonItem* buttons = nullptr;  // null: "Accept" (1) and "Cancel" (0)
  int n_buttons = 0;
  int x = 0, y = 0;             // frame position on toplevel
  const char* name = nullptr;   // dialog widget name ("DB" when null)
  int kind = DGB_PERSISTENT;    // DgbFormKind
  int grab_exclusive = 1;       // own loop: exclusive grab (1) or not (0)
  int space = 1;                // facSpace of the dialog: pixels between cells
  // A dialog that does not block: a headless run whose answers run out
  // leaves it open (no unanswered report), and on the screen it runs in the
  // program's own loop.
  int modeless = 0;
  // Called when the user selects a toggle of a toggle-box item (on the
  // screen by a click, headless by a queued item value), after the box
  // holds the new value; null when the dialog does not listen.
  void (*toggled)(int item, int index) = nullptr;
  // Called after a queued answer changed an item of a headless run (the
  // screen reports such changes through the item widgets' own callbacks).
  void (*item_changed)(struct DgbForm* f, int item) = nullptr;

  // Runtime.
  Widget frame = nullptr;
  Widget dialog = nullptr;
  bool headless = false;  // the current run takes queued answers
  bool loaded = false;    // the headless values hold the defaults
  int flag = 0;           // own loop: 0 while running, else the ending code
  int shown = 0;          // how many times the dialog was shown
  std::vector<std::string> text;  // headless item texts
  std::vector<int> ival;          // headless toggle and list values
  std::map<std::pair<int, std::pair<int, int>>, std::string> cells;  // headless sheet
  std::vector<std::string> kept;  // texts handed back by the last store
  std::vector<std::pair<bool, std::string>> labels;  // label texts set by the dialog
} DgbForm;

// A dialog description.
DgbForm dgb_form(const char* title, const FacDialogItem* items, int n_items, int x, int y,
                 const char* name = nullptr, const FacButtonItem* buttons = nullptr,
                 int n_buttons = 0, int kind = DGB_PERSISTENT);

// Starts a run: headless when answers are queued, on the screen when there
// is a display and no answer rule applies. Returns false (nothing shown)
// when the dialog is to return its batch or Cancel result at once; *batch
// then tells which of the two.
bool dgb_form_begin(DgbForm* f, bool* batch);
// Loads the record into the items and shows the frame.
void dgb_form_show(DgbForm* f, void* record);
// Loads the record into the items of the shown dialog again.
void dgb_form_load(DgbForm* f, void* record);
// Runs the dialog until a button ends it and returns the ending code: for
// the default buttons 1 (Accept) or 0 (Cancel); for a button table the code
// a button passed to dgb_form_end. A headless run whose answers run out
// counts as unanswered and ends with cancel_code.
int dgb_form_loop(DgbForm* f, int cancel_code);
// Ends the loop with a code (called from button callbacks).
void dgb_form_end(DgbForm* f, int code);
// Stores the items into the record.
void dgb_form_store(DgbForm* f, void* record);
// Hides (persistent) or destroys (per call) the frame.
void dgb_form_hide(DgbForm* f);

// The persistent or per-call pattern in one: begin, show, loop, store on
// accept, hide. Returns 1 on accept, 0 on cancel, batch_result in a batch.
int dgb_form_run(DgbForm* f, void* record, int batch_result);

// Makes the shown dialog's widgets again from its item table (after the
// table changed), in the same frame; the old ones go when the event being
// handled is done.
void dgb_form_rebuild(DgbForm* f);
// A dialog nested as an item of a host dialog runs as its host runs:
// headless with it (values at their defaults), or on the screen in the
// nested dialog widget given.
void dgb_form_attach(DgbForm* sub, const DgbForm* host, Widget nested);

// Item access for button callbacks and the dialogs' own code.
std::string dgb_form_text(DgbForm* f, int item);
void dgb_form_set_text(DgbForm* f, int item, const char* text);
// Replaces the text of a label item (journalled while the dialog is up).
void dgb_form_set_label(DgbForm* f, int item, const char* text);
// Cells count rows and columns from 1.
std::string dgb_form_cell(DgbForm* f, int item, int row, int col);
void dgb_form_set_cell(DgbForm* f, int item, int row, int col, const char* text);
// Rows of the sheet item that hold text at some column (highest row + 1).
int dgb_form_sheet_rows(DgbForm* f, int item);
void dgb_form_clear_sheet(DgbForm* f, int item);

// Asks for a file to read (output 0) or to write (output 1), any
// extension; false when cancelled.
bool dgb_choose_file(int output, std::string* path);

// A journal line (also used by dialogs for their own lines).
void dgb_journal(const std::string& line);
