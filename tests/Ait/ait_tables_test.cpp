// The analysis model tables: numbering of nodes and elements from the mesh,
// element records and boxes, stored-response storage across calls, layered
// elements and nodes, initial values and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "support/ait_models.h"

using ait::elem_table;

namespace {

using AitTables = kt::AitTest;

// Order 0 is linear and 1 is quadratic. The value is put in the program state and shapes the
// tables when AitInitialize next builds them.
void set_order(int order) { gbl_kalvcurr(SET_INTERP_ORDER, order, 0); }
// Reads the flag that AitInitialize raises after a successful build and that a change to the model
// lowers.
bool model_current() { return gbl_kalvcurr(TST_AIT_VALID, 0, 0) == 1; }

TEST_F(AitTables, LinearCubeNumbersVerticesAndFacesInWalkOrder) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  EXPECT_FALSE(model_current());
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_TRUE(model_current());
  EXPECT_EQ(ait_num_nodes, 8);
  EXPECT_EQ(ait_num_elements, 6);
  EXPECT_EQ(num_tris, 0);
  EXPECT_EQ(num_quads, 6);
  EXPECT_EQ(global_conn_opt, 0);

  const std::vector<Vertex*> vs = kt::ait_mesh_vertices();
  // The tables count from 1: the vertex at position i of the walk is node i + 1 and sits in slot i
  // + 1 of both node_table and ait_nodes.
  for (size_t i = 0; i < vs.size(); ++i) {
    EXPECT_EQ(kt::ait_vertex_node(vs[i]), int(i) + 1);
    EXPECT_EQ(node_table[i + 1].top.v, vs[i]);
    EXPECT_EQ(node_table[i + 1].type, VERTEX);
    EXPECT_EQ(node_table[i + 1].num_layers, 1);
    EXPECT_EQ(node_table[i + 1].rivet_opt, 0);
    const GeoPoint p = kt::ait_xyz(vs[i]);
    EXPECT_EQ(ait_nodes[i + 1].node_num, int(i) + 1);
    EXPECT_FLOAT_EQ(ait_nodes[i + 1].coords.x, p.x);
    EXPECT_FLOAT_EQ(ait_nodes[i + 1].coords.y, p.y);
    EXPECT_FLOAT_EQ(ait_nodes[i + 1].coords.z, p.z);
  }
  for (Edge* e : kt::ait_mesh_edges()) EXPECT_FALSE(kt::ait_edge_midside(e));

  const std::vector<Face*> fs = kt::ait_mesh_faces();
  ASSERT_EQ(fs.size(), 6u);
  for (size_t i = 0; i < fs.size(); ++i) {
    const int n = int(i) + 1;
    EXPECT_EQ(kt::ait_face_elem(fs[i]), n);
    // Type 3 is the four-node quadrilateral of linear interpolation; the quadratic cube below has
    // type 5 with eight nodes on the same faces.
    EXPECT_EQ(kt::ait_face_type(fs[i]), 3);
    EXPECT_EQ(elem_table[n].top.f, fs[i]);
    EXPECT_EQ(elem_table[n].type, FACE);
    EXPECT_EQ(elem_table[n].layer_num, 0);
    EXPECT_EQ(ait_elems[n].elem_num, n);
    EXPECT_EQ(ait_elems[n].elem_type, 3);
    ASSERT_EQ(ait_elems[n].num_nodes, 4);
    // A repeated node would make the set smaller than 4. Since a set is ordered, its first and
    // last members are the smallest and largest node numbers, which must stay within 1 to 8.
    std::set<int> distinct(ait_elems[n].connectivity, ait_elems[n].connectivity + 4);
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_GE(*distinct.begin(), 1);
    EXPECT_LE(*distinct.rbegin(), 8);
  }

