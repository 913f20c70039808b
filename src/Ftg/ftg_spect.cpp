/*
 * Reads a fatigue spectrum from text, writes it back, counts and plots its cycles, and steps
 * through them one at a time. A spectrum is nested: a schedule repeats blocks, each block's own
 * schedule repeats events, and an event holds min/max cycle values. Reading strips the text to its
 * data lines, then parses them strictly in order into a new spectrum that reaches the caller only
 * when complete. Counting, plotting and stepping share the same lookup helpers and schedule
 * lengths, so they agree on which entries yield cycles. Stepping keeps its position in a handle
 * that must be initialised first and wraps round at the end of the spectrum.
 */
#include "Ftg/ftg_spect.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// ---------------------------------------------------------------------------
// Reading

namespace {

struct Line {
  std::string text;
  int number;  // 1-based line number in the file
};

// The lines that carry data: comment lines ("#" first) and blank lines are
// skipped wherever the reader expects a line.
bool read_data_lines(FILE* fp, std::vector<Line>* out) {
  std::string cur;
  int number = 0;
  int c;
  // The number goes up for skipped lines too, so error messages match what an editor shows. Only a
  // "#" in the very first column makes a comment; an indented one is taken as data.
  auto flush = [&]() {
    ++number;
    size_t k = cur.find_first_not_of(" \t\r\f\v");
    if (k != std::string::npos && cur[0] != '#') out->push_back({cur, number});
    cur.clear();
  };
  while ((c = std::fgetc(fp)) != EOF) {
    if (c == '\n') {
      flush();
    } else {
      cur.push_back((char)c);
    }
  }
  // A last line without a newline still counts.
  if (!cur.empty()) flush();
  // fgetc returns EOF both at the end and on a read error; ferror tells them apart.
  return !std::ferror(fp);
}

struct Reader {
  const char* name;
  std::vector<Line> lines;
  size_t next = 0;
  std::string error;
  int error_line = 0;

  size_t remaining() const { return lines.size() - next; }

  bool fail(const char* what, int line) {
    if (error.empty()) {
      error = what;
      error_line = line;
    }
    return false;
  }

