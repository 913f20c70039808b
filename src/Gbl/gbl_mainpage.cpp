// The root page's model-file commands, the "Main Menu" page's hooks and
// the file boxes.
#include "Gbl/gbl_pages.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Dgb/dgb.h"
#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Red/red_box.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

// The defaults hold until the first read. gbl_reset_view_and_name then overwrites all three fields
// and passes the struct's address to the view hook.
ViewData view_data = {{0, 0, 0}, 1, 30};
// Both hooks may stay null. Each call tests the pointer first and ignores the result.
int (*gbl_reset_mod_view)(ViewData* view) = nullptr;
int (*gbl_reset_mod_name)(const char* name) = nullptr;
// A replacement may return, in which case gbl_end_kalve carries on and returns 1.
void (*gbl_end_exit)(int status) = std::exit;

namespace {

void message(int level, const char* text) { uikglobal.gbl_message(level, text); }
void clear_messages() { message(UIK_MSG_CLEAR, ""); }

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The topology decision after a read, the database marked loaded and the
// displayable objects brought up to date.
void loaded() {
  // Both branches clear the open-model flag, so a model that fails the closed check counts as a
  // shell, not as open. The shell flag matters later: gbl_trdwn_mainpage lets dangling faces pass
  // when it is set.
  if (gbl_chk_closemodel()) {
    state(CLR_OPEN_MODEL);
    state(CLR_SHELL_TOPOLOGY);
  } else {
    err_assert_error(ERR_INFORMATION, "RDGEOM_OPENSOLID", nullptr, ERR_NO_PARAM);
    message(UIK_MSG_INFO, "Assuming that shell-topology exists.");
    state(CLR_OPEN_MODEL);
    state(SET_SHELL_TOPOLOGY);
  }
  // The page hooks and the output commands refuse to work while this flag is set, so it is cleared
  // only here, once a read has succeeded.
  state(CLR_EMPTY_DATABASE);
  for (int k = 0; k <= 5; ++k) gsw_UpdateDisplayableObject(k);
}

void file_open_error(const std::string& path) {
  err_direct_error(ERR_INFORMATION, "GBL", "FILE_OPEN_ERR", "gbl_kalvio : Error openning file ",
                   "", path.c_str(), ERR_CHAR_PARAM);
}

// Takes ownership of a file box's heap string. The argument must not be null, so callers handle a
// cancelled box first.
std::string take(char* chosen) {
  std::string s = chosen;
  utl_free(chosen);
  return s;
}

// gbl_get_file returns a pointer into this string. The next call that chooses a file invalidates
// it, so callers copy the name at once.
std::string fname;  // the last name gbl_get_file chose

}  // namespace

void gbl_reset_view_and_name(const float center[3], float half, const char* name) {
  for (int k = 0; k < 3; ++k) view_data.center[k] = center[k];
  view_data.half_space = half;
  view_data.pers_angle = 30.0f;
  if (gbl_reset_mod_view) gbl_reset_mod_view(&view_data);
  if (gbl_reset_mod_name) gbl_reset_mod_name(name);
}

