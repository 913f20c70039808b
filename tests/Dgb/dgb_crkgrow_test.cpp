// The crack option dialogs and the front-fit dialog answered headless:
// what Accept stores, what Cancel leaves, the piece sheet and its check,
// and the shell crack's recalculation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_crkgrow.h"
#include "Dgb/dgb_crksif.h"
#include "Dgb/dgb_hook.h"
#include "dgb_testing.h"
#include "Dgb/dgb_shellcrk.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/echo_state.h"

namespace {

// Also drops the front-fit helpers a test set.
struct Fresh : dgb_test::Fresh {
  ~Fresh() { DgbSetPolyHelpers(nullptr, nullptr); }
};

using kt::echoed;

// A front-fit record as the crack keeps it: its pieces on the program heap.
struct PolyRec {
  DgbPoly p{};
  explicit PolyRec(int num_points) {
    p.poly_type = 1;
    p.fixed_order = 2;
    p.use_fit = 1;
    p.user_poly.num_points = num_points;
  }
  ~PolyRec() {
    if (p.user_poly.num_pts) utl_free(p.user_poly.num_pts);
    if (p.user_poly.order) utl_free(p.user_poly.order);
  }
  std::vector<std::pair<int, int>> pieces() const {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < p.user_poly.num_pieces; ++i)
      v.push_back({p.user_poly.num_pts[i], p.user_poly.order[i]});
    return v;
  }
};

// Chooses "user defined" and lists the pieces (blank cells stay blank).
void answer_pieces(const std::vector<std::pair<const char*, const char*>>& rows) {
  DgbAnswerItem(1, "2");
  for (size_t r = 0; r < rows.size(); ++r) {
    DgbAnswerCell(3, int(r) + 1, 1, rows[r].first);
    DgbAnswerCell(3, int(r) + 1, 2, rows[r].second);
  }
  DgbAnswerButton("Accept");
}

TEST(DgbPolyDialog, PiecesMustCoverTheFrontPoints) {
  struct Case {
    int num_points;
    int want;
    const char* out;
  };
  const Case cases[] = {
      {24, 1, ""},
      {25, 0,
       "Number of user defined points (24) is inconsistent with\n"
       " number of crack front subdivisions (25) \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num_points);
    Fresh fresh;
    PolyRec rec(c.num_points);
    int got = -1;
    const std::string out = echoed([&] {
      // The third row has no order and is ignored.
      answer_pieces({{"10", "3"}, {"14", "2"}, {"5", ""}});
      DgbAnswerButton("Accept");
      got = DgbBlockingPoly(&rec.p);
    });
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(rec.p.poly_type, 2);
    EXPECT_EQ(rec.pieces(), (std::vector<std::pair<int, int>>{{10, 3}, {14, 2}}));
  }
}

TEST(DgbPolyDialog, SheetShowsThePiecesAndCancelKeepsTheTotal) {
  Fresh fresh;
  PolyRec rec(24);
  answer_pieces({{"10", "3"}, {"14", "2"}});
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingPoly(&rec.p), 1);
  // Reopened: the sheet shows the record's pieces; cancelling it keeps the
  // pieces and the total of the last accepted sheet.
  DgbJournalClear();
  DgbAnswerItem(1, "2");
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingPoly(&rec.p), 1);
  EXPECT_NE(DgbJournal().find("  [2] 24\n"), std::string::npos) << DgbJournal();
  // Taking the pieces as shown keeps them.
  DgbAnswerItem(1, "2");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingPoly(&rec.p), 1);
  EXPECT_EQ(rec.pieces(), (std::vector<std::pair<int, int>>{{10, 3}, {14, 2}}));
  // "single" after a sheet keeps the pieces and checks nothing.
  rec.p.user_poly.num_points = 99;
  DgbAnswerItem(1, "0");
  DgbAnswerItem(3, "4");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingPoly(&rec.p), 1);
  EXPECT_EQ(rec.p.poly_type, 0);
  EXPECT_EQ(rec.p.fixed_order, 4);
  EXPECT_EQ(rec.p.user_poly.num_pieces, 2);
}

