// The "3D Fracture Analysis Menu": menu records, hooks, the choice of a
// crack front for the crack-edge collectors, the store of the last plotted
// history and the crack description commands.
#include "Gbl/gbl_crkpage.h"

#include <cstdio>

#include "Ait/Ait.h"
#include "CrkObj/crk_crack.h"
#include "Col/col_picks.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_state.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_crk_local.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_ncl.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_mem.h"

using gbl_crk::arg;
using gbl_crk::state;

// ---------------------------------------------------------------------------
// Shared helpers

namespace gbl_crk {

// A null edge answers false before sas_GetDCedge is reached, so callers may pass an edge pointer
// they have not checked.
bool front_edge(Edge* e) { return e != nullptr && sas_GetDCedge(e) == eFrntBdry; }

// The tests run left to right: record, then crack handle, then edge. Commands that need a front
// call this before opening a segment, so a refused record leaves nothing to undo.
bool front_record(const CrkObjEdgeDsc* r) {
  return r != nullptr && r->crk_obj != 0 && front_edge(r->frt_edge);
}

std::vector<OdcObject> cracks(int lo, int hi) { return gbl_auto_cracks(lo, hi); }

// The count is the message reply itself; front_of below instead gets its number through an out
// pointer and uses the reply as a success flag.
int num_fronts(OdcObject crk) { return static_cast<int>(OdcSendMsg(crk, "getNumFronts")); }

int front_of(OdcObject crk, Edge* e) {
  int front = -1;
  // A zero reply gives -1 whatever was stored in front. Callers therefore need a single test,
  // front < 0, for "no front".
  if (!OdcSendMsg(crk, "getFrontFromEdge", arg(e), arg(&front))) return -1;
  return front;
}

int message_box(const char* const* lines, const char* const* buttons) {
  return DgbBlockingMessage(lines, buttons);
}

// Objects 0 and 5 are built when gsw_tst_defsegopen answers 0 and updated in place otherwise. The
// segment is cleared before that test, and the homogeneous data are refreshed last on both
// branches.
void refresh_after_growth() {
  gsw_clr_defseg();
  if (!gsw_tst_defsegopen()) {
    gsw_BuildDisplayableObject(0);
    gsw_BuildDisplayableObject(5);
  } else {
    gsw_UpdateDisplayableObject(0);
    gsw_UpdateDisplayableObject(5);
  }
  gbl_update_homog_data();
}

// Old tips are tried in list order and the first success ends the loop, so later tips are not
// passed on. An empty list gives false.
bool keep_tip(OdcObject crk, int front, const std::vector<Vertex*>& old_tips) {
  for (Vertex* old_tip : old_tips)
    if (gbl_auto_keep_tip_end(crk, front, old_tip)) return true;
  return false;
}

}  // namespace gbl_crk

using gbl_crk::front_edge;
using gbl_crk::front_record;

// ---------------------------------------------------------------------------
// Front selection

void gbl_num_crack_fronts(int* count) {
  *count = 0;
  // The total is zeroed first, so the caller's old value does not matter. Three cracks with 1, 2
  // and 1 fronts give 4; an empty table gives 0.
  for (OdcObject crk : gbl_crk::cracks(1, 3)) *count += gbl_crk::num_fronts(crk);
}

// A crack that fails any of the three queries is passed over and the next one is tried. The
// outputs are written only after all three succeed, so on 0 the caller's variables keep their old
// values.
int gbl_crk_crkobj(OdcObject* crk, edge_desc** edge, vertex_desc** tip) {
  for (OdcObject c : gbl_crk::cracks(1, 3)) {
    Edge* e = nullptr;
    // The pointer is local to each round and checked besides the reply, so a reply of success with
    // no edge still moves on to the next crack.
    if (!OdcSendMsg(c, "getFrontEdge", arg(&e)) || e == nullptr) continue;
    const int front = gbl_crk::front_of(c, e);
    if (front < 0) continue;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    // The front number goes by value while the two tips come back through pointers. The second tip
    // is fetched because the message fills both, but only the first is handed on.
    if (!OdcSendMsg(c, "getTipVertices", front, arg(&a), arg(&b))) continue;
    *crk = c;
    *edge = e;
    *tip = a;
    return 1;
  }
  return 0;
}

