// The parameter dialog of the unstructured surface mesher.
#include "Dgb/dgb_arbmesh.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"

namespace {

// The items take their defaults by address, so these are variables and not literals. All integer
// fields share one and all float fields the other: a new value here reaches every field of that
// kind.
int int_default = 0;
float float_default = 1.0f;

// Expands to two items on one row, the label in column 1 and its field in column 2. Only the
// second is bound to the record; field must name an int member, as offsetof carries no type to
// check.
#define ARB_INT(row, label, field)                                                           \
  {1, row, 1, 1, label, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},                \
      {2, row, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbArbMesh, field), &int_default, \
       dgb_field5_args, 3}
#define ARB_FLOAT(row, label, field)                                                \
  {1, row, 1, 1, label, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},       \
      {2, row, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbArbMesh, field),    \
       &float_default, dgb_field5_args, 3}

// Item 0 the title; the field of parameter k (0 .. 9) is item 2 + 2k.
const FacDialogItem arb_items[] = {
    {1, 1, 2, 1, "MESHING PARAMETERS", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    ARB_INT(2, "all triangles (1) / quadrilaterals (0)", all_tris),
    ARB_FLOAT(3, "quadtree refinement factor", ref_factor),
    ARB_FLOAT(4, "quadtree boundary factor", bdry_factor),
    ARB_INT(5, "points at cell corners", at_corners),
    ARB_FLOAT(6, "mixed mesh cutoff", quad_cutoff),
    ARB_FLOAT(7, "polygon merge cutoff", polygon_cutoff),
    ARB_INT(8, "angles in cartesian space", angle_in_cart),
    ARB_INT(9, "crack tip templates", tip_templates),
    ARB_INT(10, "template layers (1 .. 3)", template_layers),
    ARB_INT(11, "planar space (1) / parametric (0)", planar_space),
};
#undef ARB_INT
#undef ARB_FLOAT
// The item count follows the array, but the ten values and the loop in DgbSetArbMeshAnswer do not.
DgbForm arb_form = dgb_form("Meshing Parameters", arb_items,
                            int(sizeof arb_items / sizeof arb_items[0]), 100, 50);

// Nine significant digits are enough to read the same float back: 0.8f becomes 0.800000012.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

int DgbBlockingArbMesh(DgbArbMesh* rec) {
  // The hidden flag is no item of the dialog: kept as it was.
  const int auto_mesh = rec->auto_mesh;
  const int r = dgb_form_run(&arb_form, rec, 0);
  rec->auto_mesh = auto_mesh;
  return r;
}

// Accept with a null rec queues the button alone, without any field texts.
void DgbSetArbMeshAnswer(int accept, const DgbArbMesh* rec) {
  if (accept && rec != nullptr) {
    const std::string v[10] = {std::to_string(rec->all_tris),     number(rec->ref_factor),
                               number(rec->bdry_factor),          std::to_string(rec->at_corners),
                               number(rec->quad_cutoff),          number(rec->polygon_cutoff),
                               std::to_string(rec->angle_in_cart), std::to_string(rec->tip_templates),
                               std::to_string(rec->template_layers),
                               std::to_string(rec->planar_space)};
    // v must keep the order of arb_items, since only the position picks the item: k = 3 gives item
    // 8, the field of at_corners.
    for (int k = 0; k < 10; ++k) DgbAnswerItem(2 + 2 * k, v[k].c_str());
  }
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbArbMeshCount() { return arb_form.shown; }
