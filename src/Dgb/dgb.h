#pragma once
#include <string>

// Dialog boxes. Each blocks in a nested event loop until answered: 1 for
// Accept (the record then holds the edited values), 0 for Cancel (the
// record is left as it was). Texts handed back in a record belong to the
// dialog and stay valid until its next call; callers copy what they keep.
// Queued answers, batch runs and unanswered dialogs: dgb_hook.h.

// The end-of-program dialog's choices.
typedef struct DgbEndKalve {
  int save_file;  // 1: save the model before ending
  int ascii;      // 1: in the ASCII form
} DgbEndKalve;

// Shows the end dialog preset from *end: whether to save and in which form.
int DgbBlockingEndKalve(DgbEndKalve* end);

// Queues the answer of the next end dialog: accept with these choices, or
// cancel.
void DgbSetEndKalveAnswer(int accept, int save_file, int ascii);
// How many end dialogs were shown (answered by a test or a user).
int DgbEndKalveCount();

// One float value edited under a label.
typedef struct DgbFloatValue {
  float float_value;
  const char* float_name;  // the caption; null keeps the last one
} DgbFloatValue;

// Shows the value under its caption. A text that is no number leaves the
// value as it was.
int DgbBlockingFloatValue(DgbFloatValue* value);
// Queues the answer of the next float dialog.
void DgbSetFloatValueAnswer(int accept, float value);
// How many float dialogs were shown, and the label of the last one.
int DgbFloatValueCount();
const char* DgbFloatValueLastLabel();

// One integer value edited under a label.
typedef struct DgbIntValue {
  int int_value;
  const char* int_name;  // the caption; null keeps the last one
} DgbIntValue;
// Shows the value under its caption; a text that is no number stores 0.
int DgbBlockingIntValue(DgbIntValue* value);

// The refinement factor of the tetrahedral mesher.
typedef struct _dgbArbTetMesh {
  float ref_factor;
} dgbArbTetMesh;
// "ARBITRARY REGION TET MESH GENERATION": item 2 the transition refinement
// factor. Accept stores the edited factor and answers 1, Cancel answers 0
// and leaves the record.
int DgbBlockingArbTetMesh(dgbArbTetMesh* rec);

// A name under a caption.
typedef struct DgbName {
  char* name;         // shown, and on Accept the entered name
  char* dialog_name;  // the caption; null keeps the last one ("No Name")
} DgbName;
int DgbBlockingName(DgbName* name);

// The same for callers that keep strings: asks for a name under the
// prompt, preset with initial (may be null); Accept stores the entered text
// in *name.
int DgbBlockingName(const char* prompt, const char* initial, std::string* name);
// Queues the answer of the next name dialog; how many were asked.
void DgbSetNameAnswer(int accept, const char* name);
int DgbNameCount();

// A point keyed in as global coordinates.
typedef struct DgbCoordinates {
  float x, y, z;
} DgbCoordinates;
int DgbBlockingCoordinates(DgbCoordinates* coords);

// The kind and corner count of a new patch.
typedef struct DgbPatch {
  int face_type;  // 0 planar, 1 b_spline, 2 bezier
  int n_corners;
} DgbPatch;
int DgbBlockingPatch(DgbPatch* patch);

// The range of the contour levels.
typedef struct DgbScaleLimits {
  float lower, upper;
} DgbScaleLimits;
int DgbBlockingScaleLimits(DgbScaleLimits* limits);