// Until the edge code and the crack lookup have both passed, neither output is touched. After that
// the result is 1, whether or not a tip is found.
int gbl_crk_hitedge(edge_desc* edge, OdcObject* crk, vertex_desc** tip) {
  if (edge == nullptr) return 0;
  const DCedge code = sas_GetDCedge(edge);
  if (code != eFrntBdry && code != eOpenBdry) return 0;
  OdcObject c = 0;
  if (!sas_GetCrkGeoEdge(edge, &c) || c == 0) return 0;
  *crk = c;
  *tip = nullptr;
  if (code == eFrntBdry) {
    const int front = gbl_crk::front_of(c, edge);
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    // The reply is not tested: if the front is unknown or the query leaves the tip unset, the null
    // start value is handed on. A caller must therefore accept a null tip even for a front edge.
    if (front >= 0) OdcSendMsg(c, "getTipVertices", front, arg(&a), arg(&b));
    *tip = a;
  }
  return 1;
}

int gbl_crk_hitvt(edge_desc* edge, vertex_desc* vertex) {
  // This guard comes first because red_g_ve is given the edge directly, and because a null vertex
  // could otherwise match an end still at its null start value.
  if (edge == nullptr || vertex == nullptr) return 0;
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(edge, &a, &b);
  return vertex == a || vertex == b ? 1 : 0;
}

// Accepts the same two edge codes as gbl_crk_hitedge but asks for no tip, so it sends no message
// to the crack. The crack is written only on success.
int gbl_crk_edge_init(edge_desc* edge, OdcObject* crk) {
  if (edge == nullptr) return 0;
  const DCedge code = sas_GetDCedge(edge);
  if (code != eFrntBdry && code != eOpenBdry) return 0;
  OdcObject c = 0;
  if (!sas_GetCrkGeoEdge(edge, &c) || c == 0) return 0;
  *crk = c;
  return 1;
}

// ---------------------------------------------------------------------------
// Crack description

int gbl_file_crk_info(CrkObjEdgeDsc* r) {
  if (!front_record(r)) return 0;
  gsw_open_defseg();
  int front = -1;
  if (!OdcSendMsg(r->crk_obj, "getFrontFromEdge", arg(r->frt_edge), arg(&front))) {
    // The segment is already open here, so this early exit has to close it to keep open and close
    // paired.
    gsw_close_defseg();
    return 0;
  }
  // The name may be null; the message below is then given a valid string pointer instead.
  const char* base = gbl_get_cur_file_name();
  const int result = static_cast<int>(
      OdcSendMsg(r->crk_obj, "fileInfo", arg(r->frt_edge), 0, arg(base ? base : ""), front));
  gsw_close_defseg();
  return result;
}

int gbl_crk_name(CrkObjEdgeDsc* r) {
  if (!front_record(r)) return 0;
  gsw_open_defseg();
  // The reply word carries a pointer to the text, hence the cast from an integer type. A null name
  // is replaced when printing, since %s needs a valid string; the command still returns 1.
  const char* name = reinterpret_cast<const char*>(OdcSendMsg(r->crk_obj, "nameOf"));
  gsw_close_defseg();
  std::printf("Crack name is %s\n", name ? name : "");
  std::fflush(stdout);
  return 1;
}

namespace {

// Recomputes and prints a size of the crack (area or volume).
int crack_size(CrkObjEdgeDsc* r, const char* set, const char* get, const char* format) {
  // Only the crack handle is needed, so unlike its neighbours this helper does not insist on a
  // front edge.
  if (r == nullptr || r->crk_obj == 0) return 0;
  // Initialization comes before the segment is opened, so a failure can return its status at once
  // with nothing to close.
  const AitStatus ait = AitInitialize(aitGET);
  if (ait != AIT_OK) return static_cast<int>(ait);
  gsw_open_defseg();
  // The set message must precede the get message, which reads the value back. Its own reply is
  // ignored; the reply to get decides whether anything is printed and what is returned.
  OdcSendMsg(r->crk_obj, set);
  float value = 0.0f;
  const int result = static_cast<int>(OdcSendMsg(r->crk_obj, get, arg(&value)));
  gsw_close_defseg();
  if (result) {
    // The format must hold exactly one floating-point conversion, because the float is passed as a
    // double through a variable argument list.
    std::printf(format, value);
    std::fflush(stdout);
  }
  return result;
}

}  // namespace

