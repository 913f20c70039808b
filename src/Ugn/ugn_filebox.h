#pragma once
// The blocking file choosers: a scroll box of the current directory's
// files (filtered by a comma-separated list of extensions) in a frame at
// (150, 100), with "Accept" and "Cancel"; the output box adds a "Filename:"
// entry preset with the default name (or "default"). A test sets the
// answer of the next chooser (UgnSetFileBoxName) and no box is shown; in a
// batch run, or without a display, every chooser answers "cancelled".

// Chooses an existing file (ext: the extensions offered, with or without
// the dot, or null for any file). A heap copy (utl_malloc; the caller frees
// it with utl_free) of the chosen name, of any length, or null when
// cancelled.
char* BlockingFileBox(const char* ext = nullptr);
// Chooses a name to write, preset with defname (may be null). As above.
char* BlockingFileBoxOutput(const char* extension, const char* defname);

// The answer of the next chooser (once per setting); null: cancelled.
void UgnSetFileBoxName(const char* name);
// Answers of the choosers after that one, in order (null: cancelled), for
// commands that ask more than once; and forgetting every answer set.
void UgnQueueFileBoxName(const char* name);
void UgnClearFileBoxNames();
// The extension and default name the last chooser was shown with.
const char* UgnFileBoxLastExt();
const char* UgnFileBoxLastDefault();
