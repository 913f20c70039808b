// Reading and writing the dialogs' parameter files.
#include "Dgb/dgb_parmfile.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Word {
  std::string text;
  int line;
};

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char buf[512];
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

bool parse_int(const std::string& s, int* v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long x = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || x < -2147483647L - 1 || x > 2147483647L) return false;
  *v = static_cast<int>(x);
  return true;
}

bool parse_real(const std::string& s, float* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float x = std::strtof(s.c_str(), &end);
  if (*end != '\0') return false;
  *v = x;
  return true;
}

// The words of a parameter file with their line numbers, read one pair
// (label, value) at a time.
class Scan {
 public:
  Scan(const char* path, int mode) : path_(path ? path : ""), mode_(mode) {}

  // 1 when the file was read into words; 0 with err set otherwise.
  int load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      err = format("File %s could not be opened ", path_.c_str());
      return 0;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      lines_.push_back(line);
      std::istringstream ls(line);
      std::string w;
      while (ls >> w) words_.push_back({w, n});
    }
    if (in.bad()) {
      err = format("File %s could not be read", path_.c_str());
      return 0;
    }
    return 1;
  }

  // Skips the title word; false when the file is empty.
  bool title() {
    if (words_.empty()) return false;
    pos_ = 1;
    return true;
  }

  // Value pairs still in the file.
  int pairs_left() const { return static_cast<int>((words_.size() - pos_) / 2); }

  // Each getter: 1 value read, 0 the reading ends here (end of file, or in
  // import mode a value that is not a number), -1 failure (err set).
  int get_int(int* v, bool in_list = false) {
    return get(in_list, [&](const std::string& s) { return parse_int(s, v); });
  }
  int get_real(float* v, bool in_list = false) {
    return get(in_list, [&](const std::string& s) { return parse_real(s, v); });
  }
  // A text is the rest of its label's line after the label and one blank,
  // so an empty text or one with blanks reads back as written.
  int get_text(std::string* v) {
    if (stopped_) return 0;
    if (pos_ >= words_.size()) return end();
    const Word& label = words_[pos_];
    const std::string& line = lines_[size_t(label.line - 1)];
    size_t at = line.find(label.text);
    at = at == std::string::npos ? line.size() : at + label.text.size();
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string text = line.substr(at);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > DGB_PARM_TEXT_MAX)
      return fail(label, Word{text, label.line},
                  "is longer than 255 characters");
    *v = text;
    while (pos_ < words_.size() && words_[pos_].line == label.line) ++pos_;
    return 1;
  }

  // An integer that must lie in lo..hi; one outside fails in every mode,
  // naming the file and the line.
  int get_choice(int* v, int lo, int hi) {
    const size_t at = pos_;
    int x = 0;
    const int r = get_int(&x);
    if (r <= 0) return r;
    if (x < lo || x > hi) {
      err = format("File %s, line %d: %s %s is outside %d..%d", path_.c_str(), words_[at + 1].line,
                   words_[at].text.c_str(), words_[at + 1].text.c_str(), lo, hi);
      return -1;
    }
    *v = x;
    return 1;
  }

  // Reads a list count and checks it against what the file can hold.
  int get_count(int* n) {
    const size_t at = pos_;
    int r = get_int(n);
    if (r <= 0) return r;
    const int left = pairs_left();
    if (mode_ == DGB_PARM_BATCH) {
      if (*n < 1) return fail(words_[at], words_[at + 1], "must be at least 1");
      if (*n > left) return fail(words_[at], words_[at + 1], "is more than the values that follow");
    } else if (*n < 0 || *n > left) {
      return fail(words_[at], words_[at + 1],
                  format("is outside 0..%d", left).c_str());
    }
    return 1;
  }

  // A getter whose value must lie in [lo, hi] in batch mode; outside it
  // the reading fails naming the file and the line.
  int get_int_in(int* v, int lo, int hi, bool in_list = false) {
    const size_t at = pos_;
    int x = *v;
    const int r = get_int(&x, in_list);
    if (r > 0 && mode_ == DGB_PARM_BATCH && (x < lo || x > hi))
      return fail_at(at, format("is outside %d..%d", lo, hi).c_str());
    if (r > 0) *v = x;
    return r;
  }
  // A real in batch mode must be a finite single-precision number (a
  // value too large for one is refused, not turned into infinity).
  int get_finite(float* v, bool in_list = false) {
    const size_t at = pos_;
    float x = *v;
    const int r = get_real(&x, in_list);
    if (r > 0 && mode_ == DGB_PARM_BATCH && !std::isfinite(x))
      return fail_at(at, "is not a finite number a float can hold");
    if (r > 0) *v = x;
    return r;
  }
  // The value pair starting at word `at` (label, value) is refused.
  int fail_at(size_t at, const char* what) { return fail(words_[at], words_[at + 1], what); }
  // The line of the value last read (0 before any).
  int last_line() const { return pos_ >= 1 && pos_ <= words_.size() ? words_[pos_ - 1].line : 0; }

  // The pair (label, value) is refused, naming the file and the value's line.
  int fail(const Word& label, const Word& value, const char* what) {
    err = format("File %s, line %d: %s %s %s", path_.c_str(), value.line, label.text.c_str(),
                 value.text.c_str(), what);
    return -1;
  }

  const std::string& path() const { return path_; }
  int mode() const { return mode_; }
  int line_count() const { return static_cast<int>(lines_.size()); }
  std::string err;

 private:
  template <typename Parse>
  int get(bool in_list, Parse parse) {
    if (stopped_) return 0;
    if (pos_ + 1 >= words_.size()) {
      if (in_list && mode_ == DGB_PARM_BATCH) {
        err = format("File %s, line %d: list cut short at the end of the file", path_.c_str(),
                     static_cast<int>(lines_.size()));
        return -1;
      }
      return end();
    }
    const Word& label = words_[pos_];
    const Word& value = words_[pos_ + 1];
    if (!parse(value.text)) {
      if (mode_ == DGB_PARM_BATCH) return fail(label, value, "is not a number");
      return end();
    }
    pos_ += 2;
    return 1;
  }
  int end() {
    stopped_ = true;
    return 0;
  }

  std::string path_;
  int mode_;
  std::vector<Word> words_;
  std::vector<std::string> lines_;
  size_t pos_ = 0;
  bool stopped_ = false;
};

