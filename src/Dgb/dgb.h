#pragma once
#include <string>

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

// One float value edited under a label.
typedef struct DgbFloatValue {
  float value;
  const char* label;
} DgbFloatValue;

// Shows the value under its label. Accept stores the edited value and
// answers 1; Cancel (or a text that is no number) answers 0 and leaves the
// value.
int DgbBlockingFloatValue(DgbFloatValue* value);
// The answer of the next float dialog (once per setting).
void DgbSetFloatValueAnswer(int accept, float value);
// How many float dialogs were shown, and the label of the last one.
int DgbFloatValueCount();
const char* DgbFloatValueLastLabel();

// The refinement factor of the tetrahedral mesher.
typedef struct _dgbArbTetMesh {
  float ref_factor;
} dgbArbTetMesh;
// The one-value dialog under "Tetrahedral refinement factor" (answered
// like DgbBlockingFloatValue): accept stores the edited factor and answers
// 1, Cancel answers 0 and leaves the record.
int DgbBlockingArbTetMesh(dgbArbTetMesh* rec);

// Asks for a name under the prompt, preset with initial (may be null).
// Accept stores the entered text in *name and answers 1; Cancel answers 0
// and leaves *name.
int DgbBlockingName(const char* prompt, const char* initial, std::string* name);
// The answer of the next name dialog (once per setting), and how many were
// shown.
void DgbSetNameAnswer(int accept, const char* name);
int DgbNameCount();
