/*
 * Keeps one table of red, green and blue floats indexed by colour mode, plus the current mode.
 * Functions that read or change the table first make sure the built-in colours are in it, so a
 * later first use cannot overwrite a colour already set. The vector and polygon lookups divide the
 * coloured modes between them and share one getter.
 */
#include "Gsw/gsw_color.h"

#include "Utl/utl_echo.h"
#include "Xtk/FacCommon.h"
#include "Xtk/RealEstMngr.h"

namespace {

const int num_modes = 15;
float colors[num_modes][3];
bool default_colors = false;
int curr_color_mode = DEFAULT_COLOR;

// Doubles as the bounds check of the colour table: a mode that passes is at most 14, the last of
// the 15 rows.
bool HasColor(int mode) { return (mode >= 1 && mode <= 4) || (mode >= 10 && mode <= 14); }

void Install(int mode, float r, float g, float b) {
  colors[mode][0] = r;
  colors[mode][1] = g;
  colors[mode][2] = b;
}

void EnsureDefaults() {
  if (!default_colors) gsw_SetDefaultColors();
}

}  // namespace

void gsw_SetDefaultColors() {
  const float grey[3] = {0.695f, 0.746f, 0.797f};
  Install(DEFMESH_COLOR, 1, 0, 0);
  Install(CRKEDGES_COLOR, 1, 1, 1);
  Install(CRKVERTS_COLOR, 1, 1, 1);
  Install(CRKFACES_COLOR, grey[0], grey[1], grey[2]);
  Install(HILITE_VECTOR, 0, 1, 0);
  Install(HILITE_POLYGON, grey[0], grey[1], grey[2]);
  Install(HILITE_POINT, 1, 0, 0);
  Install(HILITE_FACE, 0, 0, 1);
  Install(HILITE_REGION, 1, 1, 1);
  default_colors = true;
}

void gsw_SetColor(int mode, const char* text) {
  if (batch_run) return;
  EnsureDefaults();
  if (!HasColor(mode)) return;
  float rgb[3];
  // Parsing goes into a local array, so a text that fails leaves the old colour whole.
  if (FacParseColor(toplevel, text, rgb)) Install(mode, rgb[0], rgb[1], rgb[2]);
}

int gsw_GetColor(int mode, float rgb[3]) {
  EnsureDefaults();
  if (!HasColor(mode)) return 0;
  for (int i = 0; i < 3; ++i) rgb[i] = colors[mode][i];
  return 1;
}

void gsw_set_colormode(int mode) {
  EnsureDefaults();
  curr_color_mode = mode;
}

int gsw_get_colormode() { return curr_color_mode; }

int gsw_VectorColor(int mode, float rgb[3]) {
  if (mode == CRKFACES_COLOR || mode == HILITE_POLYGON) return 0;
  return gsw_GetColor(mode, rgb);
}

int gsw_PolygonColor(int mode, float rgb[3]) {
  if (mode != CRKFACES_COLOR && mode != HILITE_POLYGON) return 0;
  return gsw_GetColor(mode, rgb);
}
