#pragma once
// The lines of a finite-element deck read one at a time, for the deck
// translators: each line checked for its length and for text, refusals
// naming the deck and the line, and the neutral mesh text made and written
// whole.
#include <cstdio>
#include <string>
#include <vector>

#include "Trn/trn.h"

class TrnDeckLines {
 public:
  // name: the deck in refusals (fallback when null or empty); limit: the
  // longest line (without its end) taken.
  TrnDeckLines(FILE* in, const char* name, const char* fallback, size_t limit);
  ~TrnDeckLines();
  TrnDeckLines(const TrnDeckLines&) = delete;
  TrnDeckLines& operator=(const TrnDeckLines&) = delete;

  // 1 a line, 0 the end of the deck, -1 refused (too long, not text,
  // unreadable).
  int next();
  // The current line is given again by the next call of next() (a line
  // that ended a block, to be examined as a keyword line).
  void hold() { held_ = true; }
  // The next line, which must be there: false after a refusal naming what
  // the deck ended inside.
  bool need(const char* what);
  // Reads the deck again from its first line; false after a refusal.
  bool rewind();
  // Prints "<deck> line <n>: <what>" (only the first refusal) and answers -1.
  int refuse_at(int line, const char* what);
  int refuse_at(int line, const std::string& what) { return refuse_at(line, what.c_str()); }
  // The same at the current line, what given printf-style.
  int refuse(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool refused() const { return refused_; }

  const std::string& text() const { return text_; }  // the line, without its end
  int line() const { return line_; }
  const std::string& name() const { return name_; }

 private:
  FILE* in_;
  std::string name_;
  size_t limit_;
  char* buf_ = nullptr;
  size_t cap_ = 0;
  int line_ = 0;
  bool refused_ = false;
  bool held_ = false;
  std::string text_;
};

// A refusal's text with one or two numbers.
std::string trn_say(const char* fmt, int a, int b = 0);

// Writes a translator's neutral mesh whole to the open file; false after a
// line naming the deck when it did not all reach it.
bool trn_write_conn(const TrnDeckLines& d, FILE* out, const std::string& text);

// The largest node number a deck may use.
#define TRN_DECK_MAX_NODE 20000000

// A deck's nodes in reading order, with the numbers met.
struct TrnDeckNodes {
  std::vector<NodeInfo> list;
  std::vector<char> known;  // by node number
  int largest = 0;

  // False after a refusal of a number outside 0 to TRN_DECK_MAX_NODE.
  bool add(TrnDeckLines& d, int num, const double* xyz);
  bool has(int num) const;
  int count() const { return static_cast<int>(list.size()); }
};

// "%d %g %g %g\n" each node, in the order given.
void trn_add_nodes(std::string* text, const std::vector<NodeInfo>& nodes);

// An eight-node brick written with its nodes as read; code 8, or 0 for an
// element of a type not translated.
struct TrnDeckBrick {
  int code;
  int num;
  int n[8];
  int line;  // where the deck gives it
};
// The neutral mesh of bricks: element count, node count and bound (the node
// count unless the numbers run past it), each brick after the verify line on
// the console, the nodes. False after a refusal: a type not translated ("ERROR:
// element with type (0)"), a corner without a node line, no element.
bool trn_write_bricks(TrnDeckLines& d, FILE* out, const std::vector<TrnDeckBrick>& bricks,
                      const TrnDeckNodes& nodes, const char* verify);

// An element line: number, count and the nodes taken in the order given
// (positions; null: as they are).
void trn_add_element(std::string* text, int num, int count, const int* nodes, const int* order = nullptr);

// The neutral mesh of elements by shape code: the header of element count,
// node count and largest node number; 4 and 10 (ring order) as stored, 5, 6
// and 8 with their bases reversed, each numbered by its num; the nodes.
std::string trn_conn_text(const std::vector<ElemInfo>& elems, const std::vector<NodeInfo>& nodes, int max_node);
