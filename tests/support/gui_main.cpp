// main of every GUI test program: one private X server for the whole run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/xvfb.h"

namespace {

class XvfbEnvironment : public ::testing::Environment {
public:
  // KALV_XVFB_SCREEN (for instance "640x480x1") gives a test program a
  // screen of its own size and depth.
  void SetUp() override {
    const char* screen = std::getenv("KALV_XVFB_SCREEN");
    server_ = screen && *screen ? std::make_unique<kt::XvfbServer>(screen) : std::make_unique<kt::XvfbServer>();
  }
  void TearDown() override { server_.reset(); }

private:
  std::unique_ptr<kt::XvfbServer> server_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
  return RUN_ALL_TESTS();
}
