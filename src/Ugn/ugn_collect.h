#pragma once
// Services of the menu interpreter for commands and pick collectors: the
// collector buttons ("Finish", "Select All", " UnSelect" and buttons of the
// collector's own), titled lists shown while a command runs, the blocking
// pop-up selector and scrolled list, and the title of result windows.
// Every function that shows something does nothing in a batch run; the
// blocking ones then answer "cancelled" (-1).
#include <X11/Intrinsic.h>

typedef void (*UgnActionFunc)(void*);

typedef struct {
  int Nx, Ny;               // requested position: negative counts from the right / bottom
  UgnActionFunc call_back;  // the collector's action
  void* call_data;          // passed to it
  Widget box;               // the one-button menu
} ButtonStuff;

typedef struct {
  Widget finish_menu;
  UgnActionFunc finish_func;
  void* client_data;
} FinishStuff;

typedef struct {
  Widget selectall_menu;
  UgnActionFunc selectall_func;
  void* client_data;
} SelectAllStuff;

typedef struct {
  Widget unselect_menu;
  UgnActionFunc unselect_func;
  void* client_data;
} UnSelectStuff;

typedef struct {
  int Nx, Ny;
  char* title;  // owned copy
  Widget list_box;
} ListStuff;

// The records live in the caller's word until the matching cancel, which
// destroys the widget and frees the record (the word is not cleared).
void SetupButton(int Nx, int Ny, const char* label, UgnActionFunc call_back, void** button_data,
                 void* call_data);
void CancelButton(void** button_data);
void SetupFinish(UgnActionFunc finish_func, void* client_data, void** finish_data);
void CancelFinish(void** finish_data);
void SetupSelectAll(UgnActionFunc selectall_func, void* client_data, void** selectall_data);
void CancelSelectAll(void** selectall_data);
void SetupUnSelect(UgnActionFunc unselect_func, void* client_data, void** unselect_data);
void CancelUnSelect(void** unselect_data);

void SetupList(int Nx, int Ny, const char* title, const char* const* list_items,
               void** list_data);
void ModifyList(const char* const* list_items, void** list_data);
void CancelList(void** list_data);

// The index of the option the first button is released on, at the pointer.
int BlockingSelector(const char* const* options);
// The index of the accepted or double-clicked option, -1 for none.
int BlockingScrollList(const char* const* options);

// "begin   short-name  [TAG: analysis file]" for the current analysis; the
// text stays valid until the next call.
const char* ugn_TitleString(const char* begin_title, int resp_code);
// 1 when the name is the current analysis results file, else 0.
int ugn_ReOK(const char* file_name);
