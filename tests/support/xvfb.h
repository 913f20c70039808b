#pragma once
#include <string>
#include <sys/types.h>

struct _XDisplay;

namespace kt {

// A private X server: Xvfb picks a free display number itself (-displayfd),
// DISPLAY is set to it while the object lives, and the server is stopped
// when the object goes. The object holds one connection open while it lives:
// the server is known to accept connections and never resets.
class XvfbServer {
public:
  // screen: Xvfb's size and depth of screen 0 ("1024x768x8" gives a
  // PseudoColor default visual with writable colour cells).
  explicit XvfbServer(const char* screen = "1280x1024x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  const std::string& display() const { return display_; }

private:
  pid_t pid_ = -1;
  _XDisplay* keeper_ = nullptr;
  std::string display_;
  std::string old_display_;
  bool had_display_ = false;
};

}  // namespace kt
