#pragma once
// A blocking message with up to two buttons. A test sets the answer of the
// next message; in a batch run the message answers the last button.

// Shows the n lines and the buttons (the second may be null); answers 1
// for the first button, 0 for the second.
int DgbBlockingMessage(int n_lines, const char* const* lines, const char* button1,
                       const char* button2);

// The answer of the next message (once per setting): 1 first button, 0
// second.
void DgbSetMessageAnswer(int first);
// How many messages were shown, and the lines of the last one joined by
// newlines.
int DgbMessageCount();
const char* DgbMessageLastText();
