#pragma once
// Argument lists and the two readers that fill them in the manner of a
// command line: words are separated by blanks, and a group in braces is one
// word (without its outer braces, inner runs of blanks and tabs collapsed to
// one blank).
//
// Argument lists come from a pool and keep their word buffers when they are
// given back, so reading many commands does not allocate for each one. Lists
// and buffers live in the C library's allocator, not the program heap, and
// are never freed.
#include <cstdio>

typedef struct _ArgPtr* ArgPtr;

struct _ArgPtr {
  ArgPtr next;      // the next list of the pool
  int used;         // 1 while a caller holds the list
  int argc;         // words held
  char** argv;      // word buffers
  int num_alloc;    // capacity of argv
  int* alloc_list;  // capacity in bytes of each word buffer, 0 for none yet
};

// A free list of the pool, marked used and emptied; a new list with room for
// 5 words when none is free.
ArgPtr GetArgList();

// Appends a copy of word to the list, reusing the slot's buffer when it is
// big enough.
void AddWordToList(ArgPtr ptr, const char* word);

// Gives back the pool list whose word array is argv; an array of no list
// changes nothing.
void FreeArgList(char** argv);

// Splits the text list into a list taken from the pool. Returns 1 for a
// well-formed text, 0 for a misplaced brace or an unclosed group. In both
// cases *argc and *argv receive the words found so far and the list stays in
// use until it is given back with FreeArgList(*argv).
int SplitString(const char* list, int* argc, char*** argv);

// The same splitting, appending the words to a list the caller holds.
int SplitString(const char* list, ArgPtr ptr);

// Reads the next command from fd and appends its words to arg_ptr (taken
// from GetArgList). A command ends at the end of its line; "#" starts a
// comment that runs to the end of the line (and so ends a command that has
// words); a brace group may span lines, its line ends adding nothing.
// Returns 1 after a command, -1 at the end of the file before any word, 0 for
// a brace where none may stand or a group left open at the end of the file.
// When line_count is given it grows by one at every line end read.
int GetCommand(FILE* fd, ArgPtr arg_ptr, int* line_count = nullptr);
