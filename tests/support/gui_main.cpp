// main of every GUI test program: one private X server for the whole run.
#include <gtest/gtest.h>

#include <memory>

#include "support/xvfb.h"

namespace {

class XvfbEnvironment : public ::testing::Environment {
public:
  void SetUp() override { server_ = std::make_unique<kt::XvfbServer>(); }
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
