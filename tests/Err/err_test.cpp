/*
 * Exercises the error package from registration to output. An error is either registered and later
 * raised by its mnemonic, or raised directly with its texts; both ways build one report line, and
 * the flags of its severity decide whether that goes to the console, the log file or a user
 * routine. After err_kalv the user routine is err_rpt, which cuts the report into two lines for
 * the message hook. The package state, the hook and the echo settings are global, so the fixture
 * resets them around each test and records what arrives in two global lists.
 */
#include "Err/err.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "support/tmpdir.h"

namespace {

using Shown = std::vector<std::pair<int, std::string>>;
// The hook is a plain function pointer and cannot carry state, so what it receives is gathered in
// globals. SetUp empties them, and tests that raise several errors clear them in between.
Shown g_shown;
void record_message(int level, const char* text) { g_shown.emplace_back(level, text); }

std::vector<std::string> g_reports;
// Receives the whole report before any splitting, for tests that install it in place of err_rpt.
void record_report(const char* rpt) { g_reports.emplace_back(rpt); }

// Fresh package state, a recording message hook and console echo on.
class ErrPackage : public testing::Test {
 protected:
  void SetUp() override {
    err_reset();
    g_shown.clear();
    g_reports.clear();
    uikglobal.gbl_message = record_message;
    print_echo = 1;
    // With no echo file the console text goes to standard output, where printed() can capture it.
    echo_file = nullptr;
  }
  void TearDown() override {
    err_reset();
    uikglobal.gbl_message = saved_hook;
    print_echo = saved_echo;
    echo_file = saved_file;
  }
  template <typename F>
  std::string printed(F f) {
    // Runs f and returns what it wrote to standard output. The flush comes before the capture ends
    // so that buffered text is included. Message hook calls do not show up here, as the recording
    // hook prints nothing.
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  // These initializers run when the fixture is constructed, before SetUp changes the globals, so
  // TearDown can put back the values found at the start.
  UikMessageHook saved_hook = uikglobal.gbl_message;
  int saved_echo = print_echo;
  FILE* saved_file = echo_file;
};

TEST_F(ErrPackage, InitialState) {
  // Of these bits, 0x02 sends the report to the console and 0x08 to the user routine; 0x04, used
  // further down, sends it to the log file. Bit 0x01 is clear until err_report_control sets it.
  EXPECT_EQ(err_loc.I_flags, 0x0au);
  EXPECT_EQ(err_loc.W_flags, 0x0au);
  EXPECT_EQ(err_loc.T_flags, 0x32u);
  EXPECT_STREQ(err_loc.log_name, "error.log");
  EXPECT_EQ(err_loc.log_file, 0);
  EXPECT_EQ(err_loc.err_routine, nullptr);
  EXPECT_EQ(err_loc.list_size, 0u);
}

TEST_F(ErrPackage, KalvSetsUpTheProgram) {
  err_kalv();
  EXPECT_EQ(err_loc.I_flags, 0x0bu);
  EXPECT_EQ(err_loc.W_flags, 0x0bu);
  EXPECT_EQ(err_loc.T_flags, 0x33u);
  EXPECT_STREQ(err_loc.log_name, "err_kalv.log");
  EXPECT_EQ(err_loc.log_file, 1);
  // This makes reports reach the message hook; without a user routine g_shown would stay empty.
  EXPECT_EQ(err_loc.err_routine, err_rpt);
  // 27 + 1 + 101 + 6 + 5 + 3 + 1 = 144 entries, and room grows in steps of 50, hence 150.
  ASSERT_EQ(err_loc.list_size, 144u);
  EXPECT_EQ(err_loc.list_max, 150u);
  // Facilities in registration order, as runs of equal names.
  std::vector<std::pair<std::string, int>> runs;
  for (unsigned i = 0; i < err_loc.list_size; ++i) {
    std::string f = err_loc.list_head[i].facility;
    // A new run starts whenever the facility changes, so GBL appears twice: its last entry was
    // registered after those of UTL.
    if (runs.empty() || runs.back().first != f) runs.emplace_back(f, 0);
    ++runs.back().second;
  }
  std::vector<std::pair<std::string, int>> want = {{"GBL", 27}, {"SAS", 1}, {"RED", 101},
                                                   {"MSH", 6},  {"SPL", 5}, {"UTL", 3},
                                                   {"GBL", 1}};
  EXPECT_EQ(runs, want);
  EXPECT_STREQ(err_loc.list_head[0].mnemonic, "WRONG_MODEL");
  // The entries before UTL number 140, so UTL fills 140 to 142 and this is its last one.
  EXPECT_STREQ(err_loc.list_head[142].mnemonic, "NO_REALLOC_MEMORY");
}

// Reports of registered errors raised at level I without parameter: the
// exact line printed and shown.
TEST_F(ErrPackage, KalvTextsAreExact) {
  err_kalv();
  struct Case {
    const char* mnemonic;
    const char* report;
  } cases[] = {
      {"WRONG_MODEL",
       "GBL-I-WRONG_MODEL   gbl_map : cannot map point; the given hierarchical  level is "
       "unknown. "},
      {"FACE_NOT_HIT",
       "GBL-I-FACE_NOT_HIT   gbl_map : cannot map point; given surface was not hit.  "},
      {"RDGEOM_OPENSOLID",
       "GBL-I-RDGEOM_OPENSOLID   gbl_kalvio : polyhedra data just read does not   form a closed "
       "solid. "},
      {"CHK_BAD_BSPL_DATA",
       "GBL-I-CHK_BAD_BSPL_DATA   gbl_chk : cannot generate b-spline interface;  the given data is "
       "inconsistent. "},
      {"FOUND_BEM_FREEF",
       "SAS-I-FOUND_BEM_FREEF   sas_bem : cannot renumber bem analysis data;  a free face was "
       "found. "},
      {"WRNG_MK_DESC",
       "RED-I-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  ] "},
      {"NO_ME_VU_R",
       "RED-I-NO_ME_VU_R   red_m_e : cannot add edge, there is no   use of vertex on this "
       "region. "},
      {"EMPTY_MODEL",
       "RED-I-EMPTY_MODEL   red_chk : cannot query for topological descriptor;  model is empty. "},
      {"ALL_CRKBDRY_EXIST",
       "RED-I-ALL_CRKBDRY_EXIST   red_addcrk : All the edges on the boundary of an added crack "
       "face  were found.  The crack face cannot be created "},
      {"BAD_BZIEINTRFC_E",
       "RED-I-BAD_BZIEINTRFC_E   red_gensurf : Cannot generate bzier interface: a found boundary  "
       "edge is too curve for this type of surface. "},
      {"ERR_DEL_A_VOLMSH",
       "MSH-I-ERR_DEL_A_VOLMSH   msh_delvol : Low-level operators were unsuccessful at  deleting "
       "one of the volume meshes. "},
      {"CORNER_NOT_FOUND",
       "MSH-I-CORNER_NOT_FOUND   msh_add : Cannot mesh; corner vertex was not found.  "},
      {"BAD_EVLCRV_PARAM",
       "SPL-I-BAD_EVLCRV_PARAM   spl_evl_crv : a bad evaluation parameter was encountered.  "},
      {"NO_CALLOC_MEMORY",
       "UTL-I-NO_CALLOC_MEMORY   utl_calloc : cannot allocate memory, check memory overlap.  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mnemonic);
    g_shown.clear();
    std::string out =
        printed([&] { err_assert_error(ERR_INFORMATION, c.mnemonic, nullptr, ERR_NO_PARAM); });
    // On the console the report is not split; it stands between two line feeds.
    EXPECT_EQ(out, std::string("\n") + c.report + "\n");
    const std::string report = c.report;
    // A report that fits on one line still causes two hook calls, the second with empty text.
    if (report.size() <= 79) {
      EXPECT_EQ(g_shown, (Shown{{0, report}, {0, ""}}));
      continue;
    }
    // Two lines broken between words: the first a prefix of the report
    // that ends before a blank, the second the rest from its next word,
    // whose first word would not have fitted on the first line.
    ASSERT_EQ(g_shown.size(), 2u);
    const std::string& first = g_shown[0].second;
    const std::string& second = g_shown[1].second;
    EXPECT_LE(first.size(), 79u);
    EXPECT_EQ(report.compare(0, first.size(), first), 0) << first;
    ASSERT_LT(first.size(), report.size());
    EXPECT_EQ(report[first.size()], ' ') << first;
    // The blanks at the break belong to neither line, so the second line starts at the next word.
    const size_t next = report.find_first_not_of(' ', first.size());
    EXPECT_EQ(second, report.substr(next, 79));
    // next plus the length of the second line's first word is the column where that word would
    // have ended on the first line. A word of 11 letters starting at 76 would end at 87, beyond
    // 79, so it had to move.
    EXPECT_GT(next + second.find(' '), 79u) << first << "|" << second;
  }
}

TEST_F(ErrPackage, ParameterTexts) {
  err_register_error("RED", "WRNG_MK_DESC",
                     "red_make: do not know how to make descriptor of type [", "]");
  err_user_action_routine(record_report);
  // The blank after the bracket is added between the first text and the parameter; it is not part
  // of the registered text.
  const std::string head =
      "RED-I-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [ ";
  // Numbers are passed as the address of a Param with the matching member set, while a character
  // parameter is passed as the string itself. The type argument tells the package which one it
  // has.
  Param i{}, f{}, d{};
  i.param_i = 7;
  f.param_f = 2.5f;
  d.param_d = 1e-10;
  struct Case {
    const void* param;
    P_type type;
    std::string text;
  } cases[] = {
      {&i, ERR_INT_PARAM, " 7 "},
      {&f, ERR_FLOAT_PARAM, " 2.5 "},
      {&d, ERR_DOUBLE_PARAM, " 1e-10 "},
      {"abc", ERR_CHAR_PARAM, "abc"},
      {&i, ERR_NO_PARAM, ""},
      {nullptr, ERR_INT_PARAM, ""},
      {&i, static_cast<P_type>(9), ""},
  };
  // Numbers bring a blank on each side, strings none. A null pointer, ERR_NO_PARAM or an unknown
  // type adds no text, but the separating blanks stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    g_reports.clear();
    std::string out =
        printed([&] { err_assert_error(ERR_INFORMATION, "WRNG_MK_DESC", c.param, c.type); });
    std::string want = head + c.text + " ] ";
    EXPECT_EQ(out, "\n" + want + "\n");
    EXPECT_EQ(g_reports, std::vector<std::string>{want});
  }
  // The example of the error table.
  EXPECT_EQ(
      printed([&] { err_assert_error(ERR_INFORMATION, "WRNG_MK_DESC", &i, ERR_INT_PARAM); }),
      "\nRED-I-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  7  ] \n");
}

TEST_F(ErrPackage, DirectErrorsLeaveOutMissingParts) {
  err_user_action_routine(record_report);
  struct Case {
    Sever sev;
    const char *facility, *mnemonic, *text1, *text2, *report;
  } cases[] = {
      {ERR_WARNING, nullptr, nullptr, nullptr, nullptr, "-W-    "},
      {ERR_INFORMATION, "RED_DELMANIF", "MOVE_OFF_FACE",
       "red_move_mv: Cannot move vertex off of its \n", "original face.",
       "RED_DELMANIF-I-MOVE_OFF_FACE   red_move_mv: Cannot move vertex off of its \n  original "
       "face. "},
      {ERR_WARNING, "MSH3D", nullptr, "t1", nullptr, "MSH3D-W-   t1  "},
  };
  // The report is facility, severity letter and mnemonic joined by dashes, three blanks, the first
  // text and a blank, the parameter and a blank, then the second text and a blank. A missing text
  // drops its own blank too: with neither text, 3 + 1 = 4 blanks follow the dash, and with only
  // t1, two blanks follow it.
  for (const auto& c : cases) {
    g_reports.clear();
    std::string out = printed([&] {
      err_direct_error(c.sev, c.facility, c.mnemonic, c.text1, c.text2, nullptr, ERR_NO_PARAM);
    });
    EXPECT_EQ(out, std::string("\n") + c.report + "\n");
    EXPECT_EQ(g_reports, std::vector<std::string>{c.report});
  }
}

TEST_F(ErrPackage, UnknownMnemonic) {
  err_kalv();
  // ERR_TERMINAL is in the list because a failed search returns before the severity matters; if it
  // aborted, the test would end here.
  for (Sever sev : {ERR_INFORMATION, ERR_WARNING, ERR_TERMINAL}) {
    EXPECT_EQ(printed([&] { err_assert_error(sev, "NO_SUCH_ERROR", nullptr, ERR_NO_PARAM); }),
              "could not find the mnemonic\n");
  }
  // The facility plays no part in the search.
  EXPECT_EQ(printed([] { err_assert_error(ERR_INFORMATION, "GBL", nullptr, ERR_NO_PARAM); }),
            "could not find the mnemonic\n");
  EXPECT_TRUE(g_shown.empty());
  // The notice about an unknown mnemonic obeys the echo switch like a report does.
  print_echo = 0;
  EXPECT_EQ(
      printed([] { err_assert_error(ERR_INFORMATION, "NO_SUCH_ERROR", nullptr, ERR_NO_PARAM); }),
      "");
}

TEST_F(ErrPackage, LevelsReachTheMessageArea) {
  err_kalv();
  // The captured text is thrown away; wrapping the calls only keeps the reports off the test's own
  // output.
  printed([] {
    err_assert_error(ERR_WARNING, "LESS_AGL_3_EDGES", nullptr, ERR_NO_PARAM);
    err_assert_error(ERR_INFORMATION, "NO_FACE_HIT", nullptr, ERR_NO_PARAM);
  });
  // Two errors at two hook calls each. Warnings arrive with level 1 and information with level 0.
  ASSERT_EQ(g_shown.size(), 4u);
  EXPECT_EQ(g_shown[0].first, 1);
  EXPECT_EQ(g_shown[1].first, 1);
  EXPECT_EQ(g_shown[0].second.substr(0, 24), "RED-W-LESS_AGL_3_EDGES  ");
  EXPECT_EQ(g_shown[2].first, 0);
  EXPECT_EQ(g_shown[3], (std::pair<int, std::string>{0, ""}));
}

TEST_F(ErrPackage, TerminalErrorsPrintAndAbort) {
  err_kalv();
  // The report reaches standard error in the child; the message hook would
  // write there too, and the pattern leaves no room for it.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        uikglobal.gbl_message = [](int, const char* text) {
          std::fprintf(stderr, "HOOK %s\n", text);
        };
        err_assert_error(ERR_TERMINAL, "BAD_QUERY_LEVEL", nullptr, ERR_NO_PARAM);
      },
      testing::KilledBySignal(SIGABRT),
      "^\nRED-T-BAD_QUERY_LEVEL   red_q : Number of levels for query has exceeded.  Adjust "
      "'NumQLevs' parameter in module red_q. \n$");
}

