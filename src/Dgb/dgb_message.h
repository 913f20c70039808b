#pragma once
// A blocking message box. A test sets the answer of the next message; in a
// batch run the message answers -1 (no button) at once.

// Shows the lines (a null-terminated list) and the buttons (a
// null-terminated list, or null for a single "Ok"); answers the index of
// the button pressed (0 for the first), -1 when the box was closed
// without one.
int DgbBlockingMessage(const char* const* lines, const char* const* buttons);

// The answer of the next message (once per setting): a button index.
void DgbSetMessageAnswer(int button);
// How many messages were shown, and the lines of the last one joined by
// newlines.
int DgbMessageCount();
const char* DgbMessageLastText();
