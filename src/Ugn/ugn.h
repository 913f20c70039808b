#pragma once
// User-interface services on the widget set: the page and interrupt menus
// of the menu interpreter, the message and error hooks, and the modelling
// window's menus.
#include <X11/Intrinsic.h>

#include "Men/uik.h"
#include "Ugn/ugn_hooks.h"

// The records the hooks keep in the interpreter's words.
typedef struct {
  Widget widget;             // the page's menu
  UikOptCallback callback;   // the interpreter's action routine
  void* data;                // the page frame
} MenuClsterData;

typedef struct {
  Widget intrpt_menu;
  UikIntrptCallback rubout_func, quit_func, help_func;
  void* client_data;         // the command frame
} IntrptStuff;

// Message levels of the message hook.
enum { Info = 0, Caution = 1, Error = 2, cLear = 3 };

// The message and error hooks; UgnInstallHooks puts them into uikglobal.
void GblMessage(int code, const char* message);
void GblError(const char* error_text);
void UgnInstallHooks();

// The texts of the message list (null-terminated, null before the first
// message) and the colour name of the latest message's level.
const char* const* UgnMessageList(int* count);
const char* UgnMessageColor();
// Entries the text array has room for (the terminator takes one).
int UgnMessageCapacity();
// The message list's scroll box (null before the first message or without
// a display).
Widget UgnMessageBox();

// Adds the modelling window's pull-downs: the "Model" dialog, which
// chooses the hierarchy level shown, and the "Display" menu ("Features",
// "Redraw Screen", "Bigger Vertices", "Smaller Vertices").
void MakeModelingWindowMenus(Widget window);
// The handlers of the "Model" dialog (call data: its record), of the
// "Display" menu (call data: XtFacMenuData) and of the feature dialog's
// "OK" button.
void ModelHandler(Widget dialog, XtPointer client, XtPointer db_data);
void DisplayHandler(Widget menu, XtPointer client, XtPointer menu_data);
void DispDialogHandler(Widget button, XtPointer client, int index);
// The feature dialog (null until "Features" was first chosen).
Widget UgnFeatureDialog();

// Resource converter from a String to a gswTopFlag (Ugn/ugn_gswres.h): the
// words "verts", "edges" and "faces" (any case, between blanks and tabs)
// set their flag; every other word is shown through XtWarning and skipped.
// A missing string converts nothing.
void CvtStringTogswTopFlag(XrmValuePtr args, Cardinal* num_args, XrmValuePtr from,
                           XrmValuePtr to);
