// The "MODIFY GEOMETRY" and "Geometric Information Page Menu" pages: their
// records, hooks and the information commands.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Dgb/dgb_message.h"
#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_nclcmd.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Red/red.h"
#include "Red/red_ops.h"

namespace {

// Runs the geometry modelling page and its information page. Build-up puts the session on the
// geometry level and tear-down tests the edited model, sets or clears the dangling flags and says
// whether the page may be left. The information commands turn picked vertices, surface points or
// edges into printed lines, which stay in info_lines after the box so that they can be read back.
// The rest is static menu data that goes bottom up: parameter records feed commands, commands feed
// bind lists, and bind lists and commands feed the options of the two clusters. The information
// cluster is itself an option of the geometry cluster, so it is defined first.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

// Shared by both build-up hooks, so entering the page and coming back to it from another page
// leave the same level, surface type and active page.
void enter_geopage() {
  gbl_kalvcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_kalvcurr(SET_SURFTYPE, 0, 0);
  gbl_kalvcurr(SET_ACTIVE_PAGE, GeoPage, 0);
}

// Holds the text of the last box. It outlives the call because the box is given raw pointers into
// these strings and gbl_geo_info_line reads them later.
std::vector<std::string> info_lines;

// Shows the lines in a message box.
int info_box(std::vector<std::string> lines) {
  // The lines are stored before any pointer is taken. Pointers into the parameter itself would not
  // be the ones kept for later reading.
  info_lines = std::move(lines);
  std::vector<const char*> text;
  for (const std::string& l : info_lines) text.push_back(l.c_str());
  // The message takes no count, so the null entry marks the end of the lines.
  text.push_back(nullptr);
  DgbBlockingMessage(text.data(), nullptr);
  return 1;
}

// Formats up to four numbers. The arguments are passed as doubles, so the format may hold only
// floating conversions such as %f, and no more than four of them. Unused trailing values are
// ignored by snprintf.
std::string format(const char* fmt, double a, double b = 0, double c = 0, double d = 0) {
  // The first pass writes nothing and returns the length needed. A negative answer means an
  // encoding error and yields an empty string.
  const int n = std::snprintf(nullptr, 0, fmt, a, b, c, d);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  // The size includes the terminator, which lands on the string's own closing null. Passing
  // s.size() alone would cut the last character.
  std::snprintf(s.data(), s.size() + 1, fmt, a, b, c, d);
  return s;
}

GeoPoint vertex_at(Vertex* v) {
  GeoPoint p{0, 0, 0};
  // The model is selected on each call, so the coordinates come from the geometry model whatever
  // model was current before. It stays selected afterwards.
  red_setmodel(GEO_MODEL);
  red_vertex_xyz(v, &p);
  return p;
}

// The angle q0-p-q1 in radians, worked in double precision so that a right
// angle reads 90 degrees to the printed digits.
double angle_about(const GeoPoint& p, const GeoPoint& q0, const GeoPoint& q1) {
  // The cast comes before the subtraction, so the difference itself is formed in double and not
  // widened after rounding.
  const double a[3] = {double(q0.x) - p.x, double(q0.y) - p.y, double(q0.z) - p.z};
  const double b[3] = {double(q1.x) - p.x, double(q1.y) - p.y, double(q1.z) - p.z};
  // The cross product; its length is |a||b| sin of the angle, while the dot product below is
  // |a||b| cos of it.
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  // The common factor |a||b| cancels in atan2, so no normalizing is needed, and a zero-length side
  // gives 0 rather than a division by zero. The result lies between 0 and pi. For p at the origin,
  // q0 = (1,0,0) and q1 = (0,2,0), c is (0,0,2) and dot is 0, which gives pi/2.
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), dot);
}

// Common end of the vertex and the surface point distance commands. It returns the 1 of info_box,
// so callers answer 0 only when a pick is missing.
int distance(const GeoPoint& a, const GeoPoint& b) {
  return info_box({format("First point is at %f, %f, %f\n", a.x, a.y, a.z),
                   format("Second point is at %f, %f, %f\n", b.x, b.y, b.z),
                   format("Distance between points is %f\n", GeoDist(&a, &b))});
}

}  // namespace

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_geopage() {
  const int empty = state(TST_EMPTY_DATABASE);
  // A non-zero answer therefore means that neither the display nor the state was touched. With a
  // model the hook answers 0, unlike gbl_bldup_geocmd, which answers 1.
  if (empty) return empty;
  gsw_UpdateDisplayableObject(GEO);
  enter_geopage();
  return 0;
}

