// The edge subdivision page: settings, subdividing picked or all edges,
// reset, the subdivision of one edge shown, and the fixed subdivisions of
// the crack-front regions.
#include "Gbl/gbl_sdvpage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_message.h"
#include "Dgb/dgb_subdiv.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Sas/sas_surfgeom.h"

namespace {

// Keeps the list of subdivision settings on screen and turns those settings, or an edge's own
// request, into subdivisions of subregion edges. The settings live in the program state: an
// accepted setting command writes them there and ends in settings_changed, which rebuilds the
// shared text lines and refreshes the list if it is up. Edges are split by red_sdv_ve, or at
// computed curve parameters by place_points, which the bias rules and the crack-front points
// share. The menu records at the end bind the commands to their options.
int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }
template <typename T>
std::intptr_t addr(T* p) {
  return reinterpret_cast<std::intptr_t>(p);
}

// With opt 0 an edge gets n segments graded by ratio (first, last), otherwise segments of about
// length len. bias is 0 for none, 1 for centre and 2 for Ansys style.
struct Settings {
  int opt;
  int n;
  int ratio[2];
  float len;
  int bias;
};

Settings current() {
  Settings s{};
  s.opt = state(GET_SDV_OPT);
  s.n = state(GET_NUM_SEGS);
  state(GET_SEG_SIZES, addr(s.ratio));
  state(GET_LEN_SEGS, addr(&s.len));
  s.bias = state(GET_SDV_BIAS);
  return s;
}

void set_ratio(int first, int last) {
  int r[2] = {first, last};
  state(SET_SEG_SIZES, addr(r));
}

// The size must stay 7: gbl_bldmsg_sdv assigns the lines by index and gbl_sdv_line checks its
// index against 7.
std::vector<std::string> lines(7);
void* list_handle = nullptr;
int list_up = 0;

const char list_title[] = "     ACTIVE SUBDIVISION DATA     ";

// The pointers lead into the strings of lines, so they hold only until the next rebuild and are
// taken anew after each one. The closing null marks the end, as no count is passed.
std::vector<const char*> line_ptrs() {
  std::vector<const char*> p;
  for (const std::string& l : lines) p.push_back(l.c_str());
  p.push_back(nullptr);
  return p;
}

// Rebuilds the lines and replaces the list's contents.
void settings_changed() {
  // The lines must be rebuilt before their pointers are taken, since assigning a string can move
  // its characters.
  gbl_bldmsg_sdv();
  if (list_up) ModifyList(line_ptrs().data(), &list_handle);
}

std::string fmt_int(const char* f, int v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

void enter_sdvpage() {
  state(SET_HCHY_LEVEL, SRG);
  state(SET_SURFTYPE, 2);
  state(SET_ACTIVE_PAGE, SdvPage);
}

int confirm(const char* question) {
  const char* text[] = {question, nullptr};
  const char* buttons[] = {"Ok", "Cancel", nullptr};
  return DgbBlockingMessage(text, buttons) == 0;
}

// When the geometry description, the geometry or its length function is lacking, the length is 0,
// and count_for_length then gives 0 segments.
float edge_length(Edge* e) {
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  return d && d->geo_func && d->geo_func->len_func ? d->geo_func->len_func(e->a_ptr) : 0.0f;
}

// Rounds to the nearest whole count, halves upward: an edge of length 10 with len 4 gives
// floor(2.5 + 0.5) = 3, and with len 30 it gives 0. A len of 0 or less gives 0 without dividing;
// gbl_sdv_all_edges raises the count to at least 1.
int count_for_length(Edge* e, float len) {
  return len > 0 ? static_cast<int>(std::floor(edge_length(e) / len + 0.5f)) : 0;
}

float distance(const GeoPoint& a, const GeoPoint& b) { return GeoDist(&a, &b); }

// Subdivides the SRG edge at the points with the ascending curve
// parameters par between lo and hi (at_lo the point at lo): the lists run
// from the edge's start vertex, mirrored when the edge runs against the
// curve.
int place_points(Edge* srg, std::vector<float> par, std::vector<GeoPoint> pts, float lo, float hi,
                 const GeoPoint& at_lo, const GeoPoint& at_hi) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(srg, &a, &b);
  if (!a) return 0;
  GeoPoint start;
  red_vertex_xyz(a, &start);
  if (distance(start, at_hi) < distance(start, at_lo)) {
    std::reverse(par.begin(), par.end());
    std::reverse(pts.begin(), pts.end());
    // Mirroring keeps the parameters ascending from the start vertex: with lo 0 and hi 1, the
    // values 0.1 and 0.4 are reversed to 0.4 and 0.1 and become 0.6 and 0.9. The points are only
    // reversed, as their positions do not change.
    for (float& p : par) p = lo + hi - p;
  }
  std::vector<PtCoord> coords;
  for (const GeoPoint& p : pts) coords.push_back(PtCoord{p.x, p.y, p.z});
  std::vector<Vertex*> made(par.size() + 1, nullptr);
  GeoSurfPar p0{lo, 0.0f}, p1{hi, 0.0f};
  red_setmodel(SRG_MODEL);
  float one = 1.0f;
  // Puts the edge back to one segment first, so that the points are placed on an undivided edge
  // and not on top of an earlier subdivision.
  red_sdv_ve(srg, 1, &one, 0);
  red_setmodel(SRG_MODEL);
  const int ok = red_sdv_se_at_parcoords(srg, int(par.size()) + 1, par.data(), &p0, &p1,
                                         coords.data(), made.data());
  red_setmodel(SRG_MODEL);
  return ok;
}

