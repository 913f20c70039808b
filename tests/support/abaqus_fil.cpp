/*
 * Builds results-file text from the inside out: tagged words first, then records that join them
 * behind a length and a key, and line breaks only at the end.
 */
#include "support/abaqus_fil.h"

#include <cstdio>
#include <string>

namespace kt {

// The two-digit prefix counts the characters after it, a minus sign included: 101 gives "I03101"
// and -5 gives "I02-5".
std::string fil_int(long v) {
  const std::string digits = std::to_string(v);
  char w[3];
  std::snprintf(w, sizeof w, "%02d", static_cast<int>(digits.size() % 100));
  return "I" + std::string(w) + digits;
}

std::string fil_real(double v, bool e_exponent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%22.15E", v);
  std::string s(buf);
  if (!e_exponent)
    for (char& c : s)
      if (c == 'E') c = 'D';
  return "D" + s.substr(0, 22);
}

std::string fil_text(const std::string& s) {
  std::string t = s.substr(0, 8);
  t.resize(8, ' ');
  return "A" + t;
}

std::string fil_record(int key, const std::vector<std::string>& words) {
  // The length and key words count themselves: a node with three values makes 4 + 2, so with key
  // 101 the record opens "*I016I03101".
  std::string r = "*" + fil_int(static_cast<long>(words.size()) + 2) + fil_int(key);
  for (const std::string& w : words) r += w;
  return r;
}

std::string fil_node_record(int key, int node, const std::vector<double>& values) {
  std::vector<std::string> words{fil_int(node)};
  for (double v : values) words.push_back(fil_real(v));
  return fil_record(key, words);
}

std::string fil_lines(const std::string& records, size_t width) {
  std::string out;
  for (size_t at = 0; at < records.size(); at += width) out += records.substr(at, width) + "\n";
  return out;
}

}  // namespace kt
