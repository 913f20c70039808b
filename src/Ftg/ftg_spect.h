#pragma once
// Load spectra: a schedule of blocks (each repeated), a block a schedule of
// events (each repeated), an event a list of load cycles (minimum and
// maximum load factor). Identifiers of blocks and events are 1-based
// indices into the block list and the event list; an identifier below 1
// ends its schedule. All records come from the program heap.
#include <cstdio>
#include <string>

struct _FtgBlockSchedule {
  int block_id;
  int repeat_count;
};

struct _FtgEventSchedule {
  int event_id;
  int repeat_count;
};

struct _FtgBlockList {
  _FtgEventSchedule* event_schedule;
  int schedule_size;
  char name[40];
};

struct _FtgEvent {
  int num_cycles;
  float* min_values;
  float* max_values;
  char name[40];
};

struct _FtgSpectrum {
  _FtgBlockSchedule* block_schedule;
  int schedule_size;
  int num_blocks;
  _FtgBlockList* block_list;
  int num_events;
  _FtgEvent* event_list;
};

struct _FtgSpectEvalHandle {
  _FtgSpectrum* spect;
  int bptr, bcnt, eptr, ecnt, cycle;
  int has_cycles;  // 0 when the spectrum holds no countable cycle
};

struct _FtgEvalFlags {
  int new_spect, new_block, new_event;
};

// Reads a ".fsf" file. On success the pointer receives the new spectrum
// (the old one is freed) and the result is 1; on failure a message naming
// the file and the problem goes to the console echo, the pointer is left
// alone and the result is 0. `name` is the file's name for messages.
int FtgReadSpectrum(FILE* fp, _FtgSpectrum** spect);
int FtgReadSpectrumNamed(FILE* fp, const char* name, _FtgSpectrum** spect);
int FtgReadSpectrumFile(const char* path, _FtgSpectrum** spect);
// Writes a ".fsf" file; result 1, or 0 when the output failed.
int FtgWriteSpectrum(FILE* fp, const _FtgSpectrum* spect);
void FtgFreeSpectrum(_FtgSpectrum* spect);
// A deep copy on the program heap (null for null).
_FtgSpectrum* FtgCopySpectrum(const _FtgSpectrum* spect);

int FtgSpectCountCycles(const _FtgSpectrum* spect);
int FtgBlockCountCycles(const _FtgSpectrum* spect, int block_id);
int FtgEventCountCycles(const _FtgSpectrum* spect, int block_id, int event_id);

// Plot sequences: x[2k] = k, y[2k] = minimum, x[2k+1] = k + 0.5,
// y[2k+1] = maximum of the k-th cycle. The arrays hold at least twice the
// cycle count. Results are the number of cycles written.
int FtgSpectrumCycles(const _FtgSpectrum* spect, float* x, float* y);
int FtgBlockCycles(const _FtgSpectrum* spect, int block_id, float* x, float* y);
int FtgEventCycles(const _FtgSpectrum* spect, int block_id, int event_id, float* x, float* y);

// Cycle-by-cycle evaluation. Every call advances one cycle and then returns
// the cycle at the new position, so the very first cycle of the schedule
// comes last in every pass. Result 1, or 0 (min = max = 0) when the
// spectrum holds no countable cycle.
_FtgSpectEvalHandle* FtgSpectEvalInit(_FtgSpectrum* spect);
int FtgSpectEvalNextCycle(_FtgSpectEvalHandle* h, float* min, float* max, _FtgEvalFlags* flags);
void FtgSpectEvalFree(_FtgSpectEvalHandle* h);

// The built-in TURBISTAN sequence of 100 flights. Its cycles are read at
// first use from FtgTURBISTANPath(); while that file does not hold the
// whole sequence the spectrum is null and the message naming the file is
// echoed (FtgTURBISTANProblem gives it, "" when the sequence is whole).
void FtgTURBISTANSpectrum(_FtgSpectrum** spect);
std::string FtgTURBISTANPath();
std::string FtgTURBISTANProblem();
