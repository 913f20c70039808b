// The attribute and meshing parameter dialogs: coordinate system, rotation,
// cohesive surface, geometric property sets, edge subdivision, surface and
// tetrahedral meshing parameters.
#include "Dgb/dgb_attr.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_arbmesh.h"
#include "Dgb/dgb_attr_items.h"
#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_loads.h"
#include "Dgb/dgb_subdiv.h"

namespace {

using namespace dgb_grid;

// ---------------------------------------------------------------------------
// Coordinate system

DGB_CHOICE(cs_type, "cartesian", "cylindrical", "spherical");
// The name given here returns with _args in the item table: cs_vec becomes cs_vec_args in the
// toggles of row 6.
DGB_CHOICE(cs_vec, "Use Local Axes", "Use Rotations");
// A text field takes its default as the address of a char pointer, so the text needs a pointer
// variable beside it.
char cs_name_text[] = "Global Cartesian";
char* cs_name_ptr = cs_name_text;

// A row of three "label field" pairs: labels in columns 1, 4, 7 and
// fields (two cells wide) in columns 2, 5, 8.
void xyz_row(std::vector<FacDialogItem>* items, int row, const char* const names[3],
             std::size_t offset) {
  // Needs three floats in a row from offset on. For i = 1 the label stands in column 4, the field
  // in column 5, bound to the second float.
  for (int i = 0; i < 3; ++i) {
    items->push_back(label(1 + 3 * i, row, 1, names[i]));
    items->push_back(float_field(2 + 3 * i, row, 2, offset + sizeof(float) * i, &zero_float));
  }
}

// Built once, before main, by a lambda called on the spot. The form below copies this pointer when
// it is initialised, so a table has to stand above its form; the other tables here follow the same
// pattern.
const std::vector<FacDialogItem>* cs_items = [] {
  static const char* const xyz[3] = {"x=", "y=", "z="};
  static const char* const th[3] = {"thxy=", "thyz=", "thzx="};
  std::vector<FacDialogItem> it;
  it.push_back(title(1, 1, 9, "LOCAL COORDINATE SYSTEM"));
  it.push_back(toggles(1, 2, 9, offsetof(DgbCoordSys, type), &zero_int, cs_type_args));
  it.push_back(label(1, 3, 4, "Coordinate System Name: "));
  it.push_back(text_field(5, 3, 5, offsetof(DgbCoordSys, name), &cs_name_ptr));
  it.push_back(title(1, 4, 9, "Local Coordinate System Origin"));
  xyz_row(&it, 5, xyz, offsetof(DgbCoordSys, origin));
  it.push_back(toggles(1, 6, 9, offsetof(DgbCoordSys, vec_rot), &zero_int, cs_vec_args));
  it.push_back(title(1, 7, 9, "Local x or r-axis wrt global Cartesian"));
  xyz_row(&it, 8, xyz, offsetof(DgbCoordSys, local));
  it.push_back(title(1, 9, 9, "Local y or theta-axis wrt global Cartesian"));
  // local holds both axes one after the other: floats 0 to 2 are the first, floats 3 to 5 the
  // second, hence the offset of three floats.
  xyz_row(&it, 10, xyz, offsetof(DgbCoordSys, local) + 3 * sizeof(float));
  it.push_back(title(1, 11, 9, "Rotations: positive angle from 1st to 2nd axis"));
  xyz_row(&it, 12, th, offsetof(DgbCoordSys, rot));
  return keep(std::move(it));
}();
DgbForm cs_form = form_of("Coordinate System", cs_items, 50, 10, DGB_PER_CALL);

// ---------------------------------------------------------------------------
// Rotation of a face coordinate system

struct Rotation {
  // Fields are bound by their offset in a record, so the bare float of DgbBlockingRotation is
  // wrapped in one and copied in and out.
  float angle;
};
const std::vector<FacDialogItem>* rot_items =
    keep({title(1, 1, 2, "ROTATE COORDINATE SYSTEM"), label(1, 2, 1, "rotation"),
          float_field(2, 2, 1, offsetof(Rotation, angle), &zero_float)});
DgbForm rot_form = form_of("ROTATE COORDINATE SYSTEM", rot_items, 50, 10);

// ---------------------------------------------------------------------------
// Cohesive surface

DGB_CHOICE(coh_type, "mat type 1 ", "mat type 2");
const std::vector<FacDialogItem>* coh_items = [] {
  std::vector<FacDialogItem> it = {
      title(1, 1, 3, "COHESIVE SURFACE DATA"),
      label(1, 2, 1, "Name:"),
      text_field(2, 2, 2, offsetof(dgbCohSurf, name), &none_ptr),
      toggles(1, 3, 3, offsetof(dgbCohSurf, mat_type), &zero_int, coh_type_args),
      label(1, 4, 1, "mat id"),
      int_field(2, 4, 2, offsetof(dgbCohSurf, mat_id), &zero_int)};
  // The float constants differ only in caption and offset, so a table drives them. A further
  // constant is one more line here, and it takes the next free row.
  struct {
    const char* text;
    std::size_t offset;
  } const rows[] = {{"sigma critical", offsetof(dgbCohSurf, sigma_crit)},
                    {"initial stiffness", offsetof(dgbCohSurf, initial_k)},
                    {"delta normal crit", offsetof(dgbCohSurf, delta_normal_crit)},
                    {"delta tangent crit", offsetof(dgbCohSurf, delta_tangent_crit)},
                    {"delta soft crit", offsetof(dgbCohSurf, delta_soft_crit)},
                    {"beta", offsetof(dgbCohSurf, beta)}};
  // Rows 1 to 4 are taken by the title, name, material type and material id; the six constants
  // fill rows 5 to 10. Counted from 0, the field of the first is item 7 and that of beta item 17.
  int row = 5;
  for (const auto& r : rows) {
    it.push_back(label(1, row, 1, r.text));
    it.push_back(float_field(2, row, 2, r.offset, &one_float));
    ++row;
  }
  return keep(std::move(it));
}();
DgbForm coh_form = form_of("Cohesive Surface", coh_items, 100, 50);

// ---------------------------------------------------------------------------
// Geometric property sets

DGB_CHOICE(gp_geo, "plane stress", "plane strain");
DGB_CHOICE(gp_conn, "share same node", "rivet", "rivet plus adhesive");

const std::vector<FacDialogItem>* gp_items = [] {
  using R = dgbGP;
  // Name, number of layers and layer number are built with show_args and not with the field
  // helpers: they are the shown-only values that gp_reset_shown puts back before each store.
  return keep({
      title(1, 1, 4, "GEOMETRIC PROPERTIES"),
      label(1, 2, 2, "geometry property name"),
      value(&facFieldWidgetClass, 3, 2, 1, offsetof(R, name), &unknown_ptr, show_args, 4),
      label(1, 3, 1, "number of layers"),
      value(&facIntFieldWidgetClass, 2, 3, 1, offsetof(R, num_layers), &zero_int, show_args, 4),
      label(3, 3, 1, "layer number"),
      value(&facIntFieldWidgetClass, 4, 3, 1, offsetof(R, layer_num), &zero_int, show_args, 4),
      title(1, 4, 4, "Single Layer Information"),
      toggles(2, 5, 2, offsetof(R, geo_type), &zero_int, gp_geo_args),
      label(1, 6, 2, "layer thickness"),
      float_field(3, 6, 1, offsetof(R, thick), &zero_float),
      label(1, 7, 2, "eccentricity"),
      float_field(3, 7, 1, offsetof(R, lay_offset), &zero_float),
      label(1, 8, 2, "material property name"),
      text_field(3, 8, 1, offsetof(R, mp_name), &unknown_ptr),
      title(1, 10, 4, "(CONNECT TO LOWER LAYER BASED ON ECCETRICITY)"),
      toggles(1, 11, 4, offsetof(R, conn_low_layer), &zero_int, gp_conn_args),
      label(2, 12, 2, "rivet property name"),
      text_field(4, 12, 1, offsetof(R, low_rp_name), &unknown_ptr),
      label(2, 13, 2, "adhesive property name (unit area)"),
      text_field(4, 13, 1, offsetof(R, low_adh_name), &unknown_ptr),
      label(1, 14, 3, "distance from orientated parallel edge to first rivet row"),
      float_field(4, 14, 1, offsetof(R, dist_paral), &zero_float),
      label(1, 15, 3, "distance from orientated perpendicular edge to first rivet row"),
      float_field(4, 15, 1, offsetof(R, dist_perpen), &zero_float),
      label(1, 16, 1, "number of rivet rows"),
      int_field(2, 16, 1, offsetof(R, num_rivet_rows), &zero_int),
      label(3, 16, 1, "row spacing"),
      float_field(4, 16, 1, offsetof(R, space_row), &zero_float),
      label(1, 17, 1, "rivets in each row"),
      int_field(2, 17, 1, offsetof(R, rivets_each_row), &zero_int),
      label(3, 17, 1, "column spacing"),
      float_field(4, 17, 1, offsetof(R, space_column), &zero_float),
  });
}();

// Codes that end the dialog: the handlers pass them to dgb_form_end and DgbBlockingGP compares the
// result of the loop with them.
enum { GP_ACCEPT = 1, GP_CANCEL = 2 };
// Positions in gp_buttons and in gp_run.sensitive, not end codes, although the numbers are the
// same.
enum { GP_PREV = 1, GP_NEXT = 2 };
// Declared ahead because of a cycle: the button table needs the handlers, the form needs the
// table, and the handlers need the form.
void gp_accept(Widget, XtPointer, int);
void gp_prev(Widget, XtPointer, int);
void gp_next(Widget, XtPointer, int);
void gp_cancel(Widget, XtPointer, int);
// The order is fixed by GP_PREV and GP_NEXT, which index this table. The count of four is repeated
// in gp_form, in gp_run.sensitive and in DgbGPButtonSensitive.
const FacButtonItem gp_buttons[] = {{"Accept", gp_accept, nullptr},
                                    {"Prev Layer", gp_prev, nullptr},
                                    {"Next Layer", gp_next, nullptr},
                                    {"Cancel", gp_cancel, nullptr}};
DgbForm gp_form = form_of("GEOMETRIC PROPERTIES", gp_items, 50, 50, DGB_PERSISTENT, gp_buttons, 4);

// The layer shown, the number of layers and the pager of the current call.
struct GpRun {
  // Counted from 0, so the last layer is layers - 1.
  int layer = 0;
  int layers = 0;
  DgbGPPager pager = nullptr;
  // Working copy for paging. The caller's record is not written while the user pages, only on
  // Accept. The copy is a plain assignment, so text pointers in it are those of the caller's
  // record.
  dgbGP scratch{};
  bool sensitive[4] = {true, true, true, true};
} gp_run;

// The state is noted and journalled even when there is no dialog on the screen, so that gp_page
// can refuse a press in a headless run as well; only the widget call depends on a real dialog.
void gp_sensitive(int button, bool on) {
  gp_run.sensitive[button] = on;
  if (!gp_form.headless && gp_form.dialog) FacDialogButtonSensitivity(gp_form.dialog, button, on);
  dgb_journal(std::string("  ") + gp_buttons[button].name + (on ? " sensitive" : " insensitive"));
}

// With three layers, layer 0 allows Next only, layer 1 both and layer 2 Prev only; with a single
// layer both are off.
void gp_buttons_for_layer() {
  gp_sensitive(GP_PREV, gp_run.layer > 0);
  gp_sensitive(GP_NEXT, gp_run.layer < gp_run.layers - 1);
}

void gp_accept(Widget, XtPointer, int) { dgb_form_end(&gp_form, GP_ACCEPT); }
void gp_cancel(Widget, XtPointer, int) { dgb_form_end(&gp_form, GP_CANCEL); }

// Puts the shown-only values back as they were loaded before the dialog
// is read: what the user cannot edit is never taken from the dialog.
void gp_reset_shown(const dgbGP& loaded) {
  // A record without a name leaves the text of the name field as it stands.
  if (loaded.name) dgb_form_set_text(&gp_form, DGB_GP_NAME, loaded.name);
  dgb_form_set_text(&gp_form, DGB_GP_NUM_LAYERS, std::to_string(loaded.num_layers).c_str());
  dgb_form_set_text(&gp_form, DGB_GP_LAYER_NUM, std::to_string(loaded.layer_num).c_str());
}

// Changes the layer shown: the edits go to scratch, the pager exchanges the contents of scratch,
// and the dialog is loaded from it again. The caller's record is not stored to here.
void gp_page(int to) {
  // The direction picks the button: a target below the current layer means Prev, otherwise Next. A
  // press on an insensitive button is journalled and changes nothing.
  if (!gp_run.sensitive[to < gp_run.layer ? GP_PREV : GP_NEXT]) {
    dgb_journal("  button not sensitive");
    return;
  }
  if (to < 0 || to >= gp_run.layers) return;
  // Must come before the store, or text typed into a shown-only field would end up in scratch.
  gp_reset_shown(gp_run.scratch);
  dgb_form_store(&gp_form, &gp_run.scratch);
  gp_run.layer = to;
  gp_buttons_for_layer();
  // The pager receives scratch with the edits of the layer being left, together with the number of
  // the new one. What it leaves there is loaded next, so the store has to precede it and the load
  // has to follow. Without a pager the same values are shown again.
  if (gp_run.pager) gp_run.pager(&gp_run.scratch, to);
  dgb_form_load(&gp_form, &gp_run.scratch);
}
void gp_prev(Widget, XtPointer, int) { gp_page(gp_run.layer - 1); }
void gp_next(Widget, XtPointer, int) { gp_page(gp_run.layer + 1); }

// ---------------------------------------------------------------------------
// New geometric property set

const std::vector<FacDialogItem>* new_gp_items =
    keep({title(1, 1, 2, "NEW GEOMETRIC PROPERTY SET"), label(1, 2, 1, "geometry property name"),
          text_field(2, 2, 1, offsetof(dgbNewGP, name), &unknown_ptr),
          label(1, 3, 1, "number of layers"),
          int_field(2, 3, 1, offsetof(dgbNewGP, layers), &one_int)});
DgbForm new_gp_form = form_of("NEW GEOMETRIC PROPERTY SET", new_gp_items, 50, 50);

// ---------------------------------------------------------------------------
// Edge subdivision

DGB_CHOICE(sdv_opt, "by number ", "by length");
// The kalvern grading, the centre bias and the ANSYS-style geometric bias
// of the subdivision page.
DGB_CHOICE(sdv_bias, "kalvern style", "center bias", "ansys style");
// Has its own variable because the fields beside it start from the shared one_int.
int sdv_segments_default = 4;

const std::vector<FacDialogItem>* sdv_items = [] {
  using R = DgbSubDiv;
  // The rows of o and dashes are plain labels used as pictures; L1 and L2 in them are the segments
  // that the captions of rows 7 and 8 refer to.
  return keep({
      title(1, 1, 3, "EDGE SUBDIVISION DATA"),
      label(1, 2, 1, "Subdivide:"),
      toggles(2, 2, 2, offsetof(R, sdv_opt), &one_int, sdv_opt_args),
      label(1, 3, 3, "o----L1----o------o-----o-L2-o"),
      label(1, 4, 3, "o------o----o--oL1o----o--L2--o"),
      toggles(1, 5, 3, offsetof(R, bias), &zero_int, sdv_bias_args),
      label(1, 6, 2, "number of subdivisions"),
      int_field(3, 6, 1, offsetof(R, n_sdv), &sdv_segments_default),
      label(1, 7, 2, "first segment (L1)"),
      int_field(3, 7, 1, offsetof(R, ratio_first), &one_int),
      label(1, 8, 2, "last segment (L2)"),
      int_field(3, 8, 1, offsetof(R, ratio_last), &one_int),
      label(1, 9, 3, "o------o------o------o------o"),
      label(1, 10, 2, "actual length of subdivisions"),
      float_field(3, 10, 1, offsetof(R, len_sdv), &one_float),
  });
}();
DgbForm sdv_form = form_of("EDGE SUBDIVISION DATA", sdv_items, 100, 50);

// ---------------------------------------------------------------------------
// Surface meshing parameters

DGB_CHOICE(arb_tris, "all quadrilaterals", "all triangles");
DGB_FLAG(arb_corners, "points at quad corners");
DGB_FLAG(arb_angle, "compute angles in cartesian space");
DGB_FLAG(arb_tips, "generate templates at crack tips");
// The texts stand in the order of the record's values: planar_space 0 is the parametric space, 1
// the planar one.
DGB_CHOICE(arb_space, "parametric space", "planar space");
// Starting values for the three factors that do not use the shared one_float.
float arb_bdry_default = 0.8f;
float arb_quad_default = 1.5f;
float arb_polygon_default = 2.0f;

// The order is tied to the DGB_ARB_ numbers, which count every item from 0, titles and labels
// included: title, toggles, title and label come first, so the refinement field is item 4. An item
// put in between shifts all numbers after it.
const std::vector<FacDialogItem>* arb_items = [] {
  using R = DgbArbMesh;
  return keep({
      title(1, 1, 3, "ARBITRARY REGION MESH GENERATION"),
      toggles(1, 2, 3, offsetof(R, all_tris), &one_int, arb_tris_args),
      title(1, 3, 3, "Quadtree Parameters For Internal Nodes"),
      label(1, 4, 2, "refinement factor (mesh transitioning)"),
      float_field(3, 4, 1, offsetof(R, ref_factor), &one_float),
      label(1, 5, 2, "boundary factor (nodes near boundaries)"),
      float_field(3, 5, 1, offsetof(R, bdry_factor), &arb_bdry_default),
      toggles(2, 6, 2, offsetof(R, at_corners), &one_int, arb_corners_args),
      title(1, 7, 3, "Quadrilateral Element Merging Parameters"),
      label(1, 8, 2, "mixed-mesh cutoff"),
      float_field(3, 8, 1, offsetof(R, quad_cutoff), &arb_quad_default),
      label(1, 9, 2, "polygon merge cutoff"),
      float_field(3, 9, 1, offsetof(R, polygon_cutoff), &arb_polygon_default),
      toggles(2, 10, 2, offsetof(R, angle_in_cart), &one_int, arb_angle_args),
      toggles(2, 11, 2, offsetof(R, tip_templates), &zero_int, arb_tips_args),
      label(1, 12, 2, "number of half template layers (1, 2, or 3)"),
      int_field(3, 12, 1, offsetof(R, template_layers), &one_int),
      toggles(1, 13, 3, offsetof(R, planar_space), &zero_int, arb_space_args),
  });
}();
DgbForm arb_form = form_of("ARBITRARY REGION MESH GENERATION", arb_items, 50, 50);

// ---------------------------------------------------------------------------
// Tetrahedral meshing

float tet_default = 0.5f;
// Row 2 stays empty. The title is item 0 and the label item 1, which makes the factor item 2.
const std::vector<FacDialogItem>* tet_items =
    keep({title(1, 1, 2, "ARBITRARY REGION TET MESH GENERATION"),
          label(1, 3, 1, "transition refinement factor"),
          float_field(2, 3, 1, offsetof(dgbArbTetMesh, ref_factor), &tet_default)});
DgbForm tet_form = form_of("ARBITRARY REGION TET MESH GENERATION", tet_items, 50, 50);

// Nine significant digits are enough to read the same float back: 1.5f gives 1.5 and 0.1f gives
// 0.100000001.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

int DgbBlockingCoordSys(DgbCoordSys* rec) { return dgb_form_run(&cs_form, rec, 0); }

int DgbBlockingRotation(float* rot_ang) {
  // The form works on a local copy, so after Cancel the caller's angle is untouched.
  Rotation r{*rot_ang};
  if (!dgb_form_run(&rot_form, &r, 0)) return 0;
  *rot_ang = r.angle;
  return 1;
}

int DgbBlockingCohSurf(dgbCohSurf* rec) { return dgb_form_run(&coh_form, rec, 0); }

int DgbBlockingNewGP(dgbNewGP* rec) {
  if (!dgb_form_run(&new_gp_form, rec, 0)) return 0;
  // Applied after Accept only: an entry of 0 or -3 comes back as 1, while Cancel returns before
  // this line.
  if (rec->layers < 1) rec->layers = 1;
  return 1;
}

// Runs the paged dialog step by step instead of through dgb_form_run, since the page buttons must
// work while it is open. first is the layer shown at the start, counted from 0; pager may be null.
int DgbBlockingGP(dgbGP* rec, int first, int layers, DgbGPPager pager) {
  bool batch = false;
  if (!dgb_form_begin(&gp_form, &batch)) return 0;
  // The handlers get no record of their own and read everything from gp_run, so it is filled
  // before the loop starts.
  gp_run.layer = first;
  gp_run.layers = layers;
  gp_run.pager = pager;
  gp_run.scratch = *rec;
  dgb_form_show(&gp_form, rec);
  // gp_run.sensitive still holds the state of the previous call, so it is set anew for the first
  // layer of this one.
  gp_buttons_for_layer();
  const int code = dgb_form_loop(&gp_form, GP_CANCEL);
  // rec receives the layer on display at the time of Accept, which need not be the first one.
  // Edits of layers left earlier reached only scratch and the pager. After Cancel rec is not
  // stored to, but pager calls already made are not taken back.
  if (code == GP_ACCEPT) {
    gp_reset_shown(gp_run.scratch);
    dgb_form_store(&gp_form, rec);
  }
  dgb_form_hide(&gp_form);
  // The callback belongs to this call alone and is not kept for the next.
  gp_run.pager = nullptr;
  return code == GP_ACCEPT ? 1 : 0;
}

// Tells the state left by the latest dialog, also after it has closed; before the first one all
// four buttons count as sensitive. Numbers outside 0 to 3 give 0.
int DgbGPButtonSensitive(int button) {
  return button >= 0 && button < 4 && gp_run.sensitive[button] ? 1 : 0;
}

int DgbBlockingSubDiv(DgbSubDiv* rec) { return dgb_form_run(&sdv_form, rec, 0); }

int DgbBlockingArbMesh(DgbArbMesh* rec) {
  // The hidden flag is no item of the dialog: kept as it was.
  const int auto_mesh = rec->auto_mesh;
  const int r = dgb_form_run(&arb_form, rec, 0);
  rec->auto_mesh = auto_mesh;
  return r;
}

// Each value is paired with its item number, because titles and toggles between the fields leave
// no regular step: at_corners is item 7, quad_cutoff item 10. Accept with a null rec queues only
// the button.
void DgbSetArbMeshAnswer(int accept, const DgbArbMesh* rec) {
  if (accept && rec != nullptr) {
    const std::pair<int, std::string> v[10] = {
        {DGB_ARB_ALL_TRIS, std::to_string(rec->all_tris)},
        {DGB_ARB_REF_FACTOR, number(rec->ref_factor)},
        {DGB_ARB_BDRY_FACTOR, number(rec->bdry_factor)},
        {DGB_ARB_AT_CORNERS, std::to_string(rec->at_corners)},
        {DGB_ARB_QUAD_CUTOFF, number(rec->quad_cutoff)},
        {DGB_ARB_POLYGON_CUTOFF, number(rec->polygon_cutoff)},
        {DGB_ARB_ANGLE_IN_CART, std::to_string(rec->angle_in_cart)},
        {DGB_ARB_TIP_TEMPLATES, std::to_string(rec->tip_templates)},
        {DGB_ARB_TEMPLATE_LAYERS, std::to_string(rec->template_layers)},
        {DGB_ARB_PLANAR_SPACE, std::to_string(rec->planar_space)}};
    for (const auto& [item, text] : v) DgbAnswerItem(item, text.c_str());
  }
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbArbMeshCount() { return arb_form.shown; }

// The factor is the only member of the record and has its own item, so nothing needs saving around
// the run as auto_mesh does above.
int DgbBlockingArbTetMesh(dgbArbTetMesh* rec) { return dgb_form_run(&tet_form, rec, 0); }