int gbl_bldup_geocmd() {
  gsw_UpdateDisplayableObject(GEO);
  // The state is set again only when another page has become active in between. While this page is
  // active, the level and surface type are left as they are.
  if (state(GET_ACTIVE_PAGE) != GeoPage) enter_geopage();
  return 1;
}

int gbl_avail_geopage(const char*) {
  // The conditional applies to the whole "or": either flag being 1 gives 0.
  return state(TST_EMPTY_DATABASE) == 1 || state(TST_OPEN_MODEL) == 1 ? 0 : 1;
}

// Checks faces first and regions second. A failure in the first does not stop the second, so one
// tear-down can raise both messages and still return a single 0.
int gbl_trdwn_geopage() {
  // With no model there is nothing to check; the flags keep their values and the page may be left.
  if (state(TST_EMPTY_DATABASE)) return 1;
  int result = 1;
  if (gbl_chk_homogfaces(GEO)) {
    state(CLR_GEO_DNGEDGES);
    // SDM is looked at only after GEO has passed. When GEO fails, the SDM flag keeps the value it
    // had before.
    if (gbl_chk_homogfaces(SDM)) {
      state(CLR_SDM_DNGEDGES);
    } else {
      // The flag is set before the message goes out, so the state is already up to date while the
      // user is being told.
      state(SET_SDM_DNGEDGES);
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
      result = 0;
    }
  } else {
    state(SET_GEO_DNGEDGES);
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
    result = 0;
  }
  // Read once, before the region checks and before the clearing at the end. A model that closes
  // during this tear-down is thus still judged as a shell here.
  const bool shell = state(TST_SHELL_TOPOLOGY) != 0;
  if (gbl_chk_homogregions(GEO)) {
    state(CLR_GEO_DNGFACES);
    if (gbl_chk_homogregions(SDM)) {
      state(CLR_SDM_DNGFACES);
    } else {
      state(SET_SDM_DNGFACES);
      // A shell need not enclose regions, so the dangling faces are recorded in the flag but
      // neither reported nor counted as a failure.
      if (!shell) {
        err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
        result = 0;
      }
    }
  } else {
    state(SET_GEO_DNGFACES);
    // Same exemption as for SDM. With shell topology on and GEO failing here, the flag is set, no
    // message appears and the result stays as the face check left it.
    if (!shell) {
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
      result = 0;
    }
  }
  // Once the model is closed it no longer counts as a shell, so from the next tear-down on
  // dangling faces are reported again.
  if (gbl_chk_closemodel() == 1 && state(TST_SHELL_TOPOLOGY) == 1) state(CLR_SHELL_TOPOLOGY);
  return result;
}

// ---------------------------------------------------------------------------
// Geometric information

const char* gbl_geo_info_line(int index) {
  // The pointer belongs to info_lines and is valid until the next information box replaces the
  // lines. An index outside the list gives null, so a caller can read from 0 up to the first null.
  return index >= 0 && index < int(info_lines.size()) ? info_lines[size_t(index)].c_str()
                                                      : nullptr;
}

int gbl_geo_info_vt_coord(VtxPnt* v) {
  // A missing pick or a pick without a vertex answers 0 without a box, and the lines of the
  // previous box stay readable.
  if (!v || !v->vertex) return 0;
  const GeoPoint p = vertex_at(v->vertex);
  return info_box({"Vertex coordinates are:\n", format("%f, %f, %f\n", p.x, p.y, p.z)});
}

int gbl_geo_info_surfpt_coord(Map_pnt* p) {
  if (!p) return 0;
  // The coordinates come straight from the pick, so unlike the vertex commands this one does not
  // select or query the model.
  return info_box({"Surface point coordinates are:\n", format("%f, %f, %f\n", p->x, p->y, p->z)});
}