// Null means the box was cancelled; req->base and the last name are then unchanged.
const char* gbl_get_file(GblFileRequest* req) {
  const char* ext = req->ascii ? "afys" : "fys";
  char* chosen;
  if (req->output) {
    clear_messages();
    std::string prompt =
        std::string("Enter .") + ext + " file name [ " + gbl_get_cur_file_name() + " ] ";
    message(UIK_MSG_INFO, prompt.c_str());
    chosen = BlockingFileBoxOutput(ext, gbl_get_cur_file_name());
    clear_messages();
  } else {
    chosen = BlockingFileBox(ext);
  }
  if (chosen == nullptr) return nullptr;
  fname = take(chosen);
  // The base name: the components of the name but those equal to the
  // extension.
  std::string base, last;
  size_t start = 0;
  // With extension "fys", "wing.v2.fys" splits into "wing", "v2" and "fys" and gives the base
  // "wing.v2". The first component is kept even when it equals the extension, so a file named
  // "fys" still has a base name.
  for (bool first = true;; first = false) {
    size_t dot = fname.find('.', start);
    last = fname.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (first) base = last;
    else if (last != ext) base += "." + last;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (req->base) *req->base = base;
  // The test for a dot is needed because a bare "fys" has a last component equal to the extension,
  // yet must become "fys.fys". "wing.old" becomes "wing.old.fys".
  if (fname.find('.') == std::string::npos || last != ext) fname += std::string(".") + ext;
  return fname.c_str();
}

int gbl_getopen_userfile(const char* ext, FILE** fp, std::string* name, int ascii) {
  *fp = nullptr;
  // Cancelling and a failed open both return 0 with *fp null, but only the failed open reports an
  // error.
  char* chosen = BlockingFileBox(ext);
  if (chosen == nullptr) return 0;
  *name = take(chosen);
  // Read-only: the callers only read, and a file without write permission
  // must still be readable.
  *fp = std::fopen(name->c_str(), ascii == 1 ? "r" : "rb");
  if (*fp == nullptr) {
    file_open_error(*name);
    return 0;
  }
  return 1;
}

int gbl_getopen_outputfile(const char* ext, FILE** fp, std::string* name, int ascii) {
  *fp = nullptr;
  clear_messages();
  const std::string def = gbl_get_cur_file_name();
  std::string prompt = ext != nullptr ? std::string("Enter .") + ext + " file name [ " + def + " ] "
                                      : "Enter file name [ " + def + " ] ";
  message(UIK_MSG_INFO, prompt.c_str());
  char* chosen = BlockingFileBoxOutput(ext, def.c_str());
  clear_messages();
  if (chosen == nullptr) return 0;
  std::string path = take(chosen);
  if (ext != nullptr) {
    // The extension may have dots of its own ("ly#1.mrp").
    const std::string suffix = std::string(".") + ext;
    // The length test comes first because the subtraction in compare would wrap for a shorter
    // name. With "ly#1.mrp", "part.ly#1.mrp" stays as it is and "part.mrp" becomes
    // "part.mrp.ly#1.mrp". A name that is nothing but the suffix gets it a second time.
    if (path.size() <= suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
      path += suffix;
  }
  *name = path;
  *fp = std::fopen(path.c_str(), ascii == 1 ? "w" : "wb");
  if (*fp == nullptr) {
    file_open_error(path);
    return 0;
  }
  return 1;
}

// Passes on fclose's result, so 0 means success here, unlike the open functions above.
int gbl_close_userfile(FILE* fp) { return std::fclose(fp); }

// The current file name must be set before this call, since it is handed to the name hook.
void gbl_show_read_model() {
  float center[3] = {0, 0, 0}, half = 0;
  red_chk_modelbndbox(center, &half);
  gbl_reset_view_and_name(center, half, gbl_get_cur_file_name());
  for (int k = 0; k <= 5; ++k) gsw_UpdateDisplayableObject(k);
}

int gbl_input_kalvern_file(int ascii) {
  clear_messages();
  std::string base = gbl_get_cur_file_name();
  GblFileRequest req{&base, 0, ascii};
  const char* chosen = gbl_get_file(&req);
  // Cancelling a read counts as success, whereas gbl_output_kalvern_file returns 0 when cancelled.
  if (chosen == nullptr) return 1;
  const std::string path = chosen;
  // The reset waits until a file is chosen, so cancelling leaves the current model alone.
  gbl_kalvreset();
  int version[2] = {0, 0};
  if (!gbl_read_fys(path.c_str(), version, ascii)) {
    err_direct_error(ERR_INFORMATION, "GBL", "ERR_READING", "gbl_input_kalvern_file : \n",
                     "unsuccessful attempt to read in fys-file.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  gbl_set_cur_file_name(base.c_str());
  // Only major versions 2 and 3 go on to Reestablish_Consistency; the short circuit keeps others
  // away from it.
  if ((version[0] != 2 && version[0] != 3) || !Reestablish_Consistency(version)) {
    err_direct_error(ERR_WARNING, "GBL", "ERR_CONSISTENCY", "gbl_kalvio : Could not \n",
                     "re-establish consistency of file just read \n",
                     "in with current KALVERN version.", ERR_CHAR_PARAM);
    return 0;
  }
  loaded();
  gbl_show_read_model();
  return 1;
}

int gbl_output_kalvern_file(int ascii) {
  clear_messages();
  if (state(TST_EMPTY_DATABASE)) return 0;
  // Pending changes are completed before the box opens, so this step runs even if the user then
  // cancels.
  if (state(TST_CHANGES_MADE)) gbl_fem_done();
  std::string base = gbl_get_cur_file_name();
  GblFileRequest req{&base, 1, ascii};
  const char* chosen = gbl_get_file(&req);
  if (chosen == nullptr) return 0;
  const std::string path = chosen;
  gbl_set_cur_file_name(base.c_str());
  const int r = gbl_write_fys(path.c_str(), "", ascii);
  if (!r) {
    err_direct_error(ERR_INFORMATION, "GBL", "ERR_WRITING", "gbl_output_kalvern_file : \n",
                     "unsuccessful attempt to write out fys-file.", nullptr, ERR_NO_PARAM);
  } else {
    // Only a successful write clears the flag, so after a failed one gbl_end_kalve still asks
    // about saving.
    state(CLR_CHANGES_MADE);
  }
  if (gbl_reset_mod_name) gbl_reset_mod_name(gbl_get_cur_file_name());
  return r;
}

int gbl_input_fys() { return gbl_input_kalvern_file(0); }
int gbl_input_afys() { return gbl_input_kalvern_file(1); }
int gbl_output_fys() { return gbl_output_kalvern_file(0); }
int gbl_output_afys() { return gbl_output_kalvern_file(1); }

int gbl_read_geom() {
  clear_messages();
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("dat", &fp, &name, 1)) return 0;
  gbl_kalvreset();
  const int r = gbl_readgeom(fp, name.c_str());
  if (!r) {
    gbl_close_userfile(fp);
    return 0;
  }
  // The model name: the chosen file's name up to the first "." of its last
  // component.
  const size_t slash = name.rfind('/');
  // The search starts after the last slash so that dots in directories don't cut the name:
  // "/data/v1.2/plate.a.dat" gives "/data/v1.2/plate". Without a dot, npos makes substr keep the
  // whole name.
  const size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  gbl_set_cur_file_name(name.substr(0, dot).c_str());
  float center[3] = {0, 0, 0}, half = 0;
  red_chk_modelsize(center, &half);
  // The view is set before loaded(), whose display update therefore runs with the new centre and
  // size.
  gbl_reset_view_and_name(center, half, gbl_get_cur_file_name());
  loaded();
  gbl_close_userfile(fp);
  return r;
}

int gbl_end_kalve() {
  if (state(TST_CHANGES_MADE)) {
    clear_messages();
    message(UIK_MSG_INFO, "Database was changed.  To return to model Hit Cancel.\n");
    message(UIK_MSG_INFO, "Program will end after saving the file if Accept is hit.\n");
    DgbEndKalve end{0, 0};
    // A zero result is a cancel and keeps the program running. Accepting without save_file exits
    // and leaves the changes unsaved.
    if (!DgbBlockingEndKalve(&end)) return 0;
    // A save that was asked for and not done keeps the program (and the
    // model) alive.
    if (end.save_file && !(end.ascii ? gbl_output_afys() : gbl_output_fys())) return 0;
  }
  gbl_end_exit(0);
  return 1;
}

int gbl_bldup_mainpage() {
  if (state(GET_ACTIVE_PAGE) == MainPage) return 1;
  if (!state(TST_EMPTY_DATABASE)) state(SET_ACTIVE_PAGE, MainPage);
  return 1;
}

int gbl_trdwn_mainpage() {
  if (state(TST_EMPTY_DATABASE)) return 1;
  int ok = 1;
  static const int face_set[3] = {SET_GEO_DNGEDGES, SET_SDM_DNGEDGES, SET_SRG_DNGEDGES};
  static const int face_clr[3] = {CLR_GEO_DNGEDGES, CLR_SDM_DNGEDGES, CLR_SRG_DNGEDGES};
  // Stops at the first level that fails. If level 1 fails, the GEO flag is cleared, the SDM flag
  // is set and the SRG flag keeps its earlier value.
  for (int level = 0; level < 3; ++level) {
    if (!gbl_chk_homogfaces(level)) {
      state(face_set[level]);
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
      ok = 0;
      break;
    }
    state(face_clr[level]);
  }
  static const int reg_set[2] = {SET_GEO_DNGFACES, SET_SDM_DNGFACES};
  static const int reg_clr[2] = {CLR_GEO_DNGFACES, CLR_SDM_DNGFACES};
  // Runs even when the face check has failed, so one teardown can report both problems.
  for (int level = 0; level < 2; ++level) {
    if (!gbl_chk_homogregions(level)) {
      state(reg_set[level]);
      // Under shell topology the dangling-faces flag is still set and the loop still ends, but the
      // page may be left.
      if (!state(TST_SHELL_TOPOLOGY)) {
        err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
        ok = 0;
      }
      break;
    }
    state(reg_clr[level]);
  }
  return ok;
}

int gbl_avail_mainpage(const char*) { return state(TST_EMPTY_DATABASE) ? 0 : 1; }
int gbl_avail_visualize(const char*) { return state(TST_ANALRESULTS_AVAIL) ? 1 : 0; }
int gbl_output_hyf(int what) { return what == 2 ? 1 : (state(TST_EMPTY_DATABASE) ? 0 : 1); }
int gbl_output_coh(int what) { return what == 2 ? 1 : (state(TST_EMPTY_DATABASE) ? 0 : 1); }
