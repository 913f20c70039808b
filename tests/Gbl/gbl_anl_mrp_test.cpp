// The mesh-response commands of the analysis page: the initial-value
// record written, read back and mapped onto the analysis mesh, and the
// per-layer edge response files of a picked chain of vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Att/mrp.h"
#include "Gas/gas.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_filebox.h"
#include "support/ait_models.h"
#include "support/mrp_query_form.h"
#include "support/tmpdir.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

elcHandle* read_record(const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) return nullptr;
  elcHandle* rec = nullptr;
  if (!mrpRead(fp, 1, &rec)) rec = nullptr;
  std::fclose(fp);
  return rec;
}

class AnlMrp : public kt::AitTest {
 protected:
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::AitTest::TearDown();
  }
  kt::TempDir dir;
};

// A record of one brick around the unit cube (file form) whose node values
// are 1 + x, 2 + y, 3 + z and whose element values are 10 x at each node.
elcHandle* brick_record(float lo, float hi, float tol) {
  elcHandle* r = qform::grid(1, hi - lo, 9, 3, [](double x, double y, double z, int j) {
    return j == 0 ? 1 + x : j == 1 ? 2 + y : 3 + z;
  });
  gas_UnHashMRP(&r);
  for (int i = 0; i < r->num_nodes; ++i) {
    r->node_info[i].coords.x += lo;
    r->node_info[i].coords.y += lo;
    r->node_info[i].coords.z += lo;
    for (int j = 0; j < 3; ++j) r->node_resp[i].resp_value[j] += lo;
  }
  r->node_resp_code[0] = DISPL_X;
  r->node_resp_code[1] = DISPL_Y;
  r->node_resp_code[2] = DISPL_Z;
  r->tol = tol;
  return r;
}

TEST_F(AnlMrp, InitialValuesWrittenAndReadBack) {
  ASSERT_TRUE(kt::ait_read_cube());
  // Without a record nothing is asked or written.
  UgnSetFileBoxName(dir.file("none").c_str());
  gbl_anal_WriteMRP();
  EXPECT_FALSE(std::ifstream(dir.file("none.mrp")).good());
  UgnClearFileBoxNames();

  AitSetInitialValues(brick_record(0.0f, 1.0f, 0.02f));
  UgnSetFileBoxName(dir.file("init").c_str());
  gbl_anal_WriteMRP();
  const std::string text = slurp(dir.file("init.mrp"));
  EXPECT_EQ(text.rfind("%+ Creator: mrpWrite() [tol=", 0), 0u) << text.substr(0, 60);

  // Reading replaces the record; a failed read keeps it.
  AitSetInitialValues(brick_record(0.0f, 2.0f, 0.5f));
  UgnSetFileBoxName(dir.file("init.mrp").c_str());
  gbl_anal_ReadMRP();
  elcHandle* now = nullptr;
  ASSERT_EQ(AitGetInitialValues(&now), 1);
  ASSERT_EQ(now->num_nodes, 8);
  float largest = 0;
  for (int i = 0; i < now->num_nodes; ++i)
    largest = std::max(largest, now->node_info[i].coords.x);
  EXPECT_FLOAT_EQ(largest, 1.0f);  // the unit brick written, not the larger one
  {
    std::ofstream bad(dir.file("bad.mrp"));
    bad << "not a response file\n";
  }
  UgnSetFileBoxName(dir.file("bad.mrp").c_str());
  gbl_anal_ReadMRP();
  elcHandle* kept = nullptr;
  ASSERT_EQ(AitGetInitialValues(&kept), 1);
  EXPECT_EQ(kept, now);
  // A cancelled box reads nothing.
  UgnSetFileBoxName(nullptr);
  gbl_anal_ReadMRP();
  ASSERT_EQ(AitGetInitialValues(&kept), 1);
  EXPECT_EQ(kept, now);
}

