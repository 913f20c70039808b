#pragma once
// The user-interface hook record. Every subsystem reports to the user
// through these hooks; the widget layer installs its own when the
// interactive program starts, and until then (and in batch runs) they do
// nothing.
#include <cstdio>

typedef void (*UikMessageHook)(int level, const char* text);
typedef void (*UikErrorHook)(const char* text);

// Message levels of gbl_message.
enum { UIK_MSG_INFO = 0, UIK_MSG_CAUTION = 1, UIK_MSG_ERROR = 2, UIK_MSG_CLEAR = 3 };

typedef struct _UikGlobalStuff {
  UikErrorHook gbl_error;      // text shown in a blocking acknowledge dialog
  UikMessageHook gbl_message;  // level 0 info, 1 caution, 2 error, 3 clear the list
  void* message_private;       // owned by the message hook
  FILE* help_fd;               // stream for help texts, null until first opened
  int global_help_flag;        // global help mode
} UikGlobalStuff;

extern UikGlobalStuff uikglobal;

// The hooks in place before the widget layer installs its own: they do nothing.
void UikNoError(const char* text);
void UikNoMessage(int level, const char* text);
