// Program-wide flags and settings. Only the dispatcher touches them.
#include "Gbl/gbl_state.h"

#include <cstring>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "CrkObj/crk_crack.h"
#include "Elc/elc.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_crkfit.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_sif_hist.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_stags.h"
#include "Gsw/gsw_seg.h"
#include "Red/red.h"
#include "Sas/sas.h"

namespace {

// Keeps the program's flags and settings in file-local variables that other code reaches through
// one dispatcher, gbl_kalvcurr, by message number. Plain integers travel in a1 and a2 themselves;
// lengths, segment sizes, file names and the analysis type go through an address in a1.
// gbl_kalvinit installs the dispatcher and the hooks of other layers, then calls gbl_kalvreset,
// which puts both this state and the other layers back to their start.
constexpr int kAnalNameLen = 80;  // the stored name holds at most 79 characters

// These start values are repeated in gbl_kalvreset; a setting added here needs its line there too,
// or its old value survives a reset.
int empty_db = 1;
int open_model = 1;
int changes_made = 0;
int ait_valid = 0;
int shell_topology = 0;
int curr_page = InitPage;
// The list must grow with GBL_NUM_DSPOBJ, because entries without an initializer start at 0 and
// not at OLD.
int dsp_obj[GBL_NUM_DSPOBJ] = {OLD, OLD, OLD, OLD, OLD, OLD, OLD};
int model_type = GEO;
int surf_type = GEO;
int geo_dng_edges = 0;
int geo_dng_faces = 0;
int sdm_dng_edges = 0;
int sdm_dng_faces = 0;
int srg_dng_edges = 0;
int sdv_opt = 0;
int sdv_bias = 0;
float len_segs = 1.0f;
int num_segs = 4;
int first_seg = 1;
int last_seg = 1;
int elem_type = 3;
int diag_opt = 4;
// -1 is none of the types that TST_ANALRESULTS_AVAIL accepts, so no results are reported until a
// type is set.
int curr_analtype = -1;
int curr_interp_order = 0;
char curr_anal_filename[kAnalNameLen] = "NoResultsFile";

int invalid_message(int message) {
  Param p;
  p.param_i = message;
  err_direct_error(ERR_INFORMATION, "GBL", "INVALID_MESSAGE_ERR", "gbl_kalvcurr : invalid message ",
                   "message: ", &p, ERR_INT_PARAM);
  // To the caller of a test message this 0 looks like a cleared flag; only the error message tells
  // them apart.
  return 0;
}

template <class T>
T* address(intptr_t a) {
  return reinterpret_cast<T*>(a);
}

bool dsp_index_ok(intptr_t i) { return i >= 0 && i < GBL_NUM_DSPOBJ; }

// Copies at most 79 characters and always terminates.
void copy_name(char* to, const char* from) {
  // A name of 100 characters is cut to 79 plus the terminator, so the target needs 80 bytes. A
  // null source gives an empty name.
  std::size_t n = from ? strnlen(from, kAnalNameLen - 1) : 0;
  if (n) std::memcpy(to, from, n);
  to[n] = '\0';
}

// Dangling faces do not count in a shell model.
int dangling_faces(int flag) { return flag != 0 && shell_topology != 1 ? 1 : 0; }

}  // namespace

