// One growth step for all cracks: factors, directions and extensions of
// every front, one common stop test, the new fronts grown into the model
// and the tips moved onto the new front ends.
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow.h"
#include "Dgb/dgb_message.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_mint.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_ncl.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Odcp/odc.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Messages take their arguments as OdcArg values, so addresses are cast on the way in. Many of
// them point at locals the receiver fills, so they must stay alive for the whole call.
OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

int num_fronts(OdcObject crk) { return static_cast<int>(OdcSendMsg(crk, "getNumFronts")); }

Vertex* tip_of(OdcObject crk, int f) {
  return reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", f));
}

// Writes the front's result file under the step's stem.
void file_info(OdcObject crk, Edge* e, const std::string& stem, int f) {
  OdcSendMsg(crk, "fileInfo", arg(e), 1, arg(stem.c_str()), f);
}

}  // namespace

// Tests the two ends of the front for an edge that joins them to old_tip and makes the joined end
// the front's tip. True means such an end exists, even if no front edge was found there and the
// tip was left alone. A null old_tip gives false.
bool gbl_auto_keep_tip_end(OdcObject crk, int front, Vertex* old_tip) {
  red_setmodel(GEO_MODEL);
  Edge* fe = nullptr;
  OdcSendMsg(crk, "getFrontEdge", arg(&fe));
  Vertex* ends[2] = {nullptr, nullptr};
  OdcSendMsg(crk, "getTipVertices", front, arg(&ends[0]), arg(&ends[1]));
  for (Vertex* v : ends) {
    Edge* joining = nullptr;
    if (v && old_tip && EdgesBtwnTips(v, old_tip, &joining) && joining) {
      if (Edge* along = gbl_auto_front_edge(v))
        OdcSendMsg(crk, "setTipVertex", front, arg(along), arg(v));
      return true;
    }
  }
  return false;
}

