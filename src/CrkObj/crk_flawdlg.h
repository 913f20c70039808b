#pragma once
// The logic of the flaw-template dialog: the seven templates, the current
// one, the rotations and translation typed, the two point tables ("Front
// Points:" and "Edge Points:", rows of three "%12.6g" cells), and the
// buttons "Select Shape", "Calculate", "Write File", "Accept" and "Cancel".
// The widgets show this state; one dialog per program.
//
// Also the display of the current flaw: its chain points highlighted in
// the flaw segment.
#include <array>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"

typedef std::array<std::string, 3> ArbTableRow;

struct ArbDialogState {
  _arbCrackObject* arbs[7];  // quarter, half, full, part ellipse, through, ext. half, donut
  int num_arbs;
  _arbCrackObject* arb_data;  // the current template
  _ArbCrackDataRec client;
  int FrontSpreadSize;        // rows table 24 has been grown to
  int EdgeSpreadSize;         // rows table 26 has been grown to
  std::vector<ArbTableRow> front_rows;  // FrontSpreadSize rows, empty cells ""
  std::vector<ArbTableRow> edge_rows;   // EdgeSpreadSize rows
  bool managed;               // the dialog is shown
};

// The dialog's state, set up on first use (quarter ellipse current,
// rotations z, y, x by 0, no translation, tables of 12 and 4 empty rows).
ArbDialogState* crk_flawdlg_State();
// Opens the dialog; 1.
int crk_lib_DispFlawLib();
// "Select Shape" ended with template index (0 .. 6): a description the
// template generated earlier is freed and it becomes current. 0 for an
// index out of range.
int SelectArbCallback(int index);
// "Calculate": generates the current template's description, transforms
// it (axis mode), fills both tables and makes it the current flaw, shown.
// Nothing changes when the template gives no description.
void ArbCalculateCallback();
// The file pop-up's name: all_data 1 writes the flaw description file,
// 0 the front point file of the current description; 1 on success, 0 with
// no description or a failed write.
int ArbWriteFilePopupCallback(int all_data, const char* name);
// "Accept": inserts the current template's description (nothing without
// one) and closes the dialog; the insertion's result, 0 without one.
int ArbAcceptCallback();
// "Cancel": removes the flaw display and closes the dialog.
void ArbCancelCallback();
// Makes a description the current flaw and shows it.
void ArbSendAndDisplay(const _arbCrackPointsDescRec* desc);

// Highlights the chain points of the current flaw (ends included, shared
// ends repeated) in the flaw segment; nothing without a control edge.
void crk_lib_ShowFlaw();
// Switches the flaw segment off and frees it.
void crk_lib_ClearFlaw();
// 1 while the flaw segment exists and is on.
int crk_lib_FlawShown();
// Refreshes the model display after an insertion.
void crk_lib_UpdateDisplay();