// Reads a list of n values into a vector that starts from the old entries;
// the same result codes as the getters.
template <typename T, typename Get>
int read_list(int n, const T* old, int old_size, std::vector<T>* out, Get get) {
  out->assign(static_cast<size_t>(n), T());
  for (int i = 0; i < n && i < old_size && old; ++i) (*out)[size_t(i)] = old[i];
  for (int i = 0; i < n; ++i) {
    const int r = get(&(*out)[size_t(i)]);
    if (r <= 0) return r;
  }
  return 1;
}

// Runs a sequence of reads: each returns 1 (go on), 0 (stop, success) or
// -1 (failure).
#define DGB_PARM_STEP(call)        \
  do {                             \
    const int r_ = (call);         \
    if (r_ < 0) return 0;          \
    if (r_ == 0) goto done;        \
  } while (0)

// What a batch growth run can use: the points at which factors are
// computed along a front and the elements along a front are sized from
// these, so a value past them would set gigabytes aside for one step.
const int kMaxFrontPoints = 1000;
const int kMaxFrontElements = 1000;

// In batch mode the completed element list must stay a usable count: the
// slope of option 2 is checked before the list is completed from it.
int check_element_slope(Scan& s, const DgbAutoProp& p) {
  if (s.mode() != DGB_PARM_BATCH || p.num_elem_opt != 2 || p.n_elem_values < 1) return 1;
  for (int i = 1; i < p.num_steps; ++i) {
    const double m = double(float(p.num_elems[0]) + float(i) * p.elem_slope);
    if (!(m >= 1.0 && m < kMaxFrontElements + 1.0)) {
      s.err = format("File %s, line %d: Element_Slope %g gives %g front elements at step %d, "
                     "outside 1..%d",
                     s.path().c_str(), s.last_line(), double(p.elem_slope), m, i + 1,
                     kMaxFrontElements);
      return -1;
    }
  }
  return 1;
}

