// The TURBISTAN sequence: 100 flights, each one block of one event. The
// cycle counts are fixed; the cycles are read at first use from
// ftg_turbistan.txt in the data folder of the material tables, and the
// sequence is refused while that file does not hold every cycle.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_spect.h"
#include "Ftg/ftg_turbistan_table.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

constexpr int kFlights = 100;

// The cycles read from one file, flight by flight, and what keeps them from
// being the sequence ("" when nothing does).
struct TurbistanTable {
  bool read = false;
  std::string path;
  std::string problem;
  std::vector<signed char> lo, hi;  // percent, flight by flight
};

TurbistanTable table;

// The whole numbers of a line, at most `max` of them; false on anything else.
bool integers(const std::string& line, long* out, int max, int* n) {
  const char* p = line.c_str();
  *n = 0;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return true;
    if (*n == max) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno != 0 || (*end != '\0' && *end != ' ' && *end != '\t')) return false;
    out[(*n)++] = v;
    p = end;
  }
}

std::string line_problem(const std::string& path, int line, const std::string& what) {
  return "TURBISTAN table " + path + ", line " + std::to_string(line) + ": " + what;
}

// Reads and checks the file; the table keeps nothing of a file with a bad line.
void read_table(const std::string& path, TurbistanTable* t) {
  *t = TurbistanTable{};
  t->read = true;
  t->path = path;
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) {
    t->problem = "TURBISTAN table " + path + ": cannot be opened";
    return;
  }
  std::vector<int> first(kFlights + 1, 0);
  for (int k = 0; k < kFlights; ++k) first[k + 1] = first[k] + ftg_turbistan_counts[k];
  const int total = first[kFlights];
  std::vector<signed char> lo(static_cast<size_t>(total), 0), hi(static_cast<size_t>(total), 0);
  std::vector<bool> seen(static_cast<size_t>(total), false);
  int found = 0, number = 0;
  std::string line, problem;
  int ch = 0;
  while (problem.empty() && ch != EOF) {
    line.clear();
    while ((ch = std::fgetc(fp)) != EOF && ch != '\n') line.push_back(static_cast<char>(ch));
    if (ch == EOF && line.empty()) break;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos) {
      problem = line_problem(path, number, "NUL byte in line");
      break;
    }
    if (!line.empty() && line[0] == '#') continue;
    long v[4];
    int n = 0;
    if (!integers(line, v, 4, &n) || (n != 0 && n != 4)) {
      problem = line_problem(path, number, "a cycle line holds four whole numbers (flight, cycle, minimum, maximum)");
      break;
    }
    if (n == 0) continue;
    if (v[0] < 1 || v[0] > kFlights) {
      problem = line_problem(path, number, "flight " + std::to_string(v[0]) + " is not one of 1 .. 100");
    } else if (v[1] < 1 || v[1] > ftg_turbistan_counts[v[0] - 1]) {
      problem = line_problem(path, number,
                             "cycle " + std::to_string(v[1]) + " is not one of flight " +
                                 std::to_string(v[0]) + "'s 1 .. " +
                                 std::to_string(ftg_turbistan_counts[v[0] - 1]));
    } else if (v[2] < 0 || v[2] > 100 || v[3] < 0 || v[3] > 100) {
      problem = line_problem(path, number, "a load lies outside 0 .. 100 percent");
    } else {
      const size_t at = static_cast<size_t>(first[v[0] - 1] + v[1] - 1);
      if (seen[at]) {
        problem = line_problem(path, number, "flight " + std::to_string(v[0]) + " cycle " +
                                                 std::to_string(v[1]) + " given twice");
      } else {
        seen[at] = true;
        lo[at] = static_cast<signed char>(v[2]);
        hi[at] = static_cast<signed char>(v[3]);
        ++found;
      }
    }
  }
  const bool io_error = std::ferror(fp) != 0;
  std::fclose(fp);
  if (io_error && problem.empty()) problem = "TURBISTAN table " + path + ": read error";
  if (problem.empty() && found != total)
    problem = "TURBISTAN table " + path + ": holds " + std::to_string(found) + " of the " +
              std::to_string(total) + " cycles of the sequence; the whole sequence must be installed there";
  t->problem = problem;
  if (problem.empty()) {
    t->lo = std::move(lo);
    t->hi = std::move(hi);
  }
}

// The table of the current data folder, read when first asked for.
const TurbistanTable& current_table() {
  const std::string path = FtgTURBISTANPath();
  if (!table.read || table.path != path) read_table(path, &table);
  return table;
}

}  // namespace

std::string FtgTURBISTANPath() { return FtgMdbDataDir() + "/ftg_turbistan.txt"; }

std::string FtgTURBISTANProblem() { return current_table().problem; }

void FtgTURBISTANSpectrum(_FtgSpectrum** spect) {
  *spect = nullptr;
  const TurbistanTable& t = current_table();
  if (!t.problem.empty()) {
    utl_echo("%s\n", t.problem.c_str());
    return;
  }
  const int n = kFlights;
  _FtgSpectrum* s = (_FtgSpectrum*)utl_calloc(1, sizeof(_FtgSpectrum));
  s->num_blocks = s->num_events = s->schedule_size = n;
  s->block_schedule = (_FtgBlockSchedule*)utl_calloc(n, sizeof(_FtgBlockSchedule));
  s->block_list = (_FtgBlockList*)utl_calloc(n, sizeof(_FtgBlockList));
  s->event_list = (_FtgEvent*)utl_calloc(n, sizeof(_FtgEvent));
  size_t at = 0;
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
      e.min_values[c] = (float)(t.lo[at] / 100.0);
      e.max_values[c] = (float)(t.hi[at] / 100.0);
    }
  }
  *spect = s;
}
