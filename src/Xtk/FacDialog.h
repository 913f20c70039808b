#pragma once
// FacDialog: a data-entry dialog built from a table of items (a widget class,
// a block of form cells and the byte offset of the value it edits in a
// plain client record) and an optional table of buttons. The items sit in a
// cell-grid form, the buttons in one row below it. Values move between the
// record and the item widgets by the item's class:
//   facTogBoxWidgetClass      int (selected index or bit mask)
//   facFieldWidgetClass       char* (set: copied in; get: the field's own
//                             text, which stays as it is when the field is
//                             edited later)
//   facIntFieldWidgetClass    int
//   facFloatFieldWidgetClass  float
//   facScrollboxWidgetClass   int (the selected line)
//   facDialogWidgetClass      pointer to the nested dialog's own record
//                             (read back only)
// An item's default_value points at a value of the record's type for it.
#include <X11/Intrinsic.h>

extern WidgetClass facDialogWidgetClass;

typedef struct {
  int x, y;           // column and row of the top-left cell
  int width, height;  // in cells
  const char* name;
  WidgetClass* widget_class;  // address of the class variable
  int offset;                 // of the value in the client record
  XtPointer default_value;    // preset, or null
  ArgList widget_args;
  int num_args;  // at most 23
} FacDialogItem;

// callback(button widget, client_data, button index)
typedef void (*FacButtonProc)(Widget, XtPointer, int);
typedef struct {
  const char* name;
  FacButtonProc callback;
  XtPointer client_data;
} FacButtonItem;

void FacDialogSetValues(Widget dialog, void* record);
void FacDialogGetValues(Widget dialog, void* record);
int FacDialogBlocking(Widget dialog);
void FacDialogBlockingReturn(Widget dialog, int value);
Widget FacDialogGetItemWidget(Widget dialog, int index);
void FacDialogButtonSensitivity(Widget dialog, int index, int flag);
void FacDialogItemSensitivity(Widget dialog, int index, int flag);
