// The STAGS coupler files of a flat plate and the reader of the response
// files: good files of every block, files that must fail (a table of
// them), a wrong tag, and every cut of a good file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_cplr.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Gas/gas.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/stags_models.h"
#include "support/tmpdir.h"

namespace {

using AitStagsCoupler = kt::AitTest;

// The query writes through a pointer passed as an integer. The buffer starts zeroed, so the result
// is an empty string if nothing is written, and it has room for 79 characters and the terminator.
std::string analysis_file_name() {
  char buf[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(buf), 0);
  return buf;
}

// The start value -9 comes back if the query stores nothing, so a comparison with a real type such
// as 2 then fails.
int analysis_type() {
  int t = -9;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  return t;
}

int current_tag() { return int(OdcSendMsg(AitAO(), "fsTag")); }

std::string current_model() { return AitAnalysisRec(AitAO())->anl.fs_model; }

// Outcome of one define() call. The tests expect 1 for success and 0 for failure, so the initial
// -1 cannot pass for either.
struct Outcome {
  int result = -1;
  std::string out;
};

// Creates a new STAGS analysis object under the model name before sending defineCplrModel to the
// current one. Capturing starts after the creation, so out holds just the text printed while the
// files are made. The files land in the working directory, so callers change into a temporary one
// first.
Outcome define(const char* model, const DgbRunSTAGS& run) {
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg(model));
  Outcome r;
  testing::internal::CaptureStdout();
  r.result = int(OdcSendMsg(AitAO(), "defineCplrModel", OdcPtrArg(&run), 0));
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

std::vector<std::string> file_lines(const std::string& path) {
  return kt::stags_lines(kt::read_file(path));
}

// Opens for reading, so the check itself cannot create the file. A relative path is looked up in
// the working directory, so call it while the temporary directory is current.
bool exists(const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "r");
  if (fp) std::fclose(fp);
  return fp != nullptr;
}

TEST_F(AitStagsCoupler, FlatPlateGivesTheFourCouplerFiles) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  kt::TempDir dir;
  // Declared after dir and therefore destroyed before it. Keep that order, so that the directory
  // change ends while the temporary directory still exists.
  kt::ScopedChdir cd(dir.path());
  const Outcome r = define("plate", kt::stags_run());
  ASSERT_EQ(r.result, 1) << r.out;
  const int tag = current_tag();
  EXPECT_NE(tag, 0);

  // The file is checked from both ends: the bin text between its marks and the InpBEGIN line at
  // the front, seven fixed lines at the back. Of the deck between them, just the first line is
  // compared.
  const std::vector<std::string> cplr = file_lines("plate.new.cplr");
  // Stops the test before the iterator arithmetic below steps outside a short file; the tail alone
  // needs seven lines.
  ASSERT_GE(cplr.size(), 12u);
  const std::string bin = kt::stags_bin_text(kt::stags_run());
  std::vector<std::string> want{"BinBEGIN"};
  for (const std::string& l : kt::stags_lines(bin)) want.push_back(l);
  want.push_back("BinEND");
  want.push_back("InpBEGIN");
  EXPECT_EQ(std::vector<std::string>(cplr.begin(), cplr.begin() + long(want.size())), want);
  const std::vector<std::string> tail{"InpEND",   "CrkBEGIN",          "CrkEND", "InfoBEGIN",
                                      std::to_string(tag), "InfoEND", "cpEND"};
  EXPECT_EQ(std::vector<std::string>(cplr.end() - long(tail.size()), cplr.end()), tail);
  // want.size() is the index of the first deck line. With k lines of bin text, want holds k + 3
  // entries, numbered 0 to k + 2, so the deck begins at k + 3.
  EXPECT_EQ(cplr[want.size()], "plate.inp : KALVERN generated.");

  const std::vector<std::string> pts = file_lines("plate.pts");
  // Three heading lines, the last of them the node count, and six more lines: a 2 x 1 plate has 3
  // x 2 = 6 nodes.
  ASSERT_EQ(pts.size(), 9u);
  EXPECT_EQ(pts[0], "plate");
  EXPECT_EQ(pts[1], "plate");
  EXPECT_EQ(pts[2], "6");

  // With no loads the third line is 0 and the closing 1 and -1 follow at once. The edge-load test
  // below finds its record between them.
  EXPECT_EQ(kt::read_file("plate.rqst.cplr"), "%+CPLR\nplate plate\n0\n1\n-1\n");

  // The coupler copy of the model carries the tag, and reading it sets it.
  gbl_kalvreset();
  // The tag must be 0 here, or the comparison after the read could pass on a value left in memory.
  // The earlier check that tag is not 0 is needed for the same reason.
  EXPECT_EQ(current_tag(), 0);
  int version[2];
  ASSERT_EQ(gbl_read_fys("plate.cplr.fys", version, 0), 1);
  EXPECT_EQ(current_tag(), tag);
}