  // The element library sees the same arrays; no responses in mode 0.
  ASSERT_NE(aitElc, nullptr);
  EXPECT_EQ(aitElc->num_nodes, 8);
  EXPECT_EQ(aitElc->num_elems, 6);
  // These compare addresses, not contents: the handle points at the same arrays, so a change made
  // through either is seen through the other.
  EXPECT_EQ(aitElc->node_info, ait_nodes);
  EXPECT_EQ(aitElc->elem_info, ait_elems);
  EXPECT_EQ(ait_num_node_resp, 0);
  EXPECT_EQ(ait_node_resp, nullptr);
  EXPECT_EQ(ait_elem_resp, nullptr);
}

TEST_F(AitTables, ElementBoxesAreWidenedByATenthPercentOfTheirExtent) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  for (int n = 1; n <= ait_num_elements; ++n) {
    // The widening is a thousandth of the sum of the three extents, here 1 + 1 + 0 = 2, which
    // gives 0.002. It is applied on both sides of each axis, the flat one included.
    const elcElemInfo& el = ait_elems[n];
    // Every cube face spans 1 × 1 in two axes and 0 in the third.
    const float d = 0.001f * 2.0f;
    const float lo[3] = {el.min.x, el.min.y, el.min.z};
    const float hi[3] = {el.max.x, el.max.y, el.max.z};
    int flat = 0;
    for (int a = 0; a < 3; ++a) {
      const float extent = hi[a] - lo[a];
      // On the flat axis the box is only the widening itself, 0.002 each way or 0.004 in total,
      // far below 0.5. The other two axes run from -0.002 to 1.002.
      if (extent < 0.5f) {
        ++flat;
        EXPECT_NEAR(extent, 2 * d, 1e-6f) << "element " << n << " axis " << a;
      } else {
        EXPECT_NEAR(lo[a], -d, 1e-6f);
        EXPECT_NEAR(hi[a], 1.0f + d, 1e-6f);
      }
    }
    EXPECT_EQ(flat, 1) << "element " << n;
  }
}

TEST_F(AitTables, QuadraticCubeNumbersEdgesAfterVertices) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(1);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // Eight vertices and twelve edges make 20 nodes, since each edge carries a midside node.
  EXPECT_EQ(ait_num_nodes, 20);
  EXPECT_EQ(interp_order, 1);
  const std::vector<Edge*> es = kt::ait_mesh_edges();
  ASSERT_EQ(es.size(), 12u);
  for (size_t i = 0; i < es.size(); ++i) {
    // Edge nodes follow the eight vertex nodes, so the first edge of the walk is node 9 and the
    // twelfth is node 20.
    const int n = 9 + int(i);
    EXPECT_EQ(kt::ait_edge_node(es[i]), n);
    EXPECT_TRUE(kt::ait_edge_midside(es[i]));
    EXPECT_EQ(node_table[n].type, EDGE);
    EXPECT_EQ(node_table[n].top.e, es[i]);
    EXPECT_EQ(aitMidsideNode(n), 1);
    EXPECT_EQ(AitCoreNodeNum(n), n);
  }
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(aitMidsideNode(n), 0);
  for (int n = 1; n <= ait_num_elements; ++n) {
    EXPECT_EQ(ait_elems[n].elem_type, 5);
    EXPECT_EQ(ait_elems[n].num_nodes, 8);
  }
  for (Face* f : kt::ait_mesh_faces()) EXPECT_EQ(kt::ait_face_type(f), 5);

  // Back to linear: the flags go again.
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_num_nodes, 8);
  // The edges gathered before the rebuild can be asked again: a rebuild renumbers the mesh but
  // leaves its edges in place.
  for (Edge* e : es) EXPECT_FALSE(kt::ait_edge_midside(e));
}

