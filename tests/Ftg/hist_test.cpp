#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_state.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// A fresh fatigue state per test, with the shipped material tables.
class FtgHist : public testing::Test {
protected:
  void SetUp() override {
    FtgMdbSetDataDir(FTG_TEST_DATA);
    print_echo = 1;
    echo_file = nullptr;
    FtgInitData(&d);
  }
  void TearDown() override { FtgFreeData(&d); }

  // Reads a history written from `text`; the echo goes to `echo`.
  int read(const std::string& text, std::string* echo = nullptr) {
    std::string path = dir.write("h.hst", text);
    testing::internal::CaptureStdout();
    int n = FtgReadHistoryFile(path.c_str(), &d);
    std::string out = testing::internal::GetCapturedStdout();
    if (echo) *echo = out;
    return n;
  }

  kt::EchoState keep;
  kt::TempDir dir;
  _FtgData d{};
};

const char* const kAllProps =
    "uts: 80\nys: 58\nK_Ie: 45\nK_Ic: 32\nA_k: 0.75\nB_k: 0.5\nC: 7e-10\nn: 2.9\np: 0.5\n"
    "q: 0.5\nDK_0: 8\nR_cl: 0.7\nalpha: 2.5\nS_ratio: 0.3\n";

TEST_F(FtgHist, HeaderConfiguresTheStateAndDataComeTwoLinesAPoint) {
  std::string echo;
  int n = read(
      "a title line\n"
      "units: psi_in\n"
      "hist_trans: 2 0.5\n"
      "paris: 1e-9 3 58 steel_4340_with_a_name_far_longer_than_its_field\n"
      "retard_model: Willenborg\n"
      "constant_amp: 0.1\n"
      "load_trans: 1.5 0\n"
      "initial_size:\t 0.25\n"
      "no colon here\n"
      "unknown_key: 7\n"
      "%%\n"
      "0.1 20\n"
      "ignored 1 2 3\n"
      "0.2 21.5\n"
      "\n"
      "0.3 23\n"
      "x\n"
      "%% end\n"
      "0.9 99\n",
      &echo);
  EXPECT_EQ(echo, "");
  ASSERT_EQ(n, 3);
  ASSERT_EQ(d.file_data->num_pts, 3);
  EXPECT_EQ(d.file_data->a[2], 0.3);
  EXPECT_EQ(d.file_data->K[1], 21.5);
  EXPECT_EQ(std::string(d.file_data->file), dir.file("h.hst"));
  EXPECT_EQ(d.units, 1);
  EXPECT_STREQ(d.units_print, "psi - in");
  EXPECT_EQ(d.hist_trans_data->factor, 2.0f);
  EXPECT_STREQ(d.hist_trans_print, "effective K = 2 * K + 0.5");
  EXPECT_EQ(d.growth_model, 2);
  EXPECT_STREQ(d.paris_data->material, "steel_4340_with_a_name_far_longer_than_");
  EXPECT_STREQ(d.growth_print, "Paris: C = 1e-09, n = 3 : steel_4340_with_a_name_far_longer_than_");
  EXPECT_EQ(d.retard_model, 1);
  EXPECT_STREQ(d.retard_print, "Willenborg");
  EXPECT_EQ(d.loads_model, 1);
  EXPECT_STREQ(d.loads_print, "Constant Amplitude: R=0.1");
  EXPECT_STREQ(d.trans_print, "effective S = 1.5 * S + 0");
  EXPECT_EQ(d.flaw_flag, 1);
  EXPECT_EQ(d.init_flaw_size, 0.25f);
  EXPECT_STREQ(d.flaw_print, "Initial Flaw Size: 0.25");
  d.hist_data = 2;
  EXPECT_TRUE(FtgValidData(&d));
}

TEST_F(FtgHist, UnitWordsMatchInTheirOwnCase) {
  struct Case {
    const char* word;
    int units;
    const char* text;
  } cases[] = {{"mpa_m", 3, "MPa - m"}, {"MPA_M", 0, "ksi - in"}, {"mpa_mm", 2, "MPa - mm"},
               {"psi_in", 1, "psi - in"}, {"ksi", 0, "ksi - in"}};
  for (const Case& c : cases) {
    d.units = 7;
    read(std::string("t\nunits: ") + c.word + "\n%%\n");
    EXPECT_EQ(d.units, c.units) << c.word;
    EXPECT_STREQ(d.units_print, c.text) << c.word;
  }
}

