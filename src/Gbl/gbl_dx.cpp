// OpenDX export of the result surface: positions moved by the scaled
// displacements, triangles and quadrilaterals, and one chosen response per
// node.
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_points.h"
#include "Ugn/ugn_results.h"

namespace {

// Writes the result surface as numbered OpenDX objects: positions first, then the triangles and
// quadrilaterals that exist, then one value for each node, and a field that ties them together by
// number. The user picks the response and the magnification before anything is written. One table
// gathers the values: the pass over the nodes fills its nodal columns, the pass over the elements
// its element columns, and the chosen column is written last. The results must be initialised
// before their counts and lengths are read.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

}  // namespace

int gbl_pos_DataExplorer(int flag) {
  if (flag == 4 || state(TST_EMPTY_DATABASE)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("dx", &fp, &name, 1)) return 0;
  const int ok = gbl_write_DXfmt(fp);
  // The file is closed even if writing failed, and a failed close also counts as failure, since
  // buffered output may be lost at that point.
  const int closed = gbl_close_userfile(fp) == 0;
  return ok && closed ? 1 : 0;
}

int gbl_write_DXfmt(FILE* fp) {
  if (AitInitialize(aitGET) != AIT_OK) return 0;
  int type = -1;
  state(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
  const posRespDesc* list = pos_RespData(type);
  // Differs from NO_RESP, which fills the unused entries of codes, so without a choice no column
  // can match and zeros are written. Leaving the list without a valid pick therefore doesn't stop
  // the export.
  int chosen_code = NO_RESP - 1;  // no response
  if (list && list->num_responses > 0) {
    const int pick = BlockingScrollList(list->responses, list->num_responses);
    if (pick >= 0 && pick < list->num_responses) chosen_code = list->resp_code[pick];
  }
  DgbFloatValue factor{1.0f, "DEFORMATION MAGNIFICATION FACTOR"};
  if (!DgbBlockingFloatValue(&factor)) return 0;

  const int nn = ait_num_nodes, ne = ait_num_elements;
  const int nfn = AitGetLengthNodeFvals(), nfe = AitGetLengthElemFvals();
  // Per node its node values, then the element values of the last element
  // written that holds it; sized by both lengths.
  const size_t width = size_t(nfn + nfe);
  // Nodes are numbered from 1, so row 0 stays unused. With 6 nodal and 10 element values the width
  // is 16, and element value 2 of node 3 is at 3 * 16 + 6 + 2 = 56.
  std::vector<float> values(size_t(nn + 1) * width, 0.0f);
  std::vector<int> codes(width, NO_RESP);

  std::fprintf(fp, "object 1 class array type float rank 1 shape 3 items %d data follows\n", nn);
  for (int n = 1; n <= nn; ++n) {
    float* v = nullptr;
    int* c = nullptr;
    // The first three nodal values are the displacements that move the position, so fewer than
    // three, or a node without values, ends the export.
    if (AitGetNodeResponse(n, &v, &c) != AIT_OK || !v || !c || nfn < 3) return 0;
    Ait3DVect p{0, 0, 0};
    AitGetCoord(n, &p);
    // For example, a coordinate of 1.0 with displacement 0.02 and factor 10 is written as 1.2.
    std::fprintf(fp, "%f %f %f\n", p.x + factor.float_value * v[0], p.y + factor.float_value * v[1],
                 p.z + factor.float_value * v[2]);
    for (int k = 0; k < nfn; ++k) {
      values[size_t(n) * width + size_t(k)] = v[k];
      codes[size_t(k)] = c[k];
    }
  }
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");

  std::vector<int> tris, quads;
  for (int e = 1; e <= ne; ++e) {
    AitCoreTopologyType top = aitPENTAGONAL;
    if (AitGetCoreTopology(e, &top) != AIT_OK) continue;
    if (top == aitTRIANGLE) tris.push_back(e);
    if (top == aitQUADRILATERAL) quads.push_back(e);
  }
  // Other shapes are not exported, so a surface without triangles and quadrilaterals gives no
  // field and ends here.
  if (tris.empty() && quads.empty()) return 0;

  auto store_elem_values = [&](int e, int num, const int* connec) {
    for (int j = 0; j < num; ++j) {
      float* v = nullptr;
      int* c = nullptr;
      if (AitGetElemResponse(e, j, &v, &c) != AIT_OK || !v || !c) continue;
      const int node = connec[j];
      // Keeps a node number outside the model from indexing beyond the table.
      if (node < 1 || node > nn) continue;
      for (int k = 0; k < nfe; ++k) {
        // Values are replaced, not averaged. Quadrilaterals are written after the triangles, so at
        // a shared node theirs remain.
        values[size_t(node) * width + size_t(nfn + k)] = v[k];
        codes[size_t(nfn + k)] = c[k];
      }
    }
  };
  // Number of the next object after the positions. It advances only for a kind that is written, so
  // the data object is 4 with both kinds and 3 with one.
  int object = 2;
  if (!tris.empty()) {
    std::fprintf(fp, "object %d class array type int rank 1 shape 3 items %d data follows\n",
                 object, int(tris.size()));
    for (int e : tris) {
      int num = 0, c[20];
      AitGetConnectivity(e, &num, c);
      // OpenDX counts positions from 0, the model counts nodes from 1.
      std::fprintf(fp, "%d %d %d\n", c[0] - 1, c[1] - 1, c[2] - 1);
      store_elem_values(e, num, c);
    }
    std::fprintf(fp, "attribute \"element type\" string \"triangles\"\n");
    std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
    ++object;
  }
  if (!quads.empty()) {
    std::fprintf(fp, "object %d class array type int rank 1 shape 4 items %d data follows\n",
                 object, int(quads.size()));
    for (int e : quads) {
      int num = 0, c[20];
      AitGetConnectivity(e, &num, c);
      // OpenDX expects the corners of a quad row by row, not around its outline: nodes 1 2 3 4 are
      // written as 0 3 1 2.
      std::fprintf(fp, "%d %d %d %d\n", c[0] - 1, c[3] - 1, c[1] - 1, c[2] - 1);
      store_elem_values(e, num, c);
    }
    std::fprintf(fp, "attribute \"element type\" string \"quads\"\n");
    std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
    ++object;
  }

  int column = -1;
  // The first match wins, so a code found among both nodal and element values takes the nodal one,
  // whose columns come first.
  for (size_t k = 0; k < width && column < 0; ++k)
    if (codes[k] == chosen_code) column = int(k);
  const int data_object = object;
  std::fprintf(fp, "object %d class array type float rank 0 items %d data follows\n",
               data_object, nn);
  for (int n = 1; n <= nn; ++n) {
    // Without a matching column zeros are written, so the number of items still agrees with the
    // header and the positions.
    if (column >= 0)
      std::fprintf(fp, "%12.6g\n", values[size_t(n) * width + size_t(column)]);
    else
      std::fprintf(fp, "%f\n", 0.0);
  }
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");
  std::fprintf(fp, "object \"gear\" class field\n");
  std::fprintf(fp, "  component \"positions\" value 1\n");
  // The numbers must repeat those given out above: the quadrilaterals are object 3 after
  // triangles, but object 2 when they stand alone.
  if (!tris.empty() && !quads.empty()) {
    std::fprintf(fp, "  component \"connections_tri\" value 2\n");
    std::fprintf(fp, "  component \"connections_quad\" value 3\n");
  } else if (!tris.empty()) {
    std::fprintf(fp, "  component \"connections_tri\" value 2\n");
  } else {
    std::fprintf(fp, "  component \"connections_quad\" value 2\n");
  }
  std::fprintf(fp, "  component \"data\" value %d\n", data_object);
  std::fprintf(fp, "end\n");
  // The error flag of the stream persists, so this one test covers the writes above.
  return std::ferror(fp) ? 0 : 1;
}
