// Shell crack paths and tip geometry: the walk along one crack side, the
// child of a GEO vertex on a lower level, the main tip edge, the faces
// about a tip, the tip system, the crack length and the material at end 0.
#include <cmath>
#include <cstring>

#include "Att/cs_mp.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell_local.h"
#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_echo.h"

namespace {

// The count query sizes the list before the fill call. A count of zero or less gives an empty
// vector and no fill.
std::vector<Edge*> edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> out(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0) red_g_evlist(v, out.data(), n);
  return out;
}

// The list is taken about the edge's first vertex a, and its order matters: AdjThings keeps just
// the first two faces.
std::vector<Face*> faces_of(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> out(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  std::vector<Loop*> loops(out.size(), nullptr);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  if (n > 0) red_g_felist(e, a, out.data(), loops.data(), n);
  return out;
}

bool is_crack_edge(Edge* e) { return e && e->a_ptr && sas_EdgeIsPartOfCrk(e); }

// Indexed by the level number that ChildVt takes, 0 for GEO up to 4 for MSH. The switch there
// depends on this order.
const M_sub_type kLevels[5] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};

// The number of edges of the current model (a bound for every walk).
long edge_count() {
  if (!curr_model || !curr_model->me_ptr) return 0;
  long n = 0;
  for (Edge* e = curr_model->me_ptr; e; e = e->e_next) {
    ++n;
    // The list may be closed into a ring or end in null. Without this test a ring would be counted
    // forever.
    if (e->e_next == curr_model->me_ptr) break;
  }
  return n;
}

}  // namespace

// The two lists run in parallel: vertices[i] is the far end of edges[i]. Both are emptied first,
// so a return of 0 leaves nothing from an earlier call.
int AdjCrkEntities(Vertex* v, std::vector<Vertex*>* vertices, std::vector<Edge*>* edges) {
  vertices->clear();
  edges->clear();
  for (Edge* e : edges_at(v)) {
    if (!is_crack_edge(e)) continue;
    edges->push_back(e);
    vertices->push_back(crk_other_vt(e, v));
  }
  return static_cast<int>(edges->size());
}

// Appends one entry per vertex, paired with the edge that leads onward, and closes with the last
// vertex and a null edge. For tip A, edge e1, vertex B, edge e2, tip C the list becomes {A, e1},
// {B, e2}, {C, null}. The list is not cleared here, and a vertex without crack edges adds nothing.
// When several crack edges meet at v, the first one found sets the direction.
void FillBdryLST(Vertex* v, std::vector<ShellBdryEntry>* list) {
  std::vector<Vertex*> vs;
  std::vector<Edge*> es;
  if (!v || AdjCrkEntities(v, &vs, &es) == 0) return;
  Edge* e = es[0];
  Vertex* p = vs[0];
  // A path cannot use more edges than the model has, so this bound ends the walk on a crack that
  // closes on itself.
  const long bound = edge_count() + 1;
  for (long step = 0;; ++step) {
    list->push_back({v, e});
    if (sas_VtIsTip(p) || step > bound) break;
    AdjCrkEntities(p, &vs, &es);
    // One crack edge at a vertex that is no tip means the crack stops there, and the walk ends as
    // it does at a tip.
    if (es.size() == 1) break;
    Edge* next = nullptr;
    Vertex* far = nullptr;
    // The way onward is chosen by vertex: an edge whose far end is the vertex just left would lead
    // back.
    for (size_t i = 0; i < es.size(); ++i)
      if (vs[i] != v) {
        next = es[i];
        far = vs[i];
        break;
      }
    if (!next) break;
    v = p;
    e = next;
    p = far;
  }
  list->push_back({p, nullptr});
}

// Searches the vertices of the chosen level for the first whose parent is g, so each call costs a
// pass over that model. The current model is pushed and restored, and a bad level or null g
// returns before the push.
Vertex* ChildVt(int level, Vertex* g) {
  if (level < 0 || level > 4 || !g) return nullptr;
  redPushModel();
  red_setmodel(kLevels[level]);
  Vertex* found = nullptr;
  Vertex* head = curr_model ? curr_model->mv_ptr : nullptr;
  for (Vertex* v = head; v && !found; v = v->v_next) {
    if (level == 0) {
      if (v == g) found = v;
    } else if (v->a_ptr) {
      sasTopEntity top{};
      // Preset to a type that is not VERTEX, so a parent query that fills in nothing cannot count
      // as a match.
      top.type = REGION;
      switch (level) {
        case 1: sas_GetSdmVtParentEntity(v, 0, &top); break;
        case 2: sas_GetSrgVtParentEntity(v, 0, &top); break;
        case 3: sas_GetSdvVtParentEntity(v, 0, &top); break;
        default: sas_GetMshVtParentEntity(v, 0, &top); break;
      }
      if (top.type == VERTEX && top.top.v == g) found = v;
    }
    if (v->v_next == head) break;
  }
  redPopModel();
  return found;
}

// An edge already on the main side is preferred. Failing that, the mate of an edge on the other
// side is returned, so callers get the same side however the edges at v are listed.
Edge* TipEdgeOnMain(Vertex* v) {
  const std::vector<Edge*> es = edges_at(v);
  for (Edge* e : es)
    if (is_crack_edge(e) && sas_GetDSedge(e) == sMain) return e;
  for (Edge* e : es)
    if (is_crack_edge(e) && sas_GetDSedge(e) == sOther) return sas_GetMateEdge(e);
  return nullptr;
}

