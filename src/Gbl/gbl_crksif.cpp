// Stress intensity factors of the 3D fracture page: by displacement
// correlation for one front or all, read from a file, shown, and by the
// M-integral of finite-element results.
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_crksif.h"
#include "Gbl/gbl_crk_local.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_mint.h"
#include "Gsw/gsw_defseg.h"
#include "Red/red_ops.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

using gbl_crk::arg;
using gbl_crk::state;

namespace {

// Commands that put stress intensity factors into the crack objects, and the text readers behind
// them. The computing and reading commands first check that results exist and still fit the model,
// then tie the front to its tip vertex, and last send the message that computes or stores the
// factors. The single-front commands return the crack's answer, while those for all fronts carry
// on past failures and return 1 once their dialog is accepted. The readers fill the caller's
// output only after a complete read, and growth by hand uses them too. The
// displacement-correlation options outlive a command, so the dialog opens again with the last
// settings.
const char* const no_res_txt[] = {"No results available!", nullptr};
const char* const changed_txt[] = {"Model has been modified!", nullptr};

// The largest count a stress-intensity, increment or points file may give.
constexpr int kMaxFilePoints = 10000;

int anal_type() {
  // Stays -1 if the request doesn't fill it in, which matches neither type tested in results_ok.
  int t = -1;
  state(GET_ANALTYPE, reinterpret_cast<std::intptr_t>(&t));
  return t;
}

// The results the commands need exist and belong to the model as it is;
// says why not. With mint, boundary-element results are refused.
bool results_ok(bool mint) {
  const int type = anal_type();
  // Tested first, so the refusal is given for this type whether or not results exist.
  if (type == 0 && mint) {
    std::printf("M-integral not implemented for BEM\n");
    std::fflush(stdout);
    return false;
  }
  bool have = true;
  if (type == 0) have = state(TST_AIT_VALID) != 0;
  if (type == 1) have = gbl_fem_mrp_exists() != 0;
  if (!have) {
    gbl_crk::message_box(no_res_txt);
    return false;
  }
  // Existing results are refused once the model has changed, since they would describe the earlier
  // geometry.
  if (state(TST_CHANGES_MADE) == 1) {
    gbl_crk::message_box(changed_txt);
    return false;
  }
  return true;
}

// The options of "compute DC SIF's for all cracks", kept for the run.
DgbCrkOpt crk_options;
// 0 until the defaults have been put into crk_options; after that the options are left as the
// dialog last set them.
int crk_opt = 0;

// Opens the file, or says it cannot; a null path (cancelled) is no file.
std::FILE* open_chosen(char* name) {
  // Cancelling is silent, a failed opening gives a message. The name is not released here; the
  // caller still needs it for the reader.
  if (name == nullptr) return nullptr;
  std::FILE* fp = std::fopen(name, "r");
  if (fp == nullptr) uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open file ");
  return fp;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers of the page's text files

namespace {

// Closes the file when it goes out of scope, so the readers can return from any failed step
// without closing it themselves.
struct File {
  std::FILE* fp;
  explicit File(const char* path) : fp(std::fopen(path, "r")) {}
  ~File() {
    if (fp) std::fclose(fp);
  }
};

// Returning false lets a reader set the message and fail in one statement; in the readers that
// return int it becomes 0.
bool bad(std::string* err, const char* path, const char* what) {
  *err = std::string(path) + ": " + what;
  return false;
}

// The count at the start of a file: between lo and the limit.
bool read_count(std::FILE* fp, const char* path, int lo, int* n, std::string* err) {
  if (std::fscanf(fp, "%d ", n) != 1) return bad(err, path, "no point count");
  // Checked before any array is sized, so a damaged count can't ask for a huge block. Both limits
  // are allowed: 10000 points pass, 10001 do not.
  if (*n < lo || *n > kMaxFilePoints) return bad(err, path, "point count out of range");
  return true;
}

bool read_floats(std::FILE* fp, const char* path, size_t count, std::vector<float>* out,
                 std::string* err) {
  out->assign(count, 0.0f);
  // Blanks and line ends are skipped alike, so the layout of the values in the file doesn't
  // matter. Anything after the last value wanted is ignored.
  for (size_t i = 0; i < count; ++i)
    if (std::fscanf(fp, "%f", &(*out)[i]) != 1) return bad(err, path, "missing value");
  return true;
}

}  // namespace

namespace {

// A count (from lo) and per_point values for each point, read whole.
int read_counted(const char* path, int lo, size_t per_point, int* n, std::vector<float>* out,
                 std::string* err) {
  // Reads into local variables and hands them over at the end, so a failure leaves n and out as
  // they were. For example, a count of 4 with 3 values for each point needs 12 numbers; with 11
  // the read fails. A count of 0 is valid when lo is 0 and gives an empty list.
  File f(path);
  if (!f.fp) return bad(err, path, "cannot be opened");
  int count = 0;
  std::vector<float> v;
  if (!read_count(f.fp, path, lo, &count, err) ||
      !read_floats(f.fp, path, per_point * static_cast<size_t>(count), &v, err))
    return 0;
  *n = count;
  out->swap(v);
  return 1;
}

}  // namespace

int gbl_read_sif_file(const char* path, int* n, std::vector<float>* values, std::string* err) {
  return read_counted(path, 0, 3, n, values, err);
}

int gbl_read_inc_file(const char* path, int* n, std::vector<float>* inc, std::string* err) {
  return read_counted(path, 0, 1, n, inc, err);
}

int gbl_read_pts_file(const char* path, int* n, float* max_ext, std::vector<float>* pts,
                      std::string* err) {
  File f(path);
  if (!f.fp) return bad(err, path, "cannot be opened");
  int count = 0;
  std::vector<float> ext, v;
  // The order in the file is count, largest extension, then three coordinates for each point. At
  // least one point is required, as the caller sets the number of subdivisions to the count less
  // one.
  if (!read_count(f.fp, path, 1, &count, err) || !read_floats(f.fp, path, 1, &ext, err) ||
      !read_floats(f.fp, path, 3 * static_cast<size_t>(count), &v, err))
    return 0;
  *n = count;
  *max_ext = ext[0];
  pts->swap(v);
  return 1;
}

// ---------------------------------------------------------------------------
// Commands

int gbl_sif_show(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  gsw_open_defseg();
  const int result = static_cast<int>(OdcSendMsg(r->crk_obj, "displaySifs", arg(r->frt_edge)));
  gsw_close_defseg();
  return result;
}

int gbl_sif_dc(CrkObjEdgeDsc* r) {
  if (!results_ok(false) || !gbl_crk::front_record(r)) return 0;
  gsw_open_defseg();
  const int front = gbl_crk::front_of(r->crk_obj, r->frt_edge);
  // The tip is set before the factors are requested, so the crack works with the edge and tip of
  // this record.
  OdcSendMsg(r->crk_obj, "setTipVertex", front, arg(r->frt_edge), arg(r->frt_tip));
  const int result = static_cast<int>(OdcSendMsg(r->crk_obj, "getSifs", arg(r->frt_edge)));
  gsw_close_defseg();
  return result;
}

int gbl_sif_read(CrkObjEdgeDsc* r) {
  if (!results_ok(false) || !gbl_crk::front_record(r)) return 0;
  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  uikglobal.gbl_message(UIK_MSG_INFO, "Enter file name for crack sifs ");
  char* name = BlockingFileBox();
  std::FILE* fp = open_chosen(name);
  if (fp == nullptr) {
    utl_free(name);
    return 0;
  }
  // The opening was a test; the reader opens the file again by name, so the name is released only
  // after that call.
  std::fclose(fp);
  int n = 0;
  std::vector<float> values;
  std::string err;
  const int ok = gbl_read_sif_file(name, &n, &values, &err);
  utl_free(name);
  if (!ok) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, err.c_str());
    return 0;
  }
  gsw_open_defseg();
  const int front = gbl_crk::front_of(r->crk_obj, r->frt_edge);
  OdcSendMsg(r->crk_obj, "setTipVertex", front, arg(r->frt_edge), arg(r->frt_tip));
  const int result = static_cast<int>(
      OdcSendMsg(r->crk_obj, "setSifs", front, arg(r->frt_edge), n, arg(values.data())));
  gsw_close_defseg();
  return result;
}

