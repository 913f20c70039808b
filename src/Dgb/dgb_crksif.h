#pragma once
// The blocking message box and the stress-intensity options dialog of a
// three-dimensional crack. Like every dialog, each answers a scripted
// answer first when a test set one; without one the message box answers
// its first button and the options dialog accepts the record as it is.
struct _DgbCrkOpt;

// Shows the lines (null-terminated list) with the buttons (null-terminated
// list, or null for a single "OK"); the index of the button pressed.
int DgbBlockingMessage(const char* const* lines, const char* const* buttons);
// The answer of the next message box (once per setting).
void DgbSetMessageAnswer(int button);
// How many message boxes were shown, and the lines of the last one joined
// by newlines.
int DgbMessageCount();
const char* DgbMessageLastText();

// Edits the stress-intensity options; 1 accepted (the record holds the
// answer), 0 cancelled (the record unchanged).
int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options);
// The answer of the next options dialog (once per setting): accept with
// these options (null: as they are), or cancel.
void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer);
// How many options dialogs were shown.
int DgbCrkSIFOptCount();
