// The dialogs of the simulation attribute pages. Each is a column of
// labelled fields built from a field list: item 2 k is the label and
// item 2 k + 1 the field of the k-th field (the data-table and spring
// dialogs add rows of their own after the first fields).
#include "Dgb/dgb_sim.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Dgb/dgb_column.h"

namespace {

using namespace dgb_column;

// Builds the attribute dialogs from field lists instead of hand-written item tables: each entry
// names a struct member, its label and its kind, and column turns the list into items. Each item
// vector is defined before the form that takes its address. The public functions run the matching
// form on the caller's record and, after an accept, force counts and kinds into their valid range.
// Materials share one record type but have four forms, picked by mat_type.
#define F(rec, field, label, kind) DGB_FIELD(rec, field, label, kind)

// Data table.
const std::vector<FacDialogItem> sheet_items = [] {
  // The pairs start on row 3, below the two fields of the column. The 12 must match the lengths of
  // stress and strain in the record.
  std::vector<FacDialogItem> items = column({F(dgbSpdSheet, name, "name", TEXT),
                                             F(dgbSpdSheet, num_vals, "number of pairs", INT)});
  for (int i = 0; i < 12; ++i) {
    add_label(&items, 1, 3 + i, "stress / strain");
    // Column 2 takes the stress and column 3 the strain of the same pair; for i = 2 both offsets
    // lie two floats past the start of their arrays.
    add_field(&items, 2, 3 + i, FLOAT, int(offsetof(dgbSpdSheet, stress) + sizeof(float) * i));
    add_field(&items, 3, 3 + i, FLOAT, int(offsetof(dgbSpdSheet, strain) + sizeof(float) * i));
  }
  return items;
}();
DgbForm sheet_form = make_form("Data Table", &sheet_items);

// Spring.
const std::vector<FacDialogItem> spring_items = [] {
  // Three column fields come first, so the degrees of freedom start on row 4. Each row holds the
  // behaviour number in column 2 and the data-table name in column 3.
  std::vector<FacDialogItem> items =
      column({F(dgbSpring, name, "name", TEXT), F(dgbSpring, elem_type, "element type", INT),
              F(dgbSpring, rg_scale, "element scale factor", FLOAT)});
  const char* dof[6] = {"x translation", "y translation", "z translation",
                        "x rotation",    "y rotation",    "z rotation"};
  for (int i = 0; i < 6; ++i) {
    add_label(&items, 1, 4 + i, dof[i]);
    // Array elements are reached by adding i times the element size, int here and char* for the
    // names, so the kind given to add_field must agree with the element type.
    add_field(&items, 2, 4 + i, INT, int(offsetof(dgbSpring, spring_type) + sizeof(int) * i));
    add_field(&items, 3, 4 + i, TEXT, int(offsetof(dgbSpring, table_name) + sizeof(char*) * i));
  }
  return items;
}();
DgbForm spring_form = make_form("Spring Property", &spring_items);

// New material.
const std::vector<FacDialogItem> new_mp_items =
    column({F(dgbNewMP, name, "name", TEXT), F(dgbNewMP, mat_type, "material type", INT)});
DgbForm new_mp_form = make_form("New Material Properties", &new_mp_items);

// Material, one form per kind.
template <class Sub>
std::vector<FacDialogItem> mp_column(int sub_offset, int num_temp_offset, int fifth_offset,
                                     const std::vector<Field>& ref_fields) {
  // The three rows that every material form starts with. The third has no label, and its meaning
  // depends on the caller's offset: id for the isotropic kinds, cs_num for the orthotropic ones.
  std::vector<Field> all = {F(dgbMP, name, "name", TEXT),
                            {"temperature rows", INT, num_temp_offset},
                            {"", INT, fifth_offset}};
  for (Field f : ref_fields) {
    // The listed offsets count from the start of the reference material, but the form works on the
    // whole dgbMP. With ref_mat at byte 40, a member at byte 4 lands at 44.
    f.offset += sub_offset;
    all.push_back(f);
  }
  return column(all);
}

// Uses the member's own name as the label, so renaming a member also changes the text on the
// screen.
#define MPF(rec, field, kind) F(rec, field, #field, kind)

// The offsets given to mp_column must belong to the same sub-record as the member list, here
// le_iso and dgbLEIsoMat; a mismatch would compile and edit other bytes of the record.
const std::vector<FacDialogItem> le_iso_items = mp_column<dgbLEIso>(
    int(offsetof(dgbMP, le_iso.ref_mat)), int(offsetof(dgbMP, le_iso.num_temp)),
    int(offsetof(dgbMP, id)),
    {MPF(dgbLEIsoMat, young_modulus, FLOAT), MPF(dgbLEIsoMat, poisson_ratio, FLOAT),
     MPF(dgbLEIsoMat, fracture_toughness, FLOAT), MPF(dgbLEIsoMat, density, FLOAT),
     MPF(dgbLEIsoMat, alpha11, FLOAT), MPF(dgbLEIsoMat, therm_cond11, FLOAT),
     MPF(dgbLEIsoMat, spec_heat, FLOAT), MPF(dgbLEIsoMat, ref_temp, FLOAT)});
// harden_name is a text among floats; its kind has to be TEXT because the member's storage is
// handled according to the kind.
const std::vector<FacDialogItem> ep_iso_items = mp_column<dgbEPIso>(
    int(offsetof(dgbMP, ep_iso.ref_mat)), int(offsetof(dgbMP, ep_iso.num_temp)),
    int(offsetof(dgbMP, id)),
    {MPF(dgbEPIsoMat, young_modulus, FLOAT), MPF(dgbEPIsoMat, poisson_ratio, FLOAT),
     MPF(dgbEPIsoMat, sigma_eff, FLOAT), MPF(dgbEPIsoMat, harden_name, TEXT),
     MPF(dgbEPIsoMat, kIc, FLOAT), MPF(dgbEPIsoMat, CTOAc, FLOAT),
     MPF(dgbEPIsoMat, CTOAc_Init, FLOAT), MPF(dgbEPIsoMat, density, FLOAT),
     MPF(dgbEPIsoMat, alpha11, FLOAT), MPF(dgbEPIsoMat, therm_cond11, FLOAT),
     MPF(dgbEPIsoMat, spec_heat, FLOAT), MPF(dgbEPIsoMat, ref_temp, FLOAT)});
// The orthotropic lists give each direction its own member and pass cs_num as the third row.
const std::vector<FacDialogItem> le_ortho_items = mp_column<dgbLEOrtho>(
    int(offsetof(dgbMP, le_ortho.ref_mat)), int(offsetof(dgbMP, le_ortho.num_temp)),
    int(offsetof(dgbMP, le_ortho.cs_num)),
    {MPF(dgbLEOrthoMat, E11, FLOAT), MPF(dgbLEOrthoMat, E22, FLOAT),
     MPF(dgbLEOrthoMat, E33, FLOAT), MPF(dgbLEOrthoMat, G12, FLOAT),
     MPF(dgbLEOrthoMat, G23, FLOAT), MPF(dgbLEOrthoMat, G31, FLOAT),
     MPF(dgbLEOrthoMat, v12, FLOAT), MPF(dgbLEOrthoMat, v23, FLOAT),
     MPF(dgbLEOrthoMat, v13, FLOAT), MPF(dgbLEOrthoMat, kIc1, FLOAT),
     MPF(dgbLEOrthoMat, kIc2, FLOAT), MPF(dgbLEOrthoMat, density, FLOAT),
     MPF(dgbLEOrthoMat, alpha11, FLOAT), MPF(dgbLEOrthoMat, alpha22, FLOAT),
     MPF(dgbLEOrthoMat, alpha33, FLOAT), MPF(dgbLEOrthoMat, therm_cond11, FLOAT),
     MPF(dgbLEOrthoMat, therm_cond22, FLOAT), MPF(dgbLEOrthoMat, therm_cond33, FLOAT),
     MPF(dgbLEOrthoMat, spec_heat, FLOAT), MPF(dgbLEOrthoMat, enthalpy, FLOAT),
     MPF(dgbLEOrthoMat, ref_temp, FLOAT)});
const std::vector<FacDialogItem> ep_ortho_items = mp_column<dgbEPOrtho>(
    int(offsetof(dgbMP, ep_ortho.ref_mat)), int(offsetof(dgbMP, ep_ortho.num_temp)),
    int(offsetof(dgbMP, ep_ortho.cs_num)),
    {MPF(dgbEPOrthoMat, E11, FLOAT), MPF(dgbEPOrthoMat, E22, FLOAT),
     MPF(dgbEPOrthoMat, E33, FLOAT), MPF(dgbEPOrthoMat, G12, FLOAT),
     MPF(dgbEPOrthoMat, G23, FLOAT), MPF(dgbEPOrthoMat, G31, FLOAT),
     MPF(dgbEPOrthoMat, v12, FLOAT), MPF(dgbEPOrthoMat, v23, FLOAT),
     MPF(dgbEPOrthoMat, v13, FLOAT), MPF(dgbEPOrthoMat, sigma_eff, FLOAT),
     MPF(dgbEPOrthoMat, harden_name, TEXT), MPF(dgbEPOrthoMat, kIc1, FLOAT),
     MPF(dgbEPOrthoMat, kIc2, FLOAT), MPF(dgbEPOrthoMat, CTOAc1, FLOAT),
     MPF(dgbEPOrthoMat, CTOAc2, FLOAT), MPF(dgbEPOrthoMat, density, FLOAT),
     MPF(dgbEPOrthoMat, alpha11, FLOAT), MPF(dgbEPOrthoMat, alpha22, FLOAT),
     MPF(dgbEPOrthoMat, alpha33, FLOAT), MPF(dgbEPOrthoMat, therm_cond11, FLOAT),
     MPF(dgbEPOrthoMat, therm_cond22, FLOAT), MPF(dgbEPOrthoMat, therm_cond33, FLOAT),
     MPF(dgbEPOrthoMat, spec_heat, FLOAT), MPF(dgbEPOrthoMat, enthalpy, FLOAT),
     MPF(dgbEPOrthoMat, ref_temp, FLOAT)});

// Indexed by mat_type, so the order is fixed: 0 linear-elastic isotropic, 1 elastic-plastic
// isotropic, 2 linear-elastic orthotropic, 3 elastic-plastic orthotropic.
DgbForm mp_forms[4] = {make_form("Material Properties", &le_iso_items),
                       make_form("Material Properties", &ep_iso_items),
                       make_form("Material Properties", &le_ortho_items),
                       make_form("Material Properties", &ep_ortho_items)};

#undef MPF
#undef F

// Brings a typed row count into 0 to DGB_MAX_TEMP_ROWS; a negative one becomes 0.
int clamp_rows(int n) { return n < 0 ? 0 : n > DGB_MAX_TEMP_ROWS ? DGB_MAX_TEMP_ROWS : n; }

}  // namespace

