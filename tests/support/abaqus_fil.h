#pragma once
// ABAQUS ASCII results files (".fil") made by hand for tests: words
// ("I" integers, "D" reals, "A" texts), records of words, and the file
// laid out in lines of 80 characters that break anywhere, inside words too.
#include <string>
#include <vector>

namespace kt {

std::string fil_int(long v);
// A real of 22 characters with a "D" exponent ("E" with e_exponent).
std::string fil_real(double v, bool e_exponent = false);
// Text of 8 characters, blank-padded.
std::string fil_text(const std::string& s);
// "*", the length word (words + 2), the key and the words.
std::string fil_record(int key, const std::vector<std::string>& words);
// A displacement record (key 101): node, then values.
std::string fil_node_record(int key, int node, const std::vector<double>& values);
// The records laid out in lines of width characters.
std::string fil_lines(const std::string& records, size_t width = 80);

}  // namespace kt