TEST_F(FtgHist, UserMaterialReportsOnlyMissingProperties) {
  std::string all = kAllProps, no_q = all;
  no_q.erase(no_q.find("q: 0.5\n"), 7);
  struct Case {
    std::string props, echo;
  } cases[] = {{all, ""}, {no_q, "Missing q!!\n"}, {"", ""}};
  cases[2].echo = "";
  for (const char* n : ftg_fnk_prop_names) cases[2].echo += std::string("Missing ") + n + "!!\n";
  for (const Case& c : cases) {
    std::string echo;
    read("t\nfnk: user\n" + c.props + "%%\n", &echo);
    EXPECT_EQ(echo, c.echo);
    EXPECT_EQ(d.growth_model, 1);
    EXPECT_STREQ(d.growth_print, "FNK: user");
    EXPECT_STREQ(d.fnk_data->mat_code, "UserDefine");
  }
  EXPECT_EQ(d.fnk_data->S_ratio, 0.3);  // a later file without values keeps them
}

TEST_F(FtgHist, PropertyLinesBeforeFnkCreateTheRecord) {
  read(std::string("t\n") + kAllProps + "fnk: user\n%%\n");
  ASSERT_NE(d.fnk_data, nullptr);
  EXPECT_EQ(d.fnk_data->K_Ic, 32.0);
  // "fnk: user" clears the marks of the lines before it.
  std::string echo;
  read(std::string("t\nuts: 1\nfnk: user\nys: 2\n%%\n"), &echo);
  EXPECT_EQ(echo.find("Missing uts!!\n"), 0u);
  EXPECT_EQ(echo.find("Missing ys!!"), std::string::npos);
}

TEST_F(FtgHist, MaterialCodeLoadsItsConstantsInTheFileUnits) {
  read("t\nunits: mpa_mm\nfnk: A1AC50AB1\n%%\n");
  EXPECT_EQ(d.growth_model, 1);
  EXPECT_EQ(d.fnk_data->uts, 551.6);
  EXPECT_NEAR(d.fnk_data->C, 6.04e-13, 1e-25);
  EXPECT_STREQ(d.growth_print, "FNK: A1AC50AB1");

  // The last code wins over an earlier "user", and a database material has
  // no missing properties.
  std::string quiet;
  read("t\nunits: ksi_in\nfnk: user\nfnk: A1AC50AB1\n%%\n", &quiet);
  EXPECT_EQ(quiet, "");
  EXPECT_EQ(d.fnk_data->uts, 80.0);  // the US table now
  EXPECT_STREQ(d.fnk_data->mat_code, "A1AC50AB1");

  // An unknown code keeps the law and the record, and says so.
  std::string echo;
  read("t\nparis: 1e-9 3 58 steel\nfnk: NOSUCH1\n%%\n", &echo);
  EXPECT_EQ(echo, "Unknown material code (NOSUCH1) - growth law unchanged\n");
  EXPECT_EQ(d.growth_model, 2);
  EXPECT_EQ(d.fnk_data->uts, 80.0);
  EXPECT_NEAR(d.fnk_data->C, 7e-10, 1e-22);
}