int check_extension_slope(Scan& s, const DgbAutoProp& p) {
  if (s.mode() != DGB_PARM_BATCH || p.max_ext_opt != 1 || p.n_max_values < 1) return 1;
  const float last = p.max_ext_values[0] + float(p.num_steps - 1) * p.max_slope;
  if (std::isfinite(last)) return 1;
  s.err = format("File %s, line %d: Extension_Slope %g gives an extension that is not finite",
                 s.path().c_str(), s.last_line(), double(p.max_slope));
  return -1;
}

int read_growth(Scan& s, DgbAutoProp* p, DgbAutoProp* rec) {
  int n = 0;
  std::vector<float> ext;
  std::vector<int> elems;
  if (!s.title()) goto done;
  DGB_PARM_STEP(s.get_int(&p->cur_step));
  DGB_PARM_STEP(s.get_int(&p->num_steps));
  if (s.mode() == DGB_PARM_BATCH) {
    if (p->num_steps == 0) {
      rec->cur_step = p->cur_step;
      rec->num_steps = 0;
      s.err = format("File %s, line %d: the number of steps is 0", s.path().c_str(),
                     s.last_line());
      return 0;
    }
    if (p->num_steps < 0 || p->num_steps > 100000) {
      s.err = format("File %s, line %d: the number of steps %d is outside 1..100000",
                     s.path().c_str(), s.last_line(), p->num_steps);
      return 0;
    }
    p->tot_steps = p->num_steps;
  }
  DGB_PARM_STEP(s.get_int(&p->sif_opt));
  DGB_PARM_STEP(s.get_int_in(&p->num_geom_pts, 1, kMaxFrontPoints));
  DGB_PARM_STEP(s.get_int(&p->plot));
  DGB_PARM_STEP(s.get_int(&p->plot_smooth));
  DGB_PARM_STEP(s.get_int(&p->dir_model));
  DGB_PARM_STEP(s.get_finite(&p->power));
  DGB_PARM_STEP(s.get_int(&p->max_ext_opt));
  DGB_PARM_STEP(s.get_count(&n));
  {
    const int r = read_list(n, p->max_ext_values, p->max_ext_size, &ext,
                            [&](float* v) { return s.get_finite(v, true); });
    DgbAutoPropSetMaxExt(p, n, ext.data());
    DGB_PARM_STEP(r);
  }
  DGB_PARM_STEP(s.get_finite(&p->max_slope));
  DGB_PARM_STEP(check_extension_slope(s, *p));
  DGB_PARM_STEP(s.get_int(&p->poly_type));
  DGB_PARM_STEP(s.get_int(&p->poly_order));
  DGB_PARM_STEP(s.get_int(&p->save_info));
  DGB_PARM_STEP(s.get_int(&p->num_elem_opt));
  DGB_PARM_STEP(s.get_count(&n));
  {
    const int r = read_list(n, p->num_elems, p->num_elems_size, &elems,
                            [&](int* v) { return s.get_int_in(v, 1, kMaxFrontElements, true); });
    DgbAutoPropSetNumElems(p, n, elems.data());
    DGB_PARM_STEP(r);
  }
  DGB_PARM_STEP(s.get_finite(&p->elem_slope));
  DGB_PARM_STEP(check_element_slope(s, *p));
  DGB_PARM_STEP(s.get_finite(&p->transition));
  DGB_PARM_STEP(s.get_finite(&p->min_extension));
  DGB_PARM_STEP(s.get_int_in(&p->vol_mesh, 0, 1));
  DGB_PARM_STEP(s.get_int(&p->surf_mesh_size));
  DGB_PARM_STEP(s.get_int(&p->edge_division));
  DGB_PARM_STEP(s.get_finite(&p->surf_trans));
  DGB_PARM_STEP(s.get_finite(&p->surf_bdry));
  DGB_PARM_STEP(s.get_finite(&p->vol_mesh_trans));
  DGB_PARM_STEP(s.get_int(&p->end_sifs_option));
done:
  return 1;
}