TEST_F(AitStagsCoupler, NothingIsWrittenWithoutShellTopology) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  // The plate stays in the model and just its shell topology is cleared, so the refusal comes from
  // that flag and not from an empty model.
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  print_echo = 1;
  const Outcome r = define("plate", kt::stags_run());
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out, "Not a shell structure.\n");
  // All four names are checked because the refusal has to come before the first file is opened.
  for (const char* f : {"plate.new.cplr", "plate.pts", "plate.cplr.fys", "plate.rqst.cplr"})
    EXPECT_FALSE(exists(f)) << f;
}

TEST_F(AitStagsCoupler, AFailedFileOrSectionFailsTheCouplerModel) {
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  // A directory that does not exist: no file can be opened.
  EXPECT_EQ(define("missing/plate", kt::stags_run()).result, 0);
  // The model file cannot be written: no Info block, no end mark, and the
  // request file is still written.
  const AitCplrHooks saved = ait_cplr_hooks;
  // The replacement reports failure by returning 0 and writes nothing. The hooks are put back
  // right after the call, ahead of the assertions, because a failing ASSERT leaves the test early
  // and would carry the replacement into later tests.
  ait_cplr_hooks.write_fys = [](const char*, const char*, int) { return 0; };
  const Outcome r = define("plate", kt::stags_run());
  ait_cplr_hooks = saved;
  EXPECT_EQ(r.result, 0);
  const std::vector<std::string> cplr = file_lines("plate.new.cplr");
  ASSERT_FALSE(cplr.empty());
  EXPECT_EQ(cplr.back(), "CrkEND");
  EXPECT_EQ(kt::read_file("plate.rqst.cplr"), "%+CPLR\nplate plate\n0\n1\n-1\n");
  // The failed model file also leaves the new analysis object without a tag.
  EXPECT_EQ(current_tag(), 0);
}

