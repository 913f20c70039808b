#pragma once
// The blocking message: a few lines of text and a row of buttons.

// Shows the lines and the buttons; the 0-based index of the pressed
// button. A batch run (and a dialog closed without a button) answers the
// last button, which by custom is the cautious one ("Cancel").
int DgbBlockingMessage(const char* const* lines, int num_lines, const char* const* buttons,
                       int num_buttons);

// The answer of the next message (once per setting): the index of the
// button pressed.
void DgbSetMessageAnswer(int button);
// How many messages were shown, and the lines of the last one joined by
// newlines.
int DgbMessageCount();
const char* DgbMessageLastText();
