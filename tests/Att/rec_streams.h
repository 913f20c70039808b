#pragma once
// Memory streams for the exchange-record tests: what a writer produces, and
// a stream that reads given bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rect {

// Runs write(FILE*) on a memory stream and returns the bytes written.
template <typename Write>
std::string written(Write write) {
  char* buf = nullptr;
  std::size_t size = 0;
  FILE* fp = open_memstream(&buf, &size);
  if (!fp) throw std::runtime_error("open_memstream");
  write(fp);
  std::fclose(fp);
  std::string out(buf, size);
  std::free(buf);
  return out;
}

// Runs read(FILE*) on a stream holding the bytes and returns its result.
template <typename Read>
auto read_back(const std::string& bytes, Read read) {
  std::string copy = bytes;
  FILE* fp = copy.empty() ? std::fopen("/dev/null", "rb")
                          : fmemopen(copy.data(), copy.size(), "rb");
  if (!fp) throw std::runtime_error("fmemopen");
  auto r = read(fp);
  std::fclose(fp);
  return r;
}

// The bytes of a 32-bit little-endian value.
inline std::string le32(unsigned v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[k] = static_cast<char>(v >> (8 * k));
  return s;
}

}  // namespace rect