Edge* FaceEdgeAtVt(Face* f, Edge* e, Vertex* v) {
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  if (!l) return nullptr;
  Edgeuse* eu = nullptr;
  red_g_eul(l, FIRST, &eu);
  Edgeuse* first = eu;
  while (eu) {
    Vertex* start = eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
    Edgeuse* mate = eu->eueu_mate_ptr;
    Vertex* mstart = mate && mate->euvu_ptr ? mate->euvu_ptr->vuv_ptr : nullptr;
    // The loop may run through v in either direction, so the start of the edge use and the start
    // of its mate are both tested.
    if (eu->eue_ptr != e && (start == v || mstart == v)) return eu->eue_ptr;
    red_g_eul(l, NEXT, &eu);
    if (eu == first) break;
  }
  return nullptr;
}

// Looks at no more than two faces of e. A face without a second edge at v adds a face but no edge,
// so the lists can differ in length and edges[i] need not belong to faces[i].
int AdjThings(Edge* e, Vertex* v, std::vector<Edge*>* edges, std::vector<Face*>* faces) {
  edges->clear();
  faces->clear();
  std::vector<Face*> fs = faces_of(e);
  if (fs.size() > 2) fs.resize(2);
  for (Face* f : fs) {
    faces->push_back(f);
    if (Edge* other = FaceEdgeAtVt(f, e, v)) edges->push_back(other);
  }
  return static_cast<int>(faces->size());
}

int NumFacesOfEdge(Edge* e) { return static_cast<int>(faces_of(e).size()); }

std::vector<Face*> FacesOfEdgeOnParent(Edge* e, Face* parent) {
  std::vector<Face*> out;
  for (Face* f : faces_of(e)) {
    if (out.size() == 2) break;
    if (MshFaceParent(f) == parent) out.push_back(f);
  }
  return out;
}

Face* MshFaceParent(Face* f) {
  if (!f) return nullptr;
  sasTopEntity top{};
  top.type = REGION;
  sas_GetMshFaceParentEntity(f, 0, &top);
  return top.type == FACE ? top.top.f : nullptr;
}

// Writes e1, e2 and e3 as three consecutive triples. The output is zeroed first, so a vertex
// without a main crack edge returns 0 with an all-zero basis.
int TipCoordSys(Vertex* t, float out[9]) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  std::memset(out, 0, 9 * sizeof(float));
  Edge* e = TipEdgeOnMain(t);
  if (!e) {
    redPopModel();
    return 0;
  }
  GeoPoint c = crk_xyz(t);
  float pt[3] = {c.x, c.y, c.z};
  GeoPointPar p = 0.0f;
  segClstParToPt(e, pt, &p);
  sgCoordSys sys{};
  segLocalSys(e, &p, &sys);
  Vertex* start = nullptr;
  segStartVt(e, &start);
  // The edge system has one sense along the whole edge, so it is reversed when the tip is the
  // start vertex. Reversing n1 and n2 together is a half turn about n3 and keeps the handedness;
  // reversing just one would mirror the system.
  const float s = start == t ? -1.0f : 1.0f;
  const float v[9] = {s * sys.n1.x, s * sys.n1.y, s * sys.n1.z, s * sys.n2.x, s * sys.n2.y,
                      s * sys.n2.z, sys.n3.x,     sys.n3.y,     sys.n3.z};
  std::memcpy(out, v, sizeof v);
  redPopModel();
  return 1;
}

int TipMetric(Vertex* t, float* out) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  Edge* e = TipEdgeOnMain(t);
  *out = e ? segLength(e) : 0.0f;
  redPopModel();
  return e ? 1 : 0;
}

// Sums the geometry edges met from end 0, so edges of 2 and 3 give 5. The closing path entry has
// no edge and is skipped.
int CrackLength(OdcObject crack, float* out) {
  ShellCrkRec* c = crk_shell(crack);
  *out = 0.0f;
  if (!c) return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  std::vector<ShellBdryEntry> path;
  FillBdryLST(c->end_vt[0], &path);
  float sum = 0.0f;
  for (const ShellBdryEntry& p : path)
    if (p.edge) sum += segLength(p.edge);
  *out = sum;
  redPopModel();
  return 1;
}

// E and nu are written only when the material lookup yields a handle, so callers set them
// beforehand. The thickness is written whenever end 0 has a vertex.
int MatAndGeomProps(OdcObject crack, float* E, float* nu, float* thickness) {
  ShellCrkRec* c = crk_shell(crack);
  if (!c || !c->end_vt[0]) return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Face* f = nullptr;
  red_g_fv(c->end_vt[0], FIRST, &f);
  const int gp = f && f->a_ptr ? static_cast<int>(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))) : 0;
  redPopModel();
  // Several layers bring a message but no refusal: the values still come from the single record
  // fetched below.
  if (gas_GetGPNumLayers(gp) != 1)
    utl_echo("ShellCrk.MatAndGeomProps(): More than 1 layer at end0 of crack.\n");
  gasLP lp{};
  gas_GetGPs(gp, 0, &lp);
  *thickness = lp.thickness;
  gasMatProps mat{};
  if (gas_GetMPs(lp.mp_num, &mat) && mat.mp_handle) {
    *E = mat.mp_handle->E11;
    *nu = mat.mp_handle->v12;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Selectors

ODC_METHOD(shell_m_tipCoordSys) {
  return TipCoordSys(OdcPtrResult<Vertex>(a1), OdcPtrResult<float>(a2));
}

ODC_METHOD(shell_m_crackLength) { return CrackLength(self, OdcPtrResult<float>(a1)); }

ODC_METHOD(shell_m_tipMetric) {
  return TipMetric(OdcPtrResult<Vertex>(a1), OdcPtrResult<float>(a2));
}

ODC_METHOD(shell_m_matAndGeomProps) {
  return MatAndGeomProps(self, OdcPtrResult<float>(a1), OdcPtrResult<float>(a2),
                         OdcPtrResult<float>(a3));
}
