// The point list dialog answered headless, and the point file reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_points.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_points.h"
#include "support/tmpdir.h"

namespace {

// Owns the count and array that the dialog reads and rewrites through their addresses. The
// destructor releases pts with utl_free, so a test that fills pts itself must allocate it with
// utl_calloc, and a copy of this struct would free the same array twice.
struct Points {
  int count = 0;
  DgbCoordinates* pts = nullptr;
  ~Points() {
    if (pts) utl_free(pts);
  }
  // Turns the array into nested vectors so that one EXPECT_EQ compares count, order and values
  // together.
  std::vector<std::vector<float>> list() const {
    std::vector<std::vector<float>> out;
    for (int k = 0; k < count; ++k) out.push_back({pts[k].x, pts[k].y, pts[k].z});
    return out;
  }
};

// The sheet keeps its rows from one call to the next, so the constructor runs the dialog once with
// Clear and Cancel. Answers are queued before the blocking call that takes them.
struct Fresh {
  Fresh() {
    DgbAnswerClear();
    UgnClearFileBoxNames();
    // Start from an empty list.
    Points p;
    DgbAnswerButton("Clear");
    DgbAnswerButton("Cancel");
    DgbBlockingAddPoints(&p.count, &p.pts);
  }
  // An answer still queued means that the dialog closed earlier than the test expected. The queue
  // is emptied so that the next test does not inherit it.
  ~Fresh() {
    EXPECT_EQ(DgbAnswersLeft(), 0);
    DgbAnswerClear();
  }
};

using List = std::vector<std::vector<float>>;

TEST(DgbAddPoints, ImportSkipsLinesThatAreNoPoint) {
  Fresh fresh;
  kt::TempDir dir;
  // Of the four lines, the comment and the words are skipped. The 400 blanks push 4 5 6 far into
  // its line, so a reader that cut long lines short would lose the third point.
  const std::string path = dir.write(
      "pts.txt", "# x y z of the front\n0 0 0\n1.5 2 -3\nnot a point\n" + std::string(400, ' ') +
                     "4 5 6\n");
  UgnSetFileBoxName(path.c_str());
  Points p;
  DgbAnswerButton("Import");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAddPoints(&p.count, &p.pts), 1);
  EXPECT_EQ(p.list(), (List{{0, 0, 0}, {1.5f, 2, -3}, {4, 5, 6}}));
}