int gbl_geo_info_vt_dist(VtxPnt* v0, VtxPnt* v1) {
  if (!v0 || !v1 || !v0->vertex || !v1->vertex) return 0;
  // Picking the same vertex twice is not refused; it is measured like any other pair.
  return distance(vertex_at(v0->vertex), vertex_at(v1->vertex));
}

int gbl_geo_info_surfpt_dist(Map_pnt* p0, Map_pnt* p1) {
  if (!p0 || !p1) return 0;
  return distance(GeoPoint{p0->x, p0->y, p0->z}, GeoPoint{p1->x, p1->y, p1->z});
}

// Finds the vertex that the two edges share and measures the angle there between the far ends. It
// works from end vertices alone, so a curved edge would count as the straight line between its
// ends.
int gbl_geo_info_edges_angle(EdgPnt* e0, EdgPnt* e1) {
  if (!e0 || !e1 || !e0->edge || !e1->edge) return 0;
  red_setmodel(GEO_MODEL);
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(e0->edge, &a0, &a1);
  red_g_ve(e1->edge, &b0, &b1);
  // The shared end and the two far ends.
  Vertex *pivot = nullptr, *far0 = nullptr, *far1 = nullptr;
  // The four cases cover each pairing of ends, and the first match wins. With edges 1-2 and 3-2
  // the last case applies: the pivot is 2 and the far ends are 1 and 3. For an edge picked twice,
  // the first case gives equal far ends and an angle of 0.
  if (a0 == b0) pivot = a0, far0 = a1, far1 = b1;
  else if (a0 == b1) pivot = a0, far0 = a1, far1 = b0;
  else if (a1 == b0) pivot = a1, far0 = a0, far1 = b1;
  else if (a1 == b1) pivot = a1, far0 = a0, far1 = b0;
  // Edges that do not meet have no angle; the answer is 0 and no box is shown.
  if (!pivot) return 0;
  const GeoPoint p = vertex_at(pivot), q0 = vertex_at(far0), q1 = vertex_at(far1);
  // Converts to degrees. The rounded pi moves a right angle by less than 1e-9 degrees, so %f still
  // prints 90.000000.
  const double angle = angle_about(p, q0, q1) * 180.0 / 3.1415926536;
  return info_box({format("Angle between edges at point (%f, %f, %f) is %f\n", p.x, p.y, p.z,
                          angle)});
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Each parameter record names the pick a command waits for and its prompt, or null for no prompt
// of its own here. The pick and the type given to gbl_menu_on belong together: HitNFaces goes with
// _gblFaceCollection, HitVertex with VtxPnt, HitNVertex with gblVtCollection. Change one and the
// other must follow.
const ColRec bdy_prm[] = {{&IntrFcFromBdy, "Select all of the vertices that define the face. "}};
const ColRec face_prm[] = {{&CreateFace, nullptr}};
const ColRec face_ext_prm[] = {
    {&CreateFace, "Select edges in clockwise order when looking from outside model. "}};
const ColRec faces_prm[] = {{&HitNFaces, nullptr}};
const ColRec merge_prm[] = {{&HitEdge, "Select the edge between the faces to be merged. "}};
const ColRec line_prm[] = {{&TdMapLine, nullptr}};
const ColRec path_prm[] = {{&CreateEdge, nullptr}};
const ColRec edges_prm[] = {{&HitNEdges, nullptr}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};
const ColRec point_prm[] = {{&TdMapPoint, nullptr}};
const ColRec npts_prm[] = {{&MapNPts, nullptr}};
const ColRec space_prm[] = {{&TdNPoint, nullptr}};
const ColRec vertex_prm[] = {{&HitVertex, nullptr}};
const ColRec verts_prm[] = {{&HitNVertex, nullptr}};

// Heading entry with no function behind it.
UikCommand GeoCmd = gbl_menu_cmd(" MODIFY GEOMETRY ", nullptr);
// One cancel command serves the pop-up lists of this page; it closes each of them as the last
// binding.
UikCommand GeoCancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));

UikCommand AddGfVCmd = gbl_menu_cmd("Add Geometry Face Command",
                                    UikApplFunc(gbl_menu_on<IntrFcBdyDsc, gbl_add_gf>), 1, bdy_prm);
