// New crack fronts and growth by hand on the 3D fracture page: new front
// points from the stored factors (one front, or all fronts scaled to one
// maximum extension), extensions or whole fronts read from files, and the
// growth of one front or of all fronts to their fitted new fronts.
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_crk_local.h"
#include "Gbl/gbl_crkfit.h"
#include "Gbl/gbl_crkpage.h"
#include "Gsw/gsw_defseg.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

using gbl_crk::arg;

namespace {

// Commands that give a crack front new points and then grow the front to them. The crack objects
// hold the data: each step is a message to a crack, naming the front by index or by its current
// edge. New points come from stored factors, from increments or from a file of whole points, and
// growth refuses a front that has none. Growing rebuilds the crack's front lists, so a front's
// points are copied out first, its edge is found again from the tip vertex and the points are put
// back. Messages that change or draw a front are mostly sent while the default segment is open.
const char* const no_sif_txt[] = {"No SIFs available!", nullptr};
const char* const sifs_msg_txt[] = {" SIFs must be computed for every crack front",
                                    " before propagating computing all new fronts.", nullptr};
// The text and button lists end with a null pointer because the calls to the message box pass no
// count.
const char* const ok_button[] = {" OK ", nullptr};
const char* const prop_msg_txt[] = {" Multiple cracks or crack fronts exist! ",
                                    " Compute new front points for each crack ",
                                    " front before actually growing any of them. ", nullptr};
const char* const prop_buttons[] = {" Continue anyway ", " Quit ", nullptr};
const char* const ext_msg_txt[] = {" New crack front points must be computed ",
                                   " for every crack front before propagating.", nullptr};

void info(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }

// Asks for the file to read after the lines of the prompt; the chosen
// name, or empty when cancelled or unreadable (said at level 1).
std::string ask_file(const std::vector<const char*>& prompt) {
  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  for (const char* line : prompt) info(line);
  char* name = BlockingFileBox();
  if (name == nullptr) return {};
  std::string path(name);
  // The name from the file box belongs to this function, so it is released as soon as it is copied
  // and before the file is tried; neither return below can then leak it.
  utl_free(name);
  // The file is opened here just to learn whether it can be read. The reader called later opens it
  // again by its path.
  std::FILE* fp = std::fopen(path.c_str(), "r");
  if (fp == nullptr) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open file ");
    return {};
  }
  std::fclose(fp);
  return path;
}

int sifs_avail(OdcObject crk, int front) {
  return static_cast<int>(OdcSendMsg(crk, "sifsAvail", front));
}
// The front's factors exist; otherwise says so and closes the default
// segment.
bool factors_ready(OdcObject crk, int front) {
  if (sifs_avail(crk, front) == 1) return true;
  gbl_crk::message_box(no_sif_txt);
  // Callers open the segment before asking and return at once on false, so closing it here keeps
  // the segment from staying open after a refusal.
  gsw_close_defseg();
  return false;
}
int ext_avail(OdcObject crk, int front) {
  return static_cast<int>(OdcSendMsg(crk, "extAvail", front));
}

// Whether every front of the crack table has new front points, and how
// many fronts there are.
bool all_fronts_extended(int* count) {
  // The loops don't stop at the first front without points, because the count must cover the whole
  // table. With no fronts the answer is true and the count 0.
  bool all = true;
  *count = 0;
  for (OdcObject crk : gbl_crk::cracks(1, 4))
    for (int f = 0; f < gbl_crk::num_fronts(crk); ++f) {
      ++*count;
      if (ext_avail(crk, f) == 0) all = false;
    }
  return all;
}

// A front's state kept while the crack rebuilds its front lists.
struct SavedFront {
  Vertex* tip = nullptr;
  // Set by gbl_prg_all_crks alone, where null marks a front to skip; the growth of a single front
  // takes the edge from its record.
  Edge* tip_edge = nullptr;
  // Number of subdivisions along the front, one less than its points: m = 4 means 5 points.
  int m = 0;
  float ext = 0.0f;
  std::vector<GeoPoint> pts;
  std::vector<LocBasis> bases;
  // Three coordinates for each point, so 15 floats when m = 4.
  std::vector<float> new_pts;
};

