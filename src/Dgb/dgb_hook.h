#pragma once
// Answers given to dialogs without a display, and the dialog journal.
//
// A dialog that finds queued answers runs headless: it loads the caller's
// record into its items, takes the queued edits (item values, sheet cells)
// and button presses in queue order, and runs the same button and store
// code as on the screen. A dialog opened by a button takes the answers that
// follow in the queue. With no answer queued:
//   - in a batch run (batch_run set) the dialog returns its batch result
//     at once (for most dialogs the Cancel result), unshown;
//   - when the unanswered hook is set (tests set it) the hook is called
//     with the dialog's title and the dialog returns its Cancel result;
//   - otherwise the real dialog is shown on `toplevel` (Cancel result when
//     there is no display).
// The journal records each dialog's title, the lines and values it shows
// and the buttons pressed; it is kept in memory and, when the environment
// variable KALV_DGB_JOURNAL names a file, appended to that file.
#include <string>

// The value of an item (its text; for a toggle box the number of the toggle
// or the bit mask).
void DgbAnswerItem(int item, const char* text);
// The text of a cell of the spreadsheet item (row and column from 1).
void DgbAnswerCell(int item, int row, int col, const char* text);
// A press of the button with this label.
void DgbAnswerButton(const char* label);
// A press of the button with this 0-based index.
void DgbAnswerButtonIndex(int index);
// Drops the answers not yet taken.
void DgbAnswerClear();
// How many answers are not yet taken.
int DgbAnswersLeft();

// Called with the title of a dialog that had no answer (outside a batch
// run); null restores showing the real dialog.
typedef void (*DgbUnansweredProc)(const char* title);
void DgbSetUnansweredHook(DgbUnansweredProc hook);

// The journal kept since the last clear, one entry a line.
const std::string& DgbJournal();
void DgbJournalClear();
