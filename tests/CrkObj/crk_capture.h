#pragma once
// Captures what the console echo writes during a test.
#include <cstdio>
#include <string>
#include <vector>

#include "Uik/uikglobal.h"

#include "Utl/utl_mem.h"
#include "support/echo_state.h"

namespace crk_test {

class EchoCapture {
public:
  EchoCapture() {
    // The program heap announces its first region on the echo; have it
    // made before capturing, so the text holds only what the code says.
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    file_ = std::tmpfile();
    echo_file = file_;
  }
  ~EchoCapture() {
    if (file_) std::fclose(file_);
  }
  EchoCapture(const EchoCapture&) = delete;
  EchoCapture& operator=(const EchoCapture&) = delete;

  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string s;
    int c;
    while ((c = std::getc(file_)) != EOF) s.push_back(char(c));
    return s;
  }

private:
  kt::EchoState saved_;
  FILE* file_ = nullptr;
};

// Collects what goes through the message hook as "level text" lines.
class MessageCapture {
public:
  MessageCapture() : saved_(uikglobal.gbl_message) {
    messages().clear();
    uikglobal.gbl_message = [](int level, const char* text) {
      messages().push_back(std::to_string(level) + " " + text);
    };
  }
  ~MessageCapture() { uikglobal.gbl_message = saved_; }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
  static std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
  }

private:
  UikMessageHook saved_;
};

}  // namespace crk_test
