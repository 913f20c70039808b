// The blocking file choosers.
#include "Ugn/ugn_filebox.h"

#include <X11/StringDefs.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Asks for a file name and blocks until there is an answer. choose serves both public choosers: an
// answer set beforehand is used first, then the queued ones in order, and otherwise a frame is
// shown and events are dispatched until FileBoxCallback stores the result in file and sets valid.
// These variables are shared by all calls. The name goes back as a heap copy that the caller
// frees, or null when cancelled.
std::optional<std::string> next_name;  // set by a test: the next answer
// Needed beside next_name, because an empty next_name is itself an answer: cancelled.
bool next_set = false;
std::deque<std::optional<std::string>> queued;  // answers after the next one
std::string last_ext, last_default;

int valid = 0;
std::string file;

char* heap_copy(const std::string& s) {
  auto* copy = static_cast<char*>(utl_malloc(unsigned(s.size() + 1)));
  std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

void FileBoxCallback(Widget, XtPointer, XtPointer call) {
  FacScrollboxCallbackRec* r = (FacScrollboxCallbackRec*)call;
  // A negative position or a missing item leaves the name empty, which choose returns as null.
  file = r->list_position >= 0 && r->list_item ? r->list_item : "";
  valid = 1;
}

char* choose(const char* ext, const char* def_name, bool output) {
  // Recorded before anything else, so the last request can be read even when a preset answer or a
  // batch run shows no box.
  last_ext = ext ? ext : "";
  last_default = def_name ? def_name : "";
  if (next_set || !queued.empty()) {
    std::optional<std::string> name;
    if (next_set) {
      next_set = false;
      name = std::move(next_name);
      next_name.reset();
    } else {
      name = std::move(queued.front());
      queued.pop_front();
    }
    return name ? heap_copy(*name) : nullptr;
  }
  if (batch_run || !toplevel) return nullptr;
  Widget frame =
      XtVaCreateWidget("frame", facFrameWidgetClass, toplevel, XtNx, 150, XtNy, 100, nullptr);
  if (output) FacFileOutput(frame, FileBoxCallback, nullptr, ext, def_name);
  else FacFileSelect(frame, FileBoxCallback, nullptr, ext);
  XtManageChild(frame);
  // The loop below ends on valid, so the result of an earlier chooser has to be cleared first.
  valid = 0;
  file.clear();
  XtAddGrab(frame, True, False);
  XtAppContext app = XtWidgetToApplicationContext(frame);
  while (!valid) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
  }
  XtRemoveGrab(frame);
  if (XtIsRealized(frame)) XtUnmapWidget(frame);
  // Fetches the events caused by hiding the frame; the loop after it handles them, so uncovered
  // windows are repainted before the caller continues.
  XSync(XtDisplay(frame), False);
  while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
  XtDestroyWidget(frame);
  return file.empty() ? nullptr : heap_copy(file);
}

}  // namespace

char* BlockingFileBox(const char* ext) { return choose(ext, nullptr, false); }

char* BlockingFileBoxOutput(const char* extension, const char* defname) {
  return choose(extension, defname, true);
}

// A second call before the next chooser replaces the answer instead of adding one.
void UgnSetFileBoxName(const char* name) {
  next_set = true;
  if (name)
    next_name = name;
  else
    next_name.reset();
}

void UgnQueueFileBoxName(const char* name) {
  if (name)
    queued.emplace_back(std::string(name));
  else
    queued.emplace_back(std::nullopt);
}

void UgnClearFileBoxNames() {
  next_set = false;
  next_name.reset();
  queued.clear();
}

const char* UgnFileBoxLastExt() { return last_ext.c_str(); }
const char* UgnFileBoxLastDefault() { return last_default.c_str(); }
