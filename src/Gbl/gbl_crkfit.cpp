/*
 * Takes the new front points of the shown crack, fits them with the values of the dialog's record,
 * and either draws both sets or writes the fitted one to a file. Both button actions go through
 * one helper, which asks the crack by message. The crack and edge globals must be set beforehand;
 * otherwise both actions answer 0 before anything is drawn or a file name is asked for.
 */
#include "Gbl/gbl_crkfit.h"

#include <string>
#include <vector>

#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_hilite.h"
#include "Red/red.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

OdcObject crk_show_obj = 0;
edge_desc* crk_show_edge = nullptr;

namespace {

// The new front points of the shown front and their fit with the dialog's
// values; false when there is no shown front, no new points or no fit.
bool fit_shown_front(DgbPoly* rec, std::vector<float>* fresh, std::vector<float>* fitted) {
  if (!rec || !crk_show_obj || !crk_show_edge) return false;
  const long m = static_cast<long>(
      OdcSendMsg(crk_show_obj, "getNumSubdvPts", OdcPtrArg(crk_show_edge)));
  if (m <= 0) return false;
  // Room for one point more than the count answered: 10 makes 11 points, 33 floats in each array.
  // The callers take their point number from these sizes.
  const size_t n = static_cast<size_t>(m) + 1;
  fresh->assign(3 * n, 0.0f);
  fitted->assign(3 * n, 0.0f);
  if (!OdcSendMsg(crk_show_obj, "getNewFrtPts", OdcPtrArg(crk_show_edge),
                  OdcPtrArg(fresh->data())))
    return false;
  return OdcSendMsg(crk_show_obj, "showNewFront_Helper", OdcPtrArg(crk_show_edge), OdcPtrArg(rec),
                    OdcPtrArg(fitted->data())) != 0;
}

}  // namespace

int gbl_prg_crk_front_helper(DgbPoly* rec) {
  std::vector<float> fresh, fitted;
  if (!fit_shown_front(rec, &fresh, &fitted)) return 0;
  // The segment is cleared on every run, so that a second calculation does not draw over the
  // points of the first.
  if (!gsw_tst_defsegopen()) gsw_open_defseg();
  gsw_clr_defseg();
  const int n = static_cast<int>(fresh.size() / 3);
  gsw_hilite_pts(n, fresh.data());
  gsw_hilite_mypts(n, fitted.data());
  gsw_flush_defseg();
  return 1;
}

int gbl_write_fit_file(std::FILE* fp, int n, const float* pts) {
  bool ok = std::fprintf(fp, "-1 FITCOORD\n# Coordinates of Fitted Crack Front Points\n") >= 0;
  for (int i = 0; ok && i < n; ++i)
    ok = std::fprintf(fp, "  %f\t%f\t%f\n", static_cast<double>(pts[3 * i]),
                      static_cast<double>(pts[3 * i + 1]), static_cast<double>(pts[3 * i + 2])) >= 0;
  ok = ok && std::fprintf(fp, "-1 END\n") >= 0;
  return ok && !std::ferror(fp) ? 1 : 0;
}

int gbl_save_crk_front_helper(DgbPoly* rec) {
  std::vector<float> fresh, fitted;
  if (!fit_shown_front(rec, &fresh, &fitted)) return 0;
  char* chosen = BlockingFileBoxOutput("fit", ".fit");
  if (!chosen) return 0;
  // The box's string is copied and freed at once, so that no later return has to free it.
  const std::string name = chosen;
  utl_free(chosen);
  std::FILE* fp = std::fopen(name.c_str(), "w");
  if (!fp) {
    utl_echo("Error opening file %s\n", name.c_str());
    return 0;
  }
  int ok = gbl_write_fit_file(fp, static_cast<int>(fitted.size() / 3), fitted.data());
  // Closing writes out what is still buffered and can fail by itself, so its answer counts too.
  if (std::fclose(fp) != 0) ok = 0;
  if (!ok) utl_echo("Error writing file %s\n", name.c_str());
  return ok;
}

void gbl_install_crkfit_hooks() {
  DgbSetPolyHelpers(gbl_prg_crk_front_helper, gbl_save_crk_front_helper);
}
