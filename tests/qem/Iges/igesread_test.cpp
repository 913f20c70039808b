// The IGES reader: records, global delimiters, Hollerith texts, numbers,
// the directory, dispatch, matrices, progress and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "iges_testing.h"
#include "qem/Iges/igesparse.h"

namespace {

using iges_test::Entity;
using iges_test::File;

// Everything one read delivered: copies of the records by type, in order.
struct Delivered {
  // The one list that notes every delivery, so it also shows types that have no list of their own
  // below.
  std::vector<std::pair<int, int>> order;  // (type, directory index)
  std::vector<IgesLineDataRec> lines;
  std::vector<IgesCircArcDataRec> arcs;
  std::vector<IgesPointDataRec> points;
  std::vector<IgesSurfRevDataRec> revs;
  std::vector<std::vector<int>> composites;
  std::vector<std::vector<double>> knots;
  std::vector<int> progress;
};

// The directory index is taken from the first int of the record whatever its type, so a type may
// be added to kTypes only if its record begins with that field. Types without a case leave just
// their entry in order.
void Collect(int type, void* data, void* record) {
  auto* d = static_cast<Delivered*>(data);
  d->order.push_back({type, *static_cast<int*>(record)});
  switch (type) {
    case 110: d->lines.push_back(*static_cast<IgesLineDataRec*>(record)); break;
    case 100: d->arcs.push_back(*static_cast<IgesCircArcDataRec*>(record)); break;
    case 116: d->points.push_back(*static_cast<IgesPointDataRec*>(record)); break;
    case 120: d->revs.push_back(*static_cast<IgesSurfRevDataRec*>(record)); break;
    case 102: {
      auto* r = static_cast<IgesCompCrvDataRec*>(record);
      // The indices are copied out one by one, so the tests do not depend on how long the reader
      // keeps the record's array.
      d->composites.emplace_back(r->entities, r->entities + r->num_entities);
      break;
    }
    case 126: {
      auto* r = static_cast<IgesBSplCrvDataRec*>(record);
      // The knot count is not stored in the record but follows from it as k + m + 2, for example 3
      // + 3 + 2 = 8.
      d->knots.emplace_back(r->T, r->T + r->k + r->m + 2);
      break;
    }
    default: break;
  }
}

void Progress(void* data, int pct) { static_cast<Delivered*>(data)->progress.push_back(pct); }

const int kTypes[] = {100, 102, 108, 110, 116, 120, 124, 126, 142, 144, 406, 502};

// One complete read of a text held in memory. The constructor calls the reader's steps in their
// required order and keeps the results; the value -1 in global or params means that the step was
// not reached.
struct Read {
  Delivered got;
  IgesFileDataRec fd{};
  std::string out;
  int global = -1;
  int params = -1;
  explicit Read(const std::string& text, bool with_progress = false) {
    // Messages have to go to stdout, where the capture below collects them for out.
    print_echo = 1;
    echo_file = nullptr;
    for (int t : kTypes) IgesRegisterHandler(t, Collect, &got);
    IgesRegisterProgress(with_progress ? Progress : nullptr, &got);
    // fmemopen wants a buffer it may write to, and text is const.
    std::string copy = text;
    FILE* fp = fmemopen(copy.data(), copy.size(), "r");
    // A record is 80 characters, plus the terminating null.
    char line[81];
    testing::internal::CaptureStdout();
    IgesBeginFile("t.igs");
    // The first record is read ahead, since the section readers share line and carry on from the
    // record it holds.
    IgesReadLine(fp, line);
    IgesReadStartLines(fp, line, &fd);
    global = IgesReadGlobalLines(fp, line, &fd);
    // After a bad global section the delimiters are unknown, so neither the directory nor the
    // parameters are read.
    if (global) {
      IgesReadDirectory(fp, line, &fd);
      params = IgesProcessParameters(fp, line, &fd);
    }
    out = testing::internal::GetCapturedStdout();
    std::fclose(fp);
    // Registrations outlast this object and point at its got, so they are taken back before the
    // next read.
    for (int t : kTypes) IgesRegisterHandler(t, nullptr, nullptr);
    IgesRegisterProgress(nullptr, nullptr);
  }
  // The strings in fd belong to the reader's allocation and are read by the tests, so they are
  // released only here.
  ~Read() { IgesFreeFileData(&fd); }
};

TEST(IgesRead, GlobalSectionFields) {
  Read r(File({{110, "110,0.,0.,0.,1.,2.,3.;"}}));
  ASSERT_EQ(r.global, 1);
  EXPECT_EQ(r.fd.num_start_lines, 1);
  EXPECT_EQ(std::string(r.fd.start_lines[0]).substr(0, 25), "hand-written IGES fixture");
  // A start line keeps all 72 data columns, trailing blanks included.
  EXPECT_EQ(std::string(r.fd.start_lines[0]).size(), 72u);
  EXPECT_EQ(r.fd.param_delimiter, ',');
  EXPECT_EQ(r.fd.record_delimiter, ';');
  EXPECT_STREQ(r.fd.product_id_send, "SEND");
  EXPECT_STREQ(r.fd.system_id, "HANDS");
  EXPECT_EQ(r.fd.double_sig_digits, 15);
  EXPECT_STREQ(r.fd.units_name, "MM");
  EXPECT_DOUBLE_EQ(r.fd.min_resolution, 1e-6);
  EXPECT_STREQ(r.fd.author_org, "org");
  EXPECT_EQ(r.fd.iges_version, 11);
  EXPECT_STREQ(r.fd.model_date, "261213.120000");
  EXPECT_EQ(r.fd.num_entities, 1);
  ASSERT_EQ(r.got.lines.size(), 1u);
}

TEST(IgesRead, GlobalDelimiterForms) {
  struct Case {
    std::string head;
    int result;
    char pd, rd;
  } cases[] = {
      {",,", 1, ',', ';'},
      {"1H,,1H;,", 1, ',', ';'},
      {",1H;,", 1, ',', ';'},
      {"1H||1H#|", 1, '|', '#'},
      {" ,,", 0, 0, 0},
      {"X,,", 0, 0, 0},
  };
  // The heads cover both delimiters defaulted, both given, only the first defaulted, and two other
  // characters; a leading blank or a field that is no Hollerith text is refused.
  for (const Case& c : cases) {
    std::string rest = "4HSEND,6Hb.iges,5HHANDS,3H1.0,32,38,6,308,15,4HRECV,1.,2,2HMM,1,0.1,"
                       "13H261213.120000,2.5D-3,100.,6Hauthor,3Horg,11,0,4H2612;";
    std::string line = "110,0.,0.,0.,1.0D1,2.,3.;";
    // New delimiters hold for the parameter section too, so the entity is rewritten along with the
    // global fields.
    if (c.pd == '|') {
      for (char& ch : rest) {
        if (ch == ',') ch = '|';
        if (ch == ';') ch = '#';
      }
      for (char& ch : line) {
        if (ch == ',') ch = '|';
        if (ch == ';') ch = '#';
      }
    }
    Read r(File({{110, line}}, c.head + rest));
    SCOPED_TRACE(c.head);
    ASSERT_EQ(r.global, c.result);
    if (!c.result) continue;
    EXPECT_EQ(r.fd.param_delimiter, c.pd);
    EXPECT_EQ(r.fd.record_delimiter, c.rd);
    EXPECT_DOUBLE_EQ(r.fd.min_resolution, 2.5e-3);
    // The model date is the last global field, so finding it shows that every field before it was
    // split correctly.
    EXPECT_STREQ(r.fd.model_date, "2612");
    ASSERT_EQ(r.got.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(r.got.lines[0].p2[0], 10.0);
  }
}

TEST(IgesRead, HollerithFromColumn65ContinuesOnNextRecord) {
  // 64 characters of parameters, then a 14-character string from column 65.
  std::string g = ",,4HSEND,,5HHANDS,3H1.0,32,38,6,308,15,4HRECV,1.,2,2HMM,1,0.1,";
  // The padding goes in after the two defaulted delimiters, which also shows that blanks before a
  // Hollerith count are skipped.
  g.insert(2, 64 - g.size(), ' ');
  ASSERT_EQ(g.size(), 64u);
  // "14H" and "abcde" fill columns 65 to 72; the other nine characters open the next record. The
  // section letter and number in columns 73 to 80 must not get into the text.
  std::string text = iges_test::Record("hand-written", 'S', 1) + "\n" +
                     iges_test::Record(g + "14Habcde", 'G', 1) + "\n" +
                     iges_test::Record("fghijklmn,1.E-06,100.,6Hauthor,3Horg,11,0,4H2612;", 'G', 2) +
                     "\n" + iges_test::Record("", 'T', 1) + "\n";
  Read r(text);
  ASSERT_EQ(r.global, 1);
  EXPECT_STREQ(r.fd.file_date, "abcdefghijklmn");
  EXPECT_DOUBLE_EQ(r.fd.min_resolution, 1e-6);
}

TEST(IgesRead, LineEndsAreNoRecordBoundaries) {
  const std::vector<Entity> ents = {{110, "110,1.,2.,3.,1.0D1,5.5E1,-2.5d-1;"},
                                    {116, "116,4.,5.,6.,0;"}};
  for (const char* eol : {"\n", "\r\n", ""}) {
    SCOPED_TRACE(std::string("eol size ") + std::to_string(std::strlen(eol)));
    Read r(File(ents, iges_test::DefaultGlobal(), eol));
    ASSERT_EQ(r.got.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(r.got.lines[0].p1[2], 3.0);
    EXPECT_DOUBLE_EQ(r.got.lines[0].p2[0], 10.0);
    EXPECT_DOUBLE_EQ(r.got.lines[0].p2[1], 55.0);
    EXPECT_DOUBLE_EQ(r.got.lines[0].p2[2], -0.25);
    ASSERT_EQ(r.got.points.size(), 1u);
    // directory_entry is the index counted from 0, while intern_num is the pointer as the file
    // writes it: 2 * 1 + 1 = 3.
    EXPECT_EQ(r.got.points[0].directory_entry, 1);
    EXPECT_EQ(r.got.points[0].intern_num, 3);
  }
  // Trailing blanks stripped: the records run out of step and nothing
  // sensible is delivered.
  std::string text = File(ents);
  std::string stripped;
  size_t start = 0;
  while (start < text.size()) {
    size_t e = text.find('\n', start);
    std::string l = text.substr(start, e - start);
    std::string data = l.substr(0, 72);
    // For an all-blank record find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // field is erased.
    data.erase(data.find_last_not_of(' ') + 1);
    stripped += data + l.substr(72) + "\n";
    start = e + 1;
  }
  Read bad(stripped);
  EXPECT_TRUE(bad.got.lines.empty());
}

TEST(IgesRead, DirectoryFieldsAreFixedColumns) {
  Entity e{100, "100,0.,0.,0.,1.,0.,0.,1.;", 0, 3, "ARC1"};
  Read r(File({e}));
  ASSERT_EQ(r.fd.num_entities, 1);
  const IgesDirEntryRec& d = r.fd.entity_dir[0];
  EXPECT_EQ(d.type_number, 100);
  EXPECT_EQ(d.param_ptr, 1);
  EXPECT_EQ(d.trans_mtx, 0);  // a blank field is 0, not the next field's digits
  EXPECT_EQ(d.status_number, 0);
  EXPECT_EQ(d.entity_type, 100);
  EXPECT_EQ(d.parameter_line_count, 1);
  EXPECT_EQ(d.form_number, 3);
  // The label keeps its full field width of eight, padded with blanks.
  EXPECT_STREQ(d.entity_label, "ARC1    ");
}

TEST(IgesRead, ArcFlagsAndModelPoints) {
  struct Case {
    const char* params;
    int flag;
    // The expected t3 is the arc's end for flags 0 and 1. For a half circle (180) and a full one
    // (2) it is the point a quarter turn past the start, because there the end lies on a line with
    // the centre or on the start itself.
    double t3[3];
  } cases[] = {
      {"100,0.,0.,0.,1.,0.,-1.,0.;", 180, {0, 1, 0}},
      {"100,0.,0.,0.,1.,0.,1.,0.;", 2, {0, 1, 0}},
      {"100,0.,0.,0.,1.,0.,0.,1.;", 0, {0, 1, 0}},
      {"100,0.,0.,0.,1.,0.,0.,-1.;", 1, {0, -1, 0}},
      {"100,5.,1.,2.,3.,2.,1.,4.;", 0, {1, 4, 5}},
  };
  std::vector<Entity> ents;
  for (const Case& c : cases) ents.push_back({100, c.params});
  Read r(File(ents));
  ASSERT_EQ(r.got.arcs.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].params);
    const IgesCircArcDataRec& a = r.got.arcs[i];
    EXPECT_EQ(a.flag, cases[i].flag);
    // t1 is the centre lifted to the arc's height z; t2 is the start and t3 is described above.
    EXPECT_DOUBLE_EQ(a.t1[0], a.p1[0]);
    EXPECT_DOUBLE_EQ(a.t1[1], a.p1[1]);
    EXPECT_DOUBLE_EQ(a.t1[2], a.z);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(a.t3[k], cases[i].t3[k]);
  }
  EXPECT_DOUBLE_EQ(r.got.arcs[4].t2[2], 5.0);
}

// A matrix turning a quarter about z and moving by (10, 20, 30).
const char* kQuarterTurn = "124,0.,-1.,0.,10.,1.,0.,0.,20.,0.,0.,1.,30.;";

TEST(IgesRead, MatricesApplyBeforeAndAfterTheirUsers) {
  // Arc 1 uses the matrix written after it (directory pointer 5); arc 2
  // (pointer 3) has none; a line with a matrix is handed on untransformed.
  Read r(File({{100, "100,0.,1.,0.,2.,0.,1.,1.;", 5},
               {100, "100,0.,1.,0.,2.,0.,1.,1.;"},
               {124, kQuarterTurn},
               {110, "110,0.,0.,0.,1.,1.,1.;", 5},
               {120, "120,7,9,0.,1.;", 5}}));
  ASSERT_EQ(r.got.arcs.size(), 2u);
  const IgesCircArcDataRec& moved = r.got.arcs[0];
  // The centre (1, 0, 0) turns to (0, 1, 0) and moves to (10, 21, 30). The start (2, 0, 0) goes to
  // (10, 22, 30) in the same way.
  EXPECT_DOUBLE_EQ(moved.t1[0], 10.0);
  EXPECT_DOUBLE_EQ(moved.t1[1], 21.0);
  EXPECT_DOUBLE_EQ(moved.t1[2], 30.0);
  EXPECT_DOUBLE_EQ(moved.t2[0], 10.0);
  EXPECT_DOUBLE_EQ(moved.t2[1], 22.0);
  const IgesCircArcDataRec& plain = r.got.arcs[1];
  EXPECT_DOUBLE_EQ(plain.t2[0], 2.0);
  EXPECT_DOUBLE_EQ(plain.t2[1], 0.0);
  // The message gives the type, the directory pointer and the index: the line is the fourth
  // entity, pointer 7, index 3.
  EXPECT_NE(r.out.find("Untransformed Entity : 110 7 3\n"), std::string::npos) << r.out;
  ASSERT_EQ(r.got.lines.size(), 1u);
  ASSERT_EQ(r.got.revs.size(), 1u);
  // A surface of revolution carries the matrix in its record, leaving it to the handler to apply.
  EXPECT_DOUBLE_EQ(r.got.revs[0].r[0][1], -1.0);
  EXPECT_DOUBLE_EQ(r.got.revs[0].t[2], 30.0);
  EXPECT_EQ(r.got.revs[0].line, 3);
  EXPECT_EQ(r.got.revs[0].curve, 4);
}

TEST(IgesRead, SecondFileDoesNotReuseMatrices) {
  Read first(File({{124, kQuarterTurn}, {100, "100,0.,1.,0.,2.,0.,1.,1.;", 1}}));
  ASSERT_EQ(first.got.arcs.size(), 1u);
  // Pointer 1 is now the arc itself. A matrix kept from the first file under the same pointer
  // would be applied silently, instead of the arc being refused.
  Read second(File({{100, "100,0.,1.,0.,2.,0.,1.,1.;", 1}}));
  EXPECT_TRUE(second.got.arcs.empty());
  EXPECT_NE(second.out.find("t.igs: record"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("matrix 1, which the file does not define"), std::string::npos);
}

TEST(IgesRead, UnhandledTypesAreReportedAndSkipped) {
  Read r(File({{406, "406,2,1,3HABC;"}, {5001, "5001,1;"}, {110, "110,0.,0.,0.,1.,1.,1.;"}}));
  // 406 is reported although a handler is registered for it, so registering alone does not make a
  // type readable. The number printed is the directory pointer.
  EXPECT_NE(r.out.find("Unhandled type: 406 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Unhandled type: 5001 3\n"), std::string::npos) << r.out;
  ASSERT_EQ(r.got.order.size(), 1u);
  EXPECT_EQ(r.got.order[0], std::make_pair(110, 2));
}

TEST(IgesRead, PointersBecomeDirectoryIndices) {
  std::vector<Entity> ents = {{102, "102,3,7,9,11;"}};
  for (int i = 0; i < 5; ++i) ents.push_back({110, "110,0.,0.,0.,1.,1.,1.;"});
  ents.push_back({102, "102,2,0,15;"});  // 0 and a pointer past the directory
  Read r(File(ents));
  ASSERT_EQ(r.got.composites.size(), 2u);
  EXPECT_EQ(r.got.composites[0], (std::vector<int>{3, 4, 5}));
  // Seven entities end at pointer 13, so 15 leads nowhere. Like the null pointer 0 it becomes -1,
  // and the count stays 2, so handlers must test each index.
  EXPECT_EQ(r.got.composites[1], (std::vector<int>{-1, -1}));
}

TEST(IgesRead, BSplineKnotCounts) {
  Read r(File({{126, "126,3,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,"
                     "2.,0.,0.,3.,0.,0.,0.,1.,0.,0.,1.;"},
               {126, "126,5,2,0,0,1,0,0.,0.,0.,1.,2.,3.,4.,4.,4.,1.,1.,1.,1.,1.,1.,"
                     "0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,4.,0.,0.,5.,0.,0.,0.,4.,0.,0.,1.;"}}));
  ASSERT_EQ(r.got.knots.size(), 2u);
  EXPECT_EQ(r.got.knots[0].size(), 8u);
  EXPECT_EQ(r.got.knots[1].size(), 9u);
  // The ninth knot is the last one before the weights, which are all 1, so a list cut or shifted
  // by one would not end in 4.
  EXPECT_DOUBLE_EQ(r.got.knots[1][8], 4.0);
}

TEST(IgesRead, HostileEntitiesAreSkippedWithOneMessage) {
  struct Case {
    const char* what;
    Entity bad;
    const char* message;
  } cases[] = {
      {"negative count", {102, "102,-3,1,1,1;"}, "negative curve count -3"},
      {"huge count", {102, "102,1000000000,1;"}, "curve count 1000000000 larger than the file"},
      {"huge vertex count", {502, "502,2000000000,1.,1.,1.;"}, "larger than the file"},
      {"few parameters", {102, "102,4,1,1;"}, "fewer parameters than its counts"},
      {"B-spline upper index 0", {126, "126,0,0,0,0,1,0,0.,1.,1.,0.,0.,0.,0.,1.,0.,0.,1.;"},
       "upper index below 1"},
      {"Hollerith past the file", {406, "406,99999Habc;"}, nullptr},
      {"undefined matrix", {110, "110,0.,0.,0.,1.,1.,1.;", 99}, "does not define"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read r(File({c.bad, {110, "110,0.,0.,0.,1.,1.,1.;"}}));
    if (c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
      // One start record, two global records and two directory records for each of the two
      // entities come first, which makes the bad entity's parameter record the eighth.
      EXPECT_NE(r.out.find("t.igs: record 8: entity 1 of type"), std::string::npos) << r.out;
    }
    // The entity after it is read.
    ASSERT_FALSE(r.got.order.empty());
    EXPECT_EQ(r.got.order.back(), std::make_pair(110, 1));
    // The bad entity itself must not have been delivered, not even in part.
    EXPECT_EQ(r.got.order.size(), 1u);
  }
}

TEST(IgesRead, HostileFileLayouts) {
  std::string good = File({{110, "110,0.,0.,0.,1.,1.,1.;"}, {116, "116,1.,2.,3.,0;"}});
  // Truncated in the middle of the parameter section.
  {
    // The cut takes the terminate record with its newline, 81 characters, and 30 more from the
    // point's parameter record. The line before it is whole and still arrives.
    Read r(good.substr(0, good.size() - 81 - 30));
    EXPECT_EQ(r.params, 1);
    EXPECT_EQ(r.got.lines.size(), 1u);
    EXPECT_TRUE(r.got.points.empty());
  }
  // A parameter record whose directory pointer lies past the directory.
  {
    std::string text = good;
    size_t p = text.find("      3P");
    ASSERT_NE(p, std::string::npos);
    // The replacement is as wide as the original, so the section letter stays in column 73 and the
    // later records stay in step.
    text.replace(p, 8, "     77P");
    Read r(text);
    EXPECT_NE(r.out.find("directory pointer 77 outside the directory of 2"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.got.lines.size(), 1u);
  }
  // No directory and no parameter section.
  {
    size_t d = good.find("D      1");
    // Both finds hit column 73, so 72 is subtracted to reach the start of the record. Only the
    // start, global and terminate sections remain.
    Read r(good.substr(0, d - 72) + good.substr(good.find("T      1") - 72));
    EXPECT_EQ(r.fd.num_entities, 0);
    EXPECT_EQ(r.params, 0);
  }
}

TEST(IgesRead, ProgressEveryTwoPercent) {
  std::vector<Entity> ents(100, Entity{116, "116,1.,2.,3.,0;"});
  Read r(File(ents), true);
  ASSERT_EQ(r.got.points.size(), 100u);
  std::vector<int> want;
  // Each entity is one percent of the work, and the calls run from 2 to 98: neither 0 nor 100 is
  // reported.
  for (int p = 2; p < 100; p += 2) want.push_back(p);
  EXPECT_EQ(r.got.progress, want);
}

}  // namespace