// A force on the plate's edge at x = 0 gives one request record of its
// element's edge and one U-3 edge-load record in the model deck.
TEST_F(AitStagsCoupler, EdgeLoadsGiveRequestRecordsAndDeckLoads) {
  // The edge is searched in the geometry model, between a push and a pop of the current model. The
  // pop comes before the ASSERT, so a failed search does not leave the wrong model current.
  ASSERT_TRUE(kt::stags_plate(2, 1).ok);
  Edge* left = nullptr;
  redPushModel();
  red_setmodel(GEO_MODEL);
  void* first = red_g_b(FIRST, EDGE);
  // The edge list may be circular: the walk ends on null or on coming back to the first edge. A
  // match does not stop it, so the last edge with both ends at x = 0 is kept.
  for (void* e = first; e != nullptr;) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(static_cast<Edge*>(e), &v0, &v1);
    if (kt::ait_xyz(v0).x == 0.0f && kt::ait_xyz(v1).x == 0.0f) left = static_cast<Edge*>(e);
    e = red_g_b(NEXT, EDGE);
    if (e == first) break;
  }
  redPopModel();
  ASSERT_NE(left, nullptr);
  // All six components are marked as forces but just the first has a value, -2. The request record
  // must therefore show -2 followed by five zeros.
  gasEdgeBCs l{};
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) l.force[k] = 1u;
  l.unif_val[0] = -2.0f;
  int num = -1;
  // The new set's number is returned in num, which the next two calls need: one fills the set, the
  // other attaches it to the edge.
  gas_NewEdgeBCs("pull", 1, &num);
  gas_SetEdgeBCs(num, 0, &l);
  sas_geo_edge(ADD_BC, sas_w(left->a_ptr), num);

  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  DgbRunSTAGS run = kt::stags_run();
  // Counted from 0 here and from 1 in the request file, so 1 appears as 2 in rq[7].
  run.load_system = 1;
  const Outcome r = define("plate", run);
  ASSERT_EQ(r.result, 1) << r.out;
  const std::vector<std::string> rq = file_lines("plate.rqst.cplr");
  // Three heading lines, one record of 11 lines and two closing lines make 16. The record is rq[3]
  // to rq[13]: five integers, then six load values.
  ASSERT_EQ(rq.size(), 3u + 11u + 2u);
  EXPECT_EQ(rq[3], "2");
  // Which element owns the edge depends on the STAGS numbering, so a range is checked. The numbers
  // read here are then used to build the expected deck line, so both files must name the same
  // element and edge.
  const int stags = std::stoi(rq[4]);
  EXPECT_TRUE(stags == 1 || stags == 2);
  const int edge = std::stoi(rq[5]);
  EXPECT_GE(edge, 1);
  EXPECT_LE(edge, 4);
  EXPECT_EQ(rq[6], "2");  // a load in the global system
  EXPECT_EQ(rq[7], "2");  // load system B
  EXPECT_EQ(rq[8], "-2.000000000e+00");
  for (int i = 9; i < 14; ++i) EXPECT_EQ(rq[size_t(i)], "0.000000000e+00") << i;
  EXPECT_EQ(rq[14], "1");
  EXPECT_EQ(rq[15], "-1");
  const std::string deck = kt::read_file("plate.new.cplr");
  char u3[96];
  std::snprintf(u3, sizeof u3, "-2.000000000e+00, 2,     1, %4d, %5d,     1  $ (U-3)", edge,
                stags);
  EXPECT_EQ(kt::stags_records(deck, "(U-3)"), std::vector<std::string>{u3});
  EXPECT_EQ(kt::stags_records(deck, "(U-2)"), std::vector<std::string>{"2    1, 0  $ (U-2)"});
}

// ---------------------------------------------------------------------------
// Response files of the plate of 2 x 1 quadrilaterals: 6 nodes, 2 elements.

constexpr int kTag = 4242;

struct Read {
  int result = -1;
  std::string out;
};

// Writes the text under name plus ".cplr" but hands the reader the name without that ending. Each
// call has its own directory, while the model and analysis object carry over from one call to the
// next.
Read read_response(const std::string& text, const std::string& name = "plate.rsp.c") {
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  dir.write(name + ".cplr", text);
  Read r;
  testing::internal::CaptureStdout();
  r.result = ait_ReadCplrResponse(name.c_str());
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// The count goes into the heading only; six node lines follow whatever it is, so dsp_block(5)
// gives a heading that disagrees with the model. Each value is unique, for example 32.5 for node
// 3, component 2, so a swapped node or component shows up.
std::string dsp_block(int count = 6) {
  std::string t = "DspBEGIN c " + std::to_string(count) + "\n";
  for (int n = 1; n <= 6; ++n) {
    t += std::to_string(n);
    for (int k = 0; k < 6; ++k) t += " " + std::to_string(n * 10 + k) + ".5";
    t += "\n";
  }
  return t;
}

// The connectivity of STAGS element s.
std::vector<int> stags_conn(int s) {
  AitSetGblAnalParams(0, 2);
  // The element map is used between this call and AitSTAGDone: it turns STAGS number s into the
  // model's own element number e, for which the connectivity is fetched.
  AitSTAGInitialize(aitGET);
  int e = 0, num = 0, conn[20];
  ait_MapAitElNum(s, &e);
  AitGetConnectivity(e, &num, conn);
  AitSTAGDone();
  return std::vector<int>(conn, conn + num);
}

// Built from the loaded plate, so it agrees with the model however elements and nodes are
// numbered. The plate must exist before the call.
std::string consistency_block() {
  std::string t = "ConsistencyBEGIN c 2\n";
  for (int s = 1; s <= 2; ++s) {
    const std::vector<int> c = stags_conn(s);
    t += std::to_string(s) + " " + std::to_string(c.size());
    for (int n : c) t += " " + std::to_string(n);
    t += "\n";
  }
  return t;
}

// Stress resultants: at the four points of each element, value v of point
// p is 100 s + 10 v + p (constant per point, so each element's node values
// are the extrapolation of those).
std::string srs_block() {
  // The heading gives 6 nodes and 2 elements. Element 2, point 1, value 3 is written as 200 + 30 +
  // 1 = 231.
  std::string t = "SrsBEGIN c 6 2\n";
  for (int s = 1; s <= 2; ++s) {
    t += std::to_string(s) + " 4\n";
    for (int p = 0; p < 4; ++p) {
      for (int v = 0; v < 9; ++v) t += std::to_string(100 * s + 10 * v + p) + " ";
      t += "\n";
    }
  }
  return t;
}

std::string head(int tag = kTag) { return std::to_string(tag) + "\n"; }

class StagsResponse : public kt::AitTest {
 protected:
  // The object must exist before it can take the tag, and the tag equals the one head() writes by
  // default, so reads raise no question. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    kt::AitTest::SetUp();
    ASSERT_TRUE(kt::stags_plate(2, 1).ok);
    OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg("plate"));
    OdcSendMsg(AitAO(), "setFsTag", kTag);
    print_echo = 1;
  }
};

