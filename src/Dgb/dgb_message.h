#pragma once
// A blocking message box (answered like every dialog, see dgb_hook.h; in a
// batch run it answers at once, as when closed without a button).

// Shows the lines (a null-terminated list) and the buttons (a
// null-terminated list) and answers the 0-based index of the button
// pressed (-1 when closed without one). With no buttons (null or an empty
// list) it shows the lines with one "Acknowledge" button and answers 0.
int DgbBlockingMessage(const char* const* lines, const char* const* buttons);

// Queues a press of the button with this index for the next message.
void DgbSetMessageAnswer(int button);
// How many messages were asked, and the lines of the last one joined by
// newlines.
int DgbMessageCount();
const char* DgbMessageLastText();
