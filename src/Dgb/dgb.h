#pragma once
// Dialog boxes. Each blocks in a nested event loop until answered. A test
// sets the answer of the next dialog; in a batch run a dialog answers
// "cancelled" at once.

// The end-of-program dialog's choices.
typedef struct DgbEndKalve {
  int save_file;  // 1: save the model before ending
  int ascii;      // 1: in the ASCII form
} DgbEndKalve;

// Shows the end dialog preset from *end. Accept stores the choices in
// *end and answers 1; Cancel answers 0.
int DgbBlockingEndKalve(DgbEndKalve* end);

// The answer of the next end dialog (once per setting): accept with these
// choices, or cancel.
void DgbSetEndKalveAnswer(int accept, int save_file, int ascii);
// How many end dialogs were shown (answered by a test or a user).
int DgbEndKalveCount();