// The name splits into the model before ".rsp." and the case after it. The object was created as
// "plate", so the change to "plate2" shows that a successful read renames the model.
TEST_F(StagsResponse, DisplacementsAreStoredUnderTheFileName) {
  const Read r = read_response(head() + dsp_block() + "cpEND\n", "plate2.rsp.case7");
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_NE(r.out.find("---->Displacement field mapped into KALVERN.\n"), std::string::npos);
  EXPECT_EQ(analysis_type(), 2);
  EXPECT_EQ(analysis_file_name(), "FS:plate2;CP:case7");
  EXPECT_EQ(current_model(), "plate2");
  for (int n = 1; n <= 6; ++n) {
    float* resp = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(n, &resp, &code), 1);
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(resp[k], float(n * 10 + k) + 0.5f) << n;
  }
}

TEST_F(StagsResponse, ConsistentModelAndStressResultants) {
  const Read r = read_response(head() + consistency_block() + srs_block() + "cpEND\n");
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_NE(r.out.find("---->Stress resultant field mapped into KALVERN.\n"), std::string::npos);
  for (int s = 1; s <= 2; ++s) {
    int e = 0;
    AitSTAGInitialize(aitGET);  // the maps only; the responses stay
    ait_MapAitElNum(s, &e);
    AitSTAGDone();
    for (int v = 0; v < 9; ++v) {
      // The expected values use the same extrapolation as the reader, so this checks mapping and
      // storage; the formula has its own test below. For s = 1, v = 2 the points hold 120 to 123
      // and the first corner gets about 118.9, outside their range.
      float pts[4], nodes[4];
      for (int p = 0; p < 4; ++p) pts[p] = float(100 * s + 10 * v + p);
      ExtrapolateQ4ToNodes(pts, nodes);
      for (int i = 0; i < 4; ++i) {
        float* resp = nullptr;
        int* code = nullptr;
        ASSERT_EQ(AitGetElemResponse(e, i, &resp, &code), 1);
        EXPECT_NEAR(resp[v], nodes[i], 1e-3f) << s << " " << v << " " << i;
      }
    }
  }
}

TEST_F(StagsResponse, TagAndEndAloneSucceedAndShortNamesGiveAnEmptyCase) {
  const Read r = read_response(head() + "cpEND\n", "plate");
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(analysis_type(), 2);
  EXPECT_EQ(analysis_file_name(), "FS:plate;CP:");
}

