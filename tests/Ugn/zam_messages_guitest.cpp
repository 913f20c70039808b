// The solver start's failures as the person who chose "Run ZAM analysis"
// sees them: in the message list on a real server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include "Ugn/ugn.h"
#include "Xtk/FacScrollboxP.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "Gbl/gbl_zam.h"

namespace {

// "Run ZAM analysis" that cannot start the solver says why in the message
// list, in the error colour, as well as on the console.
TEST(UgnMessageList, FailedSolverStartReachesTheList) {
  kt::RemScope rem;
  UgnInstallHooks();
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  char name[] = "plate";
  const DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  GblMessage(cLear, "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_zam_start(run), 0);  // no plate.zam written
  testing::internal::GetCapturedStdout();
  int n = 0;
  const char* const* lines = UgnMessageList(&n);
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(lines[0], "Could not open .zam file plate.zam ");
  EXPECT_STREQ(lines[1], "Write the .zam file first ");
  Widget lb = ((FacScrollboxWidget)UgnMessageBox())->scrollbox.listbox;
  ASSERT_TRUE(kt::wait_viewable(lb));
  kt::xt_drain();
  EXPECT_GT(kt::count_color(lb, kt::named_color(lb, "#770000")), 20);

  // The command file there, no solver on the search path.
  dir.write("plate.zam", "cd_clear_domain\n 0\n");
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", dir.path().c_str(), 1);
  GblMessage(cLear, "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_zam_start(run), 0);
  testing::internal::GetCapturedStdout();
  setenv("PATH", saved.c_str(), 1);
  lines = UgnMessageList(&n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(std::string(lines[0]).rfind("execvp in gbl_runzam: ", 0), 0u) << lines[0];
  EXPECT_STREQ(lines[1], "Failed trying to exec ZAM from KALVERN !");
  kt::xt_drain();
  EXPECT_GT(kt::count_color(lb, kt::named_color(lb, "#770000")), 20);
}

}  // namespace
