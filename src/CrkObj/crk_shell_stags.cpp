// The shell crack's records in STAGS input decks and coupler files: the
// crack definition and crack-node records, the constraints that tie the
// uncracked layers of a crack through one layer, and the crack part of the
// coupler file. All walk the crack on the mesh level from end 0.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_props.h"
#include "Ait/ait_query.h"
#include "Ait/ait_stags.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell_local.h"
#include "Dgb/dgb_runstags.h"
#include "Geo/geo.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/lst.h"

namespace {

int node_of(Vertex* v) {
  return v && v->a_ptr ? static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))) : 0;
}

// One node position along the crack.
struct CrackNode {
  Vertex* vertex;  // the list entry's vertex
  Vertex* v1;      // side-1 vertex
  Vertex* v2;      // side-2 vertex
  int na, nb;      // their nodes
  bool tip;
  Edge* edge;
};

// The crack nodes from end 0 on the mesh level (MSH made current; the
// caller restores the level).
std::vector<CrackNode> crack_nodes(ShellCrkRec* c, int* first_side) {
  std::vector<CrackNode> out;
  red_setmodel(MSH_MODEL);
  Vertex* start = ChildVt(4, c->end_vt[0]);
  std::vector<ShellBdryEntry> path;
  if (start) FillBdryLST(start, &path);
  const int s = !path.empty() && path.front().edge ? sas_GetDSedge(path.front().edge) : sMain;
  if (first_side) *first_side = s;
  for (const ShellBdryEntry& p : path) {
    CrackNode n{p.vertex, p.vertex, p.vertex, 0, 0, sas_VtIsTip(p.vertex) != 0, p.edge};
    if (!n.tip) {
      Vertex* m = sas_GetMateVt(p.vertex);
      n.v1 = s == sOther ? m : p.vertex;
      n.v2 = s == sOther ? p.vertex : m;
    }
    n.na = node_of(n.v1);
    n.nb = node_of(n.v2);
    out.push_back(n);
  }
  return out;
}

// The layer nodes at a node (n, n + 1, ...); none for a node outside the
// analysis model.
std::vector<int> layer_nodes(int nd) {
  int total = 0;
  if (AitGetNumNodes(&total) != 1 || nd < 1 || nd > total) return {};
  const int m = AitGetNumNodesAboutNd(nd);
  if (m <= 0) return {};
  std::vector<int> out(static_cast<size_t>(m), 0);
  AitGetAllNodesAboutNd(nd, out.data());
  return out;
}

}  // namespace

void ChkOpenCloseNodes(Vertex* v, const STAGSInpData* options, int* flag) {
  if (!options || !options->close || !options->vt_close_data) return;
  for (int i = 0; i < options->num_close_vts; ++i)
    if (options->vt_close_data[i].vt == v) {
      *flag = 0;
      return;
    }
}

ODC_METHOD(shell_m_writeSTAGSDesc) {
  ShellCrkRec* c = crk_shell(self);
  FILE* fp = OdcPtrResult<FILE>(a1);
  const int i = static_cast<int>(a2);
  auto* run = OdcPtrResult<const DgbRunSTAGS>(a3);
  auto* options = OdcPtrResult<const STAGSInpData>(a4);
  auto* L = OdcPtrResult<const int>(a5);
  if (!c || !fp || !run || !L) return 0;
  redPushModel();
  const std::vector<CrackNode> nodes = crack_nodes(c, nullptr);
  redPopModel();
  const int N = static_cast<int>(nodes.size());
  const int k = static_cast<int>(OdcSendMsg(self, "numTips"));
  bool ok;
  if (run->CTOA_criterion)
    ok = std::fprintf(fp, "%d %d 0 1 %f %f $(G-5) \n", i, N - k,
                      static_cast<double>(run->ctoa_angle),
                      static_cast<double>(run->ctoa_distance)) > 0;
  else
    ok = std::fprintf(fp, "%d %d 0 0 6.0 0 $(G-5) \n", i, N - k) > 0;
  const int l = *L;
  for (const CrackNode& n : nodes) {
    if (n.tip) continue;
    int flag = 1;
    ChkOpenCloseNodes(n.v1, options, &flag);
    ChkOpenCloseNodes(n.v2, options, &flag);
    ok = std::fprintf(fp, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) \n", flag, l + n.nb - 1,
                      l + n.nb - 1, l + n.na - 1, l + n.na - 1) > 0 &&
         ok;
  }
  return ok ? 1 : 0;
}