// One biased request: the rule's parameters and positions placed on the
// edge. -1 when the edge's geometry has no rule (neither line nor curve).
int biased(SbdvData* r, double ratio) {
  const int n = r->n_seg;
  std::vector<float> par(size_t(n), 0.0f);
  std::vector<GeoPoint> pts(size_t(n), GeoPoint{0, 0, 0});
  float lo = 0, hi = 0;
  const int made = r->bias == 1
                       ? gbl_sdv_center_bias(r->edge, n, ratio, par.data(), &lo, &hi, pts.data())
                       : gbl_sdv_ansys_bias(r->edge, n, ratio, par.data(), &lo, &hi, pts.data());
  // No result can mean two things. If the edge has a parameter range, the rule itself failed and
  // the answer is 0; if it has none, the answer is -1 and gbl_sdv_ve falls back to equal segments.
  if (!made) {
    float u0, u1;
    return gbl_sdv_edge_range(r->edge, &u0, &u1) ? 0 : -1;
  }
  par.resize(size_t(n - 1));
  pts.resize(size_t(n - 1));
  GeoPoint ends[2];
  std::vector<float> at = {lo, hi};
  // The ends of the curve range by the same rule (no interior points).
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(r->edge, &a, &b);
  float u0 = lo, u1 = hi;
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(r->edge->a_ptr)));
  // A spline edge may run against its curve, so the ends are evaluated on the curve at lo and hi
  // for place_points to compare with the start vertex. For other edges the vertices themselves are
  // the ends, a at lo, so nothing is mirrored.
  if (d && d->geo_type == BSPL_EDGE && d->data) {
    Spl_crv* c = d->data;
    spl_evl_crv(&c->bound_cond, &u0, c->u, c->coords, &c->n, &ends[0]);
    spl_evl_crv(&c->bound_cond, &u1, c->u, c->coords, &c->n, &ends[1]);
  } else {
    red_vertex_xyz(a, &ends[0]);
    red_vertex_xyz(b, &ends[1]);
  }
  return place_points(r->edge, par, pts, lo, hi, ends[0], ends[1]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings list

void gbl_bldmsg_sdv() {
  const Settings s = current();
  lines[0] = s.opt == 0 ? "Subdivide into Number of Segments" : "Subdivide using Segment Length";
  char buf[64];
  std::snprintf(buf, sizeof buf, "Length of Subdivisions = %f", double(s.len));
  lines[1] = buf;
  lines[2] = fmt_int("Number of Subdivisions = %d", s.n);
  lines[3] = "Ratio between segments:";
  lines[4] = fmt_int("First segment = %d", s.ratio[0]);
  lines[5] = fmt_int("Last segment  = %d", s.ratio[1]);
  // Written as empty text without a bias, so that the wording of an earlier bias does not stay in
  // the list.
  lines[6] = s.bias == 1 ? "Center biased subdivision ratio"
                         : (s.bias == 2 ? "Ansys style subdivision ratio" : "");
}

// The text belongs to lines and changes with the next rebuild, so a caller that needs it longer
// must copy it.
const char* gbl_sdv_line(int index) {
  return index >= 0 && index < 7 ? lines[size_t(index)].c_str() : nullptr;
}

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_sdvpage() {
  if (!state(TST_EMPTY_DATABASE)) {
    gsw_UpdateDisplayableObject(SDV);
    enter_sdvpage();
  }
  gbl_bldmsg_sdv();
  SetupList(-300, 500, list_title, line_ptrs().data(), &list_handle);
  list_up = 1;
  return 1;
}

// Clearing the handle and list_up together allows a second call, or one without a list, with
// nothing cancelled twice.
int gbl_trdwn_sdvpage() {
  if (list_up) CancelList(&list_handle);
  list_handle = nullptr;
  list_up = 0;
  return 1;
}

int gbl_bldup_sdvcmd() {
  gsw_UpdateDisplayableObject(SDV);
  if (state(GET_ACTIVE_PAGE) != SdvPage) enter_sdvpage();
  return 1;
}

// A single test answering 1 makes the option unavailable; the name argument plays no part.
int gbl_avail_sdvpage(const char*) {
  for (int t : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_GEO_DNGFACES,
                TST_SDM_DNGEDGES, TST_SDM_DNGFACES, TST_SRG_DNGEDGES})
    if (state(t) == 1) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Setting commands

int gbl_set_numsdvs(float value) {
  // The cast drops the fraction, so 4.9 becomes 4 and 0.9 becomes 0. Testing after the cast is
  // what refuses values between 0 and 1.
  const int n = static_cast<int>(value);
  if (n <= 0) return 0;
  state(SET_NUM_SEGS, n);
  state(SET_SDV_OPT, 0);
  settings_changed();
  return 1;
}

int gbl_set_lensdvs() {
  Settings s = current();
  DgbFloatValue v{s.len, "SEGMENT LENGTH"};
  if (DgbBlockingFloatValue(&v)) {
    // The negated test also refuses NaN, which a test for <= 0 would let through.
    if (!(v.float_value > 0)) return 0;
    s.len = v.float_value;
  }
  state(SET_SDV_OPT, 1);
  state(SET_LEN_SEGS, addr(&s.len));
  // gbl_sdv_ve applies a bias only with option 0, so choosing a length clears it.
  state(SET_SDV_BIAS, 0);
  settings_changed();
  return 1;
}

int gbl_set_sdvratio(float first, float last) {
  const int a = static_cast<int>(first), b = static_cast<int>(last);
  if (a <= 0 || b <= 0) return 0;
  state(SET_SDV_OPT, 0);
  set_ratio(a, b);
  settings_changed();
  return 1;
}

int gbl_revert_sdvratio() {
  const Settings s = current();
  set_ratio(s.ratio[1], s.ratio[0]);
  state(SET_SDV_OPT, 0);
  settings_changed();
  return 1;
}

// Sets both numbers to the quotient of the larger by the smaller, which makes the segments equal
// but remembers the size: 1:4 becomes 4:4, from which gbl_1n_sdvratio makes 1:4 again. The
// division is whole, so 5:2 becomes 2:2.
int gbl_unit_sdvratio() {
  const Settings s = current();
  const int hi = std::max(s.ratio[0], s.ratio[1]), lo = std::min(s.ratio[0], s.ratio[1]);
  if (lo <= 0) return 0;
  set_ratio(hi / lo, hi / lo);
  state(SET_SDV_OPT, 0);
  settings_changed();
  return 1;
}

int gbl_1n_sdvratio() {
  const Settings s = current();
  set_ratio(1, std::max(s.ratio[0], s.ratio[1]));
  state(SET_SDV_OPT, 0);
  settings_changed();
  return 1;
}

int gbl_sdv_db() {
  const Settings s = current();
  DgbSubDiv d{s.opt, s.len, s.n, s.ratio[0], s.ratio[1], s.bias};
  if (!DgbBlockingSubDiv(&d)) return 0;
  state(SET_SDV_OPT, d.sdv_opt);
  state(SET_SDV_BIAS, d.bias);
  // Option and bias are taken as given, but a length, count or ratio that is not positive is
  // passed over and its earlier value stays. The ratio needs both its numbers positive.
  if (d.len_sdv > 0) state(SET_LEN_SEGS, addr(&d.len_sdv));
  if (d.n_sdv > 0) state(SET_NUM_SEGS, d.n_sdv);
  if (d.ratio_first > 0 && d.ratio_last > 0) set_ratio(d.ratio_first, d.ratio_last);
  settings_changed();
  return 1;
}

// ---------------------------------------------------------------------------
// Subdividing

int gbl_sdv_ve(GblSbdvCol* col) {
  if (!col) return 0;
  int any = 0;
  // Each request carries its own option, count, ratio, length and bias, so the page settings are
  // not read here. An edge that fails does not stop the others, and the display is rebuilt once,
  // after the last.
  for (int i = 0; i < col->num_edges; ++i) {
    SbdvData* r = &col->sbdv_data[i];
    if (!r->edge) continue;
    red_setmodel(SRG_MODEL);
    // First over last, so 3:1 gives 3.0 and 1:4 gives 0.25. A last number of 0 gives 1 instead of
    // a division by zero.
    float ratio = r->ratio_seg[1] != 0 ? float(r->ratio_seg[0]) / float(r->ratio_seg[1]) : 1.0f;
    float one = 1.0f;
    int ok = 0;
    if (r->sdv_opt == 0 && r->bias == 0) {
      if (r->n_seg < 1) r->n_seg = 1;
      ok = red_sdv_ve(r->edge, r->n_seg, &ratio, 0);
    } else if (r->sdv_opt == 0 && (r->bias == 1 || r->bias == 2)) {
      // The centre rule is given an even count: 5 is raised to 6 in the request itself, so the
      // caller's record changes too.
      if (r->bias == 1 && r->n_seg % 2) ++r->n_seg;
      // With fewer than two segments there is no interior point for a rule to place.
      if (r->n_seg < 2) {
        ok = red_sdv_ve(r->edge, r->n_seg < 1 ? 1 : r->n_seg, &ratio, 0);
      } else {
        ok = biased(r, ratio);
        // An edge of other geometry has no bias rule: its n_seg segments
        // are made equal (the ratio belongs to the rule, not to grading
        // from one end).
        if (ok < 0) ok = red_sdv_ve(r->edge, r->n_seg, &one, 0);
      }
    } else {
      ok = red_sdv_ve(r->edge, count_for_length(r->edge, r->len_seg), &one, 0);
    }
    if (ok == 1) any = 1;
  }
  red_setmodel(SRG_MODEL);
  if (any) gsw_BuildDisplayableObject(SDV);
  return any;
}

namespace {

// A GEO face above the SRG face marked to be retained.
bool geo_face_retained(Face* f) {
  auto* f_sdm = sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(f->a_ptr)));
  // Only a subdomain face whose upper entity is a face has a GEO face to ask; any other counts as
  // not retained.
  if (!f_sdm || sas_sdm_face(GET_D_UPPTR, sas_w(f_sdm->a_ptr)) != FACE) return false;
  auto* f_geo = sas_p<Face>(sas_sdm_face(GET_D_G_PTR, sas_w(f_sdm->a_ptr)));
  return f_geo && sas_geo_face(GET_RETAIN, sas_w(f_geo->a_ptr)) != 0;
}

