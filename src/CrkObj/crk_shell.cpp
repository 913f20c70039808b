// The ShellCrk class: instance record, the crack record of the model file,
// insertion from a picked path, the two ends, the side numbers along the
// crack, the crack-edge links, the stored factors and the deletion of the
// crack from the topology.
#include "CrkObj/crk_shell.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "Att/att.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell_local.h"
#include "Dgb/dgb_message.h"
#include "Gas/gas.h"
#include "Red/red_addcrk.h"
#include "Red/red_clear.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

// Checked downcast: climbs the superclass links from the object's own class and accepts it once
// ShellCrkClassRec turns up, so instances of derived classes pass too. An object that does not
// resolve, or one of another class, gives null. The selector methods below use the result
// unchecked, because they are dispatched through this class's table.
ShellCrkRec* crk_shell(OdcObject crk) {
  OdcObjectRec* o = OdcObjectAddress(crk);
  if (!o) return nullptr;
  for (OdcClassRec* c = o->class_; c; c = c->superclass)
    if (c == &ShellCrkClassRec) return reinterpret_cast<ShellCrkRec*>(o);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Ends

void GetEndInfo(OdcObject crack, int end, Vertex** vertex, int* is_tip) {
  // On a wrong class or an end other than 0 or 1 the outputs stay untouched, so callers should
  // preset them. Either output pointer may be null when only the other value is wanted.
  ShellCrkRec* c = crk_shell(crack);
  if (!c) return;
  if (end != 0 && end != 1) {
    OdcSendMsg(crack, "info", OdcPtrArg("ShellCrk.GetEndInfo(): end_num must be 0 or 1."));
    return;
  }
  if (vertex) *vertex = c->end_vt[end];
  if (is_tip) *is_tip = c->is_tip[end];
}

// Stores the two values and nothing else. Side numbers and edge links are not brought up to date
// here; shell_initialize runs UpdateSides and UpdateFSlinks afterwards for that.
void SetEndInfo(OdcObject crack, int end, Vertex* vertex, int is_tip) {
  ShellCrkRec* c = crk_shell(crack);
  if (!c) return;
  if (end != 0 && end != 1) {
    OdcSendMsg(crack, "info", OdcPtrArg("ShellCrk.SetEndInfo(): end_num must be 0 or 1."));
    return;
  }
  c->end_vt[end] = vertex;
  c->is_tip[end] = is_tip;
}

// The null test matters because an unset end is also null: without it a null vertex would match
// such an end. If both ends hold the same vertex, the answer is 0.
int shell_end_of(ShellCrkRec* c, Vertex* v) {
  if (v && v == c->end_vt[0]) return 0;
  if (v && v == c->end_vt[1]) return 1;
  return -1;
}

// ---------------------------------------------------------------------------
// Sides and links

static const M_sub_type kLevels[5] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};