ODC_METHOD(shell_m_writeSTAGSPartDesc) {
  ShellCrkRec* c = crk_shell(self);
  FILE* fp = OdcPtrResult<FILE>(a1);
  auto* L = OdcPtrResult<const int>(a2);
  if (!c || !fp || !L) return 0;
  redPushModel();
  const std::vector<CrackNode> nodes = crack_nodes(c, nullptr);
  redPopModel();
  bool ok = true;
  for (const CrackNode& n : nodes) {
    if (n.tip) continue;
    // Both layer lists from their own queries; the shorter one counts.
    const std::vector<int> A1 = layer_nodes(n.na);
    const std::vector<int> A2 = layer_nodes(n.nb);
    const size_t m = std::min(A1.size(), A2.size());
    for (size_t j = 0; j < m; ++j) {
      if (static_cast<int>(j) + 1 == *L) continue;
      ok = std::fprintf(fp, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)\n", A2[j], A1[j]) > 0 && ok;
    }
  }
  return ok ? 1 : 0;
}

ODC_METHOD(shell_m_getNumSTAGSPartDesc) {
  ShellCrkRec* c = crk_shell(self);
  auto* count = OdcPtrResult<int>(a2);
  if (!c || !count) return 0;
  redPushModel();
  const std::vector<CrackNode> nodes = crack_nodes(c, nullptr);
  redPopModel();
  int sum = 0;
  for (const CrackNode& n : nodes) {
    if (n.tip) continue;
    const std::vector<int> A1 = layer_nodes(n.na);
    const std::vector<int> A2 = layer_nodes(n.nb);
    const int m = static_cast<int>(std::min(A1.size(), A2.size()));
    sum += m > 0 ? m - 1 : 0;
  }
  *count = sum;
  return 1;
}

namespace {

struct TipWalk {
  Edge* edge;
  Face* face;
};

// The walk about a tip over the faces of one side: from the tip edge e0
// on the crack's main side round to the other side of the crack.
void walk_main_side(Vertex* t, Edge* e0, std::vector<TipWalk>* walk) {
  std::vector<Edge*> edges;
  std::vector<Face*> faces;
  AdjThings(e0, t, &edges, &faces);
  if (faces.empty() || edges.empty()) return;
  Face* f = faces[0];
  Edge* s = edges[0];
  Edge* e = e0;
  // Every face is passed at most once on the way round.
  for (size_t guard = 0; guard < 4096; ++guard) {
    walk->push_back({e, f});
    if (sas_GetDSedge(s) == sOther) break;
    AdjThings(s, t, &edges, &faces);
    if (faces.empty()) break;
    Face* nf = faces[0] == f && faces.size() > 1 ? faces[1] : faces[0];
    Edge* ne = edges.empty() ? nullptr : (edges[0] == e && edges.size() > 1 ? edges[1] : edges[0]);
    if (!ne || nf == f) break;
    e = s;
    s = ne;
    f = nf;
  }
  walk->push_back({s, nullptr});
}

// The walk about a tip whose edge joins shell surfaces: over the faces of
// the geometry face that the first face of the tip edge lies on, until an
// edge with one such face. When the first two faces lie on the same
// geometry face that face is walked all the same.
void walk_junction(Vertex* t, Edge* e0, std::vector<TipWalk>* walk) {
  std::vector<Edge*> edges;
  std::vector<Face*> faces;
  AdjThings(e0, t, &edges, &faces);
  if (faces.empty()) return;
  Face* main = MshFaceParent(faces[0]);
  if (!main) return;
  std::vector<Face*> on = FacesOfEdgeOnParent(e0, main);
  if (on.empty()) return;
  Face* f = on[0];
  Edge* e = e0;
  Edge* s = FaceEdgeAtVt(f, e, t);
  for (size_t guard = 0; s && guard < 4096; ++guard) {
    walk->push_back({e, f});
    on = FacesOfEdgeOnParent(s, main);
    if (on.size() != 2) break;
    Face* nf = on[0] == f ? on[1] : on[0];
    Edge* ne = FaceEdgeAtVt(nf, s, t);
    if (!ne || nf == f) break;
    e = s;
    s = ne;
    f = nf;
  }
  if (s) walk->push_back({s, nullptr});
}

}  // namespace

void ElemsOnMainSide(Vertex* t, std::vector<int>* out) {
  out->clear();
  Edge* e0 = TipEdgeOnMain(t);
  if (!e0) return;
  std::vector<TipWalk> walk;
  if (NumFacesOfEdge(e0) <= 1) {
    walk_main_side(t, e0, &walk);
  } else {
    walk_junction(t, e0, &walk);
  }
  const GeoPoint tc = crk_xyz(t);
  float sum = 0.0f;
  const float sector_ang = 3.49f;
  for (size_t i = 0; i < walk.size() && walk[i].face; ++i) {
    const GeoPoint a = crk_xyz(crk_other_vt(walk[i].edge, t));
    const GeoPoint b = crk_xyz(crk_other_vt(walk[(i + 1) % walk.size()].edge, t));
    sum += GeoAngPtAboutPt(&tc, &a, &b);
    if (sum > sector_ang) break;
    out->push_back(static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(walk[i].face->a_ptr))));
  }
}