// One retained face among those using the edge is enough. The count is asked for first because it
// sizes the array that red_g_f_on_e fills.
bool on_retained_face(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  if (n <= 0) return false;
  std::vector<Face*> faces(size_t(n), nullptr);
  red_g_f_on_e(e, faces.data(), n);
  return std::any_of(faces.begin(), faces.end(), [](Face* f) { return f && geo_face_retained(f); });
}

}  // namespace

// The bias setting plays no part here. With a number of segments red_sdv_all does the whole walk
// and is handed retain; with a length the count differs from edge to edge, so the walk is made
// here.
int gbl_sdv_all_edges(int retain) {
  if (!confirm(" Subdivide All Remaining Edges ?")) return 0;
  const Settings s = current();
  if (s.opt == 0) {
    float ratio = s.ratio[1] != 0 ? float(s.ratio[0]) / float(s.ratio[1]) : 1.0f;
    red_sdv_all(std::max(1, s.n), &ratio, retain);
  } else {
    red_setmodel(SRG_MODEL);
    std::vector<Edge*> edges;
    // The edges are collected before the first one is subdivided, so the walk round the ring does
    // not run while edges change. Testing retain first spares the face lookup when it is set.
    for (Edge* e : red_ring_list(curr_model ? curr_model->me_ptr : nullptr, &Edge::e_next))
      if (retain || !on_retained_face(e)) edges.push_back(e);
    for (Edge* e : edges) {
      red_setmodel(SRG_MODEL);
      if (sas_srg_edge(TST_MINSUBDV_SE, sas_w(e->a_ptr)) != 1) continue;
      float one = 1.0f;
      red_sdv_ve(e, std::max(1, count_for_length(e, s.len)), &one, 0);
    }
    red_setmodel(SRG_MODEL);
  }
  gsw_BuildDisplayableObject(SDV);
  return 1;
}

