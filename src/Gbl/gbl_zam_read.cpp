// Readers of the solver's result files: displacements and tractions
// (".l.zamout" / ".q.zamout") and nodal stresses (".con").
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Whitespace-separated words of a file, read whole from its current
// position.
class Words {
 public:
  // fread returns 0 both at the end and on an error, so ferror afterwards tells a complete text
  // from a broken one. Callers have to ask read_error before trusting the words.
  explicit Words(FILE* f) {
    char buf[65536];
    size_t got = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text_.append(buf, got);
    read_error_ = std::ferror(f) != 0;
    pos_ = 0;
  }
  bool read_error() const { return read_error_; }
  // The next word, false at the end.
  bool word(std::string* w) {
    // At the end of the text *w and word_start_ keep their former values.
    skip();
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !space(text_[pos_])) ++pos_;
    w->assign(text_, start, pos_ - start);
    word_start_ = start;
    return true;
  }
  // The line (from 1) of the last word read, and whether it began it.
  int line() {
    // Counting resumes where the last call stopped, so the text is scanned once however often this
    // is called. For "A\nB" with B read last, one newline lies before offset 2 and the answer is
    // 2.
    for (; counted_ < word_start_; ++counted_)
      if (text_[counted_] == '\n') ++line_;
    return line_;
  }
  // Steps back over blanks, tabs and carriage returns; reaching a newline or the start of the text
  // means that nothing precedes the word on its line.
  bool first_on_line() const {
    size_t i = word_start_;
    while (i > 0 && (text_[i - 1] == ' ' || text_[i - 1] == '\t' || text_[i - 1] == '\r')) --i;
    return i == 0 || text_[i - 1] == '\n';
  }
  // The whole word must be a decimal integer, so "12.0" is refused. On failure *v is untouched and
  // the position returns to where it was, so the same word can be read again.
  bool integer(int* v) {
    std::string w;
    const size_t save = pos_;
    if (!word(&w)) return false;
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(w.c_str(), &end, 10);
    // errno catches values too large for long, the bounds those too large for int where long is
    // wider.
    if (end == w.c_str() || *end != '\0' || errno != 0 || x < -2147483647L || x > 2147483647L) {
      pos_ = save;
      return false;
    }
    *v = static_cast<int>(x);
    return true;
  }
  // Works like integer(), with the same step back on failure. "1e39", "inf" and "nan" are refused,
  // while a tiny value such as "1e-50" passes and becomes 0 once stored as a float.
  bool real(double* v) {
    std::string w;
    const size_t save = pos_;
    if (!word(&w)) return false;
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    // Values are kept as floats: anything a float cannot hold is garbled.
    if (end == w.c_str() || *end != '\0' || !std::isfinite(x) || std::fabs(x) > FLT_MAX) {
      pos_ = save;
      return false;
    }
    *v = x;
    return true;
  }

 private:
  static bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }
  void skip() {
    while (pos_ < text_.size() && space(text_[pos_])) ++pos_;
  }
  std::string text_;
  size_t pos_ = 0;
  bool read_error_ = false;
  // Offset of the last word read, on which line() and first_on_line() both rest; a failed number
  // read does not move it back.
  size_t word_start_ = 0;
  size_t counted_ = 0;  // text_ up to here is counted in line_
  int line_ = 1;
};

// One "UES" or "PES" record.
struct ZamRecord {
  bool ues = true;
  int elem = 0;
  int n = 0;
  int line = 0;  // the line of its header
  // Indexed by the node order of the file, then x, y, z. Eight rows are enough because gbl_zam_row
  // admits only 3, 4, 6 or 8 nodes.
  double v[8][3] = {};
};

// A word that reads whole as a number.
bool number_word(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return end != w.c_str() && *end == '\0';
}

// The place of a refusal: the file and the line.
void refuse_at(const char* name, int line, const std::string& what) {
  utl_echo("%s, line %d: %s\n", name && *name ? name : "The .zamout file", line, what.c_str());
}

