// FE deck conversion with the deck translators answering as each test sets
// them, the menu command's dialogs, and the facet file reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem_convert.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_box.h"
#include "Trn/trn.h"
#include "Ugn/ugn_filebox.h"
#include "support/ansys_decks.h"
#include "support/echo_state.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// Runs gbl_fem_ConvertFE, the menu commands and gbl_fem_ReadFacets in-process and checks their
// return values, their standard output and the model left in the program. The global trn_layer
// holds the answers the translators give and logs their calls; an answer of -1 lets the real
// translator work. With set answers no geometry is written, so a test puts a cube under the base
// name plus _kvx.dat itself. The model is global too: tests that look for a reset load one first,
// and empty_database() then gives 1 for empty and 0 for loaded.
int empty_database() { return gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0); }

class FemConvert : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    // trn_layer outlives a test, so it is replaced as a whole; otherwise the answers and logged
    // calls of the previous test would carry over.
    trn_layer = TrnLayer();
    trn_layer.read_answer = 1;
    trn_layer.read_mat_id = 4;
    trn_layer.shell_answer = 1;
    // The deck has to exist even when the reader's answer is set, because a deck that cannot be
    // opened fails before any translator is called.
    dir.write("part.cdb", "/PREP7\n");
  }
  // Converts in the test's directory; the standard output in out.
  int convert(const char* deck, const char* base, int read_geom,
              std::vector<std::string> components = {}, std::vector<LoadCaseData> lc = {}) {
    // Deck and base names are relative, so the conversion must run with the test's directory as
    // the current one.
    kt::ScopedChdir cd(dir.path());
    std::vector<char*> cm;
    // The pointers refer to the strings in components, a by-value copy that lives until this
    // function returns and is not resized after this loop.
    for (std::string& c : components) cm.push_back(c.data());
    testing::internal::CaptureStdout();
    // Deck kind 2 leads to the ANSYS reader. The 0 and nullptr after the deck name are an empty
    // facet list, logged as "facets 0".
    const int r = gbl_fem_ConvertFE(2, deck, 0, nullptr, static_cast<int>(cm.size()), cm.data(),
                                    static_cast<int>(lc.size()), lc.data(), base, read_geom);
    out = testing::internal::GetCapturedStdout();
    return r;
  }
  void geometry(const std::string& name) {
    // The cube stands in for the geometry file a real translator would write.
    dir.write(name, kt::read_file(KALV_DATA_DIR "/cube.dat"));
  }
  // A model in the program, so that a reset shows.
  void load_cube() {
    geometry("before_kvx.dat");
    // An ASSERT here ends only load_cube(), not the calling test, which goes on with the failure
    // recorded.
    ASSERT_EQ(convert("part.cdb", "before", 1), 1) << out;
    ASSERT_EQ(empty_database(), 0);
    // Forgets the calls made by loading, so that the counts in the tests cover their own
    // conversion only.
    trn_layer.calls.clear();
  }

  kt::TempDir dir;
  std::string out;
};

TEST_F(FemConvert, WithoutBaseNameTheFilesAreTmpKvx) {
  geometry("tmp_kvx.dat");
  // Only the number of load cases reaches the log, so default-made entries are enough.
  std::vector<LoadCaseData> lc(2);
  EXPECT_EQ(convert("part.cdb", nullptr, 1, {"SKIN", "SPAR"}, lc), 1) << out;
  // The order matters as well as the names: deck first, then the shell step on the geometry file,
  // then the load case records.
  EXPECT_EQ(trn_layer.calls,
            (std::vector<std::string>{
                "Trn_ReadAnsysCdb part.cdb tmp_kvx facets 0 components 2 load cases 2",
                "Trn_ConnToShell tmp_kvx.dat", "trn_load_case_mrp 2 tmp_kvx"}));
  EXPECT_EQ(empty_database(), 0);
  EXPECT_EQ(gbl_kalvcurr(TST_SHELL_TOPOLOGY, 0, 0), 0);
  // The current file is the deck the user named, not the tmp_kvx.dat the model was read from.
  EXPECT_STREQ(gbl_get_cur_file_name(), "part.cdb");
}

TEST_F(FemConvert, WithoutGeometryReadingTheDeckReadersResultIsReturned) {
  geometry("job_kvx.dat");
  trn_layer.read_answer = 5;
  // The unusual answer 5 shows that the value is passed through and not turned into 1. job_kvx.dat
  // is present, so the empty database proves that it was not read.
  EXPECT_EQ(convert("part.cdb", "job", 0), 5) << out;
  EXPECT_EQ(empty_database(), 1);
}

