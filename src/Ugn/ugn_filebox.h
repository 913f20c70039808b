#pragma once
// The blocking file chooser. This layer shows no box: it gives the name a
// test has set (once per setting), or none.

// A heap copy (utl_malloc; the caller frees it with utl_free) of the chosen
// name, or null when none was chosen.
char* BlockingFileBox();

// The name the next BlockingFileBox gives; null for none.
void UgnSetFileBoxName(const char* name);