int gbl_sdv_all() { return gbl_sdv_all_edges(0); }
int gbl_sdv_all_retain() { return gbl_sdv_all_edges(1); }

int gbl_sdv_reset() {
  if (!confirm(" Reset All Edge Subdivisions ?")) return 0;
  red_sdv_reset();
  gsw_BuildDisplayableObject(SDV);
  return 1;
}

int gbl_sdv_get_cur(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  Edge* e = edge_pt->edge;
  const int n = int(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr)));
  const float* r = sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(e->a_ptr)));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d segments with ratio %f", n, r ? double(*r) : 1.0);
  const char* text[] = {"Current edge subdivision data:", buf, nullptr};
  DgbBlockingMessage(text, nullptr);
  return 1;
}

// ---------------------------------------------------------------------------
// Fixed subdivisions of geometry edges

int gbl_sdv_se(Edge* e_geo, int n) {
  Edge* srg = gbl_crkncl_edge_at(e_geo, SRG);
  if (!srg || n < 1) return 0;
  // Push and pop keep the caller's current model. The refusals above return before the push, so
  // the pair stays balanced.
  redPushModel();
  red_setmodel(SRG_MODEL);
  float ratio = 1.0f;
  const int ok = red_sdv_ve(srg, n, &ratio, 0);
  redPopModel();
  if (ok == 1) gsw_BuildDisplayableObject(SDV);
  return ok;
}

