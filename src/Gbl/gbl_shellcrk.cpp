// Shell crack-tip commands: the tip and crack looked up, nodal data
// gathered from the analysis model and handed to the shell crack.
#include "Gbl/gbl_shellcrk.h"

#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"

namespace {

// Takes picks on the analysis mesh, finds the crack behind them and sends it a message, for the
// T-stress together with nodal positions and displacements. Each command first turns the picked
// vertex into its GEO tip vertex with geo_tip and gives up if it is no tip. The crack comes from
// that tip, or for the displacement commands from the first picked vertex. The contour commands
// have gbl_assign_contour walk the picked faces as a chain before two integrals are asked for.
OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

// The GEO tip vertex of a picked mesh vertex, or null after saying the
// vertex is no crack tip.
Vertex* geo_tip(VtxPnt* v) {
  sasTopEntity top{};
  // The tests below do not accept REGION, so if the query leaves top alone the vertex is refused.
  top.type = REGION;
  if (v && v->vertex) sas_GetMshVtParentEntity(v->vertex, 0, &top);
  if (!v || !v->vertex || top.type != VERTEX || !top.top.v || !sas_VtIsTip(top.top.v)) {
    utl_echo("The vertex chosen is not a crack tip.\n");
    return nullptr;
  }
  return top.top.v;
}

OdcObject tip_crack(Vertex* tip) {
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(tip, &crk) || crk == 0) {
    utl_echo("Cannot find a crack object from a given crack tip.\n");
    return 0;
  }
  return crk;
}

int node_of(Vertex* v) { return static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))); }

// Shared by both displacement commands, which differ only in msg. The first vertex may lie within
// a crack edge or on a GEO vertex, so both kinds of parent are handled.
int t_disp(VtxPnt* tip, VtxPnt* first, VtxPnt* second, const char* msg) {
  Vertex* t = geo_tip(tip);
  if (t == nullptr || !first || !second || !first->vertex || !second->vertex) return 0;
  sasTopEntity top{};
  top.type = REGION;
  sas_GetMshVtParentEntity(first->vertex, 0, &top);
  OdcObject crk = 0;
  if (top.type == EDGE && top.top.e) {
    if (!sas_EdgeIsPartOfCrk(top.top.e)) {
      utl_echo("The vertex chosen is not part of a crack.\n");
      return 0;
    }
    sas_GetCrkGeoEdge(top.top.e, &crk);
  } else if (top.type == VERTEX && top.top.v) {
    if (!sas_VtIsPartOfCrk(top.top.v)) {
      utl_echo("The vertex chosen is not part of a crack.\n");
      return 0;
    }
    if (!sas_GetCrkGeoVt(top.top.v, &crk)) return 0;
  } else {
    utl_echo("gbl_crk_t_disp: Cannot find crack object. \n");
    return 0;
  }
  if (crk == 0) return 0;
  // The order is first, its mate, second, its mate. A vertex without a mate fills both places of
  // its pair, which then shows no relative displacement.
  Vertex* nodes[4] = {first->vertex, nullptr, second->vertex, nullptr};
  nodes[1] = sas_VtHasMate(nodes[0]) ? sas_GetMateVt(nodes[0]) : nodes[0];
  nodes[3] = sas_VtHasMate(nodes[2]) ? sas_GetMateVt(nodes[2]) : nodes[2];
  ShellDispCorrData data[4];
  for (int i = 0; i < 4; ++i) gbl_node_pos_disp(node_of(nodes[i]), AitGetDiscreteCoord, data[i].coord, data[i].disp);
  return OdcSendMsg(crk, msg, arg(t), arg(data)) ? 1 : 0;
}

