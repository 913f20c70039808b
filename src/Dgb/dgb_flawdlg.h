#pragma once
// The flaw-template dialog's widgets: the non-blocking "arbcrack" dialog
// (the current template's parameter dialog with its drawing, three
// rotations, a translation, the "Front Points:" and "Edge Points:" tables
// and the buttons "Select Shape", "Calculate", "Write File", "Accept",
// "Cancel"), the blocking shape chooser and the blocking write pop-up.
// The crack module keeps the dialog's state and logic and hands them over
// in a DgbFlawOps record; the widgets read and write the records it names.
//
// Headless (queued answers of dgb_hook.h), opening the dialog takes the
// answers at once and leaves it open when they run out:
//   - items of the main dialog by number (5, 10, 15 the rotation amounts,
//     3, 8, 13 the axes 0 x, 1 y, 2 z, 18, 20, 22 the translations);
//   - item 0 with "k=text" sets item k of the template's parameter dialog:
//     item 0 is its drawing, then each label is followed by its field (2
//     "Num Points", 4 "a", 6 "b", ...; the donut's count choice is item 1);
//   - "Select Shape" opens the chooser, which takes an item value k (0 .. 6,
//     a double click on drawing k) and then its button "Accept";
//   - "Write File" opens the pop-up, which takes item 0 (0 "Front Only",
//     1 "All Data") and "Accept" or "Cancel"; the name comes from the output
//     file box.

// The parameter records of the template dialogs. fit is the curve-fit
// choice: 0 "bsp", 1 "p2", 2 "p3", 3 "p4".
struct _ArbQrtrEllipseRec { int num_pts; float a, b; int fit; };
struct _ArbHalfEllipseRec { int num_pts; float a, b; int fit; };
struct _ArbFullEllipseRec { int num_pts; float a, b; int fit; };  // num_pts: choice index
struct _ArbPartEllipseRec { int num_pts; float a, b, c; int fit; };
struct _ArbExtEllipseRec { int num_pts; float a, b, c; int fit; };
struct _ArbThroughRec { int num_pts; float a, b, c, d; int fit; };
struct _ArbDonutRec { int num_pts; float a, b, c, d; int inner, outer; };  // num_pts: choice index

// The dialog's client record.
struct _ArbCrackDataRec {
  void* crack_params;        // the current template's parameter record
  int rotation_about[3];     // 0 x, 1 y, 2 z
  float rotation_amount[3];  // degrees
  float translations[3];
};

// Number of templates, in chooser order: quarter, half, full, part ellipse,
// through crack, external half ellipse, donut.
constexpr int DGB_FLAW_SHAPES = 7;

// What the dialog calls. Tables: 0 "Front Points:", 1 "Edge Points:".
typedef struct DgbFlawOps {
  _ArbCrackDataRec* client;
  void* params[DGB_FLAW_SHAPES];  // the templates' parameter records
  int (*current)();               // index of the current template
  int (*select)(int index);       // a drawing of the chooser was chosen
  void (*calculate)();            // "Calculate", the records filled
  int (*write)(int all_data, const char* name);  // the pop-up's name
  void (*accept)();               // "Accept"
  void (*cancel)();               // "Cancel"
  int (*open)();                  // 1 while the dialog is to stay up
  int (*rows)(int table);         // rows the table has been grown to
  const char* (*cell)(int table, int row, int col);  // from 1; "" when empty
} DgbFlawOps;

// Opens the dialog (made the first time, then only shown again) and
// returns; the buttons call the operations. The record must outlive the
// dialog.
void DgbFlawDialog(const DgbFlawOps* ops);
// 1 while the dialog is shown on the screen.
int DgbFlawDialogShown();
// The dialog widget on the screen, or null (for tests).
struct _WidgetRec;
struct _WidgetRec* DgbFlawDialogWidget();
