#include <cstdio>

#include "Ftg/ftg_spect.h"
#include "Ftg/ftg_turbistan_table.h"
#include "Utl/utl_mem.h"

void FtgTURBISTANSpectrum(_FtgSpectrum** spect) {
  const int n = 100;
  _FtgSpectrum* s = (_FtgSpectrum*)utl_calloc(1, sizeof(_FtgSpectrum));
  s->num_blocks = s->num_events = s->schedule_size = n;
  s->block_schedule = (_FtgBlockSchedule*)utl_calloc(n, sizeof(_FtgBlockSchedule));
  s->block_list = (_FtgBlockList*)utl_calloc(n, sizeof(_FtgBlockList));
  s->event_list = (_FtgEvent*)utl_calloc(n, sizeof(_FtgEvent));
  int at = 0;
  for (int k = 0; k < n; ++k) {
    s->block_schedule[k] = {k + 1, 1};
    _FtgBlockList& b = s->block_list[k];
    std::snprintf(b.name, sizeof b.name, "flight_%d", k + 1);
    b.schedule_size = 1;
    b.event_schedule = (_FtgEventSchedule*)utl_calloc(1, sizeof(_FtgEventSchedule));
    b.event_schedule[0] = {k + 1, 1};
    _FtgEvent& e = s->event_list[k];
    std::snprintf(e.name, sizeof e.name, "flight_%d", k + 1);
    e.num_cycles = ftg_turbistan_counts[k];
    e.min_values = (float*)utl_calloc(e.num_cycles, sizeof(float));
    e.max_values = (float*)utl_calloc(e.num_cycles, sizeof(float));
    for (int c = 0; c < e.num_cycles; ++c, ++at) {
      e.min_values[c] = (float)(ftg_turbistan_cycles[at][0] / 100.0);
      e.max_values[c] = (float)(ftg_turbistan_cycles[at][1] / 100.0);
    }
  }
  *spect = s;
}