TEST_F(AitTables, MshEdgeFindsTheEdgeOfANodePair) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(1);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  for (int n = 9; n <= 20; ++n) {
    Edge* e = node_table[n].top.e;
    // A midside node identifies its edge alone, in either position of the pair. Node 1 is merely a
    // partner here and is an end of only three of the twelve edges.
    EXPECT_EQ(MshEdge({n, 1}), e);
    EXPECT_EQ(MshEdge({1, n}), e);
    // The edge's end vertices as a pair of corner nodes.
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    EXPECT_EQ(MshEdge({kt::ait_vertex_node(a), kt::ait_vertex_node(b)}), e);
  }
  // Two corners on a diagonal of the cube share no edge.
  int far = 0;
  const GeoPoint p1 = kt::ait_xyz(node_table[1].top.v);
  for (int n = 2; n <= 8; ++n) {
    const GeoPoint q = kt::ait_xyz(node_table[n].top.v);
    // The corner opposite node 1 differs from it in x, y and z together, which holds for exactly
    // one corner of a cube. Starting from 0, never a node number, lets the assertion below notice
    // a failed search.
    if (q.x != p1.x && q.y != p1.y && q.z != p1.z) far = n;
  }
  ASSERT_NE(far, 0);
  EXPECT_EQ(MshEdge({1, far}), nullptr);
}

TEST_F(AitTables, ASixEdgedMeshFaceMakesTheMeshInvalid) {
  ASSERT_TRUE(kt::ait_read_geom(
      kt::ait_patch_text({{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {2, 1.5f, 0}, {1, 2, 0}, {0, 1, 0}})));
  // The answer 3 marks a mesh that cannot be analysed; the six-cornered patch has more edges than
  // an element can take.
  EXPECT_EQ(AitCheckValidMesh(), 3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(AitInitialize(aitGET), AIT_INVALID);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("AitInitialize:  Invalid mesh, False returned.\n"), std::string::npos);
  // The refusal is reported twice, printed to stdout and entered in the message list, where it
  // carries the prefix "1:".
  EXPECT_EQ(kt::ait_messages(),
            std::vector<std::string>{"1:AitInitialize:  Invalid mesh, False returned."});
  // A refused mesh leaves no partly built model behind: the current flag stays down and there is
  // no element library handle.
  EXPECT_FALSE(model_current());
  EXPECT_EQ(aitElc, nullptr);
}

TEST_F(AitTables, FiveEdgedFacesAreElementsOfShellModelsOnly) {
  ASSERT_TRUE(kt::ait_read_geom(
      kt::ait_patch_text({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}})));
  // The same patch is judged differently before and after the shell topology flag is set: 3,
  // invalid, turns into 2, which AitInitialize accepts.
  EXPECT_EQ(AitCheckValidMesh(), 3);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  EXPECT_EQ(AitCheckValidMesh(), 2);
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // A five-edged face is a quadrilateral of five nodes under linear
  // interpolation.
  EXPECT_EQ(ait_num_elements, 1);
  EXPECT_EQ(ait_elems[1].elem_type, 8);
  EXPECT_EQ(num_quads, 1);
  EXPECT_EQ(ait_elems[1].num_nodes, 5);
}

// Stored responses: a mode-1 build makes zeroed storage; mode 0 on a
// current model keeps it; another mode-1 call keeps it too; the first
// mode-1 call after a mode-0 call zeroes it.
TEST_F(AitTables, ResponseStorageSurvivesCallsOnACurrentModel) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  int type = 0;
  // The analysis type is passed by address, cast to an integer, so the variable has to exist for
  // the duration of the call.
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  // In the terms used above, aitSET is the mode-1 call and aitGET the mode-0 call.
  ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
  ASSERT_GT(ait_num_node_resp, 0);
  ASSERT_NE(ait_node_resp, nullptr);
  EXPECT_EQ(aitElc->node_resp, ait_node_resp);
  EXPECT_EQ(aitElc->num_fvs_per_node, ait_num_node_resp);
  for (int n = 1; n <= ait_num_nodes; ++n) {
    EXPECT_EQ(ait_node_resp[n].node_num, n);
    for (int k = 0; k < ait_num_node_resp; ++k) EXPECT_EQ(ait_node_resp[n].resp_value[k], 0.0f);
  }
  for (int n = 1; n <= ait_num_elements; ++n) {
    EXPECT_EQ(ait_elem_resp[n].elem_num, n);
    EXPECT_EQ(ait_elem_resp[n].num_nodes, 4);
  }
  // A marker no build would produce. It survives a second aitSET and an aitGET, and the aitSET
  // that follows the aitGET clears it; the 2.0 written next then survives an aitSET that follows
  // another aitSET.
  ait_node_resp[3].resp_value[0] = 7.5f;

  EXPECT_EQ(AitInitialize(aitSET), AIT_OK);
  EXPECT_EQ(ait_node_resp[3].resp_value[0], 7.5f);
  EXPECT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_node_resp[3].resp_value[0], 7.5f);
  EXPECT_EQ(AitInitialize(aitSET), AIT_OK);
  EXPECT_EQ(ait_node_resp[3].resp_value[0], 0.0f);
  ait_node_resp[3].resp_value[0] = 2.0f;
  EXPECT_EQ(AitInitialize(aitSET), AIT_OK);
  EXPECT_EQ(ait_node_resp[3].resp_value[0], 2.0f);

  // A mode-0 rebuild leaves no responses.
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_node_resp, nullptr);
  EXPECT_EQ(ait_num_node_resp, 0);
  EXPECT_EQ(aitElc->node_resp, nullptr);
}