int gbl_kalvcurr(int message, intptr_t a1, intptr_t a2) {
  switch (message) {
    case SET_EMPTY_DATABASE: empty_db = 1; return 1;
    case TST_EMPTY_DATABASE: return empty_db;
    case CLR_EMPTY_DATABASE: empty_db = 0; return 1;
    case SET_OPEN_MODEL: open_model = 1; return 1;
    case TST_OPEN_MODEL: return open_model;
    case CLR_OPEN_MODEL: open_model = 0; return 1;
    case SET_ACTIVE_PAGE: curr_page = static_cast<int>(a1); return 1;
    case GET_ACTIVE_PAGE: return curr_page;
    case SET_DSPOBJ_AGE:
      // The index comes from the caller and is checked before it reaches the array; a bad one
      // changes nothing.
      if (!dsp_index_ok(a1)) return 0;
      dsp_obj[a1] = static_cast<int>(a2);
      return 1;
    case GET_DSPOBJ_AGE: return dsp_index_ok(a1) ? dsp_obj[a1] : 0;
    case SET_SHELL_TOPOLOGY: shell_topology = 1; return 1;
    case TST_SHELL_TOPOLOGY: return shell_topology;
    case CLR_SHELL_TOPOLOGY: shell_topology = 0; return 1;
    case SET_CHANGES_MADE:
      changes_made = 1;
      ait_valid = 0;  // every change invalidates the analysis model
      return 1;
    case TST_CHANGES_MADE: return changes_made;
    // Leaves ait_valid alone: clearing the change mark does not make the analysis model valid
    // again, which takes SET_AIT_VALID.
    case CLR_CHANGES_MADE: changes_made = 0; return 1;
    case SET_AIT_VALID: ait_valid = 1; return 1;
    case TST_AIT_VALID: return ait_valid;
    case CLR_AIT_VALID: ait_valid = 0; return 1;
    case SET_HCHY_LEVEL: model_type = static_cast<int>(a1); return 1;
    case GET_HCHY_LEVEL: return model_type;
    case SET_SURFTYPE: surf_type = static_cast<int>(a1); return 1;
    case GET_SURFTYPE: return surf_type;
    case SET_GEO_DNGEDGES: geo_dng_edges = 1; return 1;
    case TST_GEO_DNGEDGES: return geo_dng_edges;
    case CLR_GEO_DNGEDGES: geo_dng_edges = 0; return 1;
    case SET_GEO_DNGFACES: geo_dng_faces = 1; return 1;
    // The shell rule is applied on reading, so the stored flag counts again once shell topology is
    // cleared.
    case TST_GEO_DNGFACES: return dangling_faces(geo_dng_faces);
    case CLR_GEO_DNGFACES: geo_dng_faces = 0; return 1;
    case SET_SDM_DNGEDGES: sdm_dng_edges = 1; return 1;
    case TST_SDM_DNGEDGES: return sdm_dng_edges;
    case CLR_SDM_DNGEDGES: sdm_dng_edges = 0; return 1;
    case SET_SDM_DNGFACES: sdm_dng_faces = 1; return 1;
    case TST_SDM_DNGFACES: return dangling_faces(sdm_dng_faces);
    case CLR_SDM_DNGFACES: sdm_dng_faces = 0; return 1;
    case SET_SRG_DNGEDGES: srg_dng_edges = 1; return 1;
    case TST_SRG_DNGEDGES: return srg_dng_edges;
    case CLR_SRG_DNGEDGES: srg_dng_edges = 0; return 1;
    case SET_NUM_SEGS: num_segs = static_cast<int>(a1); return 1;
    case GET_NUM_SEGS: return num_segs;
    case SET_SEG_SIZES: {
      const int* sizes = address<const int>(a1);
      if (!sizes) return 0;
      // The address must lead to two integers, first segment then last; GET_SEG_SIZES fills them
      // in the same order.
      first_seg = sizes[0];
      last_seg = sizes[1];
      return 1;
    }
    case GET_SEG_SIZES: {
      int* sizes = address<int>(a1);
      if (!sizes) return 0;
      sizes[0] = first_seg;
      sizes[1] = last_seg;
      return 1;
    }
    case SET_LEN_SEGS: {
      // Passed by address because converting a float to the integer argument would drop its
      // fraction, turning 0.5 into 0.
      const float* len = address<const float>(a1);
      if (!len) return 0;
      len_segs = *len;
      return 1;
    }
    case GET_LEN_SEGS: {
      float* len = address<float>(a1);
      if (!len) return 0;
      *len = len_segs;
      return 1;
    }
    case SET_SDV_OPT: sdv_opt = static_cast<int>(a1); return 1;
    case GET_SDV_OPT: return sdv_opt;
    case SET_SDV_BIAS: sdv_bias = static_cast<int>(a1); return 1;
    case GET_SDV_BIAS: return sdv_bias;
    case SET_ELEM_TYPE: elem_type = static_cast<int>(a1); return 1;
    case GET_ELEM_TYPE: return elem_type;
    case SET_DIAG_OPT: diag_opt = static_cast<int>(a1); return 1;
    case GET_DIAG_OPT: return diag_opt;
    case SET_ANALTYPE: {
      const int* type = address<const int>(a1);
      if (!type) return 0;
      curr_analtype = *type;
      return 1;
    }
    case GET_ANALTYPE: {
      int* type = address<int>(a1);
      if (!type) return 0;
      *type = curr_analtype;
      return 1;
    }
    case TST_ANALRESULTS_AVAIL:
      // Type 3 answers 0, as does the starting -1.
      return curr_analtype == 0 || curr_analtype == 1 || curr_analtype == 2 || curr_analtype == 4;
    case SET_INTERP_ORDER: curr_interp_order = static_cast<int>(a1); return 1;
    case GET_INTERP_ORDER: return curr_interp_order;
    // A null address is accepted here and stores an empty name, while GET_ANAL_FILENAME answers 0
    // for null.
    case SET_ANAL_FILENAME: copy_name(curr_anal_filename, address<const char>(a1)); return 1;
    case GET_ANAL_FILENAME: {
      char* to = address<char>(a1);
      if (!to) return 0;
      // The caller's buffer must hold 80 bytes, since no size is passed.
      copy_name(to, curr_anal_filename);
      return 1;
    }
    default: return invalid_message(message);
  }
}

void gbl_kalvreset() {
  gas_init();
  crk_RegisterClasses();
  // Installed on every reset, together with the STAGS hooks, so callers need no separate set-up
  // after one.
  gbl_install_crk_hooks();
  gbl_install_stags_hooks();
  gbl_stags_clear_sets();
  sas_init();
  gsw_Reset();
  for (int& age : dsp_obj) age = OLD;
  empty_db = 1;
  open_model = 1;
  changes_made = 0;
  ait_valid = 0;
  shell_topology = 0;
  curr_page = InitPage;
  model_type = GEO;
  surf_type = GEO;
  geo_dng_edges = 0;
  geo_dng_faces = 0;
  sdm_dng_edges = 0;
  sdm_dng_faces = 0;
  srg_dng_edges = 0;
  sdv_opt = 0;
  sdv_bias = 0;
  len_segs = 1.0f;
  num_segs = 4;
  first_seg = 1;
  last_seg = 1;
  elem_type = 3;
  diag_opt = 4;
  curr_analtype = -1;
  curr_interp_order = 0;
  // Must come before the factory call, which names the new analysis object from this buffer.
  copy_name(curr_anal_filename, "NoResultsFile");
  // The factory makes the new object the current one and frees the old.
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg(curr_anal_filename));
  gbl_clear_sif_hist();
  gbl_fem_done();
  ait_Reset();
  active_group_num = -1;
  active_cohsurf_num = -1;
}

void gbl_kalvinit() {
  err_kalv();
  // Lower layers get the dispatcher as a pointer, here and in elc_install_hooks, so they can ask
  // for flags without depending on this layer.
  red_kalvcurr = gbl_kalvcurr;
  gbl_sim_install();
  gsw_Init();
  elc_Init();
  elc_install_hooks(gbl_kalvcurr, AitGetMateElements);
  gbl_install_crkfit_hooks();
  // Runs last, when the hooks are in place, so the first start and every later reset go through
  // the same code.
  gbl_kalvreset();
}
