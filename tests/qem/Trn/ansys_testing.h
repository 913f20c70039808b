#pragma once
// Helpers of the deck translator tests: a deck's text translated in
// memory, the lines of a text and the checked-in decks.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "conn_testing.h"

namespace qt {

// One translation of a deck: its answer, the neutral mesh written and the
// console lines.
struct Translation {
  int result = -1;
  std::string conn, out;
};

using DeckTranslator = std::function<int(FILE*, FILE*, const char*)>;

// A deck's text through a translator under the given name.
inline Translation translate_with(const DeckTranslator& fn, const std::string& deck, const char* name) {
  Translation t;
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fwrite(deck.data(), 1, deck.size(), in);
  std::rewind(in);
  t.out = kt::echoed([&] { t.result = fn(in, out, name); });
  std::rewind(out);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) t.conn.append(buf, n);
  std::fclose(in);
  std::fclose(out);
  return t;
}

// An ANSYS deck named part.cdb.
inline Translation translate(const std::string& deck) {
  return translate_with(Trn_AnsysToConn, deck, "part.cdb");
}

// How often text occurs in s.
inline int occurrences(const std::string& s, const std::string& text) {
  int n = 0;
  for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
  return n;
}

inline std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == '\n') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return v;
}

inline std::string data_path(const std::string& name) { return std::string(QEM_TRN_DATA) + "/" + name; }
inline std::string fixture(const std::string& name) { return kt::read_file(data_path(name)); }

}  // namespace qt