  // Takes the next data line; fails at the end of the file.
  const Line* take(const char* what) {
    if (next >= lines.size()) {
      fail(what, 0);
      return nullptr;
    }
    // The pointer stays valid because the vector no longer changes once parsing has begun.
    return &lines[next++];
  }
};

// Cursor over one line's fields.
struct Fields {
  // Points into the text of a Line, which must outlive the cursor. A failed read moves it past
  // blanks at most, never past the field.
  const char* p;
  void skip() {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  }
  bool integer(long* v) {
    skip();
    if (!*p) return false;
    char* end;
    // strtol sets errno but never clears it, so an old ERANGE would make a good number fail.
    errno = 0;
    long x = std::strtol(p, &end, 10);
    // The INT limits matter where long is wider than int, since callers cast the result to int.
    if (end == p || errno == ERANGE || x > INT_MAX || x < INT_MIN) return false;
    // The number must end at a blank or the end of the line: "12abc" and "3.5" are refused, not
    // read as 12 and 3.
    if (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\f' && *end != '\v')
      return false;
    p = end;
    *v = x;
    return true;
  }
  bool real(float* v) {
    skip();
    if (!*p) return false;
    char* end;
    errno = 0;
    double x = std::strtod(p, &end);
    // strtod also accepts "nan" and "inf", which are refused here. The bound lies just below the
    // largest float, so the cast below stays finite.
    if (end == p || !std::isfinite(x) || std::fabs(x) > 3.0e38) return false;
    if (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\f' && *end != '\v')
      return false;
    p = end;
    *v = (float)x;
    return true;
  }
  // A single word, cut to the size of the name fields; none gives "".
  void word(char* out, size_t size) {
    skip();
    size_t n = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\f' && *p != '\v') {
      // The rest of a long word is consumed but dropped: with size 4, "abcdef" gives "abc" and the
      // cursor stands after the "f".
      if (n + 1 < size) out[n++] = *p;
      ++p;
    }
    out[n] = '\0';
  }
};

// A count line: `what` (a positive or non-negative count) bounded by the
// lines that are still to come, each item needing one line of its own.
bool read_pair(Reader& r, const char* what, long* a, long* b) {
  const Line* l = r.take(what);
  if (!l) return false;
  Fields f{l->text.c_str()};
  if (!f.integer(a) || !f.integer(b)) return r.fail(what, l->number);
  return true;
}

// Also frees a half-parsed spectrum. This relies on utl_calloc giving zeroed memory, so that
// pointers the parser has not reached are null, and on each count being stored before its table is
// allocated.
void free_parts(_FtgSpectrum* s) {
  if (!s) return;
  if (s->event_list) {
    for (int i = 0; i < s->num_events; ++i) {
      if (s->event_list[i].min_values) utl_free(s->event_list[i].min_values);
      if (s->event_list[i].max_values) utl_free(s->event_list[i].max_values);
    }
    utl_free(s->event_list);
  }
  if (s->block_list) {
    for (int i = 0; i < s->num_blocks; ++i)
      if (s->block_list[i].event_schedule) utl_free(s->block_list[i].event_schedule);
    utl_free(s->block_list);
  }
  if (s->block_schedule) utl_free(s->block_schedule);
  utl_free(s);
}

// Checks an identifier read from a schedule: below 1 ends the schedule (it
// is kept as it stands), above the count is refused.
bool id_ok(long id, int count) { return id <= count; }

// The sections come in a fixed order: counts, block schedule, all block descriptions, all event
// schedules, all event descriptions, all cycle values. On failure the partly filled spectrum is
// left for the caller to free.
bool parse(Reader& r, _FtgSpectrum* s) {
  const Line* l = r.take("missing counts line (#_blocks, #_events, schedule_size)");
  if (!l) return false;
  Fields f{l->text.c_str()};
  long nb, ne, ns;
  if (!f.integer(&nb) || !f.integer(&ne) || !f.integer(&ns))
    return r.fail("the counts line needs three integers", l->number);
  if (nb <= 0 || ne <= 0 || ns <= 0)
    return r.fail("the counts of blocks, events and schedule entries must be above 0", l->number);
  // Every schedule entry, block and event needs a line of its own.
  if ((size_t)ns + (size_t)nb + (size_t)ne > r.remaining())
    return r.fail("the counts announce more lines than the file holds", l->number);
  // The check above keeps a false count from causing a huge allocation: "2 3 4" needs 4 + 2 + 3 =
  // 9 more data lines before any table is made.
  s->num_blocks = (int)nb;
  s->num_events = (int)ne;
  s->schedule_size = (int)ns;
  s->block_schedule = (_FtgBlockSchedule*)utl_calloc((unsigned)ns, sizeof(_FtgBlockSchedule));
  s->block_list = (_FtgBlockList*)utl_calloc((unsigned)nb, sizeof(_FtgBlockList));
  s->event_list = (_FtgEvent*)utl_calloc((unsigned)ne, sizeof(_FtgEvent));

  for (int i = 0; i < s->schedule_size; ++i) {
    long id, rep;
    if (!read_pair(r, "block schedule entry needs a block id and a repeat count", &id, &rep))
      return false;
    // read_pair has already moved on, so the line just read is at next - 1.
    int ln = r.lines[r.next - 1].number;
    if (!id_ok(id, s->num_blocks)) return r.fail("block id above the number of blocks", ln);
    if (rep < 0) return r.fail("negative repeat count", ln);
    s->block_schedule[i] = {(int)id, (int)rep};
  }
  for (int i = 0; i < s->num_blocks; ++i) {
    const Line* b = r.take("missing block description (event_schedule_size, name)");
    if (!b) return false;
    Fields g{b->text.c_str()};
    long n;
    if (!g.integer(&n)) return r.fail("block description needs an event schedule size", b->number);
    if (n < 0) return r.fail("negative event schedule size", b->number);
    if ((size_t)n > r.remaining())
      return r.fail("event schedule size larger than the file", b->number);
    g.word(s->block_list[i].name, sizeof s->block_list[i].name);
    s->block_list[i].schedule_size = (int)n;
  }
  for (int i = 0; i < s->num_blocks; ++i) {
    // Each size was checked alone when its description was read, so the sum can still be too
    // large. With 9 lines left, two blocks of 6 entries each pass that test; after the first takes
    // its 6, only 3 remain and the second fails here.
    _FtgBlockList& b = s->block_list[i];
    if ((size_t)b.schedule_size > r.remaining())
      return r.fail("event schedules announce more lines than the file holds", 0);
    if (b.schedule_size > 0)
      b.event_schedule =
          (_FtgEventSchedule*)utl_calloc((unsigned)b.schedule_size, sizeof(_FtgEventSchedule));
    for (int j = 0; j < b.schedule_size; ++j) {
      long id, rep;
      if (!read_pair(r, "event schedule entry needs an event id and a repeat count", &id, &rep))
        return false;
      int ln = r.lines[r.next - 1].number;
      if (!id_ok(id, s->num_events)) return r.fail("event id above the number of events", ln);
      if (rep < 0) return r.fail("negative repeat count", ln);
      b.event_schedule[j] = {(int)id, (int)rep};
    }
  }
  for (int i = 0; i < s->num_events; ++i) {
    const Line* e = r.take("missing event description (num_cycles, name)");
    if (!e) return false;
    Fields g{e->text.c_str()};
    long n;
    if (!g.integer(&n)) return r.fail("event description needs a number of cycles", e->number);
    if (n < 0) return r.fail("negative number of cycles", e->number);
    if ((size_t)n > r.remaining()) return r.fail("number of cycles larger than the file", e->number);
    g.word(s->event_list[i].name, sizeof s->event_list[i].name);
    s->event_list[i].num_cycles = (int)n;
  }
  for (int i = 0; i < s->num_events; ++i) {
    // As with the event schedules, the cycle count is tested again against what earlier events
    // have left over.
    _FtgEvent& e = s->event_list[i];
    if ((size_t)e.num_cycles > r.remaining())
      return r.fail("events announce more cycles than the file holds", 0);
    // An event without cycles is legal and keeps both arrays null.
    if (e.num_cycles > 0) {
      e.min_values = (float*)utl_calloc((unsigned)e.num_cycles, sizeof(float));
      e.max_values = (float*)utl_calloc((unsigned)e.num_cycles, sizeof(float));
    }
    for (int j = 0; j < e.num_cycles; ++j) {
      const Line* c = r.take("missing cycle values (min, max)");
      if (!c) return false;
      Fields g{c->text.c_str()};
      if (!g.real(&e.min_values[j]) || !g.real(&e.max_values[j]))
        return r.fail("cycle line needs two numbers (min, max)", c->number);
    }
  }
  return true;
}

}  // namespace

// On success the spectrum already in *spect is freed and replaced; on failure *spect is untouched.
// It must therefore hold null or a spectrum that may be freed, never an uninitialised pointer.
int FtgReadSpectrumNamed(FILE* fp, const char* name, _FtgSpectrum** spect) {
  if (!name) name = "spectrum file";
  Reader r;
  r.name = name;
  if (!fp || !read_data_lines(fp, &r.lines)) {
    utl_echo("Spectrum file %s: cannot be read\n", name);
    return 0;
  }
  _FtgSpectrum* s = (_FtgSpectrum*)utl_calloc(1, sizeof(_FtgSpectrum));
  if (!parse(r, s)) {
    if (r.error_line > 0)
      utl_echo("Spectrum file %s, line %d: %s\n", name, r.error_line, r.error.c_str());
    else
      utl_echo("Spectrum file %s ends early: %s\n", name, r.error.c_str());
    free_parts(s);
    return 0;
  }
  if (*spect) free_parts(*spect);
  *spect = s;
  return 1;
}

int FtgReadSpectrum(FILE* fp, _FtgSpectrum** spect) {
  return FtgReadSpectrumNamed(fp, nullptr, spect);
}

int FtgReadSpectrumFile(const char* path, _FtgSpectrum** spect) {
  FILE* fp = std::fopen(path, "r");
  if (!fp) {
    utl_echo("Spectrum file %s: cannot be opened\n", path);
    return 0;
  }
  // Checking the open descriptor rather than the path makes sure that the file tested is the one
  // read.
  struct stat st;
  if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
    utl_echo("Spectrum file %s: not a regular file\n", path);
    std::fclose(fp);
    return 0;
  }
  int ok = FtgReadSpectrumNamed(fp, path, spect);
  std::fclose(fp);
  return ok;
}