TEST_F(AnlMrp, MappedOntoTheAnalysisNodes) {
  ASSERT_TRUE(kt::ait_read_cube());
  // The record is read before the analysis model exists; mapping builds
  // the model and keeps the record.
  AitSetInitialValues(brick_record(0.0f, 1.0f, 0.0f));
  UgnSetFileBoxName(dir.file("mapped").c_str());
  gbl_anal_MapMRP();
  elcHandle* out = read_record(dir.file("mapped.mrp"));
  ASSERT_NE(out, nullptr);
  elcHandle* init = nullptr;
  EXPECT_EQ(AitGetInitialValues(&init), 1);
  EXPECT_EQ(out->num_nodes, ait_num_nodes);
  EXPECT_EQ(out->num_elems, ait_num_elements);
  ASSERT_EQ(out->num_fvs_per_node, 3);
  EXPECT_EQ(out->node_resp_code[0], DISPL_X);
  for (int i = 0; i < out->num_nodes; ++i) {
    const elcNodeInfo& n = out->node_info[i];
    EXPECT_EQ(n.node_num, i + 1);
    Ait3DVect c{};
    AitGetCoord(n.node_num, &c);
    EXPECT_FLOAT_EQ(n.coords.x, c.x);
    EXPECT_NEAR(out->node_resp[i].resp_value[0], 1 + c.x, 1e-4);
    EXPECT_NEAR(out->node_resp[i].resp_value[1], 2 + c.y, 1e-4);
    EXPECT_NEAR(out->node_resp[i].resp_value[2], 3 + c.z, 1e-4);
  }
  for (int e = 0; e < out->num_elems; ++e) {
    EXPECT_EQ(out->elem_info[e].elem_num, e + 1);
    EXPECT_EQ(out->elem_info[e].num_nodes, 4);
  }
  mrpFreeRep(out);
}

TEST_F(AnlMrp, PointsOutsideTheRecordGetZeros) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // A brick over half the cube (x, y, z up to 0.5) with a tolerance too
  // small to reach the far corners even when widened.
  AitSetInitialValues(brick_record(0.0f, 0.5f, 1e-4f));
  UgnSetFileBoxName(dir.file("half").c_str());
  gbl_anal_MapMRP();
  elcHandle* out = read_record(dir.file("half.mrp"));
  ASSERT_NE(out, nullptr);
  int inside = 0, outside = 0;
  for (int i = 0; i < out->num_nodes; ++i) {
    const Elc3DVect& c = out->node_info[i].coords;
    const float* v = out->node_resp[i].resp_value;
    if (c.x < 0.5f && c.y < 0.5f && c.z < 0.5f) {
      ++inside;
      EXPECT_NEAR(v[0], 1.0f, 1e-4);
    } else {
      ++outside;
      EXPECT_EQ(v[0], 0.0f);
      EXPECT_EQ(v[1], 0.0f);
      EXPECT_EQ(v[2], 0.0f);
    }
  }
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 7);
  mrpFreeRep(out);

  // Without a record nothing is written.
  AitSetInitialValues(nullptr);
  initial_values_exist = 0;
  UgnSetFileBoxName(dir.file("nothing").c_str());
  gbl_anal_MapMRP();
  EXPECT_FALSE(std::ifstream(dir.file("nothing.mrp")).good());
}

// The layer-0 mesh vertex at (x, y, 0) of a plate.
Vertex* mesh_vertex_at(float x, float y) {
  for (Vertex* v : kt::ait_mesh_vertices()) {
    GeoPoint p = kt::ait_xyz(v);
    if (std::fabs(p.x - x) < 1e-5 && std::fabs(p.y - y) < 1e-5) return v;
  }
  return nullptr;
}

