// One growth step for all cracks: factors, directions and extensions of
// every front, one common stop test, the new fronts grown into the model
// and the tips moved onto the new front ends.
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_message.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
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

namespace {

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

// Makes the end of the front joined by an edge to old_tip the front's tip;
// false when neither end is.
bool keep_tip_end(OdcObject crk, int front, Vertex* old_tip) {
  red_setmodel(GEO_MODEL);
  Edge* fe = nullptr;
  OdcSendMsg(crk, "getFrontEdge", arg(&fe));
  Vertex* ends[2] = {nullptr, nullptr};
  OdcSendMsg(crk, "getTipVertices", front, arg(&ends[0]), arg(&ends[1]));
  for (Vertex* v : ends) {
    Edge* joining = nullptr;
    if (v && old_tip && EdgesBtwnTips(v, old_tip, &joining) && joining) {
      OdcSendMsg(crk, "setTipVertex", front, arg(joining), arg(v));
      return true;
    }
  }
  return false;
}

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
      if (e == nullptr) continue;
      if (!OdcSendMsg(crk, "getSifsAuto", arg(e), arg(opt))) {
        if (load_case) std::printf("Error computing displacement corelation SIFs\n");
        return false;
      }
      file_info(crk, e, stem, f);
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

// Refuses without valid results; M-integral asks fall back to
// displacement correlation (not part of this build for the loops).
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
  if (type == 0 && compute_MInt != 0) {
    std::printf("M-integral not implemented for BEM; default to DC\n");
    compute_MInt = 0;
  }
  if (compute_MInt != 0) {
    std::printf("Error computing M-integral: use DC\n");
    compute_MInt = 0;
  }
  return true;
}

DgbCrkOpt options() {
  return DgbCrkOpt{auto_prop.sif_opt, auto_prop.num_geom_pts, auto_prop.plot,
                   auto_prop.plot_smooth, 0, 1, 1};
}

}  // namespace

int gbl_auto_KsForAllCrks(int load_case, const char* step_name) {
  red_setmodel(GEO_MODEL);
  if (!settings_chosen()) return 0;
  DgbCrkOpt opt = options();
  if (batch_run == 0) gbl_init_autoProp();
  if (!results_ready(batch_run == 0)) return 0;
  return dc_pass(gbl_auto_cracks_3d(), &opt,
                 gbl_auto_info_stem(step_name, cur_step, load_case + 1, 0), true)
             ? 1
             : 0;
}

std::vector<OdcObject> gbl_auto_cracks_3d() {
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk) || crk == 0) continue;
    OdcSendMsg(crk, "nameOf");
    const OdcReturnVal type = OdcSendMsg(crk, "typeOf");
    if (type >= 1 && type <= 3) out.push_back(crk);
  }
  return out;
}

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

