// The fatigue dialogs run headless from queued answers: the parameter
// dialogs, the life dialog's panels and prediction, and the plots' exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_dialog_fixtures.h"
#include "Ftg/ftg_fixtures.h"
#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_reports.h"
#include "Ftg/ftg_spect.h"
#include "ftg_turbistan_data.h"
#include "Ftg/ftg_spectdb.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "support/tmpdir.h"

namespace {

using ftgt::centre_crack_hst;
using ftgt::lines_of;

// Each test starts from a fresh fatigue state with no answers queued.
class FtgDialogs : public testing::Test {
protected:
  // The fixture's members are initialised before this runs, so the answer queue is already empty
  // and saved_avail and saved_show hold the values from before FtgLife touches the state.
  void SetUp() override {
    FtgFreeData(&global_ftg_data);
    FtgLife(0, nullptr);
  }
  void TearDown() override {
    FtgFreeData(&global_ftg_data);
    // The life curve and the description hook are the program's globals.
    life_data_avail = saved_avail;
    num_plot_steps = FTG_PLOT_POINTS;
    FtgShowDescription = saved_show;
  }
  // Destroyed after TearDown. Its destructor fails the test when a queued answer was not taken or
  // a dialog found none, so each test must queue exactly the answers its calls consume.
  ftgt::DialogAnswers answers;
  int saved_avail = life_data_avail;
  void (*saved_show)(const char*, _WidgetRec*) = FtgShowDescription;
  _FtgData* d = &global_ftg_data;
  int messages_before = DgbMessageCount();
  // Searches all that was journalled since the last DgbJournalClear. A check that something is
  // absent therefore needs a clear just before the call it is about.
  bool journal_has(const std::string& s) { return DgbJournal().find(s) != std::string::npos; }
};

// The model history of a centre crack: K = 10 sqrt(pi a), a = 0.05 … 1.0.
struct ModelHistory {
  std::vector<float> a, K;
  _SIFHist h{};
  ModelHistory() {
    for (int i = 1; i <= 20; ++i) {
      a.push_back(0.05f * i);
      K.push_back(float(10 * std::sqrt(M_PI * 0.05 * i)));
    }
    // Set after the loop because push_back may move the arrays. h points into this object's own
    // vectors, so a copy of the struct would still point at the original's data.
    h = {20, a.data(), K.data()};
  }
};


// Each row drives one dialog four times: a plain Cancel, an edit then Cancel, an edit then Accept,
// and a last Cancel that shows what the dialog reads back from the state.
TEST_F(FtgDialogs, ParameterDialogsStoreOnAcceptOnly) {
  struct Case {
    int (*dialog)(_FtgData*);
    int item;
    const char* text;
    // A function rather than a stored address, because a record may not exist until its dialog has
    // run once. It is called only after that first Cancel.
    float* (*field)(_FtgData*);
  } cases[] = {
      {FtgSIFTransDB, 3, "2.5", [](_FtgData* s) { return &s->hist_trans_data->factor; }},
      {FtgSIFTransDB, 5, "-1", [](_FtgData* s) { return &s->hist_trans_data->offset; }},
      {FtgLinTransDB, 3, "3", [](_FtgData* s) { return &s->trans_data->factor; }},
      {FtgParisDB, 4, "3.5", [](_FtgData* s) { return &s->paris_data->n; }},
      {FtgSinhDB, 11, "77", [](_FtgData* s) { return &s->sinh_data->Kc; }},
      {FtgLookUpDB, 4, "1e-6", [](_FtgData* s) { return &s->lookup_data->da_dN[0]; }},
      {FtgLookUpDB, 6, "12", [](_FtgData* s) { return &s->lookup_data->dK[0]; }},
      {FtgConstAmpDB, 2, "0.1", [](_FtgData* s) { return &s->const_R; }},
      {FtgInitialFlawDB, 2, "0.3", [](_FtgData* s) { return &s->init_flaw_size; }},
      {FtgThicknessDB, 1, "0.25", [](_FtgData* s) { return &s->thickness; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DgbAnswerButton("Cancel");  // creates the record, changes nothing
    EXPECT_EQ(c.dialog(d), 0);
    // Read afresh for each row, since the state is not reset between rows and earlier ones have
    // left their values in it.
    const float before = *c.field(d);
    DgbAnswerItem(c.item, c.text);
    DgbAnswerButton("Cancel");
    EXPECT_EQ(c.dialog(d), 0);
    EXPECT_EQ(*c.field(d), before);
    DgbAnswerItem(c.item, c.text);
    DgbAnswerButton("Accept");
    EXPECT_EQ(c.dialog(d), 1);
    EXPECT_FLOAT_EQ(*c.field(d), std::stof(c.text));
    // A second call shows the state, not the text typed last.
    *c.field(d) = 42.0f;
    // Without this, the \"] 42\" journalled for the previous row would satisfy the check below
    // from the second row on.
    DgbJournalClear();
    DgbAnswerButton("Cancel");
    c.dialog(d);
    EXPECT_TRUE(journal_has("] 42\n")) << DgbJournal();
  }
}

TEST_F(FtgDialogs, LawNamesAreCopiedIntoTheRecordAndCancelKeepsThem) {
  // Longer than the name field holds: of the 60 characters typed, the first 39 must be kept and
  // the rest dropped.
  const std::string long_name(60, 'm');
  DgbAnswerItem(8, "steel");
  DgbAnswerButton("Accept");
  ASSERT_EQ(FtgParisDB(d), 1);
  EXPECT_STREQ(d->paris_data->material, "steel");
  // The name pointer must refer to the record's own array, so that it stays valid once the dialog
  // and its text are gone.
  EXPECT_EQ(d->paris_data->mat_ptr, d->paris_data->material);
  DgbAnswerItem(8, "aluminium");
  DgbAnswerItem(2, "5");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(FtgParisDB(d), 0);
  EXPECT_STREQ(d->paris_data->material, "steel");
  // Item 2 is the constant C. Typing it along with the name shows that Cancel drops the numbers as
  // well as the text.
  EXPECT_NE(d->paris_data->C, 5.0f);

  DgbAnswerItem(15, long_name.c_str());
  DgbAnswerButton("Accept");
  ASSERT_EQ(FtgSinhDB(d), 1);
  EXPECT_EQ(std::string(d->sinh_data->material), long_name.substr(0, 39));
  EXPECT_EQ(d->sinh_data->mat_ptr, d->sinh_data->material);
}

// Walks the button from insensitive to sensitive, adding history, growth law and loading one at a
// time, then takes the history away and gives it back.
TEST_F(FtgDialogs, FatigueLifeIsOfferedOnlyWithHistoryLawAndLoading) {
  ModelHistory mh;
  EXPECT_EQ(FtgLifeButtonSensitive(), 0);
  // Without a model history the first history choice is refused.
  DgbAnswerButton("Use Current Model Data");
  FtgConfigHistory(nullptr, d, nullptr);
  EXPECT_EQ(d->hist_data, 0);
  EXPECT_TRUE(journal_has("refused Use Current Model Data"));

  FtgLife(1, &mh.h);
  ASSERT_NE(d->file_data, nullptr);
  EXPECT_EQ(d->file_data->num_pts, 20);
  // The record stores doubles copied from the model's floats, so the expected value is the widened
  // float and not the literal 1.0, which 0.05f * 20 need not equal exactly.
  EXPECT_DOUBLE_EQ(d->file_data->a[19], (double)mh.a[19]);
  // One queue feeds nested dialogs in the order they open: the first answer picks the source in
  // the panel, the second accepts the history that is then shown.
  DgbAnswerButton("Use Current Model Data");
  DgbAnswerButton("Use Data");
  FtgConfigHistory(nullptr, d, nullptr);
  EXPECT_EQ(d->hist_data, 1);
  EXPECT_STREQ(d->hist_print, "Current Model Data");
  EXPECT_EQ(FtgLifeButtonSensitive(), 0);

  DgbAnswerButton("Paris");
  DgbAnswerItem(2, "1e-9");
  DgbAnswerItem(4, "3");
  DgbAnswerItem(8, "steel");
  DgbAnswerButton("Accept");
  FtgConfigGrowth(nullptr, d, nullptr);
  EXPECT_EQ(d->growth_model, 2);
  EXPECT_STREQ(d->growth_print, "Paris: C = 1e-09, n = 3 : steel");
  EXPECT_EQ(FtgLifeButtonSensitive(), 0);

  DgbAnswerButton("Constant Amplitude");
  DgbAnswerItem(2, "0.1");
  DgbAnswerButton("Accept");
  FtgConfigLoads(nullptr, d, nullptr);
  EXPECT_STREQ(d->loads_print, "Constant Amplitude: R=0.1");
  EXPECT_EQ(FtgLifeButtonSensitive(), 1);

  // A discarded history leaves nothing to predict on.
  DgbAnswerButton("Use Current Model Data");
  DgbAnswerButton("Discard");
  FtgConfigHistory(nullptr, d, nullptr);
  EXPECT_EQ(d->file_data, nullptr);
  // The law and the loading are still set here, so the missing history alone makes the button
  // insensitive.
  EXPECT_EQ(FtgLifeButtonSensitive(), 0);
  // No answer is queued, so a dialog opened here would be counted as unanswered and fail the test
  // when the fixture is destroyed.
  FtgComputeLife(nullptr, d, 0);  // nothing happens, no dialog
  // The next opening with a model history copies it again.
  FtgLife(1, &mh.h);
  // No panel is answered again after the discard: copying the model history is enough to make the
  // button sensitive.
  EXPECT_EQ(FtgLifeButtonSensitive(), 1);
}

TEST_F(FtgDialogs, PanelChoicesSetTheirSettings) {
  DgbAnswerButton("MPa - mm");
  FtgConfigUnits(nullptr, d, nullptr);
  EXPECT_EQ(d->units, 2);
  EXPECT_STREQ(d->units_print, "MPa - mm");
  DgbAnswerButton("Willenborg");
  FtgConfigRetard(nullptr, d, nullptr);
  EXPECT_EQ(d->retard_model, 1);
  DgbAnswerButton("Specify Initial Size");
  DgbAnswerItem(2, "0.4");
  DgbAnswerButton("Accept");
  FtgConfigFlaw(nullptr, d, nullptr);
  EXPECT_EQ(d->flaw_flag, 1);
  EXPECT_STREQ(d->flaw_print, "Initial Flaw Size: 0.4");
  // Cancel in a panel changes nothing.
  DgbAnswerButton("Cancel");
  FtgConfigUnits(nullptr, d, nullptr);
  EXPECT_EQ(d->units, 2);
  // The table law is chosen even when its dialog is cancelled.
  DgbAnswerButton("Lookup Table");
  DgbAnswerButton("Cancel");
  FtgConfigGrowth(nullptr, d, nullptr);
  EXPECT_EQ(d->growth_model, 4);
  EXPECT_STREQ(d->growth_print, "Lookup Table: ... ");
  DgbAnswerButton("Willenborg");
  FtgConfigRetard(nullptr, d, nullptr);
  // Only the factor is typed. The offset keeps its default, which is why the description ends in
  // \"+ 0\".
  DgbAnswerItem(3, "2");
  DgbAnswerButton("Accept");
  FtgConfigTrans(nullptr, d, nullptr);
  EXPECT_STREQ(d->trans_print, "effective S = 2 * S + 0");
}

TEST_F(FtgDialogs, CentreCrackHistoryFileGivesTheClosedFormLife) {
  kt::TempDir dir;
  const std::string hst = dir.write("cc.hst", centre_crack_hst());
  const std::string out = dir.file("life.txt");
  UgnSetFileBoxName(hst.c_str());
  DgbAnswerButton("Read From File");
  DgbAnswerButton("Use Data");
  FtgConfigHistory(nullptr, d, nullptr);
  EXPECT_EQ(d->hist_data, 2);
  // rfind with position 0 matches at the start only, so this is a prefix test that leaves the
  // temporary path out of the comparison.
  EXPECT_EQ(std::string(d->hist_print).rfind("History File: ", 0), 0u);
  // The file also carries the Paris constants, the constant amplitude and the initial size, so no
  // further panel has to be answered.
  ASSERT_EQ(FtgLifeButtonSensitive(), 1);

  UgnSetFileBoxName(out.c_str());
  // \"File\" exports the curve to the name queued just above and leaves the plot open, so
  // \"Dismiss\" is needed to end it.
  DgbAnswerButton("File");
  DgbAnswerButton("Dismiss");
  FtgComputeLife(nullptr, d, 0);
  EXPECT_EQ(FtgLifeAvail(), 1);
  auto lines = lines_of(out);
  ASSERT_EQ(lines.size(), 100u);
  double n = 0, a = 0;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "%lg\t%lg", &n, &a), 2);
  const double a0 = 0.2;
  // With R = 0 the range equals K = 10 sqrt(pi a), so da/dN = C (10 sqrt(pi))^3 a^1.5. Integrating
  // from a0 to a gives this expression; for a0 = 0.2 and a near 0.993 it is about 4.43e5 cycles.
  const double closed = 2 * (1 / std::sqrt(a0) - 1 / std::sqrt(a)) / (1e-9 * std::pow(10 * std::sqrt(M_PI), 3));
  EXPECT_NEAR(n, closed, closed * 1e-3);
  // The 100 exported lines stand for every tenth of 1000 evenly spaced lengths, indices 0 to 990.
  // The last is thus 990/999 of the way from 0.2 to 1.0, about 0.9928, and not the final length
  // itself.
  EXPECT_NEAR(a, a0 + 990.0 / 999.0 * (1.0 - a0), 1e-4);
}

// Runs a prediction on a constant-K history with the law and loading set.
struct RefusedCase {
  const char* name;
  // Codes as the state stores them: growth 1 is FNK, 2 Paris, 3 sinh and 4 the look-up table;
  // loads 1 is constant amplitude and 2 a spectrum; retard 1 is Willenborg.
  int growth, loads, retard;
  const char* message;
};

TEST_F(FtgDialogs, RefusedPredictionsAcknowledgeAndShowNoPlot) {
  ftgt::TurbistanData data;
  const RefusedCase cases[] = {
      {"fnk below threshold", 1, 1, 0,
       "The stress intensity factor range is less than the\nthreshold value for a crack of this "
       "initial length.\nThis crack will not grow under fatigue loading."},
      {"paris willenborg without yield", 2, 2, 1,
       "A non-zero yield stress must be specified before\nthe Willenborg retardation model can "
       "be used."},
      {"sinh under spectrum", 3, 2, 0,
       "Spectrum loading is integrated for the FNK and Paris models only."},
      {"look-up table", 4, 1, 0, "No fatigue life could be computed."},
  };
  // K = 1 lies well under the threshold that goes with DK_0 = 8 in us_props, which the first case
  // relies on.
  ftgt::History h({0.1, 0.2, 0.3, 0.4}, {1, 1, 1, 1});
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    FtgFreeData(d);
    FtgLife(0, nullptr);
    // The state gets its own allocations instead of pointers into h, because FtgFreeData is run on
    // it for the next case and again in TearDown.
    d->file_data = (_FtgKvsADataRec*)utl_calloc(1, sizeof(_FtgKvsADataRec));
    d->file_data->num_pts = 4;
    d->file_data->a = (double*)utl_calloc(4, sizeof(double));
    d->file_data->K = (double*)utl_calloc(4, sizeof(double));
    for (int i = 0; i < 4; ++i) {
      d->file_data->a[i] = h.a[size_t(i)];
      d->file_data->K[i] = h.K[size_t(i)];
    }
    d->hist_data = 2;
    d->growth_model = c.growth;
    d->loads_model = c.loads;
    d->retard_model = c.retard;
    // The records of all four laws and the spectrum are filled in for each case, so a refusal
    // comes from the chosen combination and not from an absent record.
    d->fnk_data = (_FtgFNKPropsRec*)utl_calloc(1, sizeof(_FtgFNKPropsRec));
    *d->fnk_data = ftgt::us_props();
    d->paris_data = (_FtgParisDataRec*)utl_calloc(1, sizeof(_FtgParisDataRec));
    d->paris_data->C = 1e-9f;
    d->paris_data->n = 3;
    d->sinh_data = (_FtgSinhDataRec*)utl_calloc(1, sizeof(_FtgSinhDataRec));
    d->lookup_data = (_FtgLookUpDataRec*)utl_calloc(1, sizeof(_FtgLookUpDataRec));
    d->spect_data = (_FtgSpectLdDataRec*)utl_calloc(1, sizeof(_FtgSpectLdDataRec));
    FtgTURBISTANSpectrum(&d->spect_data->spectrum);
    // A refused prediction must leave the availability flag as it found it, whichever value that
    // was.
    const int avail = life_data_avail;
    DgbJournalClear();
    DgbAnswerButton("Acknowledge");
    FtgComputeLife(nullptr, d, 0);
    EXPECT_STREQ(DgbMessageLastText(), c.message);
    EXPECT_FALSE(journal_has("Dismiss")) << "a plot was shown";
    EXPECT_EQ(FtgLifeAvail(), avail);
  }
}