// ---------------------------------------------------------------------------
// Writing and freeing

int FtgWriteSpectrum(FILE* fp, const _FtgSpectrum* s) {
  // The sections must keep the order parse expects. The captions start with "#" in the first
  // column, so the reader skips them.
  std::fprintf(fp, "# (#_blocks, #_events, schedule_size)\n");
  std::fprintf(fp, "%d %d %d\n\n", s->num_blocks, s->num_events, s->schedule_size);
  std::fprintf(fp, "# block schedule: (block_id, repeat_count)\n");
  for (int i = 0; i < s->schedule_size; ++i)
    std::fprintf(fp, "%d %d\n", s->block_schedule[i].block_id, s->block_schedule[i].repeat_count);
  std::fprintf(fp, "\n");
  std::fprintf(fp, "# block descriptions: (event_schedule_size, block name)\n");
  for (int i = 0; i < s->num_blocks; ++i)
    std::fprintf(fp, "%d %s\n", s->block_list[i].schedule_size, s->block_list[i].name);
  std::fprintf(fp, "\n");
  std::fprintf(fp, "# event schedules: (event_id, repeat_count)\n");
  for (int i = 0; i < s->num_blocks; ++i) {
    std::fprintf(fp, "# event schedule for block [%d]\n", i + 1);
    const _FtgBlockList& b = s->block_list[i];
    for (int j = 0; j < b.schedule_size; ++j)
      std::fprintf(fp, "%d %d\n", b.event_schedule[j].event_id, b.event_schedule[j].repeat_count);
  }
  std::fprintf(fp, "\n");
  std::fprintf(fp, "# deterministic event descriptions: (num_cycles, name)\n");
  for (int i = 0; i < s->num_events; ++i)
    std::fprintf(fp, "%d %s\n", s->event_list[i].num_cycles, s->event_list[i].name);
  std::fprintf(fp, "\n");
  for (int i = 0; i < s->num_events; ++i) {
    std::fprintf(fp, "# cycle values for det event [%d] (min, max)\n", i + 1);
    const _FtgEvent& e = s->event_list[i];
    for (int j = 0; j < e.num_cycles; ++j)
      std::fprintf(fp, "%f %f\n", e.min_values[j], e.max_values[j]);
  }
  // Only errors seen so far are reported; buffered text may still fail to reach the disk when the
  // caller closes the file.
  return std::ferror(fp) ? 0 : 1;
}

