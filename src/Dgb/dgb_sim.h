#pragma once
// The dialogs of the simulation attribute pages: materials (with their
// temperature rows), springs and data tables (cohesive surfaces and
// geometric property sets: dgb_attr.h). Each answers 1 on Accept (the
// record holds the edited values; texts belong to the dialog until its next
// run) and 0 on Cancel (the record as it was). Queued answers: dgb_hook.h.

#include "Dgb/dgb_attr.h"

// Most temperature rows a material dialog holds.
constexpr int DGB_MAX_TEMP_ROWS = 20;

// A data table: up to 12 pairs of stress (force) and strain (displacement).
typedef struct _dgbSpdSheet {
  char* name;
  int num_vals;
  float stress[12];
  float strain[12];
} dgbSpdSheet;
// Items: 1 name, 3 number of pairs, then for pair i (0-based) the stress
// at 5 + 3 i and the strain at 6 + 3 i.
int DgbBlockingSpdSheet(dgbSpdSheet* rec);

// A spring property: a rigid link (elem_type 0) or a generalized spring
// (1) with one law and one data table per local degree of freedom.
typedef struct _dgbSpring {
  char* name;
  int elem_type;
  float rg_scale;
  int spring_type[6];
  char* table_name[6];
} dgbSpring;
// Items: 1 name, 3 element kind, 5 element scale factor, then for degree
// of freedom i the law at 7 + 3 i and the data table name at 8 + 3 i.
int DgbBlockingSpring(dgbSpring* rec);

// The name and kind of a new material (items 1 name, 3 kind 0..3).
typedef struct _dgbNewMP {
  char* name;
  int mat_type;
} dgbNewMP;
int DgbBlockingAddMP(dgbNewMP* rec);

typedef struct _dgbLEIsoMat {
  float young_modulus, poisson_ratio, fracture_toughness, density, alpha11, therm_cond11,
      spec_heat, ref_temp;
} dgbLEIsoMat;
typedef struct _dgbEPIsoMat {
  float young_modulus, poisson_ratio, sigma_eff;
  char* harden_name;
  float kIc, CTOAc, CTOAc_Init, density, alpha11, therm_cond11, spec_heat, ref_temp;
} dgbEPIsoMat;
typedef struct _dgbLEOrthoMat {
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, kIc1, kIc2, density, alpha11, alpha22,
      alpha33, therm_cond11, therm_cond22, therm_cond33, spec_heat, enthalpy, ref_temp;
} dgbLEOrthoMat;
typedef struct _dgbEPOrthoMat {
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, sigma_eff;
  char* harden_name;
  float kIc1, kIc2, CTOAc1, CTOAc2, density, alpha11, alpha22, alpha33, therm_cond11,
      therm_cond22, therm_cond33, spec_heat, enthalpy, ref_temp;
} dgbEPOrthoMat;

typedef struct _dgbLEIso {
  dgbLEIsoMat ref_mat;
  int num_temp;
  dgbLEIsoMat* temp_data;
} dgbLEIso;
typedef struct _dgbEPIso {
  dgbEPIsoMat ref_mat;
  int num_temp;
  dgbEPIsoMat* temp_data;
} dgbEPIso;
typedef struct _dgbLEOrtho {
  dgbLEOrthoMat ref_mat;
  int cs_num;
  int num_temp;
  dgbLEOrthoMat* temp_data;
} dgbLEOrtho;
typedef struct _dgbEPOrtho {
  dgbEPOrthoMat ref_mat;
  int cs_num;
  int num_temp;
  dgbEPOrthoMat* temp_data;
} dgbEPOrtho;

// A material: its name, shown number and kind (0 linear-elastic
// isotropic, 1 elastic-plastic isotropic, 2 linear-elastic orthotropic,
// 3 elastic-plastic orthotropic); only the sub-record of the kind is used.
// temp_data holds DGB_MAX_TEMP_ROWS rows.
typedef struct _dgbMP {
  char* name;
  int id;
  int mat_type;
  dgbLEIso le_iso;
  dgbEPIso ep_iso;
  dgbLEOrtho le_ortho;
  dgbEPOrtho ep_ortho;
} dgbMP;
// The dialog of the record's kind: item 1 the name, item 3 the number of
// temperature rows (0..20; rows beyond it are dropped), item 5 the
// coordinate system of the orthotropic kinds (the shown number of the
// isotropic ones), then the reference row's
// fields in record order at 7, 9, ...
int DgbBlockingEditMP(dgbMP* rec);
// The item of the reference row's k-th field (from 0) in DgbBlockingEditMP.
inline int DgbEditMPField(int k) { return 7 + 2 * k; }
