/*
 * Lays out the state of a colour key widget: CorePart comes first, so the Intrinsics can treat the
 * record as a plain widget, and its own fields follow.
 */
#pragma once
// The instance record of FacLevels.
#include <X11/IntrinsicP.h>

#include "Xtk/FacLevels.h"
#include "Xtk/Facet.h"

typedef struct {
  Pixel* colors;
  float* values;
  int num_values;
  int num_levels;
  Dimension levels_width;
  int margin;
  int space;
  int facet_width;
  int shade_prcnt;
  int relief;
  Pixel writing_color;
  XFontStruct* font;
  Fac3DBorder border;
  GC color_GC;
  char** text_values;
  int num_texts;  // entries of text_values
} FacLevelsPart;

typedef struct _FacLevelsRec {
  CorePart core;
  FacLevelsPart levels;
} FacLevelsRec;
