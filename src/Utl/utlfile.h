#pragma once
// Directory file list for selection lists.

// The names of the directory entries that match the shell pattern
// "<search_str>.<extn>" (a directory part before the last "/" is read as it
// stands, "." when there is none), in byte order, each without its final
// "." and extension, followed by the entry "cancel" and a null pointer.
// *num receives the number of entries, "cancel" included. Hidden names match
// only a pattern that starts with "."; subdirectories are left out.
//
// The array and its strings belong to this module and stay valid until the
// next call, which releases them; callers copy the name they keep.
char** UtlFileListNew(const char* search_str, const char* extn, int* num);
