// Node and element counts with shell layers, and the node list of a face
// element: its order, the straight-through corner of five-node elements,
// the rewrite to layered nodes and the capacity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/ait_models.h"

using ait::elem_table;

namespace {

using AitFaceNum = kt::AitTest;

void set_order(int order) { gbl_kalvcurr(SET_INTERP_ORDER, order, 0); }

struct NodeList {
  AitStatus status = -1;
  int eopt = -1;
  std::vector<int> nodes;
};

NodeList face_nodes(int elem, int conn_opt, int max_nodes = 20) {
  NodeList r;
  int buf[20] = {};
  int n = 0;
  float ecc = elem_table[elem].eccent;
  r.status = AitGetFaceNodeNumbers(elem_table, elem, node_table, &ecc, max_nodes, conn_opt, &n,
                                   buf, &r.eopt);
  r.nodes.assign(buf, buf + std::min(n, 20));
  return r;
}

// The two nodes are the ends of one mesh edge (corner nodes), or a corner
// and the mid-side node of an edge at it.
bool joined(int a, int b) { return MshEdge({a, b}) != nullptr; }

TEST_F(AitFaceNum, QuadraticElementsInterleaveCornersAndMidsides) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_order(1);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  for (int e = 1; e <= ait_num_elements; ++e) {
    const NodeList l = face_nodes(e, global_conn_opt);
    ASSERT_EQ(l.status, AIT_OK);
    EXPECT_EQ(l.eopt, 1);
    ASSERT_EQ(l.nodes.size(), 8u);
    for (int i = 0; i < 8; i += 2) {
      const int corner = l.nodes[size_t(i)], mid = l.nodes[size_t(i) + 1];
      const int next = l.nodes[size_t(i + 2) % 8];
      EXPECT_EQ(aitMidsideNode(corner), 0) << "element " << e << " position " << i;
      EXPECT_EQ(aitMidsideNode(mid), 1) << "element " << e << " position " << i + 1;
      // The mid-side node lies on the edge from this corner to the next.
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(node_table[mid].top.e, &a, &b);
      const std::set<Vertex*> ends{a, b};
      EXPECT_EQ(ends, (std::set<Vertex*>{node_table[corner].top.v, node_table[next].top.v}));
    }
    // The element records hold the same list.
    EXPECT_EQ(std::vector<int>(ait_elems[e].connectivity, ait_elems[e].connectivity + 8),
              l.nodes);
  }
}

TEST_F(AitFaceNum, TooSmallRoomIsRefusedWithTheCount) {
  ASSERT_TRUE(kt::ait_read_cube());
  struct Case {
    int order, room, status, count;
  };
  const Case cases[] = {{0, 3, 4, 4}, {0, 4, 1, 4}, {1, 7, 4, 8}, {1, 8, 1, 8}};
  for (const Case& c : cases) {
    gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
    set_order(c.order);
    ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
    int buf[20] = {};
    int n = -1, eopt = -1;
    float ecc = 0.0f;
    EXPECT_EQ(AitGetFaceNodeNumbers(elem_table, 1, node_table, &ecc, c.room, 0, &n, buf, &eopt),
              c.status)
        << "order " << c.order << " room " << c.room;
    EXPECT_EQ(n, c.count);
  }
}

