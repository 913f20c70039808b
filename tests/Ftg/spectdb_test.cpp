// The spectrum editor runs headless from queued cell edits and button
// presses: edits build the spectrum, the sheets show it, and the buttons
// read, save, load TURBISTAN and dismiss.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialog_fixtures.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_spectdb.h"
#include "Ugn/ugn_filebox.h"
#include "ftg_turbistan_data.h"
#include "support/tmpdir.h"

namespace {

enum { BLOCKS = 1, EVENTS = 3, CYCLES = 5 };


class FtgSpectrumEditor : public testing::Test {
protected:
  void SetUp() override {
    // Every test starts from an empty "Untitled" spectrum.
    DgbAnswerButton("Clear All");
    DgbAnswerButton("Dismiss");
    DgbAnswerButton("Discard");
    EXPECT_EQ(run(), 0);
  }
  void TearDown() override {
    if (spect) FtgFreeSpectrum(spect);
  }
  int run() {
    if (spect) FtgFreeSpectrum(spect);
    spect = nullptr;
    name[0] = 0;
    return FtgBlockingDefSpectrum(&spect, name);
  }
  ftgt::DialogAnswers answers;
  _FtgSpectrum* spect = nullptr;
  char name[80] = "";
};

std::string spectrum_text(const _FtgSpectrum* s) {
  kt::TempDir dir;
  const std::string path = dir.file("w.fsf");
  FILE* fp = std::fopen(path.c_str(), "w");
  EXPECT_EQ(FtgWriteSpectrum(fp, s), 1);
  std::fclose(fp);
  return kt::read_file(path);
}

TEST_F(FtgSpectrumEditor, BlockIdInAnEmptySpectrumMakesEmptyBlocks) {
  DgbAnswerCell(BLOCKS, 1, 1, "3");
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Cancel");  // no cycles: stay
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Discard");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(std::string(DgbMessageLastText()).find("no load cycles") != std::string::npos);
  // Observed before the discard: the sheet wrote the repeat count.
  EXPECT_EQ(FtgDefSpectrumCell(BLOCKS, 1, 2), "1");
}

TEST_F(FtgSpectrumEditor, EditsBuildTheSpectrumTheySay) {
  ftgt::TurbistanData data;
  // A block id, then a cycle value: block 3 scheduled once and, since the
  // cycle sheet needs an event, event 1 in the selected block.
  DgbAnswerCell(BLOCKS, 1, 1, "3");
  DgbAnswerButton("Load TURBISTAN");  // replaced: discards the typed block
  DgbAnswerButton("Clear All");
  DgbAnswerCell(CYCLES, 1, 2, "1.5");
  kt::TempDir dir;
  UgnSetFileBoxName(dir.file("one").c_str());
  DgbAnswerButton("Save Spectrum");
  DgbAnswerButton("Dismiss");  // cycles and saved: accepted
  ASSERT_EQ(run(), 1);
  const _FtgSpectrum* s = spect;
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->num_blocks, 1);
  ASSERT_EQ(s->schedule_size, 1);
  EXPECT_EQ(s->block_schedule[0].block_id, 1);
  EXPECT_EQ(s->block_schedule[0].repeat_count, 1);
  ASSERT_EQ(s->block_list[0].schedule_size, 1);
  EXPECT_EQ(s->block_list[0].event_schedule[0].event_id, 1);
  EXPECT_EQ(s->block_list[0].event_schedule[0].repeat_count, 1);
  ASSERT_EQ(s->num_events, 1);
  ASSERT_EQ(s->event_list[0].num_cycles, 1);
  EXPECT_EQ(s->event_list[0].max_values[0], 1.5f);
  EXPECT_EQ(FtgDefSpectrumCell(BLOCKS, 1, 1), "1");
  EXPECT_EQ(FtgDefSpectrumCell(EVENTS, 1, 1), "1");
}

TEST_F(FtgSpectrumEditor, TypedBlockIdMakesThatManyBlocks) {
  kt::TempDir dir;
  UgnSetFileBoxName(dir.file("three").c_str());
  DgbAnswerCell(BLOCKS, 1, 1, "3");
  DgbAnswerButton("Save Spectrum");
  EXPECT_EQ(FtgDefSpectrumDirty(), 0);
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Continue");  // saved and named: accepted
  ASSERT_EQ(run(), 1);
  ASSERT_NE(spect, nullptr);
  EXPECT_EQ(spect->num_blocks, 3);
  ASSERT_EQ(spect->schedule_size, 1);
  EXPECT_EQ(spect->block_schedule[0].block_id, 3);
  EXPECT_EQ(spect->block_schedule[0].repeat_count, 1);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(spect->block_list[b].schedule_size, 0);
  EXPECT_EQ(std::string(name), dir.file("three.fsf"));
  EXPECT_NE(spect, FtgDefSpectrumShown()) << "the caller owns a copy";
}