// Makes one side number hold along the whole crack, seen from the given end, at all five model
// levels. The path's first edge decides: if it carries sOther, every path edge gets sOther and the
// mates get sMain; with any other code the mates get sOther. The result is 0 only for a wrong
// class or end number; an end without a vertex still gives 1.
int UpdateSides(OdcObject crack, int end) {
  ShellCrkRec* c = crk_shell(crack);
  if (!c || (end != 0 && end != 1)) return 0;
  Vertex* v = c->end_vt[end];
  if (v) {
    for (int level = 0; level < 5; ++level) {
      // Each level is switched to inside its own push and pop, so the caller's current model is
      // back after every pass.
      redPushModel();
      red_setmodel(kLevels[level]);
      // The loop index doubles as the level number for ChildVt, so the order of kLevels must agree
      // with that numbering. A level where the vertex has no child leaves the path empty and is
      // skipped.
      Vertex* child = ChildVt(level, v);
      std::vector<ShellBdryEntry> path;
      if (child) FillBdryLST(child, &path);
      if (!path.empty() && path.front().edge) {
        const int s = sas_GetDSedge(path.front().edge);
        const int s2 = s != sOther ? sOther : sMain;
        for (const ShellBdryEntry& p : path) {
          // A path entry may hold a vertex without an edge, so the two are handled separately.
          if (p.edge) {
            sas_SetDSedge(p.edge, s);
            if (Edge* m = sas_GetMateEdge(p.edge)) sas_SetDSedge(m, s2);
          }
          // Tip vertices keep the code they have; only the other path vertices and their mates are
          // numbered.
          if (!sas_VtIsTip(p.vertex)) {
            sas_SetDSvt(p.vertex, s);
            if (Vertex* m = sas_GetMateVt(p.vertex)) sas_SetDSvt(m, s2);
          }
        }
      }
      redPopModel();
    }
  }
  // The opposite end is settled last, since it reads the vertex codes just written. If that end is
  // no tip and its stored vertex is now on sOther, the mate replaces it, so the record refers to
  // the sMain vertex. A tip end is left alone.
  const int o = end == 0 ? 1 : 0;
  if (!c->is_tip[o] && c->end_vt[o]) {
    redPushModel();
    red_setmodel(GEO_MODEL);
    if (sas_GetDSvt(c->end_vt[o]) == sOther)
      if (Vertex* m = sas_GetMateVt(c->end_vt[o])) c->end_vt[o] = m;
    redPopModel();
  }
  return 1;
}

// Ties the crack object to its edges, walking from end 0. It reads the side codes, so UpdateSides
// has to run first, and it works in whatever model is current, so the caller must select GEO
// beforehand.
void UpdateFSlinks(OdcObject crack) {
  ShellCrkRec* c = crk_shell(crack);
  if (!c || !c->end_vt[0]) return;
  std::vector<ShellBdryEntry> path;
  FillBdryLST(c->end_vt[0], &path);
  for (const ShellBdryEntry& p : path) {
    if (!p.edge) continue;
    // Only one edge of each pair gets the link: the path edge when it is on sMain, otherwise its
    // mate. A path edge not on sMain and without a mate is passed over.
    Edge* e = sas_GetDSedge(p.edge) == sMain ? p.edge : sas_GetMateEdge(p.edge);
    if (e) sas_SetCrkGeoEdge(e, crack);
  }
}

// ---------------------------------------------------------------------------
// Record of the model file

namespace {

// The live vertex of a mark, or null.
Vertex* live_vertex(int mark) {
  // Marks count from 1. With cur_cnt 120, marks 1 to 120 are looked up, while 0 and 121 give null
  // before any address is formed. An entry whose cnt is not positive is treated as dead.
  if (!red_list || mark < 1 || mark > red_list[VERTEX].cur_cnt) return nullptr;
  auto* v = static_cast<Vertex*>(red_get_address(mark, VERTEX));
  return v && v->cnt > 0 ? v : nullptr;
}

}  // namespace

static ODC_METHOD(shell_write) {
  FILE* fp = OdcPtrResult<FILE>(a1);
  ShellCrkRec* c = crk_shell(self);
  // The superclass part comes first in the record, and shell_factory_read takes the parts in the
  // same order.
  if (!OdcSendSuper(self, &ShellCrkClassRec, "write", a1, a2)) return 0;
  CrkRecOut out{fp, static_cast<int>(a2)};
  // Per end, the tip flag and then the vertex mark; the reader depends on this order. Mark 0
  // stands for an unset end, which live_vertex turns into null on reading.
  for (int e = 0; e < 2; ++e) {
    out.i(c->is_tip[e] ? 1 : 0);
    out.i(c->end_vt[e] ? red_get_mark(c->end_vt[e], VERTEX) : 0);
  }
  if (!out.ok) {
    if (a2)
      std::printf("ShellCrk.Write(): an ASCII value could not be written.\n");
    else
      AttIoFailed("ioWRITE", "ShellCrk.Write");
    return 0;
  }
  return 1;
}

// frac_par is not cleared: with par_exists at 0, getSif refuses before looking at it.
static void init_shell(ShellCrkRec* c) {
  for (int e = 0; e < 2; ++e) {
    c->is_tip[e] = 0;
    c->end_vt[e] = nullptr;
    c->par_exists[e] = 0;
  }
}