// The set and get selectors and the text must name the same quantity; the helper does not check
// that they agree.
int gbl_crk_area(CrkObjEdgeDsc* r) {
  return crack_size(r, "setCrackArea", "getCrackArea", "Crack area is %g\n");
}

int gbl_crk_volume(CrkObjEdgeDsc* r) {
  return crack_size(r, "setCrackVolume", "getCrackVolume", "Crack volume is %g\n");
}

int gbl_crk_frtlen(CrkObjEdgeDsc* r) {
  if (!front_record(r)) return 0;
  float length = 0.0f;
  int front = 0;
  gsw_open_defseg();
  // One message fills both the length and the front number, so no separate front_of call is
  // needed. They are printed only on a nonzero reply.
  const int result = static_cast<int>(
      OdcSendMsg(r->crk_obj, "crackFrontLength", arg(r->frt_edge), arg(&length), arg(&front)));
  gsw_close_defseg();
  if (result) {
    std::printf("Crack front %d has length of %f\n", front, length);
    std::fflush(stdout);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Page hooks

namespace {

// Both display settings go to 0 before the page becomes active. Only the reply of the page change
// is returned; the other two are dropped.
int enter_crkpage() {
  state(SET_HCHY_LEVEL, 0);
  state(SET_SURFTYPE, 0);
  return state(SET_ACTIVE_PAGE, CrkPage);
}

}  // namespace

int gbl_bldup_crkpage() {
  const int empty = state(TST_EMPTY_DATABASE);
  // Any nonzero answer stops here and is passed back, so the display is not updated and the active
  // page stays as it was.
  if (empty) return empty;
  gsw_UpdateDisplayableObject(0);
  return enter_crkpage();
}

int gbl_trdwn_crkpage() {
  gsw_clr_defseg();
  return 1;
}

int gbl_bldup_crkcmd() {
  gsw_UpdateDisplayableObject(0);
  // When the page is already active, the hierarchy level and surface type are left alone; going
  // through enter_crkpage again would reset them to 0.
  if (state(GET_ACTIVE_PAGE) == CrkPage) return CrkPage;
  return enter_crkpage();
}

// The print name is ignored. Each of the three states blocks the menu only when it equals 1:
// replies 0, 0, 1 give 0, and 0, 0, 0 give 1.
int gbl_avail_crkpage(const char*) {
  const int empty = state(TST_EMPTY_DATABASE);
  const int open = state(TST_OPEN_MODEL);
  const int dangling = state(TST_SRG_DNGEDGES);
  return empty != 1 && open != 1 && dangling != 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Menu records

namespace {

// These three adapters give the int-returning hooks the void(void**) form stored in the cluster
// record; argument and result are both dropped.
void bldup_crkpage(void**) { gbl_bldup_crkpage(); }
void trdwn_crkpage(void**) { gbl_trdwn_crkpage(); }
void bldup_crkcmd(void**) { gbl_bldup_crkcmd(); }

// The application functions take the collected record as an untyped word.
template <int (*F)(CrkObjEdgeDsc*)>
void on_front(void* r) {
  // The cast is unchecked, so this adapter may be paired only with a collector that delivers a
  // CrkObjEdgeDsc. F is a template argument, so each command gets its own plain function with no
  // stored state. The command's result is dropped.
  F(static_cast<CrkObjEdgeDsc*>(r));
}
template <int (*F)()>
void on_all() {
  F();
}
// The path collector delivers a pick vector rather than an edge record, so this command cannot go
// through on_front.
void on_user_path(void* picks) { gbl_sif_hist_userPath(static_cast<_TdgPickVector*>(picks)); }

// The parameter count is derived from the pointer: null gives 0, anything else 1. Every parameter
// array passed here must therefore have exactly one entry; a second would not be counted.
UikCommand command(const char* print_name, CmdApplFunc f, const ColRec* prm = nullptr) {
  return {Command, prm ? 1u : 0u, f, SetupIntrpts, CancelIntrpts, print_name, nullptr, prm};
}
UikOption option(UikObject binding, const char* label, OptAvailPred avail,
                 const char* const* popups = nullptr) {
  return {binding, avail, label, nullptr, popups};
}

const ColRec edge_vt_prm[] = {{&HitCrkEdgeVt, "Select a crack front edge"}};
const ColRec edge_prm[] = {{&HitCrkEdge, "Select a crack front edge"}};
const ColRec path_prm[] = {{&TdRegLine, "Select crack front edge and then the path"}};
// Same collector as edge_prm; only the prompt differs.
const ColRec error_prm[] = {{&HitCrkEdge, "Select crack front edge"}};

UikCommand CrkTitleCmd = command("Fracture Analysis Command", nullptr);
// One cancel record is shared by all the pop-up lists below, as the last entry of each.
UikCommand CrkCancelCmd = command("Cancel", UikApplFunc(NoAction));

UikCommand DspCorAllCmd = command("Compute all SIFs Command", UikApplFunc(on_all<gbl_sif_all_dc>));
UikCommand DspCorCmd =
    command("Compute SIFs Command", UikApplFunc(on_front<gbl_sif_dc>), edge_vt_prm);
UikCommand ReadSifsCmd =
    command("Read SIFs Command", UikApplFunc(on_front<gbl_sif_read>), edge_vt_prm);
UikCommand ShowSifsCmd =
    command("Show SIFs Command", UikApplFunc(on_front<gbl_sif_show>), edge_prm);
// Labels and bindings correspond by position: index 2, "read SIF's for selected crack", belongs to
// ReadSifsCmd. Only the labels end with a null, so five bindings face five labels plus the
// terminator. A new entry must go into both arrays at the same place.
const char* const dc_labels[] = {"compute DC SIF's for all cracks",
                                 "compute DC SIF's for selected crack",
                                 "read SIF's for selected crack",
                                 "display SIF's for selected crack", "cancel", nullptr};
UikObject const dc_bindings[] = {UikObj(&DspCorAllCmd), UikObj(&DspCorCmd), UikObj(&ReadSifsCmd),
                                 UikObj(&ShowSifsCmd), UikObj(&CrkCancelCmd)};
UikBindList dc_list = {BindList, dc_bindings};

UikCommand MIntegralAllCmd =
    command("Compute all M-Integral Command", UikApplFunc(on_all<gbl_sif_all_Mintegral>));
UikCommand MIntegralCmd =
    command("Compute M-Integral Command", UikApplFunc(on_front<gbl_sif_Mintegral>), edge_vt_prm);
const char* const mint_labels[] = {"compute M-Integral SIF's for all cracks",
                                   "compute M-Integral SIF's for selected crack", "cancel",
                                   nullptr};
UikObject const mint_bindings[] = {UikObj(&MIntegralAllCmd), UikObj(&MIntegralCmd),
                                   UikObj(&CrkCancelCmd)};
UikBindList mint_list = {BindList, mint_bindings};

UikCommand NewFrtPtsCmd = command("New Front For Selected Crack Command",
                                  UikApplFunc(on_front<gbl_get_new_front>), edge_prm);
UikCommand NewFrtPtsAllCmd =
    command("New Front For All Crack Command", UikApplFunc(on_all<gbl_get_new_front_all>));
UikCommand ReadCrkIncCmd =
    command("Read Crack Increment Command", UikApplFunc(on_front<gbl_read_crack_inc>), edge_prm);
UikCommand ReadPtsCmd =
    command("Read Crack Points Command", UikApplFunc(on_front<gbl_read_crack_pts>), edge_prm);
UikCommand PropagateCrackCmd = command("Propagate Selected Crack Command",
                                       UikApplFunc(on_front<gbl_prg_crk_front>), edge_prm);
UikCommand PropagateAllCrackCmd =
    command("Propagate All Cracks Command", UikApplFunc(on_all<gbl_prg_all_crks>));
// Seven labels face the seven bindings below; selected-crack and all-crack commands mix here, and
// only the former carry a collector.
const char* const prop_labels[] = {"new front for selected crack",
                                   "new front for all crack fronts",
                                   "read crack increments from file",
                                   "read front points from file",
                                   "propagate selected crack front",
                                   "propagate all crack fronts",
                                   "cancel",
                                   nullptr};
UikObject const prop_bindings[] = {UikObj(&NewFrtPtsCmd),      UikObj(&NewFrtPtsAllCmd),
                                   UikObj(&ReadCrkIncCmd),     UikObj(&ReadPtsCmd),
                                   UikObj(&PropagateCrackCmd), UikObj(&PropagateAllCrackCmd),
                                   UikObj(&CrkCancelCmd)};
UikBindList prop_list = {BindList, prop_bindings};

UikCommand MaxKvsAreaCmd = command("SIF History MaxKvsArea Command",
                                   UikApplFunc(on_front<gbl_sif_hist_maxKvsArea>), edge_prm);
UikCommand UserPathCmd =
    command("SIF History UserPath Command", UikApplFunc(on_user_path), path_prm);
UikCommand SIFErrorCmd =
    command("SIF Error Command", UikApplFunc(on_front<gbl_sif_hist_SIF_error>), error_prm);
const char* const hist_labels[] = {"maximum K1 vs area", "K1 along a defined path",
                                   "mode II based error", "cancel", nullptr};
UikObject const hist_bindings[] = {UikObj(&MaxKvsAreaCmd), UikObj(&UserPathCmd),
                                   UikObj(&SIFErrorCmd), UikObj(&CrkCancelCmd)};
UikBindList hist_list = {BindList, hist_bindings};

UikCommand FatigLifeCmd = command("Fatigue Life Command", UikApplFunc(on_all<gbl_fatig_life>));
UikCommand FileCrkInfoCmd =
    command("File Crack Info Command", UikApplFunc(on_front<gbl_file_crk_info>), edge_prm);

UikCommand CrkNameCmd = command("Crack Name Command", UikApplFunc(on_front<gbl_crk_name>), edge_prm);
// Area and volume share the front-edge collector with the other description commands, although
// crack_size itself uses only the crack handle.
UikCommand CrkAreaCmd = command("Crack Area Command", UikApplFunc(on_front<gbl_crk_area>), edge_prm);
UikCommand CrkVolumeCmd =
    command("Crack Volume Command", UikApplFunc(on_front<gbl_crk_volume>), edge_prm);
UikCommand CrkFrtLenCmd =
    command("Crack Front Length Command", UikApplFunc(on_front<gbl_crk_frtlen>), edge_prm);
const char* const descr_labels[] = {"Crack Name", "Crack Area", "Crack Volume",
                                    "Crack Front Length", "Cancel", nullptr};
UikObject const descr_bindings[] = {UikObj(&CrkNameCmd), UikObj(&CrkAreaCmd),
                                    UikObj(&CrkVolumeCmd), UikObj(&CrkFrtLenCmd),
                                    UikObj(&CrkCancelCmd)};
UikBindList descr_list = {BindList, descr_bindings};

// An entry bound to a list carries that list's labels as its pop-up, while one bound to a command
// has none. A null predicate means the entry has no availability test of its own.
UikOption crk_opts[] = {
    option(UikObj(&CrkTitleCmd), " 3D FRACTURE ANALYSIS ", nullptr),
    option(UikObj(&dc_list), "LEFM DC SIF's", gbl_avail_crkpage, dc_labels),
    option(UikObj(&mint_list), "M-Integral SIF's", gbl_avail_crkpage, mint_labels),
    option(UikObj(&prop_list), "Propagate Crack", gbl_avail_crkpage, prop_labels),
    option(UikObj(&hist_list), "Show SIF History", gbl_avail_crkpage, hist_labels),
    option(UikObj(&FatigLifeCmd), "Predict Fatigue Life", nullptr),
    option(UikObj(&FileCrkInfoCmd), "File Crack Info", gbl_avail_crkpage),
    option(UikObj(&descr_list), "Crack Description", gbl_avail_crkpage, descr_labels),
    option(UikObj(&Return), "return", nullptr),
};
// The cluster takes pointers to options, not the options themselves, so a new crk_opts entry stays
// out of the menu until its address is added here.
UikOption* const crk_list[] = {&crk_opts[0], &crk_opts[1], &crk_opts[2],
                               &crk_opts[3], &crk_opts[4], &crk_opts[5],
                               &crk_opts[6], &crk_opts[7], &crk_opts[8]};

}  // namespace

// The 9 must equal the number of pointers in crk_list, which has no terminator. Change both
// together when adding or removing an option.
UikCluster Crk3DMenu = {Cluster,     9,           bldup_crkpage, trdwn_crkpage,
                        MenuRealize, MenuDestroy, bldup_crkcmd,  nullptr,
                        "3D Fracture Analysis Menu", nullptr, crk_list};