int t_contour(VtxPnt* tip, _gblFaceCollection* faces, bool gn) {
  Vertex* t = geo_tip(tip);
  if (t == nullptr) return 0;
  const OdcObject crk = tip_crack(t);
  if (crk == 0 || faces == nullptr || faces->num_faces <= 0) return 0;
  // The crack gets the picked faces as a list of its own, as geometry-level
  // records.
  std::vector<_FaceData> list(faces->face_data, faces->face_data + faces->num_faces);
  for (_FaceData& f : list) f.f_type = 0;
  std::vector<ShellElContour> el(list.size(), ShellElContour{});
  if (!gbl_assign_contour(t, faces->num_faces, list.data(), el.data())) {
    utl_echo(gn ? "Cannot assign data for contour integral in gbl_crk_t_contour_gn.\n"
                : "Cannot assign data for contour integral in gbl_crk_t_contour.\n");
    return 0;
  }
  ShellContourData data{faces->num_faces, list.data(), el.data()};
  if (!OdcSendMsg(crk, gn ? "computeTintGN_PF" : "computeTint_PF", arg(t), arg(&data))) {
    utl_echo("Cannot compute contour integral using Eshelby point force method\n");
    return 0;
  }
  // Sent only after the point force message succeeded, so a result of 1 means that both integrals
  // were computed.
  if (!OdcSendMsg(crk, gn ? "computeTintGN_BR" : "computeTint_BR", arg(t), arg(&data))) {
    utl_echo("Cannot compute contour integral using Betti Reciprocal theorem\n");
    return 0;
  }
  return 1;
}

std::vector<int> connectivity(int elem) {
  int num = 0;
  int connec[20];
  if (AitGetConnectivity(elem, &num, connec) != AIT_OK || num <= 0) return {};
  return std::vector<int>(connec, connec + num);
}

}  // namespace

int gbl_node_pos_disp(int node, AitStatus (*coord)(int, Ait3DVect*), float xyz[3], float disp[3]) {
  // Zeroing first gives every early return defined values. A node in range but without a response
  // still gets its position, although the result is 0.
  for (int k = 0; k < 3; ++k) xyz[k] = disp[k] = 0.0f;
  if (node < 1 || node > ait_num_nodes) return 0;
  Ait3DVect c{0, 0, 0};
  coord(node, &c);
  xyz[0] = c.x;
  xyz[1] = c.y;
  xyz[2] = c.z;
  float* r = nullptr;
  int* codes = nullptr;
  if (AitGetNodeResponse(node, &r, &codes) != AIT_OK || !r) return 0;
  for (int k = 0; k < 3; ++k) disp[k] = r[k];
  return 1;
}

int gbl_shellcrk(VtxPnt* tip) {
  Vertex* t = geo_tip(tip);
  if (t == nullptr) return 0;
  const OdcObject crk = tip_crack(t);
  if (crk == 0) return 0;
  float out[4] = {0, 0, 0, 0};
  // This message takes the picked mesh vertex, whereas the T-stress messages take its GEO tip.
  return OdcSendMsg(crk, "computeKMCC", arg(tip->vertex), arg(out)) ? 1 : 0;
}

int gbl_crk_t_disp(VtxPnt* tip, VtxPnt* first, VtxPnt* second) {
  return t_disp(tip, first, second, "computeTdsp");
}
int gbl_crk_t_disp_gn(VtxPnt* tip, VtxPnt* first, VtxPnt* second) {
  return t_disp(tip, first, second, "computeTdspGN");
}
int gbl_crk_t_contour(VtxPnt* tip, _gblFaceCollection* faces) {
  return t_contour(tip, faces, false);
}
int gbl_crk_t_contour_gn(VtxPnt* tip, _gblFaceCollection* faces) {
  return t_contour(tip, faces, true);
}

// Rotates the connectivity to begin at nodes[0]: 11 12 13 14 with nodes[0] = 13 gives 13 14 11 12.
// The array must have room for all nodes of the element.
int gbl_contour_nd_order(int elem, int* nodes) {
  const std::vector<int> c = connectivity(elem);
  const int k = static_cast<int>(c.size());
  int at = -1;
  for (int i = 0; i < k; ++i)
    if (c[static_cast<size_t>(i)] == nodes[0]) at = i;
  if (at < 0) return 0;
  for (int i = 1; i < k; ++i) nodes[i] = c[static_cast<size_t>((at + i) % k)];
  return 1;
}