int gbl_sdv_at_xyz(Edge* e_geo, int n, const float (*xyz)[3], int redraw) {
  Edge* srg = gbl_crkncl_edge_at(e_geo, SRG);
  if (!srg || n < 2) return 0;
  if (n == 2) return gbl_sdv_se(e_geo, 1);
  float first[3] = {xyz[0][0], xyz[0][1], xyz[0][2]};
  float last[3] = {xyz[n - 1][0], xyz[n - 1][1], xyz[n - 1][2]};
  GeoPointPar p0 = 0, p1 = 0;
  if (!segClstParToPt(e_geo, first, &p0) || !segClstParToPt(e_geo, last, &p1)) return 0;
  const float d = std::fabs(p1 - p0);
  std::vector<float> par;
  std::vector<GeoPoint> pts;
  for (int i = 1; i + 1 < n; ++i) {
    // The interior parameters are spread evenly whatever the spacing of the points, which carry
    // the true positions. With n = 5, p0 = 0 and p1 = 1 they are 0.25, 0.5 and 0.75; with p0 = 1
    // and p1 = 0 they are 0.75, 0.5 and 0.25.
    par.push_back(p1 > p0 ? p0 + i * d / (n - 1) : p1 + (n - i - 1) * d / (n - 1));
    pts.push_back(GeoPoint{xyz[i][0], xyz[i][1], xyz[i][2]});
  }
  GeoPoint at_lo{first[0], first[1], first[2]}, at_hi{last[0], last[1], last[2]};
  // place_points needs ascending parameters with at_lo at the lower end, so a descending run is
  // turned round together with its points and ends. Whether the subregion edge runs the other way
  // is settled there.
  if (p0 > p1) {
    std::reverse(par.begin(), par.end());
    std::reverse(pts.begin(), pts.end());
    std::swap(p0, p1);
    std::swap(at_lo, at_hi);
  }
  redPushModel();
  const int ok = place_points(srg, par, pts, p0, p1, at_lo, at_hi);
  redPopModel();
  if (ok == 1 && redraw) gsw_BuildDisplayableObject(SDV);
  return ok;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// The keypad hands over the address of the typed value.
void num_sdvs(float* value) { gbl_set_numsdvs(value ? *value : 0.0f); }

const ColRec one_value[] = {{&Keypad, nullptr}};
const ColRec two_values[] = {{&Keypad, nullptr}, {&Keypad, nullptr}};
const ColRec edges_prm[] = {{&SubdvEdges, nullptr}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};

UikCommand SdvCmd = gbl_menu_cmd("Subdivision Driver Command", nullptr);
UikCommand SdvDBCmd = gbl_menu_cmd("Active Subdivision Data Command",
                                   UikApplFunc(gbl_menu_call<gbl_sdv_db>));
UikCommand SetNrSdvCmd = gbl_menu_cmd("Number of Subdivisions Command", UikApplFunc(num_sdvs), 1,
                                      one_value);
UikCommand SetLenSdvCmd = gbl_menu_cmd("Length of Subdivisions Command",
                                       UikApplFunc(gbl_menu_call<gbl_set_lensdvs>));
// A missing value counts as 0, which gbl_set_sdvratio refuses, so the settings stay as they are.
void sdv_ratio(float* a, float* b) { gbl_set_sdvratio(a ? *a : 0.0f, b ? *b : 0.0f); }
UikCommand SetSdvRatCmd =
    gbl_menu_cmd("Subdivision Ratio Command", UikApplFunc(sdv_ratio), 2, two_values);
UikCommand SetSdv11Cmd = gbl_menu_cmd("1:1 ratio", UikApplFunc(gbl_menu_call<gbl_unit_sdvratio>));
UikCommand SetSdv1nCmd = gbl_menu_cmd("1:n ratio", UikApplFunc(gbl_menu_call<gbl_1n_sdvratio>));
UikCommand SdvCancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));
UikCommand RvrtSdvRatCmd =
    gbl_menu_cmd("Revert Ratio Command", UikApplFunc(gbl_menu_call<gbl_revert_sdvratio>));