TEST_F(FtgSpectrumEditor, RefusedCellsRevertAndLeaveTheSpectrum) {
  const char* refused[] = {"-1", "10001"};
  for (const char* t : refused) {
    SCOPED_TRACE(t);
    DgbAnswerCell(BLOCKS, 1, 1, t);
    DgbAnswerButton("Clear All");
    DgbAnswerButton("Dismiss");
    DgbAnswerButton("Discard");
    DgbJournalClear();
    run();
    EXPECT_NE(DgbJournal().find("refused cell 1, 1"), std::string::npos) << DgbJournal();
  }
  DgbAnswerCell(BLOCKS, 1, 1, "2");
  DgbAnswerCell(BLOCKS, 1, 2, "-4");
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Discard");
  DgbJournalClear();
  run();
  // The id was taken; the negative repeat count reverted to the empty cell.
  EXPECT_NE(DgbJournal().find("refused cell 1, 2"), std::string::npos) << DgbJournal();
  EXPECT_EQ(FtgDefSpectrumCell(BLOCKS, 1, 1), "2");
  EXPECT_EQ(FtgDefSpectrumCell(BLOCKS, 1, 2), "");
}

// With the shipped table (the known rows only) "Load TURBISTAN" is refused
// with the message naming the table; the spectrum shown stays.
TEST_F(FtgSpectrumEditor, TurbistanRefusedWhileItsTableIsNotWhole) {
  FtgMdbSetDataDir(FTG_TEST_DATA);
  DgbAnswerCell(CYCLES, 1, 2, "1.5");
  DgbJournalClear();
  DgbAnswerButton("Load TURBISTAN");
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Discard");
  EXPECT_EQ(run(), 0);
  EXPECT_NE(DgbJournal().find(std::string(FTG_TEST_DATA) + "/ftg_turbistan.txt: holds 13 of the 7826 cycles"),
            std::string::npos)
      << DgbJournal();
  EXPECT_NE(name, std::string("TURBISTAN"));
}

TEST_F(FtgSpectrumEditor, TurbistanDismissedAtOnceAndSavedByteForByte) {
  ftgt::TurbistanData data;
  kt::TempDir dir;
  DgbAnswerButton("Load TURBISTAN");
  DgbAnswerButton("Dismiss");
  ASSERT_EQ(run(), 1);  // no question asked
  EXPECT_STREQ(name, "TURBISTAN");
  EXPECT_EQ(FtgSpectCountCycles(spect), 7826);

  // The editor keeps it; an unchanged cell is not an edit.
  kt::ScopedChdir cd(dir.path());
  UgnSetFileBoxName("x");
  DgbAnswerCell(BLOCKS, 1, 1, FtgDefSpectrumCell(BLOCKS, 1, 1).c_str());
  DgbAnswerButton("Save Spectrum");
  DgbAnswerButton("Dismiss");
  ASSERT_EQ(run(), 1);
  EXPECT_STREQ(name, "x.fsf");
  EXPECT_EQ(kt::read_file(dir.file("x.fsf")), spectrum_text(spect));
}

TEST_F(FtgSpectrumEditor, LongEventsShowTheirFirst99Cycles) {
  kt::TempDir dir;
  std::ostringstream f;
  f << "1 1 1\n1 1\n1 test\n1 1\n150 ev\n";
  for (int i = 0; i < 150; ++i) f << "0 " << i + 1 << "\n";
  const std::string path = dir.write("long.fsf", f.str());
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Read Spectrum");
  DgbAnswerButton("Dismiss");
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(FtgSpectCountCycles(spect), 150);
  EXPECT_EQ(FtgDefSpectrumSheetRows(CYCLES), 99);
  EXPECT_EQ(FtgDefSpectrumCell(CYCLES, 99, 2), "99");

  // Cancel, a missing and a bad file keep the spectrum and its sheets.
  const std::string bad = dir.write("bad.fsf", "1 1\n");
  struct {
    const char* file;
    const char* message;
  } keep[] = {{nullptr, nullptr}, {"missing.fsf", "Could not open file"}, {"bad.fsf", nullptr}};
  for (const auto& k : keep) {
    UgnSetFileBoxName(k.file ? dir.file(k.file).c_str() : nullptr);
    DgbAnswerButton("Read Spectrum");
    if (k.message) DgbAnswerButton("Acknowledge");
    DgbAnswerButton("Dismiss");
    ASSERT_EQ(run(), 1) << (k.file ? k.file : "cancel");
    EXPECT_EQ(FtgSpectCountCycles(spect), 150);
    EXPECT_EQ(FtgDefSpectrumSheetRows(CYCLES), 99);
  }
}

}  // namespace