std::vector<DgbPoly> calculated;
int record_fit(DgbPoly* p) {
  calculated.push_back(*p);
  return 1;
}
int saves = 0;
int record_save(DgbPoly*) {
  ++saves;
  return 0;
}

TEST(DgbPolyDialog, CalculateAndSaveUseTheShownValuesAndKeepTheDialogUp) {
  Fresh fresh;
  calculated.clear();
  saves = 0;
  DgbSetPolyHelpers(record_fit, record_save);
  PolyRec rec(10);
  DgbAnswerItem(3, "5");
  DgbAnswerButton("Calculate");
  DgbAnswerItem(5, "1");
  DgbAnswerButton("Save");
  DgbAnswerButton("Zoom Out");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingPoly(&rec.p), 0);
  ASSERT_EQ(calculated.size(), 2u);
  EXPECT_EQ(calculated[0].fixed_order, 5);
  EXPECT_EQ(calculated[0].edge_division, 0);
  EXPECT_EQ(calculated[1].edge_division, 1);
  EXPECT_EQ(saves, 1);
}

TEST(DgbCrkFileDialog, TogglesAreBitsAndLongNamesAreRefused) {
  Fresh fresh;
  DgbCrkFile rec{};
  std::strcpy(rec.file_name, "plate_crk_1_frt_0.info");
  rec.save_data = 0xffff;
  DgbAnswerItem(3, "17");  // the first and the fifth toggle
  DgbAnswerItem(2, "other.info");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCrkFile(&rec), 1);
  EXPECT_EQ(rec.save_data, 17);
  EXPECT_STREQ(rec.file_name, "other.info");
  EXPECT_STREQ(DgbCrkFileShown()->file_name, "plate_crk_1_frt_0.info");

  const std::string long_name(300, 'a');
  DgbAnswerItem(2, long_name.c_str());
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingCrkFile(&rec), 0);
  EXPECT_STREQ(rec.file_name, "other.info");
  DgbAnswerItem(3, "0");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingCrkFile(&rec), 0);
  EXPECT_EQ(rec.save_data, 17);
}

TEST(DgbCrkModelDialogs, AnswersReachTheRecordsCancelLeavesThem) {
  Fresh fresh;
  DgbCrkModel model{0, 0};
  const DgbCrkModel want_model{4, 2};
  DgbSetCrkModelAnswer(1, &want_model);
  ASSERT_EQ(DgbBlockingCrkModel(&model), 1);
  EXPECT_EQ(model.dir_model, 4);
  EXPECT_EQ(model.ext_model, 2);
  DgbSetCrkModelAnswer(0, nullptr);
  EXPECT_EQ(DgbBlockingCrkModel(&model), 0);
  EXPECT_EQ(DgbCrkModelShown()->dir_model, 4);

  // min_ext is carried, not shown.
  DgbCrkExtPOW pow{1, 1, 0.25f};
  const DgbCrkExtPOW want_pow{0.05f, 2.5f, 9.0f};
  DgbSetCrkExtPOWAnswer(1, &want_pow);
  ASSERT_EQ(DgbBlockingCrkExtPOW(&pow), 1);
  EXPECT_EQ(pow.max_da, 0.05f);
  EXPECT_EQ(pow.pow_b, 2.5f);
  EXPECT_EQ(pow.min_ext, 0.25f);

  DgbCrkExtK1c k1c{1, 1, 1, 0.5f};
  const DgbCrkExtK1c want_k1c{0.2f, 1.5f, 0.9f, 0};
  DgbSetCrkExtK1cAnswer(1, &want_k1c);
  ASSERT_EQ(DgbBlockingCrkExtK1c(&k1c), 1);
  EXPECT_EQ(k1c.ext_a, 0.2f);
  EXPECT_EQ(k1c.pow_b, 1.5f);
  EXPECT_EQ(k1c.mul_c, 0.9f);
  EXPECT_EQ(k1c.min_ext, 0.5f);

  DgbCrkExtKEff keff{1, 1, 1, 1, 0};
  const DgbCrkExtKEff want_keff{0.5f, 2.0f, 4.0f, 9.0f, 0};
  DgbSetCrkExtKEffAnswer(1, &want_keff);
  ASSERT_EQ(DgbBlockingCrkExtKEff(&keff), 1);
  EXPECT_EQ(keff.F2, 4.0f);
  EXPECT_EQ(keff.F3, 9.0f);
  DgbAnswerItem(9, "7");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingCrkExtKEff(&keff), 0);
  EXPECT_EQ(keff.F2, 4.0f);
}

