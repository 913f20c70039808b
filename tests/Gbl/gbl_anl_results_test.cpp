// The results page's commands on stored responses: the OpenDX export of
// the result surface, the printouts of values and the crack initiation at
// the largest tension.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_points.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"
#include "Ugn/ugn_results.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

// Runs the results page's commands on models whose stored responses follow simple formulas, so
// that every expected number can be worked out from a node or element number. A test reads a
// geometry, lets build_results create the analysis model and fill in the responses, sets the
// dialog answers and then calls the command. The outcome is read from the written file, from
// captured standard output or from counters of requests. The answers have to be set before the
// call because the command asks for them while it runs. Responses, analysis type and dialog
// answers are global, so their order within a test matters.
std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The newline at the end of a text adds no extra line, and an empty text gives no lines at all.
// The line counts of the printout tests depend on both.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// Only a whole line matches, and the first match counts. It returns -1 when there is none, so
// callers assert that the result is above 0 before they index from it.
int index_of(const std::vector<std::string>& l, const std::string& line) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == line) return int(i);
  return -1;
}

// A quadrilateral and a triangle sharing the edge x = 1.
const char* quad_and_triangle =
    "0.001\nq 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "t 1\n3\n1 0 0\n2 0 0\n1 1 0\nEND -1\n";

class AnlResults : public kt::AitTest {
 protected:
  // File-box names are global. A name that a test set but no command asked for would otherwise
  // answer a box in the next test.
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::AitTest::TearDown();
  }
  // The analysis model with zeroed boundary-element responses; node n
  // moved by (n / 10, 0, 0); element e at node position j carries SIGMA_ZZ
  // 100 e + j.
  static void build_results() {
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 0;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    // aitSET also creates the response storage that the loops below fill. A model built with
    // aitGET, as in ExportEndsEarlyWithoutWhatItNeeds, has no responses.
    ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
    // These are positions in a node's list of values. The three displacements come first.
    const int first3[3] = {0, 1, 2};
    for (int n = 1; n <= ait_num_nodes; ++n) {
      // Node 5, for example, moves by 0.5 in x.
      const float d[3] = {float(n) / 10.0f, 0.0f, 0.0f};
      ASSERT_EQ(AitDefineNodeResponse(n, 3, first3, d), AIT_OK);
    }
    const int szz[1] = {5};  // SIGMA_ZZ among the element values
    for (int e = 1; e <= ait_num_elements; ++e) {
      int num = 0, connec[20];
      AitGetConnectivity(e, &num, connec);
      for (int j = 0; j < num; ++j) {
        // Encodes both element and position: element 2 at position 3 gets 203. Nodes shared by
        // elements therefore carry a different value from each of them.
        const float v[1] = {float(100 * e + j)};
        ASSERT_EQ(AitDefineElemResponse(e, j, 1, szz, v), AIT_OK);
      }
    }
  }
  // Exports with these dialog answers; the file's lines.
  std::vector<std::string> export_dx(int list_answer, float factor, int* result) {
    // All three answers are set before the call. The lines are the return value, so the command's
    // own result goes out through the pointer.
    UgnSetScrollListAnswer(list_answer);
    DgbSetFloatValueAnswer(1, factor);
    // The name has no extension; the command adds ".dx", and the file is read back under that
    // name.
    UgnSetFileBoxName(dir.file("res").c_str());
    *result = gbl_pos_DataExplorer(0);
    return file_lines(dir.file("res.dx"));
  }
  // The scroll list is answered with a position in the list, not with a response code. A code that
  // is not listed gives -1, which the export takes as no response chosen.
  static int pick_of(int code) {
    const posRespDesc* list = pos_RespData(0);
    for (int i = 0; i < list->num_responses; ++i)
      if (list->resp_code[i] == code) return i;
    return -1;
  }
  kt::TempDir dir;
};

