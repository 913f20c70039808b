#pragma once
// FacScrollbox: a list box with a vertical scroll bar, optionally "Accept"
// and "Cancel" buttons and a prompt with a one-line entry field; in colour
// mode its lines are the colours of a colour file, in message-list mode it
// is a passive list. Its "callback" list reports the chosen line (or the
// entry text) or a cancel. Also the directory listing behind the file boxes
// and the functions that make the standard variants and run them blocking.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

extern WidgetClass facScrollboxWidgetClass;

// list_position stays the first field: callers read the index there.
typedef struct {
  int list_position;  // line index, 0 for an accepted entry text, -1 for cancel
  char* list_item;    // the line, the entry text, or null
  int r, g, b;        // the line's colour in colour mode
} FacScrollboxCallbackRec;

Widget FacFileSelect(Widget parent, XtCallbackProc callback, XtPointer client_data,
                     const char* extensions);
Widget FacFileOutput(Widget parent, XtCallbackProc callback, XtPointer client_data,
                     const char* extensions, const char* default_name);
Widget FacListSelect(Widget parent, XtCallbackProc callback, XtPointer client_data,
                     const char* const* list);
Widget FacScrollboxMsg(Widget parent, XtCallbackProc callback, XtPointer client_data);

// Blocking file boxes in a frame at (x, y) on the parent: the chosen name,
// or null when none was chosen. The name stays valid until the same
// function runs again.
const char* FacFileBoxInput(Widget parent, const char* extensions, int x, int y);
const char* FacFileBoxOutput(Widget parent, const char* extensions, const char* default_name,
                             int x, int y);
// Blocks until the box reports; the record, or null when no line came.
FacScrollboxCallbackRec* FacBlockingScrollbox(Widget box);
void FacScrollBoxGetSelected(Widget box, int* index, char** line);
void FacScrollBoxSetSelected(Widget box, int index);

// The entries of the current directory, filtered by a comma-separated list
// of extensions (".hst", "*.fsf" or "hst"; null: no filter) on the text
// after each name's last dot, sorted by bytes; the single line "default"
// when nothing matches. False (and a console line) when the directory
// cannot be read.
bool FacDirectList(const char* extensions, std::vector<std::string>* names);

// A colour file read in one pass: lines with three numbers and a name
// (after blanks or tabs), first letter raised to upper case; a line with the
// colour of the previous kept line is skipped. False when it cannot be
// opened.
struct FacColorEntry {
  std::string name;
  int r, g, b;
};
bool FacReadColorFile(const char* path, std::vector<FacColorEntry>* colors);
