// Pooled argument lists, line splitting and the command reader.
#include "Utl/utl_args.h"

#include <cstring>
#include <string>

#include "Utl/utl_clib.h"

namespace {

ArgPtr arg_list = nullptr;  // every list ever created, newest first

constexpr int kGrowBy = 5;

// A word being read. Inside a brace group, blanks collapse to one and nested
// braces stay in the word.
struct Word {
  std::string text;
  int level = 0;           // brace depth, 0 outside a group
  bool has_blank = false;  // the last character added was a collapsed blank

  // has_blank needs no reset here, because only blank() reads it and start_group() clears it
  // first.
  void start(char c) {
    text.assign(1, c);
    level = 0;
  }
  void start_group() {
    text.clear();
    level = 1;
    has_blank = false;
  }
  void put(char c) {
    text += c;
    has_blank = false;
  }
  // Runs at the edges of a group also leave one blank: "{ a  b }" gives " a b ".
  void blank() {
    if (!has_blank) text += ' ';
    has_blank = true;
  }
  // A brace inside a group. Returns true when it closes the group.
  bool brace(char c) {
    // For "{a {b} c}" the level goes 1, 2, 1, 0. The inner braces are kept, the closing one is
    // not, and the word is "a {b} c".
    level += c == '{' ? 1 : -1;
    if (level == 0) return true;
    put(c);
    return false;
  }
};

// Room for kGrowBy more words, the new slots without buffers.
void grow(ArgPtr ptr) {
  // Reallocation can move argv, so a copy of the pointer taken before a grow no longer identifies
  // the list to FreeArgList.
  int n = ptr->num_alloc + kGrowBy;
  auto count = static_cast<std::size_t>(n);
  ptr->argv = static_cast<char**>(utl_c_realloc(ptr->argv, sizeof(char*) * count));
  ptr->alloc_list =
      static_cast<int*>(utl_c_realloc(ptr->alloc_list, sizeof(int) * count));
  for (int i = ptr->num_alloc; i < n; i++) {
    ptr->argv[i] = nullptr;
    ptr->alloc_list[i] = 0;
  }
  ptr->num_alloc = n;
}

// Before means the command has no word yet, so line ends and comments are skipped; in Between they
// end it. SplitString treats the two alike.
enum class State { Before, Between, Plain, Group };

bool is_blank(int c) { return c == ' ' || c == '\t'; }

// Skips the rest of a comment line; returns '\n' or EOF.
int skip_line(FILE* fd, int* line_count) {
  int c;
  while ((c = std::getc(fd)) != EOF && c != '\n') {
  }
  // GetCommand counts only the characters it reads itself, so the line end consumed here must be
  // counted here.
  if (c == '\n' && line_count) ++*line_count;
  return c;
}

}  // namespace

ArgPtr GetArgList() {
  for (ArgPtr p = arg_list; p; p = p->next) {
    if (!p->used) {
      p->used = 1;
      // Only the count is reset. The old buffers and their capacities stay for AddWordToList to
      // reuse.
      p->argc = 0;
      return p;
    }
  }
  auto* p = static_cast<ArgPtr>(utl_c_realloc(nullptr, sizeof(_ArgPtr)));
  p->argc = 0;
  p->num_alloc = 0;
  p->argv = nullptr;
  p->alloc_list = nullptr;
  grow(p);
  p->used = 1;
  p->next = arg_list;
  arg_list = p;
  return p;
}

void AddWordToList(ArgPtr ptr, const char* word) {
  if (ptr->argc == ptr->num_alloc) grow(ptr);
  int i = ptr->argc;
  std::size_t need = std::strlen(word) + 1;
  // Buffers only grow: "abc" takes 4 bytes, a later "ab" fits in them, and "abcdef" enlarges them
  // to 7.
  if (static_cast<std::size_t>(ptr->alloc_list[i]) < need) {
    ptr->argv[i] = static_cast<char*>(utl_c_realloc(ptr->argv[i], need));
    ptr->alloc_list[i] = static_cast<int>(need);
  }
  std::memcpy(ptr->argv[i], word, need);
  ptr->argc++;
}

void FreeArgList(char** argv) {
  // Lists are matched by the address of argv, since that is all SplitString hands out. The words
  // stay readable only until GetArgList hands the list out again and new words overwrite them.
  for (ArgPtr p = arg_list; p; p = p->next) {
    if (p->argv == argv) {
      p->used = 0;
      return;
    }
  }
}