// The point objects are sent "free" while the list can still be walked, and only then does the
// list go. The null pointer left behind makes a second call harmless.
static void free_points(ShellCrkRec* c) {
  if (!c->ptLST) return;
  for (lstPos p = lstFIRST(c->ptLST); p != lstEND(c->ptLST); p = lstNEXT(c->ptLST, p)) {
    lstPtr entry = nullptr;
    lstRETRIEVE(c->ptLST, p, &entry);
    auto* pt = static_cast<ShellCrkPoint*>(entry);
    if (pt->point) OdcSendMsg(pt->point, "free");
  }
  lstFREE(&c->ptLST);
  c->ptLST = nullptr;
}

void shell_free_points(ShellCrkRec* c) { free_points(c); }

// The superclass factory creates the instance; this method only adds the shell crack's own fields.
// The name is cut to 79 characters by the buffer.
static ODC_METHOD(shell_factory_new) {
  char name[80];
  std::snprintf(name, sizeof name, "%s", gas_UniqueCRKName(gasShellCrk));
  auto o = static_cast<OdcObject>(
      OdcSendSuper(self, &_ShellCrkClassRec, "new", CRK_TYPE_SHELL, OdcPtrArg(name)));
  if (!o) return 0;
  init_shell(crk_shell(o));
  return o;
}

// Factory "read"(file, ascii, &ok). A mark that names no live vertex, or a
// record that ends early, fails the read with a message.
static ODC_METHOD(shell_factory_read) {
  int* ok = OdcPtrResult<int>(a3);
  // The superclass reports into a local flag, so the caller's *ok becomes 1 only after the shell
  // part has been read as well.
  int got = 0;
  auto o = static_cast<OdcObject>(
      OdcSendSuper(self, &_ShellCrkClassRec, "read", a1, a2, OdcPtrArg(&got)));
  if (ok) *ok = 0;
  if (!got || !o) return 0;
  ShellCrkRec* c = crk_shell(o);
  init_shell(c);
  CrkRecIn in{OdcPtrResult<FILE>(a1), static_cast<int>(a2)};
  bool good = true;
  // Vertices are found by mark, so the model's vertices must already be loaded when a crack record
  // is read. Flag and mark are both taken before the state is tested, and the first bad end stops
  // the loop.
  for (int e = 0; e < 2 && good; ++e) {
    const int flag = in.i();
    const int mark = in.i();
    if (!in.ok) {
      if (a2)
        std::printf("ShellCrk.Read(): the crack record ends early (end %d).\n", e);
      else
        AttIoFailed("ioREAD", "ShellCrk.Read");
      good = false;
      break;
    }
    c->is_tip[e] = flag == 1;
    c->end_vt[e] = live_vertex(mark);
    if (!c->end_vt[e]) {
      std::printf("ShellCrk.Read(): end %d names no live vertex (mark %d).\n", e, mark);
      good = false;
    }
  }
  if (!good) {
    // A half-read crack is never handed out: the new object is released and the caller gets 0 with
    // *ok still 0.
    OdcFreeObject(o);
    return 0;
  }
  // Stored factors are not part of the record, so a crack from a file has none until setSif is
  // sent.
  c->par_exists[0] = c->par_exists[1] = 0;
  if (ok) *ok = 1;
  return o;
}

// ---------------------------------------------------------------------------
// Selectors of this file

static ODC_METHOD(shell_free) {
  // The crack's own points and display go first, while the instance is still valid; the
  // superclass's "free" comes last.
  free_points(crk_shell(self));
  shell_drop_display(crk_shell(self));
  return OdcSendSuper(self, &ShellCrkClassRec, "free");
}

static ODC_METHOD(shell_num_tips) {
  ShellCrkRec* c = crk_shell(self);
  return (c->is_tip[0] ? 1 : 0) + (c->is_tip[1] ? 1 : 0);
}

static ODC_METHOD(shell_end_num_of_vt) {
  return shell_end_of(crk_shell(self), OdcPtrResult<Vertex>(a1));
}

