#pragma once
// Colour modes of the model display. Each mode with a colour owns one
// colour variable (red, green, blue as floats 0 to 1). The current mode
// decides the colour of the vectors, markers and polygons drawn next
// (gsw_prim.h); modes 5 to 9 and values above 14 draw like DEFAULT_COLOR.

typedef enum {
  DEFAULT_COLOR = 0,
  DEFMESH_COLOR = 1,
  CRKEDGES_COLOR = 2,
  CRKVERTS_COLOR = 3,
  CRKFACES_COLOR = 4,
  HILITE_VECTOR = 10,
  HILITE_POLYGON = 11,
  HILITE_POINT = 12,
  HILITE_FACE = 13,
  HILITE_REGION = 14
} gswColorMode;

// Sets the colour of a mode from an X colour specification, parsed with the
// colormap of toplevel. A text that does not parse, a mode without a colour
// variable, or no display changes nothing.
void gsw_SetColor(int mode, const char* text);
// Installs the built-in colours.
void gsw_SetDefaultColors();
// The colour of a mode; 0 (rgb unchanged) for a mode without a colour variable.
int gsw_GetColor(int mode, float rgb[3]);

// Makes mode the current colour mode (installing the built-in colours on
// first use); the current mode.
void gsw_set_colormode(int mode);
int gsw_get_colormode();
// 1 with the colour of the mode when vectors and markers drawn in it take
// that colour (DEFMESH, CRKEDGES, CRKVERTS and the highlight modes but
// HILITE_POLYGON); polygons likewise (CRKFACES_COLOR, HILITE_POLYGON).
int gsw_VectorColor(int mode, float rgb[3]);
int gsw_PolygonColor(int mode, float rgb[3]);
