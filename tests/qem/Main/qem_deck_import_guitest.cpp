// The deck translations of the "FEM to QEM Menu" page on the private X
// server: gmsh's ABAQUS and universal files of a box and an STI mesh become
// their mesh files and models beside them, each model in a window of its
// own named after it; a cancelled STI material list leaves nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Ugn/ugn_filebox.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemfemtoqem.h"

#include "qem_gui_fixture.h"

namespace {

using namespace qem_gui;

const char* const kPage = "FEM to QEM Menu";
// The page's title is button 0.
enum { kSti = 4, kUniversal = 5, kAbaqus = 8 };

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The items of a model: points, lines, patches.
std::vector<int> items_of(int slot) {
  std::vector<int> k(5, 0);
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  for (OdcObject* p = items; p && *p; ++p) ++k[size_t(QemClassify(*p))];
  utl_free(items);
  return {k[1], k[2], k[3]};
}

const char* const kStiCube =
    "GEOM3D\nunit cube\n1 1 8\nMATERIALS\n1 0\nend\nELEMENTS\n1 1 0 0 8 1 2 3 4 5 6 7 8\n"
    "NODES\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";

class DeckImport : public QemProgram {
 protected:
  void TearDown() override { DgbAnswerClear(); }
};

TEST_F(DeckImport, DecksBecomeModelsInWindowsOfTheirOwn) {
  const struct {
    const char* file;
    std::string text;
    int option;
    const char* material;  // typed into the STI material list, or null
    std::vector<int> items;
  } cases[] = {
      {"hex8.inp", kt::read_file(std::string(QEM_TRN_DATA) + "/abaqus/hex8.inp"), kAbaqus, nullptr, {12, 20, 10}},
      {"hex20.unv", kt::read_file(std::string(QEM_TRN_DATA) + "/univ/hex20.unv"), kUniversal, nullptr, {12, 20, 10}},
      {"cube.sti", kStiCube, kSti, "0", {8, 12, 6}},
  };
  kt::ScopedChdir here(dir.path());  // where the ASCII model is left
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string deck = dir.write(c.file, c.text);
    const int before = num_mods;
    if (c.material) {
      DgbAnswerCell(1, 1, 1, c.material);
      DgbAnswerButton("Accept");
    }
    UgnSetFileBoxName(deck.c_str());
    testing::internal::CaptureStdout();
    click_option(kPage, c.option);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(DgbAnswersLeft(), 0);
    EXPECT_TRUE(exists(deck + ".conn"));
    EXPECT_TRUE(exists(deck + ".qem"));
    EXPECT_NE(out.find(std::to_string(c.items[2]) + " Unique Faces : \n"), std::string::npos) << out;
    ASSERT_EQ(num_mods, before + 1);
    const int slot = num_mods - 1;
    ASSERT_TRUE(wait_until([&] { return viewable(window_widget(slot)); }));
    EXPECT_EQ(label_of(slot), deck + ".qem");
    EXPECT_EQ(items_of(slot), c.items);
  }
}

TEST_F(DeckImport, CancelledStiMaterialListLeavesNothing) {
  const std::string deck = dir.write("cube.sti", kStiCube);
  const int before = num_mods;
  DgbAnswerButton("Cancel");
  UgnSetFileBoxName(deck.c_str());
  testing::internal::CaptureStdout();
  click_option(kPage, kSti);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(DgbAnswersLeft(), 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(exists(deck + ".conn"));
  EXPECT_FALSE(exists(deck + ".qem"));
  EXPECT_EQ(num_mods, before);
}

}  // namespace
