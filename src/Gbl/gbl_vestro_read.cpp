// The sectioned input file of the "-vestro" batch mode.
//
// The file is read as lines (any length; a trailing carriage return is
// dropped). The main loop skips comment ("!") and empty lines and compares
// the start of each line with the section headers. A section ends at a
// line that does not belong to it; that line is looked at again by the
// main loop (handed back). Within a section the keyword is the first word
// of the line, colon included. Values are taken from the words of a line
// as the C library's formatted input would take them (a leading number of
// a word counts).
//
// Counts that name how many lines or values follow are checked against the
// rest of the file before anything is reserved for them; a negative count
// of load cases, forces, cracks, components, facets or files is refused.
// The file ending before ":END" is a failure.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Gbl/gbl_vestro.h"
#include "Utl/utl_echo.h"

namespace {

// The growth controls of this input before its propagation section: the
// record's defaults with two steps in all, no polynomial order, both
// result files saved, 24 front elements and no extension.
void vestro_prop_defaults(DgbAutoProp* p) {
  *p = DgbAutoProp();
  p->tot_steps = 2;
  p->poly_order = 0;
  p->save_info = 3;
  const int elems = 24;
  const float ext = 0.0f;
  DgbAutoPropSetNumElems(p, 1, &elems);
  DgbAutoPropSetMaxExt(p, 1, &ext);
}

}  // namespace

