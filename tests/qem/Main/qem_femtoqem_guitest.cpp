// The "FEM to QEM Menu" page of the program on the private X server: the
// radial-edge database of the focus model, its key features and their
// extraction into a new model, and the imports' refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemfemtoqem.h"

#include "qem_gui_fixture.h"
#include "qem_kalvern_read.h"

namespace {

using namespace qem_gui;

const char* const kPage = "FEM to QEM Menu";
enum { kCreate = 1, kKeys = 2, kExtract = 3, kAbaqus = 7, kIges = 11 };

// The messages sent through the message hook while it lives.
class Messages {
 public:
  Messages() : old_(uikglobal.gbl_message) {
    got().clear();
    uikglobal.gbl_message = [](int level, const char* text) {
      got().emplace_back(level, text ? text : "");
    };
  }
  ~Messages() { uikglobal.gbl_message = old_; }
  static std::vector<std::pair<int, std::string>>& got() {
    static std::vector<std::pair<int, std::string>> g;
    return g;
  }
  bool has(int level, const std::string& text) const {
    return std::find(got().begin(), got().end(), std::make_pair(level, text)) != got().end();
  }

 private:
  UikMessageHook old_;
};

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The items of a model by kind (1 points, 2 curves, 3 patches).
std::vector<int> kinds(int slot) {
  std::vector<int> k(5, 0);
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  for (OdcObject* p = items; p && *p; ++p) ++k[size_t(QemClassify(*p))];
  utl_free(items);
  return k;
}

class FemToQem : public QemProgram {
 protected:
  void TearDown() override {
    if (radial_edge) OdcSendMsg(radial_edge, "free");
    radial_edge = 0;
    qem_red_exists = 0;
    closed_region = 1;
  }
  // The unit cube with its corner points and edge lines, without its top
  // (z = 1) when asked.
  std::string cube(bool top) {
    std::string t = "configure version 300\n";
    const char* c[8] = {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1", "1 1 1", "0 1 1"};
    for (int i = 0; i < 8; ++i) t += "define point c" + std::to_string(i) + " = { " + c[i] + " }\n";
    const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i)
      t += "define line e" + std::to_string(i) + " = { {c" + std::to_string(e[i][0]) + "} {c" +
           std::to_string(e[i][1]) + "} }\n";
    const char* sides[6] = {"0 3 2 1", "0 1 5 4", "3 7 6 2", "0 4 7 3", "1 2 6 5", "4 5 6 7"};
    for (int i = 0; i < (top ? 6 : 5); ++i) {
      t += "define pln_patch s" + std::to_string(i) + " = 4 {";
      for (const char* k = sides[i]; *k; ++k)
        if (*k != ' ') t += std::string(" {c") + *k + "}";
      t += " } { exterior }\n";
    }
    return dir.write(top ? "cube.mod" : "open.mod", t);
  }
};

TEST_F(FemToQem, BoxToFeaturesToKalvernOnTheScreen) {
  int slot = open(kSamples + "/box24.mod");
  ASSERT_GE(slot, 0);
  UikAvailCheck();
  EXPECT_FALSE(selectable(kPage, kKeys));
  click_option(kPage, kCreate);
  ASSERT_NE(radial_edge, 0u);
  EXPECT_EQ(closed_region, 1);
  UikAvailCheck();
  EXPECT_TRUE(selectable(kPage, kKeys));
  EXPECT_TRUE(selectable(kPage, kExtract));

  DgbAnswerItem(2, "10");
  DgbAnswerButton("Accept");
  testing::internal::CaptureStdout();
  click_option(kPage, kExtract);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("12 bounding edges were found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("6 bounding loops were found.\n"), std::string::npos) << out;
  ASSERT_EQ(num_mods, slot + 2);
  const int made = slot + 1;
  EXPECT_EQ(focus_model, made);
  EXPECT_EQ(label_of(made), "Untitled");
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(QemSelectGetModel(select_info), made);
  std::vector<int> k = kinds(made);
  EXPECT_EQ(k[1], 8);
  EXPECT_EQ(k[2], 12);
  EXPECT_EQ(k[3], 6);

  // Written for kalvern, the extracted box is a box.
  UgnSetFileBoxName(dir.file("features").c_str());
  choose("QEM Main Menu", 4, 0);
  std::vector<std::string> lines = kalvern_read(dir.file("features.dat"), dir.path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "6 12 8 2 1");
  std::vector<std::string> corners(lines.begin() + 1, lines.end());
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::string>{"0 0 0", "0 0 1", "0 1 0", "0 1 1", "1 0 0",
                                                "1 0 1", "1 1 0", "1 1 1"}));
}