ODC_METHOD(shell_m_writeCplrDesc) {
  ShellCrkRec* c = crk_shell(self);
  FILE* fp = OdcPtrResult<FILE>(a1);
  if (!c || !fp) return 0;
  redPushModel();
  int s = sMain;
  const std::vector<CrackNode> nodes = crack_nodes(c, &s);
  // The orientation of the crack from end 0 about the face normal.
  int orient = 0;
  if (!nodes.empty() && nodes.front().edge) {
    Edge* e1 = nodes.front().edge;
    if (sas_GetDSedge(e1) != sMain && sas_GetMateEdge(e1)) e1 = sas_GetMateEdge(e1);
    sasTopEntity top{};
    top.type = REGION;
    sas_GetMshEdgeParentEntity(e1, 0, &top);
    if (top.type == EDGE && top.top.e) {
      red_setmodel(GEO_MODEL);
      Vertex* vs = c->end_vt[0];
      if (vs && sas_GetDSvt(vs) == sOther && sas_GetMateVt(vs)) vs = sas_GetMateVt(vs);
      Edgeuse* eu = nullptr;
      red_g_eue(top.top.e, FIRST, &eu);
      Edgeuse* first = eu;
      while (eu) {
        if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr == vs) {
          if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr) {
            Faceuse* fu = eu->up.eulu_ptr->lufu_ptr;
            orient = fu->orientation == SAME || fu->orientation == OUTSIDE ? 1 : 0;
            if (fu->fuf_ptr && sgOpposite(fu->fuf_ptr)) orient = !orient;
          }
          break;
        }
        red_g_eue(top.top.e, NEXT, &eu);
        if (eu == first) break;
      }
      red_setmodel(MSH_MODEL);
    }
  }
  float E = 0, nu = 0, h = 0;
  MatAndGeomProps(self, &E, &nu, &h);
  red_setmodel(MSH_MODEL);
  const int N = static_cast<int>(nodes.size());
  bool ok = std::fprintf(fp, "%s\n%d\n%d\n", c->crack.name, orient, N) > 0;
  ok = std::fprintf(fp, "%s\n", N && nodes.front().tip ? "0" : "-1") > 0 && ok;
  ok = std::fprintf(fp, "%s\n", N && nodes.back().tip ? "0" : "-1") > 0 && ok;
  ok = std::fprintf(fp, "%f %f %f\n", static_cast<double>(E), static_cast<double>(nu),
                    static_cast<double>(h)) > 0 &&
       ok;
  static lstHandle elems = nullptr;  // kept for the life of the program
  if (!elems) lstINIT(&elems, sizeof(int));
  auto fill = [&](const CrackNode& n, bool by_layer) {
    lstCLEAR(elems);
    std::vector<int> list;
    if (n.tip) {
      ElemsOnMainSide(n.vertex, &list);
    } else {
      if (by_layer)
        AitGetElemsAboutNodeLy(n.na, elems);
      else
        AitGetElemsAboutNode(n.na, elems);
      for (lstPos p = lstFIRST(elems); p != lstEND(elems); p = lstNEXT(elems, p)) {
        lstPtr x = nullptr;
        lstRETRIEVE(elems, p, &x);
        list.push_back(*static_cast<int*>(x));
      }
    }
    return list;
  };
  for (const CrackNode& n : nodes) {
    float p[3] = {0, 0, 0};
    if (n.vertex->a_ptr) sas_vertex(GET_XYZ, sas_w(n.vertex->a_ptr), sas_w(p));
    Ait3DVect normal{};
    const std::vector<int> list = fill(n, false);
    if (!list.empty()) AitGetElemNormal(list.front(), n.na, &normal);
    ok = std::fprintf(fp, "%d %d\n%f %f %f\n%f %f %f\n", n.na, n.nb, static_cast<double>(p[0]),
                      static_cast<double>(p[1]), static_cast<double>(p[2]),
                      static_cast<double>(normal.x), static_cast<double>(normal.y),
                      static_cast<double>(normal.z)) > 0 &&
         ok;
  }
  int springs = 0;
  AitGetNumSpringElements(&springs);
  const OdcObject ao = AitAOExists() ? AitAO() : 0;
  for (const CrackNode& n : nodes) {
    const std::vector<int> list = fill(n, true);
    ok = std::fprintf(fp, "%d\n%d\n", n.na, static_cast<int>(list.size())) > 0 && ok;
    for (int el : list) {
      int stags = 0;
      if (ao) OdcSendMsg(ao, "mapStagElNum", el, OdcPtrArg(&stags));
      ok = std::fprintf(fp, "%d\n", stags + springs) > 0 && ok;
    }
  }
  redPopModel();
  return ok ? 1 : 0;
}