TEST_F(AitTables, AModelChangeMakesTheNextCallRebuild) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // The address of the node array is remembered because an unchanged address after the next call
  // shows that the array was not built again.
  elcNodeInfo* before = ait_nodes;
  EXPECT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_nodes, before);  // current: nothing rebuilt
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  EXPECT_FALSE(model_current());
  // The order is switched as well, so that the rebuild is proved by 20 nodes instead of 8. A new
  // address alone would not do, since an allocator may hand out the old one again.
  set_order(1);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_num_nodes, 20);
}

TEST_F(AitTables, ResetEmptiesTheModel) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
  // The record comes from the program's own allocator because AitSetInitialValues takes it over;
  // the test does not free it.
  elcHandle* iv = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  EXPECT_EQ(AitSetInitialValues(iv), 1);
  ait_Reset();
  EXPECT_EQ(aitElc, nullptr);
  EXPECT_EQ(node_table, nullptr);
  EXPECT_EQ(elem_table, nullptr);
  EXPECT_EQ(ait_nodes, nullptr);
  EXPECT_EQ(ait_elems, nullptr);
  EXPECT_EQ(ait_node_resp, nullptr);
  EXPECT_EQ(ait_elem_resp, nullptr);
  EXPECT_EQ(ait_num_nodes, 0);
  EXPECT_EQ(ait_num_elements, 0);
  EXPECT_EQ(aitCrkElem.num_elems, 0);
  EXPECT_EQ(aitCrkElem.elem_info, nullptr);
  elcHandle* got = nullptr;
  // The reset also drops the initial values, so asking for them answers 0 just as when none were
  // ever set.
  EXPECT_EQ(AitGetInitialValues(&got), 0);
  ait_Reset();  // twice is harmless
}

TEST_F(AitTables, InitialValuesAreKeptUntilReplaced) {
  elcHandle* got = nullptr;
  // With nothing stored the answer is 0, which tells an empty store from one that holds a record.
  EXPECT_EQ(AitGetInitialValues(&got), 0);
  elcHandle* a = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  elcHandle* b = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  EXPECT_EQ(AitSetInitialValues(a), 1);
  EXPECT_EQ(AitGetInitialValues(&got), 1);
  EXPECT_EQ(got, a);
  EXPECT_EQ(AitSetInitialValues(b), 1);  // a is freed
  EXPECT_EQ(AitGetInitialValues(&got), 1);
  EXPECT_EQ(got, b);
  // Replacing a record frees the old one, so handing in the stored record again has to be
  // recognised; otherwise the call would free the very record it is meant to keep.
  EXPECT_EQ(AitSetInitialValues(b), 1);  // the same record again stays
  EXPECT_EQ(AitGetInitialValues(&got), 1);
  EXPECT_EQ(got, b);
}

