/*
 * Writes the element displacements and tractions as fixed-column text records, reads such records
 * back, and lists or checks the nodal stresses. The two file wrappers pass their writer to one
 * routine that begins a new file, runs the writer and commits. The stress listing and the
 * finiteness check share a loop scheme: compute fills the slot it was given for an element, and
 * finish takes the results in element order. The reader depends on the exact columns of the
 * writer, so the two must change together.
 */
#include "field_dump.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "algebra.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "nodal_quantities.h"
#include "parallel.h"
#include "Utl/utl_newfile.h"

namespace {

// References to the shared field data, not copies, so a write through them changes the solution
// itself.
auto& fi = field_int1;
auto& fr = field_real;

// Components below this are written (and kept) as zero; the threshold is
// the single-precision 1.0e-15.
const double kTiny = static_cast<double>(1.0e-15f);

void put(FILE* unit, const std::string& line) {
  std::fputs(line.c_str(), unit);
  std::fputc('\n', unit);
}

void put(std::string& text, const std::string& line) {
  text += line;
  text += '\n';
}

// The header is a blank, a three-letter keyword, the element in 6 columns and the count in 3, so
// element 12 with 8 slots gives " UES    12  8"; read_header cuts the line at these same columns.
void write_records(FILE* unit, const char* keyword, int element, int count,
                   double (*values)[3]) {
  put(unit, std::string(" ") + keyword + fmt_i(element, 6) + fmt_i(count, 3));
  for (int k = 0; k < count; ++k) v3_write(unit, values[k]);
}

// Stresses at the nodes of one element with the region that holds it: the
// material side of a boundary element, side 1 of an interface.
void element_stresses(int e, int& count, double* xyz, double* stress) {
  int region = region_el(e);
  if (region <= 0) region = field_int2.element_regions[e - 1][0];
  cd_nodal_stress(e, region, count, xyz, stress);
}

// Offsets i + 3j into a 3 x 3 stress: 7 is i = 1, j = 2, hence yz. Symmetry makes six of the nine
// values enough.
const int kComponents[6] = {0, 4, 8, 3, 6, 7};  // xx yy zz xy xz yz

void element_stress_block(std::string& unit, int e) {
  int count = 0;
  double xyz[3 * CE_MAX_NODES], stress[9 * CE_MAX_NODES];
  element_stresses(e, count, xyz, stress);
  // The order query is given no element number, so it comes after element_stresses has worked on
  // e.
  int nodes = 0, order[CE_MAX_NODES];
  ce_query_cw_integral_order(nodes, order);
  put(unit, fmt_i(e, 4) + fmt_i(count, 2));
  for (int i = 0; i < nodes; ++i) {
    // Slots and node numbers both count from 1, hence the two subtractions in the coordinate
    // lookup and the one in the stress offset.
    int slot = order[i];
    const double* x = fr.node_xyz[fi.element_nodes[e - 1][slot - 1] - 1];
    put(unit, " " + fmt_e(x[0], 14, 6) + fmt_e(x[1], 14, 6) + fmt_e(x[2], 14, 6));
    std::string line = "   ";
    for (int c : kComponents) line += fmt_e(stress[9 * (slot - 1) + c], 14, 6);
    put(unit, line);
  }
}

// Reads one line of any length; false at end of file.
bool read_line(FILE* unit, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(unit)) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a newline still counts, and an empty line ended by a newline is returned
  // as a line, not as end of file.
  return c != EOF || !line.empty();
}

// An integer in a fixed field: blanks around it, nothing else.
bool fixed_int(const std::string& line, size_t from, size_t width, int& value) {
  // substr throws if from lies beyond the end; a line ending exactly at from gives an empty field,
  // which the strtol test refuses.
  if (line.size() < from) return false;
  std::string field = line.substr(from, width);
  char* end = nullptr;
  long v = std::strtol(field.c_str(), &end, 10);
  if (end == field.c_str()) return false;
  while (*end == ' ' || *end == '\r') ++end;
  // "  12 " passes, while "12x" fails here; the carriage return is skipped above so that files
  // with CRLF line ends can be read.
  if (*end != '\0') return false;
  value = static_cast<int>(v);
  return true;
}

bool read_header(FILE* unit, std::string& keyword, int& element, int& count) {
  std::string line;
  if (!read_line(unit, line) || line.size() < 4) return false;
  keyword = line.substr(1, 3);
  return fixed_int(line, 4, 6, element) && fixed_int(line, 10, 3, count);
}

}  // namespace

// Changes v as well as writing it: (1, 2e-16, 0) is left as (1, 0, 0). Dumping the solution
// therefore also clears such components in the stored element values.
void v3_write(FILE* unit, double* v) {
  double length = 0.0;
  v3_length(v, length);
  if (length == 0.0) {
    put(unit, " 0 0 0");
    return;
  }
  std::string line = " ";
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(v[i]) < kTiny) v[i] = 0.0;
    line += " " + fmt_e(v[i], 14, 7);
  }
  put(unit, line);
}

void cd_dump_solution(FILE* unit) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    int count = fi.element_node_count[e - 1];
    write_records(unit, "UES", e, count, fr.element_u[e - 1]);
    write_records(unit, "PES", e, count, fr.element_p[e - 1]);
  }
}