float gbl_residual_stress_at(int n, const float* depths, const float* stresses, float d) {
  if (n <= 0) return 0.0f;
  if (d <= depths[0]) return stresses[0];
  if (d >= depths[n - 1]) return 0.0f;
  for (int i = 0; i + 1 < n; ++i)
    if (d >= depths[i] && d <= depths[i + 1]) {
      const float span = depths[i + 1] - depths[i];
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
  std::vector<GeoPoint> pts(static_cast<size_t>(n + 1));
  std::vector<LocBasis> bases(static_cast<size_t>(n + 1));
  std::vector<float> new_pts(static_cast<size_t>(3 * (n + 1)));
  OdcSendMsg(crk, "getSubdvPts", arg(r->frt_edge), arg(pts.data()), arg(bases.data()));
  if (!OdcSendMsg(crk, "getNewFrtPts", arg(r->frt_edge), arg(new_pts.data()))) return 0;
  gbl_del_crkfrtreg(r);
  OdcSendMsg(crk, "fillFrontLists");
  r->frt_edge = gbl_auto_front_edge(old_tip);
  if (r->frt_edge == nullptr) return 0;
  OdcSendMsg(crk, "getFrontFromEdge", arg(r->frt_edge), arg(&front));
  OdcSendMsg(crk, "setTipVertex", front, arg(r->frt_edge), arg(old_tip));
  OdcSendMsg(crk, "setNumSubdvPts", arg(r->frt_edge), n);
  OdcSendMsg(crk, "setSubdvPts", arg(r->frt_edge), arg(pts.data()), arg(bases.data()));
  OdcSendMsg(crk, "showNewFrontAuto", arg(r->frt_edge), arg(new_pts.data()), arg(&auto_prop));
  if (!OdcSendMsg(crk, "growCrack", arg(r->frt_edge), 0, auto_prop.edge_division)) return 0;
  const int result = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
  keep_tip_end(crk, front, old_tip);
  return result;
}

int gbl_auto_PropagateAllCrks(const char* step_name, int front_region) {
  red_setmodel(GEO_MODEL);
  double largest_all = 0.0, smallest_all = 1e30;
  int failed = 0, last = 1;
  if (!settings_chosen()) return 0;
  const int step = cur_step;
  DgbCrkOpt opt = options();
  const int n_given = auto_prop.n_max_values;
  const int at = step < n_given ? step : n_given - 1;
  float ext[3] = {at >= 0 && at < auto_prop.max_ext_size ? auto_prop.max_ext_values[at] : 0.0f,
                  auto_prop.power, auto_prop.min_extension};
  const bool display = batch_run == 0;
  if (display) gbl_init_autoProp();
  if (!results_ready(display)) return 0;
  const std::string dc_stem = gbl_auto_info_stem(step_name, step, 0, 0);
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();

  if (!dc_pass(cracks, &opt, dc_stem, false)) return 0;

  // Directions and extensions of every front.
  struct Entry {
    Edge* edge;
    OdcObject crk;
  };
  std::vector<Entry> fronts;
  for (OdcObject crk : cracks) {
    OdcSendMsg(crk, "nameOf");
    OdcSendMsg(crk, "saveSIFHistory");
    OdcSendMsg(crk, "setNumCrkFrntElems");
    for (int f = 0; f < num_fronts(crk); ++f) {
      Edge* e = gbl_auto_front_edge(tip_of(crk, f));
      if (e == nullptr) continue;
      fronts.push_back({e, crk});
      double largest = 0.0, smallest = 0.0;
      if (OdcSendMsg(crk, "getSifsAuto", arg(e), arg(&opt)) &&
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
  if (largest_all <= 0.0 || smallest_all <= 0.0) {
    utl_echo("No crack growth; analysis stopped\n");
    if (display) gbl_close_autoProp();
    return 0;
  }
  for (const Entry& e : fronts)
    OdcSendMsg(e.crk, "setExtFrtPtsAuto", arg(e.edge), arg(ext), arg(&largest_all));
  if (auto_prop.save_info == 1)
    for (OdcObject crk : cracks)
      for (int f = 0; f < num_fronts(crk); ++f)
        if (Edge* e = gbl_auto_front_edge(tip_of(crk, f))) file_info(crk, e, dc_stem, f);

  // Growth of every front, then every front keeps the end grown out of its
  // old tip.
  std::vector<Vertex*> old_tips;
  for (OdcObject crk : cracks) {
    for (int f = 0; f < num_fronts(crk) && last; ++f) {
      Vertex* tip = tip_of(crk, f);
      Edge* tip_edge = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      old_tips.push_back(tip);
      CrkObjEdgeDsc d{crk, tip_edge, tip};
      if (!gbl_auto_prop_crack_front(&d)) last = 0;
      else OdcSendMsg(crk, "setFrontRegionFlag", front_region);
    }
    if (!last) break;
  }
  if (last)
    for (OdcObject crk : cracks) {
      last = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
      for (int f = 0; f < num_fronts(crk); ++f)
        for (Vertex* old : old_tips)
          if (keep_tip_end(crk, f, old)) break;
    }
  if (display) gbl_close_autoProp();
  else gbl_update_homog_data();
  return failed ? 0 : last;
}