namespace {

// The factors of every front by displacement correlation, each front's
// result file written under stem; false at the first front that fails
// (with a message and the history saved for the load-case passes).
bool dc_pass(const std::vector<OdcObject>& cracks, DgbCrkOpt* opt, const std::string& stem,
             bool load_case) {
  for (OdcObject crk : cracks) {
    float area = 0.0f, tol = 0.0f;
    OdcSendMsg(crk, "getCrackArea", arg(&area));
    OdcSendMsg(crk, "getCrackTolerance", arg(&tol));
    for (int f = 0; f < num_fronts(crk); ++f) {
      Edge* e = gbl_auto_front_edge(tip_of(crk, f));
      // A front with no front-boundary edge at its tip is passed over and does not count as a
      // failure.
      if (e == nullptr) continue;
      if (!OdcSendMsg(crk, "getSifsAuto", arg(e), arg(opt))) {
        if (load_case) std::printf("Error computing displacement corelation SIFs\n");
        return false;
      }
      file_info(crk, e, stem, f);
      // Only the load-case passes save the history here; gbl_auto_PropagateAllCrks saves it in its
      // own loop, once per crack.
      if (load_case) OdcSendMsg(crk, "saveSIFHistory");
    }
  }
  return true;
}

// Refuses without chosen growth settings (saying so); true when they are.
bool settings_chosen() {
  if (model_selected == 1) return true;
  uikglobal.gbl_message(3, "");
  uikglobal.gbl_message(0, "No crack growth model parameters.");
  const char* lines[] = {"Select crack growth model first!", nullptr};
  DgbBlockingMessage(lines, nullptr);
  return false;
}

// Refuses without valid results (saying so when display) or, for an
// M-integral asked of finite-element results, without their response
// records; boundary-element results fall back to displacement correlation.
bool results_ready(bool display) {
  if (!state(TST_AIT_VALID)) {
    if (display) {
      const char* lines[] = {"No results available!", nullptr};
      DgbBlockingMessage(lines, nullptr);
    }
    return false;
  }
  int type = -1;
  state(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
  if (type == 0) {
    if (compute_MInt != 0) std::printf("M-integral not implemented for BEM; default to DC\n");
    compute_MInt = 0;
  }
  // Only the value 1 is refused. With 2 the step has displacement correlation as well, so missing
  // response records do not stop it.
  if (compute_MInt == 1 && type == 1 && !gbl_fem_mrp_exists()) {
    std::printf("No FEM mrp results!\n");
    std::fflush(stdout);
    return false;
  }
  return true;
}

// compute_MInt selects the method: 0 displacement correlation, 1 the M-integral, 2 both. These
// helpers read the global at the moment of the call, so results_ready must run first because it
// can reset the value to 0.
bool wants_dc() { return compute_MInt == 0 || compute_MInt == 2; }
bool wants_mint() { return compute_MInt == 1 || compute_MInt == 2; }

// The integral's records are handed on as (K_I, K_II, K_III) triples.
static_assert(sizeof(FemSifRec) == 3 * sizeof(float), "FemSifRec is three floats");

// The fronts whose factors came from the M-integral in this pass.
using MintFronts = std::set<std::pair<OdcObject, int>>;

// The M-integral factors of every front, each front's result file written
// under stem. A crack without a front region falls back to displacement
// correlation (compute_MInt becomes 0). In the load-case passes a front
// whose integral fails fails the pass; otherwise it keeps displacement
// correlation.
bool mint_pass(const std::vector<OdcObject>& cracks, const std::string& stem, bool load_case,
               MintFronts* done) {
  for (OdcObject crk : cracks) {
    int region = 0;
    OdcSendMsg(crk, "getFrontRegion", arg(&region), 0);
    if (region == 0) {
      std::printf("Error computing M-integral: use DC\n");
      std::fflush(stdout);
      // This changes the global, so wants_mint answers false from here on, in later steps too
      // unless a caller sets it again. The running loop does not look at it and still tries the
      // integral on the remaining cracks.
      compute_MInt = 0;
      continue;
    }
    for (int f = 0; f < num_fronts(crk); ++f) {
      Vertex* tip = tip_of(crk, f);
      if (tip == nullptr) continue;
      Edge* e = gbl_auto_front_edge(tip);
      if (e == nullptr) {
        std::printf("Error getting crack front edge\n");
        std::fflush(stdout);
        break;
      }
      OdcSendMsg(crk, "setTipVertex", f, arg(e), arg(tip));
      int n = 0;
      FemSifRec* recs = nullptr;
      // The factors are handed to the crack only after a successful integral with at least one
      // record; the order of the && terms ensures it.
      const bool ok = gbl_fem_compute_Mintegral(crk, f, e, 2, 1, &n, &recs) && n > 0 &&
                      OdcSendMsg(crk, "setSifsAtNodes", f, arg(e), n, arg(recs));
      // The records are released on success and failure alike, so nothing below may touch recs.
      if (recs) utl_free(recs);
      if (!ok) {
        // The front stays out of done, which makes gbl_auto_PropagateAllCrks compute its factors
        // with getSifsAuto instead.
        if (!load_case) continue;
        std::printf("Error computing M-integral\n");
        std::fflush(stdout);
        return false;
      }
      file_info(crk, e, stem, f);
      OdcSendMsg(crk, "saveSIFHistory");
      if (done) done->insert({crk, f});
    }
  }
  return true;
}

// Closes the display bracket on every way out of a growth step.
struct DisplayBracket {
  bool open;
  explicit DisplayBracket(bool display) : open(display) {
    if (open) gbl_init_autoProp();
  }
  ~DisplayBracket() {
    if (open) gbl_close_autoProp();
  }
  // A copy would run the destructor a second time and close the display twice.
  DisplayBracket(const DisplayBracket&) = delete;
  DisplayBracket& operator=(const DisplayBracket&) = delete;
};

DgbCrkOpt options() {
  return DgbCrkOpt{auto_prop.sif_opt, auto_prop.num_geom_pts, auto_prop.plot,
                   auto_prop.plot_smooth, 0, 1, 1};
}

// The maximum extension of the running step: its entry of the list while
// the step is below the number given, else the last given entry.
float step_max_extension() {
  const int n_given = auto_prop.n_max_values;
  // With three values given, step 1 takes entry 1 and step 5 takes entry 2, the last. With none
  // given the index becomes -1 and the result is 0, as it is when the index lies outside the
  // allocated list.
  const int at = cur_step < n_given ? cur_step : n_given - 1;
  return at >= 0 && at < auto_prop.max_ext_size && auto_prop.max_ext_values
             ? auto_prop.max_ext_values[at]
             : 0.0f;
}

}  // namespace

// Computes and records factors for one load case without growing anything. load_case counts from 0
// while file names count from 1, hence the + 1. The settings are checked before the bracket opens,
// so that refusal leaves the display untouched; every later return closes it through the
// destructor.
int gbl_auto_KsForAllCrks(int load_case, const char* step_name) {
  red_setmodel(GEO_MODEL);
  if (!settings_chosen()) return 0;
  DgbCrkOpt opt = options();
  DisplayBracket bracket(batch_run == 0);
  if (!results_ready(batch_run == 0)) return 0;
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();
  if (wants_dc() &&
      !dc_pass(cracks, &opt, gbl_auto_info_stem(step_name, cur_step, load_case + 1, 0), true))
    return 0;
  if (wants_mint() &&
      !mint_pass(cracks, gbl_auto_info_stem(step_name, cur_step, load_case + 1, 1), true, nullptr))
    return 0;
  return 1;
}

// Collects the cracks whose type lies in lo to hi, both ends included, in slot order. Slots count
// from 1, and a slot that yields no crack object is skipped.
std::vector<OdcObject> gbl_auto_cracks(int lo, int hi) {
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk) || crk == 0) continue;
    const OdcReturnVal type = OdcSendMsg(crk, "typeOf");
    if (type >= lo && type <= hi) out.push_back(crk);
  }
  return out;
}

