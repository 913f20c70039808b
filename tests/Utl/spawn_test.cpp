// The program starter: exit statuses, the search path, programs that
// cannot be started, and children left to the reaper.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Utl/utl_spawn.h"

namespace {

TEST(Spawn, WaitsAndGivesTheExitStatus) {
  struct Case {
    std::string script;
    int exited, status, signal;
  };
  const Case cases[] = {
      {"exit 0", 1, 0, 0},
      {"exit 3", 1, 3, 0},
      {"exit 232", 1, 232, 0},
      {"kill -TERM $$", 0, -1, SIGTERM},
  };
  for (const auto& c : cases) {
    const UtlSpawnResult r = utl_spawn({"sh", "-c", c.script}, 1);
    EXPECT_EQ(r.started, 1) << c.script;
    EXPECT_EQ(r.error, 0) << c.script;
    EXPECT_GT(r.pid, 0) << c.script;
    EXPECT_EQ(r.exited, c.exited) << c.script;
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.signal, c.signal) << c.script;
  }
}

TEST(Spawn, ArgumentsPassUnchangedWithoutAShell) {
  // An argument with blanks, quotes and shell characters reaches the
  // program as one word.
  const std::string odd = "a b;$(false) 'c' \"d\" *";
  const UtlSpawnResult r =
      utl_spawn({"sh", "-c", "test \"$1\" = \"$2\" && test $# -eq 2", "sh", odd, odd}, 1);
  EXPECT_EQ(r.status, 0);
  // A long program name is no problem either (searched, not found).
  const UtlSpawnResult missing = utl_spawn({std::string(300, 'x') + "_zam"}, 1);
  EXPECT_EQ(missing.started, 0);
  EXPECT_NE(missing.error, 0);
}

TEST(Spawn, MissingProgramLeavesNoChild) {
  const UtlSpawnResult r = utl_spawn({"kalvern_no_such_program_zam", "-file", "x"}, 0);
  EXPECT_EQ(r.started, 0);
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_EQ(r.pid, -1);
  EXPECT_EQ(utl_spawn_pending(), 0);
  // No child of this process is left (finished or running) from that start.
  int wstatus = 0;
  EXPECT_EQ(waitpid(-1, &wstatus, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  const UtlSpawnResult empty = utl_spawn({}, 1);
  EXPECT_EQ(empty.started, 0);
  EXPECT_NE(empty.error, 0);
  // A path that names no executable file.
  const UtlSpawnResult dir = utl_spawn({"/"}, 1);
  EXPECT_EQ(dir.started, 0);
  EXPECT_NE(dir.error, 0);
}

TEST(Spawn, BackgroundChildrenAreReaped) {
  const UtlSpawnResult a = utl_spawn({"sh", "-c", "exit 4"}, 0);
  ASSERT_EQ(a.started, 1);
  EXPECT_EQ(utl_spawn_pending(), 1);
  UtlSpawnResult got;
  ASSERT_EQ(utl_spawn_wait(a.pid, &got), 1);
  EXPECT_EQ(got.exited, 1);
  EXPECT_EQ(got.status, 4);
  EXPECT_EQ(utl_spawn_pending(), 0);
  EXPECT_EQ(utl_spawn_wait(a.pid, &got), 0);  // no longer ours

  // A finished background child is collected by the reaper: it is no
  // zombie once reaped (waitpid on it fails with ECHILD).
  const UtlSpawnResult b = utl_spawn({"true"}, 0);
  ASSERT_EQ(b.started, 1);
  // Wait until it has ended without collecting it: it is a zombie now.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(b.pid), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(utl_spawn_reap(), 1);
  EXPECT_EQ(utl_spawn_pending(), 0);
  int wstatus = 0;
  EXPECT_EQ(waitpid(b.pid, &wstatus, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // Its end is kept for the one who asks, once.
  std::vector<UtlSpawnResult> ended = utl_spawn_finished();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].pid, b.pid);
  EXPECT_EQ(ended[0].exited, 1);
  EXPECT_EQ(ended[0].status, 0);
  EXPECT_TRUE(utl_spawn_finished().empty());
  // A child ended by a signal, collected by the asking itself.
  const UtlSpawnResult k = utl_spawn({"sh", "-c", "kill -9 $$"}, 0);
  ASSERT_EQ(k.started, 1);
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(k.pid), &info, WEXITED | WNOWAIT), 0);
  ended = utl_spawn_finished();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].exited, 0);
  EXPECT_EQ(ended[0].signal, 9);
}

TEST(Spawn, TextOfAVector) {
  EXPECT_EQ(utl_spawn_text({"cge_zam", "-file", "plate.zam"}), "cge_zam -file plate.zam ");
  EXPECT_EQ(utl_spawn_text({}), "");
}

}  // namespace
