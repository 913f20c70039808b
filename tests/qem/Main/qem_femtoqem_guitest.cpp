// The "FEM to QEM Menu" page of the program on the private X server: the
// radial-edge database of the focus model, its key features and their
// extraction into a new model, and the imports' refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
// These numbers index a page's facMenuStrings, where the title is string 0, so the first option is
// 1. The fixture's click_option, choose and selectable take them in this form.
enum { kCreate = 1, kKeys = 2, kExtract = 3, kAbaqus = 8, kIges = 12 };

// The messages sent through the message hook while it lives.
class Messages {
 public:
  // The hook is a plain function pointer, so the lambda captures nothing and collects into the
  // static list of got(). That list is emptied here, which lets a test use one Messages after
  // another without seeing old entries. A null text is kept as an empty string.
  Messages() : old_(uikglobal.gbl_message) {
    got().clear();
    uikglobal.gbl_message = [](int level, const char* text) {
      got().emplace_back(level, text ? text : "");
    };
  }
  // Puts back the hook found at construction. The collected messages stay in got() until the next
  // Messages is built.
  ~Messages() { uikglobal.gbl_message = old_; }
  static std::vector<std::pair<int, std::string>>& got() {
    static std::vector<std::pair<int, std::string>> g;
    return g;
  }
  // Matches the level and the whole text exactly. A test that knows only the start of a message
  // has to walk got() itself.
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
  // Indexed directly by what QemClassify returns, so a result must lie in 0 to 4. The list ends at
  // a null entry; only the array is freed here, the items still belong to the model.
  std::vector<int> k(5, 0);
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  for (OdcObject* p = items; p && *p; ++p) ++k[size_t(QemClassify(*p))];
  utl_free(items);
  return k;
}

// Dialogs nobody answered (none should be left).
std::vector<std::string> unanswered;
void note_unanswered(const char* title) { unanswered.push_back(title); }