std::vector<OdcObject> gbl_auto_cracks_3d() {
  return gbl_auto_cracks(1, 3);
}

// Builds the common stem of the result files: "job", step 4, load case 12 and mint 0 give
// "job_STEP_04_lc_012_DCor". A load case of 0 or less gives "_lc_01", which differs from the
// "_lc_001" of load case 1, so a growth step and a load-case pass do not write to the same names.
std::string gbl_auto_info_stem(const char* step_name, int step, int load_case, int mint) {
  const char* kind = mint ? "_MInt" : "_DCor";
  const char* lc_fmt = load_case < 10 ? "_lc_00%d" : load_case < 100 ? "_lc_0%d" : "_lc_%d";
  char buf[64];
  std::string out = step_name ? step_name : "";
  std::snprintf(buf, sizeof buf, step <= 9 ? "_STEP_0%d" : "_STEP_%d", step);
  out += buf;
  if (load_case <= 0)
    std::snprintf(buf, sizeof buf, "_lc_0%d", 1);
  else
    std::snprintf(buf, sizeof buf, lc_fmt, load_case);
  return out + buf + kind;
}

// Interpolates the profile linearly; depths must ascend. Above the first depth the first stress
// holds, and from the last depth on the stress is 0. For depths 0, 2, 6 and stresses 100, 60, 20,
// a depth of 3 gives t = 0.25 and 60 - 0.25 * 40 = 50.
float gbl_residual_stress_at(int n, const float* depths, const float* stresses, float d) {
  if (n <= 0) return 0.0f;
  if (d <= depths[0]) return stresses[0];
  if (d >= depths[n - 1]) return 0.0f;
  for (int i = 0; i + 1 < n; ++i)
    if (d >= depths[i] && d <= depths[i + 1]) {
      const float span = depths[i + 1] - depths[i];
      // Two equal depths would make the span 0, so the division is guarded.
      const float t = span > 0.0f ? (d - depths[i]) / span : 0.0f;
      return stresses[i] + t * (stresses[i + 1] - stresses[i]);
    }
  return 0.0f;
}

int gbl_init_autoProp() {
  gsw_ResetDefaultSegment();
  gsw_open_defseg();
  return 1;
}