TEST_F(FtgHist, MalformedFilesAreReadAsTheyStand) {
  // Unparsable values leave their fields alone; a title alone yields no
  // points and changes nothing.
  d.const_R = 0.3f;
  d.init_flaw_size = 0.5f;
  EXPECT_EQ(read("t\nconstant_amp: abc\ninitial_size:\nhist_trans: x 3\n%%\n1 2\n"), 1);
  EXPECT_EQ(d.const_R, 0.3f);
  EXPECT_EQ(d.init_flaw_size, 0.5f);
  EXPECT_EQ(d.hist_trans_data->factor, 1.0f);
  EXPECT_EQ(d.loads_model, 1);

  FtgFreeData(&d);
  FtgInitData(&d);
  EXPECT_EQ(read("only a title"), 0);
  EXPECT_EQ(d.file_data->num_pts, 0);
  EXPECT_EQ(d.units, 0);
  EXPECT_EQ(d.growth_model, 0);
  EXPECT_EQ(read(""), 0);

  // One point per line yields every other point.
  EXPECT_EQ(read("t\n%%\n0.1 1\n0.2 2\n0.3 3\n0.4 4\n0.5 5\n"), 3);
  EXPECT_EQ(d.file_data->a[1], 0.3);
  EXPECT_EQ(d.file_data->a[2], 0.5);

  // A key longer than 39 characters matches nothing.
  std::string long_key(40, 'k');
  read("t\n" + long_key + ": 3\nunits" + std::string(35, ' ') + ": mpa_m\n%%\n");
  EXPECT_EQ(d.units, 0);

  // Lines over 254 characters come in pieces, each piece a line.
  std::string pieces = "t\n" + std::string(254, 'x') + "initial_size: 0.7\n%%\n" + std::string(254, '9') +
                       "0.1 2\n0.5 6\nignored\n";
  EXPECT_EQ(read(pieces), 2);
  EXPECT_EQ(d.init_flaw_size, 0.7f);
  EXPECT_EQ(d.file_data->a[1], 0.5);

  // Binary junk and no newline at the end.
  std::string junk("t\n\x01\xff:\x80\n%%\n1e999 -1e999\n", 24);
  EXPECT_EQ(read(junk), 1);
}

TEST_F(FtgHist, SpectrumKeyReadsTheNamedFile) {
  kt::ScopedChdir here(dir.path());
  dir.write("ok.fsf", "1 1 1\n1 1\n1 b\n1 1\n2 e\n0 1\n0.5 0.9\n");
  dir.write("bad.fsf", "0 1 1\n");
  std::string echo;
  read("t\nspectrum: missing.fsf\nspectrum: bad.fsf\nspectrum: /dev/zero\nspectrum: .\n%%\n", &echo);
  EXPECT_EQ(d.loads_model, 0);
  EXPECT_EQ(d.spect_data, nullptr);
  read("t\nspectrum: ok.fsf\n%%\n");
  EXPECT_EQ(d.loads_model, 2);
  ASSERT_NE(d.spect_data, nullptr);
  EXPECT_STREQ(d.spect_data->name, "ok.fsf");
  EXPECT_EQ(FtgSpectCountCycles(d.spect_data->spectrum), 2);
  EXPECT_STREQ(d.loads_print, "Spectrum Loading: ok.fsf");
  // A later bad file keeps the spectrum read before.
  read("t\nspectrum: bad.fsf\n%%\n");
  EXPECT_EQ(FtgSpectCountCycles(d.spect_data->spectrum), 2);
}

TEST_F(FtgHist, StateStartsEmptyAndDescriptionsAreShown) {
  EXPECT_FALSE(FtgValidData(&d));
  EXPECT_STREQ(d.hist_print, "none specified");
  EXPECT_STREQ(d.retard_print, "no retardation");
  EXPECT_STREQ(d.flaw_print, "from history data");
  EXPECT_STREQ(d.thick_print, "thickness: 1");
  EXPECT_EQ(d.init_flaw_size, 0.05f);
  static std::vector<std::string> shown;
  shown.clear();
  FtgShowDescription = [](const char* text, _WidgetRec*) { shown.push_back(text); };
  read("t\nunits: mpa_m\nretard_model: none\n%%\n");
  FtgShowDescription = nullptr;
  EXPECT_EQ(shown, (std::vector<std::string>{"MPa - m", "no retardation"}));
  // Opening again keeps every setting.
  FtgInitData(&d);
  EXPECT_EQ(d.units, 3);
  // All three choices and a history of at least one point are needed.
  d.hist_data = 2;
  d.growth_model = 2;
  d.loads_model = 1;
  EXPECT_FALSE(FtgValidData(&d));  // the file held no points
  read("t\n%%\n0.1 2\n\n");
  EXPECT_TRUE(FtgValidData(&d));
  EXPECT_EQ(FtgLifeAvail(), 0);

  // The life curve is handed out as the integrator left it.
  num_plot_steps = 3;
  for (int i = 0; i < 3; ++i) {
    plot_cycles[i] = 10.0f * i;
    plot_length[i] = 0.1f * i;
  }
  int n = 0;
  float c[FTG_PLOT_POINTS], l[FTG_PLOT_POINTS];
  FtgGetLifeData(&n, c, l);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(c[2], 20.0f);
  EXPECT_EQ(l[1], 0.1f);
  num_plot_steps = FTG_PLOT_POINTS;
}

}  // namespace