// The interior and exterior edge versions take the same descriptor. They differ in the handler and
// in the prompt, which asks for clockwise order on the exterior one.
UikCommand AddGfECmd = gbl_menu_cmd(
    "Add Geometry Face Command", UikApplFunc(gbl_menu_on<CreateFaceDsc, gbl_create_gf>), 1, face_prm);
UikCommand AddGfExtCmd =
    gbl_menu_cmd("Add Exterior Geometry Face Command",
                 UikApplFunc(gbl_menu_on<CreateFaceDsc, gbl_create_gf_ext>), 1, face_ext_prm);
// Labels and bindings run in the same order, so entry i here names entry i of add_face_bind. The
// labels end with a null and the bindings do not, so both must be edited together.
const char* const add_face_labels[] = {"select Vertices for interior face",
                                       "select Edges for interior face",
                                       "select Edges for exterior face", "cancel", nullptr};
UikObject const add_face_bind[] = {UikObj(&AddGfVCmd), UikObj(&AddGfECmd), UikObj(&AddGfExtCmd),
                                   UikObj(&GeoCancelCmd)};
UikBindList add_face_list = {BindList, add_face_bind};

// Deletes the picked faces with their edges, while DelGfrCmd below takes the same picks for "face
// only". The two share a command name and differ only in the handler.
UikCommand DelGfCmd = gbl_menu_cmd("Delete Geometry Face Command",
                                   UikApplFunc(gbl_menu_on<_gblFaceCollection, gbl_del_gf>), 1,
                                   faces_prm);
UikCommand DelGfrCmd = gbl_menu_cmd("Delete Geometry Face Command",
                                    UikApplFunc(gbl_menu_on<_gblFaceCollection, gbl_del_gfr>), 1,
                                    faces_prm);
// Merging starts from one edge, not from two faces: the edge between them is the pick.
UikCommand MrgGfCmd = gbl_menu_cmd("Merge Geometry Faces Command",
                                   UikApplFunc(gbl_menu_on<EdgPnt, gbl_mrg_gf>), 1, merge_prm);
const char* const del_face_labels[] = {"face and edges", "face only", "merge two faces", "cancel",
                                       nullptr};
UikObject const del_face_bind[] = {UikObj(&DelGfCmd), UikObj(&DelGfrCmd), UikObj(&MrgGfCmd),
                                   UikObj(&GeoCancelCmd)};
UikBindList del_face_list = {BindList, del_face_bind};

// The face version works from a map line, whereas the two region versions below take a
// CreateEdgeDsc.
UikCommand AddGeFCmd = gbl_menu_cmd("Add Geometry Edge Command",
                                    UikApplFunc(gbl_menu_on<MapLine, gbl_add_ge>), 1, line_prm);
UikCommand AddGeRCmd = gbl_menu_cmd(
    "Add Geometry Edge Command", UikApplFunc(gbl_menu_on<CreateEdgeDsc, gbl_create_ge>), 1, path_prm);
UikCommand AddGeFRCmd =
    gbl_menu_cmd("Add Geometry Edge Command",
                 UikApplFunc(gbl_menu_on<CreateEdgeDsc, gbl_create_gefr>), 1, path_prm);
const char* const add_edge_labels[] = {"to Face", "to Region", "to Face/Region", "cancel",
                                       nullptr};
UikObject const add_edge_bind[] = {UikObj(&AddGeFCmd), UikObj(&AddGeRCmd), UikObj(&AddGeFRCmd),
                                   UikObj(&GeoCancelCmd)};
UikBindList add_edge_list = {BindList, add_edge_bind};

UikCommand DelGeCmd = gbl_menu_cmd("Delete Geometry Edge Command",
                                   UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_del_ge>), 1,
                                   edges_prm);
UikCommand DelGerCmd = gbl_menu_cmd("Delete Geometry Edge Command",
                                    UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_del_ger>), 1,
                                    edges_prm);
// Three labels for three bindings; the order decides whether a pick goes to gbl_del_ge or
// gbl_del_ger.
const char* const del_edge_labels[] = {"from Face", "from Region", "cancel", nullptr};
UikObject const del_edge_bind[] = {UikObj(&DelGeCmd), UikObj(&DelGerCmd), UikObj(&GeoCancelCmd)};
UikBindList del_edge_list = {BindList, del_edge_bind};