TEST_F(AnlResults, ExportOfTrianglesAndQuadrilateralsNumbersFourObjects) {
  ASSERT_TRUE(kt::ait_read_geom(quad_and_triangle));
  build_results();
  // The quadrilateral has 4 corners and the triangle 3, of which 2 are shared: 4 + 3 - 2 = 5.
  // Fatal, because the line numbers below are built on it.
  ASSERT_EQ(ait_num_nodes, 5);
  ASSERT_EQ(ait_num_elements, 2);
  int result = 0;
  const std::vector<std::string> l = export_dx(pick_of(SIGMA_ZZ), 2.0f, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(DgbFloatValueLastLabel(), std::string("DEFORMATION MAGNIFICATION FACTOR"));
  // The list offered is that of boundary-element results.
  EXPECT_EQ(UgnScrollListLastSize(), pos_RespData(0)->num_responses);
  ASSERT_EQ(l[0], "object 1 class array type float rank 1 shape 3 items 5 data follows");
  for (int n = 1; n <= 5; ++n) {
    Ait3DVect c{};
    AitGetCoord(n, &c);
    float x, y, z;
    ASSERT_EQ(std::sscanf(l[size_t(n)].c_str(), "%f %f %f", &x, &y, &z), 3);
    // With a factor of 2, node 5 is drawn 2 x 0.5 = 1 further along x. The other coordinates stay
    // as they are, because only x was displaced.
    EXPECT_NEAR(x, c.x + 2.0f * float(n) / 10.0f, 1e-5);
    EXPECT_NEAR(y, c.y, 1e-5);
  }
  EXPECT_EQ(l[6], "attribute \"dep\" string \"positions\"");
  const int tri = index_of(l, "object 2 class array type int rank 1 shape 3 items 1 data follows");
  const int quad = index_of(l, "object 3 class array type int rank 1 shape 4 items 1 data follows");
  const int data = index_of(l, "object 4 class array type float rank 0 items 5 data follows");
  // The chain of comparisons checks the order of the objects and also rules out the -1 of a
  // missing header before any line is indexed.
  ASSERT_GT(tri, 0);
  ASSERT_GT(quad, tri);
  ASSERT_GT(data, quad);
  // Each connection object holds one item here, so its attribute comes two lines after its header.
  EXPECT_EQ(l[size_t(tri + 2)], "attribute \"element type\" string \"triangles\"");
  EXPECT_EQ(l[size_t(quad + 2)], "attribute \"element type\" string \"quads\"");
  // Quadrilateral corners in the order 0, 3, 1, 2, from 0.
  int q = 0, qc[20];
  // The element numbering is not taken for granted; the quadrilateral is found by its topology.
  for (int e = 1; e <= 2; ++e) {
    AitCoreTopologyType t{};
    AitGetCoreTopology(e, &t);
    if (t == aitQUADRILATERAL) q = e;
  }
  ASSERT_NE(q, 0);
  int num = 0;
  AitGetConnectivity(q, &num, qc);
  // Node numbers start at 1 in the model and at 0 in the file. A connectivity of 1 2 3 4 would be
  // written as "0 3 1 2".
  EXPECT_EQ(l[size_t(quad + 1)], std::to_string(qc[0] - 1) + " " + std::to_string(qc[3] - 1) +
                                     " " + std::to_string(qc[1] - 1) + " " +
                                     std::to_string(qc[2] - 1));
  // The data: each node's SIGMA_ZZ, from the last element written over it
  // (quadrilaterals after triangles).
  for (int n = 1; n <= 5; ++n) {
    // With two elements, 3 - q is the triangle. It is visited first, so on the shared edge the
    // quadrilateral's value replaces it: with q = 1 a value of 200 or more gives way to one
    // between 100 and 103.
    float want = 0;
    int nn = 0, c[20];
    for (int e : {3 - q, q}) {
      AitGetConnectivity(e, &nn, c);
      for (int j = 0; j < nn; ++j)
        if (c[j] == n) want = float(100 * e + j);
    }
    char buf[32];
    // The value is right-aligned in 12 columns and the leading blanks are compared too: 102 is
    // preceded by nine of them.
    std::snprintf(buf, sizeof buf, "%12.6g", want);
    EXPECT_EQ(l[size_t(data + n)], buf) << n;
  }
  const std::vector<std::string> tail(l.end() - 7, l.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"attribute \"dep\" string \"positions\"",
                                             "object \"gear\" class field",
                                             "  component \"positions\" value 1",
                                             "  component \"connections_tri\" value 2",
                                             "  component \"connections_quad\" value 3",
                                             "  component \"data\" value 4", "end"}));
}

