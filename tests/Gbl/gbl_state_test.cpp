// The program-state dispatcher: the message numbers, the reset values, the
// special rules of some messages, invalid messages, and what a reset does
// to the analysis object and the model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Ait/ait_analysis.h"
#include "Err/err.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "support/echo_state.h"

namespace {

// The error package is given a plain function, which cannot carry a list of its own, so the
// reports gather at file scope. SetUp empties the list, and tests that provoke reports empty it
// again before each call.
std::vector<std::string> reports;
void record_report(const char* rpt) { reports.emplace_back(rpt); }

class GblStateTest : public ::testing::Test {
protected:
  // The report routine is installed after gbl_kalvinit and the list is cleared last, so a test
  // starts with no reports from the set-up or from the test before. The member echo is constructed
  // before this changes print_echo and destroyed after TearDown.
  void SetUp() override {
    print_echo = 0;
    gbl_kalvinit();
    err_user_action_routine(record_report);
    reports.clear();
  }
  void TearDown() override { gbl_kalvreset(); }
  kt::EchoState echo;
};

// Reads through the same dispatcher as put. Single numbers come back as the return value; segment
// sizes and length, the analysis type and the file name are written through an address in a1, and
// the return value is then 1.
int get(int message, intptr_t a1 = 0) { return gbl_kalvcurr(message, a1, 0); }
int put(int message, intptr_t a1 = 0, intptr_t a2 = 0) { return gbl_kalvcurr(message, a1, a2); }
// The dispatcher takes integers only, so addresses travel as intptr_t. The object behind the
// address must outlive the call.
template <class T>
intptr_t addr(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// Compares constants only, so it needs no fixture. The gaps in the numbering, such as 19 and 24 to
// 39, are what the invalid-message test draws on.
TEST(GblMessages, NumbersAreTheFixedCodes) {
  struct Code {
    int message, code;
  };
  const Code codes[] = {
      {SET_EMPTY_DATABASE, 0},   {TST_EMPTY_DATABASE, 1},  {CLR_EMPTY_DATABASE, 2},
      {SET_OPEN_MODEL, 3},       {TST_OPEN_MODEL, 4},      {CLR_OPEN_MODEL, 5},
      {SET_ACTIVE_PAGE, 6},      {GET_ACTIVE_PAGE, 7},     {SET_DSPOBJ_AGE, 8},
      {GET_DSPOBJ_AGE, 9},       {SET_SHELL_TOPOLOGY, 10}, {TST_SHELL_TOPOLOGY, 11},
      {CLR_SHELL_TOPOLOGY, 12},  {SET_CHANGES_MADE, 13},   {TST_CHANGES_MADE, 14},
      {CLR_CHANGES_MADE, 15},    {SET_AIT_VALID, 16},      {TST_AIT_VALID, 17},
      {CLR_AIT_VALID, 18},       {SET_HCHY_LEVEL, 20},     {GET_HCHY_LEVEL, 21},
      {SET_SURFTYPE, 22},        {GET_SURFTYPE, 23},       {SET_GEO_DNGEDGES, 40},
      {TST_GEO_DNGEDGES, 41},    {CLR_GEO_DNGEDGES, 42},   {SET_GEO_DNGFACES, 43},
      {TST_GEO_DNGFACES, 44},    {CLR_GEO_DNGFACES, 45},   {SET_SDM_DNGEDGES, 60},
      {TST_SDM_DNGEDGES, 61},    {CLR_SDM_DNGEDGES, 62},   {SET_SDM_DNGFACES, 63},
      {TST_SDM_DNGFACES, 64},    {CLR_SDM_DNGFACES, 65},   {SET_SRG_DNGEDGES, 80},
      {TST_SRG_DNGEDGES, 81},    {CLR_SRG_DNGEDGES, 82},   {SET_NUM_SEGS, 100},
      {GET_NUM_SEGS, 101},       {SET_SEG_SIZES, 102},     {GET_SEG_SIZES, 103},
      {SET_LEN_SEGS, 104},       {GET_LEN_SEGS, 105},      {SET_SDV_OPT, 106},
      {GET_SDV_OPT, 107},        {SET_SDV_BIAS, 108},      {GET_SDV_BIAS, 109},
      {SET_ELEM_TYPE, 120},      {GET_ELEM_TYPE, 121},     {SET_DIAG_OPT, 122},
      {GET_DIAG_OPT, 123},       {SET_ANALTYPE, 140},      {GET_ANALTYPE, 141},
      {TST_ANALRESULTS_AVAIL, 142}, {SET_INTERP_ORDER, 143}, {GET_INTERP_ORDER, 144},
      {SET_ANAL_FILENAME, 145},  {GET_ANAL_FILENAME, 146}, {LAST_GBL_MESSG, 147},
  };
  for (const Code& c : codes) EXPECT_EQ(c.message, c.code);
}

TEST_F(GblStateTest, ResetGivesEveryDefault) {
  struct Value {
    int message, value;
  };
  // Holds the defaults that come back as return values; those written through an address are
  // checked one by one after the reset.
  const Value values[] = {
      {TST_EMPTY_DATABASE, 1}, {TST_OPEN_MODEL, 1},   {TST_CHANGES_MADE, 0},
      {TST_AIT_VALID, 0},      {TST_SHELL_TOPOLOGY, 0}, {GET_ACTIVE_PAGE, InitPage},
      {GET_HCHY_LEVEL, 0},     {GET_SURFTYPE, 0},     {TST_GEO_DNGEDGES, 0},
      {TST_GEO_DNGFACES, 0},   {TST_SDM_DNGEDGES, 0}, {TST_SDM_DNGFACES, 0},
      {TST_SRG_DNGEDGES, 0},   {GET_SDV_OPT, 0},      {GET_SDV_BIAS, 0},
      {GET_NUM_SEGS, 4},       {GET_ELEM_TYPE, 3},    {GET_DIAG_OPT, 4},
      {TST_ANALRESULTS_AVAIL, 0}, {GET_INTERP_ORDER, 0},
  };
  // Change everything first, so the reset has something to undo.
  const int sets[] = {CLR_EMPTY_DATABASE, CLR_OPEN_MODEL, SET_CHANGES_MADE, SET_SHELL_TOPOLOGY,
                      SET_GEO_DNGEDGES,   SET_GEO_DNGFACES, SET_SDM_DNGEDGES, SET_SDM_DNGFACES,
                      SET_SRG_DNGEDGES,   SET_AIT_VALID};
  // Each flag is moved away from its default: the two that start at 1 are cleared, the others set.
  // SET_AIT_VALID has to come after SET_CHANGES_MADE, because a change clears the valid flag and
  // the reset would then have nothing to undo there.
  for (int m : sets) EXPECT_EQ(put(m), 1) << m;
  // The value 2 differs from the numeric defaults in the table, which are 0, 3 and 4.
  for (int m : {SET_ACTIVE_PAGE, SET_HCHY_LEVEL, SET_SURFTYPE, SET_SDV_OPT, SET_SDV_BIAS,
                SET_NUM_SEGS, SET_ELEM_TYPE, SET_DIAG_OPT, SET_INTERP_ORDER})
    EXPECT_EQ(put(m, 2), 1) << m;
  for (int i = 0; i < 7; ++i) put(SET_DSPOBJ_AGE, i, NEW);
  int sizes[2] = {3, 5};
  float len = 2.5f;
  // Type 1 is a kind with results, so the 0 expected from TST_ANALRESULTS_AVAIL after the reset is
  // a real change.
  int type = 1;
  put(SET_SEG_SIZES, addr(sizes));
  put(SET_LEN_SEGS, addr(&len));
  put(SET_ANALTYPE, addr(&type));
  put(SET_ANAL_FILENAME, addr("results.zamout"));
  // These two are plain globals without a message in this test, yet the reset must return them to
  // -1 as well.
  active_group_num = 3;
  active_cohsurf_num = 2;

  gbl_kalvreset();
  for (const Value& v : values) EXPECT_EQ(get(v.message), v.value) << v.message;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get(GET_DSPOBJ_AGE, i), OLD) << i;
  // Zeros differ from the expected 1 and 1, so an answer that wrote nothing would be noticed.
  int out[2] = {0, 0};
  EXPECT_EQ(get(GET_SEG_SIZES, addr(out)), 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 1);
  float out_len = 0;
  EXPECT_EQ(get(GET_LEN_SEGS, addr(&out_len)), 1);
  EXPECT_EQ(out_len, 1.0f);
  int out_type = 0;
  EXPECT_EQ(get(GET_ANALTYPE, addr(&out_type)), 1);
  EXPECT_EQ(out_type, -1);
  char name[80];
  EXPECT_EQ(get(GET_ANAL_FILENAME, addr(name)), 1);
  EXPECT_STREQ(name, "NoResultsFile");
  EXPECT_EQ(active_group_num, -1);
  EXPECT_EQ(active_cohsurf_num, -1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(GblStateTest, SetsAndGetsRoundTrip) {
  const int pairs[][2] = {{SET_ACTIVE_PAGE, GET_ACTIVE_PAGE}, {SET_HCHY_LEVEL, GET_HCHY_LEVEL},
                          {SET_SURFTYPE, GET_SURFTYPE},       {SET_NUM_SEGS, GET_NUM_SEGS},
                          {SET_SDV_OPT, GET_SDV_OPT},         {SET_SDV_BIAS, GET_SDV_BIAS},
                          {SET_ELEM_TYPE, GET_ELEM_TYPE},     {SET_DIAG_OPT, GET_DIAG_OPT},
                          {SET_INTERP_ORDER, GET_INTERP_ORDER}};
  for (const auto& p : pairs) {
    // The number is stored as given, without a range check: 17 comes back even as an element type
    // or a page.
    EXPECT_EQ(put(p[0], 17), 1);
    EXPECT_EQ(get(p[1]), 17) << p[0];
  }
  const int flags[][3] = {{SET_EMPTY_DATABASE, TST_EMPTY_DATABASE, CLR_EMPTY_DATABASE},
                          {SET_OPEN_MODEL, TST_OPEN_MODEL, CLR_OPEN_MODEL},
                          {SET_SHELL_TOPOLOGY, TST_SHELL_TOPOLOGY, CLR_SHELL_TOPOLOGY},
                          {SET_CHANGES_MADE, TST_CHANGES_MADE, CLR_CHANGES_MADE},
                          {SET_AIT_VALID, TST_AIT_VALID, CLR_AIT_VALID},
                          {SET_GEO_DNGEDGES, TST_GEO_DNGEDGES, CLR_GEO_DNGEDGES},
                          {SET_GEO_DNGFACES, TST_GEO_DNGFACES, CLR_GEO_DNGFACES},
                          {SET_SDM_DNGEDGES, TST_SDM_DNGEDGES, CLR_SDM_DNGEDGES},
                          {SET_SDM_DNGFACES, TST_SDM_DNGFACES, CLR_SDM_DNGFACES},
                          {SET_SRG_DNGEDGES, TST_SRG_DNGEDGES, CLR_SRG_DNGEDGES}};
  // The row order matters. The shell-topology row ends by clearing its flag, and only then do the
  // dangling-face rows follow; in a shell model their test would answer 0 although the flag is
  // set.
  for (const auto& f : flags) {
    EXPECT_EQ(put(f[0]), 1);
    EXPECT_EQ(get(f[1]), 1) << f[0];
    EXPECT_EQ(put(f[2]), 1);
    EXPECT_EQ(get(f[1]), 0) << f[2];
  }
  EXPECT_EQ(put(SET_DSPOBJ_AGE, 4, NEW), 1);
  EXPECT_EQ(get(GET_DSPOBJ_AGE, 4), NEW);
  // The neighbour of object 4 is still OLD, so each object has an age of its own.
  EXPECT_EQ(get(GET_DSPOBJ_AGE, 3), OLD);
  int sizes[2] = {2, 7};
  EXPECT_EQ(put(SET_SEG_SIZES, addr(sizes)), 1);
  int out[2] = {0, 0};
  get(GET_SEG_SIZES, addr(out));
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 7);
  float len = 0.125f, out_len = 0;
  EXPECT_EQ(put(SET_LEN_SEGS, addr(&len)), 1);
  get(GET_LEN_SEGS, addr(&out_len));
  // 0.125 is a power of two and so exact in a float, which allows comparing without a tolerance.
  EXPECT_EQ(out_len, 0.125f);
}

TEST_F(GblStateTest, AChangeInvalidatesTheAnalysisModel) {
  // The valid flag is set first, so the 0 after SET_CHANGES_MADE is an effect of that message and
  // not the default.
  put(SET_AIT_VALID);
  EXPECT_EQ(get(TST_AIT_VALID), 1);
  put(SET_CHANGES_MADE);
  EXPECT_EQ(get(TST_AIT_VALID), 0);
  EXPECT_EQ(get(TST_CHANGES_MADE), 1);
}

TEST_F(GblStateTest, DanglingFacesDoNotCountInAShellModel) {
  for (int set : {SET_GEO_DNGFACES, SET_SDM_DNGFACES}) put(set);
  // Shell topology masks the two face flags but does not clear them: they read 0 while it is on
  // and 1 again once it is off, without being set anew.
  put(SET_SHELL_TOPOLOGY);
  EXPECT_EQ(get(TST_GEO_DNGFACES), 0);
  EXPECT_EQ(get(TST_SDM_DNGFACES), 0);
  put(CLR_SHELL_TOPOLOGY);
  EXPECT_EQ(get(TST_GEO_DNGFACES), 1);
  EXPECT_EQ(get(TST_SDM_DNGFACES), 1);
}

TEST_F(GblStateTest, ResultsAreAvailableForTheStoredKindsOnly) {
  // Each pair is a type and the expected availability. Types 0, 1, 2 and 4 have results; -1, the
  // value after a reset, and 3 and 5 do not.
  const int kinds[][2] = {{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
  for (const auto& k : kinds) {
    int type = k[0];
    put(SET_ANALTYPE, addr(&type));
    EXPECT_EQ(get(TST_ANALRESULTS_AVAIL), k[1]) << k[0];
    // 99 is not among the types tried, so a getter that wrote nothing would fail. The type is kept
    // even when it has no results.
    int out = 99;
    get(GET_ANALTYPE, addr(&out));
    EXPECT_EQ(out, k[0]);
  }
}

TEST_F(GblStateTest, AnalysisFileNameKeeps79CharactersTerminated) {
  // 101 characters are cut to 79, exactly 79 fit whole, and the short and empty names come after
  // longer ones, so a leftover tail of the previous name would show.
  const std::string cases[] = {std::string(100, 'a') + "z", std::string(79, 'b'), "short.zamout", ""};
  for (const std::string& name : cases) {
    put(SET_ANAL_FILENAME, addr(name.c_str()));
    // One character larger than the 80 a caller provides. The longest name fills places 0 to 78
    // with its end mark at 79, and place 80 keeps its X as a guard.
    char out[81];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(get(GET_ANAL_FILENAME, addr(out)), 1);
    EXPECT_EQ(std::string(out), name.substr(0, 79));
    EXPECT_EQ(out[80], 'X');  // nothing beyond the caller's 80 characters
  }
}

TEST_F(GblStateTest, InvalidMessagesAnswerZeroWithOneReportAndChangeNothing) {
  // Taken from the gaps between the message groups and from beyond both ends. LAST_GBL_MESSG, 147,
  // marks the end of the range and is itself invalid, so the highest valid message is 146.
  const int invalid[] = {19, 24, 39, 46, 59, 66, 79, 83, 99, 110, 119, 124, 139, 147, 1000, -1};
  for (int m : invalid) {
    reports.clear();
    EXPECT_EQ(put(m, 1, 1), 0) << m;
    ASSERT_EQ(reports.size(), 1u) << m;
    EXPECT_NE(reports[0].find("INVALID_MESSAGE_ERR"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("gbl_kalvcurr : invalid message"), std::string::npos);
    EXPECT_NE(reports[0].find(std::to_string(m)), std::string::npos) << reports[0];
  }
  // Every invalid message was sent with arguments 1 and 1, so a stray store would show up in these
  // defaults.
  EXPECT_EQ(get(TST_EMPTY_DATABASE), 1);
  EXPECT_EQ(get(GET_NUM_SEGS), 4);
  EXPECT_EQ(get(TST_CHANGES_MADE), 0);
}

TEST_F(GblStateTest, DisplayIndexOutsideTheSevenObjectsAnswersZero) {
  // The valid indices are 0 to 6, so -1 and 7 are the nearest ones outside. The loop after this
  // checks that no refused store touched a real object.
  for (int i : {-1, 7, 100}) {
    EXPECT_EQ(put(SET_DSPOBJ_AGE, i, NEW), 0) << i;
    EXPECT_EQ(get(GET_DSPOBJ_AGE, i), 0) << i;
  }
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get(GET_DSPOBJ_AGE, i), OLD);
}

TEST_F(GblStateTest, EveryResetMakesAFreshAnalysisObjectAndFreesExactlyTheOldOne) {
  ASSERT_TRUE(AitAOExists());
  // The handle is kept across the reset: OdcObjectAddress answers null for a freed object, so it
  // can still be asked about afterwards.
  OdcObject first = AitAO();
  ASSERT_NE(OdcObjectAddress(first), nullptr);
  // A tag of 9 marks the old object, so the 0 read from the second one shows that nothing was
  // carried over.
  OdcSendMsg(first, "setFsTag", 9);
  // An unrelated object of the same class must survive the reset.
  OdcObject other = OdcNewObject(sizeof(AnalSTAGSRec));
  gbl_kalvreset();
  OdcObject second = AitAO();
  EXPECT_EQ(OdcObjectAddress(first), nullptr);
  ASSERT_NE(OdcObjectAddress(second), nullptr);
  EXPECT_NE(OdcObjectAddress(other), nullptr);
  EXPECT_EQ(OdcSendMsg(second, "fsTag"), 0);
  AnalysisRec* rec = AitAnalysisRec(second);
  EXPECT_STREQ(rec->anl.fs_model, "NoResultsFile");
  EXPECT_EQ(rec->anl.my_type, aoSTAGS);
  EXPECT_EQ(OdcSendMsg(second, "isMemberOf", OdcPtrArg(AnalSTAGSClass)), 1);
  // The reset frees only the analysis object it owns, so the test has to free this one itself.
  OdcFreeObject(other);
}

TEST_F(GblStateTest, ResetEmptiesTheModelAndInitTiesTheTopologyToTheDispatcher) {
  // The topology code reports its changes through this pointer. Sending a message through it and
  // reading the flag with get shows that both reach the same state.
  EXPECT_EQ(red_kalvcurr, &gbl_kalvcurr);
  red_kalvcurr(SET_CHANGES_MADE, 0, 0);
  EXPECT_EQ(get(TST_CHANGES_MADE), 1);
  gbl_kalvreset();
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(get(TST_CHANGES_MADE), 0);
}

}  // namespace