// Reads the records of a displacement file up to "quit" or its end. False
// after a message naming the file (name) and the line when a record is cut
// or holds a bad node count, or when numbers begin a line where a record
// belongs: a vector line repeated or a header line lost. Words that are no
// record are passed over, as are the numbers after them on their line.
bool parse_zamout(FILE* file, const char* who, const char* name, std::vector<ZamRecord>* out,
                  bool* quit = nullptr) {
  // The stream is consumed to its end here, so a second pass over the same file needs a rewind
  // first. A file without records gives an empty list and still counts as success.
  Words in(file);
  if (in.read_error()) {
    utl_echo("%s: the .zamout file %s cannot be read.\n", who, name ? name : "");
    return false;
  }
  std::string w;
  while (in.word(&w)) {
    if (w == "UES" || w == "PES") {
      ZamRecord r;
      r.ues = w == "UES";
      // Taken before the two integers are read, because each read moves the word that line()
      // refers to.
      r.line = in.line();
      if (!in.integer(&r.elem) || !in.integer(&r.n)) {
        std::printf("ioFSCANF2 macro failed in %s().\n", who);
        std::fflush(stdout);
        refuse_at(name, r.line, "the " + w + " header holds no element and node count");
        return false;
      }
      // This test must come before the vector loop, which would otherwise write past the eight
      // rows of r.v.
      if (gbl_zam_row(r.n) < 0) {
        utl_echo("number of nodes incorrect in .zamout file\n");
        refuse_at(name, r.line, "element " + std::to_string(r.elem) + " has " +
                                    std::to_string(r.n) + " nodes");
        return false;
      }
      for (int i = 0; i < r.n; ++i) {
        if (!in.real(&r.v[i][0]) || !in.real(&r.v[i][1]) || !in.real(&r.v[i][2])) {
          std::printf("ioFSCANF3 macro failed in %s().\n", who);
          std::fflush(stdout);
          refuse_at(name, r.line + 1 + i, "vector " + std::to_string(i + 1) + " of the " + w +
                                              " record of element " + std::to_string(r.elem) +
                                              " is not three numbers");
          return false;
        }
      }
      // "1 2 3" at the start of a line is refused, whereas in "foo 1 2" each of the three words is
      // echoed as unrecognized and reading goes on.
      out->push_back(r);
    } else if (number_word(w) && in.first_on_line()) {
      refuse_at(name, in.line(), "numbers where a UES or PES record belongs");
      return false;
    } else if (w != "quit") {
      utl_echo(" Unrecognized ZAM input %s \n", w.c_str());
    }
    if (w == "quit") {
      // Nothing after "quit" is interpreted. The flag tells readzam that the file has an explicit
      // end, which switches off its completeness check.
      if (quit) *quit = true;
      break;
    }
  }
  return true;
}

void set_analtype(int type) { gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0); }

// The element's material constants for the strain energy density.
void element_material(int e, float* E, float* nu) {
  *E = 0.0f;
  *nu = 0.0f;
  // The element's own material slot is tried first and the region's material second; if neither is
  // found, both constants stay 0.
  int slot = 0;
  float ro = 0.0f;
  if (AitGetZamMatPropNum(e, &slot) == AIT_OK && AitGetMatProps(slot, E, nu, &ro) == AIT_OK)
    return;
  // The material of the region on either side of the element.
  int r1 = 0, r2 = 0;
  AitGetFaceRegions(e, &r1, &r2);
  // The first region wins if it is not 0; an element with 0 on both sides has no material to look
  // up.
  const int domain = r1 != 0 ? r1 : r2;
  if (domain == 0) return;
  int mat_num = -1;
  AitGetZamRegMatProp(domain, &mat_num);
  gasMatProps mat{};
  // mat_num starts at -1, so a region lookup that leaves it alone is caught here.
  if (mat_num >= 0 && gas_GetMPs(mat_num, &mat) == gasTrue && mat.mp_handle) {
    *E = mat.mp_handle->E11;
    *nu = mat.mp_handle->v12;
  }
}

// A name split at "." up to the first component equal to stop; suffix
// appended.
std::string cut_at(const std::string& name, const char* stop, const char* suffix) {
  // The first component is never compared with stop, so the result keeps a stem: "zamout.l.zamout"
  // with stop "zamout" and suffix ".con" gives "zamout.l.con".
  std::string out;
  size_t start = 0;
  bool first = true;
  for (;;) {
    const size_t dot = name.find('.', start);
    const std::string comp = name.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!first && comp == stop) break;
    if (!first) out += ".";
    out += comp;
    first = false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out + suffix;
}

}  // namespace