// One way to fail. Each case lets the conversion get a certain distance, and trn_calls tells how
// far: 0 when the deck cannot be opened, 1 when the reader fails, 2 when the shell step fails, 3
// when only reading the geometry is left.
struct Fail {
  const char* name;
  const char* deck;
  int read_answer, shell_answer;
  // Whether job_kvx.dat is put in place before the conversion.
  bool geometry;
  // A part of the output is enough. An empty message is found in any output, so such a case makes
  // no check of the text.
  std::string message;  // on standard output
  size_t trn_calls;
};

// Found by GoogleTest through the argument type; it prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const Fail& f, std::ostream* os) { *os << f.name; }

// WithParamInterface adds only the parameter, since FemConvert already brings the test base class.
class FemConvertFailure : public FemConvert, public testing::WithParamInterface<Fail> {};

// Every failure returns 0 and leaves the freshly reset program.
TEST_P(FemConvertFailure, ResetsAndFails) {
  const Fail& f = GetParam();
  // Must come before the case's answers are set, because loading the cube needs both translators
  // to succeed.
  load_cube();
  trn_layer.read_answer = f.read_answer;
  trn_layer.shell_answer = f.shell_answer;
  if (f.geometry) geometry("job_kvx.dat");
  EXPECT_EQ(convert(f.deck, "job", 1), 0);
  EXPECT_NE(out.find(f.message), std::string::npos) << out;
  EXPECT_EQ(trn_layer.calls.size(), f.trn_calls);
  // The cube was loaded above, so an empty database can only come from the reset.
  EXPECT_EQ(empty_database(), 1);
}

// The no_geometry_file case expects 3 calls although it passes no load cases: the load case step
// is called with a count of zero too.
INSTANTIATE_TEST_SUITE_P(
    Steps, FemConvertFailure,
    testing::Values(
        Fail{"deck_missing", "nodeck.cdb", 1, 1, true, "Could not open the selected file (nodeck.cdb)", 0},
        Fail{"deck_unread", "part.cdb", 0, 1, true, "", 1},
        Fail{"no_shell", "part.cdb", 1, 0, true, "", 2},
        Fail{"no_geometry_file", "part.cdb", 1, 1, false, "Error opening file\n", 3},
        Fail{"deck_without_elements", "part.cdb", -1, -1, true,
             "part.cdb: no element of the deck was accepted", 1}),
    [](const testing::TestParamInfo<Fail>& i) { return std::string(i.param.name); });

// The translators themselves: a deck of two bricks becomes a closed model
// of its ten outer faces.
TEST_F(FemConvert, TwoBrickDeckBecomesAClosedModel) {
  // With both answers at -1 the geometry file comes from the deck itself, so geometry() is not
  // called here.
  trn_layer.read_answer = -1;
  trn_layer.shell_answer = -1;
  kt::BrickRow row;
  row.bricks = 2;
  dir.write("row.cdb", kt::brick_row_deck(row));
  ASSERT_EQ(convert("row.cdb", "row", 1), 1) << out;
  const kt::RedCounts c = kt::red_counts(0);
  // Two bricks have 2 x 6 = 12 faces; the two that touch are inside, which leaves 10. Each brick
  // still counts as a region of its own.
  EXPECT_EQ(c.faces, 10);
  EXPECT_EQ(c.regions, 2);
  EXPECT_EQ(gbl_chk_closemodel(), 1);
  const std::string geom = kt::read_file(dir.file("row_kvx.dat"));
  // rfind with position 0 can match only at the start, so this checks the first line of the file.
  EXPECT_EQ(geom.rfind("0.001000  Version_3\n", 0), 0u);
  EXPECT_EQ(trn_layer.calls.size(), 3u);
}

// After a conversion the model's box is the view; an interactive run hands
// it to the modelling window with the deck's name, a batch run does not.
struct WindowCalls {
  // The window hooks are plain function pointers and cannot carry an object, so the record is
  // static and has to be cleared by the test that uses it.
  static inline std::vector<std::string> calls;
  static int view(ViewData* v) {
    char s[96];
    // The %g text is compared as a string, so the test must build its expected line with the same
    // format.
    std::snprintf(s, sizeof s, "view %g %g %g %g %g", v->center[0], v->center[1], v->center[2],
                  v->half_space, v->pers_angle);
    calls.emplace_back(s);
    return 1;
  }
  static int name(const char* n) {
    calls.push_back(std::string("name ") + n);
    return 1;
  }
};

