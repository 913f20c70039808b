#pragma once
// Material property sets as the material dialogs edit them, and the
// dialogs. A material's kind (mat_type) selects one of four sub-records:
// 0 elastic isotropic (le_iso), 1 elastic-plastic isotropic (ep_iso),
// 2 elastic orthotropic (le_ortho), 3 elastic-plastic orthotropic
// (ep_ortho). Each sub-record holds its reference row (ref_mat) and a
// temperature table of rows of the same layout; the dialogs edit the
// reference row (and the orthotropic coordinate system) only and leave
// num_temp and temp_data as they found them.
#include <string>

// Most temperature rows a material holds.
constexpr int DGB_MAX_TEMP_ROWS = 20;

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
  int cs_num;  // material coordinate system, 0 the global Cartesian one
  int num_temp;
  dgbLEOrthoMat* temp_data;
} dgbLEOrtho;
typedef struct _dgbEPOrtho {
  dgbEPOrthoMat ref_mat;
  int cs_num;
  int num_temp;
  dgbEPOrthoMat* temp_data;
} dgbEPOrtho;

typedef struct _dgbMP {
  char* name;
  int id;  // material number, from 1
  int mat_type;
  dgbLEIso le_iso;
  dgbEPIso ep_iso;
  dgbLEOrtho le_ortho;
  dgbEPOrtho ep_ortho;
} DgbMP;
typedef DgbMP dgbMP;

// The name and kind of a new material: 1 when one of the four kind
// buttons was pressed (name and mat_type stored, nothing else touched),
// 0 on "Cancel" (record unchanged).
int DgbBlockingAddMP(DgbMP* rec);
// The property dialog of the record's kind with its sub-record; 0 without
// a dialog when mat_type is not 0 to 3.
int DgbBlockingEditMP(DgbMP* rec);
// The four property dialogs: 1 after "Accept" (reference row and, for the
// orthotropic kinds, cs_num stored), 0 after "Cancel" (sub-record
// unchanged). "Temperature" changes nothing.
int DgbBlockingLE_ISO(dgbLEIso* rec);
int DgbBlockingEP_ISO(dgbEPIso* rec);
int DgbBlockingLE_ORTHO(dgbLEOrtho* rec);
int DgbBlockingEP_ORTHO(dgbEPOrtho* rec);

// Items of the orthotropic dialogs' "material coordinates" button (a
// queued answer on it presses it in a headless run).
enum { DGB_LE_ORTHO_CS_BUTTON = 34, DGB_EP_ORTHO_CS_BUTTON = 42 };

// The coordinate-system table as the orthotropic dialogs see it, installed
// by the program: choose opens the list of systems and answers the chosen
// system's number and name, or -1 when the list was left without a
// choice; name_of answers the name of a system, false when no system has
// that number.
typedef int (*DgbCSChooseProc)(std::string* name);
typedef bool (*DgbCSNameProc)(int cs_num, std::string* name);
void DgbSetMaterialCSProcs(DgbCSChooseProc choose, DgbCSNameProc name_of);