TEST_F(ErrPackage, ControlZeroSilencesEverything) {
  err_kalv();
  // With the flags of terminal errors at zero the abort is gone as well, which is why the two
  // terminal calls below return.
  err_report_control(0, 0, 0);
  EXPECT_EQ(err_loc.I_flags | err_loc.W_flags | err_loc.T_flags, 0u);
  std::string out = printed([] {
    err_assert_error(ERR_INFORMATION, "NO_FACE_HIT", nullptr, ERR_NO_PARAM);
    err_assert_error(ERR_WARNING, "NO_FACE_HIT", nullptr, ERR_NO_PARAM);
    err_assert_error(ERR_TERMINAL, "NO_WING_EU_VU", nullptr, ERR_NO_PARAM);  // returns
    err_direct_error(ERR_TERMINAL, "RED", "X", "y", nullptr, nullptr, ERR_NO_PARAM);
  });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(ErrPackage, ControlAddsDefaultsOnlyWithBitOne) {
  struct Case {
    unsigned i, w, t, want_i, want_w, want_t;
  } cases[] = {
      {1, 1, 1, 0x0b, 0x0b, 0x33},
      {1, 0x08, 1, 0x0b, 0x08, 0x33},
      {0x05, 0x02, 0x09, 0x0f, 0x02, 0x3b},
      {0, 0, 0, 0, 0, 0},
  };
  // A value with bit 0x01 is combined with the defaults of its severity, 0x0a or 0x32: 0x05 | 0x0a
  // = 0x0f and 0x09 | 0x32 = 0x3b. A value without that bit is stored as given, so 0x08 stays
  // 0x08.
  for (const auto& c : cases) {
    err_report_control(c.i, c.w, c.t);
    EXPECT_EQ(err_loc.I_flags, c.want_i);
    EXPECT_EQ(err_loc.W_flags, c.want_w);
    EXPECT_EQ(err_loc.T_flags, c.want_t);
  }
}

TEST_F(ErrPackage, WarningsOnlyToTheUserRoutine) {
  err_kalv();
  // Warnings keep only the user routine and lose the console; information and terminal errors keep
  // their defaults.
  err_report_control(1, 0x08, 1);
  EXPECT_EQ(printed([] { err_assert_error(ERR_WARNING, "NO_FACE_HIT", nullptr, ERR_NO_PARAM); }),
            "");
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[0].first, 1);
  // Cleared so that the count below covers the information report alone.
  g_shown.clear();
  EXPECT_NE(
      printed([] { err_assert_error(ERR_INFORMATION, "NO_FACE_HIT", nullptr, ERR_NO_PARAM); }), "");
  EXPECT_EQ(g_shown.size(), 2u);
}