// Makes the next gbl_sif_all_dc start from the default options again.
void gbl_sif_all_dc_reset() { crk_opt = 0; }

int gbl_crk_precompute_sifs(OdcObject crk, int front, DgbCrkOpt* options) {
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", front));
  // A front without a tip vertex or front edge counts as nothing to do and gives 1. 0 means that
  // the crack failed to compute the factors.
  if (tip == nullptr) return 1;
  Edge* e = gbl_auto_front_edge(tip);
  if (e == nullptr) return 1;
  return OdcSendMsg(crk, "getSifsAuto", arg(e), arg(options)) ? 1 : 0;
}

int gbl_sif_all_dc() {
  if (!results_ok(false)) return 0;
  if (!crk_opt) {
    crk_options = DgbCrkOpt{1, 24, 0, 0, 0, 0, 0};
    crk_opt = 1;
  }
  if (!DgbBlockingCrkSIFOpt(&crk_options)) return 0;
  gsw_open_defseg();
  for (OdcObject crk : gbl_crk::cracks(1, 4)) {
    const int n = gbl_crk::num_fronts(crk);
    // The answers are not looked at, so a front that fails doesn't keep the others from being
    // computed.
    for (int f = 0; f < n; ++f) gbl_crk_precompute_sifs(crk, f, &crk_options);
  }
  gsw_close_defseg();
  return 1;
}