TEST_F(AitTables, CrackRecordsOfAPlainModelAreZero) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  // There is a crack record for each element, cracked or not, numbered from 1 like the elements.
  // In an uncracked model side and mate are both 0, and 0 is never an element number.
  ASSERT_EQ(aitCrkElem.num_elems, 6);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(aitCrkElem.elem_info[i].num, i);
    EXPECT_EQ(aitCrkElem.elem_info[i].crk, 0);
    EXPECT_EQ(aitCrkElem.elem_info[i].mate, 0);
  }
}

TEST_F(AitTables, AnalysisParametersGoThroughTheProgramState) {
  AitSetGblAnalParams(1, 4);
  int order = -1, type = -1;
  AitGetGblAnalParams(&order, &type);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(type, 4);
  // A second, different pair shows that the values are really replaced and not just left over from
  // the first call.
  AitSetGblAnalParams(0, 2);
  AitGetGblAnalParams(&order, &type);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(type, 2);
}

// One sort to check: index[i] is the position that out[i] had in the input.
struct SortCase {
  std::vector<float> in;
  std::vector<float> out;
  std::vector<int> index;
};

TEST(AitPickSort, SortsDescendingAndKeepsEqualsInOrder) {
  // In the first case 2 stood at position 1, 0 at position 0 and -1 at position 2, giving the
  // index 1, 0, 2. In the third the two fives keep their order, 1 before 2. The last case sorts
  // nothing, with a count of 0.
  const SortCase cases[] = {
      {{0.0f, 2.0f, -1.0f}, {2.0f, 0.0f, -1.0f}, {1, 0, 2}},
      {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0, 1, 2}},
      {{-3.0f, 5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f, -3.0f}, {1, 2, 3, 0}},
      {{4.0f}, {4.0f}, {0}},
      {{}, {}, {}},
  };
  for (const SortCase& c : cases) {
    std::vector<float> v = c.in;
    std::vector<int> idx(v.size());
    // The index array must start as 0, 1, 2 and so on, because the sort only moves its entries
    // along with the values.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
    Ait_Pick_Sort(int(v.size()), v.data(), idx.data());
    EXPECT_EQ(v, c.out);
    EXPECT_EQ(idx, c.index);
  }
}

// Layered shells: a plate of 2 × 5 quadrilaterals whose face has a
// property of three layers.
TEST_F(AitTables, EveryLayerOfAFacePropertyIsAnElement) {
  kt::MshFace m = kt::ait_plate(5, 2);
  ASSERT_TRUE(m.ok);
  // Each layer is given as its eccentricity and a connection code. Code 0 leaves the layers
  // unconnected, which is why they can share the nodes of the face.
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {0.5f, 0}, {1.0f, 0}});
  // The count is available before the model is built: 10 faces of three layers each make 30
  // elements.
  EXPECT_EQ(AitNumElements(), 30);
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_num_elements, 30);
  EXPECT_EQ(num_quads, 30);
  // Layers share nodes: one node per vertex.
  EXPECT_EQ(ait_num_nodes, 18);
  EXPECT_EQ(global_conn_opt, 0);
  const std::vector<Face*> fs = kt::ait_mesh_faces();
  int n = 1;
  for (Face* f : fs) {
    EXPECT_EQ(kt::ait_face_elem(f), n);
    // Numbers run through the layers of a face before moving to the next face: the first face
    // holds elements 1 to 3, the second 4 to 6. The number stored on a face is that of its layer
    // 0.
    for (int layer = 0; layer < 3; ++layer, ++n) {
      EXPECT_EQ(elem_table[n].top.f, f);
      EXPECT_EQ(elem_table[n].layer_num, layer);
      EXPECT_FLOAT_EQ(elem_table[n].eccent, 0.5f * float(layer));
    }
  }
}

