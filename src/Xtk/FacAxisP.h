#pragma once
// The instance record of FacAxis.
#include "Xtk/FacAxis.h"
#include "Xtk/FacetP.h"

struct _TdgContext;

typedef struct {
  int org_x, org_y;  // origin of the triad
  int len;           // axis length in pixels
  int len_l;         // distance of the letters from the origin
  struct _TdgContext* ctx;
} FacAxisPart;

typedef struct _FacAxisRec {
  CorePart core;
  FacetPart facet;
  FacAxisPart axis;
} FacAxisRec;
