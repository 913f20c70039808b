// The coordinate-system and rotation dialogs, as columns of labelled fields.
#include "Dgb/dgb_loads.h"

#include <cstddef>
#include <vector>

#include "Dgb/dgb_column.h"

namespace {

using namespace dgb_column;

#define F(rec, field, label, kind) DGB_FIELD(rec, field, label, kind)

const std::vector<FacDialogItem> cs_items = [] {
  std::vector<Field> f = {F(DgbCoordSys, name, "name", TEXT),
                          F(DgbCoordSys, type, "cartesian 0 / cylindrical 1 / spherical 2", INT)};
  static const char* const origin[3] = {"origin x", "origin y", "origin z"};
  static const char* const axes[6] = {"x axis x", "x axis y", "x axis z",
                                      "y axis x", "y axis y", "y axis z"};
  static const char* const rot[3] = {"thxy", "thyz", "thzx"};
  // The offsets step through the float array by hand: i = 2 gives the address of origin[2],
  // labelled "origin z", so label order must follow array order.
  for (int i = 0; i < 3; ++i)
    f.push_back({origin[i], FLOAT, int(offsetof(DgbCoordSys, origin) + sizeof(float) * i)});
  // Both axes lie end to end in local: i = 4 is "y axis y", stored in local[4].
  for (int i = 0; i < 6; ++i)
    f.push_back({axes[i], FLOAT, int(offsetof(DgbCoordSys, local) + sizeof(float) * i)});
  for (int i = 0; i < 3; ++i)
    f.push_back({rot[i], FLOAT, int(offsetof(DgbCoordSys, rot) + sizeof(float) * i)});
  f.push_back(F(DgbCoordSys, vec_rot, "Use Local Axes 0 / Use Rotations 1", INT));
  return column(f);
}();
DgbForm cs_form = make_form("Coordinate System", &cs_items);

struct Rotation {
  float rot_ang;
};
const std::vector<FacDialogItem> rot_items = column({F(Rotation, rot_ang, "rotation", FLOAT)});
DgbForm rot_form = make_form("ROTATE COORDINATE SYSTEM", &rot_items);

#undef F

}  // namespace

// A batch run also gives 0, so callers can't tell it from Cancel.
int DgbBlockingCoordSys(DgbCoordSys* rec) { return dgb_form_run(&cs_form, rec, 0); }
int DgbBlockingRotation(float* rot_ang) {
  // The form reaches values by their offset in a record, so the angle is wrapped in one. Working
  // on a copy also leaves *rot_ang alone on Cancel.
  Rotation r{*rot_ang};
  if (!dgb_form_run(&rot_form, &r, 0)) return 0;
  *rot_ang = r.rot_ang;
  return 1;
}