int DgbBlockingSpdSheet(dgbSpdSheet* rec) {
  if (!dgb_form_run(&sheet_form, rec, 0)) return 0;
  // The count is typed freely and not derived from the filled pairs, so it is cut to the array
  // length: -1 becomes 0 and 15 becomes 12. A cancelled dialog skips this.
  if (rec->num_vals < 0) rec->num_vals = 0;
  if (rec->num_vals > 12) rec->num_vals = 12;
  return 1;
}

int DgbBlockingSpring(dgbSpring* rec) { return dgb_form_run(&spring_form, rec, 0); }

int DgbBlockingAddMP(dgbNewMP* rec) {
  if (!dgb_form_run(&new_mp_form, rec, 0)) return 0;
  // An unknown kind falls back to 0, so that an accepted record has a mat_type that
  // DgbBlockingEditMP can use as an index.
  if (rec->mat_type < 0 || rec->mat_type > 3) rec->mat_type = 0;
  return 1;
}

int DgbBlockingEditMP(dgbMP* rec) {
  // Checked before the form is chosen, since mat_type indexes the four forms; a value outside 0 to
  // 3 answers 0 without showing a dialog.
  if (rec->mat_type < 0 || rec->mat_type > 3) return 0;
  if (!dgb_form_run(&mp_forms[rec->mat_type], rec, 0)) return 0;
  // Limits the counts of all four kinds, not just the one that was edited, and only after an
  // accept.
  rec->le_iso.num_temp = clamp_rows(rec->le_iso.num_temp);
  rec->ep_iso.num_temp = clamp_rows(rec->ep_iso.num_temp);
  rec->le_ortho.num_temp = clamp_rows(rec->le_ortho.num_temp);
  rec->ep_ortho.num_temp = clamp_rows(rec->ep_ortho.num_temp);
  return 1;
}