void FtgFreeSpectrum(_FtgSpectrum* s) { free_parts(s); }

// ---------------------------------------------------------------------------
// Counting and plot sequences

namespace {

// Entries of a schedule before the first identifier below 1.
int block_sched_len(const _FtgSpectrum* s) {
  int n = 0;
  while (n < s->schedule_size && s->block_schedule[n].block_id >= 1) ++n;
  return n;
}

// Identifiers are 1-based, so id 1 is element 0; anything outside the table gives null.
const _FtgBlockList* block_of(const _FtgSpectrum* s, int id) {
  return (id >= 1 && id <= s->num_blocks) ? &s->block_list[id - 1] : nullptr;
}

const _FtgEvent* event_of(const _FtgSpectrum* s, int id) {
  return (id >= 1 && id <= s->num_events) ? &s->event_list[id - 1] : nullptr;
}

// Ids 2, 1, 0, 3 give a length of 2: the 3 after the terminator is not reached.
int event_sched_len(const _FtgBlockList* b) {
  int n = 0;
  while (n < b->schedule_size && b->event_schedule[n].event_id >= 1) ++n;
  return n;
}

// Cycles in one pass of the block. Event entries (1, repeat 3) and (2, repeat 2), with 4 and 5
// cycles, give 12 + 10 = 22.
long long block_pass(const _FtgSpectrum* s, int block_id) {
  const _FtgBlockList* b = block_of(s, block_id);
  if (!b) return 0;
  long long n = 0;
  int len = event_sched_len(b);
  for (int j = 0; j < len; ++j) {
    const _FtgEvent* e = event_of(s, b->event_schedule[j].event_id);
    if (e && b->event_schedule[j].repeat_count > 0)
      n += (long long)b->event_schedule[j].repeat_count * e->num_cycles;
    // Stopping just above INT_MAX marks the overflow and keeps the caller's product with an int
    // repeat count within long long.
    if (n > INT_MAX) return (long long)INT_MAX + 1;
  }
  return n;
}

int clamp_int(long long n) { return n > INT_MAX ? INT_MAX : (int)n; }

// Writes two points per cycle, so x and y each need room for twice the cycle count. k runs on
// across events and blocks: the third cycle (k = 2) fills elements 4 and 5, with its minimum at x
// = 2.0 and its maximum at 2.5.
struct Plot {
  float* x;
  float* y;
  int k = 0;
  void event(const _FtgEvent* e) {
    for (int c = 0; c < e->num_cycles; ++c, ++k) {
      x[2 * k] = (float)k;
      y[2 * k] = e->min_values[c];
      x[2 * k + 1] = (float)k + 0.5f;
      y[2 * k + 1] = e->max_values[c];
    }
  }
  void block(const _FtgSpectrum* s, int block_id) {
    const _FtgBlockList* b = block_of(s, block_id);
    if (!b) return;
    int len = event_sched_len(b);
    for (int j = 0; j < len; ++j) {
      const _FtgEvent* e = event_of(s, b->event_schedule[j].event_id);
      if (!e) continue;
      for (int r = 0; r < b->event_schedule[j].repeat_count; ++r) event(e);
    }
  }
};

}  // namespace

