#pragma once
// Files replaced whole: the new contents are written to a temporary file
// in the target's directory and renamed over the target once every byte
// is written, so a failed run (full disk, no permission) keeps the old
// file. The solver links this source too.
#include <cstdio>
#include <string>

struct UtlNewFile {
  std::string name;    // the name given
  std::string target;  // the file replaced: name, or the file a symlink names
  std::string temp;    // the temporary beside target while open
  FILE* fp = nullptr;  // open for writing between begin and commit
  int error = 0;       // errno of the first failure, 0 while none
  void* sink = nullptr;
};

// Opens a temporary beside the target (the file a symlink points to),
// created with the target's permission bits, or those the creation mask
// leaves of rw-rw-rw- for a new file. false with *message naming the file
// and the system's reason (a target that exists and is read-only, a
// directory that cannot be written).
bool utl_newfile_begin(UtlNewFile* f, const char* name, std::string* message);

// Flushes, syncs and closes the temporary and renames it over the target.
// On any failure the temporary is removed, the target left as it was and
// false is returned with *message "Error writing file <name>: <reason>".
bool utl_newfile_commit(UtlNewFile* f, std::string* message);

// Closes and removes the temporary; the target stays as it was.
void utl_newfile_abandon(UtlNewFile* f);

// Marks the file as failed (a writer's own check failed); commit then
// refuses it. reason is an errno value (EIO when 0).
void utl_newfile_fail(UtlNewFile* f, int reason);

// Copies the file from over to, replacing it whole (to keeps the old
// contents unless the copy is complete). false with *message naming the
// file and the system's reason when from cannot be read or to written.
bool utl_newfile_copy(const char* from, const char* to, std::string* message);

// Fault injection for tests, read once from the environment variable
// UTL_WRITE_LIMIT: the number of bytes all new files of the process may
// take together before a write fails with ENOSPC, as on a full disk.
// Unset or not a number: no limit.
long long utl_newfile_write_limit();