namespace {

// A blank line gives an empty vector and a short line a short one, so callers test the size before
// they index a word.
std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// The leading integer of a word, as "%d" reads it.
bool scan_int(const std::string& w, int* v) {
  const char* s = w.c_str();
  char* end = nullptr;
  long x = std::strtol(s, &end, 10);
  // No number at the start of the word: *v is left untouched, and callers rely on that to keep a
  // default they stored beforehand. Text after the digits is ignored, so "12abc" reads as 12.
  if (end == s) return false;
  // long can be wider than int, so the value is clamped before the cast; "5000000000" becomes
  // 2147483647.
  if (x > 2147483647L) x = 2147483647L;
  if (x < -2147483647L - 1) x = -2147483647L - 1;
  *v = static_cast<int>(x);
  return true;
}

// The leading real of a word, as "%f" reads it.
bool scan_float(const std::string& w, float* v) {
  const char* s = w.c_str();
  char* end = nullptr;
  float x = std::strtof(s, &end);
  // strtof stops at the first character it cannot use, so "2.5mm" reads as 2.5 and "1.0D-3" as
  // 1.0. When nothing can be read, *v keeps its old value.
  if (end == s) return false;
  *v = x;
  return true;
}

// Floats from the words of a line starting at word `first`, stopping at
// the first word that is not one; the number read.
int scan_floats(const std::vector<std::string>& w, size_t first, float* v, int max) {
  // The break leaves before ++n, so n counts only the values stored: for the words "7 1.0 x 3.0"
  // with first = 1 the result is 1. The rest of v is not written, so a caller that uses the array
  // whatever the result must fill it first.
  int n = 0;
  for (size_t i = first; i < w.size() && n < max; ++i, ++n)
    if (!scan_float(w[i], &v[n])) break;
  return n;
}

// compare() limits the range to the length of s, so a line shorter than the prefix is simply
// unequal and needs no length test.
bool starts_with(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Holds the whole file in memory with a cursor. The lines do not change once parsing starts, so
// pointers and references handed out by next() stay valid while sections read on or hand a line
// back.
struct Reader {
  std::string path;
  std::vector<std::string> lines;
  size_t pos = 0;          // next line to read
  // Upper bound for the number of values that can still follow, used to refuse an absurd count
  // before memory is sized by it. The index is zero-based, so passing pos means "from the next
  // unread line on".
  size_t bytes_left_at(size_t line) const { return line < tail_bytes.size() ? tail_bytes[line] : 0; }
  std::vector<size_t> tail_bytes;  // bytes from the start of each line to the end

  bool at_end() const { return pos >= lines.size(); }
  // The next line, or null at the end of the file.
  const std::string* next() { return at_end() ? nullptr : &lines[pos++]; }
  // Valid only after next() has returned a line; at pos 0 the unsigned cursor would wrap around.
  void hand_back() { --pos; }
  // pos is already one past the line read last, which makes it that line's number counted from 1.
  int line_no() const { return static_cast<int>(pos); }  // of the line read last
  size_t lines_left() const { return lines.size() - pos; }
};

// Carries no data because the message is echoed before each throw; Parser::run turns it into the
// return value 0.
struct Failure {};

// Each section method is entered with its header line already consumed and leaves the cursor at
// the first line it does not own. Values go straight into the caller's record, so after a failure
// the record holds whatever was read up to that point.
class Parser {
public:
  Parser(Reader& r, GblVestroInput& in) : r_(r), in_(in) {}
  // 1 at ":END"; 0 after a failure.
  int run();

private:
  Reader& r_;
  GblVestroInput& in_;

  // Being noreturn, this lets callers use the line pointer right after their null test without
  // another branch.
  [[noreturn]] void fail_ends() {
    utl_echo("Input file %s ends before :END\n", r_.path.c_str());
    throw Failure{};
  }
  // For lines a section must have. A blank line counts as a line here; only the end of the file is
  // a failure.
  const std::string& need_line() {
    const std::string* l = r_.next();
    if (l == nullptr) fail_ends();
    return *l;
  }
  [[noreturn]] void fail_count(const char* section, int count) {
    utl_echo("%s - line %d: invalid count %d\n", section, r_.line_no(), count);
    throw Failure{};
  }
  // A count of lines that follow: refused when negative (unless zero or
  // less means none) or beyond the lines left.
  void check_lines(const char* section, int count, bool negative_ok, size_t per_entry = 1) {
    if (count < 0 && !negative_ok) fail_count(section, count);
    // Dividing the lines left, instead of multiplying the count, cannot overflow. With 7 lines
    // left and per_entry 2, up to 3 entries pass and 4 are refused. per_entry must not be zero.
    if (count > 0 && static_cast<size_t>(count) > r_.lines_left() / per_entry)
      fail_count(section, count);
  }

  void description();
  void fe_model();
  void load_cases();
  void fracture_data();
  void residual_stress();
  void initial_crack();
  void propagation_control();
  void ansys_setting();
  void facet_merging();
  void nodal_list();
};

int Parser::run() {
  try {
    // Sections may come in any order and may repeat, but two of them take defaults from earlier
    // ones: the propagation section looks at the cracks read so far, and the ANSYS section at the
    // deck names. A line that matches no header is skipped without a message.
    for (;;) {
      const std::string* lp = r_.next();
      if (lp == nullptr) fail_ends();
      const std::string& l = *lp;
      if (l.empty() || l[0] == '!') continue;
      // Headers are matched as prefixes, so text after them is ignored. None of the headers is a
      // prefix of another, which is why the order of these tests does not matter; a new header has
      // to keep that property.
      if (starts_with(l, ":DESCRIPTION")) {
        description();
      } else if (starts_with(l, ":FE_MODEL")) {
        fe_model();
      } else if (starts_with(l, ":LOAD_CASES")) {
        load_cases();
      } else if (starts_with(l, ":FRACTURE_DATA")) {
        fracture_data();
      } else if (starts_with(l, ":RESIDUAL_STRESS")) {
        residual_stress();
      } else if (starts_with(l, ":INITIAL_CRACK")) {
        initial_crack();
      } else if (starts_with(l, ":CRACK_PROPAGATION_CONTROL")) {
        propagation_control();
      } else if (starts_with(l, ":ANSYS_SETTING")) {
        ansys_setting();
      } else if (starts_with(l, ":FACET_MERGING")) {
        facet_merging();
      } else if (starts_with(l, ":NODAL_LIST")) {
        nodal_list();
      } else if (starts_with(l, ":END")) {
        // Lines after ":END" are not looked at.
        return 1;
      }
    }
  } catch (const Failure&) {
    return 0;
  }
}

void Parser::description() {
  // The text is echoed, not stored. An empty line ends the section and is consumed, while a line
  // starting with ":" is handed back because it may be the next header. If the file runs out here,
  // the main loop reports it.
  while (const std::string* l = r_.next()) {
    if (l->empty()) return;
    if ((*l)[0] == ':') {
      r_.hand_back();
      return;
    }
    utl_echo("%s\n", l->c_str());
  }
}

void Parser::fe_model() {
  // The first two lines are positional: global deck, then local deck. Only the first word of each
  // counts, so a name cannot contain blanks, and a blank line leaves that name as it was while
  // still taking up its place.
  std::vector<std::string> w = split_words(need_line());
  if (!w.empty()) in_.global_file = w[0];
  w = split_words(need_line());
  if (!w.empty()) in_.local_file = w[0];
  while (const std::string* l = r_.next()) {
    w = split_words(*l);
    if (starts_with(*l, "Jobname:")) {
      // A job name that is already set wins, so one given on the command line is not replaced by
      // the input file, and of several "Jobname:" lines the first counts.
      if (in_.job.empty() && w.size() >= 2) in_.job = w[1];
    } else if (starts_with(*l, "Component:")) {
      int k = 0;
      if (w.size() < 2 || !scan_int(w[1], &k)) k = 0;
      check_lines(":FE_MODEL - Component", k, false);
      for (int i = 0; i < k; ++i) {
        std::vector<std::string> c = split_words(need_line());
        // A blank line is stored as an empty name, so the list grows by exactly k entries.
        in_.components.push_back(c.empty() ? std::string() : c[0]);
      }
    } else {
      r_.hand_back();
      return;
    }
  }
}

void Parser::load_cases() {
  // Only the first word is the count; a line without a leading number means no load cases.
  std::vector<std::string> w = split_words(need_line());
  int n = 0;
  if (w.empty() || !scan_int(w[0], &n)) n = 0;
  check_lines(":LOAD_CASES", n, false);
  in_.load_cases.reserve(n);
  for (int c = 0; c < n; ++c) {
    const std::string* l = &need_line();
    while (l->empty() || (*l)[0] == ' ') l = &need_line();
    w = split_words(*l);
    LoadCaseData lc{0, 0, {}};
    // The case number and its force count may share a line ("3 120") or stand on two ("3", then
    // "120"). got tells which form was found: below 2, the count is taken from the next line, and
    // a count that cannot be read there becomes 0.
    int got = 0;
    if (w.size() >= 1 && scan_int(w[0], &lc.load_case)) ++got;
    if (got == 1 && w.size() >= 2 && scan_int(w[1], &lc.num_node_forces)) ++got;
    if (got < 2) {
      w = split_words(need_line());
      if (w.empty() || !scan_int(w[0], &lc.num_node_forces)) lc.num_node_forces = 0;
    }
    check_lines(":LOAD_CASES - forces", lc.num_node_forces, false);
    lc.forces.resize(lc.num_node_forces);
    for (NodeForceData& f : lc.forces) {
      w = split_words(need_line());
      // A row needs a node number and three components. If any is missing, the row stays at node
      // -1 with zero force, but it still uses up its line and slot, so the following rows stay
      // aligned with the count.
      f = NodeForceData{-1, -1, {0, 0, 0}};
      int id = 0;
      float v[3];
      if (!w.empty() && scan_int(w[0], &id) && scan_floats(w, 1, v, 3) == 3) {
        f.node_id = id;
        for (int k = 0; k < 3; ++k) f.force[k] = v[k];
      }
    }
    in_.load_cases.push_back(std::move(lc));
  }
}

void Parser::fracture_data() {
  // The position of a label is the row of FractureData::table that its values go to, so the order
  // here must match what readers of the table expect. Labels are compared exactly, upper and lower
  // case included: "Paris_c:" but "Walker_C:".
  static const char* labels[9] = {"Paris_c:",    "Paris_n:",           "Walker_C:",
                                  "Walker_m:",   "Walker_n:",          "Fracture_toughness:",
                                  "Delta_k_threshold:", "Smax:",       "Flow_stress:"};
  FractureData& f = in_.frac;
  std::vector<std::string> w = split_words(need_line());
  if (w.size() >= 2) f.material = w[1];
  w = split_words(need_line());
  int n = 0;
  // The count is the second word, after a label that is not checked. Unlike in most other
  // sections, a missing or non-positive count is a failure here.
  if (w.size() < 2 || !scan_int(w[1], &n)) n = 0;
  if (n <= 0) {
    utl_echo(":FRACTURE_DATA - Case_depth: NO DATA\n");
    throw Failure{};
  }
  // Every depth is a word of the next line, so there cannot be more depths
  // than bytes left.
  if (static_cast<size_t>(n) > r_.bytes_left_at(r_.pos)) fail_count(":FRACTURE_DATA - Case_depth", n);
  f.num_depths = n;
  f.depth.assign(n, 0.0f);
  for (std::vector<float>& t : f.table) t.assign(n, 0.0f);
  w = split_words(need_line());
  if (w.empty()) {
    utl_echo(":FRACTURE_DATA - Case_depth: no depths at line %d\n", r_.line_no());
    throw Failure{};
  }
  // The depths stand after a label, so n depths need n + 1 words; with fewer, the depths keep the
  // 0 assigned above.
  if (w.size() > static_cast<size_t>(n))
    for (int i = 0; i < n; ++i) f.depth[i] = static_cast<float>(std::atof(w[i + 1].c_str()));
  while (const std::string* l = r_.next()) {
    w = split_words(*l);
    int which = -1;
    if (!w.empty())
      for (int t = 0; t < 9; ++t)
        if (w[0] == labels[t]) which = t;
    // Besides an unknown first word, a known label with fewer than n values ends the section: with
    // n = 3 a table line needs at least 4 words. Tables that were not given stay at 0.
    if (which < 0 || w.size() < static_cast<size_t>(n) + 1) {
      r_.hand_back();
      return;
    }
    for (int i = 0; i < n; ++i) f.table[which][i] = static_cast<float>(std::atof(w[i + 1].c_str()));
  }
}

void Parser::residual_stress() {
  std::vector<std::string> w = split_words(need_line());
  int m = 0;
  if (w.empty() || !scan_int(w[0], &m)) m = 0;
  if (m <= 0) {
    // Without a positive count the line is not data of this section; it may already be the next
    // header, so the main loop gets to see it.
    r_.hand_back();
    return;
  }
  check_lines(":RESIDUAL_STRESS", m, true);
  in_.resid1.assign(m, 0.0f);
  in_.resid2.assign(m, 0.0f);
  for (int i = 0; i < m; ++i) {
    w = split_words(need_line());
    float v[2];
    // Both columns must be readable. Otherwise the entry gets the fixed pair 1.0e32 and 0, which
    // keeps index i tied to the i-th line of the section.
    if (scan_floats(w, 0, v, 2) == 2) {
      in_.resid1[i] = v[0];
      in_.resid2[i] = v[1];
    } else {
      in_.resid1[i] = 1.0e32f;
      in_.resid2[i] = 0.0f;
    }
  }
}

// The number of dimensions of a flaw type; 0 for a word that is none.
int flaw_dims(const std::string& w) {
  // dims is how many lengths the crack's dimension line must give. initial_crack reads them into
  // an array of 4, so a type with more dimensions needs that array, and crk_len, to be large
  // enough.
  static const struct {
    const char* name;
    int dims;
  } types[] = {{"HalfEllipse", 2}, {"QrtrEllipse", 2},    {"FullEllipse", 2},
               {"PartEllipse", 3}, {"ExtHalfEllipse", 3}, {"ThroughCrk", 4}};
  for (const auto& t : types)
    if (w == t.name) return t.dims;
  return 0;
}

void Parser::initial_crack() {
  std::vector<std::string> w = split_words(need_line());
  int n = 0;
  if (w.empty() || !scan_int(w[0], &n)) n = 0;
  // A crack takes at least its type line and its dimension line.
  check_lines(":INITIAL_CRACK", n, false, 2);
  for (int c = 0; c < n; ++c) {
    _ArbCrackInfo k;
    // Clears every field, so optional keywords that do not appear leave zeros; only front_region
    // starts at 1. This works only while _ArbCrackInfo stays a plain record without members such
    // as strings or vectors.
    std::memset(&k, 0, sizeof k);
    k.front_region = 1;
    int dims = 0;
    // Skips blank lines and other text up to a flaw type. A line starting with ":" means the
    // section ended before the promised number of cracks, and c is then the number completed.
    for (;;) {
      const std::string& l = need_line();
      w = split_words(l);
      if (!w.empty() && (dims = flaw_dims(w[0])) > 0) break;
      if (!l.empty() && l[0] == ':') {
        utl_echo(":INITIAL_CRACK - line %d: %d cracks expected, %d found\n", r_.line_no(), n, c);
        throw Failure{};
      }
    }
    std::snprintf(k.crack_type, sizeof k.crack_type, "%s", w[0].c_str());
    w = split_words(need_line());
    float v[4];
    const int got = scan_floats(w, 0, v, dims);
    bool ok = got == dims;
    // Each length must be greater than zero; a NaN fails this comparison too.
    for (int i = 0; ok && i < dims; ++i) ok = v[i] > 0.0f;
    if (!ok) {
      utl_echo(":INITIAL_CRACK - %s: INVALID DATA\n", k.crack_type);
      throw Failure{};
    }
    for (int i = 0; i < dims; ++i) k.crk_len[i] = v[i];
    for (;;) {
      const std::string* l = r_.next();
      if (l == nullptr) {
        // With cracks still due, the missing rest is reported at once. After the last crack the
        // record is complete and is stored first; the main loop then finds the end of the file and
        // reports it.
        if (c + 1 < n) fail_ends();
        break;
      }
      w = split_words(*l);
      const std::string key = w.empty() ? std::string() : w[0];
      int iv = 0;
      if (key == "Translation:") {
        float t[3] = {0, 0, 0};
        // The numbers are on the line after the keyword. Missing ones stay 0 because t is filled
        // beforehand.
        scan_floats(split_words(need_line()), 0, t, 3);
        std::memcpy(k.trans, t, sizeof t);
      } else if (key == "Rotation:") {
        int rots = 0;
        if (w.size() < 2 || !scan_int(w[1], &rots)) rots = 0;
        if (rots > 3) {
          utl_echo(":INITIAL_CRACK - Rotation: TOO MANY ROTATIONS\n");
          throw Failure{};
        }
        k.euler_rot = 0;
        for (int i = 0; i < rots; ++i) {
          std::vector<std::string> a = split_words(need_line());
          // Axis codes: 0 unless the word is exactly "y" (1) or "z" (2). The line "y 90" gives
          // axis 1 and 90 degrees.
          k.rot_axis[i] = 0;
          if (!a.empty()) {
            if (a[0] == "y") k.rot_axis[i] = 1;
            if (a[0] == "z") k.rot_axis[i] = 2;
            if (a.size() >= 2) scan_float(a[1], &k.rot_deg[i]);
          }
        }
      } else if (key == "Euler_Rotation:") {
        // Shares rot_deg with "Rotation:", and euler_rot tells which meaning the angles have. When
        // a crack gives both keywords, the later one sets the flag.
        k.euler_rot = 1;
        float t[3] = {0, 0, 0};
        scan_floats(split_words(need_line()), 0, t, 3);
        std::memcpy(k.rot_deg, t, sizeof t);
      } else if (key == "Front_Points:" || key == "Front_Fit:" || key == "Front_Region:") {
        if (w.size() >= 2 && scan_int(w[1], &iv))
          (key == "Front_Points:" ? k.num_pts : key == "Front_Fit:" ? k.crv_fit : k.front_region) =
              iv;
      } else if (key == "Front_Radius:") {
        float r = 0.0f;
        // Negative radii become 0. The radius of the last crack read also serves as the default
        // extension in propagation_control.
        if (w.size() >= 2 && scan_float(w[1], &r)) k.front_radius = r < 0.0f ? 0.0f : r;
      } else {
        // The crack is complete. A flaw-type line starts the next crack;
        // another line separates two cracks, or after the last one goes
        // back to the main loop.
        if (c + 1 == n || flaw_dims(key) > 0) r_.hand_back();
        break;
      }
    }
    in_.cracks.push_back(k);
  }
}

void Parser::propagation_control() {
  DgbAutoProp& p = in_.prop;
  // Starts from the defaults again, so a repeated propagation section replaces the earlier one and
  // does not add to it.
  vestro_prop_defaults(&p);
  const int default_elems = 24;
  // Uses the last crack read so far; the section has to come after ":INITIAL_CRACK" for the front
  // radius to be picked up, otherwise the default is 0.
  const float default_ext = in_.cracks.empty() ? 0.0f : in_.cracks.back().front_radius;
  DgbAutoPropSetMaxExt(&p, 1, &default_ext);
  // The total is derived when the section ends, since the two step keywords may come in either
  // order: current step 3 and 5 steps give 8. Both ways out of the loop have to call it.
  auto finish = [&]() { p.tot_steps = p.num_steps + p.cur_step; };
  while (const std::string* l = r_.next()) {
    std::vector<std::string> w = split_words(*l);
    const std::string key = w.empty() ? std::string() : w[0];
    const std::string val = w.size() >= 2 ? w[1] : std::string();
    int iv = 0;
    float fv = 0.0f;
    // A value that cannot be read leaves the field at its default.
    auto set_int = [&](int* field) {
      if (scan_int(val, &iv)) *field = iv;
      return true;
    };
    auto set_float = [&](float* field) {
      if (scan_float(val, &fv)) *field = fv;
      return true;
    };
    if (key == "Current_Step:") {
      set_int(&p.cur_step);
    } else if (key == "Number_of_Steps:") {
      set_int(&p.num_steps);
    } else if (key == "Compute_MIntegral:") {
      set_int(&in_.compute_mint);
    } else if (key == "DC_SIF_Option:") {
      set_int(&p.sif_opt);
    } else if (key == "Number_of_Points:") {
      set_int(&p.num_geom_pts);
    } else if (key == "Direction_Option:") {
      set_int(&p.dir_model);
    } else if (key == "Extension_Exponent:") {
      set_float(&p.power);
    } else if (key == "PerStep_Extension_Option:") {
      set_int(&p.max_ext_opt);
    } else if (key == "Number_of_Extension_Values:") {
      int k = 0;
      if (!scan_int(val, &k)) k = 0;
      check_lines(":CRACK_PROPAGATION_CONTROL - Number_of_Extension_Values", k, true);
      // No values given: drops back to option 0 with the single default extension, which also
      // bypasses the slope below.
      if (k <= 0) {
        p.max_ext_opt = 0;
        DgbAutoPropSetMaxExt(&p, 1, &default_ext);
      } else {
        // Called with a null source to set up k entries, which the loop then fills. The value is
        // the second word of each line; the first is not checked.
        DgbAutoPropSetMaxExt(&p, k, nullptr);
        for (int i = 0; i < k; ++i) {
          std::vector<std::string> e = split_words(need_line());
          if (e.size() >= 2) scan_float(e[1], &p.max_ext_values[i]);
        }
      }
      // Uses the option and step count read so far, so "PerStep_Extension_Option:" and
      // "Number_of_Steps:" must stand before this keyword to take effect here. Values running from
      // 0.1 to 0.5 over 4 steps give a slope of 0.1.
      if (p.max_ext_opt == 1) {
        if (p.n_max_values == 1)
          p.max_slope = 1.0f;
        else if (p.num_steps != 0)
          p.max_slope = (p.max_ext_values[p.n_max_values - 1] - p.max_ext_values[0]) / p.num_steps;
        else
          p.max_slope = 0.0f;  // no steps: no slope
      }
    } else if (key == "Polynomial_Type:") {
      // Only -1, 0 and 1 are stored: anything above 1 becomes 0, anything below -1 becomes -1.
      if (scan_int(val, &iv)) p.poly_type = iv > 1 ? 0 : iv < -1 ? -1 : iv;
    } else if (key == "Polynomial_Order:") {
      if (scan_int(val, &iv)) p.poly_order = iv < 0 ? 0 : iv;
    } else if (key == "PerStep_Element_Option:") {
      // Stored one higher than written: 0 in the file becomes 1, the option that uses the slope,
      // and negative values become 0. "PerStep_Extension_Option:" is stored without this shift.
      if (scan_int(val, &iv)) p.num_elem_opt = iv < 0 ? 0 : iv + 1;
    } else if (key == "Number_of_Element_Values:") {
      int k = 0;
      if (!scan_int(val, &k)) k = 0;
      check_lines(":CRACK_PROPAGATION_CONTROL - Number_of_Element_Values", k, true);
      if (k <= 0) {
        p.num_elem_opt = 0;
        DgbAutoPropSetNumElems(&p, 1, &default_elems);
      } else {
        DgbAutoPropSetNumElems(&p, k, nullptr);
        for (int i = 0; i < k; ++i) {
          std::vector<std::string> e = split_words(need_line());
          if (e.size() >= 2) scan_int(e[1], &p.num_elems[i]);
        }
      }
      // As with the extensions, the element option and the step count must have been read before
      // this keyword.
      if (p.num_elem_opt == 1) {
        if (p.n_elem_values == 1)
          p.elem_slope = 1.0f;
        else if (p.num_steps != 0)
          p.elem_slope =
              static_cast<float>((p.num_elems[p.n_elem_values - 1] - p.num_elems[0]) / p.num_steps);
        else
          p.elem_slope = 0.0f;
      }
    } else if (key == "Crack_Mesh_Transition:") {
      if (scan_float(val, &fv)) p.transition = fv <= 0.0f ? 1.0f : fv;
    } else if (key == "Surface_Mesh_Refinement:") {
      float v[2];
      // Both numbers are needed; with one alone, neither field changes. Non-positive values are
      // replaced by 1.3 and 0.8 respectively.
      if (scan_floats(w, 1, v, 2) == 2) {
        p.surf_trans = v[0] <= 0.0f ? 1.3f : v[0];
        p.surf_bdry = v[1] <= 0.0f ? 0.8f : v[1];
      }
    } else if (key == "Volume_Mesh_Refinement:") {
      if (scan_float(val, &fv)) p.vol_mesh_trans = fv <= 0.0f ? 0.4f : fv;
    } else if (key == "Save_Info:") {
      set_int(&p.save_info);
    } else if (key == "Minimum_Extension:") {
      set_float(&p.min_extension);
    } else if (key == "Volume_Mesh_Method:") {
      set_int(&p.vol_mesh);
    } else if (key == "Surface_Mesh_Size:") {
      set_int(&p.surf_mesh_size);
    } else if (key == "Retain_Front_Edge_Division:") {
      set_int(&p.edge_division);
    } else if (key == "End_Sifs_Option:") {
      if (scan_int(val, &iv)) p.end_sifs_option = iv + 1;
    } else {
      // Any line without a known keyword, a blank one included, ends the section and goes back to
      // the main loop.
      finish();
      r_.hand_back();
      return;
    }
  }
  finish();
}

void Parser::ansys_setting() {
  DgbRunFEM& f = in_.fem;
  // These fields start over each time the section appears; the others, such as the license and the
  // output switches, keep what they had.
  f.memory = 0;
  f.db_mem = 0;
  f.solver = 0;
  f.solver_tol = 1.0e-8f;
  f.solver_kuse = 1;
  f.processors = 1;
  f.bits = 32;
  f.merge_tol = 1.0e-4f;
  // The default is 2 when a global deck distinct from the local one was named, else 0. It is
  // worked out here, so ":FE_MODEL" must come first; "Connect_to:" overrides it.
  f.connect = !in_.global_file.empty() && in_.global_file != in_.local_file ? 2 : 0;
  while (const std::string* l = r_.next()) {
    std::vector<std::string> w = split_words(*l);
    const std::string key = w.empty() ? std::string() : w[0];
    const std::string val = w.size() >= 2 ? w[1] : std::string();
    int iv = 0;
    float fv = 0.0f;
    auto set_int = [&](int* field) {
      if (scan_int(val, &iv)) *field = iv;
    };
    if (key == "Executable:") {
      // The program is the text between the first and the last double
      // quote (blanks kept, what follows dropped); without quotes, the rest
      // of the line after the keyword and its blank.
      const size_t q1 = l->find('"');
      // With a single quote mark q1 equals q2 and the unquoted form applies. The 12 there is the
      // length of "Executable:" plus one blank.
      const size_t q2 = l->rfind('"');
      if (q1 != std::string::npos && q2 > q1)
        f.executable = l->substr(q1 + 1, q2 - q1 - 1);
      else
        f.executable = l->size() > 12 ? l->substr(12) : std::string();
      utl_echo("ANSYS: %s\n", f.executable.c_str());
    } else if (key == "License:") {
      if (!val.empty()) f.license = val;
    } else if (key == "Total_memory:") {
      set_int(&f.memory);
    } else if (key == "Database_memory:") {
      set_int(&f.db_mem);
    } else if (key == "Solver:") {
      // Compared by prefix; an unknown solver name leaves the setting as it is.
      if (starts_with(val, "PCG")) f.solver = 0;
      else if (starts_with(val, "SPARSE")) f.solver = 1;
      else if (starts_with(val, "FRONT")) f.solver = 2;
    } else if (key == "Solver_tolerance:") {
      if (scan_float(val, &fv)) f.solver_tol = fv;
    } else if (key == "Solver_kuse:") {
      set_int(&f.solver_kuse);
    } else if (key == "NProcessors:") {
      set_int(&f.processors);
    } else if (key == "NBits:") {
      set_int(&f.bits);
    } else if (key == "Element_shape_check:") {
      set_int(&f.shape_check);
    } else if (key == "Connect_to:") {
      set_int(&f.connect);
    } else if (key == "Node_merge_tolerance:") {
      if (scan_float(val, &fv)) f.merge_tol = fv;
    } else if (key == "Write_material:") {
      set_int(&f.out_mat);
    } else if (key == "Write_coordinate_system:") {
      set_int(&f.out_cs);
    } else if (key == "Delete_files:") {
      int k = 0;
      if (!scan_int(val, &k)) k = 0;
      check_lines(":ANSYS_SETTING - Delete_files", k, false);
      for (int i = 0; i < k; ++i) {
        std::vector<std::string> d = split_words(need_line());
        in_.delete_files.push_back(d.empty() ? std::string() : d[0]);
      }
    } else if (key == "Ansys_File_Option:") {
      set_int(&f.file_option);
    } else {
      r_.hand_back();
      return;
    }
  }
}

// Whitespace-separated tokens over the lines from the reader's position;
// the reader moves past each line whose tokens are taken.
class Tokens {
public:
  explicit Tokens(Reader& r) : r_(r) {}
  bool next(std::string* t) {
    // A loop and not a single test, because blank lines give no words and have to be passed over.
    while (k_ >= words_.size()) {
      const std::string* l = r_.next();
      if (l == nullptr) return false;
      words_ = split_words(*l);
      k_ = 0;
    }
    *t = words_[k_++];
    return true;
  }

private:
  Reader& r_;
  std::vector<std::string> words_;
  size_t k_ = 0;
};

void Parser::facet_merging() {
  std::vector<std::string> w = split_words(need_line());
  int n = 0;
  if (w.empty() || !scan_int(w[0], &n)) n = 0;
  // A facet takes at least its type line and one line of numbers.
  check_lines(":FACET_MERGING", n, false, 2);
  for (int f = 0; f < n; ++f) {
    int type = 0;
    for (;;) {
      w = split_words(need_line());
      // Lines are skipped until one has an integer as its second word; that integer is the type.
      if (w.size() >= 2 && scan_int(w[1], &type)) break;
    }
    _FacetInfo fi;
    // Made anew for each facet: words left over on the last line read are dropped, so the next
    // facet starts on a fresh line.
    Tokens tok(r_);
    std::string t;
    auto next_int = [&](const char* what) {
      int v = 0;
      if (!tok.next(&t)) fail_ends();
      if (!scan_int(t, &v)) {
        utl_echo(":FACET_MERGING - line %d: %s \"%s\" is not a number\n", r_.line_no(), what,
                 t.c_str());
        throw Failure{};
      }
      return v;
    };
    // Taken before the counts are read. Each node number needs at least one byte of text, so a
    // count above this cannot be genuine and is refused before the vectors are sized.
    const size_t left = r_.bytes_left_at(r_.pos);
    if (type == 1 || type == 3) {
      const int m = next_int("count");
      if (m < 0 || static_cast<size_t>(m) > left) fail_count(":FACET_MERGING", m);
      fi.m = m;
      fi.n = 0;
      // Types 1 and 3 are a plain list of m nodes, kept as a single row with n = 0.
      fi.node_ids.assign(1, std::vector<int>(m, 0));
      for (int i = 0; i < m; ++i) fi.node_ids[0][i] = next_int("node");
    } else if (type == 2) {
      const int m = next_int("count");
      const int nn = next_int("count");
      // The sizes are multiplied as unsigned long long because the product of two large int counts
      // would overflow int. The negative tests must come first, as a negative count would turn
      // into a huge unsigned one.
      if (m < 0 || nn < 0 ||
          static_cast<unsigned long long>(m + 1ULL) * (nn + 1ULL) > left)
        fail_count(":FACET_MERGING", m < 0 ? m : nn);
      fi.m = m;
      fi.n = nn;
      // m and n count intervals, so the grid has n + 1 rows of m + 1 nodes, read row by row: m = 4
      // and n = 2 take 15 numbers.
      fi.node_ids.assign(nn + 1, std::vector<int>(m + 1, 0));
      for (std::vector<int>& row : fi.node_ids)
        for (int& id : row) id = next_int("node");
    } else {
      utl_echo("Invalid surf type: %d\n", type);
      throw Failure{};
    }
    in_.facets.push_back(std::move(fi));
  }
}

void Parser::nodal_list() {
  std::vector<std::string> w = split_words(need_line());
  int n = 0;
  if (w.empty() || !scan_int(w[0], &n)) n = 0;
  check_lines(":NODAL_LIST", n, true);
  // The entries are passed over and not stored. Stepping over them by count keeps the main loop
  // from taking one of them for a header.
  for (int i = 0; i < n; ++i) need_line();
}

}  // namespace

int gbl_vestro_read(const char* path, GblVestroInput* in) {
  // Opened in binary mode so that line ends arrive unchanged on every platform; the loop below
  // removes the carriage return itself.
  std::ifstream f(path ? path : "", std::ios::binary);
  if (!f) {
    utl_echo("Error opening file: %s\n", path ? path : "");
    return 0;
  }
  Reader r;
  r.path = path;
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.lines.push_back(line);
  }
  // getline stops on a read error as well as at the end of the file; only bad() tells them apart,
  // so a partly read file is not parsed.
  if (f.bad()) {
    utl_echo("Error reading file: %s\n", path);
    return 0;
  }
  // One entry more than there are lines: the final 0 is the starting point of the backward sum.
  // Each line counts its length plus one for the line end, so lines of 3 and 5 characters give 10,
  // 6, 0.
  r.tail_bytes.assign(r.lines.size() + 1, 0);
  for (size_t i = r.lines.size(); i-- > 0;) r.tail_bytes[i] = r.tail_bytes[i + 1] + r.lines[i].size() + 1;
  // Starting values of the sections that may be absent.
  vestro_prop_defaults(&in->prop);
  // The rest of the record is left as the caller passed it. A job name set beforehand survives,
  // and the lists of load cases, cracks, components, facets and files to delete are appended to,
  // so they should be empty on entry.
  in->fem = DgbRunFEM();
  Parser p(r, *in);
  return p.run();
}