TEST(DgbAddPoints, EntryFieldsRowsAndDelete) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    List expect;
  } cases[] = {
      {"empty sheet, entry fields give the point",
       [] {
         // Items 5, 6 and 7 are the x, y and z entry fields. Add is not pressed here: Accept
         // itself takes the completed fields as a point.
         DgbAnswerItem(5, "1");
         DgbAnswerItem(6, "2");
         DgbAnswerItem(7, "3");
       },
       {{1, 2, 3}}},
      {"add with an empty y field adds nothing; the row of x and y is not handed back",
       [] {
         DgbAnswerItem(5, "1");
         DgbAnswerItem(7, "3");
         DgbAnswerButton("Add");
         // The arguments are sheet item, row, column and text, with rows and columns counted from
         // 1. Row 2 gets no z and is dropped, while row 3 is complete.
         DgbAnswerCell(1, 2, 1, "7");
         DgbAnswerCell(1, 2, 2, "8");
         DgbAnswerCell(1, 3, 1, "9");
         DgbAnswerCell(1, 3, 2, "9");
         DgbAnswerCell(1, 3, 3, "9");
       },
       {{9, 9, 9}}},
      {"add copies the fields into the first incomplete row",
       [] {
         DgbAnswerCell(1, 1, 1, "5");
         DgbAnswerCell(1, 1, 2, "5");
         DgbAnswerCell(1, 1, 3, "5");
         DgbAnswerItem(5, "1");
         // Text that is no number counts as 0, unlike an empty field, which blocks the Add. Row 1
         // is full, so 1 0 3 goes to row 2, and the later Accept does not add it again.
         DgbAnswerItem(6, "x");
         DgbAnswerItem(7, "3");
         DgbAnswerButton("Add");
       },
       {{5, 5, 5}, {1, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh fresh;
    Points p;
    // Must follow Fresh, whose constructor empties the answer queue.
    c.answer();
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingAddPoints(&p.count, &p.pts), 1);
    EXPECT_EQ(p.list(), c.expect);
  }
}

TEST(DgbAddPoints, CallersPointsRefillDeleteAndCancel) {
  Fresh fresh;
  Points p;
  p.count = 2;
  p.pts = (DgbCoordinates*)utl_calloc(2, sizeof(DgbCoordinates));
  p.pts[0] = {1, 1, 1};
  p.pts[1] = {2, 2, 2};
  DgbCoordinates* before = p.pts;
  // Cancel leaves count and array.
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingAddPoints(&p.count, &p.pts), 0);
  EXPECT_EQ(p.pts, before);
  EXPECT_EQ(p.count, 2);
  // Delete empties the highlighted row: after the fill that is the new
  // third row, so nothing goes; the fields add a third point.
  DgbAnswerButton("Delete");
  DgbAnswerItem(5, "3");
  DgbAnswerItem(6, "3");
  DgbAnswerItem(7, "3");
  DgbAnswerButton("Add");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAddPoints(&p.count, &p.pts), 1);
  EXPECT_EQ(p.list(), (List{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
  // With no points passed the sheet keeps the last list.
  Points q;
  // q has no array and a count of 0, so the three points can come only from the sheet's memory of
  // the previous call.
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAddPoints(&q.count, &q.pts), 1);
  EXPECT_EQ(q.count, 3);
}

TEST(DgbAddPoints, AnEmptyStartDropsTheLastList) {
  Fresh fresh;
  Points p;
  for (int c = 1; c <= 3; ++c) DgbAnswerCell(1, 1, c, "4");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAddPoints(&p.count, &p.pts), 1);
  ASSERT_EQ(p.count, 1);
  // Asked for an empty list, the sheet shows no rows: Accept hands back none.
  Points q;
  DgbAnswerButton("Accept");
  // DgbEmptyList makes a call without points start from no rows instead of the remembered 4 4 4.
  ASSERT_EQ(DgbBlockingAddPoints(&q.count, &q.pts, DgbEmptyList), 1);
  EXPECT_EQ(q.count, 0);
  // The caller's points still fill the list.
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAddPoints(&p.count, &p.pts, DgbEmptyList), 1);
  EXPECT_EQ(p.list(), (List{{4, 4, 4}}));
}

TEST(UtlReadPoints, SkipOrStopAtABadLine) {
  kt::TempDir dir;
  // The first number has 1000 digits. The line must still count as one point, neither split nor
  // refused; its value is not checked.
  const std::string long_line = std::string(1000, '1') + " 2 3\n";
  // With stop false a bad line is passed over; with stop true it ends the reading, but the points
  // before it still count: 1 2 3, then 4 5, gives 1.
  struct Case {
    std::string text;
    bool stop;
    int expect;
  } cases[] = {
      {"1 2 3\n4 5 6\n", false, 2},
      {"header\n1 2 3\n4 5\n7 8 9\n", false, 2},
      {"1 2 3\n4 5\n7 8 9\n", true, 1},
      {long_line + "1 2 3", false, 2},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<float> xyz;
    std::string err;
    EXPECT_EQ(utl_read_points(dir.write("p", c.text).c_str(), c.stop, &xyz, &err), c.expect)
        << c.text.substr(0, 20);
    // Three floats per point, so a rejected line such as 4 5 must leave no partial values behind.
    EXPECT_EQ(xyz.size(), size_t(3 * c.expect));
  }
  std::vector<float> xyz;
  std::string err;
  // A file that cannot be opened answers -1, distinct from the 0 of an empty file, and the message
  // names the path.
  EXPECT_EQ(utl_read_points(dir.file("missing").c_str(), false, &xyz, &err), -1);
  EXPECT_NE(err.find("missing"), std::string::npos);
}

}  // namespace