// Copies four floats for one end and marks them present. A bad end number or null array answers 0
// and changes nothing.
static ODC_METHOD(shell_set_sif) {
  ShellCrkRec* c = crk_shell(self);
  const int end = static_cast<int>(a1);
  const float* k = OdcPtrResult<const float>(a2);
  if ((end != 0 && end != 1) || !k) return 0;
  for (int i = 0; i < 4; ++i) c->frac_par[end][i] = k[i];
  c->par_exists[end] = 1;
  return 1;
}

// A null array is allowed and asks only whether factors exist for the end. When the answer is 0,
// the caller's array is not written.
static ODC_METHOD(shell_get_sif) {
  ShellCrkRec* c = crk_shell(self);
  const int end = static_cast<int>(a1);
  float* k = OdcPtrResult<float>(a2);
  if ((end != 0 && end != 1) || !c->par_exists[end]) return 0;
  if (k)
    for (int i = 0; i < 4; ++i) k[i] = c->frac_par[end][i];
  return 1;
}

// Takes the vertices of ends 0 and 1, then their tip flags. The order is fixed: ends, side numbers
// seen from end 0, then links, which depend on those numbers. UpdateSides may exchange end 1's
// vertex for its mate, so the stored one can differ from the argument. Factors are dropped because
// they belonged to the former ends.
static ODC_METHOD(shell_initialize) {
  ShellCrkRec* c = crk_shell(self);
  SetEndInfo(self, 0, OdcPtrResult<Vertex>(a1), static_cast<int>(a3));
  SetEndInfo(self, 1, OdcPtrResult<Vertex>(a2), static_cast<int>(a4));
  UpdateSides(self, 0);
  redPushModel();
  red_setmodel(GEO_MODEL);
  UpdateFSlinks(self);
  redPopModel();
  c->par_exists[0] = c->par_exists[1] = 0;
  return 1;
}

static ODC_METHOD(shell_initiate) {
  auto* d = OdcPtrResult<ShellCrkDsc>(a1);
  if (!d) return 0;
  // Both ends count as tips unless red_ncl_shellcrk changes the flags through these addresses. The
  // flags then go on to "initialize", and the result returned is that of the topology call.
  OdcBool tb = 1, te = 1;
  const int r = red_ncl_shellcrk(self, d->n_edges, d->edges, d->n_faces, d->faces, d->v_begin,
                                 d->v_end, &tb, &te);
  OdcSendMsg(self, "initialize", OdcPtrArg(d->v_begin), OdcPtrArg(d->v_end), tb ? 1 : 0,
             te ? 1 : 0);
  return r;
}

// ---------------------------------------------------------------------------
// Deletion


static ODC_METHOD(shell_delete_crack) {
  // Works from checks to gluing: both branch checks come before the first glue, so a branched
  // crack is refused with its GEO sides still apart. The squeezes of step 1 have already been made
  // by then.
  red_setmodel(GEO_MODEL);
  if (!curr_model) return 0;
  // 1. Squeeze the split vertices below GEO along every crack edge.
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, self)) continue;
    if (!crk_squeeze_crack_edge(e)) return 0;
  }
  // 2. Split vertices the deletion may not restore.
  if (!crk_split_vertices_ok(self, false)) return 0;
  // 3. The side-1 vertices and edges with mates; branch rings refuse.
  std::vector<Vertex*> verts;
  std::vector<Edge*> edges;
  verts.reserve(10);
  edges.reserve(10);
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, self)) continue;
    if (sas_VtHasBranchMate(v)) return 0;
    // Taking only the sMain member lists each pair once; a vertex without a mate has nothing to be
    // glued to. The pairs are gathered before any gluing because gluing alters the rings being
    // walked.
    if (sas_GetMateVt(v) && sas_GetDSvt(v) == sMain) verts.push_back(v);
  }
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, self)) continue;
    if (sas_EdgeHasBranchMate(e)) return 0;
    if (sas_GetMateEdge(e) && sas_GetDSedge(e) == sMain) edges.push_back(e);
  }
  // 4, 5. Glue the sides back.
  for (Vertex* v : verts) {
    // GEO is selected anew for every pair, so no glue depends on the level an earlier call left
    // current. The mate is also looked up again, since earlier gluing may have removed it.
    red_setmodel(GEO_MODEL);
    if (Vertex* m = sas_GetMateVt(v)) red_glue_gv(v, m);
  }
  // Edges follow the vertices, so the split end vertices of a pair have been joined before its two
  // edges are merged.
  for (Edge* e : edges) {
    red_setmodel(GEO_MODEL);
    Edge* m = sas_GetMateEdge(e);
    if (!m) continue;
    // Both loop faces are found as arguments, thus before the glue starts and while both edges
    // still exist.
    red_glue_ge(e, m, crk_loop_face_of(e), crk_loop_face_of(m));
  }
  // 6, 7. Remove the codes; put the edges back in order.
  return crk_finish_delete(self, edges);
}