int FtgSpectCountCycles(const _FtgSpectrum* s) {
  if (!s) return 0;
  long long n = 0;
  int len = block_sched_len(s);
  for (int i = 0; i < len; ++i) {
    int rep = s->block_schedule[i].repeat_count;
    // Two passes of a 22-cycle block and three of a 5-cycle block give 44 + 15 = 59.
    if (rep > 0) n += rep * block_pass(s, s->block_schedule[i].block_id);
    if (n > INT_MAX) return INT_MAX;
  }
  return clamp_int(n);
}

// Counts a single pass; the repeat count in the block schedule plays no part.
int FtgBlockCountCycles(const _FtgSpectrum* s, int block_id) {
  return s ? clamp_int(block_pass(s, block_id)) : 0;
}

// The block id only has to exist; whether its schedule uses the event is not checked.
int FtgEventCountCycles(const _FtgSpectrum* s, int block_id, int event_id) {
  if (!s || !block_of(s, block_id)) return 0;
  const _FtgEvent* e = event_of(s, event_id);
  return e ? e->num_cycles : 0;
}

// Unlike the counting functions, this needs a non-null spectrum. The result is the number of
// cycles, half the number of points written.
int FtgSpectrumCycles(const _FtgSpectrum* s, float* x, float* y) {
  Plot p{x, y};
  int len = block_sched_len(s);
  for (int i = 0; i < len; ++i)
    for (int r = 0; r < s->block_schedule[i].repeat_count; ++r) p.block(s, s->block_schedule[i].block_id);
  return p.k;
}

int FtgBlockCycles(const _FtgSpectrum* s, int block_id, float* x, float* y) {
  Plot p{x, y};
  p.block(s, block_id);
  return p.k;
}

int FtgEventCycles(const _FtgSpectrum* s, int block_id, int event_id, float* x, float* y) {
  Plot p{x, y};
  if (block_of(s, block_id)) {
    const _FtgEvent* e = event_of(s, event_id);
    if (e) p.event(e);
  }
  return p.k;
}

// ---------------------------------------------------------------------------
// Evaluation

