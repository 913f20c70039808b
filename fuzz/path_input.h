#pragma once
// Fuzz input as a file on disk, for readers that take a path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kf {

// A temporary copy of the input, removed when the object goes.
class InputFile {
public:
  InputFile(const uint8_t* data, size_t size, const char* suffix) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalv-fuzz-XXXXXX" + suffix;
    int fd = mkstemps(&path_[0], (int)std::string(suffix).size());
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < size) {
      ssize_t w = write(fd, data + done, size - done);
      if (w <= 0) std::abort();
      done += (size_t)w;
    }
    close(fd);
  }
  ~InputFile() { unlink(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const char* path() const { return path_.c_str(); }

private:
  std::string path_;
};

}  // namespace kf