// Copies tip, points, bases, new points and largest extension out of the crack. It must run before
// the front lists are rebuilt. On false the tip and m are already set but the arrays are still
// empty, so callers test the result or m before using them.
bool save_front(OdcObject crk, int front, Edge* e, SavedFront* s) {
  s->tip = reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", front));
  s->m = static_cast<int>(OdcSendMsg(crk, "getNumSubdvPts", arg(e)));
  if (s->m <= 0) return false;
  const size_t n = static_cast<size_t>(s->m) + 1;
  // The arrays are sized before the messages below, which get bare pointers without a length and
  // write into them.
  s->pts.assign(n, GeoPoint{0, 0, 0});
  s->bases.assign(n, LocBasis{});
  s->new_pts.assign(3 * n, 0.0f);
  OdcSendMsg(crk, "getSubdvPts", arg(e), arg(s->pts.data()), arg(s->bases.data()));
  OdcSendMsg(crk, "getNewFrtPts", arg(e), arg(s->new_pts.data()));
  double largest = 0.0, smallest = 0.0;
  // If the crack has no extension to report, ext keeps its 0.
  if (OdcSendMsg(crk, "getMaxMinExtension", arg(e), arg(&largest), arg(&smallest)))
    s->ext = static_cast<float>(largest);
  return true;
}

// Puts back the old points and bases, not the new ones: those stay in the record and the caller
// hands them on. The number goes first, since the arrays carry m + 1 entries and no length of
// their own.
void restore_front(OdcObject crk, Edge* e, SavedFront& s) {
  OdcSendMsg(crk, "setNumSubdvPts", arg(e), s.m);
  OdcSendMsg(crk, "setSubdvPts", arg(e), arg(s.pts.data()), arg(s.bases.data()));
}

}  // namespace

int gbl_get_new_front(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  gsw_open_defseg();
  const int front = gbl_crk::front_of(r->crk_obj, r->frt_edge);
  // No close is needed on this path because factors_ready has already closed the segment.
  if (!factors_ready(r->crk_obj, front)) return 0;
  // Both values start at zero, so no common extension or reference factor is handed over, unlike
  // in gbl_get_new_front_all.
  float max_ext = 0.0f, k_ref = 0.0f;
  const int result = static_cast<int>(
      OdcSendMsg(r->crk_obj, "getExtDir", arg(r->frt_edge), arg(&max_ext), arg(&k_ref)));
  gsw_close_defseg();
  return result;
}

int gbl_get_new_front_all() {
  gsw_open_defseg();
  const std::vector<OdcObject> cracks = gbl_crk::cracks(1, 4);
  // Largest factor found over all the fronts, passed on below as their common reference. It starts
  // at 0, so negative factors never become the reference.
  float k_max = 0.0f;
  int fronts = 0;
  // Number of fronts for each crack, in the order of the cracks, so that the second pass visits
  // the same fronts as the first.
  std::vector<int> counts;
  for (OdcObject crk : cracks) {
    counts.push_back(gbl_crk::num_fronts(crk));
    for (int f = 0; f < counts.back(); ++f) {
      // The first pass checks and collects before any new points are computed, so a missing factor
      // or a cancelled dialog returns without having sent a single getExtDir.
      if (sifs_avail(crk, f) == 0) {
        gbl_crk::message_box(sifs_msg_txt, ok_button);
        gsw_close_defseg();
        return 0;
      }
      int n = 0;
      float* ki = nullptr;
      OdcSendMsg(crk, "returnSifs", f, arg(&n), arg(&ki));
      for (int i = 0; ki && i < n; ++i)
        if (ki[i] > k_max) k_max = ki[i];
      ++fronts;
    }
  }
  float max_ext = 0.0f;
  // The extension is asked for only when several fronts must share it; a single front is sent 0.
  if (fronts > 1) {
    DgbFloatValue value{1.0f, "MAXIMUM EXTENSION FOR ALL CRACKS"};
    if (!DgbBlockingFloatValue(&value)) {
      gsw_close_defseg();
      return 0;
    }
    max_ext = value.float_value;
  }
  int result = 0;
  for (size_t c = 0; c < cracks.size(); ++c)
    for (int f = 0; f < counts[c]; ++f) {
      const OdcObject crk = cracks[c];
      Edge* e = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      // Fresh copies for each front: the crack receives their addresses and could change them, and
      // the next front must start from the common values again.
      float ext = max_ext, k = k_max;
      // The value returned in the end is the answer for the last front.
      result = static_cast<int>(OdcSendMsg(crk, "getExtDir", arg(e), arg(&ext), arg(&k)));
    }
  gsw_close_defseg();
  return result;
}