void cd_dump_nodal_stress(FILE* unit) {
  int used = 0;
  cd_count_elements(used);
  std::string first = fmt_i(used, 4);
  for (int v : {2, 2, 9, 1, 2, 3}) first += fmt_i(v, 4);
  put(unit, first);
  // the elements' blocks are worked out on the assembly threads and written
  // in element order
  const int threads = zam_thread_count();
  std::vector<std::string> blocks(static_cast<size_t>(zam_loop_slots(threads)));
  OrderedLoop loop;
  loop.begin = [](int) {};
  loop.compute = [&](int e, int slot) {
    std::string& block = blocks[static_cast<size_t>(slot)];
    // A slot serves one element after another; without the clear, an element not in use would
    // write the previous block again.
    block.clear();
    if (element_in_use(e)) element_stress_block(block, e);
  };
  loop.finish = [&](int, int slot) {
    const std::string& block = blocks[static_cast<size_t>(slot)];
    std::fwrite(block.data(), 1, block.size(), unit);
  };
  zam_ordered_loop(fi.n_elements, threads, loop);
}

namespace {

// The element's first node (local, from 1) whose stress written would not
// be finite, or 0.
int nonfinite_stress_node(int e) {
  int count = 0;
  double xyz[3 * CE_MAX_NODES], stress[9 * CE_MAX_NODES];
  element_stresses(e, count, xyz, stress);
  int nodes = 0, order[CE_MAX_NODES];
  ce_query_cw_integral_order(nodes, order);
  // Tests the same nodes and six components that element_stress_block writes, in its order, so
  // with order 1, 5, 2 and nodes 2 and 5 bad the result is 5.
  for (int i = 0; i < nodes; ++i)
    for (int c : kComponents)
      if (!std::isfinite(stress[9 * (order[i] - 1) + c])) return order[i];
  return 0;
}

}  // namespace

bool cd_nodal_stresses_finite() {
  const int threads = zam_thread_count();
  std::vector<int> bad(static_cast<size_t>(zam_loop_slots(threads)), 0);
  int element = 0, node = 0;
  OrderedLoop loop;
  loop.begin = [](int) {};
  loop.compute = [&](int e, int slot) {
    // The 0 for an element not in use also overwrites what an earlier element left in the slot.
    bad[static_cast<size_t>(slot)] = element_in_use(e) ? nonfinite_stress_node(e) : 0;
  };
  loop.finish = [&](int e, int slot) {
    // Since finish runs in element order, keeping the first hit reports the lowest bad element
    // however the threads were timed.
    if (element == 0 && bad[static_cast<size_t>(slot)] != 0) {
      element = e;
      node = bad[static_cast<size_t>(slot)];
    }
  };
  zam_ordered_loop(fi.n_elements, threads, loop);
  if (element == 0) return true;
  mark_error_i(" Stress not finite: element ", element);
  continue_error_i("node", node);
  return false;
}

namespace {

// The name comes with its length and needs no terminating null. The writer returns nothing, so the
// result, 1 or 0, rests on begin and commit alone.
int write_file(const char* name, int length, void (*writer)(FILE*), const char* message) {
  std::string file_name(name, static_cast<size_t>(length));
  UtlNewFile file;
  std::string why;
  if (!utl_newfile_begin(&file, file_name.c_str(), &why)) {
    (ListLine() << message << file_name).print();
    std::printf(" %s\n", why.c_str());
    return 0;
  }
  writer(file.fp);
  if (!utl_newfile_commit(&file, &why)) {
    std::printf(" %s\n", why.c_str());
    return 0;
  }
  return 1;
}

}  // namespace

int cd_dump_solution_wrapper(const char* name, int length) {
  return write_file(name, length, cd_dump_solution, " Error opening output file ");
}

int cd_dump_nodal_stress_wrapper(const char* name, int length) {
  return write_file(name, length, cd_dump_nodal_stress, " Error opening stress output file ");
}

// Vectors are defined while reading, so after a return of 0 those ahead of the bad line stay
// defined.
int cd_read_solution(FILE* unit, const char* name) {
  std::string keyword;
  int element = 0, count = 0;
  while (read_header(unit, keyword, element, count)) {
    // A count of 0 is accepted and simply has no vector lines.
    if (count < 0 || count > MAX_SLOTS) {
      (ListLine() << " Solution file" << name << "element" << element << "has node count"
                  << count)
          .print();
      return 0;
    }
    for (int k = 1; k <= count; ++k) {
      std::string line;
      double v[3];
      // Filled only by a fourth item: "1 2 3 4" converts four and is refused, while trailing
      // blanks are skipped and leave three.
      char extra = 0;
      if (!read_line(unit, line) ||
          std::sscanf(line.c_str(), "%lf %lf %lf %c", &v[0], &v[1], &v[2], &extra) != 3) {
        (ListLine() << " Solution file" << name << "element" << element
                    << "has no vector line for slot" << k)
            .print();
        return 0;
      }
      // sscanf accepts "nan" and "inf" as numbers, so they have to be stopped here before they
      // reach the solution.
      if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
        (ListLine() << " Solution file" << name << "element" << element
                    << "has a value that is not finite for slot" << k)
            .print();
        return 0;
      }
      if (keyword == "PES")
        cd_define_traction(element, k, v);
      else if (keyword == "UES")
        cd_define_displacement(element, k, v);
      else
        mark_error_i(" cd_read_solution keyword ???", element);
    }
  }
  return 1;
}

int read_dts(const char* name) {
  FILE* unit = std::fopen(name, "r");
  if (!unit) {
    (ListLine() << " Error opening solution file" << name).print();
    return 0;
  }
  int ok = cd_read_solution(unit, name);
  std::fclose(unit);
  return ok;
}