// Five-node elements start after the corner where the loop runs straight
// on, which comes last; the rest follow round the loop.
TEST_F(AitFaceNum, FiveNodeElementsEndAtTheStraightCorner) {
  const std::vector<GeoPoint> pentagon = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  for (size_t shift = 0; shift < pentagon.size(); ++shift) {
    SCOPED_TRACE(shift);
    std::vector<GeoPoint> pts = pentagon;
    std::rotate(pts.begin(), pts.begin() + long(shift), pts.end());
    ASSERT_TRUE(kt::ait_read_geom(kt::ait_patch_text(pts)));
    gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
    set_order(0);
    ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
    const NodeList l = face_nodes(1, 0);
    ASSERT_EQ(l.status, AIT_OK);
    ASSERT_EQ(l.nodes.size(), 5u);
    const GeoPoint last = kt::ait_xyz(node_table[l.nodes[4]].top.v);
    EXPECT_FLOAT_EQ(last.x, 1.0f);
    EXPECT_FLOAT_EQ(last.y, 0.0f);
    EXPECT_EQ(std::set<int>(l.nodes.begin(), l.nodes.end()).size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(joined(l.nodes[i], l.nodes[(i + 1) % 5])) << i;
    TearDown();
    SetUp();
  }
}

TEST_F(AitFaceNum, FiveNodeElementWithoutStraightCornerFails) {
  ASSERT_TRUE(kt::ait_read_geom(
      kt::ait_patch_text({{0, 0, 0}, {2, 0, 0}, {2.5f, 1, 0}, {1, 2, 0}, {-0.5f, 1, 0}})));
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  set_order(0);
  ASSERT_EQ(AitNumElements(), 1);
  ait_num_elements = 0;
  AitDefineElementsTable();
  ASSERT_EQ(ait_num_elements, 1);
  EXPECT_EQ(face_nodes(1, 0).status, 0);
}

// A face whose property has two layers joined by more than shared nodes:
// every vertex and edge has a node per layer; the node list of each layer
// element is rewritten to that layer's nodes, corners first.
TEST_F(AitFaceNum, LayeredQuadraticElementsListCornersThenMidsides) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 2}, {0.5f, 2}});
  set_order(1);
  int count = 0;
  ASSERT_EQ(AitNumNodes(1, &count), aitTrue);
  EXPECT_EQ(count, 16);
  ASSERT_EQ(AitNumNodes(0, &count), aitTrue);
  EXPECT_EQ(count, 8);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  ASSERT_EQ(ait_num_elements, 2);
  ASSERT_EQ(global_conn_opt, 1);
  for (int e = 1; e <= 2; ++e) {
    SCOPED_TRACE(e);
    const NodeList l = face_nodes(e, 1);
    ASSERT_EQ(l.status, AIT_OK);
    EXPECT_EQ(l.eopt, 0);
    ASSERT_EQ(l.nodes.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(aitMidsideNode(l.nodes[size_t(i)]), i < 4 ? 0 : 1) << i;
      EXPECT_EQ(node_table[l.nodes[size_t(i)]].layer_num, e - 1) << i;
    }
    // Switched off, the list keeps the interleaved order of layer 0.
    const NodeList plain = face_nodes(e, 0);
    ASSERT_EQ(plain.status, AIT_OK);
    EXPECT_EQ(plain.eopt, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(aitMidsideNode(plain.nodes[size_t(i)]), i % 2);
  }
}

// A face of one region on both sides whose geometry face is marked
// opposite lists its nodes the other way round; a five-node element keeps
// its fifth node in place.
TEST_F(AitFaceNum, OppositeFacesAreReversed) {
  struct Case {
    std::vector<GeoPoint> pts;
    bool shell;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pts.size());
    ASSERT_TRUE(kt::ait_read_geom(kt::ait_patch_text(c.pts)));
    if (c.shell) gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
    set_order(0);
    ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
    const std::vector<int> plain(ait_elems[1].connectivity,
                                 ait_elems[1].connectivity + ait_elems[1].num_nodes);
    Face* mf = elem_table[1].top.f;
    redPushModel();
    red_setmodel(GEO_MODEL);
    Face* geo = static_cast<Face*>(red_g_b(FIRST, FACE));
    sas_geo_face(SET_OPPOSITE, sas_w(geo->a_ptr), 1);
    redPopModel();
    (void)mf;
    int n = 0;
    int buf[20] = {};
    ASSERT_EQ(AitGetConnectivity(1, &n, buf), AIT_OK);
    std::vector<int> want = plain;
    const size_t len = want.size() == 5 ? 4 : want.size();
    std::reverse(want.begin(), want.begin() + long(len));
    EXPECT_EQ(std::vector<int>(buf, buf + n), want);
    TearDown();
    SetUp();
  }
}