int gbl_read_crack_inc(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  const std::string path = ask_file(
      {"Enter file name for crack increments ", "The file must contain the #pts and ",
       "then the increment at each point. ", "The direction is computed by Kalvern. "});
  if (path.empty()) return 0;
  int n = 0;
  std::vector<float> inc;
  std::string err;
  if (!gbl_read_inc_file(path.c_str(), &n, &inc, &err)) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, err.c_str());
    return 0;
  }
  // The crack reports subdivisions, the file counts points including both ends: 4 subdivisions
  // need a file with 5 increments. The increments travel without their length, so a mismatch must
  // stop here.
  const int points = static_cast<int>(OdcSendMsg(r->crk_obj, "getNumSubdvPts", arg(r->frt_edge))) + 1;
  if (n != points) {
    char line[96];
    std::snprintf(line, sizeof line, "Number of points in file (%d) does not \n", n);
    info(line);
    info("match number of points on crack front \n");
    info("Make sure first line in file is # of points. \n");
    return 0;
  }
  gsw_open_defseg();
  const int front = gbl_crk::front_of(r->crk_obj, r->frt_edge);
  if (!factors_ready(r->crk_obj, front)) return 0;
  const int result =
      static_cast<int>(OdcSendMsg(r->crk_obj, "setExtFrtPts", arg(r->frt_edge), arg(inc.data())));
  gsw_close_defseg();
  return result;
}

int gbl_read_crack_pts(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  const std::string path =
      ask_file({"Enter file name for crack front points! ", "The file must contain the #pts, then ",
                "the maximum extension, and then the pts "});
  if (path.empty()) return 0;
  int n = 0;
  float max_ext = 0.0f;
  std::vector<float> pts;
  std::string err;
  if (!gbl_read_pts_file(path.c_str(), &n, &max_ext, &pts, &err)) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, err.c_str());
    return 0;
  }
  gsw_open_defseg();
  // The file decides how finely the front is divided: 5 points set 4 subdivisions. This comes
  // before the points, which are sent without a count. The reader demands at least one point, so
  // the number can't be negative.
  OdcSendMsg(r->crk_obj, "setNumSubdvPts", arg(r->frt_edge), n - 1);
  char line[96];
  std::snprintf(line, sizeof line, " %d points in file \n", n);
  info(line);
  std::snprintf(line, sizeof line, " maximum extension is %f \n", max_ext);
  info(line);
  OdcSendMsg(r->crk_obj, "setNewFrtPts", arg(r->frt_edge), arg(&max_ext), arg(pts.data()));
  gsw_close_defseg();
  return 1;
}

