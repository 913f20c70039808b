#pragma once
// The blocking file choosers. A test sets the answer of the next chooser
// (UgnSetFileBoxName); in a batch run every chooser answers "cancelled";
// otherwise the chooser asks in a small modal dialog.

// Chooses an existing file (ext: the extension offered, without the dot,
// or null for any file). A heap copy (utl_malloc; the caller frees it with
// utl_free) of the chosen path, or null when cancelled.
char* BlockingFileBox(const char* ext = nullptr);
// Chooses a name to write, preset with def_name (may be null). As above.
char* BlockingFileBoxOutput(const char* ext, const char* def_name);

// The answer of the next chooser (once per setting); null: cancelled.
void UgnSetFileBoxName(const char* name);
// Answers of the choosers after that one, in order (null: cancelled), for
// commands that ask more than once; and forgetting every answer set.
void UgnQueueFileBoxName(const char* name);
void UgnClearFileBoxNames();
// The extension and default name the last chooser was shown with.
const char* UgnFileBoxLastExt();
const char* UgnFileBoxLastDefault();
