#pragma once
// Helpers of the deck translator tests: a deck's text through a translator
// in memory, and a translated mesh converted to its model.
#include <functional>
#include <string>

#include "ansys_testing.h"

namespace qt {

using DeckTranslator = std::function<int(FILE*, FILE*, const char*)>;

// One translation of a deck's text under the given name.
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

// How often text occurs in s.
inline int occurrences(const std::string& s, const std::string& text) {
  int n = 0;
  for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
  return n;
}

}  // namespace qt
