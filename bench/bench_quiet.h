#pragma once
// Standard output of the code under measure sent away for a while.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// Standard output sent to /dev/null while the object lives (the
// translators report their progress there); the reporter's stays.
class Quiet {
 public:
  Quiet() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      close(null);
    }
  }
  ~Quiet() { end(); }
  void end() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};