TEST_F(FtgDialogs, ArrestAndRefusalsAreSaidInTheLifeDialog) {
  // K falls from 5.0 to 1.2: under FNK the crack stops where the range
  // falls to the threshold (about 3.4), and the curve is shown up to there.
  d->file_data = (_FtgKvsADataRec*)utl_calloc(1, sizeof(_FtgKvsADataRec));
  d->file_data->num_pts = 20;
  d->file_data->a = (double*)utl_calloc(20, sizeof(double));
  d->file_data->K = (double*)utl_calloc(20, sizeof(double));
  for (int i = 0; i < 20; ++i) {
    d->file_data->a[i] = 0.1 + 0.9 * i / 19.0;
    d->file_data->K[i] = 5.0 - 3.8 * i / 19.0;
  }
  d->hist_data = 2;
  d->growth_model = 1;
  d->loads_model = 1;
  d->fnk_data = (_FtgFNKPropsRec*)utl_calloc(1, sizeof(_FtgFNKPropsRec));
  *d->fnk_data = ftgt::us_props();
  // Lowered from 8 so that growth can start: the initial K of 5.0 has to lie above the threshold
  // for the crack to grow and then arrest.
  d->fnk_data->DK_0 = 3.5;
  // The order matters: the arrest message comes first and the plot of the shortened curve after
  // it.
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Dismiss");
  FtgComputeLife(nullptr, d, 0);
  const std::string said = DgbMessageLastText();
  EXPECT_EQ(said.rfind("The crack stops growing at a = ", 0), 0u) << said;
  EXPECT_NE(said.find("\nthe range of stress intensity has fallen to the threshold."),
            std::string::npos) << said;
  // K = 3.4 is reached 1.6/3.8 of the way along the history, at a = 0.1 + 0.9 * 0.421, about 0.48,
  // hence the bounds 0.4 and 0.6.
  EXPECT_GT(life_arrest_length, 0.4f);
  EXPECT_LT(life_arrest_length, 0.6f);
  EXPECT_EQ(FtgLifeAvail(), 1);
  float cycles[FTG_PLOT_POINTS], length[FTG_PLOT_POINTS];
  int n = 0;
  FtgGetLifeData(&n, cycles, length);
  ASSERT_GT(n, 1);
  EXPECT_EQ(length[n - 1], life_arrest_length);

  // A bad law constant is refused with the integrator's reason.
  d->growth_model = 2;
  d->paris_data = (_FtgParisDataRec*)utl_calloc(1, sizeof(_FtgParisDataRec));
  d->paris_data->C = 1e-9f;
  d->paris_data->n = 0;
  // The first prediction journalled a \"Dismiss\" for its plot, which would make the check for no
  // plot fail.
  DgbJournalClear();
  DgbAnswerButton("Acknowledge");
  FtgComputeLife(nullptr, d, 0);
  EXPECT_STREQ(DgbMessageLastText(), "The Paris exponent n = 0 must be positive.");
  EXPECT_FALSE(journal_has("Dismiss")) << "a plot was shown";
  // A negative length means no arrest. The refused run must not leave the length of the previous
  // prediction behind.
  EXPECT_LT(life_arrest_length, 0.0f);
}

}  // namespace