int read_zam(Scan& s, DgbRunZAM* z) {
  // Values are taken by position, whatever the labels say; each is a
  // yes/no choice. A batch run needs all six: a file empty or cut short
  // would run with the presets of the values it lost.
  static const char* const names[] = {"Solver",    "In_Memory",
                                      "Linear_Elements", "Flex_Sets",
                                      "Conforming_Integration", "Stress_Output"};
  int* const fields[] = {&z->solv, &z->core, &z->quad_t, &z->flex, &z->conform, &z->stress_out};
  const bool whole = s.mode() == DGB_PARM_BATCH;
  if (!s.title()) {
    if (!whole) return 1;
    s.err = format("File %s is empty: no solver parameters", s.path().c_str());
    return 0;
  }
  for (int i = 0; i < 6; ++i) {
    const int r = s.get_choice(fields[i], 0, 1);
    if (r < 0) return 0;
    if (r > 0) continue;
    if (!whole) return 1;
    s.err = format("File %s, line %d: the file ends before the value of %s", s.path().c_str(),
                   s.line_count(), names[i]);
    return 0;
  }
  return 1;
}

int read_fem(Scan& s, DgbRunFEM* f) {
  if (!s.title()) goto done;
  DGB_PARM_STEP(s.get_text(&f->executable));
  DGB_PARM_STEP(s.get_text(&f->license));
  DGB_PARM_STEP(s.get_text(&f->model));
  DGB_PARM_STEP(s.get_int(&f->memory));
  DGB_PARM_STEP(s.get_int(&f->db_mem));
  DGB_PARM_STEP(s.get_int(&f->out_mat));
  DGB_PARM_STEP(s.get_int(&f->out_cs));
  DGB_PARM_STEP(s.get_int(&f->solver));
  DGB_PARM_STEP(s.get_real(&f->solver_tol));
  DGB_PARM_STEP(s.get_int(&f->solver_kuse));
  DGB_PARM_STEP(s.get_int(&f->connect));
  DGB_PARM_STEP(s.get_real(&f->merge_tol));
  DGB_PARM_STEP(s.get_int(&f->shape_check));
  DGB_PARM_STEP(s.get_int(&f->file_option));
done:
  return 1;
}

#undef DGB_PARM_STEP

// A value written "%f", or "%g" when "%f" would round a non-zero value to
// zero (so a small minimum extension survives the file).
std::string fixed_text(float v) {
  std::string t = format("%f", (double)v);
  if (v != 0.0f && std::strtod(t.c_str(), nullptr) == 0.0) t = format("%g", (double)v);
  return t;
}

void set_err(std::string* err, const std::string& text) {
  if (err) *err = text;
}

// An output file that reports every failure, the close included.
class Out {
 public:
  explicit Out(const char* path) : path_(path ? path : ""), f_(std::fopen(path_.c_str(), "w")) {}
  ~Out() {
    if (f_) std::fclose(f_);
  }
  FILE* file() const { return f_; }
  int finish(std::string* err) {
    if (!f_) {
      set_err(err, format("File %s could not be opened ", path_.c_str()));
      return 0;
    }
    const bool bad = std::ferror(f_) != 0;
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    if (bad || !closed) {
      set_err(err, format("File %s could not be written", path_.c_str()));
      return 0;
    }
    return 1;
  }

 private:
  std::string path_;
  FILE* f_;
};

}  // namespace

int DgbReadCrkGrowthFile(const char* path, int mode, DgbAutoProp* rec, std::string* err) {
  Scan s(path, mode);
  if (!s.load()) {
    set_err(err, s.err);
    return 0;
  }
  DgbAutoProp copy(*rec);
  if (!read_growth(s, &copy, rec)) {
    set_err(err, s.err);
    return 0;
  }
  DgbAutoPropSwap(rec, &copy);
  return 1;
}

int DgbReadZAMFile(const char* path, int mode, DgbRunZAM* rec, std::string* err) {
  Scan s(path, mode);
  DgbRunZAM copy = *rec;
  if (!s.load() || !read_zam(s, &copy)) {
    set_err(err, s.err);
    return 0;
  }
  *rec = copy;
  return 1;
}

int DgbReadFEMFile(const char* path, int mode, DgbRunFEM* rec, std::string* err) {
  Scan s(path, mode);
  DgbRunFEM copy = *rec;
  if (!s.load() || !read_fem(s, &copy)) {
    set_err(err, s.err);
    return 0;
  }
  std::swap(*rec, copy);
  return 1;
}