int gbl_prg_crk_front(CrkObjEdgeDsc* r) {
  if (!gbl_crk::front_record(r)) return 0;
  OdcObject crk = r->crk_obj;
  int fronts = 0;
  // The call must stand first in the condition, because it fills in the number of fronts tested
  // next. The question is put only if there are several fronts and at least one lacks new points;
  // an answer of 0 goes on.
  if (!all_fronts_extended(&fronts) && fronts > 1 &&
      gbl_crk::message_box(prop_msg_txt, prop_buttons) != 0)
    return 0;
  const int front = gbl_crk::front_of(crk, r->frt_edge);
  if (ext_avail(crk, front) == 0) {
    const char* text = "New front points must be computed before propagating";
    std::printf("%s\n", text);
    std::fflush(stdout);
    uikglobal.gbl_message(UIK_MSG_CAUTION, text);
    return 0;
  }
  SavedFront s;
  // Everything needed from the old front is taken here, before its region is deleted and the lists
  // are rebuilt.
  if (!save_front(crk, front, r->frt_edge, &s)) return 0;
  gbl_del_crkfrtreg(r);
  OdcSendMsg(crk, "fillFrontLists");
  // The edge held so far can't be relied on after the rebuild, so it is looked up again from the
  // saved tip. The caller's record is changed with it.
  r->frt_edge = gbl_auto_front_edge(s.tip);
  if (r->frt_edge == nullptr) {
    gbl_crk::refresh_after_growth();
    return 0;
  }
  // The front must be tied to its new edge and tip before the points are restored under that edge.
  OdcSendMsg(crk, "setTipVertex", front, arg(r->frt_edge), arg(s.tip));
  gsw_open_defseg();
  restore_front(crk, r->frt_edge, s);
  crk_show_obj = crk;
  crk_show_edge = r->frt_edge;
  int division = 0;
  int result = 0;
  // The crack fills in the division while showing the new front, and growCrack needs it, so the
  // two messages can't be swapped.
  if (OdcSendMsg(crk, "showNewFront", arg(r->frt_edge), arg(s.new_pts.data()), arg(&division))) {
    const bool grown = OdcSendMsg(crk, "growCrack", arg(r->frt_edge), 0, division) != 0;
    gsw_close_defseg();
    if (grown) result = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
    // Done whether or not the growth succeeded, since the lists were rebuilt above in either case.
    gbl_crk::keep_tip(crk, front, {s.tip});
  } else {
    gsw_close_defseg();
  }
  gbl_crk::refresh_after_growth();
  return result;
}

int gbl_prg_all_crks() {
  red_setmodel(GEO_MODEL);
  int fronts = 0;
  if (!all_fronts_extended(&fronts)) {
    gbl_crk::message_box(ext_msg_txt, ok_button);
    return 0;
  }
  const std::vector<OdcObject> cracks = gbl_crk::cracks(1, 4);
  std::vector<Vertex*> old_tips;
  gsw_open_defseg();
  for (OdcObject crk : cracks) {
    // Growing one front rebuilds the lists of the others: all are kept
    // first.
    const int n = gbl_crk::num_fronts(crk);
    std::vector<SavedFront> saved(static_cast<size_t>(n));
    for (int f = 0; f < n; ++f) {
      SavedFront& s = saved[static_cast<size_t>(f)];
      // A front without a tip edge, or with no subdivisions, stays in the array so that indexes
      // still match the crack's fronts; the second loop passes over it.
      s.tip_edge = reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f));
      if (s.tip_edge) save_front(crk, f, s.tip_edge, &s);
    }
    for (int f = 0; f < n; ++f) {
      SavedFront& s = saved[static_cast<size_t>(f)];
      if (s.tip_edge == nullptr || s.m <= 0) continue;
      OdcSendMsg(crk, "setTipVertex", f, arg(s.tip_edge), arg(s.tip));
      restore_front(crk, s.tip_edge, s);
      // The new points are written back into the crack because gbl_prg_crk_front starts by asking
      // the crack for them and saves them from there.
      OdcSendMsg(crk, "setNewFrtPts", arg(s.tip_edge), arg(&s.ext), arg(s.new_pts.data()));
      // Edge and tip are read again from the crack just before growing, so the record doesn't
      // depend on pointers taken before earlier fronts grew.
      CrkObjEdgeDsc d{crk, reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", f)),
                      reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", f))};
      old_tips.push_back(d.frt_tip);
      gbl_prg_crk_front(&d);
    }
  }
  gsw_close_defseg();
  int result = 0;
  for (OdcObject crk : cracks) {
    result = static_cast<int>(OdcSendMsg(crk, "fillFrontLists"));
    // The number of fronts is asked for after the lists are rebuilt, as growth may have changed
    // it. Each front is offered the old tips of all grown fronts, not just its own.
    for (int f = 0; f < gbl_crk::num_fronts(crk); ++f) gbl_crk::keep_tip(crk, f, old_tips);
  }
  gbl_crk::refresh_after_growth();
  return result;
}
