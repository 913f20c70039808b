// The stress-intensity selectors of a three-dimensional crack: the history
// of factors kept from growth step to growth step, the commands' ways to
// compute, store, show and print the factors of a front, and access.
//
// History layout: fatig_step_data holds fatig_step_num records, the saved
// steps in save order and last an empty slot for the next save.
// sif_hist_saved is 1 while the last saved step belongs to the current crack
// configuration, so that a save replaces it instead of adding a step.
#include <cstdio>

#include "CrkObj/crk_local.h"
#include "Dgb/dgb_crksif.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The geometry model is made current before the edge is tested, so a null edge returns false but
// still leaves GEO_MODEL selected. Callers start f at -1 and pass it through front_ok afterwards,
// so an index that was not filled in is refused.
int front_of(OdcObject crack, Edge* edge, int* f) {
  red_setmodel(GEO_MODEL);
  return edge && OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(f)) != 0;
}

bool front_ok(const ThreeDCrkRec* c, int f) { return c && f >= 0 && f < c->num_fronts; }

// Returns the position after the last value written, so that save_step can lay the values of one
// front directly behind those of the front before.
template <class T>
T* copy_into(T* dst, const T* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  return dst + n;
}

// Steps 2 to 5 of a save: the target record (the step of this configuration
// or the empty slot) filled from every front, a new empty slot after it.
void save_step(OdcObject crack, ThreeDCrkRec* c) {
  // The last record is the empty slot. With 3 records, two saved steps and the slot, a new step
  // goes to index 2 and 4 records are needed; while sif_hist_saved is 1 the target moves back to
  // index 1 and 3 records are enough. Without records the target of -1 is raised to 0.
  int target = c->fatig_step_num - 1;
  if (c->sif_hist_saved == 1 && target > 0) --target;
  if (target < 0) target = 0;
  // Room for the target and the slot after it.
  const int need = target + 2;
  auto* data = static_cast<FatigueData*>(crk_zalloc(need, sizeof(FatigueData)));
  for (int i = 0; i < c->fatig_step_num; ++i) {
    // Records other than the target and the slot after it are copied with their pointers, so their
    // arrays now belong to the new table. The arrays of the records left behind are released, as
    // nothing would refer to them later.
    if (i < need && i != target && i != target + 1) {
      data[i] = c->fatig_step_data[i];
      continue;
    }
    FatigueData& old = c->fatig_step_data[i];
    crk_release(old.pts);
    crk_release(old.Ki);
    crk_release(old.Kii);
    crk_release(old.Kiii);
  }
  // Only the table goes here; the arrays of the kept records live on through the copies in data.
  crk_release(c->fatig_step_data);
  c->fatig_step_data = data;
  c->fatig_step_num = need;
  FatigueData& d = data[target];
  d.n_frt = c->num_fronts;
  float area = 0.0f;
  OdcSendMsg(crack, "getCrackArea", OdcPtrArg(&area));
  d.area = area;
  // The count and the copy loop must skip the same fronts, those without pt_list, or the copies
  // would not match the arrays. Two fronts with n_sdv 24 give 2 * 25 = 50 points, while n_frt
  // includes skipped fronts.
  int n = 0;
  for (int f = 0; f < c->num_fronts; ++f)
    if (c->sif_resp[f].pt_list) n += c->sif_resp[f].n_sdv + 1;
  d.n_pts = n;
  d.pts = static_cast<GeoPoint*>(crk_zalloc(n, sizeof(GeoPoint)));
  d.Ki = static_cast<float*>(crk_zalloc(n, sizeof(float)));
  d.Kii = static_cast<float*>(crk_zalloc(n, sizeof(float)));
  d.Kiii = static_cast<float*>(crk_zalloc(n, sizeof(float)));
  GeoPoint* p = d.pts;
  float *k1 = d.Ki, *k2 = d.Kii, *k3 = d.Kiii;
  for (int f = 0; f < c->num_fronts; ++f) {
    const SifResp& r = c->sif_resp[f];
    if (!r.pt_list) continue;
    const int m = r.n_sdv + 1;
    p = copy_into(p, r.pt_list, m);
    k1 = copy_into(k1, r.ki, m);
    k2 = copy_into(k2, r.kii, m);
    k3 = copy_into(k3, r.kiii, m);
  }
  // From here a further save replaces this step for as long as the flag stays 1.
  c->sif_hist_saved = 1;
}

