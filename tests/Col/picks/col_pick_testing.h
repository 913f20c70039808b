#pragma once
// What the collector tests share: the messages shown, and the value a
// collector hands to its starter.
#include <string>
#include <utility>
#include <vector>

#include "Col/col.h"
#include "Uik/uikglobal.h"

namespace ct {

// The messages shown (level, text), the clearing of the list left out.
inline std::vector<std::pair<int, std::string>>& messages() {
  static std::vector<std::pair<int, std::string>> m;
  return m;
}
inline void keep_message(int level, const char* text) {
  if (level != UIK_MSG_CLEAR) messages().emplace_back(level, text);
}
// How often the text was shown at the level.
inline int said(const std::string& text, int level = UIK_MSG_INFO) {
  int n = 0;
  for (const auto& m : messages()) n += m.first == level && m.second == text;
  return n;
}

// What a collector delivered to its starter.
struct Got {
  int calls = 0;
  void* value = nullptr;
};
inline void contin(void* value, void* data, ColObj) {
  Got* g = static_cast<Got*>(data);
  ++g->calls;
  g->value = value;
}

}  // namespace ct