namespace {

// Moves the position forward past entries that hold no cycle (repeat 0,
// events without cycles, blocks whose pass is empty), raising the flags of
// whatever it passes. Needs at least one countable cycle.
void settle(_FtgSpectEvalHandle* h, _FtgEvalFlags* f) {
  const _FtgSpectrum* s = h->spect;
  int blen = block_sched_len(s);
  // Every step starts again from the outermost level, because moving one level may land on another
  // empty entry. Without a countable cycle the loop would never end, which is why callers test
  // has_cycles first.
  for (;;) {
    if (h->bptr >= blen) {
      h->bptr = 0;
      f->new_spect = 1;
    }
    const _FtgBlockSchedule& be = s->block_schedule[h->bptr];
    // An empty pass also covers an id with no block, so the lookup below cannot give null.
    if (be.repeat_count <= 0 || block_pass(s, be.block_id) == 0) {
      h->bcnt = h->eptr = h->ecnt = h->cycle = 0;
      ++h->bptr;
      f->new_block = f->new_event = 1;
      continue;
    }
    const _FtgBlockList* b = block_of(s, be.block_id);
    int elen = event_sched_len(b);
    if (h->eptr >= elen) {
      h->eptr = 0;
      f->new_block = 1;
      // The end of the event schedule completes one pass. With a repeat count of 3, bcnt goes 1,
      // 2, and the third pass resets it and moves on to the next entry.
      if (++h->bcnt >= be.repeat_count) {
        h->bcnt = 0;
        ++h->bptr;
      }
      continue;
    }
    const _FtgEventSchedule& ee = b->event_schedule[h->eptr];
    const _FtgEvent* e = event_of(s, ee.event_id);
    if (ee.repeat_count <= 0 || !e || e->num_cycles <= 0) {
      h->ecnt = h->cycle = 0;
      ++h->eptr;
      f->new_event = 1;
      continue;
    }
    return;
  }
}

// Valid only on a settled position, since neither lookup is checked for null.
const _FtgEvent* current_event(const _FtgSpectEvalHandle* h) {
  const _FtgSpectrum* s = h->spect;
  const _FtgBlockList* b = block_of(s, s->block_schedule[h->bptr].block_id);
  return event_of(s, b->event_schedule[h->eptr].event_id);
}

}  // namespace

// The handle borrows the spectrum, which must outlive it. has_cycles is worked out only here, so
// the spectrum must not lose its cycles while the handle is in use.
_FtgSpectEvalHandle* FtgSpectEvalInit(_FtgSpectrum* spect) {
  _FtgSpectEvalHandle* h = (_FtgSpectEvalHandle*)utl_calloc(1, sizeof(_FtgSpectEvalHandle));
  h->spect = spect;
  h->has_cycles = spect && FtgSpectCountCycles(spect) > 0;
  if (h->has_cycles) {
    // Entries skipped while finding the start are not reported to anyone.
    _FtgEvalFlags ignore{};
    settle(h, &ignore);
  }
  return h;
}

int FtgSpectEvalNextCycle(_FtgSpectEvalHandle* h, float* min, float* max, _FtgEvalFlags* f) {
  // The position moves first and is read afterwards, so the flags describe the step that led to
  // the returned cycle.
  f->new_spect = f->new_block = f->new_event = 0;
  if (!h->has_cycles) {
    *min = *max = 0.0f;
    return 0;
  }
  const _FtgSpectrum* s = h->spect;
  const _FtgEvent* e = current_event(h);
  // Works like an odometer: a level that runs out returns to 0 and carries into the next one out.
  // new_event is raised for each repetition, so an event of 2 cycles repeated 3 times raises it
  // every second call.
  if (++h->cycle >= e->num_cycles) {
    h->cycle = 0;
    f->new_event = 1;
    const _FtgBlockSchedule& be = s->block_schedule[h->bptr];
    const _FtgBlockList* b = block_of(s, be.block_id);
    if (++h->ecnt >= b->event_schedule[h->eptr].repeat_count) {
      h->ecnt = 0;
      if (++h->eptr >= event_sched_len(b)) {
        h->eptr = 0;
        f->new_block = 1;
        if (++h->bcnt >= be.repeat_count) {
          h->bcnt = 0;
          if (++h->bptr >= block_sched_len(s)) {
            h->bptr = 0;
            f->new_spect = 1;
          }
        }
      }
    }
    // Needed only after a carry; inside an event the next cycle always exists.
    settle(h, f);
  }
  e = current_event(h);
  *min = e->min_values[h->cycle];
  *max = e->max_values[h->cycle];
  return 1;
}

// Frees the handle alone; the spectrum stays with its owner.
void FtgSpectEvalFree(_FtgSpectEvalHandle* h) {
  if (h) utl_free(h);
}
