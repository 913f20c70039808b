/*
 * Parses the text form of a finite element model into a FemFile and stops at the first breach of
 * the format. Errors travel as strings, an empty one meaning success. fem_read loads the text,
 * fem_parse checks the marker lines over the whole of it, and Parser then takes the sections in
 * their fixed order. The section methods share the position pos_ and each leaves it on the first
 * line it did not use, where the next one starts. The counts come first because later sections
 * check their sizes and index ranges against them.
 */
#include "fem_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/tmpdir.h"

namespace kt {

namespace {

// Whitespace-separated words of a line.
std::vector<std::string> words(const std::string& line) {
  // An empty or blank line gives no words, so callers check the size before they index.
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

bool to_int(const std::string& s, int* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long x = std::strtol(s.c_str(), &end, 10);
  // The whole word must be a number: "12a" stops at the a and is refused, with *v left alone.
  if (*end != '\0') return false;
  *v = static_cast<int>(x);
  return true;
}

bool to_double(const std::string& s, double* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  // Unlike to_int, this stores a value even when it refuses: "1.5x" leaves 1.5 in *v and returns
  // false.
  return *end == '\0';
}

// The tag of a marker line, or "" when the line is no marker.
std::string marker_tag(const std::string& line) {
  if (line.size() < 2 || line[0] != '#') return "";
  size_t i = 1;
  while (i < line.size() && std::isupper(static_cast<unsigned char>(line[i]))) ++i;
  // "#ND---" gives "ND". A # followed by anything but a capital gives the empty string and so
  // counts as an ordinary line.
  return line.substr(1, i - 1);
}

class Parser {
 public:
  // Splits at newlines without keeping them. A closing newline adds no empty line: "a\nb\n" gives
  // two lines. For "a\nb" the b is kept too, but the flag makes run refuse the text.
  Parser(const std::string& text, FemFile* f) : f_(f) {
    size_t start = 0;
    while (start < text.size()) {
      size_t nl = text.find('\n', start);
      if (nl == std::string::npos) {
        unterminated_ = true;
        lines_.push_back(text.substr(start));
        break;
      }
      lines_.push_back(text.substr(start, nl - start));
      start = nl + 1;
    }
  }

  std::string run() {
    if (unterminated_) return "the last line has no newline";
    std::string err;
    if (!(err = expect_marker("CNT")).empty()) return err;
    if (!(err = counts()).empty()) return err;
    // A file counts as shell unless it has a CS section.
    f_->shell = true;
    if (at_marker() == "CS") {
      f_->shell = false;
      take_marker();
      if (!(err = coordsys()).empty()) return err;
    }
    if (!(err = expect_marker("ND")).empty()) return err;
    if (!(err = nodes()).empty()) return err;
    if (!(err = expect_marker("EL")).empty()) return err;
    if (!(err = elements()).empty()) return err;
    if (!(err = expect_marker("MP")).empty()) return err;
    if (!(err = materials()).empty()) return err;
    // An optional section that is absent leaves its successor's marker in place for the next test.
    // The order is therefore strict: a DBC section after FBC is not picked up and fails at the END
    // check.
    if (at_marker() == "DBC") {
      take_marker();
      if (!(err = dbc()).empty()) return err;
    }
    if (at_marker() == "FBC") {
      take_marker();
      if (!(err = fbc()).empty()) return err;
    }
    if (at_marker() == "PBC") {
      take_marker();
      if (!(err = pbc()).empty()) return err;
    }
    // Groups are the only section that may occur more than once.
    while (at_marker() == "GRP") {
      take_marker();
      if (!(err = group()).empty()) return err;
    }
    if (!(err = expect_marker("END")).empty()) return err;
    if (pos_ != lines_.size()) return at("text after END");
    return "";
  }

 private:
  std::string at(const std::string& what) const {
    // pos_ counts from 0 and the message from 1. Checks should report before pos_ moves on, or the
    // message names the next line.
    return "line " + std::to_string(pos_ + 1) + ": " + what;
  }
  bool eof() const { return pos_ >= lines_.size(); }
  // Must not be called at the end of the file; callers test eof() first.
  const std::string& line() const { return lines_[pos_]; }
  // The tag of the current line when it is a marker line.
  std::string at_marker() const { return eof() ? "" : marker_tag(line()); }
  void take_marker() {
    // The tags record which sections the file had, in the order they were met.
    f_->tags.push_back(marker_tag(line()));
    ++pos_;
  }
  std::string expect_marker(const std::string& tag) {
    if (eof()) return at("end of file before #" + tag);
    // The whole line is compared, so a right tag with a wrong number of dashes fails as well.
    if (line() != fem_marker(tag)) return at("expected the " + tag + " marker, read '" + line() + "'");
    take_marker();
    return "";
  }
  std::string counts() {
    if (eof()) return at("no counts");
    std::vector<std::string> w = words(line());
    // The order is nodes, elements, materials, coordinate systems, as the later checks on cnt[0]
    // to cnt[3] show.
    if (w.size() != 4) return at("CNT needs four counts");
    for (int i = 0; i < 4; ++i)
      if (!to_int(w[i], &f_->cnt[i]) || f_->cnt[i] < 0) return at("bad count " + w[i]);
    ++pos_;
    return "";
  }

  std::string coordsys() {
    while (!eof() && at_marker().empty()) {
      FemCsRec cs;
      std::vector<std::string> w = words(line());
      if (w.size() != 2 || !to_int(w[0], &cs.num)) return at("bad CS header");
      cs.type = w[1];
      if (cs.type != "Cartesian" && cs.type != "Cylindrical" && cs.type != "Spherical")
        return at("unknown system type " + cs.type);
      // The size before the push is the next number expected, so numbers run 0, 1, 2 and equal the
      // index in the vector.
      if (cs.num != static_cast<int>(f_->cs.size())) return at("CS numbers not consecutive");
      // The origin line comes first, then the angles. The step at the top of the loop puts pos_ on
      // the line being read, so errors name it; the step after the loop leaves the angles line.
      for (double* v : {cs.origin, cs.angles}) {
        ++pos_;
        if (eof()) return at("CS entry cut short");
        w = words(line());
        if (w.size() != 3) return at("CS line needs three values");
        for (int i = 0; i < 3; ++i)
          if (!to_double(w[i], &v[i])) return at("bad value " + w[i]);
      }
      ++pos_;
      f_->cs.push_back(cs);
    }
    if (static_cast<int>(f_->cs.size()) != f_->cnt[3])
      return at("CS holds " + std::to_string(f_->cs.size()) + " systems, CNT says " +
                std::to_string(f_->cnt[3]));
    return "";
  }

  std::string nodes() {
    while (!eof() && at_marker().empty()) {
      FemNodeRec n;
      std::vector<std::string> w = words(line());
      if (w.size() != 4 || !to_int(w[0], &n.num) || !to_double(w[1], &n.x) ||
          !to_double(w[2], &n.y) || !to_double(w[3], &n.z))
        return at("bad node line");
      if (n.num != static_cast<int>(f_->nodes.size())) return at("node numbers not consecutive");
      f_->nodes.push_back(n);
      ++pos_;
    }
    // The section ends at the next marker or the end of the file, not after a set number of lines,
    // so the total is compared only here.
    if (static_cast<int>(f_->nodes.size()) != f_->cnt[0]) return at("node count differs from CNT");
    return "";
  }

  std::string elements() {
    while (!eof() && at_marker().empty()) {
      FemElemRec e;
      int n = 0;
      std::vector<std::string> w = words(line());
      // The header holds number, type, material and node count, the last from 1 to 20. The nodes
      // follow on a single line.
      if (w.size() != 4 || !to_int(w[0], &e.num) || !to_int(w[2], &e.mat) || !to_int(w[3], &n) ||
          n < 1 || n > 20)
        return at("bad element header");
      e.type = w[1];
      if (e.num != static_cast<int>(f_->elems.size())) return at("element numbers not consecutive");
      ++pos_;
      if (eof()) return at("element without nodes");
      w = words(line());
      if (static_cast<int>(w.size()) != n) return at("element node count differs from header");
      for (const std::string& s : w) {
        int v = 0;
        // nodes() has already proved that cnt[0] is the number of nodes read, so a value that
        // passes is a valid index into them.
        if (!to_int(s, &v) || v < 0 || v >= f_->cnt[0]) return at("element node out of range: " + s);
        e.nodes.push_back(v);
      }
      f_->elems.push_back(e);
      ++pos_;
    }
    if (static_cast<int>(f_->elems.size()) != f_->cnt[1]) return at("element count differs from CNT");
    return "";
  }

  std::string materials() {
    while (!eof() && at_marker().empty()) {
      FemMatRec m;
      std::vector<std::string> w = words(line());
      if (w.size() < 3 || !to_int(w[0], &m.num) || !to_int(w[2], &m.nprop) || m.nprop < 0)
        return at("bad material header");
      m.type = w[1];
      // The words from the fourth on form the name, joined by single spaces; with three words it
      // stays empty.
      for (size_t i = 3; i < w.size(); ++i) m.name += (i > 3 ? " " : "") + w[i];
      ++pos_;
      // A leading space marks a property line. The first line without one is the next material or
      // a marker.
      while (!eof() && !line().empty() && line()[0] == ' ') {
        FemPropLine p;
        std::vector<std::string> pw = words(line());
        if (pw.size() < 2) return at("property line without a value");
        p.key = pw[0];
        for (size_t i = 1; i < pw.size(); ++i) {
          double v = 0;
          if (!to_double(pw[i], &v)) return at("bad property value " + pw[i]);
          p.values.push_back(v);
        }
        m.props.push_back(p);
        ++pos_;
      }
      if (static_cast<int>(m.props.size()) != m.nprop)
        return at("material " + std::to_string(m.num) + " announces " + std::to_string(m.nprop) +
                  " property lines, holds " + std::to_string(m.props.size()));
      f_->mats.push_back(m);
    }
    if (static_cast<int>(f_->mats.size()) != f_->cnt[2]) return at("material count differs from CNT");
    return "";
  }

  std::string dbc() {
    if (eof()) return at("DBC without count");
    std::vector<std::string> w = words(line());
    int n = 0;
    if (w.size() != 2 || w[0] != "D" || !to_int(w[1], &n) || n < 1) return at("bad DBC count");
    ++pos_;
    bool normals = false;
    // i and pos_ advance together, one line per entry, so afterwards pos_ is just past the last
    // one.
    for (int i = 0; i < n; ++i, ++pos_) {
      if (eof()) return at("DBC cut short");
      FemDbcRec d;
      w = words(line());
      if (w.size() < 3 || !to_int(w[0], &d.node) || w[1].size() != 1) return at("bad DBC entry");
      if (d.node < 0 || d.node >= f_->cnt[0]) return at("DBC node out of range");
      d.dir = w[1][0];
      if (d.dir == 'n') {
        normals = true;
        // Node, the letter n, three components of the normal and three of fvec make eight words:
        // the normal is in words 2 to 4, fvec in 5 to 7.
        if (w.size() != 8) return at("normal entry needs six values");
        for (int k = 0; k < 3; ++k)
          if (!to_double(w[2 + k], &d.normal[k]) || !to_double(w[5 + k], &d.fvec[k]))
            return at("bad normal entry");
      } else {
        if (d.dir != 'x' && d.dir != 'y' && d.dir != 'z') return at("bad DBC direction");
        // Once a normal entry has been read, x, y and z entries are refused.
        if (normals) return at("component entry after a normal entry");
        if (w.size() != 3 || !to_double(w[2], &d.value)) return at("bad DBC value");
      }
      f_->dbc.push_back(d);
    }
    return "";
  }

  std::string fbc() {
    if (eof()) return at("FBC without count");
    std::vector<std::string> w = words(line());
    int n = 0;
    if (w.size() != 2 || w[0] != "F" || !to_int(w[1], &n) || n < 1) return at("bad FBC count");
    ++pos_;
    for (int i = 0; i < n; ++i, ++pos_) {
      if (eof()) return at("FBC cut short");
      FemFbcRec r;
      w = words(line());
      if (w.size() != 3 || !to_int(w[0], &r.node) || !to_double(w[2], &r.force))
        return at("bad FBC entry");
      if (r.node < 0 || r.node >= f_->cnt[0]) return at("FBC node out of range");
      r.axis = w[1];
      if (r.axis != "x" && r.axis != "y" && r.axis != "z") return at("bad FBC axis");
      f_->fbc.push_back(r);
    }
    return "";
  }

  std::string pbc() {
    bool any = false;
    for (const char* kind : {"CP", "CT"}) {
      if (eof()) break;
      std::vector<std::string> w = words(line());
      // The line is not consumed here, so a section without CP entries has the same line tested
      // for CT. CP after CT is not taken and makes run fail at the following marker check.
      if (w.empty() || w[0] != kind) continue;
      int n = 0;
      if (w.size() != 2 || !to_int(w[1], &n) || n < 1) return at(std::string("bad ") + kind + " count");
      any = true;
      ++pos_;
      const bool traction = kind[1] == 'T';
      for (int i = 0; i < n; ++i, ++pos_) {
        if (eof()) return at("PBC cut short");
        FemPbcRec r;
        r.traction = traction;
        w = words(line());
        // A CT entry has element, face and three values; a CP entry has one value.
        if (w.size() != (traction ? 5u : 3u) || !to_int(w[0], &r.elem) || !to_int(w[1], &r.face))
          return at("bad PBC entry");
        for (size_t k = 2; k < w.size(); ++k)
          if (!to_double(w[k], &r.v[k - 2])) return at("bad PBC value");
        if (r.elem < 0 || r.elem >= f_->cnt[1]) return at("PBC element out of range");
        f_->pbc.push_back(r);
      }
    }
    // Either block may be absent, but not both.
    if (!any) return at("PBC without entries");
    return "";
  }

  std::string group() {
    if (eof()) return at("GRP without header");
    FemGrpRec g;
    int n = 0;
    std::vector<std::string> w = words(line());
    if (w.size() != 3 || !to_int(w[2], &n) || n < 1) return at("bad GRP header");
    g.kind = w[0];
    g.name = w[1];
    if (g.kind != "node" && g.kind != "element") return at("bad group kind " + g.kind);
    // Members are node or element indexes, so the bound depends on the kind.
    const int limit = g.kind == "node" ? f_->cnt[0] : f_->cnt[1];
    ++pos_;
    // Eight members to a line, rounded up: 10 members give 17 / 8 = 2 lines, the first of 8 and
    // the last of 10 - 8 = 2.
    const int full_lines = (n + 7) / 8;
    for (int l = 0; l < full_lines; ++l, ++pos_) {
      if (eof()) return at("group cut short");
      w = words(line());
      const int want = l + 1 < full_lines ? 8 : n - 8 * l;
      if (static_cast<int>(w.size()) != want) return at("group line does not hold " + std::to_string(want));
      for (const std::string& s : w) {
        int v = 0;
        if (!to_int(s, &v) || v < 0 || v >= limit) return at("group member out of range: " + s);
        g.members.push_back(v);
      }
    }
    // With 16 members both lines are full and an empty line must follow. It has to be consumed
    // here, or the next marker test would meet it instead of a marker.
    if (n % 8 == 0) {
      if (eof() || !line().empty()) return at("a group of a multiple of 8 needs an empty line");
      ++pos_;
    }
    f_->groups.push_back(g);
    return "";
  }

  FemFile* f_;
  std::vector<std::string> lines_;
  // Index of the next line to read, from 0; equal to the number of lines at the end.
  size_t pos_ = 0;
  bool unterminated_ = false;
};

}  // namespace

const FemMatRec* FemFile::mat(int num) const {
  // The first match wins. The pointer leads into the vector, so it is valid only while mats is
  // unchanged; an unknown number gives null.
  for (const FemMatRec& m : mats)
    if (m.num == num) return &m;
  return nullptr;
}

const FemGrpRec* FemFile::group(const std::string& name) const {
  for (const FemGrpRec& g : groups)
    if (g.name == name) return &g;
  return nullptr;
}

std::string fem_marker(const std::string& tag) {
  std::string m = "#" + tag;
  // Dashes fill up to 38 characters and the closing # makes 39: "ND" takes 35 dashes.
  m.append(38 - m.size(), '-');
  return m + "#";
}

std::string fem_parse(const std::string& text, FemFile* out) {
  *out = FemFile();
  // Every line that starts like a marker must be a full one.
  size_t start = 0;
  int lineno = 1;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string l = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // This pass runs before the parser, so a malformed marker is reported even when an earlier
    // section has an error of its own. *out is then still empty; after a parser error it keeps
    // what was read up to there.
    if (!marker_tag(l).empty() && l != fem_marker(marker_tag(l)))
      return "line " + std::to_string(lineno) + ": marker line not of 39 characters: " + l;
    if (nl == std::string::npos) break;
    start = nl + 1;
    ++lineno;
  }
  return Parser(text, out).run();
}

std::string fem_read(const std::string& path, FemFile* out) {
  std::string text;
  try {
    text = read_file(path);
  } catch (const std::exception& e) {
    // A failed read arrives as an exception and becomes an ordinary error text. *out is not
    // touched in that case.
    return path + ": " + e.what();
  }
  std::string err = fem_parse(text, out);
  return err.empty() ? "" : path + ": " + err;
}

}  // namespace kt