int DgbWriteCrkGrowthFile(const char* path, const DgbAutoProp* p, std::string* err) {
  Out o(path);
  if (FILE* f = o.file()) {
    std::fprintf(f, "Crack_Growth_Model_Parameters\n");
    std::fprintf(f, "Current_Step: %d\n", p->cur_step);
    std::fprintf(f, "Number_of_Steps: %d\n", p->num_steps);
    std::fprintf(f, "SIF_Option: %d\n", p->sif_opt);
    std::fprintf(f, "Number_of_Points: %d\n", p->num_geom_pts);
    std::fprintf(f, "Plot_Ks: %d\n", p->plot);
    std::fprintf(f, "Plot_Smooth_Ks: %d\n", p->plot_smooth);
    std::fprintf(f, "Direction_Option: %d\n", p->dir_model);
    std::fprintf(f, "Exponent: %g\n", p->power);
    std::fprintf(f, "Extension_Option: %d\n", p->max_ext_opt);
    std::fprintf(f, "Number_of_Extension_Values: %d\n", p->n_max_values);
    for (int i = 0; i < p->n_max_values; ++i)
      std::fprintf(f, "Extension_Values: %g\n",
                   i < p->max_ext_size ? p->max_ext_values[i] : 0.0f);
    std::fprintf(f, "Extension_Slope: %g\n", p->max_slope);
    std::fprintf(f, "Polynomial_Type: %d\n", p->poly_type);
    std::fprintf(f, "Polynomial_Order: %d\n", p->poly_order);
    std::fprintf(f, "Save_Info: %d\n", p->save_info);
    std::fprintf(f, "Element_Option: %d\n", p->num_elem_opt);
    std::fprintf(f, "Number_of_Element_Values: %d\n", p->n_elem_values);
    for (int i = 0; i < p->n_elem_values; ++i)
      std::fprintf(f, "Element_Values: %d\n", i < p->num_elems_size ? p->num_elems[i] : 0);
    std::fprintf(f, "Element_Slope: %g\n", p->elem_slope);
    std::fprintf(f, "Mesh_Transition_Factor: %g\n", p->transition);
    std::fprintf(f, "Minimum_Extension: %s\n", fixed_text(p->min_extension).c_str());
    std::fprintf(f, "Volume_Mesh_Method: %d\n", p->vol_mesh);
    std::fprintf(f, "Surface_Mesh_Size: %d\n", p->surf_mesh_size);
    std::fprintf(f, "Retain_Front_Edge_Division: %d\n", p->edge_division);
    std::fprintf(f, "Surface_Mesh_Transition: %s\n", fixed_text(p->surf_trans).c_str());
    std::fprintf(f, "Surface_Mesh_Boundary_Factor: %s\n", fixed_text(p->surf_bdry).c_str());
    std::fprintf(f, "Volume_Mesh_Transition: %s\n", fixed_text(p->vol_mesh_trans).c_str());
    std::fprintf(f, "End_Sifs_Option: %d\n", p->end_sifs_option);
  }
  return o.finish(err);
}

int DgbWriteZAMFile(const char* path, const DgbRunZAM* z, std::string* err) {
  Out o(path);
  if (FILE* f = o.file())
    std::fprintf(f,
                 "ZAM_Parameters\nSolver: %d\nIn_Memory: %d\nLinear_Elements: %d\nFlex_Sets: %d\n"
                 "Conforming_Integration: %d\nStress_Output: %d\n",
                 z->solv, z->core, z->quad_t, z->flex, z->conform, z->stress_out);
  return o.finish(err);
}

int DgbWriteFEMFile(const char* path, const DgbRunFEM* r, std::string* err) {
  Out o(path);
  if (FILE* f = o.file())
    std::fprintf(f,
                 "FEM_Parameters\nANSYS_executable: %s\nProduct_license: %s\nModel: %s\n"
                 "Memory: %d\nDatabase_memory: %d\nWrite_material: %d\nWrite_CS: %d\nSolver: %d\n",
                 r->executable.c_str(), r->license.c_str(), r->model.c_str(), r->memory,
                 r->db_mem, r->out_mat, r->out_cs, r->solver);
  return o.finish(err);
}