namespace {

// The M-integral factors of one front stored in the crack (and shown with
// plt 1); *stored tells whether they were. The computation's status.
int mint_front(OdcObject crk, int front, Edge* e, const DgbCrkMIntOpt& opt, bool* stored,
               int* answer) {
  // Both are filled in by the computation. The records belong to this function afterwards and are
  // released below, whether or not they were stored.
  int n = 0;
  FemSifRec* recs = nullptr;
  const int status =
      gbl_fem_compute_Mintegral(crk, front, e, opt.num_rings, opt.end_opt, &n, &recs);
  *stored = false;
  if (status && n > 0 && recs) {
    *answer = static_cast<int>(OdcSendMsg(crk, "setSifsAtNodes", front, arg(e), n, arg(recs)));
    *stored = true;
    // Shown after storing, because the message names just the edge and the crack displays what it
    // holds.
    if (opt.plt == 1) OdcSendMsg(crk, "displaySifs", arg(e));
  }
  if (recs) utl_free(recs);
  return status;
}

}  // namespace

int gbl_sif_Mintegral(CrkObjEdgeDsc* r) {
  if (!results_ok(true) || !gbl_crk::front_record(r)) return 0;
  const int front = gbl_crk::front_of(r->crk_obj, r->frt_edge);
  OdcSendMsg(r->crk_obj, "setTipVertex", front, arg(r->frt_edge), arg(r->frt_tip));
  DgbCrkMIntOpt opt{2, 1, 1};
  if (!DgbBlockingCrkMIntOpt(&opt)) return 0;
  gsw_open_defseg();
  bool stored = false;
  int answer = 0;
  const int status = mint_front(r->crk_obj, front, r->frt_edge, opt, &stored, &answer);
  gsw_close_defseg();
  // Once factors are stored, the crack's answer to storing them decides; otherwise the status of
  // the computation is returned.
  return stored ? answer : status;
}

int gbl_sif_all_Mintegral() {
  red_setmodel(GEO_MODEL);
  if (!results_ok(true)) return 0;
  DgbCrkMIntOpt opt{2, 1, 1};
  if (!DgbBlockingCrkMIntOpt(&opt)) return 0;
  // The segment may already be open here, so its state is tested both before opening and before
  // closing.
  if (!gsw_tst_defsegopen()) gsw_open_defseg();
  for (OdcObject crk : gbl_crk::cracks(1, 4)) {
    const int n = gbl_crk::num_fronts(crk);
    for (int f = 0; f < n; ++f) {
      Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", f));
      if (tip == nullptr) {
        std::printf("Error getting crack tip vertex\n");
        break;
      }
      Edge* e = gbl_auto_front_edge(tip);
      if (e == nullptr) {
        std::printf("Error getting crack front edge\n");
        break;
      }
      OdcSendMsg(crk, "setTipVertex", f, arg(e), arg(tip));
      bool stored = false;
      int answer = 0;
      mint_front(crk, f, e, opt, &stored, &answer);
      // Leaves the remaining fronts of this crack and goes on with the next crack. The same holds
      // for a missing tip or edge above.
      if (!stored) break;
    }
  }
  std::fflush(stdout);
  if (gsw_tst_defsegopen()) gsw_close_defseg();
  return 1;
}
