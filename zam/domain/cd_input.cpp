#include "cd_input.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "domain.h"
#include "errors.h"
#include "f_format.h"
#include "flex.h"
#include "material_param.h"
#include "ocit.h"
#include "nodal_quantities.h"
#include "point_results.h"
#include "stages.h"
#include "ZamMain.h"
#include "zam_build.h"

ZamReaderState zam_reader;
char flexname[80];
int flex_set;
double flex_load;
int errors;

namespace {

// Lines are read 254 characters at a time; the rest of a longer line comes
// as the next line.
constexpr int LINE_LIMIT = 255;

struct Reader {
  FILE* file;
  std::string name;  // the file's name for the messages
  char buf[LINE_LIMIT];
  std::string pending;  // a line read ahead that still needs its keyword test
  bool has_pending = false;
  int line_no = 0;  // lines read so far (a line read ahead is the last)
  std::string args;  // the argument line read last

  bool next(std::string& line) {
    if (has_pending) {
      line = pending;
      has_pending = false;
      return true;
    }
    if (!std::fgets(buf, sizeof buf, file)) return false;
    ++line_no;
    line = buf;
    // No line the main program writes comes near the buffer: a longer one
    // is damage. It is refused whole, not read on as pieces of lines.
    if (line.back() != '\n' && !std::feof(file)) {
      int c;
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
      mark_error_s("line longer than " + std::to_string(LINE_LIMIT - 1) + " characters" +
                   where());
    }
    return true;
  }
  void push_back(const std::string& line) {
    pending = line;
    has_pending = true;
  }
  std::string file_name() const { return name.empty() ? std::string("the command file") : name; }
  // The place of the line read last, for a message.
  std::string where() const {
    return " (" + file_name() + ", line " + std::to_string(line_no) + ")";
  }
};

bool starts_with(const std::string& line, const char* keyword) {
  return line.compare(0, std::strlen(keyword), keyword) == 0;
}

// Reads the argument line of a keyword and scans it; true when at least
// `want` items were read. Otherwise the record is dropped with a counted
// error and nothing reaches its builder.
bool read_args(Reader& r, const char* keyword, int want, const char* format, ...) {
  std::string line;
  if (!r.next(line)) {
    mark_error_s(std::string(keyword) + ": argument line missing at end of file");
    return false;
  }
  r.args = line;
  va_list ap;
  va_start(ap, format);
  int got = std::vsscanf(line.c_str(), format, ap);
  va_end(ap);
  if (got < want) {
    mark_error_s(std::string(keyword) + ": argument line not readable, record skipped");
    return false;
  }
  return true;
}

void read_element(Reader& r) {
  int v[10] = {};
  std::string line;
  if (!r.next(line)) {
    mark_error_s("cd_define_element: argument line missing at end of file");
    return;
  }
  int got = std::sscanf(line.c_str(), "%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
  int count = v[1];
  int want = (count >= 1 && count <= 8) ? 2 + count : 2;
  if (got < want) {
    mark_error_s("cd_define_element: argument line not readable, record skipped");
    return;
  }
  // Only triangles and quadrilaterals have a shape to integrate.
  if (count >= 1 && count <= 8 && count != 3 && count != 4 && count != 6 && count != 8) {
    mark_error_s("cd_define_element: element " + std::to_string(v[0]) + " has " +
                 std::to_string(count) + " nodes: only 3, 4, 6 or 8 are solved");
    return;
  }
  zam_reader.element = v[0];
  cd_define_element(v[0], count, v + 2);
}

// Member lines of a flexibility set, up to the line whose node or element
// is 0. A line that does not read as a member ends the list with a counted
// error and is then tested as a keyword line.
void read_members(Reader& r, const char* keyword, bool with_factor) {
  std::string line;
  for (;;) {
    if (!r.next(line)) {
      mark_error_s(std::string(keyword) + ": file ends inside the member list");
      return;
    }
    int node = 0, element = 0;
    double factor = 0.0;
    int got = std::sscanf(line.c_str(), "%d %d %lg", &node, &element, &factor);
    // the closing line (node or element 0) needs no load factor
    bool closing = got >= 2 && (node == 0 || element == 0);
    if (!closing && got < (with_factor ? 3 : 2)) {
      mark_error_s(std::string(keyword) + ": member line not readable, list ended");
      r.push_back(line);
      return;
    }
    zam_reader.node = node;
    zam_reader.element = element;
    if (closing) return;
    if (with_factor) {
      flex_load = factor;
      fs_add_to_load_flex_set(flex_set, node, element, flex_load);
    } else {
      fs_add_to_flex_set(flex_set, node, element);
    }
  }
}

void read_flex_set(Reader& r, const char* keyword, bool named, int type, bool with_factor) {
  if (named) {
    char name[80] = {};
    if (!read_args(r, keyword, 1, "%79s", name)) return;
    std::memcpy(flexname, name, sizeof flexname);
  } else {
    std::snprintf(flexname, sizeof flexname, "%s", "noname");
  }
  fs_new_flex_set(flex_set, type, flexname, static_cast<int>(std::strlen(flexname)));
  read_members(r, keyword, with_factor);
}

// A point request: the count, one line of three coordinates a point, then
// the name of the file for the answers. A record that does not read is
// dropped with a counted error; the lines read so far belong to it.
void read_point_request(Reader& r, const char* keyword, PointQuantity quantity) {
  int count = 0;
  if (!read_args(r, keyword, 1, "%d", &count)) return;
  if (count < 1 || count > max_request_points) {
    mark_error_i(std::string(keyword) + ": number of points out of range", count);
    return;
  }
  PointRequest q{quantity, std::vector<double>(3 * static_cast<size_t>(count)), {}};
  for (int p = 0; p < count; ++p) {
    double* x = &q.xyz[3 * static_cast<size_t>(p)];
    if (!read_args(r, keyword, 3, "%lg %lg %lg", &x[0], &x[1], &x[2])) return;
  }
  std::string line;
  if (!r.next(line)) {
    mark_error_s(std::string(keyword) + ": result file name missing at end of file");
    return;
  }
  const size_t b = line.find_first_not_of(" \t\r\n");
  const size_t e = line.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) {
    mark_error_s(std::string(keyword) + ": result file name missing");
    return;
  }
  q.file = line.substr(b, e - b + 1);
  point_requests.push_back(std::move(q));
}

// One record; false when the line is no keyword line.
bool handle(Reader& r, const std::string& line) {
  int i1 = 0, i2 = 0, i3 = 0, i4 = 0;
  double d1 = 0.0, d2 = 0.0, v3[3] = {};
  if (starts_with(line, "cd_clear_domain")) {
    if (read_args(r, "cd_clear_domain", 1, "%d", &i1)) cd_clear_domain(i1);
  } else if (starts_with(line, "cd_region_properties") ||
             starts_with(line, "cd_define_properties")) {
    if (read_args(r, "cd_region_properties", 3, "%d %lg %lg", &i1, &d1, &d2))
      cd_region_properties(i1, d1, d2);
  } else if (starts_with(line, "cd_define_gravity")) {
    if (read_args(r, "cd_define_gravity", 1, "%lg", &d1)) cd_define_gravity(d1);
  } else if (starts_with(line, "cd_region_rho")) {
    if (read_args(r, "cd_region_rho", 2, "%d %lg", &i1, &d1)) cd_region_rho(i1, d1);
  } else if (starts_with(line, "cd_define_omega")) {
    if (read_args(r, "cd_define_omega", 3, "%lg %lg %lg", &v3[0], &v3[1], &v3[2])) {
      for (int k = 0; k < 3; ++k) omega[k] = v3[k];
      cd_define_omega(omega);
    }
  } else if (starts_with(line, "cd_define_node")) {
    if (read_args(r, "cd_define_node", 4, "%d %lg %lg %lg", &i1, &v3[0], &v3[1], &v3[2])) {
      zam_reader.node = i1;
      cd_define_node(i1, v3);
    }
  } else if (starts_with(line, "cd_define_element")) {
    read_element(r);
  } else if (starts_with(line, "cd_element_regions")) {
    if (read_args(r, "cd_element_regions", 3, "%d %d %d", &i1, &i2, &i3))
      cd_element_regions(zam_reader.element, i2, i3);
  } else if (starts_with(line, "cd_cf_edge")) {
    read_args(r, "cd_cf_edge", 2, "%d %d", &i1, &i2);
  } else if (starts_with(line, "cd_simple_bc")) {
    if (read_args(r, "cd_simple_bc", 5, "%d %d %d %d %lg", &i1, &i2, &i3, &i4, &d1))
      cd_simple_bc(zam_reader.element, i2, i3, i4, d1);
  } else if (starts_with(line, "cd_finish_domain")) {
    cd_finish_domain(errors);
    cd_stat();
    std::printf("%d elements, %d nodes\n", zam_reader.element, zam_reader.node);
    std::printf("cd_finish_domain returns errors = %d\n", errors);
  } else if (starts_with(line, "cd_region_alpha")) {
    if (read_args(r, "cd_region_alpha", 2, "%d %lg", &i1, &d1)) cd_region_alpha(i1, d1);
  } else if (starts_with(line, "cd_fix_phi")) {
    if (read_args(r, "cd_fix_phi", 1, "%lg", &d1)) cd_fix_phi(d1);
  } else if (starts_with(line, "cd_linear_phi_field")) {
    if (read_args(r, "cd_linear_phi_field", 5, "%lg,%lg,%lg,%lg,%lg", &d1, &d2, &v3[0],
                  &v3[1], &v3[2]))
      cd_linear_phi_field(d1, d2, v3);
  } else if (zam_build.xyz_bc_keyword && starts_with(line, "cd_xyz_bc")) {
    // element, local node, three condition kinds, three values
    int kinds[3] = {};
    if (read_args(r, "cd_xyz_bc", 8, "%d %d %d %d %d %lg %lg %lg", &i1, &i2, &kinds[0],
                  &kinds[1], &kinds[2], &v3[0], &v3[1], &v3[2]))
      cd_xyz_bc(i1, i2, kinds, v3);
  } else if (starts_with(line, "cd_change_mem_size")) {
    if (read_args(r, "cd_change_mem_size", 1, "%d", &i1)) set_solver_buffer_size(i1);
  } else if (starts_with(line, "cd_flex_set")) {
    read_flex_set(r, "cd_flex_set", false, 1, false);
  } else if (starts_with(line, "cd_named_flex_set")) {
    read_flex_set(r, "cd_named_flex_set", true, 1, false);
  } else if (starts_with(line, "cd_named_component_flex_set")) {
    read_flex_set(r, "cd_named_component_flex_set", true, 2, false);
  } else if (starts_with(line, "cd_load_flex_set")) {
    read_flex_set(r, "cd_load_flex_set", true, 1, true);
  } else if (starts_with(line, "cd_dump_disp_at_points")) {
    read_point_request(r, "cd_dump_disp_at_points", POINT_DISPLACEMENTS);
  } else if (starts_with(line, "cd_dump_stress_at_points")) {
    read_point_request(r, "cd_dump_stress_at_points", POINT_STRESSES);
  } else if (starts_with(line, "cd_flex_cracks")) {
    cd_flex_cracks(1);
  } else if (starts_with(line, "cd_flex_crack_components")) {
    cd_flex_cracks(2);
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace {

bool blank(const std::string& line) {
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A line that begins with a number: an argument line.
bool numbers(const std::string& line) {
  const size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  const char c = line[at];
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

}  // namespace

int read_zam_file(FILE* file, const char* name) {
  Reader r{file, name ? name : "", {}, {}, false, 0, {}};
  std::string line;
  // Lines of a keyword the solver does not read (a comment, a record of
  // another program) are passed over with their argument lines; numbers
  // right after a record the solver read show a keyword line lost.
  bool skipping = false;
  // The element whose regions were given last: an element's records apply
  // to the element defined last, so a cd_define_element lost sends them to
  // the one before it, which then has its regions given twice.
  int regions_of = 0;
  // The same holds for the conditions of its nodes: (element, slot, axis)
  // of those given since the element was defined.
  int conditions_of = 0;
  std::vector<bool> conditions(8 * 3, false);
  while (r.next(line)) {
    int before = 0, after = 0;
    get_error_count(before);
    const int at = r.line_no;
    const bool record = handle(r, line);
    get_error_count(after);
    if (record && after == before && starts_with(line, "cd_element_regions")) {
      if (regions_of == zam_reader.element && regions_of != 0) {
        mark_error_s("cd_element_regions: the regions of element " +
                     std::to_string(zam_reader.element) + " are given twice" + r.where());
        ++after;
      }
      regions_of = zam_reader.element;
    }
    int element = 0, slot = 0, axis = 0;
    if (record && after == before && starts_with(line, "cd_simple_bc") &&
        std::sscanf(r.args.c_str(), "%d %d %d", &element, &slot, &axis) == 3 && slot >= 1 &&
        slot <= 8 && axis >= 1 && axis <= 3) {
      if (conditions_of != zam_reader.element) conditions.assign(conditions.size(), false);
      conditions_of = zam_reader.element;
      const size_t at_bc = size_t(3 * (slot - 1) + axis - 1);
      if (conditions[at_bc]) {
        mark_error_s("cd_simple_bc: the condition of element " + std::to_string(conditions_of) +
                     ", node " + std::to_string(slot) + ", axis " + std::to_string(axis) +
                     " is given twice" + r.where());
        ++after;
      }
      conditions[at_bc] = true;
    }
    if (record) {
      // what is left of a record refused has been counted with it
      skipping = after > before;
    } else if (numbers(line)) {
      if (!skipping) mark_error_s("numbers where a keyword line belongs" + r.where());
    } else if (!blank(line)) {
      skipping = true;
    }
    // the builders name what they refused; the record's place follows
    if (record && after > before)
      out_line("        record of line " + std::to_string(at) + " of " + r.file_name());
  }
  return 1;
}
