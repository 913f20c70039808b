#pragma once
// The instance and constraint records of FacPasteup.
#include "Xtk/FacFormP.h"
#include "Xtk/FacPasteup.h"

typedef struct {
  int long_dim, short_dim;  // page size, mm
  Pixel writing_color;
  int orientation;          // 2 upright, else across
  GC writing_GC;
  float width_fact, height_fact;          // screen pixels per mm
  float w_pix_to_points, h_pix_to_points; // PostScript points per pixel
  float mm_to_points;
} FacPasteupPart;

typedef struct _FacPasteupRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  FacFormPart form;
  FacPasteupPart pasteup;
} FacPasteupRec;

typedef struct {
  int outline;  // 1 top, 2 bottom, 4 left, 8 right
} FacPasteupConstraintPart;

typedef struct _FacPasteupConstraintRec {
  FacFormConstraintPart form;
  FacPasteupConstraintPart pasteup;
} FacPasteupConstraintRec;
