#pragma once
// A small modal dialog: a prompt and one line of text to edit, or a prompt
// and a row of choices. Both run a nested event loop until answered and
// answer "cancelled" when the program has no display.
#include <string>
#include <vector>

// Shows prompt and the text preset to initial; typing edits it
// (BackSpace deletes), Return accepts into *answer (true), Escape cancels
// (false).
bool UgnBlockingTextDialog(const char* prompt, const char* initial, std::string* answer);

// Shows the prompt lines and the choices as "1: text" ...; the key of a
// choice's number picks it (its index); Escape cancels (-1).
int UgnBlockingChoiceDialog(const std::vector<std::string>& lines,
                            const std::vector<std::string>& choices);
