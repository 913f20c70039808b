#pragma once
// What the translator tests ask of the files they write: whether one is
// there, and its text as lines.
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

namespace kt {

inline bool file_exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

inline std::vector<std::string> text_lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace kt