UikCommand SdvVeCmd = gbl_menu_cmd("Subdivide Edges Command",
                                   UikApplFunc(gbl_menu_on<GblSbdvCol, gbl_sdv_ve>), 1, edges_prm);
UikCommand SdvAllCmd = gbl_menu_cmd("Subdivide All Remaining Command",
                                    UikApplFunc(gbl_menu_call<gbl_sdv_all>));
UikCommand SdvAllRetainCmd = gbl_menu_cmd("Subdivide All Retained Command",
                                          UikApplFunc(gbl_menu_call<gbl_sdv_all_retain>));
UikCommand SdvResetAllCmd = gbl_menu_cmd("Reset All Edges Subdivision Command",
                                         UikApplFunc(gbl_menu_call<gbl_sdv_reset>));
UikCommand SdvGetCurCmd = gbl_menu_cmd("Show Edge Subdivision Data Command",
                                       UikApplFunc(gbl_menu_on<EdgPnt, gbl_sdv_get_cur>), 1,
                                       edge_prm);

// Labels and ratio_bind are in the same order, so a new entry has to go into both at the same
// place.
const char* const ratio_labels[] = {"set n:m ratio", "set n:n ratio", "n:n to 1:n ratio",
                                    "cancel", nullptr};
UikObject const ratio_bind[] = {UikObj(&SetSdvRatCmd), UikObj(&SetSdv11Cmd), UikObj(&SetSdv1nCmd),
                                UikObj(&SdvCancelCmd)};
UikBindList ratio_list = {BindList, ratio_bind};
const char* const all_labels[] = {"subdivide all unretained", "subdivide all +retained", "cancel",
                                  nullptr};
UikObject const all_bind[] = {UikObj(&SdvAllCmd), UikObj(&SdvAllRetainCmd),
                              UikObj(&SdvCancelCmd)};
UikBindList all_list = {BindList, all_bind};

UikOption sdv_opts[] = {
    gbl_menu_opt(UikObj(&SdvCmd), "  SUBDIVIDE EDGES  "),
    gbl_menu_opt(UikObj(&SdvDBCmd), "Active Subdivision Data", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&SetNrSdvCmd), "Set Number of Subdivisions", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&SetLenSdvCmd), "Set Length of Subdivisions", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&ratio_list), "Set Subdivision Ratio", gbl_avail_sdvpage, ratio_labels),
    gbl_menu_opt(UikObj(&RvrtSdvRatCmd), "Reverse Ratio", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&SdvVeCmd), "Subdivide Edges", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&all_list), "Subdivide All Remaining", gbl_avail_sdvpage, all_labels),
    gbl_menu_opt(UikObj(&SdvResetAllCmd), "Reset All Subdivisions", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&SdvGetCurCmd), "Show Edge Subdivision", gbl_avail_sdvpage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
// The number of entries here has to agree with the count of 11 in SdvMenu.
UikOption* const sdv_list[] = {&sdv_opts[0], &sdv_opts[1], &sdv_opts[2], &sdv_opts[3],
                               &sdv_opts[4], &sdv_opts[5], &sdv_opts[6], &sdv_opts[7],
                               &sdv_opts[8], &sdv_opts[9], &sdv_opts[10]};

}  // namespace

UikCluster SdvMenu = {Cluster,
                      11,
                      gbl_menu_hook<gbl_bldup_sdvpage>,
                      gbl_menu_hook<gbl_trdwn_sdvpage>,
                      MenuRealize,
                      MenuDestroy,
                      gbl_menu_hook<gbl_bldup_sdvcmd>,
                      nullptr,
                      "Subdivie Edges Menu",
                      nullptr,
                      sdv_list};
