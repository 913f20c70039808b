// Deep copies of load spectra, so that a holder never shares a record that
// another owner frees.
#include <cstring>

#include "Ftg/ftg_spect.h"
#include "Utl/utl_mem.h"

namespace {

// Copies n elements byte for byte into a new heap block. A null source or a count below 1 gives
// null, so an empty list owns no memory. Pointers inside the elements still lead to the source
// until the caller replaces them.
template <typename T>
T* copy_array(const T* src, int n) {
  if (!src || n <= 0) return nullptr;
  T* dst = (T*)utl_calloc(size_t(n), sizeof(T));
  std::memcpy(dst, src, size_t(n) * sizeof(T));
  return dst;
}

}  // namespace

_FtgSpectrum* FtgCopySpectrum(const _FtgSpectrum* src) {
  if (!src) return nullptr;
  auto* s = (_FtgSpectrum*)utl_calloc(1, sizeof(_FtgSpectrum));
  s->schedule_size = src->block_schedule ? src->schedule_size : 0;
  s->block_schedule = copy_array(src->block_schedule, s->schedule_size);
  s->num_blocks = src->block_list ? src->num_blocks : 0;
  s->block_list = copy_array(src->block_list, s->num_blocks);
  // The block copy brought the source's event_schedule pointers along; each is replaced here by an
  // array of its own.
  for (int b = 0; b < s->num_blocks; ++b) {
    _FtgBlockList& bl = s->block_list[b];
    if (!bl.event_schedule) bl.schedule_size = 0;
    bl.event_schedule = copy_array(bl.event_schedule, bl.schedule_size);
  }
  s->num_events = src->event_list ? src->num_events : 0;
  s->event_list = copy_array(src->event_list, s->num_events);
  for (int e = 0; e < s->num_events; ++e) {
    _FtgEvent& ev = s->event_list[e];
    // An event with either load array absent becomes empty, so num_cycles above 0 implies both
    // arrays.
    const bool has = ev.min_values && ev.max_values && ev.num_cycles > 0;
    ev.min_values = has ? copy_array(ev.min_values, ev.num_cycles) : nullptr;
    ev.max_values = has ? copy_array(ev.max_values, ev.num_cycles) : nullptr;
    if (!has) ev.num_cycles = 0;
  }
  return s;
}
