#pragma once
// The modeller's dialogs and panels.
//
// Blocking dialogs: 1 when accepted (the record then holds the new
// values), 0 when cancelled (the record unchanged). They follow the
// answer and journal rules of Dgb/dgb_hook.h.
#include <X11/Intrinsic.h>

typedef struct {
  char* tol_name;  // shown, not editable; on accept the dialog's own copy
  float tol_value;
} DgbTolerance;

typedef struct {
  int point;  // 0 to 2: which point is the centre
  float coord0[3], coord1[3], coord2[3];
} DgbEqualCenter;

typedef struct {
  int num_pts;
  float a, b;   // semi-axes
  float c_deg;  // angle in degrees
} DgbEllipse;

typedef struct {
  int axis;     // 0 the plane x = value, 1 y = value, 2 z = value
  float value;
} DgbMirror;

typedef struct {
  int axis;
  float x, y, z;
} DgbMirrorLoc;

typedef struct {
  float amount;  // degrees
  int axis;      // 0 x, 1 y, 2 z, 3 arbitrary
  float pt1[3], pt2[3];
} DgbAxisRotate;

int DgbBlockingtolerance(DgbTolerance* tol);
int DgbBlockingNumberSegments(int* segments);
int DgbBlockingEqualCenter(DgbEqualCenter* center);
int DgbBlockingEllipse(DgbEllipse* ellipse);
int DgbBlockingMirrorPlane(DgbMirror* mirror);
int DgbBlockingAxisRotate(DgbAxisRotate* rotate);
// The material numbers typed into the list (non-empty rows from the first,
// read as decimal integers). The array belongs to the dialog until its next
// opening. Cancel leaves both outputs unset.
int DgbBlockingSTIMatList(int* count, int** numbers);

// Selector panel: what picking selects (1 points, 2 curves, 4 surfaces,
// 16 groups), what the models show (1 points, 2 curves, 4 surfaces,
// 8 normals, 16 groups), wireframe 0 / solid 1, whole 0 / centroid 1.
typedef struct {
  int select;
  int display;
  int solid;
  int pick;
} SelectorDialog;

// Makes the panel once (later calls return it); a null callback is not
// attached. Without a realized toplevel no panel is made and the queries
// answer the panel's first state (everything on, wireframe, whole).
Widget MakeSelectDgb(XtCallbackProc display_cb, XtPointer display_data,
                     XtCallbackProc wireframe_cb, XtPointer wireframe_data);
void ShowSelectDgb();
int SelectDgbValue();
int DisplayDgbValue();
int WireframeDgbValue();
void SetDisplayDgbValue(int display);
int PickDgbValue();
// The panel's toggle box widgets by item (1 select, 3 display, 4 surface
// type, 5 pick type), null without a panel.
Widget SelectDgbItem(int item);

// Collection panel: "Current Collection:" and the four counts.
void BuildCollectorList(int points, int curves, int patches, int groups);
void DisplayCollectorList();
void UpdateCollectorList(int points, int curves, int patches, int groups);
// The four texts shown (null-terminated; valid until the next change).
const char* const* CollectorListTexts();
