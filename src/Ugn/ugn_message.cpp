// The message and error hooks of the user interface. The message list is
// kept here; until the scrolling message box exists its lines are written
// to the console as they come.
#include <cstring>

#include "Ugn/ugn.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

const char InfoColor[] = "#007722";
const char CautionColor[] = "#FF7200";
const char ErrorColor[] = "#770000";

const char* err_text[] = {"This menu is already active", nullptr};

char** msg_list = nullptr;
int nmsg = 0;
int nalloc = 0;
const char* text_color = InfoColor;

void ClearList() {
  if (nalloc > 0) {
    for (int i = 0; i < nmsg; ++i) utl_free(msg_list[i]);
    utl_free(msg_list);
  }
  nalloc = 5;
  msg_list = (char**)utl_calloc((unsigned)nalloc, sizeof(char*));
  nmsg = 0;
  msg_list[0] = nullptr;
}

void AddToList(const char* message) {
  if (nmsg + 1 >= nalloc) {
    nalloc += 5;
    msg_list = (char**)utl_realloc(msg_list, (unsigned)(nalloc * sizeof(char*)));
  }
  msg_list[nmsg++] = FacStrDup(message ? message : "");
  msg_list[nmsg] = nullptr;
}

}  // namespace

void GblMessage(int code, const char* message) {
  if (batch_run) return;
  if (code == cLear) {
    ClearList();
  } else {
    AddToList(message);
    utl_echo("%s\n", msg_list[nmsg - 1]);
  }
  text_color = code == Caution ? CautionColor : code == Error ? ErrorColor : InfoColor;
}

void GblError(const char*) {
  if (batch_run) return;
  for (const char** line = err_text; *line; ++line) utl_echo("%s\n", *line);
}

void UgnInstallHooks() {
  uikglobal.gbl_error = GblError;
  uikglobal.gbl_message = GblMessage;
}

const char* const* UgnMessageList(int* count) {
  if (count) *count = nmsg;
  return msg_list;
}

const char* UgnMessageColor() { return text_color; }