TEST(DgbCrkSIFOptDialog, TogglesFieldsAndCancel) {
  Fresh fresh;
  DgbCrkOpt opt{1, 24, 1, 0, 0, 1, 0};
  DgbAnswerItem(1, "0");
  DgbAnswerItem(3, "12");
  DgbAnswerItem(6, "1");
  DgbAnswerItem(9, "2");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCrkSIFOpt(&opt), 1);
  const DgbCrkOpt want{0, 12, 1, 0, 1, 1, 2};
  EXPECT_EQ(std::memcmp(&opt, &want, sizeof opt), 0);
  DgbAnswerItem(3, "99");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingCrkSIFOpt(&opt), 0);
  EXPECT_EQ(std::memcmp(&opt, &want, sizeof opt), 0);
}

void recalc_angle(DgbShellCrkProp* p) { p->prop_angle = p->rc * 10.0f; }

TEST(DgbShellCrkDialog, RecalculateThenCancelKeepsTheRecalculation) {
  Fresh fresh;
  DgbShellCrkProp prop{};
  prop.nexp = 2.0f;
  prop.crack_inc = 1.0f;
  DgbAnswerItem(12, "3");  // rc
  DgbAnswerButton("Recalculate Angle");
  DgbAnswerItem(22, "0.5");  // the increment, not taken: cancelled
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingShellCrk(&prop, recalc_angle), 0);
  EXPECT_EQ(prop.rc, 3.0f);
  EXPECT_EQ(prop.prop_angle, 30.0f);
  EXPECT_EQ(prop.crack_inc, 1.0f);
  // The recalculated values are shown again: Accept after a recalculation
  // stores them, not the values first shown.
  DgbAnswerItem(12, "4");
  DgbAnswerButton("Recalculate Angle");
  DgbAnswerItem(22, "0.5");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingShellCrk(&prop, recalc_angle), 1);
  EXPECT_EQ(prop.prop_angle, 40.0f);
  EXPECT_EQ(prop.crack_inc, 0.5f);
}

}  // namespace

namespace {

TEST(DgbCrkOptionDialogs, MIntegralAndRegionOptions) {
  Fresh fresh;
  DgbCrkMIntOpt mint{2, 0, 0};
  DgbAnswerItem(2, "4");
  DgbAnswerItem(3, "1");
  DgbAnswerItem(5, "2");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCrkMIntOpt(&mint), 1);
  EXPECT_EQ(mint.num_rings, 4);
  EXPECT_EQ(mint.plt, 1);
  EXPECT_EQ(mint.end_opt, 2);

  // The rings around the front are shown only: even a value put into the
  // field does not reach the record.
  DgbCrkReg reg{0.5f, 0, 2, 1, 3, 4, 1};
  DgbJournalClear();
  DgbAnswerItem(2, "0.75");
  DgbAnswerItem(3, "1");
  DgbAnswerItem(8, "9");
  DgbAnswerItem(10, "6");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingCrkReg(&reg), 1);
  EXPECT_NE(DgbJournal().find("  [8] 3\n"), std::string::npos) << DgbJournal();
  EXPECT_EQ(reg.radius, 0.75f);
  EXPECT_EQ(reg.chop_ends, 1);
  EXPECT_EQ(reg.num_rings_around, 3);
  EXPECT_EQ(reg.num_rings_along, 6);
  EXPECT_EQ(reg.mesh_volume, 1);
  DgbAnswerItem(2, "5");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingCrkReg(&reg), 0);
  EXPECT_EQ(reg.radius, 0.75f);
}

}  // namespace