namespace {

TEST_F(FtgDialogs, ReportsOfferWhatTheStateHolds) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(FtgReportNames(d), Names{});
  // The flags alone decide what is offered: no history, law or loading record is filled in for
  // this test.
  d->hist_data = 2;
  EXPECT_EQ(FtgReportNames(d),
            (Names{"input delta K vs. length", "transfered delta K vs. length"}));
  d->growth_model = 2;
  d->loads_model = 1;
  life_data_avail = 1;
  EXPECT_EQ(FtgReportNames(d),
            (Names{"input delta K vs. length", "transfered delta K vs. length", "da/dN vs. delta K",
                   "raw load history", "transfered load history", "predicted fatigue life"}));

  // Choosing: the k-th offered name; with nothing offered, the message.
  d->growth_model = d->loads_model = life_data_avail = 0;
  // The answer is a zero-based position in the offered list, here the transferred history. The
  // panel number travels as the callback's client data.
  DgbAnswerItem(0, "1");
  DgbAnswerButton("Accept");
  FtgSelectReportPanel(nullptr, (XtPointer)2, nullptr);
  EXPECT_EQ(FtgReportPanel(2), 1);
  d->hist_data = 0;
  DgbAnswerButton("Acknowledge");
  FtgSelectReportPanel(nullptr, (XtPointer)1, nullptr);
  EXPECT_STREQ(DgbMessageLastText(), "There in no information available to create a report");
  // The refused choice was for panel 1, so panel 2 must still hold its earlier report.
  EXPECT_EQ(FtgReportPanel(2), 1);
}