// Answer 1 cancels and 0 continues. Type and name are noted before the read so that the cancelled
// one can be shown to leave them as they were.
TEST_F(StagsResponse, AWrongTagAnsweredCancelChangesNothing) {
  const int type_before = analysis_type();
  const std::string name_before = analysis_file_name();
  DgbSetMessageAnswer(1);
  const int shown = DgbMessageCount();
  const Read r = read_response(head(kTag + 1) + dsp_block() + "cpEND\n");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(DgbMessageCount(), shown + 1);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            " Current KALVERN model differs from the one\n which produced the COUPLER model.\n "
            "\n Hit Ok to continue reading the file");
  EXPECT_EQ(r.out, "Aborting read of response set file.\n");
  EXPECT_EQ(analysis_type(), type_before);
  EXPECT_EQ(analysis_file_name(), name_before);
  EXPECT_EQ(current_model(), "plate");
  // Answered "Ok", the same file is read.
  DgbSetMessageAnswer(0);
  const Read ok = read_response(head(kTag + 1) + dsp_block() + "cpEND\n");
  EXPECT_EQ(ok.result, 1);
  EXPECT_NE(ok.out.find("   Continuing to read response set file.\n"), std::string::npos);
}

// The displacement block is good, then the next heading claims 3 elements where the plate has 2.
// Stored values are not rolled back, but the analysis file name is not set to the new case.
TEST_F(StagsResponse, AFailedBlockKeepsTheResponsesReadBeforeIt) {
  const Read r = read_response(head() + dsp_block() + "SrsBEGIN c 6 3\ncpEND\n");
  EXPECT_EQ(r.result, 0);
  EXPECT_NE(r.out.find("Error relates to: total # nodes/elems inconsistent in model and file"),
            std::string::npos);
  float* resp = nullptr;
  int* code = nullptr;
  ASSERT_EQ(AitGetNodeResponse(2, &resp, &code), 1);
  EXPECT_FLOAT_EQ(resp[0], 20.5f);
  EXPECT_NE(analysis_file_name(), "FS:plate;CP:c");
}

TEST_F(StagsResponse, BadFilesFailCleanlyWithTheirMessage) {
  const std::string long_name(300, 'x');
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // in the output, or null
  };
  // Several texts stop right after the bad value without an end mark and would fail anyway, so the
  // message is what pins down the cause. The numbers sit just outside the valid ranges, nodes 1 to
  // 6 and elements 1 to 2. 2147483647 still fits an int and fails the range check, while the
  // 20-digit number fails in the scan.
  const Case cases[] = {
      {"no tag", "DspBEGIN c 6\n", nullptr},
      {"no end", head() + dsp_block(), nullptr},
      {"unknown keyword", head() + "FooBEGIN\ncpEND\n", nullptr},
      {"node count", head() + dsp_block(5) + "cpEND\n",
       "ERROR: Unsuccessful reading of STAGS file.\n       Error occurred in ait_readSTAGSdsp().\n"
       "       Error relates to: num_ait_nodes != num_nodes from file\n"},
      {"node number 0", head() + "DspBEGIN c 6\n0 1 2 3 4 5 6\n", "AitDefineNodeResponse() failed"},
      {"node number 7", head() + "DspBEGIN c 6\n7 1 2 3 4 5 6\n", "AitDefineNodeResponse() failed"},
      {"element number 0", head() + "SrsBEGIN c 6 2\n0 4\n",
       "inconsistency btn. local FS elem num and file elem num"},
      {"element number 3", head() + "SrsBEGIN c 6 2\n3 4\n",
       "inconsistency btn. local FS elem num and file elem num"},
      {"element number huge", head() + "SrsBEGIN c 6 2\n2147483647 4\n",
       "inconsistency btn. local FS elem num and file elem num"},
      {"element number too long", head() + "SrsBEGIN c 6 2\n99999999999999999999 4\n",
       "ioFSCANF1 macro failed in ait_readSTAGSsrs()"},
      {"point count", head() + "SrsBEGIN c 6 2\n1 5\n",
       "inconsistency btn. local FS elem num and file elem num"},
      {"consistency node count 21", head() + "ConsistencyBEGIN c 1\n1 21\n",
       "---->Response file is inconsistent with KALVERN database."},
      {"consistency element 9", head() + "ConsistencyBEGIN c 1\n9 4 1 2 3 4\ncpEND\n",
       "---->Response file is inconsistent with KALVERN database."},
      {"consistency other nodes", head() + "ConsistencyBEGIN c 1\n1 4 1 2 3 4\ncpEND\n",
       "---->Response file is inconsistent with KALVERN database."},
      {"consistency negative count", head() + "ConsistencyBEGIN c -3\ncpEND\n",
       "---->Response file is inconsistent with KALVERN database."},
      {"unknown crack", head() + "SifBEGIN c 1 NoCrack_1 2\n", "Cannot get crack object"},
      {"overlong crack name", head() + "SifBEGIN c 1 " + long_name + " 2\n", nullptr},
      {"overlong case name", head() + "DspBEGIN " + long_name + " 6\n", "Cannot read num_nodes"},
  };
  for (const Case& c : cases) {
    const Read r = read_response(c.text);
    EXPECT_EQ(r.result, 0) << c.what;
    if (c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    }
  }
}