// Two plates in one plane, the second's geometry face on crack side 2 and
// its mesh face the first's mate: the side-2 element's normal points the
// other way.
TEST_F(AitFaceNum, SideTwoNormalIsOppositeItsMates) {
  kt::MshFace a = kt::ait_plate(1, 1);
  kt::MshFace b = kt::ait_plate(1, 1, 1.0f, 1.0f, 2.0f);
  ASSERT_TRUE(a.ok && b.ok);
  sas_SetDSface(a.geo, sMain);
  sas_SetDSface(b.geo, sOther);
  const std::vector<Face*> fs = kt::ait_mesh_faces();
  ASSERT_EQ(fs.size(), 2u);
  sas_SetDSface(fs[0], sMain);
  sas_SetDSface(fs[1], sOther);
  sas_face(SET_CRK_MATE, sas_w(fs[0]->a_ptr), sas_w(fs[1]));
  sas_face(SET_CRK_MATE, sas_w(fs[1]->a_ptr), sas_w(fs[0]));
  set_order(0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  ASSERT_EQ(ait_num_elements, 2);
  EXPECT_EQ(aitCrkElem.elem_info[1].crk, 1);
  EXPECT_EQ(aitCrkElem.elem_info[2].crk, 2);
  Ait3DVect n1{}, n2{};
  ASSERT_EQ(AitGetElemNormal(1, ait_elems[1].connectivity[0], &n1), AIT_OK);
  ASSERT_EQ(AitGetElemNormal(2, ait_elems[2].connectivity[0], &n2), AIT_OK);
  EXPECT_NEAR(std::abs(n1.z), 1.0f, 1e-5f);
  EXPECT_NEAR(n2.x, -n1.x, 1e-5f);
  EXPECT_NEAR(n2.y, -n1.y, 1e-5f);
  EXPECT_NEAR(n2.z, -n1.z, 1e-5f);
}

// An unlayered face F (z = 0, 0 <= x <= 1) next to a two-layer face A
// along the edge x = 0 (layer 0 at offset 0.5, layer 1 at 0 riveted to
// it: nodes of their own). The numbers of F's element at the shared edge
// move onto A's layers; its other nodes stay.
struct AdjacentLayers {
  Face* f = nullptr;   // F's geometry face
  Face* a = nullptr;   // A's geometry face
  Face* f_mesh = nullptr;  // F's mesh face (its element number is set by AitInitialize)
};

AdjacentLayers adjacent_layers(const std::vector<GeoPoint>& a_pts, float f_offset = -1.0f) {
  AdjacentLayers m;
  std::string text = "0.0001\n";
  auto patch = [&](const char* name, const std::vector<GeoPoint>& pts) {
    text += std::string(name) + " 1\n" + std::to_string(pts.size()) + "\n";
    char line[128];
    for (const GeoPoint& p : pts) {
      std::snprintf(line, sizeof line, "%g %g %g\n", double(p.x), double(p.y), double(p.z));
      text += line;
    }
  };
  patch("f", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  patch("a", a_pts);
  text += "END -1\n";
  if (!kt::ait_read_geom(text)) return m;
  for (Face* mf : kt::ait_mesh_faces()) {
    sasTopEntity top{};
    sas_GetMshFaceParentEntity(mf, GEO, &top);
    if (top.type != FACE) continue;
    // F is the face whose mesh face has a corner at (1, 1, 0).
    bool is_f = false;
    Loopuse* lu = mf->ffu_ptr->fulu_ptr;
    Edgeuse* first = lu->dwn.lueu_ptr;
    for (Edgeuse* eu = first;;) {
      const GeoPoint p = kt::ait_xyz(eu->euvu_ptr->vuv_ptr);
      if (p.x == 1 && p.y == 1 && p.z == 0) is_f = true;
      eu = eu->fwd.lueu_cw;
      if (eu == first) break;
    }
    (is_f ? m.f : m.a) = top.top.f;
    if (is_f) m.f_mesh = mf;
  }
  kt::ait_layered_gp(m.a, {{0.5f, 0}, {0.0f, 1}});
  if (f_offset >= 0) kt::ait_layered_gp(m.f, {{f_offset, 0}});
  return m;
}

// The positions of the nodes of a list, and the offset of each node.
std::vector<std::pair<GeoPoint, float>> node_places(const std::vector<int>& nodes) {
  std::vector<std::pair<GeoPoint, float>> out;
  for (int n : nodes) {
    const aitNodeMapping& t = node_table[n];
    const GeoPoint p = t.type == VERTEX ? kt::ait_xyz(t.top.v) : GeoPoint{-9, -9, -9};
    out.push_back({p, t.eccent});
  }
  return out;
}

TEST_F(AitFaceNum, AtAnAdjacentLayeredFaceTheNodesGoToItsOuterOrInnerLayer) {
  // A perpendicular to F: the side of A's normal that F lies on picks the
  // smallest offset (F behind the normal) or the largest (F in front).
  struct Case {
    const char* name;
    std::vector<GeoPoint> a_pts;
    float want;
  } cases[] = {
      {"A above F: its normal -x, F behind it", {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, 0.0f},
      {"A below F: its normal +x, F in front", {{0, 0, 0}, {0, 1, 0}, {0, 1, -1}, {0, 0, -1}}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AdjacentLayers m = adjacent_layers(c.a_pts);
    ASSERT_NE(m.f, nullptr);
    ASSERT_NE(m.a, nullptr);
    ASSERT_EQ(AitCheckAdjNormal(m.f, m.a, m.a->ffu_ptr->fulu_ptr->dwn.lueu_ptr->euvu_ptr), aitFalse);
    gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
    set_order(0);
    ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
    ASSERT_EQ(global_conn_opt, 1);
    const int elem = kt::ait_face_elem(m.f_mesh);
    ASSERT_GT(elem, 0);
    const NodeList l = face_nodes(elem, 1);
    ASSERT_EQ(l.status, AIT_OK);
    ASSERT_EQ(l.nodes.size(), 4u);
    int shared = 0;
    for (const auto& [p, ecc] : node_places(l.nodes)) {
      if (p.x == 0) {
        ++shared;
        EXPECT_FLOAT_EQ(ecc, c.want) << p.y;
      } else {
        EXPECT_FLOAT_EQ(ecc, 0.0f) << p.x << " " << p.y;
      }
    }
    EXPECT_EQ(shared, 2);
    TearDown();
    SetUp();
  }
}

TEST_F(AitFaceNum, AtAParallelLayeredFaceTheNodesTakeTheFacesOwnOffset) {
  // A beside F in its plane: the shared nodes go to A's layer at the
  // offset of F's own layer; an offset A has no layer at fails the
  // element.
  const std::vector<GeoPoint> beside = {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
  struct Case {
    float f_offset;
    AitStatus status;
  } cases[] = {{0.5f, AIT_OK}, {0.0f, AIT_OK}, {0.25f, AIT_INVALID}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f_offset);
    const AdjacentLayers m = adjacent_layers(beside, c.f_offset);
    ASSERT_NE(m.f, nullptr);
    ASSERT_NE(m.a, nullptr);
    gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
    set_order(0);
    ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
    const int elem = kt::ait_face_elem(m.f_mesh);
    ASSERT_GT(elem, 0);
    const NodeList l = face_nodes(elem, 1);
    EXPECT_EQ(l.status, c.status);
    if (c.status == AIT_OK) {
      ASSERT_EQ(l.nodes.size(), 4u);
      int shared = 0;
      for (const auto& [p, ecc] : node_places(l.nodes))
        if (p.x == 0) {
          ++shared;
          EXPECT_FLOAT_EQ(ecc, c.f_offset) << p.y;
        }
      EXPECT_EQ(shared, 2);
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