// A vertex whose parent has three connected layers of eccentricity 0, 2
// and -1: three consecutive nodes in layer order; in eccentricity order
// the layers are 1, 0, 2, so 1 and 0 are joined to the layer below them
// and 2, the lowest, is joined to nothing.
TEST_F(AitTables, ConnectedLayersGiveANodePerLayerJoinedDownwards) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 2}, {2.0f, 2}, {-1.0f, 2}});
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(global_conn_opt, 1);
  // Connected layers no longer share nodes: 4 vertices of three layers give 12 nodes, and the
  // single face gives three elements.
  EXPECT_EQ(ait_num_nodes, 12);
  EXPECT_EQ(ait_num_elements, 3);
  const std::vector<Vertex*> vs = kt::ait_mesh_vertices();
  ASSERT_EQ(vs.size(), 4u);
  for (size_t i = 0; i < vs.size(); ++i) {
    // A vertex owns three consecutive nodes, so the vertices start at nodes 1, 4, 7 and 10, and
    // adding the layer number to the start gives a layer's node.
    const int first = 1 + 3 * int(i);
    EXPECT_EQ(kt::ait_vertex_node(vs[i]), first);
    const float ecc[3] = {0.0f, 2.0f, -1.0f};
    for (int l = 0; l < 3; ++l) {
      const aitNodeMapping& t = node_table[first + l];
      EXPECT_EQ(t.top.v, vs[i]);
      EXPECT_EQ(t.num_layers, 3);
      EXPECT_EQ(t.layer_num, l);
      EXPECT_FLOAT_EQ(t.eccent, ecc[l]);
    }
    // Rivet plus adhesive without rivets: adhesive springs downwards.
    EXPECT_EQ(node_table[first + 1].rivet_opt, 3);
    // For the first vertex, node 2 at eccentricity 2 is joined to node 1 at 0, and node 1 to node
    // 3 at -1. Joining goes by height, so layer 0 is tied to layer 2 although layer 1 is its
    // neighbour by number.
    EXPECT_EQ(node_table[first + 1].rivet_node, first + 0);
    EXPECT_EQ(node_table[first + 0].rivet_opt, 3);
    EXPECT_EQ(node_table[first + 0].rivet_node, first + 2);
    EXPECT_EQ(node_table[first + 2].rivet_opt, 0);
    // Offset positions: the plain position moved along the normal.
    const GeoPoint p = kt::ait_xyz(vs[i]);
    for (int l = 0; l < 3; ++l) {
      EXPECT_FLOAT_EQ(ait_nodes[first + l].coords.x, p.x);
      EXPECT_FLOAT_EQ(ait_nodes[first + l].coords.y, p.y);
      // Only the distance is compared, because the side the offset falls on depends on the
      // direction of the normal.
      EXPECT_NEAR(std::abs(ait_nodes[first + l].coords.z - p.z), std::abs(ecc[l]), 1e-5f);
    }
  }
}

TEST_F(AitTables, SharedNodeLayersJoinWithoutSprings) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  // Layer 1 rivets to layer 0 (no rivet pattern: joined without spring).
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {1.0f, 1}});
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(ait_num_nodes, 8);
  // Four vertices of two layers make the node pairs 1 and 2, 3 and 4, 5 and 6, 7 and 8; the step
  // of 2 visits the layer-0 node of each.
  for (int first = 1; first <= 8; first += 2) {
    EXPECT_EQ(node_table[first + 1].rivet_opt, 1);  // eccentricity 1 is on top
    // Without a spring there is no partner to record, so the node stays 0, unlike the adhesive
    // joints above, which name the node below.
    EXPECT_EQ(node_table[first + 1].rivet_node, 0);
    EXPECT_EQ(node_table[first].rivet_opt, 0);
  }
}

}  // namespace