UikCommand AddGveCmd = gbl_menu_cmd("Add Geometry Vertex Command",
                                    UikApplFunc(gbl_menu_on<EdgPnt, gbl_add_gve>), 1, edge_prm);
UikCommand AddGvfCmd = gbl_menu_cmd("Add Geometry Vertex Command",
                                    UikApplFunc(gbl_menu_on<Map_pnt, gbl_add_gvf>), 1, point_prm);
// The collecting form of the face command above, for several points in one go.
UikCommand AddNGvfCmd = gbl_menu_cmd("Add N Geometry Vertex Command",
                                     UikApplFunc(gbl_menu_on<gblPtCollection, gbl_add_ngvf>), 1,
                                     npts_prm);
UikCommand AddGvrCmd = gbl_menu_cmd("Add Geometry Vertex Command",
                                    UikApplFunc(gbl_menu_on<gblTdPtCollection, gbl_add_gvr>), 1,
                                    space_prm);
const char* const add_vert_labels[] = {"to an Edge", "to a Face", "N vertex to Face",
                                       "to a Region", "cancel", nullptr};
UikObject const add_vert_bind[] = {UikObj(&AddGveCmd), UikObj(&AddGvfCmd), UikObj(&AddNGvfCmd),
                                   UikObj(&AddGvrCmd), UikObj(&GeoCancelCmd)};
UikBindList add_vert_list = {BindList, add_vert_bind};

UikCommand DelGveCmd = gbl_menu_cmd("Delete Geometry Vertex Command",
                                    UikApplFunc(gbl_menu_on<VtxPnt, gbl_del_gve>), 1, vertex_prm);
UikCommand DelGvCmd = gbl_menu_cmd("Delete Geometry Vertex Command",
                                   UikApplFunc(gbl_menu_on<gblVtCollection, gbl_del_gv>), 1,
                                   verts_prm);
const char* const del_vert_labels[] = {"from an Edge", "from a Face", "from a Region", "cancel",
                                       nullptr};
// DelGvCmd appears twice on purpose of the labels: "from a Face" and "from a Region" run the same
// handler, and only "from an Edge" has its own.
UikObject const del_vert_bind[] = {UikObj(&DelGveCmd), UikObj(&DelGvCmd), UikObj(&DelGvCmd),
                                   UikObj(&GeoCancelCmd)};
UikBindList del_vert_list = {BindList, del_vert_bind};

// Geometric information.
const ColRec vt1_prm[] = {{&HitVertex, "Select vertex on model. "}};
// Two picks of the same kind, told apart only by prompt and position: the first entry supplies the
// first argument of the handler.
const ColRec vt2_prm[] = {{&HitVertex, "Select first vertex on model. "},
                          {&HitVertex, "Select second vertex on model. "}};
const ColRec pt1_prm[] = {{&TdMapPoint, "Select point on model surface. "}};
const ColRec pt2_prm[] = {{&TdMapPoint, "Select first point on model surface. "},
                          {&TdMapPoint, "Select second point on model surface. "}};
const ColRec ed2_prm[] = {{&HitEdge, "Select first edge. "}, {&HitEdge, "Select second edge. "}};

UikCommand GeoInfoCmd = gbl_menu_cmd("GEOMETRIC INFO", nullptr);
UikCommand VtCoordCmd = gbl_menu_cmd(
    "Vertex Coordinates Command", UikApplFunc(gbl_menu_on<VtxPnt, gbl_geo_info_vt_coord>), 1,
    vt1_prm);
// The count 2 must equal the number of entries in vt2_prm, and gbl_menu_on2 is used because the
// handler takes two records.
UikCommand VtDistCmd =
    gbl_menu_cmd("Distance Between Vertices Command",
                 UikApplFunc(gbl_menu_on2<VtxPnt, VtxPnt, gbl_geo_info_vt_dist>), 2, vt2_prm);
UikCommand PtCoordCmd =
    gbl_menu_cmd("Surface Point Coordinates Command",
                 UikApplFunc(gbl_menu_on<Map_pnt, gbl_geo_info_surfpt_coord>), 1, pt1_prm);