TEST_F(ErrPackage, LogFile) {
  kt::TempDir dir;
  std::string log = dir.file("err.log");
  err_name_log_file(log.c_str());
  EXPECT_EQ(err_loc.log_file, 1);
  // Information goes to the log file only, and the user routine is not needed for it.
  err_report_control(0x04, 0, 0);
  err_register_error("UTL", "NO_MALLOC_MEMORY", "utl_malloc : x", nullptr);
  err_assert_error(ERR_INFORMATION, "NO_MALLOC_MEMORY", nullptr, ERR_NO_PARAM);
  err_assert_error(ERR_INFORMATION, "NO_MALLOC_MEMORY", nullptr, ERR_NO_PARAM);
  std::string line = "\nUTL-I-NO_MALLOC_MEMORY   utl_malloc : x  \n";
  // The file holds both reports in order, so the second write appended to the first.
  EXPECT_EQ(kt::read_file(log), line + line);
}

TEST_F(ErrPackage, RptSplitsIntoTwoLines) {
  std::string s79(79, 'a'), s80 = std::string(79, 'a') + "b";
  std::string s200;
  // Repeating digits make the offset of a cut visible: character k of the string is k modulo 10.
  for (int i = 0; i < 200; ++i) s200 += static_cast<char>('0' + i % 10);
  struct Case {
    std::string rpt;
    Shown want;
  } cases[] = {
      {s79, {{0, s79}, {0, ""}}},
      {s80, {{0, s79}, {0, "b"}}},
      {s200, {{0, s200.substr(0, 79)}, {0, s200.substr(79, 79)}}},
      {"RED-W-X   two\nlines", {{1, "RED-W-X   two"}, {1, "lines"}}},
      {"A-I-B\n" + s200, {{0, "A-I-B"}, {0, s200.substr(0, 79)}}},
      {s200 + "\nx", {{0, s200.substr(0, 79)}, {0, "x"}}},
      {"-T-   no facility", {{2, "-T-   no facility"}, {2, ""}}},
      {"GBL-W-W", {{1, "GBL-W-W"}, {1, ""}}},
      {"no dash", {{0, "no dash"}, {0, ""}}},
      {"", {{0, ""}, {0, ""}}},
      // Lines break between words: the word the limit falls in starts the
      // second line.
      {std::string(70, 'x') + " words are here", {{0, std::string(70, 'x') + " words"},
                                                  {0, "are here"}}},
      {std::string(75, 'x') + " consistency", {{0, std::string(75, 'x')}, {0, "consistency"}}},
      {"A-W-B\n" + std::string(75, 'y') + " of data", {{1, "A-W-B"}, {1, std::string(75, 'y') + " of"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpt);
    g_shown.clear();
    err_rpt(c.rpt.c_str());
    EXPECT_EQ(g_shown, c.want);
  }
  // The 159th character onwards of a long report is not shown.
  EXPECT_EQ(s200.substr(79, 79).back(), s200[157]);
}

TEST_F(ErrPackage, RegistrationGrowsByFifty) {
  err_user_action_routine(record_report);
  std::vector<std::string> names;
  for (int i = 0; i < 101; ++i) names.push_back("E" + std::to_string(i));
  for (int i = 0; i < 101; ++i) {
    err_register_error("TST", names[i].c_str(), "t", nullptr);
    // The first registration makes room for 50; the 51st, at i = 50, raises it to 100 and the
    // 101st, at i = 100, to 150.
    EXPECT_EQ(err_loc.list_max, i < 50 ? 50u : i < 100 ? 100u : 150u);
  }
  print_echo = 0;
  // Raising each error after the last growth shows that the earlier entries survived both
  // enlargements.
  for (int i = 0; i < 101; ++i) {
    g_reports.clear();
    err_assert_error(ERR_INFORMATION, names[i].c_str(), nullptr, ERR_NO_PARAM);
    EXPECT_EQ(g_reports, std::vector<std::string>{"TST-I-" + names[i] + "   t  "});
  }
  // The first entry with the mnemonic wins.
  err_register_error("DUP", "E3", "late", nullptr);
  // The list now holds E3 twice, under TST and under DUP. The search runs from the front, so the
  // later registration stays hidden.
  g_reports.clear();
  err_assert_error(ERR_INFORMATION, "E3", nullptr, ERR_NO_PARAM);
  EXPECT_EQ(g_reports, std::vector<std::string>{"TST-I-E3   t  "});
}

TEST_F(ErrPackage, LongNamesAreCut) {
  err_user_action_routine(record_report);
  std::string fac(40, 'F'), mne(40, 'M');
  // Both texts may be null; the report then ends in the four blanks that are left.
  err_register_error(fac.c_str(), mne.c_str(), nullptr, nullptr);
  // Facilities keep 20 characters and mnemonics 30.
  EXPECT_EQ(std::string(err_loc.list_head[0].facility), fac.substr(0, 20));
  EXPECT_EQ(std::string(err_loc.list_head[0].mnemonic), mne.substr(0, 30));
  print_echo = 0;
  // The lookup uses the shortened mnemonic, since that is what the list stores.
  err_assert_error(ERR_INFORMATION, mne.substr(0, 30).c_str(), nullptr, ERR_NO_PARAM);
  EXPECT_EQ(g_reports,
            std::vector<std::string>{fac.substr(0, 20) + "-I-" + mne.substr(0, 30) + "    "});
}

}  // namespace