// A value that is no number is reported and counts as 0; reading goes on.
TEST_F(StagsResponse, AValueThatIsNoNumberIsReportedAndReadAsZero) {
  std::string text = head() + dsp_block();
  // The first "10.5" is component 0 of node 1. Component 1 must still read 11.5, which shows that
  // the bad word is consumed and the later values do not shift.
  text.replace(text.find("10.5"), 4, "abcd");
  const Read r = read_response(text + "cpEND\n");
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("ioFSCANF1 macro failed in ait_readSTAGSdsp().\n"), std::string::npos);
  float* resp = nullptr;
  int* code = nullptr;
  ASSERT_EQ(AitGetNodeResponse(1, &resp, &code), 1);
  EXPECT_EQ(resp[0], 0.0f);
  EXPECT_FLOAT_EQ(resp[1], 11.5f);
}

// Every cut of a good file fails cleanly (the whole file succeeds).
TEST_F(StagsResponse, EveryCutOfAGoodFileFailsCleanly) {
  const std::string full = head() + consistency_block() + dsp_block() + srs_block() + "cpEND\n";
  const std::string end = "cpEND\n";
  // The longest cut tried still drops all of "cpEND\n". Losing just the final newline would leave
  // the end word whole, which need not fail. Steps of 3 land inside words and numbers as well as
  // between them.
  for (size_t cut = 0; cut + end.size() <= full.size(); cut += 3) {
    const Read r = read_response(full.substr(0, cut));
    EXPECT_EQ(r.result, 0) << cut;
  }
  // Read last, so it also shows that the failed reads before it do not block a good one.
  EXPECT_EQ(read_response(full).result, 1);
}

TEST(AitStagsExtrapolation, ConstantsStayAndBilinearFieldsAreExactAtTheCorners) {
  // The points in file order: (-g, -g), (-g, g), (g, -g), (g, g).
  const double g = 1.0 / std::sqrt(3.0);
  // The two orders differ: the points run through y first, the corners go round the square. The
  // third point therefore lies nearest the second corner.
  const double pts[4][2] = {{-g, -g}, {-g, g}, {g, -g}, {g, g}};
  const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  struct Field {
    double a, b, c, d;  // a + b x + c y + d x y
  };
  // Four point values fix the four coefficients, so the extrapolation is exact up to float
  // rounding. The field 1 + 2x + 3y + 4xy must give 0 at (-1, -1) and 10 at (1, 1).
  for (const Field& f : {Field{7, 0, 0, 0}, Field{1, 2, 3, 4}, Field{-2, 0.5, -1.5, 0.25}}) {
    auto at = [&](const double* p) { return f.a + f.b * p[0] + f.c * p[1] + f.d * p[0] * p[1]; };
    float in[4], out[4];
    for (int i = 0; i < 4; ++i) in[i] = float(at(pts[i]));
    ExtrapolateQ4ToNodes(in, out);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], at(corners[i]), 2e-5) << f.a << " " << i;
  }
  // For a triangle the three values are passed on unchanged and in order, so they are compared
  // exactly.
  const float tri[3] = {1.5f, -2.0f, 3.25f};
  float nodes[3];
  ExtrapolateT3ToNodes(tri, nodes);
  EXPECT_EQ(std::vector<float>(nodes, nodes + 3), std::vector<float>(tri, tri + 3));
}

}  // namespace