std::string gbl_zam_stress_name(const std::string& zamout_name) {
  return cut_at(zamout_name, "zamout", ".con");
}

std::string gbl_zam_command_name(const std::string& dialog_name) {
  return cut_at(dialog_name, "zam", ".zam");
}

namespace {

// Parses the whole file just to learn its element order, then rewinds, on failure too, so that
// readzam can read the same stream. *quad is set only on success.
int check_quad_flag(FILE* file, const char* name, int* quad) {
  std::vector<ZamRecord> recs;
  const bool ok = parse_zamout(file, "gbl_check_quad_flag", name, &recs);
  std::rewind(file);
  if (!ok) return 0;
  // Node counts 3 and 4 give linear, 6 and 8 quadratic, and 4 with 8 is refused as mixed. Without
  // records these start values count as linear.
  int smallest = 99, largest = 0;
  for (const auto& r : recs) {
    if (r.n < smallest) smallest = r.n;
    if (r.n > largest) largest = r.n;
  }
  const bool quadratic = largest == 6 || largest == 8;
  if (quadratic && (smallest == 3 || smallest == 4)) {
    if (name) utl_echo("The .zamout file %s mixes linear and quadratic elements\n", name);
    return 0;
  }
  *quad = quadratic ? 1 : 0;
  return 1;
}

// Values are stored record by record, so a refusal halfway leaves the earlier ones in place;
// gbl_input_zam_file then sets the analysis type to -1. The analysis model must exist before this
// runs.
int readzam(FILE* file, const char* name) {
  std::vector<ZamRecord> recs;
  bool quit = false;
  if (!parse_zamout(file, "gbl_readzam", name, &recs, &quit)) return 0;
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  // Keeps the sides already found for geometry faces, so that the traction records of this pass do
  // not search for them again.
  PosElemSides sides;
  const int pos[3] = {pos_BEMRespPosition(DISPL_X), pos_BEMRespPosition(DISPL_Y),
                      pos_BEMRespPosition(DISPL_Z)};
  // the records met of each element: 1 displacements, 2 tractions
  std::vector<unsigned char> met(static_cast<size_t>(n_elems > 0 ? n_elems : 0), 0);
  const char* file_name = name && *name ? name : "";
  for (const auto& r : recs) {
    if (r.elem < 1 || r.elem > n_elems) {
      utl_echo("element number %d out of range in .zamout file %s, line %d\n", r.elem, file_name,
               r.line);
      return 0;
    }
    int n = 0, conn[20];
    if (AitGetConnectivity(r.elem, &n, conn) != AIT_OK) return 0;
    // The model was built with the element order found in the file, so a differing count means
    // that the file belongs to another mesh.
    if (n != r.n) {
      utl_echo("number of nodes of element %d differs from the model in .zamout file %s, line %d\n",
               r.elem, file_name, r.line);
      return 0;
    }
    const int row = gbl_zam_row(r.n);
    // The solver writes each record of an element once: a second one
    // would replace values already stored.
    unsigned char& seen = met[size_t(r.elem - 1)];
    // One bit per kind, so an element may have one displacement and one traction record in either
    // order, but not two of the same kind.
    const unsigned char kind = r.ues ? 1 : 2;
    const bool repeated = (seen & kind) != 0;
    seen |= kind;
    if (repeated) {
      refuse_at(name, r.line, std::string("a second ") + (r.ues ? "UES" : "PES") +
                                  " record of element " + std::to_string(r.elem));
      return 0;
    }
    // Tractions as they act on the material.
    int side1 = 0, side2 = 0;
    // The solver's tractions refer to the written normal. Where that normal points into the
    // material the sign is -1, and (0, 0, 5) is stored as (0, 0, -5); displacements keep their
    // sign.
    const double sign = r.ues ? 1.0 : gbl_zam_element_sides(r.elem, &side1, &side2, &sides);
    for (int p = 0; p < n; ++p) {
      // The file lists vectors in the written element order, so stagger finds the one that belongs
      // to connectivity node p.
      const double* t = r.v[stagger[row][p]];
      const float f[3] = {static_cast<float>(sign * t[0]), static_cast<float>(sign * t[1]),
                          static_cast<float>(sign * t[2])};
      // Displacements are stored per node, shared by the elements around it; tractions per element
      // and node, since neighbouring elements can carry different ones at the same node.
      const int st = r.ues ? AitDefineNodeResponse(conn[p], 3, pos, f)
                           : AitDefineElemResponse(r.elem, p, 3, pos, f);
      if (st != AIT_OK) return 0;
    }
  }
  // The solver writes a displacement and a traction record for every
  // element and no end mark: a file that ends without "quit" and lacks the
  // displacements of some element, or the tractions of some element while
  // others have theirs, was cut short.
  if (!quit) {
    std::vector<unsigned char> seen(static_cast<size_t>(n_elems > 0 ? n_elems : 0), 0);
    bool tractions = false;
    for (const auto& r : recs) {
      // The index is within range because the loop above has already refused element numbers
      // outside the model.
      seen[size_t(r.elem - 1)] |= r.ues ? 1 : 2;
      tractions = tractions || !r.ues;
    }
    // With tractions present an element needs both bits (3), otherwise displacements alone (1). Of
    // 10 elements with 10 UES but only 7 PES records, 7 are complete and the file is refused.
    const unsigned char whole = tractions ? 3 : 1;
    int complete = 0;
    for (unsigned char m : seen) complete += m == whole;
    if (complete < n_elems) {
      utl_echo("The .zamout file ends early: results for %d of %d elements\n", complete, n_elems);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int gbl_check_quad_flag(FILE* file, int* quad) { return check_quad_flag(file, nullptr, quad); }

int gbl_readzam(FILE* file) { return readzam(file, nullptr); }

// Expects seven header integers, then for each element its number, its node count and nine numbers
// per node: three coordinates and six stresses. An 8-node element thus takes 72 numbers. Element
// order has to be set and the model built first.
int gbl_readzamStress(FILE* file) {
  static const char* who = "gbl_readzamStress";
  Words in(file);
  int head[7] = {};
  if (in.read_error()) {
    utl_echo("%s: the .con file cannot be read.\n", who);
    return 0;
  }
  if (!in.integer(&head[0]) || !in.integer(&head[1]) || !in.integer(&head[2])) {
    std::printf("ioFSCANF3 macro failed in %s().\n", who);
    std::fflush(stdout);
    return 0;
  }
  if (!in.integer(&head[3]) || !in.integer(&head[4]) || !in.integer(&head[5]) ||
      !in.integer(&head[6])) {
    std::printf("ioFSCANF4 macro failed in %s().\n", who);
    std::fflush(stdout);
    return 0;
  }
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  // Of the header only this first value, the element count, is used; the other six are read to get
  // past them.
  if (head[0] != n_elems) {
    utl_echo("gbl_readzamStress(): num_ait_elems != num_elems in con-file.\n");
    return 0;
  }
  // The order fixes the meaning of v below: entries 0 to 5 come from the file, 6 to 11 are
  // computed from them.
  const int codes[12] = {SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY, SIGMA_XZ, SIGMA_YZ,
                         SIGMA_1,  SIGMA_2,  SIGMA_3,  STR_ENGY_DNSTY, TAU_MAX, VON_MISES};
  int pos[12];
  for (int k = 0; k < 12; ++k) pos[k] = pos_BEMRespPosition(codes[k]);
  for (int k = 0; k < head[0]; ++k) {
    int elem = 0, n = 0;
    if (!in.integer(&elem) || !in.integer(&n)) {
      std::printf("ioFSCANF2 macro failed in %s().\n", who);
      std::fflush(stdout);
      return 0;
    }
    const int row = gbl_zam_row(n);
    if (row < 0) {
      utl_echo("number of nodes incorrect in .con file\n");
      return 0;
    }
    if (elem < 1 || elem > n_elems) {
      utl_echo("element number %d out of range in .con file\n", elem);
      return 0;
    }
    int ait_n = 0, conn[20];
    if (AitGetConnectivity(elem, &ait_n, conn) != AIT_OK || ait_n != n) {
      utl_echo("gbl_readzamStress(): ait_nnodes != nnodes in con-file.\n");
      return 0;
    }
    float E = 0.0f, nu = 0.0f;
    element_material(elem, &E, &nu);
    for (int i = 0; i < n; ++i) {
      double xyz[3];
      // The coordinates are read only to reach the stresses behind them.
      if (!in.real(&xyz[0]) || !in.real(&xyz[1]) || !in.real(&xyz[2])) {
        std::printf("ioFSCANF3 macro failed in %s().\n", who);
        std::fflush(stdout);
        return 0;
      }
      float v[12];
      for (int c = 0; c < 6; ++c) {
        double x = 0.0;
        if (!in.real(&x)) {
          std::printf("ioFSCANF1 macro failed in %s().\n", who);
          std::fflush(stdout);
          return 0;
        }
        v[c] = static_cast<float>(x);
      }
      float p[3];
      pos_PrincipalStress(v, p);
      // The principal values go in reversed, p[2] to SIGMA_1 and p[0] to SIGMA_3.
      v[6] = p[2];
      v[7] = p[1];
      v[8] = p[0];
      // Uses the constants found by element_material, which are 0 for an element without a
      // material.
      pos_StrainEnergyDensity(v, &E, &nu, &v[9]);
      pos_TauMax(p, &v[10]);
      pos_vonMisesStress(v, &v[11]);
      // Node i of the file is not stored at position i: the table turns it into the position that
      // the response store expects.
      if (AitDefineElemResponse(elem, cw_from_ccw[row][i], 12, pos, v) != AIT_OK) return 0;
    }
  }
  return 1;
}

int gbl_input_zam_file(const char* name, FILE* file) {
  const std::string path = name ? name : "";
  int quad = 0;
  if (!check_quad_flag(file, path.c_str(), &quad)) {
    set_analtype(-1);
    return 0;
  }
  // The element order must be set before AitInitialize builds the model, because readzam compares
  // node counts with that model.
  AitSetGblAnalParams(quad, 0);
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  if (AitInitialize(aitSET) != AIT_OK) {
    err_direct_error(ERR_INFORMATION, "AIT.H", "AIT_NOSUCCESS", "A call to the AIT mechanism \n",
                     "was unsuccessful.", nullptr, ERR_NO_PARAM);
    set_analtype(-1);
    return 0;
  }
  if (!readzam(file, path.c_str())) {
    utl_echo("gbl_input_zam: the results of %s could not be read.\n", path.c_str());
    set_analtype(-1);
    return 0;
  }
  // The file name is recorded only after the displacements and tractions were accepted.
  gbl_kalvcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(path.c_str()), 0);
  int result = 1;
  const std::string stress = gbl_zam_stress_name(path);
  // A missing stress file is only reported and the result stays 1; one that opens but cannot be
  // read makes the result 0.
  if (FILE* sf = std::fopen(stress.c_str(), "r")) {
    result = gbl_readzamStress(sf);
    std::fclose(sf);
    if (!result) utl_echo("gbl_input_zam: the stresses of %s could not be read.\n", stress.c_str());
  } else {
    utl_echo("gbl_input_zam: Stress-file not found.\n");
  }
  // Both derived results are computed even after a stress failure, since they follow a successful
  // readzam.
  pos_ComputeNormalTraction();
  pos_ComputeCOD();
  if (!result) set_analtype(-1);
  return result;
}

int gbl_input_zam() {
  uikglobal.gbl_message(3, "");
  uikglobal.gbl_message(0, "Read zamout file ");
  // With no model loaded the command ends before the file dialog and leaves the analysis type as
  // it was.
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("zamout", &fp, &name, 1) || fp == nullptr) {
    set_analtype(-1);
    return 0;
  }
  const int result = gbl_input_zam_file(name.c_str(), fp);
  std::fclose(fp);
  if (!result) set_analtype(-1);
  return result;
}

int gbl_input_zam_withname(const char* base) {
  if (base == nullptr) return 0;
  // The linear file is preferred, and the first one that opens decides: if reading ".l.zamout"
  // fails, ".q.zamout" is not tried.
  for (const char* ext : {".l.zamout", ".q.zamout"}) {
    const std::string path = std::string(base) + ext;
    FILE* fp = std::fopen(path.c_str(), "r");
    if (fp == nullptr) continue;
    const int result = gbl_input_zam_file(path.c_str(), fp);
    std::fclose(fp);
    if (!result) set_analtype(-1);
    return result;
  }
  utl_echo("gbl_input_zam: neither %s.l.zamout nor %s.q.zamout can be opened\n", base, base);
  return 0;
}