// Adds to QemProgram what these tests disturb beyond windows and buffers: the hook for unanswered
// dialogs and the globals of the radial-edge database.
class FemToQem : public QemProgram {
 protected:
  // The base goes first because it starts the program and closes the windows of the test before.
  // Clearing the list after that keeps anything noted earlier out of this test.
  void SetUp() override {
    QemProgram::SetUp();
    unanswered.clear();
    DgbSetUnansweredHook(note_unanswered);
  }
  // The lines of the last message box when the command showed one.
  template <typename F>
  std::string message_of(F command) {
    // The last text outlives its box, so the count decides whether this command showed one.
    // Without the comparison a silent command would return the message of an earlier one. If a
    // command shows several boxes, only the last is returned.
    const int before = DgbMessageCount();
    command();
    return DgbMessageCount() == before ? "" : DgbMessageLastText();
  }
  // The program is started once for the whole test program, so these globals would carry over into
  // the next test. A kept database would break the tests that expect radial_edge to be 0, and
  // closed_region has to return to 1 because one test forces it to 0.
  void TearDown() override {
    DgbSetUnansweredHook(nullptr);
    if (radial_edge) OdcSendMsg(radial_edge, "free");
    radial_edge = 0;
    qem_red_exists = 0;
    closed_region = 1;
  }
  // The unit cube with its corner points and edge lines, without its top
  // (z = 1) when asked.
  std::string cube(bool top) {
    std::string t = "configure version 300\n";
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, so corner i
    // + 4 is directly over corner i.
    const char* c[8] = {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1", "1 1 1", "0 1 1"};
    for (int i = 0; i < 8; ++i) t += "define point c" + std::to_string(i) + " = { " + c[i] + " }\n";
    // Four bottom edges, four top edges, then the four uprights.
    const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i)
      t += "define line e" + std::to_string(i) + " = { {c" + std::to_string(e[i][0]) + "} {c" +
           std::to_string(e[i][1]) + "} }\n";
    // Each side lists its corners so that the right-hand normal points out of the cube: 0 3 2 1 on
    // the bottom gives -z, 4 5 6 7 on the top gives +z. The top has to stay last, since the loop
    // leaves it out by stopping at five.
    const char* sides[6] = {"0 3 2 1", "0 1 5 4", "3 7 6 2", "0 4 7 3", "1 2 6 5", "4 5 6 7"};
    for (int i = 0; i < (top ? 6 : 5); ++i) {
      t += "define pln_patch s" + std::to_string(i) + " = 4 {";
      // Reads one character per corner, which works because the corner numbers have a single
      // digit: "0 3 2 1" becomes " {c0} {c3} {c2} {c1}".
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
  pump();
  // Checked before the database exists, so that the same check after kCreate shows the option
  // being enabled by it.
  EXPECT_FALSE(selectable(kPage, kKeys));
  // The new window is up before the page is raised over it.
  ASSERT_TRUE(wait_until([&] { return viewable(window_widget(slot)); }));
  click_option(kPage, kCreate);
  ASSERT_NE(radial_edge, 0u);
  EXPECT_EQ(closed_region, 1);
  UikAvailCheck();
  EXPECT_TRUE(selectable(kPage, kKeys));
  EXPECT_TRUE(selectable(kPage, kExtract));

  // The answers are queued before the click, because the command's dialog takes them while the
  // click is being handled.
  DgbAnswerItem(2, "10");
  DgbAnswerButton("Accept");
  testing::internal::CaptureStdout();
  click_option(kPage, kExtract);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("12 bounding edges were found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("6 bounding loops were found.\n"), std::string::npos) << out;
  // slot was the last model, so one new model makes the count slot + 2 and puts the new one at
  // slot + 1.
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
  // The first three numbers agree with the 6 patches, 12 curves and 8 points counted above.
  EXPECT_EQ(lines[0], "6 12 8 2 1");
  // The vertices, rounded to a thousandth (the splines through the chains
  // reach the corners to float precision).
  std::vector<std::string> corners;
  for (size_t i = 1; i < lines.size(); ++i) {
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%f %f %f", &x, &y, &z), 3) << lines[i];
    char buf[64];
    // Adding 0.0 turns a negative zero into a plain one: -0.0002 rounds to -0, which %g would
    // print as "-0" and the comparison would miss.
    std::snprintf(buf, sizeof buf, "%g %g %g", std::round(x * 1000) / 1000 + 0.0,
                  std::round(y * 1000) / 1000 + 0.0, std::round(z * 1000) / 1000 + 0.0);
    corners.push_back(buf);
  }
  // Sorted so that the check does not depend on the order in which the vertices were written.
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
    // The first case leaves four curves selected; they must not be counted in the second, which
    // expects none.
    QemSelectClear(select_info);
    int slot = c.model.empty() ? (QemNewModel(), num_mods - 1) : open(c.model);
    ASSERT_GE(slot, 0);
    // A lone point gives the model an item but still no patch.
    if (c.model.empty()) add_point(slot, 1.0f);
    testing::internal::CaptureStdout();
    const std::string shown = message_of([] { choose(kPage, kCreate); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(shown, c.lines[0] + "\n" + c.lines[1]);
    EXPECT_EQ(radial_edge, 0u);
    // Without its top the cube has four edges, e4 to e7, that bound only one patch each. These are
    // the open edges printed, and as many curves end up selected.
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
  const std::string no_red =
      "Radial edge database does not exist.\nCreate Radial_Edge Database first.";
  // The commands are called directly, since the page keeps their options insensitive while there
  // is no database.
  EXPECT_EQ(message_of(QemREDKeyPoints), no_red);
  EXPECT_EQ(message_of(QemREDExtractFeatures), no_red);
  // A kept database of a model that is no closed solid is refused too.
  int slot = open(cube(true));
  ASSERT_GE(slot, 0);
  choose(kPage, kCreate);
  ASSERT_NE(radial_edge, 0u);
  // The cube is closed, so the flag is forced. With the database still present, only the
  // closed-solid check can refuse.
  closed_region = 0;
  const std::string no_region =
      "The model does not form a closed solid.\nFeatures cannot be extracted automatically.";
  EXPECT_EQ(message_of(QemREDKeyPoints), no_region);
  EXPECT_EQ(message_of(QemREDExtractFeatures), no_region);
  EXPECT_EQ(num_mods, slot + 1);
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
    // A null name stands for Cancel in the file box, and that case must bring no message at all.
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

TEST_F(FemToQem, IgesImportWarningsReachTheMessageList) {
  // A torus: its one face cannot be made and is named as left out.
  const std::string igs = dir.write(
      "torus.igs", kt::read_file(std::string(QEM_IGES_DATA) + "/torus_faces.igs"));
  Messages messages;
  UgnSetFileBoxName(igs.c_str());
  testing::internal::CaptureStdout();
  click_option(kPage, kIges);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string named = igs + ": face (entity 144, directory entry 1) left out: its surface";
  EXPECT_NE(out.find(named), std::string::npos) << out;
  int shown = 0;
  for (const auto& [level, text] : Messages::got())
    if (level == UIK_MSG_CAUTION && text.rfind(named, 0) == 0 && text.back() != '\n') ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(messages.has(UIK_MSG_CAUTION, igs + ": none of its 1 faces could be made; the "
                                                  "model holds curves and points only"));
}

TEST_F(FemToQem, MeshFileThatCannotBeCreatedStopsBeforeTheTranslator) {
  // A folder holds the mesh file's name: the file cannot be made.
  const std::string deck = dir.write("deck.inp", "*NODE\n");
  // A directory cannot be opened for writing whatever the user's rights, so this fails for root
  // too, where a read-only file might not.
  ASSERT_EQ(mkdir((deck + ".conn").c_str(), 0755), 0);
  Messages messages;
  UgnSetFileBoxName(deck.c_str());
  testing::internal::CaptureStdout();
  TranslateToQEM(7);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(messages.has(UIK_MSG_CAUTION, "Could not open the .conn file"));
  // The translator's name missing from the output shows that it was not reached.
  EXPECT_EQ(out.find("Trn_AbaqusToConn"), std::string::npos) << out;
  EXPECT_FALSE(exists(deck + ".qem"));
}

}  // namespace
