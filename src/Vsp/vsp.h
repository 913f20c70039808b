#pragma once
// The view specification: a double-precision view state per graphics
// window and the 21 view operations that turn one signed amount into a
// camera change for TdgCamera.
#include "Tdg/tdg.h"

typedef struct {
  double x, y, z;
} DVertex;

typedef struct {
  DVertex cam;        // eye position
  DVertex ref;        // look-at point
  DVertex up;         // up direction (unit after a rotating operation)
  DVertex ObjCenter;  // centre of the object rotations
  double front;       // eye to front clipping plane
  double back;        // eye to back clipping plane
  double fov;         // field of view, degrees
} VspState;
typedef VspState* VspHandle;

// Operation codes 0..20: 0-5 object, 6-11 screen, 12-17 walk, 18-20
// front/back/zoom. vsp_labels[code] is the panel label of each.
typedef int VspUpdateType;
extern const char* const vsp_labels[21];

typedef enum {
  VspNONE = 0,
  VspPlusX = 1,
  VspPlusY = 2,
  VspPlusZ = 3,
  VspMinusX = 4,
  VspMinusY = 5,
  VspMinusZ = 6
} VspPlaneView;

typedef struct {
  int in_plane;  // a VspPlaneView
} VspOpt;

// Starting view of a window (same layout as the drawing area's FacTdgView).
typedef struct {
  float center[3];
  float half_space;
  float pers_angle;  // degrees
} VspSetupData;

VspHandle VspInit(const float center[3], double half_space, double pers_angle,
                  TdgCameraAtts* camera_spec, unsigned* camera_flags);
void VspReset(VspHandle view, const float center[3], double half_space, double pers_angle,
              TdgCameraAtts* camera_spec, unsigned* camera_flags);
// Applies one operation; a null view or a code above 20 ends the program
// with status 1 after a message on standard output.
void VspViewSpec(VspHandle view, VspUpdateType update, double amount,
                 TdgCameraAtts* camera_spec, unsigned* camera_flags);
// Copies the flagged camera fields (cam, ref, front, back, up) into the state.
void VspSetView(VspHandle view, const TdgCameraAtts* camera_spec, unsigned camera_flags);
void VspFreeHandle(VspHandle handle);

void VspSetTranMagFac(const float* new_fac);
void VspGetTranMagFac(float* cur_fac);
void VspSetRotMagFac(const float* new_fac);
void VspGetRotMagFac(float* cur_fac);

// The plane-view dialog "VSP_OPT": 1 when confirmed, 0 when cancelled.
int VspBlockingOption(VspOpt* vsp_opt);