TEST_F(FtgDialogs, LoadReportSpansTheLoadRatioToOne) {
  // 100 intervals over two cycles, with both end points included.
  float x[101], y[101];
  d->const_R = 0.1f;
  for (int param : {0, 1}) {
    FtgLoadReportPoints(d, param, x, y);
    EXPECT_FLOAT_EQ(x[100], 2.0f);
    // Two cycles sampled 50 times each: the peaks fall between samples.
    EXPECT_FLOAT_EQ(y[0], 0.55f);
    // A quarter cycle is 12.5 samples, so the nearest sample misses the peak by 3.6 degrees. For a
    // sine of amplitude 0.45 that is a shortfall of about 0.0009, just inside the tolerance.
    EXPECT_NEAR(*std::min_element(y, y + 101), 0.1, 1e-3);
    EXPECT_NEAR(*std::max_element(y, y + 101), 1.0, 1e-3);
  }
  // A load transfer scales the transferred report only.
  d->trans_data->factor = 2.0f;
  FtgLoadReportPoints(d, 1, x, y);
  // Doubling the load doubles the shortfall at the peak to about 0.0018, so the tolerance is
  // doubled too.
  EXPECT_NEAR(*std::max_element(y, y + 101), 2.0, 2e-3);
  FtgLoadReportPoints(d, 0, x, y);
  EXPECT_NEAR(*std::max_element(y, y + 101), 1.0, 1e-3);
}