// Stores count triples over the first points of a recomputed front; false
// when the front has fewer points than triples.
bool store_triples(SifResp& r, int count, const float* values) {
  // The test comes before the first write, so a refusal leaves the factors and sif_avail as they
  // were. Fewer triples than points are accepted, and the points beyond count keep their present
  // values.
  if (count < 0 || !values || !r.ki || count > r.n_sdv + 1) return false;
  for (int i = 0; i < count; ++i) {
    // Values come point by point: the point with index 2 takes K_I, K_II and K_III from values[6],
    // values[7] and values[8].
    r.ki[i] = values[3 * i];
    r.kii[i] = values[3 * i + 1];
    r.kiii[i] = values[3 * i + 2];
  }
  r.sif_avail = CrkTrue;
  return true;
}

}  // namespace

// Each front is checked before the history is touched, so a single front without factors leaves
// the saved steps unchanged.
ODC_METHOD(crk_m_saveSIFHistory) {
  ThreeDCrkRec* c = crk_3d(self);
  if (!c) return 0;
  for (int f = 0; f < c->num_fronts; ++f)
    if (!c->sif_resp[f].sif_avail) {
      std::printf("SaveSIFHistory: compute K's for all crack fronts\n");
      std::fflush(stdout);
      return 0;
    }
  save_step(self, c);
  return 1;
}

ODC_METHOD(crk_m_computeSIFHistory) {
  ThreeDCrkRec* c = crk_3d(self);
  if (!c) return 0;
  // ComputeSifs is given no options argument, so the settings for this run go into the crack's own
  // options. The copy taken here puts the user's choice back after the save.
  const DgbCrkOpt kept = *c->crk_options;
  DgbCrkOpt& o = *c->crk_options;
  o.pt_opt = 0;
  o.n_sdv = 24;
  o.plt = o.pltsmooth = o.avg_Ks = o.save_sifs = 0;
  for (int f = 0; f < c->num_fronts; ++f) {
    // Set again so that each front starts from 24 subdivisions, whatever happened to the shared
    // options during the previous call.
    o.n_sdv = 24;
    ComputeSifs(self, c->end_bdry_edge[f], f);
  }
  save_step(self, c);
  *c->crk_options = kept;
  return 1;
}

ODC_METHOD(crk_m_displaySifs) {
  ThreeDCrkRec* c = crk_3d(self);
  int f = -1;
  if (!c || !front_of(self, OdcPtrResult<Edge>(a1), &f) || !front_ok(c, f)) return 0;
  const SifResp& r = c->sif_resp[f];
  if (!r.sif_avail || !r.ki) {
    const char* lines[] = {" No SIF's computed for selected crack front. ", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  const int n = r.n_sdv + 1;
  Crk_PlotKs(0, 3, n, r.kiii, r.csi, c->crack.name, f, c->crk_options->pt_opt);
  Crk_PlotKs(0, 2, n, r.kii, r.csi, c->crack.name, f, c->crk_options->pt_opt);
  Crk_PlotKs(0, 1, n, r.ki, r.csi, c->crack.name, f, c->crk_options->pt_opt);
  return 1;
}

ODC_METHOD(crk_m_setSifs) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  Edge* edge = OdcPtrResult<Edge>(a2);
  const int count = static_cast<int>(a3);
  const float* values = OdcPtrResult<const float>(a4);
  // A count below 1 would ask for a negative number of subdivisions.
  if (!front_ok(c, f) || count < 1) return 0;
  // The response is rebuilt to the size of the input: 5 triples give n_sdv 4 and so 5 points. The
  // factors are stored last, after the points are filled, and the option n_sdv keeps its new value
  // after the return.
  FreeSifResp(self, f);
  AllocSifResp(self, f, count - 1);
  c->crk_options->n_sdv = count - 1;
  crk_m_fillSifsAtGeomPts(self, "fillSifsAtGeomPts", f, OdcPtrArg(edge), 0, 0, 0, 0);
  if (!store_triples(c->sif_resp[f], count, values)) {
    utl_echo("ThreeDCrk:setSifs -> %d values for a front of %d points.\n", count,
             c->sif_resp[f].ki ? c->sif_resp[f].n_sdv + 1 : 0);
    return 0;
  }
  return 1;
}

ODC_METHOD(crk_m_setSifsAtNodes) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  Edge* edge = OdcPtrResult<Edge>(a2);
  const int count = static_cast<int>(a3);
  const float* values = OdcPtrResult<const float>(a4);
  if (!front_ok(c, f)) return 0;
  // Unlike setSifs, this method does not size the front by count itself; the triples have to fit
  // the points present after this call.
  crk_m_fillSifsAtNodes(self, "fillSifsAtNodes", f, OdcPtrArg(edge), 0, 0, 0, 0);
  if (!store_triples(c->sif_resp[f], count, values)) {
    utl_echo("ThreeDCrk:setSifsAtNodes -> %d values for a front of %d points.\n", count,
             c->sif_resp[f].ki ? c->sif_resp[f].n_sdv + 1 : 0);
    return 0;
  }
  return 1;
}

