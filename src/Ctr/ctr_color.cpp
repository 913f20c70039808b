/*
 * Holds one process-wide table of ten RGB colours, which a setter changes from text and a getter
 * copies out by band.
 */
#include "Ctr/ctr_color.h"

#include "Utl/utl_echo.h"
#include "Xtk/FacCommon.h"
#include "Xtk/RealEstMngr.h"

namespace {

// From blue (band 0) to red (band 9).
float color_list[10][3] = {
    {0.000f, 0.000f, 1.000f}, {0.000f, 0.333f, 1.000f}, {0.000f, 0.667f, 1.000f},
    {0.000f, 1.000f, 1.000f}, {0.000f, 0.800f, 0.333f}, {0.333f, 0.800f, 0.000f},
    {1.000f, 1.000f, 0.000f}, {1.000f, 0.667f, 0.000f}, {1.000f, 0.333f, 0.000f},
    {1.000f, 0.000f, 0.000f},
};

bool ValidBand(int band) { return band >= 0 && band <= 9; }

}  // namespace

void ConSetColor(int band, const char* text) {
  // In a batch run the table keeps its initial colours, as nothing else here changes it.
  if (batch_run || !ValidBand(band)) return;
  FacParseColor(toplevel, text, color_list[band]);
}

int ConGetColor(int band, float rgb[3]) {
  // For a band such as 10, rgb stays unwritten, so check the result first.
  if (!ValidBand(band)) return 0;
  for (int i = 0; i < 3; ++i) rgb[i] = color_list[band][i];
  return 1;
}
