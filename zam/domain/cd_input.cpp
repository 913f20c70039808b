#include "cd_input.h"

#include <cstdarg>
#include <cstring>
#include <string>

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
  char buf[LINE_LIMIT];
  std::string pending;  // a line read ahead that still needs its keyword test
  bool has_pending = false;

  bool next(std::string& line) {
    if (has_pending) {
      line = pending;
      has_pending = false;
      return true;
    }
    if (!std::fgets(buf, sizeof buf, file)) return false;
    line = buf;
    return true;
  }
  void push_back(const std::string& line) {
    pending = line;
    has_pending = true;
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

int read_zam_file(FILE* file) {
  Reader r{file, {}, {}, false};
  std::string line;
  while (r.next(line)) handle(r, line);
  return 1;
}
