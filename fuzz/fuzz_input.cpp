/*
 * Copies input bytes into one reused memory file and hands out streams on it, or on a discard
 * device.
 */
#include "fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace kf {

namespace {

// One memory file per process, refilled for every input.
int memory_file() {
  static int fd = memfd_create("fuzz_input", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
  int fd = memory_file();
  // Without this, a 4-byte input after a 10-byte one would keep 6 stale bytes.
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  // fclose then closes only the duplicate; both share one offset, hence the rewind.
  int copy = dup(fd);
  if (copy < 0 || lseek(copy, 0, SEEK_SET) != 0) std::abort();
  FILE* fp = fdopen(copy, "rb");
  if (fp == nullptr) std::abort();
  return fp;
}

FILE* open_sink() {
  FILE* fp = std::fopen("/dev/null", "wb");
  if (fp == nullptr) std::abort();
  return fp;
}

}  // namespace kf