TEST_F(AnlResults, ExportOfQuadrilateralsNumbersThreeObjects) {
  ASSERT_TRUE(kt::ait_read_cube());
  build_results();
  int result = 0;
  // No response chosen: every data value is 0.
  const std::vector<std::string> l = export_dx(-1, 1.0f, &result);
  EXPECT_EQ(result, 1);
  // The cube has 6 quadrilaterals and no triangle. The triangle object is left out altogether and
  // the later objects move up by one number.
  const int quad = index_of(l, "object 2 class array type int rank 1 shape 4 items 6 data follows");
  const int data = index_of(l, "object 3 class array type float rank 0 items 8 data follows");
  ASSERT_GT(quad, 0);
  ASSERT_GT(data, quad);
  // SIGMA_ZZ is stored on the elements, so the zeros come from the missing choice and not from
  // empty responses. They are written in another format than chosen values are.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(l[size_t(data + n)], "0.000000");
  EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
            (std::vector<std::string>{"  component \"positions\" value 1",
                                      "  component \"connections_quad\" value 2",
                                      "  component \"data\" value 3", "end"}));
}

TEST_F(AnlResults, ExportEndsEarlyWithoutWhatItNeeds) {
  ASSERT_TRUE(kt::ait_read_cube());
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // Starts at 1 so that the 0 expected below must have come from the command.
  int result = 1;
  // No responses stored: the positions cannot be written.
  export_dx(0, 1.0f, &result);
  EXPECT_EQ(result, 0);
  build_results();
  // A cancelled factor dialog writes nothing.
  UgnSetScrollListAnswer(0);
  // The first argument is the dialog's outcome: 0 cancels it, 1 accepts the factor.
  DgbSetFloatValueAnswer(0, 0.0f);
  UgnSetFileBoxName(dir.file("cancel").c_str());
  EXPECT_EQ(gbl_pos_DataExplorer(0), 0);
  // file_lines gives no lines for a file that does not exist as well as for an empty one, so this
  // check accepts either.
  EXPECT_TRUE(file_lines(dir.file("cancel.dx")).empty());
  // Flag 4 asks nothing.
  const int boxes = UgnScrollListCount();
  EXPECT_EQ(gbl_pos_DataExplorer(4), 0);
  EXPECT_EQ(UgnScrollListCount(), boxes);
}

TEST_F(AnlResults, PrintoutLinesOfEachAnalysisType) {
  float v[25];
  int c[25];
  // Each value shows its own index: entry 6 is 6.5. All codes are alike except entry 1, which
  // shows that a label is taken from the code array.
  for (int i = 0; i < 25; ++i) {
    v[i] = float(i) + 0.5f;
    c[i] = DISPL_X;
  }
  c[1] = SIGMA_ZZ;
  struct Case {
    int type, lines;
  } cases[] = {{0, 21}, {1, 17}, {2, 6}, {4, 12}, {3, 0}, {-1, 0}};
  for (const Case& k : cases) {
    testing::internal::CaptureStdout();
    gbl_PrintNodalResponse(k.type, v, c);
    const std::vector<std::string> l = lines_of(testing::internal::GetCapturedStdout());
    ASSERT_EQ(int(l.size()), k.lines) << k.type;
    // Types 3 and -1 print nothing, so there is no first line to look at.
    if (k.lines == 0) continue;
    EXPECT_EQ(l[0], "DISPL_X..........: +5.00000e-01");
    EXPECT_EQ(l[1], "SIGMA_ZZ..........: +1.50000e+00");
  }
  testing::internal::CaptureStdout();
  // Layers are counted from 0 here and from 1 in the printout, and an element number of -1 leaves
  // out the part in brackets.
  gbl_PrintElemResponse(2, 1, 7, v, c);
  gbl_PrintElemResponse(2, 0, -1, v, c);
  gbl_PrintElemResponse(0, 0, 7, v, c);
  const std::vector<std::string> l = lines_of(testing::internal::GetCapturedStdout());
  // A layer takes a heading and 13 values, entries 6 to 18 of the array, so two calls make 2 x 14
  // = 28 lines. The call with type 0 adds none.
  ASSERT_EQ(l.size(), 28u);
  EXPECT_EQ(l[0], "Layer : 2  (Element number: 7)");
  EXPECT_EQ(l[1], "DISPL_X..........: +6.50000e+00");
  EXPECT_EQ(l[13], "DISPL_X..........: +1.85000e+01");
  EXPECT_EQ(l[14], "Layer : 1  ");
}