void gbl_close_autoProp() {
  gsw_close_defseg();
  // The display keeps no segments of its own yet: update and rebuild are
  // the same.
  gsw_UpdateDisplayableObject(0);
  gsw_UpdateDisplayableObject(5);
  gsw_clr_defseg();
  gbl_update_homog_data();
}

// Grows one front: its points are saved, its front region is deleted, the lists are rebuilt, the
// points are put back on the front found again at the old tip, and the crack is grown. r->frt_edge
// is replaced on the way. The result is that of the last fillFrontLists, or 0 on a failure.
int gbl_auto_prop_crack_front(CrkObjEdgeDsc* r) {
  if (r == nullptr || r->frt_edge == nullptr || sas_GetDCedge(r->frt_edge) != eFrntBdry) return 0;
  OdcObject crk = r->crk_obj;
  int front = -1;
  OdcSendMsg(crk, "getFrontFromEdge", arg(r->frt_edge), arg(&front));
  if (front < 0) return 0;
  Vertex* old_tip = tip_of(crk, front);
  // The front's state before its lists are rebuilt.
  const int n = static_cast<int>(OdcSendMsg(crk, "getNumSubdvPts", arg(r->frt_edge)));
  if (n <= 0) return 0;
  // n subdivisions have n + 1 points, so n = 4 needs 5 points and bases and 15 coordinates.
  std::vector<GeoPoint> pts(static_cast<size_t>(n + 1));
  std::vector<LocBasis> bases(static_cast<size_t>(n + 1));
  std::vector<float> new_pts(static_cast<size_t>(3 * (n + 1)));
  OdcSendMsg(crk, "getSubdvPts", arg(r->frt_edge), arg(pts.data()), arg(bases.data()));
  if (!OdcSendMsg(crk, "getNewFrtPts", arg(r->frt_edge), arg(new_pts.data()))) return 0;
  // All that is to be kept must have been read by now. A return of 0 after this call leaves the
  // front region deleted.
  gbl_del_crkfrtreg(r);
  OdcSendMsg(crk, "fillFrontLists");
  // The old edge pointer is not relied on after the deletion; the tip vertex is what leads back to
  // the front.
  r->frt_edge = gbl_auto_front_edge(old_tip);
  if (r->frt_edge == nullptr) return 0;
  // The front's number is asked for again because the lists have been rebuilt since it was first
  // read.
  OdcSendMsg(crk, "getFrontFromEdge", arg(r->frt_edge), arg(&front));
  OdcSendMsg(crk, "setTipVertex", front, arg(r->frt_edge), arg(old_tip));
  // The count goes first, since setSubdvPts receives its arrays without a length.
  OdcSendMsg(crk, "setNumSubdvPts", arg(r->frt_edge), n);
  OdcSendMsg(crk, "setSubdvPts", arg(r->frt_edge), arg(pts.data()), arg(bases.data()));
  OdcSendMsg(crk, "showNewFrontAuto", arg(r->frt_edge), arg(new_pts.data()), arg(&auto_prop));
  if (!OdcSendMsg(crk, "growCrack", arg(r->frt_edge), 0, auto_prop.edge_division)) return 0;
  const int result = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
  gbl_auto_keep_tip_end(crk, front, old_tip);
  return result;
}

