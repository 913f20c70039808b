#include "ZamMain.h"

#include <cstdio>
#include <cstring>

#include "cd_input.h"
#include "debug.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "flex.h"
#include "itab.h"
#include "material_param.h"
#include "field_dump.h"
#include "point_results.h"

char in_zam[256];
char out_zam[256];
char out_con[256];
char out_flex[256];
double omega[3];

void zam_default_args(ZamArgs& args) {
  std::memset(&args, 0, sizeof args);
  args.num_blocks = 24;
  args.num_procs = 1;
  args.it_choice = 0;
  args.suffix = 'l';
  args.element_order = 101;
  args.mem_size = 0;
  args.compatiblity = 110;
  args.solution = 105;
  args.stress_output = 1;
  args.crack_elements = 0;
}

void zam_help() {
  static const char* const lines[] = {
      " \n",
      " cge_zam <optional flags> -file file_name \n",
      " cocqr_zam <optional flags> -file file_name \n",
      " cit_zam <optional flags> -file file_name \n",
      " cocit_zam <optional flags> -file file_name \n",
      " \n",
      " Optional flags include:\n\n",
      " quad -> use quadratic elements if quadratic elements were written \n",
      " linear -> use linear elements even if quadratic elements were written \n",
      " nc -> use non-conforming integration everywhere \n",
      " quad_front -> use quadratic quarter point elements along the crack front \n",
      " flex -> output flexibility matrices for normal tractions \n",
      " flexload -> output flexibility matrices for normal traction load cases \n",
      " compflex  -> output flexibility matrices for all traction components \n",
      " dump -> dump stresses after reading in the displacement/traction solution \n",
      " dumpq -> dump stresses (quadratic) after reading in the displacement/traction solution \n",
      " nostress -> do not write the stresses to a file \n",
      " mem # -> set the out-of-core memory block size in MB (default=16)\n",
      " ucci 'file' -> compute stresses at points listed in file \n",
      " \n",
      " Preconditioner flags for iterative solvers:\n\n",
      " BiCG -> bi-conjugate gradient preconditioner \n",
      " CGNR -> conjugate gradient for normal equations \n",
      " CGS -> conjugate gradient squared (default) \n",
      " GMRES -> generalized minimum residual \n",
      " QMR -> quasi-minimum residual \n",
      " TFQMR -> transpose free quasi-minimum residual \n",
      " \n",
  };
  for (const char* line : lines) std::fputs(line, stdout);
}