// ---------------------------------------------------------------------------
// Class records

static const OdcSelEntry shell_selectors[] = {
    {"free", shell_free},
    {"write", shell_write},
    {"numTips", shell_num_tips},
    {"tipCoordSys", shell_m_tipCoordSys},
    {"crackLength", shell_m_crackLength},
    {"tipMetric", shell_m_tipMetric},
    {"endNumOfVt", shell_end_num_of_vt},
    {"matAndGeomProps", shell_m_matAndGeomProps},
    {"setSif", shell_set_sif},
    {"getSif", shell_get_sif},
    {"findInclinedAngle", shell_m_findInclinedAngle},
    {"sigMaxAngle", shell_m_sigMaxAngle},
    {"showGrowthInc", shell_m_showGrowthInc},
    {"extend", shell_m_extend},
    {"initiate", shell_initiate},
    {"initialize", shell_initialize},
    {"grow", shell_m_grow},
    {"merge", shell_m_merge},
    {"deleteCrack", shell_delete_crack},
    {"computeKMCC", shell_m_computeKMCC},
    {"computeTdsp", shell_m_computeTdsp},
    {"computeTdspGN", shell_m_computeTdspGN},
    {"computeTint_BR", shell_m_computeTint_BR},
    {"computeTintGN_BR", shell_m_computeTintGN_BR},
    {"computeTint_PF", shell_m_computeTint_PF},
    {"computeTintGN_PF", shell_m_computeTintGN_PF},
    {"modeSeparation", shell_m_modeSeparation},
    {"writeCplrDesc", shell_m_writeCplrDesc},
    {"writeSTAGSDesc", shell_m_writeSTAGSDesc},
    {"writeSTAGSPartDesc", shell_m_writeSTAGSPartDesc},
    {"getNumSTAGSPartDesc", shell_m_getNumSTAGSPartDesc},
};
// Messages sent to the class itself, as opposed to an instance, are answered from this table.
static const OdcSelEntry shell_factory_selectors[] = {
    {"new", shell_factory_new},
    {"read", shell_factory_read},
};

extern OdcClassRec _CrackClassRec;

// The factory's superclass is the crack factory, which is where the OdcSendSuper calls of "new"
// and "read" continue.
OdcClassRec _ShellCrkClassRec = {&_OdcObjectClassRec, &_CrackClassRec, "ShellCrk Factory",
                                 sizeof(OdcObjectRec), shell_factory_selectors,
                                 unsigned(std::size(shell_factory_selectors)), 0, 0, nullptr};
// The instance size is that of ShellCrkRec, and the superclass link is the chain crk_shell climbs.
// Selector counts come from the tables, so a new entry needs no other change here.
OdcClassRec ShellCrkClassRec = {&_ShellCrkClassRec, &CrackClassRec, "ShellCrk",
                                sizeof(ShellCrkRec), shell_selectors,
                                unsigned(std::size(shell_selectors)), 0, 0, nullptr};

void crk_RegisterShellClass() { gas_RegisterCrkClass("ShellCrk", &ShellCrkClassRec); }