TEST_F(FemConvert, TheModelsBoxBecomesTheViewAndAnInteractiveRunShowsIt) {
  trn_layer.read_answer = -1;
  trn_layer.shell_answer = -1;
  kt::BrickRow row;
  row.bricks = 2;
  dir.write("row.cdb", kt::brick_row_deck(row));
  WindowCalls::calls.clear();
  gbl_reset_mod_view = WindowCalls::view;
  gbl_reset_mod_name = WindowCalls::name;
  // Values the conversion has to replace: a centre far from the row of bricks and an angle other
  // than the 30 expected later.
  view_data = ViewData{{9, 9, 9}, 9, 45};
  ASSERT_EQ(convert("row.cdb", "row", 1), 1) << out;
  float centre[3], half = 0;
  // The expected box is measured from the converted model itself, not worked out from the deck.
  red_chk_modelsize(centre, &half);
  EXPECT_GT(half, 0.0f);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(view_data.center[k], centre[k]);
  EXPECT_FLOAT_EQ(view_data.half_space, half);
  EXPECT_TRUE(WindowCalls::calls.empty());  // batch: the window is left alone

  // The same deck again, now as an interactive run; the hooks stay installed from the batch run,
  // so only this flag differs.
  batch_run = 0;
  ASSERT_EQ(convert("row.cdb", "row", 1), 1) << out;
  batch_run = 1;
  gbl_reset_mod_view = nullptr;
  gbl_reset_mod_name = nullptr;
  EXPECT_FLOAT_EQ(view_data.pers_angle, 30.0f);
  char expect[96];
  std::snprintf(expect, sizeof expect, "view %g %g %g %g %g", centre[0], centre[1], centre[2],
                half, 30.0);
  // The view is handed over before the name, and each hook is called once.
  EXPECT_EQ(WindowCalls::calls, (std::vector<std::string>{expect, "name row.cdb"}));
}

TEST_F(FemConvert, MenuCommandCancelledKeepsTheModel) {
  load_cube();
  const kt::RedCounts before = kt::red_counts(0);
  const int names = DgbNameCount();
  // No file name makes the file box answer as if cancelled.
  UgnSetFileBoxName(nullptr);
  DgbSetNameAnswer(1, "SKIN");
  EXPECT_EQ(gbl_fem_ConvertANSYS(), 0);
  // The component name is asked for even so.
  EXPECT_EQ(DgbNameCount(), names + 1);
  // Neither a translator call nor a reset may follow a cancelled file box, so the cube loaded
  // above must still be there.
  EXPECT_TRUE(trn_layer.calls.empty());
  EXPECT_EQ(empty_database(), 0);
  const kt::RedCounts after = kt::red_counts(0);
  EXPECT_EQ(after.faces, before.faces);
  EXPECT_EQ(after.regions, before.regions);
}

TEST_F(FemConvert, MenuCommandTakesTheChosenDeckAndComponent) {
  // The menu command passes no base name, so the geometry is looked for as tmp_kvx.dat in the
  // current directory.
  geometry("tmp_kvx.dat");
  const std::string deck = dir.file("part.cdb");
  UgnSetFileBoxName(deck.c_str());
  DgbSetNameAnswer(1, "SKIN");
  kt::ScopedChdir cd(dir.path());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_ConvertANSYS(), 1);
  testing::internal::GetCapturedStdout();
  // Guards the access to calls[0] below, which would be out of range if no translator had been
  // called.
  ASSERT_FALSE(trn_layer.calls.empty());
  EXPECT_EQ(trn_layer.calls[0],
            "Trn_ReadAnsysCdb " + deck + " tmp_kvx facets 0 components 1 load cases 0");
  EXPECT_EQ(empty_database(), 0);
}

TEST_F(FemConvert, AbaqusOnlyResets) {
  load_cube();
  EXPECT_EQ(gbl_fem_ConvertABAQUS(), 0);
  EXPECT_EQ(empty_database(), 1);
  kt::ScopedChdir cd(dir.path());
  // Kind 4 fails although part.cdb exists and the translators would answer with success; the empty
  // log shows that they are not asked.
  EXPECT_EQ(gbl_fem_ConvertFE(4, "part.cdb", 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 1), 0);
  EXPECT_TRUE(trn_layer.calls.empty());
}

// Facet files.

struct Facets {
  // Starts at -1, as count does, a value the tests never expect, so a result that was not set
  // cannot pass for a good one.
  int result = -1;
  std::vector<_FacetInfo> list;
  int count = -1;
  std::string out;
};