TEST_F(AnlMrp, EdgeFilesOnePerLayer) {
  kt::MshFace m = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {1.0f, 2}});
  int type = 2;  // six values per node
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
  std::vector<VtData> picked;
  for (float x : {0.0f, 1.0f, 2.0f}) picked.push_back({mesh_vertex_at(x, 0.0f), 4});
  ASSERT_NE(picked[0].vt, nullptr);
  ASSERT_NE(picked[2].vt, nullptr);
  // Node values: 10 x node number + component.
  const int index[6] = {0, 1, 2, 3, 4, 5};
  for (int n = 1; n <= ait_num_nodes; ++n) {
    float v[6];
    for (int k = 0; k < 6; ++k) v[k] = float(10 * n + k);
    ASSERT_EQ(AitDefineNodeResponse(n, 6, index, v), AIT_OK);
  }
  gblVtCollection verts{3, picked.data()};
  UgnQueueFileBoxName(dir.file("edge").c_str());
  UgnQueueFileBoxName(dir.file("edge").c_str());
  ASSERT_EQ(gbl_anal_WriteEdgeMRP(&verts), 1);

  for (int layer : {1, 2}) {
    SCOPED_TRACE(layer);
    const std::vector<std::string> l =
        lines_of(slurp(dir.file("edge.ly#" + std::to_string(layer) + ".mrp")));
    ASSERT_GE(l.size(), 15u);
    EXPECT_EQ(l[0], "%+ Edge Data From MRPIO (v2): layer " + std::to_string(layer) + " ");
    EXPECT_EQ(l[1], "2  3  6  0  0  0");
    EXPECT_EQ(l[2], "");
    // Two elements of two nodes each, numbered by their place in the chain.
    int child[3];
    for (int i = 0; i < 3; ++i) {
      const int node = kt::ait_vertex_node(picked[size_t(i)].vt);
      ASSERT_EQ(AitGetChildNodeOnLayer(node, layer - 1, &child[i]), 1);
    }
    EXPECT_EQ(l[3], "1  0  1  2 ");
    EXPECT_EQ(l[4], std::to_string(child[0]) + "  " + std::to_string(child[1]) + " ");
    EXPECT_EQ(l[5], "2  0  1  2 ");
    EXPECT_EQ(l[6], std::to_string(child[1]) + "  " + std::to_string(child[2]) + " ");
    EXPECT_EQ(l[7], "");
    // Nodes at their layer's positions (the second layer 1 above).
    for (int i = 0; i < 3; ++i) {
      int num = 0;
      float x, y, z;
      ASSERT_EQ(std::sscanf(l[size_t(8 + i)].c_str(), "%d %f %f %f", &num, &x, &y, &z), 4);
      EXPECT_EQ(num, child[i]);
      EXPECT_FLOAT_EQ(x, float(i));
      EXPECT_FLOAT_EQ(y, 0.0f);
      EXPECT_NEAR(std::fabs(z), layer == 1 ? 0.0f : 1.0f, 1e-5);
    }
    EXPECT_EQ(l[11], "");
    EXPECT_EQ(l[12], "1  2  3  4  5  6");  // DISPL_X .. ROT_Z
    for (int i = 0; i < 3; ++i) {
      int num = 0;
      float v[6];
      ASSERT_EQ(std::sscanf(l[size_t(13 + i)].c_str(), "%d %f %f %f %f %f %f", &num, &v[0],
                            &v[1], &v[2], &v[3], &v[4], &v[5]),
                7);
      EXPECT_EQ(num, child[i]);
      for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(v[k], float(10 * child[i] + k));
    }
  }
}

TEST_F(AnlMrp, EdgeFilesEndAtACancelledBox) {
  kt::MshFace m = kt::ait_plate(2, 1, 2.0f, 1.0f);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {1.0f, 2}});
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  std::vector<VtData> picked = {{mesh_vertex_at(0, 0), 4}, {mesh_vertex_at(1, 0), 4}};
  gblVtCollection verts{2, picked.data()};
  UgnQueueFileBoxName(dir.file("e").c_str());
  UgnQueueFileBoxName(nullptr);
  EXPECT_EQ(gbl_anal_WriteEdgeMRP(&verts), 0);
  const std::vector<std::string> l = lines_of(slurp(dir.file("e.ly#1.mrp")));
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[1], "1  2  6  0  0  0");
  EXPECT_FALSE(std::ifstream(dir.file("e.ly#2.mrp")).good());
  // Without responses the codes are NO_RESP and the values zero.
  EXPECT_EQ(l[9], "-1  -1  -1  -1  -1  -1");
}

}  // namespace
