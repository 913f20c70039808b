// "Translate ANSYS .cdb" of the "FEM to QEM Menu" page on the private X
// server: a release 5.4 deck becomes its mesh file, its model and its
// temperature file beside it, and the model's window opens; a deck the
// translator refuses leaves nothing behind and opens nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Ugn/ugn_filebox.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemfemtoqem.h"

#include "qem_gui_fixture.h"

namespace {

using namespace qem_gui;

const char* const kPage = "FEM to QEM Menu";
enum { kAnsys = 11 };  // the page's title is button 0

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string two_brick_deck(const std::string& loads) {
  std::string d = kt::read_file(std::string(QEM_TRN_DATA) + "/two_bricks_54.cdb");
  const size_t end = d.rfind("FINISH\n");
  return d.substr(0, end) + loads + "FINISH\n";
}

using AnsysImport = QemProgram;

TEST_F(AnsysImport, DeckBecomesAModelInItsOwnWindow) {
  const std::string deck = dir.write("part.cdb", two_brick_deck("BFUNIF,TEMP,70\n"));
  const int before = num_mods;
  UgnSetFileBoxName(deck.c_str());
  kt::ScopedChdir here(dir.path());  // where the ASCII model is left
  testing::internal::CaptureStdout();
  click_option(kPage, kAnsys);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(exists(dir.file("tmp_conn.mod")));
  EXPECT_NE(out.find("2 bricks, 0 wedges, 0 tetrahedra, 0 pyramids\n"), std::string::npos) << out;
  EXPECT_NE(out.find("10 Unique Faces : \n"), std::string::npos) << out;
  EXPECT_TRUE(exists(deck + ".conn"));
  EXPECT_TRUE(exists(deck + ".qem"));
  EXPECT_TRUE(exists(dir.file("part_temp.mrp")));
  ASSERT_EQ(num_mods, before + 1);
  const int slot = num_mods - 1;
  ASSERT_TRUE(wait_until([&] { return viewable(window_widget(slot)); }));
  // Its items: 12 points, 20 lines, 10 patches.
  std::vector<int> k(5, 0);
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  for (OdcObject* p = items; p && *p; ++p) ++k[size_t(QemClassify(*p))];
  utl_free(items);
  EXPECT_EQ(k[1], 12);
  EXPECT_EQ(k[2], 20);
  EXPECT_EQ(k[3], 10);
}

TEST_F(AnsysImport, RefusedDeckLeavesNothing) {
  const std::string deck = dir.write("bad.cdb", two_brick_deck("SFE,1,9,PRES,1\n1\n"));
  const int before = num_mods;
  UgnSetFileBoxName(deck.c_str());
  testing::internal::CaptureStdout();
  click_option(kPage, kAnsys);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("bad.cdb line "), std::string::npos) << out;
  EXPECT_FALSE(exists(deck + ".conn"));
  EXPECT_FALSE(exists(deck + ".qem"));
  EXPECT_FALSE(exists(dir.file("bad_sfe.mrp")));
  EXPECT_EQ(num_mods, before);
}

}  // namespace