int SplitString(const char* list, int* argc, char*** argv) {
  ArgPtr ptr = GetArgList();
  // argc and argv are read after the splitting because adding words can move the array.
  int result = SplitString(list, ptr);
  *argc = ptr->argc;
  *argv = ptr->argv;
  return result;
}

int SplitString(const char* list, ArgPtr ptr) {
  State state = State::Between;
  Word w;
  for (const char* s = list;; s++) {
    char c = *s;
    switch (state) {
      case State::Before:
      case State::Between:
        if (is_blank(c) || c == '\n') break;
        // Empty or blank text is well formed and adds no words.
        if (c == '\0') return 1;
        if (c == '{') {
          w.start_group();
          state = State::Group;
        } else if (c == '}') {
          return 0;
        } else {
          w.start(c);
          state = State::Plain;
        }
        break;
      case State::Plain:
        if (is_blank(c) || c == '\n' || c == '\0') {
          // The word is stored before the end test, so a last word with no blank after it is kept.
          AddWordToList(ptr, w.text.c_str());
          if (c == '\0') return 1;
          state = State::Between;
        } else if (c == '{' || c == '}') {
          // A brace may not touch the end of a plain word: "ab{c}" fails here and "ab" is not
          // added.
          return 0;
        } else {
          w.put(c);
        }
        break;
      case State::Group:
        if (is_blank(c)) {
          w.blank();
        } else if (c == '\0') {
          return 0;
        } else if (c == '{' || c == '}') {
          // "{}" adds an empty word. A closed group needs no blank after it, so "{a}b" gives "a"
          // and "b".
          if (w.brace(c)) {
            AddWordToList(ptr, w.text.c_str());
            state = State::Between;
          }
        } else {
          // A line end inside a group is kept as a character here, whereas GetCommand drops it.
          w.put(c);
        }
        break;
    }
  }
}

int GetCommand(FILE* fd, ArgPtr arg_ptr, int* line_count) {
  State state = State::Before;
  Word w;
  for (;;) {
    int c = std::getc(fd);
    // Counted ahead of the switch so that line ends inside brace groups count too.
    if (c == '\n' && line_count) ++*line_count;
    // Carriage returns count as blanks, so lines ending in "\r\n" leave none on the last word.
    bool space = c == '\r' || is_blank(c);
    switch (state) {
      case State::Before:
        if (space || c == '\n') break;
        // "#" opens a comment only where a word could start; "a#b" stays one word.
        if (c == '#') {
          if (skip_line(fd, line_count) == EOF) return -1;
        } else if (c == '{' || c == '}') {
          // A command cannot begin with a group. The rest of the line stays unread, so another
          // call would resume right after the brace.
          return 0;
        } else if (c == EOF) {
          return -1;
        } else {
          w.start(static_cast<char>(c));
          state = State::Plain;
        }
        break;
      case State::Between:
        if (space) break;
        if (c == '\n' || c == EOF) return 1;
        if (c == '#') {
          // An end of file met here is not reported, because the command already has words; the
          // next call returns -1 for it.
          skip_line(fd, line_count);
          return 1;
        }
        if (c == '{') {
          w.start_group();
          state = State::Group;
        } else if (c == '}') {
          return 0;
        } else {
          w.start(static_cast<char>(c));
          state = State::Plain;
        }
        break;
      case State::Plain:
        if (space || c == '\n' || c == EOF) {
          AddWordToList(arg_ptr, w.text.c_str());
          if (c == '\n' || c == EOF) return 1;
          state = State::Between;
        } else if (c == '{' || c == '}') {
          return 0;
        } else {
          w.put(static_cast<char>(c));
        }
        break;
      case State::Group:
        // has_blank survives a line end, so blanks on both sides of it collapse to one. Without
        // any, "{a" followed by "b}" on the next line gives "ab".
        if (space) {
          w.blank();
        } else if (c == '\n') {
          // a group may span lines; the line end adds nothing
        } else if (c == EOF) {
          return 0;
        } else if (c == '{' || c == '}') {
          if (w.brace(static_cast<char>(c))) {
            AddWordToList(arg_ptr, w.text.c_str());
            state = State::Between;
          }
        } else {
          w.put(static_cast<char>(c));
        }
        break;
    }
  }
}