// Tells which side of the previous face this element adjoins. Neighbours of like orientation run
// along a shared side in opposite directions: after 1 2 3 4, an element with 4 followed by 3 gives
// 2, and one with 1 followed by 4 gives 3.
int gbl_contour_edge_idx(int elem, const int* nodes) {
  const std::vector<int> c = connectivity(elem);
  const int k = static_cast<int>(c.size());
  for (int i = 0; i < k; ++i) {
    if (c[static_cast<size_t>(i)] != nodes[3]) continue;
    if (c[static_cast<size_t>((i + 1) % k)] == nodes[2]) return 2;
    if (c[static_cast<size_t>((i + k - 1) % k)] == nodes[0]) return 3;
    return 0;
  }
  return 0;
}

int gbl_assign_contour(Vertex* tip, int n, const _FaceData* faces, ShellElContour* out) {
  // All faces are checked before out is touched. The caller must pass at least one, since faces[0]
  // is read next.
  for (int i = 0; i < n; ++i) {
    int ne = 0, nv = 0;
    red_g_nef(faces[i].face, &ne);
    red_g_nvf(faces[i].face, &nv);
    if (ne != 4 || nv != 4) return 0;
  }
  // The starting edge: the first edge of the first face on a crack edge.
  std::vector<Edge*> edges(4);
  red_g_eflist(faces[0].face, edges.data(), 4);
  Edge* start = nullptr;
  for (Edge* e : edges) {
    sasTopEntity top{};
    top.type = REGION;
    sas_GetMshEdgeParentEntity(e, 0, &top);
    if (top.type == EDGE && top.top.e && sas_EdgeIsPartOfCrk(top.top.e)) {
      start = e;
      break;
    }
  }
  if (start == nullptr) return 0;
  float xyz[3] = {0, 0, 0};
  red_sas_vertex(GET_XYZ, tip->a_ptr, xyz);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(start, &a, &b);
  auto dist = [&](Vertex* v) {
    Ait3DVect c{0, 0, 0};
    AitGetDiscreteCoord(node_of(v), &c);
    return std::hypot(c.x - xyz[0], c.y - xyz[1], c.z - xyz[2]);
  };
  // The chain begins at the end of the crack edge nearer to the tip; at equal distances b is
  // taken.
  int node = dist(b) <= dist(a) ? node_of(b) : node_of(a);
  for (int k = 0; k < n; ++k) {
    const int elem = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(faces[k].face->a_ptr)));
    int order[20] = {node};
    if (!gbl_contour_nd_order(elem, order)) return 0;
    ShellElContour& el = out[k];
    el = ShellElContour{};
    el.num_nodes = 4;
    for (int i = 0; i < 4; ++i) gbl_node_pos_disp(order[i], AitGetDiscreteCoord, el.coord[i], el.disp[i]);
    // q starts as 1, 0, 0, 1, and the last face keeps it, because the loop ends before looking for
    // a neighbour.
    el.q[0] = 1.0f;
    el.q[1] = el.q[2] = 0.0f;
    el.q[3] = 1.0f;
    if (k + 1 == n) break;
    const int next = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(faces[k + 1].face->a_ptr)));
    const int idx = gbl_contour_edge_idx(next, order);
    if (idx == 2) {
      el.q[3] = 1.0f;
      // The shared side joins nodes 2 and 3, so the next face starts at node 3: after 1 2 3 4 it
      // begins 4 3.
      node = order[3];
    } else if (idx == 3) {
      // The shared side joins nodes 3 and 0, so node stays and the next face starts at the same
      // one.
      el.q[3] = 0.0f;
    } else {
      return 0;
    }
  }
  return 1;
}
