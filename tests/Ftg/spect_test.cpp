/*
 * Tests load spectra both as text in files and as the cycles they unroll to. Block schedule
 * entries name blocks, block entries name events, and events hold (min, max) cycles; ids start at
 * 1 while the lists are indexed from 0. Small helpers turn text into a spectrum and back, and list
 * its cycles by two routes, the plot sequence and the evaluator, so that a test can set one
 * against the other. The data folder and the echo settings are global, so they must be set before
 * the call that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Ftg/ftg_spect.h"
#include "ftg_turbistan_data.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Owns one spectrum, which the library fills in through the address of s. The destructor also
// passes on a null s, as happens after a refused load.
struct Spect {
  _FtgSpectrum* s = nullptr;
  ~Spect() { FtgFreeSpectrum(s); }
};

// Reads a spectrum from text; the echo of the reader is returned in `echo`.
int read_text(const kt::TempDir& dir, const std::string& text, _FtgSpectrum** s,
              std::string* echo = nullptr) {
  kt::EchoState keep;
  // With print_echo on and echo_file null the reader's messages land on stdout, where the capture
  // below collects them for the tests of refused files.
  print_echo = 1;
  echo_file = nullptr;
  std::string path = dir.write("s.fsf", text);
  testing::internal::CaptureStdout();
  int ok = FtgReadSpectrumFile(path.c_str(), s);
  std::string out = testing::internal::GetCapturedStdout();
  if (echo) *echo = out;
  return ok;
}

std::string write_text(const kt::TempDir& dir, const _FtgSpectrum* s, const char* name) {
  std::string path = dir.file(name);
  FILE* f = std::fopen(path.c_str(), "w");
  EXPECT_EQ(FtgWriteSpectrum(f, s), 1);
  std::fclose(f);
  return kt::read_file(path);
}

// The cycles of the evaluator's first `n` calls as (min, max) pairs.
std::vector<std::pair<float, float>> evaluate(_FtgSpectrum* s, int n,
                                              std::vector<_FtgEvalFlags>* flags = nullptr) {
  std::vector<std::pair<float, float>> out;
  _FtgSpectEvalHandle* h = FtgSpectEvalInit(s);
  // n may exceed the number of cycles, because the handle runs round the sequence: four calls on
  // the maxima 1, 2, 3 give 2, 3, 1, 2.
  for (int i = 0; i < n; ++i) {
    float lo, hi;
    _FtgEvalFlags f;
    EXPECT_EQ(FtgSpectEvalNextCycle(h, &lo, &hi, &f), 1);
    out.push_back({lo, hi});
    if (flags) flags->push_back(f);
  }
  FtgSpectEvalFree(h);
  return out;
}

// The counted sequence from the plot sequence.
std::vector<std::pair<float, float>> counted(const _FtgSpectrum* s) {
  int n = FtgSpectCountCycles(s);
  // Each cycle fills two plot points, so 2n values are needed; the two extra keep the arrays
  // non-empty when n is 0.
  std::vector<float> x(2 * n + 2), y(2 * n + 2);
  EXPECT_EQ(FtgSpectrumCycles(s, x.data(), y.data()), n);
  std::vector<std::pair<float, float>> out;
  for (int k = 0; k < n; ++k) {
    // Cycle k has its minimum at x = k and its maximum half a unit on: cycle 3 fills points 6 and
    // 7, at 3 and 3.5. Both values are exact in float, so plain equality holds.
    EXPECT_EQ(x[2 * k], (float)k);
    EXPECT_EQ(x[2 * k + 1], k + 0.5f);
    out.push_back({y[2 * k], y[2 * k + 1]});
  }
  return out;
}

TEST(FtgSpectrum, TurbistanCountsAndFixedRows) {
  // Must exist before the load: with the shipped table alone the loader refuses and leaves a null
  // pointer, which the lines below would dereference.
  ftgt::TurbistanData data;
  Spect t;
  FtgTURBISTANSpectrum(&t.s);
  EXPECT_EQ(FtgSpectCountCycles(t.s), 7826);
  EXPECT_EQ(FtgBlockCountCycles(t.s, 1), 56);
  EXPECT_EQ(FtgBlockCountCycles(t.s, 34), 169);
  EXPECT_EQ(FtgBlockCountCycles(t.s, 59), 24);
  EXPECT_STREQ(t.s->block_list[0].name, "flight_1");
  EXPECT_STREQ(t.s->event_list[99].name, "flight_100");
  int longest = 0, shortest = 1 << 30;
  for (int k = 0; k < 100; ++k) {
    const _FtgEvent& e = t.s->event_list[k];
    longest = std::max(longest, e.num_cycles);
    shortest = std::min(shortest, e.num_cycles);
    // A flight starts from load 0 and closes with a cycle from 0 to 0. Loads are fractions of 1
    // here, although the table gives percent: its line "1 1 0 75" becomes cycle 0 of flight 1 with
    // maximum 0.75.
    EXPECT_EQ(e.min_values[0], 0.0f) << k;
    EXPECT_EQ(e.min_values[e.num_cycles - 1], 0.0f) << k;
    EXPECT_EQ(e.max_values[e.num_cycles - 1], 0.0f) << k;
    for (int c = 0; c < e.num_cycles; ++c) {
      ASSERT_GE(e.min_values[c], 0.0f);
      ASSERT_LE(e.min_values[c], e.max_values[c]);
      ASSERT_LE(e.max_values[c], 1.0f);
    }
  }
  EXPECT_EQ(longest, 169);
  EXPECT_EQ(shortest, 24);
  struct Row {
    int flight, cycle;
    float lo, hi;
  } rows[] = {{1, 0, 0, 0.75f},   {1, 1, 0.53f, 0.94f}, {1, 2, 0.54f, 1.00f}, {1, 3, 0.70f, 0.76f},
              {1, 53, 0.72f, 0.82f}, {1, 54, 0.15f, 0.40f}, {1, 55, 0, 0},      {2, 0, 0, 0.58f},
              {2, 1, 0.49f, 0.58f}, {2, 2, 0.47f, 0.67f}, {3, 0, 0, 0.18f},     {3, 1, 0.16f, 0.55f},
              {3, 2, 0.13f, 1.00f}};
  for (const Row& r : rows) {
    const _FtgEvent& e = t.s->event_list[r.flight - 1];
    EXPECT_EQ(e.min_values[r.cycle], r.lo) << r.flight << "/" << r.cycle;
    EXPECT_EQ(e.max_values[r.cycle], r.hi) << r.flight << "/" << r.cycle;
  }
}

// The shipped table holds only the known rows: the sequence is refused
// with a message naming the file, and so is a table with a bad line.
TEST(FtgSpectrum, TurbistanIsRefusedWhileItsTableIsNotWhole) {
  const std::string shipped = std::string(FTG_TEST_DATA) + "/ftg_turbistan.txt";
  struct Case {
    std::string text;  // empty: the shipped table
    std::string message;
  } cases[] = {
      {"", shipped + ": holds 13 of the 7826 cycles"},
      {"# one cycle\n1 1 0 75\n", ": holds 1 of the 7826 cycles"},
      {"1 1 0 75\n1 2 53\n", ", line 2: a cycle line holds four whole numbers"},
      {"101 1 0 5\n", ", line 1: flight 101 is not one of 1 .. 100"},
      {"1 57 0 5\n", ", line 1: cycle 57 is not one of flight 1's 1 .. 56"},
      {"1 1 0 101\n", ", line 1: a load lies outside 0 .. 100 percent"},
      {"\n1 1 0 5\n1 1 0 5\n", ", line 3: flight 1 cycle 1 given twice"},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    std::string path = shipped;
    if (!c.text.empty()) path = dir.write("ftg_turbistan.txt", c.text);
    FtgMdbSetDataDir(c.text.empty() ? FTG_TEST_DATA : dir.path().c_str());
    EXPECT_EQ(FtgTURBISTANPath(), path);
    kt::EchoState keep;
    print_echo = 1;
    echo_file = nullptr;
    Spect t;
    // A refused load has to write null, not merely leave the pointer alone; otherwise the
    // destructor of t would hand this stack address to FtgFreeSpectrum.
    t.s = reinterpret_cast<_FtgSpectrum*>(&t);  // must be overwritten
    testing::internal::CaptureStdout();
    FtgTURBISTANSpectrum(&t.s);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(t.s, nullptr);
    EXPECT_NE(out.find("TURBISTAN table " + path), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(FtgTURBISTANProblem().find(c.message), std::string::npos);
  }
  // The last case left the global data folder on its own temporary directory.
  FtgMdbSetDataDir(FTG_TEST_DATA);
  // A whole table gives the sequence.
  ftgt::TurbistanData data;
  EXPECT_EQ(FtgTURBISTANProblem(), "");
  Spect t;
  FtgTURBISTANSpectrum(&t.s);
  EXPECT_EQ(FtgSpectCountCycles(t.s), 7826);
}

TEST(FtgSpectrum, WriteReadWriteIsByteIdentical) {
  ftgt::TurbistanData data;
  kt::TempDir dir;
  Spect t, back;
  FtgTURBISTANSpectrum(&t.s);
  std::string first = write_text(dir, t.s, "t.fsf");
  // A search from position 0 backwards can match only at the start, so a result of 0 means the
  // text begins with this header.
  EXPECT_EQ(first.rfind("# (#_blocks, #_events, schedule_size)\n100 100 100\n\n"
                        "# block schedule: (block_id, repeat_count)\n1 1\n",
                        0),
            0u);
  EXPECT_NE(first.find("\n# event schedule for block [2]\n2 1\n"), std::string::npos);
  EXPECT_NE(first.find("# cycle values for det event [1] (min, max)\n0.000000 0.750000\n"
                       "0.530000 0.940000\n"),
            std::string::npos);
  ASSERT_EQ(read_text(dir, first, &back.s), 1);
  EXPECT_EQ(FtgSpectCountCycles(back.s), 7826);
  // Comparing text works because the loads are whole percents, which six decimals hold in full, so
  // nothing is lost on the way through the file.
  EXPECT_EQ(write_text(dir, back.s, "u.fsf"), first);
}

// Two blocks, three events and three block schedule entries. After the schedule come the size and
// name of each block, the event entries of block 1 and then of block 2, the cycle count and name
// of each event, and last the cycles in event order. Block 1 counts 3 * 2 + 0 * 1 + 1 * 0 = 6 and
// block 2 counts 2 * 1 = 2, so the spectrum has 2 * 6 + 1 * 2 = 14.
const char* const kSmall =
    "# a comment\n"
    "2 3 3\n"
    "\n"
    "1 2\n"
    "2 1\n"
    "0 5\n"          // ends the block schedule
    "3 first\n"
    "1 second\n"
    "1 3\n"
    "2 0\n"          // repeat 0: no cycles
    "3 1\n"
    "2 2\n"
    "2 ev_one\n"
    "1 ev_two\n"
    "0 ev_empty\n"
    "0.1 1.0\n"
    "0.2 0.9\n"
    "# the second event\n"
    "-0.5 0.5\n";

TEST(FtgSpectrum, CountsStopAtAnIdBelowOne) {
  kt::TempDir dir;
  Spect s;
  ASSERT_EQ(read_text(dir, kSmall, &s.s), 1);
  EXPECT_STREQ(s.s->block_list[0].name, "first");
  EXPECT_EQ(FtgBlockCountCycles(s.s, 1), 3 * 2 + 0 + 0);
  EXPECT_EQ(FtgBlockCountCycles(s.s, 2), 2);
  EXPECT_EQ(FtgBlockCountCycles(s.s, 0), 0);
  // This counts one pass through the event: block 1 repeats event 1 three times, yet the answer is
  // 2 and not 6.
  EXPECT_EQ(FtgEventCountCycles(s.s, 1, 1), 2);
  EXPECT_EQ(FtgEventCountCycles(s.s, 0, 1), 0);
  EXPECT_EQ(FtgEventCountCycles(s.s, 1, 0), 0);
  EXPECT_EQ(FtgSpectCountCycles(s.s), 2 * 6 + 2);
  float x[8], y[8];
  EXPECT_EQ(FtgEventCycles(s.s, 2, 2, x, y), 1);
  EXPECT_EQ(x[1], 0.5f);
  EXPECT_EQ(y[0], -0.5f);
}

TEST(FtgSpectrum, EvaluatorAdvancesBeforeItReads) {
  kt::TempDir dir;
  Spect s;
  ASSERT_EQ(read_text(dir, "1 1 1\n1 1\n1 b\n1 1\n3 e\n0 1\n0 2\n0 3\n", &s.s), 1);
  std::vector<_FtgEvalFlags> f;
  auto c = evaluate(s.s, 4, &f);
  EXPECT_EQ(c[0].second, 2.0f);
  EXPECT_EQ(c[1].second, 3.0f);
  EXPECT_EQ(c[2].second, 1.0f);
  EXPECT_EQ(c[3].second, 2.0f);
  for (int i = 0; i < 4; ++i) {
    // The flags go up on the call that comes back to the first cycle, here the third. With one
    // event in one block, event, block and spectrum all start anew together.
    int want = i == 2;
    EXPECT_EQ(f[i].new_event, want) << i;
    EXPECT_EQ(f[i].new_block, want) << i;
    EXPECT_EQ(f[i].new_spect, want) << i;
  }

  Spect one;
  ASSERT_EQ(read_text(dir, "1 1 1\n1 1\n1 b\n1 1\n1 e\n0.25 0.75\n", &one.s), 1);
  f.clear();
  c = evaluate(one.s, 3, &f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c[i], std::make_pair(0.25f, 0.75f));
    EXPECT_TRUE(f[i].new_event && f[i].new_block && f[i].new_spect);
  }
}

TEST(FtgSpectrum, EvaluatorYieldsTheCountedSequenceRotatedByOne) {
  ftgt::TurbistanData data;
  kt::TempDir dir;
  Spect small, turb, rep;
  ASSERT_EQ(read_text(dir, kSmall, &small.s), 1);
  FtgTURBISTANSpectrum(&turb.s);
  // An event entry repeated three times comes three times over.
  ASSERT_EQ(read_text(dir, "1 2 1\n1 1\n2 b\n1 3\n2 1\n2 e\n1 f\n0 1\n0 2\n0 9\n", &rep.s), 1);
  EXPECT_EQ(counted(rep.s),
            (std::vector<std::pair<float, float>>{{0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 9}}));
  for (_FtgSpectrum* s : {small.s, turb.s, rep.s}) {
    auto want = counted(s);
    int n = (int)want.size();
    auto got = evaluate(s, 2 * n);
    // Two rounds are compared, so the wrap is covered as well: with the 7 cycles of rep, call 6
    // must give cycle 0 and call 7 cycle 1.
    for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(got[i], want[(i + 1) % n]) << i;
  }
}

TEST(FtgSpectrum, BadFilesAreRefusedAndTheOldSpectrumKept) {
  ftgt::TurbistanData data;
  const char* head = "1 1 1\n1 1\n1 b\n1 1\n";
  struct Case {
    std::string text, message;
  } cases[] = {
      {"0 1 1\n1 1\n", "line 1: the counts of blocks"},
      {"1 1 -3\n", "line 1: the counts of blocks"},
      {"1 1 1000000\n1 1\n", "more lines than the file holds"},
      {"1 1 x\n", "three integers"},
      {"1 1 1\n2 1\n1 b\n1 1\n1 e\n0 1\n", "line 2: block id above"},
      {"1 1 1\n1 -1\n1 b\n1 1\n1 e\n0 1\n", "line 2: negative repeat"},
      {"1 1 1\n1 1\n1 b\n7 1\n1 e\n0 1\n", "line 4: event id above"},
      {std::string(head) + "1 e\n0 nan\n", "line 6: cycle line needs two numbers"},
      {std::string(head) + "2 e\n0 1\n# the end\n\n", "line 5: number of cycles larger than the file"},
      {std::string(head) + "1 e\n", "line 5: number of cycles larger than the file"},
      {std::string(head) + "99999999999 e\n0 1\n", "line 5: event description"},
      {"1 1 1\n1 1\n-4 b\n1 1\n1 e\n0 1\n", "line 3: negative event schedule size"},
      {"", "ends early"},
  };
  kt::TempDir dir;
  Spect s;
  FtgTURBISTANSpectrum(&s.s);
  _FtgSpectrum* before = s.s;
  for (const Case& c : cases) {
    std::string echo;
    EXPECT_EQ(read_text(dir, c.text, &s.s, &echo), 0) << c.text;
    EXPECT_EQ(s.s, before);
    EXPECT_NE(echo.find(dir.file("s.fsf")), std::string::npos) << echo;
    EXPECT_NE(echo.find(c.message), std::string::npos) << c.text << " -> " << echo;
  }
  // Only regular files are read: a folder or a device is refused.
  kt::EchoState keep;
  print_echo = 0;
  EXPECT_EQ(FtgReadSpectrumFile(dir.path().c_str(), &s.s), 0);
  EXPECT_EQ(FtgReadSpectrumFile("/dev/null", &s.s), 0);
  EXPECT_EQ(s.s, before);
  EXPECT_EQ(FtgSpectCountCycles(s.s), 7826);
}

TEST(FtgSpectrum, NoCountableCycle) {
  kt::TempDir dir;
  Spect s;
  ASSERT_EQ(read_text(dir, "1 1 1\n1 0\n1 b\n1 1\n1 e\n0 1\n", &s.s), 1);
  EXPECT_EQ(FtgSpectCountCycles(s.s), 0);
  _FtgSpectEvalHandle* h = FtgSpectEvalInit(s.s);
  // Start values other than 0 show that the evaluator writes both loads even when it returns 0.
  float lo = 5, hi = 5;
  _FtgEvalFlags f;
  EXPECT_EQ(FtgSpectEvalNextCycle(h, &lo, &hi, &f), 0);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 0.0f);
  FtgSpectEvalFree(h);
}

}  // namespace
