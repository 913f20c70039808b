#pragma once
// Coordinate systems and material properties of the global attribute
// tables: the current records, their defaults, their file forms and the
// conversion of the records of older model files.
#include <cstdio>

typedef struct _csHandle {
  int type;        // kind of coordinate system
  float origin[3];
  float local[6];  // two axis vectors
  float rot[3];    // rotation values
  int vec_rot;     // rotation switch
} csHandle;

// The coordinate system of model files up to version 2.2.
struct gasCoordSys_v2_2 {
  char name[32];
  int type;
  float origin[3];
  float local[6];
};

typedef struct _mpHandle {
  int mat_type;
  float E11, E22, E33;
  float G12, G23, G31;
  float v12, v23, v13;
  float sigma_eff;
  int harden_num;
  float kIc1, kIc2;
  float CTOAc1, CTOAc2, CTOAc1_Init, CTOAc2_Init;
  float density;
  float alpha11, alpha22, alpha33;
  float therm_cond11, therm_cond22, therm_cond33;
  float spec_heat;
  float enthalpy;
  float ref_temp;
  int ref_mat;
  int cs_num;  // the coordinate system of an anisotropic material
} mpHandle;

// The material of model files of version 2.2: no cs_num.
struct gasMatProps_v2_2 {
  char name[32];
  int mat_type;
  float E11, E22, E33;
  float G12, G23, G31;
  float v12, v23, v13;
  float sigma_eff;
  int harden_num;
  float kIc1, kIc2;
  float CTOAc1, CTOAc2, CTOAc1_Init, CTOAc2_Init;
  float density;
  float alpha11, alpha22, alpha33;
  float therm_cond11, therm_cond22, therm_cond33;
  float spec_heat;
  float enthalpy;
  float ref_temp;
  int ref_mat;
};

// The material of model files of version 2.1.
struct gasMatProps_v2_1 {
  char name[32];
  int mat_type;
  float E11, E22, E33;
  float G12, G23, G31;
  float v12, v23, v13;
  float sigma_eff;
  int harden_num;
  float kIc1, kIc2;
  float CTOAc1, CTOAc2, CTOAc1_Init, CTOAc2_Init;
  float density;
  float alpha11;
  float ref_temp;
  int ref_mat;
};

// A new coordinate system with every field 0.
void csInit(csHandle** cs);
// A new coordinate system from an old one: type, origin and local taken,
// rot and vec_rot 0 (the name stays with the table).
void csUpdate(gasCoordSys_v2_2* old_cs, csHandle** cs);
void csFree(csHandle* cs);  // null is ignored

// A new material with the default properties (E11 29e6, G12 11e6, v12
// 0.32, sigma_eff 36000, kIc1 100, density 7860, alpha 1.3e-7, thermal
// conductivity 1.4e-4, spec_heat 40.5, ref_temp 70, everything else 0).
void mpInit(mpHandle** mp);
// A new material from a version 2.2 one: every field taken, cs_num 0.
void mp2Update(gasMatProps_v2_2* old_mp, mpHandle** mp);
// A new material from a version 2.1 one: mat_type .. density taken, the
// three expansion coefficients all the old alpha11, thermal conductivities,
// specific heat and enthalpy 0, ref_temp 70, ref_mat and cs_num 0.
void mp1Update(gasMatProps_v2_1* old_mp, mpHandle** mp);
void mpFree(mpHandle* mp);  // null is ignored

// Writers: binary when ascii is 0, one value per line otherwise. 1 on
// success, 0 on an output error (with a message).
int csWrite(FILE* fp, int ascii, csHandle* cs);
int mpWrite(FILE* fp, int ascii, mpHandle* mp);

// Readers: a new record in *cs / *mp and 1 on success. 0 when the header is
// missing or foreign or the file ends early; then *cs / *mp is null and a
// message names the problem.
int csRead(FILE* fp, int ascii, csHandle** cs);
int mpRead(FILE* fp, int ascii, mpHandle** mp);