std::string zam_base_name(const std::string& name) {
  std::string base;
  size_t start = 0;
  bool first = true;
  for (;;) {
    size_t dot = name.find('.', start);
    std::string piece = name.substr(start, dot == std::string::npos ? dot : dot - start);
    if (first)
      base = piece;
    else if (piece != "zam")
      base += "." + piece;
    first = false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return base;
}

namespace {

enum FlagValue { NO_VALUE, INT_VALUE, NAME_VALUE, TWO_NAMES };

struct FlagRow {
  const char* name;  // without the leading '-'
  FlagValue value;
  void (*apply)(ZamArgs& a);  // flags without a value
};

void set_quad(ZamArgs& a) { a.element_order = 102, a.suffix = 'q'; }
void set_quad_front(ZamArgs& a) { a.element_order = 103, a.suffix = 'q'; }
void set_linear(ZamArgs& a) { a.element_order = 101, a.suffix = 'l'; }
void set_nc(ZamArgs& a) { a.compatiblity = 111; }
void set_flex(ZamArgs& a) { a.solution = 106, a.suffix = 'q'; }
void set_flexload(ZamArgs& a) { a.solution = 107, a.suffix = 'q'; }
void set_compflex(ZamArgs& a) { a.solution = 108, a.suffix = 'q'; }
void set_bicg(ZamArgs& a) { a.it_choice = 1; }
void set_cgnr(ZamArgs& a) { a.it_choice = 2; }
void set_cgs(ZamArgs& a) { a.it_choice = 3; }
void set_gmres(ZamArgs& a) { a.it_choice = 4; }
void set_qmr(ZamArgs& a) { a.it_choice = 5; }
void set_tfqmr(ZamArgs& a) { a.it_choice = 6; }
void set_dump(ZamArgs& a) { a.solution = 104, a.suffix = 'e'; }
void set_dumpq(ZamArgs& a) { a.solution = 104, a.suffix = 'f'; }
void set_nostress(ZamArgs& a) { a.stress_output = 0; }

const FlagRow flag_table[] = {
    {"help", NO_VALUE, nullptr},         {"quad", NO_VALUE, set_quad},
    {"quad_front", NO_VALUE, set_quad_front}, {"linear", NO_VALUE, set_linear},
    {"nc", NO_VALUE, set_nc},            {"flex", NO_VALUE, set_flex},
    {"flexload", NO_VALUE, set_flexload}, {"compflex", NO_VALUE, set_compflex},
    {"BiCG", NO_VALUE, set_bicg},        {"CGNR", NO_VALUE, set_cgnr},
    {"CGS", NO_VALUE, set_cgs},          {"GMRES", NO_VALUE, set_gmres},
    {"QMR", NO_VALUE, set_qmr},          {"TFQMR", NO_VALUE, set_tfqmr},
    {"dump", NO_VALUE, set_dump},        {"dumpq", NO_VALUE, set_dumpq},
    {"nostress", NO_VALUE, set_nostress}, {"mem", INT_VALUE, nullptr},
    {"user", NAME_VALUE, nullptr},       {"ucci", NAME_VALUE, nullptr},
    {"np", INT_VALUE, nullptr},          {"parallel_init", INT_VALUE, nullptr},
    {"block_init", INT_VALUE, nullptr},  {"file", NAME_VALUE, nullptr},
    {"jint", TWO_NAMES, nullptr},
};

bool flag_matches(const char* arg, const char* name) {
  if (arg[0] == '-') ++arg;
  return std::strcmp(arg, name) == 0;
}

// The first blank-delimited word of a value argument into a field of `cap`
// bytes; false when it does not fit. An argument with no word leaves the
// field as it was.
bool read_name(const char* value, char* field, size_t cap, const char* flag) {
  const char* p = value;
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
  size_t len = std::strcspn(p, " \t\n");
  if (len == 0) return true;
  if (len >= cap) {
    std::printf("Name given to -%s is too long (at most %zu characters)\n", flag, cap - 1);
    return false;
  }
  std::memcpy(field, p, len);
  field[len] = '\0';
  return true;
}

bool read_whole_name(const char* value, char* field, size_t cap, const char* flag) {
  const size_t len = std::strlen(value);
  if (len >= cap) {
    std::printf("Name given to -%s is too long (at most %zu characters)\n", flag, cap - 1);
    return false;
  }
  std::memcpy(field, value, len + 1);
  return true;
}

}  // namespace

// The command-file name is at most 159 characters, so every name derived
// from it fits its 256-byte buffer.
void set_file_name(char* buffer, const std::string& name) {
  std::snprintf(buffer, 256, "%s", name.c_str());
}

namespace {

int* int_field(ZamArgs& a, const char* name) {
  if (!std::strcmp(name, "mem")) return &a.mem_size;
  if (!std::strcmp(name, "block_init")) return &a.num_blocks;
  return &a.num_procs;  // "np", "parallel_init"
}

}  // namespace

int parse_args(int argc, char** argv, ZamArgs& args) {
  if (argc < 2) {
    zam_help();
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    for (const FlagRow& row : flag_table) {
      if (!flag_matches(argv[i], row.name)) continue;
      if (row.value == NO_VALUE) {
        if (!row.apply) {
          zam_help();
          return 0;
        }
        row.apply(args);
        continue;
      }
      if (row.value == TWO_NAMES) {
        // "jint": the points command file, then the stored solution
        if (i + 2 >= argc) {
          std::printf("Flag %s needs a points file and a solution file\n", argv[i]);
          return 0;
        }
        if (!read_whole_name(argv[i + 1], args.jint_points, sizeof args.jint_points, row.name) ||
            !read_whole_name(argv[i + 2], args.jint_solution, sizeof args.jint_solution,
                             row.name))
          return 0;
        i += 2;
        continue;
      }
      if (!std::strcmp(row.name, "parallel_init") && args.num_procs != 1) continue;
      if (i + 1 >= argc) {
        std::printf("Flag %s needs a value\n", argv[i]);
        return 0;
      }
      const char* value = argv[++i];
      if (row.value == INT_VALUE) {
        std::sscanf(value, "%d", int_field(args, row.name));
        if (!std::strcmp(row.name, "mem") && args.mem_size < 1) {
          std::printf("-mem needs a buffer size of at least 1 MB, not %s\n", value);
          return 0;
        }
      } else if (!std::strcmp(row.name, "user")) {
        if (!read_name(value, args.user, sizeof args.user, row.name)) return 0;
      } else if (!std::strcmp(row.name, "ucci")) {
        if (!read_name(value, args.ucci, sizeof args.ucci, row.name)) return 0;
      } else {
        // The command-file name is the whole argument: a model name with a
        // blank in it names one file.
        if (!read_whole_name(value, args.zam_file, sizeof args.zam_file, row.name)) return 0;
        set_file_name(in_zam, zam_base_name(args.zam_file));
      }
    }
  }
  return 1;
}

int initialize_zam() {
  for (double& w : omega) w = 0.0;
  init_debug();
  cd_init_properties();
  set_quarter_point_flag(1, 0.3, 0.25);
  cd_define_omega(omega);
  cd_define_gravity(0.0);
  // The equation system is set up here once the solver code is in.
  itab_define();
  return 1;
}

void all_elements_linear() { cd_linear_elements(cd_test_element, 1); }

// Along the crack front: elements with a tip or front node stay quadratic.
void quadratic_front_elements() { cd_linear_elements(cd_test_element, 4); }

int process_commands(ZamArgs& args) {
  if (args.jint_points[0]) return zam_jint_run(args);
  std::string name = std::string(in_zam) + ".zam";
  FILE* file = std::fopen(name.c_str(), "r");
  if (!file) {
    std::printf("File %s could not be opened\n", name.c_str());
    return 0;
  }
  read_zam_file(file, name.c_str());
  std::fclose(file);
  // A file cut short leaves a domain without its node uses, or with the
  // elements after the last cd_finish_domain outside them.
  if (!cd_domain_finished())
    mark_error_s(name + " ends before the domain is finished: no cd_finish_domain after its "
                 "last node or element");
  // every later step indexes by the nodes the elements name
  if (!cd_domain_usable()) halt_if_errors();
  // A record refused or skipped while the file was read leaves a domain
  // other than the one the file describes (an element missing, a condition
  // not set): its answer would be taken for the model's, so the run ends
  // here with the count, before any result is written.
  halt_if_errors();

  const char* kind = ".q";
  if (args.suffix == 'l' && args.element_order == 101) {
    std::printf("Set all elements linear\n");
    // The reduction finishes the domain anew, which empties the flexibility
    // sets: they are made again from their node-element pairs.
    SavedFlexSets* sets = fs_save_sets();
    all_elements_linear();
    fs_restore_sets(sets);
    kind = ".l";
  }
  set_file_name(out_zam, std::string(in_zam) + kind + ".zamout");
  set_file_name(out_con, std::string(in_zam) + kind + ".con");
  if (args.element_order == 103) quadratic_front_elements();

  zam_run_stages(args);
  return 1;
}

int zam_main(int argc, char** argv, const ZamBuild& build) {
  zam_build = build;
  ZamArgs args;
  zam_default_args(args);
  if (!parse_args(argc, argv, args)) return 1;
  initialize_zam();
  if (!process_commands(args)) {
    std::printf("Failed processing ZAM command!\n");
    return 1;
  }
  return 0;
}

namespace {

// Reads a command file to its end; false after a message when it cannot be
// opened.
bool read_command_file(const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "r");
  if (!file) {
    std::printf("File %s could not be opened\n", name.c_str());
    return false;
  }
  read_zam_file(file);
  std::fclose(file);
  return true;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int zam_jint_run(ZamArgs& args) {
  const std::string solution = args.jint_solution;
  const bool linear = ends_with(solution, ".l.zamout");
  if (!linear && !ends_with(solution, ".q.zamout")) {
    std::printf("The solution file %s is no .l.zamout or .q.zamout file\n", solution.c_str());
    return 0;
  }
  set_file_name(in_zam, solution.substr(0, solution.size() - std::strlen(".l.zamout")));
  set_file_name(out_zam, solution);
  point_requests.clear();
  if (!read_command_file(std::string(in_zam) + ".zam")) return 0;
  if (!cd_domain_usable()) halt_if_errors();
  halt_if_errors();
  if (linear) {
    std::printf("Set all elements linear\n");
    all_elements_linear();
  }
  if (!read_command_file(args.jint_points)) return 0;
  // a points record that does not read answers nothing
  halt_if_errors();
  if (point_requests.empty()) {
    std::printf("No cd_dump_disp_at_points or cd_dump_stress_at_points in %s\n",
                args.jint_points);
    return 0;
  }
  if (!read_dts(out_zam)) {
    std::printf("The solution file %s could not be read\n", out_zam);
    return 0;
  }
  if (!cd_answer_point_requests()) {
    halt_if_errors();
    return 0;
  }
  return 1;
}