// Works in two phases: factors and extensions for all fronts, then growth. The stop test lies
// between them, before any front is grown. The result is 0 if any front failed in the first phase,
// even when the others were grown.
int gbl_auto_PropagateAllCrks(const char* step_name, int front_region) {
  red_setmodel(GEO_MODEL);
  double largest_all = 0.0, smallest_all = 1e30;
  int failed = 0, last = 1;
  if (!settings_chosen()) return 0;
  const int step = cur_step;
  DgbCrkOpt opt = options();
  float ext[3] = {step_max_extension(), auto_prop.power, auto_prop.min_extension};
  const bool display = batch_run == 0;
  DisplayBracket bracket(display);
  if (!results_ready(display)) return 0;
  const std::string dc_stem = gbl_auto_info_stem(step_name, step, 0, 0);
  const std::string mint_stem = gbl_auto_info_stem(step_name, step, 0, 1);
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();

  if (wants_dc() && !dc_pass(cracks, &opt, dc_stem, false)) return 0;
  // Fronts given M-integral factors grow by them, not by displacement
  // correlation.
  MintFronts by_mint;
  // The result can be ignored: with load_case false, mint_pass returns true on every path, and
  // fronts without an integral are simply absent from by_mint.
  if (wants_mint()) mint_pass(cracks, mint_stem, false, &by_mint);

  // Directions and extensions of every front.
  struct Entry {
    Edge* edge;
    OdcObject crk;
  };
  // Edges are remembered because setExtFrtPtsAuto needs the largest extension of all cracks, known
  // only once this loop is done.
  std::vector<Entry> fronts;
  for (OdcObject crk : cracks) {
    OdcSendMsg(crk, "nameOf");
    OdcSendMsg(crk, "saveSIFHistory");
    for (int f = 0; f < num_fronts(crk); ++f) {
      Edge* e = gbl_auto_front_edge(tip_of(crk, f));
      if (e == nullptr) continue;
      fronts.push_back({e, crk});
      double largest = 0.0, smallest = 0.0;
      // A front in by_mint skips getSifsAuto, which would compute its factors by displacement
      // correlation. The first message that fails ends the chain, and that front adds nothing to
      // the common extremes.
      if ((by_mint.count({crk, f}) || OdcSendMsg(crk, "getSifsAuto", arg(e), arg(&opt))) &&
          OdcSendMsg(crk, "getExtDirAuto", arg(e), arg(&auto_prop.dir_model), arg(ext)) &&
          OdcSendMsg(crk, "getMaxMinExtension", arg(e), arg(&largest), arg(&smallest))) {
        if (largest > largest_all) largest_all = largest;
        if (smallest < smallest_all) smallest_all = smallest;
      } else {
        ++failed;
      }
    }
  }
  utl_echo("maximum extension for all cracks is %lg\n", largest_all);
  utl_echo("minimum extension for all cracks is %lg\n", smallest_all);
  // The test is common to all cracks: if one front runs from 0.5 to 0.1 and another from 0.3 to 0,
  // the smallest is 0 and nothing grows. Without any front the largest stays 0, which also stops
  // here.
  if (largest_all <= 0.0 || smallest_all <= 0.0) {
    utl_echo("No crack growth; analysis stopped\n");
    return 0;
  }
  for (const Entry& e : fronts)
    OdcSendMsg(e.crk, "setExtFrtPtsAuto", arg(e.edge), arg(ext), arg(&largest_all));
  // The files are written again now that the extensions are set. mint_pass may have reset
  // compute_MInt, in which case the displacement-correlation stem is used.
  if (auto_prop.save_info == 1)
    for (OdcObject crk : cracks)
      for (int f = 0; f < num_fronts(crk); ++f)
        if (Edge* e = gbl_auto_front_edge(tip_of(crk, f)))
          file_info(crk, e, wants_mint() ? mint_stem : dc_stem, f);

  // Growth of every front, then every front keeps the end grown out of its
  // old tip.
  std::vector<Vertex*> old_tips;
  for (OdcObject crk : cracks) {
    for (int f = 0; f < num_fronts(crk) && last; ++f) {
      Vertex* tip = tip_of(crk, f);
      Edge* tip_edge = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      old_tips.push_back(tip);
      CrkObjEdgeDsc d{crk, tip_edge, tip};
      if (gbl_auto_prop_crack_front(&d)) {
        OdcSendMsg(crk, "setFrontRegionFlag", front_region);
        continue;
      }
      // The crack object's own messages go to the message list only.
      const char* name = reinterpret_cast<const char*>(OdcSendMsg(crk, "nameOf"));
      std::printf("Front %d of crack %s not grown\n", f, name ? name : "");
      std::fflush(stdout);
      // The first front that cannot be grown ends the growth for all cracks; those grown before it
      // stay grown.
      last = 0;
    }
    if (!last) break;
  }
  if (last)
    for (OdcObject crk : cracks) {
      last = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
      // Each front tries the old tips of all cracks until one is joined to an end of it, so the
      // match does not depend on front numbers staying the same.
      for (int f = 0; f < num_fronts(crk); ++f)
        for (Vertex* old : old_tips)
          if (gbl_auto_keep_tip_end(crk, f, old)) break;
    }
  // With the display on, the bracket's destructor makes this call through gbl_close_autoProp.
  if (!display) gbl_update_homog_data();
  return failed ? 0 : last;
}

