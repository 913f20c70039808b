/*
 * Holds the one global fatigue state and the curve of the last predicted life, and keeps each
 * setting together with the text that describes it. FtgInitData fills a zeroed state with starting
 * values, and FtgSetDescription is the route by which a later change reaches both the stored text
 * and the display hook. FtgValidData tells whether enough has been chosen for a prediction. The
 * curve sits in file-level arrays outside the state, so FtgFreeData leaves it alone.
 */
#include "Ftg/ftg_state.h"

#include <cstdarg>
#include <cstring>

#include "Ftg/ftg_spect.h"
#include "Utl/utl_mem.h"

_FtgData global_ftg_data;
float plot_cycles[FTG_PLOT_POINTS];
float plot_length[FTG_PLOT_POINTS];
// Starts at the full array size, so the count alone does not show that a curve exists;
// life_data_avail does.
int num_plot_steps = FTG_PLOT_POINTS;
int life_data_avail = 0;
float life_arrest_length = -1.0f;
void (*FtgShowDescription)(const char* text, _WidgetRec* widget) = nullptr;

const char* FtgUnitsText(int units) {
  switch (units) {
    case 1: return "psi - in";
    case 2: return "MPa - mm";
    case 3: return "MPa - m";
    default: return "ksi - in";
  }
}

// The hook receives the field after formatting, so the display shows the cut text: a 60-byte field
// keeps 59 characters and the terminator.
void FtgSetDescription(char* field, size_t size, _WidgetRec* widget, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(field, size, fmt, ap);
  va_end(ap);
  if (FtgShowDescription) FtgShowDescription(field, widget);
}

// An out-of-range code such as 7 is stored as 0, so number and text agree. Stored values such as
// thickness are not converted.
void FtgSetUnits(_FtgData* d, int units) {
  d->units = (units >= 0 && units <= 3) ? units : 0;
  FtgSetDescription(d->units_print, sizeof d->units_print, d->units_widget, "%s",
                    FtgUnitsText(d->units));
}

// The record must be zeroed beforehand, since the flag and the record pointers are tested before
// being set. Texts are written directly, without calling the display hook.
void FtgInitData(_FtgData* d) {
  if (d->initialised) return;  // set at the first opening only
  d->initialised = 1;
  d->units = 0;
  std::snprintf(d->units_print, sizeof d->units_print, "%s", FtgUnitsText(0));
  d->hist_data = 0;
  std::snprintf(d->hist_print, sizeof d->hist_print, "none specified");
  if (!d->hist_trans_data)
    d->hist_trans_data = (_FtgTransferDataRec*)utl_calloc(1, sizeof(_FtgTransferDataRec));
  d->hist_trans_data->factor = 1.0f;
  d->hist_trans_data->offset = 0.0f;
  std::snprintf(d->hist_trans_print, sizeof d->hist_trans_print, "effective K = %g * K + %g", 1.0,
                0.0);
  d->growth_model = 0;
  std::snprintf(d->growth_print, sizeof d->growth_print, "none specified");
  d->retard_model = 0;
  std::snprintf(d->retard_print, sizeof d->retard_print, "no retardation");
  d->loads_model = 0;
  std::snprintf(d->loads_print, sizeof d->loads_print, "none specified");
  d->const_R = 0.0f;
  if (!d->trans_data) d->trans_data = (_FtgTransferDataRec*)utl_calloc(1, sizeof(_FtgTransferDataRec));
  d->trans_data->factor = 1.0f;
  d->trans_data->offset = 0.0f;
  std::snprintf(d->trans_print, sizeof d->trans_print, "effective S = %g * S + %g", 1.0, 0.0);
  d->flaw_flag = 0;
  std::snprintf(d->flaw_print, sizeof d->flaw_print, "from history data");
  d->init_flaw_size = 0.05f;
  d->thickness = 1.0f;
  std::snprintf(d->thick_print, sizeof d->thick_print, "thickness: %g", 1.0);
}

// Nested arrays and the spectrum go before the records that point to them.
void FtgFreeData(_FtgData* d) {
  if (d->file_data) {
    if (d->file_data->a) utl_free(d->file_data->a);
    if (d->file_data->K) utl_free(d->file_data->K);
    utl_free(d->file_data);
  }
  if (d->hist_trans_data) utl_free(d->hist_trans_data);
  if (d->trans_data) utl_free(d->trans_data);
  if (d->paris_data) utl_free(d->paris_data);
  if (d->sinh_data) utl_free(d->sinh_data);
  if (d->fnk_data) utl_free(d->fnk_data);
  if (d->lookup_data) utl_free(d->lookup_data);
  if (d->spect_data) {
    FtgFreeSpectrum(d->spect_data->spectrum);
    utl_free(d->spect_data);
  }
  // This also clears the widget pointers and the initialised flag, so a later FtgInitData sets the
  // starting values again.
  std::memset((void*)d, 0, sizeof *d);
}

// History points are required for either history source; retardation may stay at none.
int FtgValidData(const _FtgData* d) {
  return d->hist_data != 0 && d->growth_model != 0 && d->loads_model != 0 && d->file_data &&
         d->file_data->num_pts >= 1;
}

int FtgLifeAvail() { return life_data_avail; }

void FtgGetLifeData(int* pts, float* cycles, float* length) {
  // A count of 130 copies 100 points; a negative one copies nothing and reports 0.
  int n = num_plot_steps < 0 ? 0 : (num_plot_steps > FTG_PLOT_POINTS ? FTG_PLOT_POINTS : num_plot_steps);
  std::memcpy(cycles, plot_cycles, n * sizeof(float));
  std::memcpy(length, plot_length, n * sizeof(float));
  *pts = n;
}