TEST_F(AnlResults, CrackInitiationAtTheLargestTension) {
  ASSERT_TRUE(kt::ait_read_cube());
  build_results();
  // The count is kept across tests, so only its growth is checked.
  const int before = pos_CrkInitCount();
  // No positive first principal stress yet.
  testing::internal::CaptureStdout();
  gbl_pos_crk_init();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Maximum tension is 0.0\nPossibly no stress data available!\n");
  EXPECT_EQ(pos_CrkInitCount(), before);

  // SIGMA_1 (value 9) largest at element 3, node position 2.
  const int s1_and_tensor[7] = {9, 3, 4, 5, 6, 7, 8};
  for (int e = 1; e <= ait_num_elements; ++e)
    for (int j = 0; j < 4; ++j) {
      // Elsewhere the value is e + j, at most 6 + 3 = 9, so 50 is the single largest.
      const float big = e == 3 && j == 2 ? 50.0f : float(e + j);
      const float v[7] = {big, 1, 2, 3, 4, 5, 6};
      ASSERT_EQ(AitDefineElemResponse(e, j, 7, s1_and_tensor, v), AIT_OK);
    }
  gbl_pos_crk_init();
  ASSERT_EQ(pos_CrkInitCount(), before + 1);
  float pt[3], stress[6];
  pos_CrkInitLast(pt, stress);
  // The expected point is found through the connectivity: position 2 of element 3 is connec[2].
  int num = 0, connec[20];
  AitGetConnectivity(3, &num, connec);
  Ait3DVect c{};
  AitGetCoord(connec[2], &c);
  EXPECT_FLOAT_EQ(pt[0], c.x);
  EXPECT_FLOAT_EQ(pt[1], c.y);
  EXPECT_FLOAT_EQ(pt[2], c.z);
  // The six components arrive in the order they were stored, 1 to 6. They are the same at every
  // node, so the point above, not the stress, shows that the right place was found.
  EXPECT_FLOAT_EQ(stress[0], 1.0f);
  EXPECT_FLOAT_EQ(stress[5], 6.0f);

  // STAGS and ABAQUS results: nothing.
  for (int type : {2, 4}) {
    // The large value is still stored. Only the analysis type has changed, so an unchanged count
    // is due to the type.
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_pos_crk_init();
    EXPECT_EQ(pos_CrkInitCount(), before + 1) << type;
  }
}

TEST_F(AnlResults, CommandsNeedAValidAnalysisModel) {
  ASSERT_TRUE(kt::ait_read_cube());
  // The request counters show whether a window was asked for, without one being opened here.
  const int defcon = UgnDefConRequests();
  const int line_plots = UgnLinePlotRequests();
  float factor = 1.0f;
  // The geometry has been read but AitInitialize has not been called, so there is no valid
  // analysis model yet.
  gbl_DeformAndContour(&factor);
  gbl_SurfLinePlot(nullptr);
  testing::internal::CaptureStdout();
  gbl_pos_crk_init();
  gbl_pos_crk_disp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(UgnDefConRequests(), defcon);
  EXPECT_EQ(UgnLinePlotRequests(), line_plots);
  // The same calls are repeated with a valid model, which shows that its absence was what stopped
  // them before.
  build_results();
  gbl_DeformAndContour(&factor);
  EXPECT_EQ(UgnDefConRequests(), defcon + 1);
  // The cube has no layered property: one line-plot window.
  gbl_SurfLinePlot(nullptr);
  EXPECT_EQ(UgnLinePlotRequests(), line_plots + 1);
}

TEST_F(AnlResults, CrackCommandsOnAModelWithoutCracks) {
  ASSERT_TRUE(kt::ait_read_cube());
  build_results();
  testing::internal::CaptureStdout();
  // The heading is printed even when there are no crack nodes to list.
  gbl_pos_crk_disp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nCrack mouth node displacements:\n"
            " Node#    X    Y    Z    X-Disp    Y-Disp    Z-Disp\n");
  // No crack front: the deformed front file holds no points.
  DgbSetFloatValueAnswer(1, 3.0f);
  UgnSetFileBoxName(dir.file("front").c_str());
  gbl_pos_crkfrtpos();
  EXPECT_EQ(file_lines(dir.file("front.dx")),
            (std::vector<std::string>{
                "object 1 class array type float rank 1 shape 3 items 0 data follows",
                "attribute \"dep\" string \"positions\"",
                "object 2 class array type int rank 1 shape 2 items 0 data follows",
                "attribute \"ref\" string \"positions\"",
                "attribute \"element type\" string \"lines\"", "object \"gear\" class field",
                "  component \"positions\" value 1", "  component \"connections\" value 2",
                "end"}));
  // STAGS results: neither command runs.
  int type = 2;
  // Model and responses are unchanged; the analysis type alone keeps the command from printing its
  // heading.
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  testing::internal::CaptureStdout();
  gbl_pos_crk_disp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
