// The message and error hooks of the user interface: the scrolling message
// list at the bottom left of the main window and the "already active" box.
#include <X11/StringDefs.h>

#include <cstring>

#include "Ugn/ugn.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/RealEstMngr.h"

namespace {

const char InfoColor[] = "#007722";
const char CautionColor[] = "#FF7200";
const char ErrorColor[] = "#770000";

const char* err_text[] = {"This menu is already active", nullptr};

Widget frame = nullptr;  // holds the list; its address is in message_private
Widget msg = nullptr;    // the scroll box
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

// The list goes with its manager (a new manager gets a new list).
void FrameGone(Widget, XtPointer, XtPointer) {
  frame = msg = nullptr;
  uikglobal.message_private = nullptr;
}

void CreateList() {
  frame = XtVaCreateWidget("frame", facFrameWidgetClass, toplevel, "appHorizRef", RemLeft,
                           "appHorizSide", RemLeft, "appHorizDist", 10, "appVertRef", RemBottom,
                           "appVertSide", RemBottom, "appVertDist", 10, nullptr);
  msg = FacScrollboxMsg(frame, nullptr, nullptr);
  // Placed again now that the frame has the list's size: its bottom is the
  // anchored side.
  XtVaSetValues(frame, "appVertDist", 10, nullptr);
  XtAddCallback(frame, XtNdestroyCallback, FrameGone, nullptr);
  XtManageChild(frame);
  uikglobal.message_private = frame;
}

// The pixel of a colour name in the box's colormap.
Pixel ColorPixel(Widget w, const char* name) {
  XrmValue from, to;
  from.addr = (XPointer)name;
  from.size = (unsigned)std::strlen(name) + 1;
  Pixel p = 0;
  to.addr = (XPointer)&p;
  to.size = sizeof p;
  XtConvertAndStore(w, XtRString, &from, XtRPixel, &to);
  return p;
}

}  // namespace

void GblMessage(int code, const char* message) {
  if (batch_run) return;
  if (!uikglobal.message_private && toplevel) CreateList();
  if (code == cLear) ClearList();
  else AddToList(message);
  text_color = code == Caution ? CautionColor : code == Error ? ErrorColor : InfoColor;
  if (msg) {
    XtVaSetValues(msg, "facList", msg_list, "facWritingColor", ColorPixel(msg, text_color),
                  nullptr);
    XFlush(XtDisplay(msg));
  }
}

void GblError(const char*) {
  if (batch_run || !toplevel) return;
  FacBlockingAcknowledge(err_text, toplevel);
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

Widget UgnMessageBox() { return msg; }

int UgnMessageCapacity() { return nalloc; }