UikCommand PtDistCmd =
    gbl_menu_cmd("Distance Between Points Command",
                 UikApplFunc(gbl_menu_on2<Map_pnt, Map_pnt, gbl_geo_info_surfpt_dist>), 2,
                 pt2_prm);
UikCommand AngleCmd =
    gbl_menu_cmd("Angle Between Edges Command",
                 UikApplFunc(gbl_menu_on2<EdgPnt, EdgPnt, gbl_geo_info_edges_angle>), 2, ed2_prm);

// None of these options carries an availability test. The page is reached through the "Geometric
// Info" option, which has one.
UikOption info_opts[] = {
    gbl_menu_opt(UikObj(&GeoInfoCmd), "GEOMETRIC INFO"),
    gbl_menu_opt(UikObj(&VtCoordCmd), "Vertex Coordinates"),
    gbl_menu_opt(UikObj(&VtDistCmd), "Distance Between Vertices"),
    gbl_menu_opt(UikObj(&PtCoordCmd), "Surface Point Coordinates"),
    gbl_menu_opt(UikObj(&PtDistCmd), "Distance Between Points"),
    gbl_menu_opt(UikObj(&AngleCmd), "Angle Between Edges"),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const info_list[] = {&info_opts[0], &info_opts[1], &info_opts[2], &info_opts[3],
                                &info_opts[4], &info_opts[5], &info_opts[6]};

}  // namespace

// The 7 must match the length of info_list. The page uses the same hooks as the geometry page, so
// leaving it runs the same dangling checks.
UikCluster GeoInfoMenu = {Cluster,
                          7,
                          gbl_menu_hook<gbl_bldup_geopage>,
                          gbl_menu_hook<gbl_trdwn_geopage>,
                          MenuRealize,
                          MenuDestroy,
                          gbl_menu_hook<gbl_bldup_geocmd>,
                          nullptr,
                          "Geometric Information Page Menu",
                          nullptr,
                          info_list};

namespace {

// Every option except the heading and "return" is gated by gbl_avail_geopage, so the page can
// still be left when the model is empty or open.
UikOption geo_opts[] = {
    gbl_menu_opt(UikObj(&GeoCmd), " MODIFY GEOMETRY "),
    gbl_menu_opt(UikObj(&add_face_list), "Add Face", gbl_avail_geopage, add_face_labels),
    gbl_menu_opt(UikObj(&del_face_list), "Delete Face", gbl_avail_geopage, del_face_labels),
    gbl_menu_opt(UikObj(&add_edge_list), "Add Edge", gbl_avail_geopage, add_edge_labels),
    gbl_menu_opt(UikObj(&del_edge_list), "Delete Edge", gbl_avail_geopage, del_edge_labels),
    gbl_menu_opt(UikObj(&add_vert_list), "Add Vertex", gbl_avail_geopage, add_vert_labels),
    gbl_menu_opt(UikObj(&del_vert_list), "Delete Vertex", gbl_avail_geopage, del_vert_labels),
    gbl_menu_opt(UikObj(&CrkNclMenu), "Nucleate/Delete Cracks", gbl_avail_geopage),
    gbl_menu_opt(UikObj(&GeoInfoMenu), "Geometric Info", gbl_avail_geopage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
// A new option needs an entry here and a higher count in GeoMenu; adding it to geo_opts alone
// would not make it show.
UikOption* const geo_list[] = {&geo_opts[0], &geo_opts[1], &geo_opts[2], &geo_opts[3],
                               &geo_opts[4], &geo_opts[5], &geo_opts[6], &geo_opts[7],
                               &geo_opts[8], &geo_opts[9]};

}  // namespace

UikCluster GeoMenu = {Cluster,
                      10,
                      gbl_menu_hook<gbl_bldup_geopage>,
                      gbl_menu_hook<gbl_trdwn_geopage>,
                      MenuRealize,
                      MenuDestroy,
                      gbl_menu_hook<gbl_bldup_geocmd>,
                      nullptr,
                      "MODIFY GEOMETRY",
                      nullptr,
                      geo_list};