TEST_F(FemToQem, DatabaseRefusals) {
  struct Case {
    std::string model;  // empty: a model without patches
    std::vector<std::string> lines;
    std::string printed;
    int selected_curves;
  } cases[] = {
      {cube(false),
       {"The model does not form a closed solid.", "Features cannot be extracted automatically."},
       "4 open edges\n",
       4},
      {"",
       {"There are no surfaces in the model.", "A Radial Edge Database cannot be created."},
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    int slot = c.model.empty() ? (QemNewModel(), num_mods - 1) : open(c.model);
    ASSERT_GE(slot, 0);
    if (c.model.empty()) add_point(slot, 1.0f);
    DgbJournalClear();
    testing::internal::CaptureStdout();
    choose(kPage, kCreate);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    for (const std::string& line : c.lines)
      EXPECT_NE(DgbJournal().find(line), std::string::npos) << DgbJournal();
    EXPECT_EQ(radial_edge, 0u);
    EXPECT_EQ(select_info->num_curve, c.selected_curves);
    UikAvailCheck();
    EXPECT_FALSE(selectable(kPage, kKeys));
    EXPECT_FALSE(selectable(kPage, kExtract));
  }
}

TEST_F(FemToQem, ClosedCubeKeepsItsDatabaseAndShowsItsCorners) {
  int slot = open(cube(true));
  ASSERT_GE(slot, 0);
  choose(kPage, kCreate);
  ASSERT_NE(radial_edge, 0u);
  DgbAnswerItem(2, "10");
  DgbAnswerButton("Accept");
  testing::internal::CaptureStdout();
  choose(kPage, kKeys);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "8 key geometry vertices were found.\n12 bounding edges were found.\n"
            "Retrieving objects for display.\nDisplay key geometric features.\n");
  EXPECT_EQ(select_info->num_point, 8);
  EXPECT_EQ(select_info->num_curve, 12);
  EXPECT_EQ(QemSelectGetModel(select_info), slot);
}

TEST_F(FemToQem, FeatureCommandsWithoutADatabaseRefuse) {
  for (int option : {kKeys, kExtract}) {
    DgbJournalClear();
    if (option == kKeys)
      QemREDKeyPoints();
    else
      QemREDExtractFeatures();
    EXPECT_NE(DgbJournal().find("Radial edge database does not exist."), std::string::npos);
    EXPECT_NE(DgbJournal().find("Create Radial_Edge Database first."), std::string::npos);
  }
}

TEST_F(FemToQem, ImportsRefuseWhatTheyCannotTranslate) {
  const int before = num_mods;
  const std::string deck = dir.write("deck.inp", "*NODE\n1, 0, 0, 0\n");
  const std::string igs = dir.write("bad.igs", "not an IGES file\n");
  struct Case {
    int option;
    std::string chosen;  // empty: Cancel in the file box
    std::string caution;
    std::vector<std::string> absent;
  } cases[] = {
      {kAbaqus, deck, "Could not translate the selected file", {deck + ".conn", deck + ".qem"}},
      {kAbaqus, dir.file("missing.inp"), "Could not open the selected file",
       {dir.file("missing.inp.conn")}},
      {kAbaqus, "", "", {deck + ".conn"}},
      {kIges, igs, "Could not translate the selected file", {igs + ".mod"}},
      {kIges, dir.file("missing.igs"), "Could not open the selected file",
       {dir.file("missing.igs.mod")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Messages messages;
    UgnSetFileBoxName(c.chosen.empty() ? nullptr : c.chosen.c_str());
    testing::internal::CaptureStdout();
    click_option(kPage, c.option);
    testing::internal::GetCapturedStdout();
    if (c.caution.empty())
      EXPECT_TRUE(Messages::got().empty());
    else
      EXPECT_TRUE(messages.has(UIK_MSG_CAUTION, c.caution));
    for (const std::string& f : c.absent) EXPECT_FALSE(exists(f)) << f;
    EXPECT_EQ(num_mods, before);
  }
}

TEST_F(FemToQem, MeshFileThatCannotBeCreatedStopsBeforeTheTranslator) {
  const std::string sub = dir.file("ro");
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const std::string deck = dir.write("ro/deck.inp", "*NODE\n");
  ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
  if (access(sub.c_str(), W_OK) == 0) GTEST_SKIP() << "directories stay writable here";
  Messages messages;
  UgnSetFileBoxName(deck.c_str());
  testing::internal::CaptureStdout();
  TranslateToQEM(7);
  const std::string out = testing::internal::GetCapturedStdout();
  chmod(sub.c_str(), 0755);
  EXPECT_TRUE(messages.has(UIK_MSG_CAUTION, "Could not open the .conn file"));
  EXPECT_EQ(out.find("Trn_AbaqusToConn"), std::string::npos) << out;
}

}  // namespace