TEST_F(FtgDialogs, ReportDateIsTheResourceOrToday) {
  EXPECT_EQ(FtgReportDate("1-JAN-2000"), "1-JAN-2000");
  const std::string today = FtgReportDate("");
  int day = 0, year = 0;
  char month[4] = "";
  ASSERT_EQ(std::sscanf(today.c_str(), "%d-%3[A-Z]-%d", &day, month, &year), 3) << today;
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
  EXPECT_GE(year, 2000);
  EXPECT_NE(std::string("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC").find(month), std::string::npos);
  // The day is written without a leading zero, as in 1-JAN-2000.
  EXPECT_EQ(today[0] == '0', false);
}

}  // namespace

namespace {

TEST_F(FtgDialogs, SpectrumLoadingKeepsItsOwnCopy) {
  ftgt::TurbistanData data;
  DgbAnswerButton("Spectrum Loading");
  DgbAnswerButton("Load TURBISTAN");
  DgbAnswerButton("Dismiss");
  FtgConfigLoads(nullptr, d, nullptr);
  ASSERT_EQ(d->loads_model, 2);
  EXPECT_STREQ(d->loads_print, "Spectrum Loading: TURBISTAN");
  ASSERT_NE(d->spect_data, nullptr);
  const _FtgSpectrum* kept = d->spect_data->spectrum;
  EXPECT_NE(kept, FtgDefSpectrumShown());
  // The editor clears its own spectrum; the state's stays whole.
  DgbAnswerButton("Spectrum Loading");
  DgbAnswerButton("Clear All");
  DgbAnswerButton("Dismiss");
  // Dismissing the emptied editor raises a question, and this answers it. Nothing is then
  // delivered to the state.
  DgbAnswerButton("Discard");
  FtgConfigLoads(nullptr, d, nullptr);
  EXPECT_EQ(d->spect_data->spectrum, kept);
  // The same pointer does not prove the same contents, so the cycles are counted as well.
  EXPECT_EQ(FtgSpectCountCycles(d->spect_data->spectrum), 7826);
  EXPECT_STREQ(d->loads_print, "Spectrum Loading: TURBISTAN");
}

TEST_F(FtgDialogs, FNKLawComesFromTheBrowser) {
  FtgMdbSetDataDir(FTG_TEST_DATA);
  DgbAnswerButton("Forman-Newman-de Koning");
  // The browser asks once per level, four in all, and each answer picks the entry at position 1.
  for (int level = 0; level < 4; ++level) DgbAnswerItem(0, "1");
  DgbAnswerButton("Use Data");
  FtgConfigGrowth(nullptr, d, nullptr);
  EXPECT_EQ(d->growth_model, 1);
  ASSERT_NE(d->fnk_data, nullptr);
  EXPECT_STREQ(d->fnk_data->mat_code, "A1AC50AB1");
  EXPECT_STREQ(d->growth_print, "FNK:  A536 Grd 80-55-06");
  // Discarded: the law and its record stay as they were.
  DgbAnswerButton("Forman-Newman-de Koning");
  // Entry 0 of the first level opens the user material dialog instead of descending, so a single
  // level is answered here.
  DgbAnswerItem(0, "0");
  DgbAnswerButton("Cancel");  // the user material dialog
  DgbAnswerButton("Discard");
  FtgConfigGrowth(nullptr, d, nullptr);
  EXPECT_STREQ(d->fnk_data->mat_code, "A1AC50AB1");
  EXPECT_EQ(d->growth_model, 1);
}

}  // namespace