// Grows the cracks from the factors of several load cases combined. Every front first gets its
// factors and new points, and only then is the model changed. One grown front is enough for a
// result of 1.
int gbl_auto_PropCrk_LoadCase(const char* step_name, int n_cases, const FractureData* frac,
                              int front_region) {
  red_setmodel(GEO_MODEL);
  float max_da = step_max_extension();
  // The growth constants of the deepest layer.
  const int last = frac ? frac->num_depths - 1 : -1;
  const auto value = [&](int table) {
    // Without fracture data, or where a table is shorter than the number of depths, the constant
    // is 0.
    return last >= 0 && size_t(last) < frac->table[table].size() ? frac->table[table][size_t(last)]
                                                                  : 0.0f;
  };
  const double paris_c = value(0), paris_n = value(1), smax = value(7), flow = value(8);
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();
  for (OdcObject crk : cracks) {
    const int number =
        crk_crack_number(reinterpret_cast<const char*>(OdcSendMsg(crk, "nameOf")));
    for (int f = 0; f < num_fronts(crk); ++f) {
      int p = 0;
      float *pts = nullptr, *ki = nullptr, *kii = nullptr;
      // Testing last first keeps crk_ext_load_case from running without fracture data. A front
      // that fails here is reported and passed over while the others go on.
      if (last < 0 || !crk_ext_load_case(step_name, cur_step, number, f, n_cases, compute_MInt,
                                         max_da, paris_n, paris_c, smax, flow, &p, &pts, &ki,
                                         &kii)) {
        std::printf("Error computing SIF's for load cases\n");
        std::fflush(stdout);
        continue;
      }
      Edge* e = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      // Two points with K_I 10, 11 and K_II 1, 2 become 10, 1, 0, 11, 2, 0; the third factor keeps
      // its initial 0.
      std::vector<float> triples(size_t(3 * p), 0.0f);
      for (int i = 0; i < p; ++i) {
        triples[size_t(3 * i)] = ki[i];
        triples[size_t(3 * i + 1)] = kii[i];
      }
      if (e != nullptr) {
        // p points make p - 1 subdivisions, the inverse of the n + 1 points in
        // gbl_auto_prop_crack_front.
        OdcSendMsg(crk, "setNumSubdvPts", arg(e), p - 1);
        OdcSendMsg(crk, "setSifs", f, arg(e), p, arg(triples.data()));
        OdcSendMsg(crk, "saveSIFHistory");
        OdcSendMsg(crk, "setNewFrtPts", arg(e), arg(&max_da), arg(pts));
      }
      utl_free(pts);
      utl_free(ki);
      utl_free(kii);
    }
  }
  int grown = 0;
  for (OdcObject crk : cracks) {
    for (int f = 0; f < num_fronts(crk); ++f) {
      // Fronts for which the crack reports no extension are not grown and not counted.
      if (!OdcSendMsg(crk, "extAvail", f)) continue;
      Edge* tip_edge = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      CrkObjEdgeDsc d{crk, tip_edge, tip_of(crk, f)};
      // Unlike in gbl_auto_PropagateAllCrks, a front that cannot be grown does not stop the ones
      // after it.
      if (gbl_auto_prop_crack_front(&d)) ++grown;
    }
    OdcSendMsg(crk, "setFrontRegionFlag", front_region);
  }
  std::printf("%d Crack Front(s) Propagated\n", grown);
  std::fflush(stdout);
  return grown > 0 ? 1 : 0;
}
