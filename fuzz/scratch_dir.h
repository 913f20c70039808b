#pragma once
// A fresh directory for the files a reader writes beside its input,
// emptied and removed when the object goes.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kf {

class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalv-fuzz-XXXXXX";
    if (mkdtemp(&path_[0]) == nullptr) std::abort();
  }
  ~ScratchDir() {
    if (DIR* d = opendir(path_.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") unlink((path_ + "/" + n).c_str());
      }
      closedir(d);
    }
    rmdir(path_.c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The scratch folder as the current folder while the object lives (for
// readers that leave files in the current folder).
class ScratchCwd {
 public:
  ScratchCwd() {
    if (!getcwd(here_, sizeof here_) || chdir(dir_.file("").c_str()) != 0) std::abort();
  }
  ~ScratchCwd() {
    if (chdir(here_) != 0) std::abort();
  }
  ScratchCwd(const ScratchCwd&) = delete;
  ScratchCwd& operator=(const ScratchCwd&) = delete;

 private:
  ScratchDir dir_;
  char here_[4096];
};

}  // namespace kf