ODC_METHOD(crk_m_getSifs) {
  ThreeDCrkRec* c = crk_3d(self);
  Edge* edge = OdcPtrResult<Edge>(a1);
  int f = -1;
  if (!c || !front_of(self, edge, &f) || !front_ok(c, f)) return 0;
  // The dialog works on the crack's own options, and leaving it without consent ends the command
  // before anything is computed.
  if (!DgbBlockingCrkSIFOpt(c->crk_options)) return 0;
  OdcSendMsg(self, "setNumCrkFrntElems");
  return ComputeSifs(self, edge, f);
}

ODC_METHOD(crk_m_getSifsAuto) {
  ThreeDCrkRec* c = crk_3d(self);
  Edge* edge = OdcPtrResult<Edge>(a1);
  const DgbCrkOpt* options = OdcPtrResult<const DgbCrkOpt>(a2);
  int f = -1;
  if (!c || !front_of(self, edge, &f) || !front_ok(c, f)) return 0;
  // The caller's options replace the stored ones for good; with a null pointer the present options
  // are used.
  if (options) *c->crk_options = *options;
  return ComputeSifs(self, edge, f);
}

ODC_METHOD(crk_m_returnSifs) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  if (!front_ok(c, f) || !c->sif_resp[f].sif_avail || !c->sif_resp[f].ki) return 0;
  if (int* count = OdcPtrResult<int>(a2)) *count = c->sif_resp[f].n_sdv + 1;
  // Hands out the record's own array, not a copy: the caller must not free it or use it after
  // setSifs has rebuilt the front.
  if (float** ki = OdcPtrResult<float*>(a3)) *ki = c->sif_resp[f].ki;
  return 1;
}

ODC_METHOD(crk_m_printSifsAuto) {
  ThreeDCrkRec* c = crk_3d(self);
  FILE* fp = OdcPtrResult<FILE>(a2);
  int f = -1;
  if (!c || !fp || !front_of(self, OdcPtrResult<Edge>(a1), &f) || !front_ok(c, f)) return 0;
  const SifResp& r = c->sif_resp[f];
  // n is the index of the last point, not the number of points. At -1 both loops are skipped and
  // only the headings are printed.
  const int n = r.ki ? r.n_sdv : -1;
  std::fprintf(fp, "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos\n");
  for (int i = 0; i <= n; ++i) {
    // A front of one point sits at position 0.
    const double pos = n > 0 ? static_cast<double>(i) / n : 0.0;
    std::fprintf(fp, "%14.6g\t%14.6g\t%14.6g\t%14.6g\t\t%f\t%f\t%f\n", pos, double(r.ki[i]),
                 double(r.kii[i]), double(r.kiii[i]), double(r.pt_list[i].x),
                 double(r.pt_list[i].y), double(r.pt_list[i].z));
  }
  std::fprintf(fp, "Local Basis:\n");
  for (int i = 0; i <= n; ++i) {
    const LocBasis& b = r.loc_triad[i];
    std::fprintf(fp, "%f\t%f\t%f\t\t%f\t%f\t%f\t\t%f\t%f\t%f\n", double(b.e1.x), double(b.e1.y),
                 double(b.e1.z), double(b.e2.x), double(b.e2.y), double(b.e2.z), double(b.e3.x),
                 double(b.e3.y), double(b.e3.z));
  }
  // The error flag of a stream stays set once raised, so one test at the end covers all the
  // prints. The stream remains open for the caller.
  return std::ferror(fp) ? 0 : 1;
}

ODC_METHOD(crk_m_sifsAvail) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = static_cast<int>(a1);
  return front_ok(c, f) && c->sif_resp[f].sif_avail ? 1 : 0;
}

ODC_METHOD(crk_m_getSIFHistory) {
  ThreeDCrkRec* c = crk_3d(self);
  if (!c) return 0;
  if (FatigueData** steps = OdcPtrResult<FatigueData*>(a2)) *steps = c->fatig_step_data;
  // The empty slot is left out of the count, so 4 records are reported as 3 steps. Each save
  // allocates a new table, so a pointer fetched earlier must be fetched again.
  if (int* count = OdcPtrResult<int>(a3)) *count = c->fatig_step_num > 0 ? c->fatig_step_num - 1 : 0;
  return 1;
}