namespace {

// Makes a the main side and b the other side of a crack. The link is set in both directions
// because each face's element record looks up its own mate.
void mate_faces(Face* a, Face* b) {
  sas_SetDSface(a, sMain);
  sas_SetDSface(b, sOther);
  sas_face(SET_CRK_MATE, sas_w(a->a_ptr), sas_w(b));
  sas_face(SET_CRK_MATE, sas_w(b->a_ptr), sas_w(a));
}

// The vertex counterpart of mate_faces. The order of the arguments matters: the first vertex
// becomes the main side, which decides how the pair is numbered.
void mate_vertices(Vertex* main_side, Vertex* other) {
  sas_SetDSvt(main_side, sMain);
  sas_SetDSvt(other, sOther);
  sas_SetMateVt(main_side, other);
  sas_SetMateVt(other, main_side);
}

// Crack faces coded on a plate of three quadrilaterals: the first two
// mates (side 1 and side 2), the third a one-sided crack face.
TEST_F(AitTables, CrackRecordsCodeSidesAndMates) {
  kt::MshFace m = kt::ait_plate(3, 1);
  ASSERT_TRUE(m.ok);
  const std::vector<Face*> fs = kt::ait_mesh_faces();
  ASSERT_EQ(fs.size(), 3u);
  mate_faces(fs[0], fs[1]);
  sas_SetDSface(fs[2], sMain);
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  ASSERT_EQ(aitCrkElem.num_elems, 3);
  // The columns are element number, side code and mate. The main side codes 1, the other side 2,
  // and a main-side face without a mate codes 3 with mate 0.
  const aitCrkElemInfo want[] = {{1, 1, 2}, {2, 2, 1}, {3, 3, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(aitCrkElem.elem_info[i + 1].num, want[i].num);
    EXPECT_EQ(aitCrkElem.elem_info[i + 1].crk, want[i].crk) << i;
    EXPECT_EQ(aitCrkElem.elem_info[i + 1].mate, want[i].mate) << i;
  }
}

// The mate of a layered face is found by its layer-0 element.
TEST_F(AitTables, CrackMateOfALayeredFaceIsItsFirstLayer) {
  kt::MshFace m = kt::ait_plate(2, 1);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {0.5f, 0}});
  const std::vector<Face*> fs = kt::ait_mesh_faces();
  // The second face of the walk is made the main side, so the side codes cannot simply follow the
  // order of the elements.
  mate_faces(fs[1], fs[0]);
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  ASSERT_EQ(ait_num_elements, 4);
  // Elements 1, 2 on the first face (side 2), 3, 4 on the second (side 1).
  for (int e : {1, 2}) {
    EXPECT_EQ(aitCrkElem.elem_info[e].crk, 2);
    // Both layers name element 3, the first layer of the mate, rather than the element at their
    // own level; element 2 does not get 4.
    EXPECT_EQ(aitCrkElem.elem_info[e].mate, 3);
  }
  for (int e : {3, 4}) {
    EXPECT_EQ(aitCrkElem.elem_info[e].crk, 1);
    EXPECT_EQ(aitCrkElem.elem_info[e].mate, 1);
  }
}

// On a crack the main-side vertex of every mate pair ends with the larger
// number of the pair; the table entries move with the numbers.
TEST_F(AitTables, MainSideVertexTakesTheLargerNumberOfItsPair) {
  kt::MshFace m = kt::ait_plate(2, 1);
  ASSERT_TRUE(m.ok);
  const std::vector<Vertex*> vs = kt::ait_mesh_vertices();
  ASSERT_EQ(vs.size(), 6u);
  // By walk order alone these vertices would be nodes 1 and 5. The main side must have the larger
  // number, so they trade places; in the next pair the main side already has 6 against 2 and
  // nothing moves.
  mate_vertices(vs[0], vs[4]);  // main side walked first: trades numbers
  mate_vertices(vs[5], vs[1]);  // main side walked last: keeps its number
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  EXPECT_EQ(kt::ait_vertex_node(vs[0]), 5);
  EXPECT_EQ(kt::ait_vertex_node(vs[4]), 1);
  EXPECT_EQ(kt::ait_vertex_node(vs[5]), 6);
  EXPECT_EQ(kt::ait_vertex_node(vs[1]), 2);
  // The loop also visits the two vertices without a mate, checking that the trade left each
  // number, table entry and position in agreement.
  for (Vertex* v : vs) {
    const int n = kt::ait_vertex_node(v);
    EXPECT_EQ(node_table[n].top.v, v);
    const GeoPoint p = kt::ait_xyz(v);
    EXPECT_FLOAT_EQ(ait_nodes[n].coords.x, p.x);
    EXPECT_FLOAT_EQ(ait_nodes[n].coords.y, p.y);
  }
}

}  // namespace