Facets read_facets(const kt::TempDir& dir, const std::string& text) {
  const std::string path = dir.write("part.facet", text);
  Facets f;
  testing::internal::CaptureStdout();
  // The list is filled in place and the count is returned beside it, so the tests check both.
  f.result = gbl_fem_ReadFacets(path.c_str(), &f.list, &f.count);
  f.out = testing::internal::GetCapturedStdout();
  return f;
}

TEST(FemFacets, TypeTwoFacetRows) {
  kt::TempDir dir;
  // A type 2 facet with sizes m and n holds n + 1 rows of m + 1 nodes: 1 and 2 give 3 rows of 2,
  // and 0 and 0 give a single node. The sizes may follow the type on its line or stand on the next
  // one.
  Facets f = read_facets(dir, "Facets 2\ntop 2 1 2\n1 2\n3 4\n5 6\nside 2\n0 0\n9\n");
  ASSERT_EQ(f.result, 1) << f.out;
  ASSERT_EQ(f.count, 2);
  ASSERT_EQ(f.list[0].node_ids.size(), 3u);
  EXPECT_EQ(f.list[0].m, 1);
  EXPECT_EQ(f.list[0].n, 2);
  EXPECT_EQ(f.list[0].node_ids[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(f.list[0].node_ids[2], (std::vector<int>{5, 6}));
  EXPECT_EQ(f.list[1].node_ids, (std::vector<std::vector<int>>{{9}}));
}

struct BadFacets {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const BadFacets& b, std::ostream* os) { *os << b.name; }

class FemFacetsBad : public testing::TestWithParam<BadFacets> {};

// A bad file fails naming the file and the problem; nothing is returned.
TEST_P(FemFacetsBad, Refused) {
  kt::TempDir dir;
  Facets f = read_facets(dir, GetParam().text);
  EXPECT_EQ(f.result, 0);
  // Facets read before the bad one are dropped as well, so the caller never sees part of a list.
  EXPECT_EQ(f.count, 0);
  EXPECT_TRUE(f.list.empty());
  EXPECT_NE(f.out.find("Facet file " + dir.file("part.facet") + ": " + GetParam().message),
            std::string::npos)
      << f.out;
}

// The sizes 60000 60000 would mean 60001 x 60001 nodes, about 3.6e9 and more than a 32-bit int
// holds, so they must be refused before anything is reserved. In "short", sizes 1 1 need 4 nodes
// and the file has 3.
INSTANTIATE_TEST_SUITE_P(
    Files, FemFacetsBad,
    testing::Values(
        BadFacets{"other_type", "Facets 2\nlid 1\n3\n1 2 3\ntop 2\n0 0\n1\n",
                  "facet lid has type 1"},
        BadFacets{"no_count", "Facets\n", "no facet count"},
        BadFacets{"negative_count", "Facets -1\n", "facet count -1 is invalid"},
        BadFacets{"huge_count", "Facets 99999999\n", "facet count 99999999 is invalid"},
        BadFacets{"huge_sizes", "Facets 1\ntop 2\n60000 60000\n1\n", "facet top has invalid sizes"},
        BadFacets{"negative_size", "Facets 1\ntop 2\n-1 1\n1\n", "facet top has invalid sizes"},
        BadFacets{"short", "Facets 1\ntop 2\n1 1\n1 2 3\n", "facet top ends before"},
        BadFacets{"word_node", "Facets 1\ntop 2\n0 0\nx\n", "facet top ends before"}),
    [](const testing::TestParamInfo<BadFacets>& i) { return std::string(i.param.name); });

TEST(FemFacets, OtherTypeSaysSo) {
  kt::TempDir dir;
  Facets f = read_facets(dir, "Facets 1\nlid 3\n1\n7\n");
  EXPECT_EQ(f.result, 0);
  EXPECT_NE(f.out.find("add more surf types\n"), std::string::npos) << f.out;
}

TEST(FemFacets, NoNameIsAnEmptyList) {
  // Starts with one entry and a count of 5, so the checks show that both are cleared and not
  // merely left alone.
  std::vector<_FacetInfo> list(1);
  int count = 5;
  // A null name means that there are no facets, which is a success; a name that cannot be opened
  // is a failure.
  EXPECT_EQ(gbl_fem_ReadFacets(nullptr, &list, &count), 1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(count, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_ReadFacets("/no/such/part.facet", &list, &count), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open the selected file (/no/such/part.facet)\n");
}

}  // namespace
