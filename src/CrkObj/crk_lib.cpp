// The current flaw, flaw description files and front point files.
#include "CrkObj/crk_lib.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Holds the one current flaw and converts it to and from text files and transformed descriptions.
// A read parses into a separate CrkLibFlaw and checks the result, and flaw_take then moves the
// finished tables into the current flaw, so bad input leaves the old one in place. The reader
// takes keyword sections, in which control points must come before the edges that name them. The
// writers work straight from a description and do not touch the current flaw. Chains and tables
// belong to the flaw that holds them and are released through flaw_clear.
CrkLibFlaw current;

// Frees the chains before the edge table, since the table holds the only pointers to them. Nulling
// the pointers and zeroing the counts lets a second call find nothing to free. The plane and front
// settings are left alone.
void flaw_clear(CrkLibFlaw* f) {
  for (int i = 0; i < f->nlib_edges; i++) {
    CrkLibEdge& e = f->edge_lib[i];
    if (e.num_pts != 0 && e.pts) utl_free(e.pts);
    if (e.new_edges) utl_free(e.new_edges);
  }
  if (f->edge_lib) utl_free(f->edge_lib);
  if (f->ctrl_pts) utl_free(f->ctrl_pts);
  f->edge_lib = nullptr;
  f->ctrl_pts = nullptr;
  f->nlib_edges = 0;
  f->nctrl_pts = 0;
}

// Moves a flaw's tables into the current flaw (the front settings stay).
void flaw_take(CrkLibFlaw* f) {
  // The old tables must be released before their pointers are overwritten below, or they would
  // leak.
  crk_lib_ClearGlobalData();
  current.nctrl_pts = f->nctrl_pts;
  current.ctrl_pts = f->ctrl_pts;
  current.nlib_edges = f->nlib_edges;
  current.edge_lib = f->edge_lib;
  std::memcpy(current.plane_eqn, f->plane_eqn, sizeof current.plane_eqn);
  std::memcpy(current.plane_pt, f->plane_pt, sizeof current.plane_pt);
  // Ownership has moved, so the source is emptied; a later flaw_clear on it would otherwise free
  // tables the current flaw now uses.
  f->ctrl_pts = nullptr;
  f->edge_lib = nullptr;
  f->nctrl_pts = f->nlib_edges = 0;
}

void set_pt(float out[3], double x, double y, double z) {
  out[0] = float(x);
  out[1] = float(y);
  out[2] = float(z);
}

// ---- Reading ----

// Whitespace-separated words of a file, with the bytes not yet read.
class WordReader {
public:
  WordReader(FILE* fp, long size) : fp_(fp), size_(size) {}

  // Skips leading whitespace, then collects bytes up to the next whitespace or the end of the
  // file. False means no word was left; failed() then tells a read error from a plain end.
  bool next(std::string* word) {
    word->clear();
    int c;
    while ((c = take()) != EOF && std::isspace(c)) {
    }
    if (c == EOF) return false;
    word_line_ = line_;
    do {
      word->push_back(char(c));
    } while ((c = take()) != EOF && !std::isspace(c));
    return true;
  }

  // Bytes left in the file (a large figure when the size is unknown).
  long left() const { return size_ < 0 ? (1L << 24) : (size_ > read_ ? size_ - read_ : 0); }
  bool failed() const { return std::ferror(fp_) != 0; }
  // The line of the last word read (1 for the first line).
  int line() const { return word_line_; }

private:
  // All reading goes through here, which keeps the byte count behind left() and the line number in
  // step with the stream.
  int take() {
    int c = std::getc(fp_);
    if (c != EOF) read_++;
    if (c == '\n') line_++;
    return c;
  }
  FILE* fp_;
  long size_;
  long read_ = 0;
  int line_ = 1, word_line_ = 1;
};

class FlawFileReader {
public:
  FlawFileReader(WordReader& in, CrkLibFlaw* f) : in_(in), f_(f) {}

  // "" when the file was read whole, else the problem.
  std::string run() {
    // Sections are dispatched by keyword and may repeat, a later one replacing the earlier. An
    // unknown word is echoed and skipped by itself, so the words after it are tried as keywords
    // too.
    std::string word;
    while (in_.next(&word)) {
      std::string err;
      if (word == "crack_type")
        err = crack_type();
      else if (word == "control_points")
        err = points();
      else if (word == "control_edges")
        err = edges();
      else if (word == "plane_equation")
        err = floats("the plane equation", 4, f_->plane_eqn);
      else if (word == "plane_centroid")
        err = floats("the plane centroid", 3, f_->plane_pt);
      else
        utl_echo("Unrecognized input %s \n", word.c_str());
      if (!err.empty()) return "line " + std::to_string(in_.line()) + ": " + err;
    }
    // next() returns false on a read error just as at the end of the file, so the two are told
    // apart here before the data is accepted.
    if (in_.failed()) return "read error";
    // end_point checked each edge against the points known at that time, but a later
    // control_points section may have put in a shorter table. Negative numbers were already
    // refused there, so the upper bound is enough.
    for (int i = 0; i < f_->nlib_edges; i++) {
      const CrkLibEdge& e = f_->edge_lib[i];
      if (e.ctrl_pt0 >= f_->nctrl_pts || e.ctrl_pt1 >= f_->nctrl_pts)
        return "edge " + std::to_string(i) + " names a control point beyond the " +
               std::to_string(f_->nctrl_pts) + " read";
    }
    return crossing();
  }

private:
  // The shape name is not used for reading, but a name that is none of
  // the seven shapes is a file this program did not write.
  std::string crack_type() {
    static const char* const names[] = {"QrtrEllipse", "HalfEllipse", "FullEllipse", "PartEllipse",
                                        "ThroughCrk",  "ExtHalfEllipse", "DonutCrk"};
    std::string w;
    if (!in_.next(&w)) return "the file ends after crack_type";
    for (const char* n : names)
      if (w == n) return "";
    return "crack_type \"" + w + "\" is not a flaw shape";
  }

  // Returns an empty string for a valid location, like the other parsing helpers, so that callers
  // can chain the steps and stop at the first non-empty message.
  static std::string location(const char* what, int index, int loc) {
    if (loc == 0 || loc == 1) return "";
    return "location " + std::to_string(loc) + " of " + what + " " + std::to_string(index) +
           " is neither 0 (inside) nor 1 (on the surface)";
  }

  bool word(const char* what, std::string* w, std::string* err) {
    if (in_.next(w)) return true;
    *err = std::string("the file ends inside ") + what;
    return false;
  }

  std::string integer(const char* what, int* out) {
    std::string w, err;
    if (!word(what, &w, &err)) return err;
    // strtol reports overflow through errno, which a successful call does not reset. The test is
    // needed where long is no wider than int, since the clamped result would pass the range check.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    // A word must be a number to its last character: "12x" and "1.5" stop at a non-null *end and
    // are refused. The output is written only after all the tests pass.
    if (end == w.c_str() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX)
      return "\"" + w + "\" in " + what + " is not an integer";
    *out = int(v);
    return "";
  }

  std::string real(const char* what, float* out) {
    std::string w, err;
    if (!word(what, &w, &err)) return err;
    char* end = nullptr;
    const float v = std::strtof(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0') return "\"" + w + "\" in " + what + " is not a number";
    // strtof accepts "nan" and "inf" and turns a value such as 1e40 into infinity, so these are
    // caught here. A value too small for a float passes as zero or nearly zero.
    if (!std::isfinite(v))
      return "\"" + w + "\" in " + what + " is not a finite number a float can hold";
    *out = v;
    return "";
  }

  std::string floats(const char* what, int n, float* out) {
    // Room for the longest list read here, the four plane coefficients; n must not exceed it.
    // Values are gathered first so that a bad word leaves the output as it was.
    float v[4];
    for (int i = 0; i < n; i++) {
      std::string err = real(what, &v[i]);
      if (!err.empty()) return err;
    }
    for (int i = 0; i < n; i++) out[i] = v[i];
    return "";
  }

  // A count of records of at least min_bytes each that the rest of the file
  // can hold.
  std::string count(const char* what, long min_bytes, int* n) {
    std::string err = integer(what, n);
    if (!err.empty()) return err;
    if (*n < 0) return "negative count " + std::to_string(*n) + " of " + what;
    // Bounds the count before memory is allocated for it. The added byte allows for the last
    // record having no separator after it: with 44 bytes left and 9 per record, 45 / 9 accepts up
    // to 5 records.
    if (*n > (in_.left() + 1) / min_bytes)
      return "count " + std::to_string(*n) + " of " + what + " is more than the file holds";
    return "";
  }

  std::string points() {
    const char* what = "the control points";
    int n = 0;
    // A point is five words, so at least five characters and four separators, which makes 9 bytes.
    std::string err = count(what, 9, &n);
    if (!err.empty()) return err;
    // At least one entry is requested, so a count of zero does not turn into a zero-sized
    // allocation.
    auto* pts = static_cast<CrkLibCtrlPt*>(utl_calloc(unsigned(n > 0 ? n : 1), sizeof(CrkLibCtrlPt)));
    // The table stays local until each record has parsed, so a failure frees just this table and
    // leaves any earlier one with the flaw. The index word is stored as read; edges refer to
    // points by position in the table.
    for (int i = 0; i < n && err.empty(); i++) {
      CrkLibCtrlPt& p = pts[i];
      float c[3];
      if ((err = integer(what, &p.index)).empty() && (err = integer(what, &p.location)).empty() &&
          (err = location("control point", i, p.location)).empty() &&
          (err = floats(what, 3, c)).empty()) {
        p.x = c[0];
        p.y = c[1];
        p.z = c[2];
      }
    }
    if (!err.empty()) {
      utl_free(pts);
      return err;
    }
    if (f_->ctrl_pts) utl_free(f_->ctrl_pts);
    f_->ctrl_pts = pts;
    f_->nctrl_pts = n;
    return "";
  }

  // Copies a control point's position into an edge chain. The number is a position in the table,
  // so the control_points section has to be read before the edges that use it.
  std::string end_point(int edge, int pt, float out[3]) {
    if (pt < 0 || pt >= f_->nctrl_pts)
      return "edge " + std::to_string(edge) + " names control point " + std::to_string(pt) +
             " of " + std::to_string(f_->nctrl_pts);
    const CrkLibCtrlPt& p = f_->ctrl_pts[pt];
    set_pt(out, p.x, p.y, p.z);
    return "";
  }

  std::string edges() {
    const char* what = "the control edges";
    int n = 0;
    // An edge without interior points is six words, so at least six characters and five
    // separators, 11 bytes.
    std::string err = count(what, 11, &n);
    if (!err.empty()) return err;
    // Edges of an earlier section go: the section replaces them.
    CrkLibFlaw old = {};
    // The old edges are handed to a temporary flaw with no control points, so that flaw_clear
    // frees the chains and the table but not the points that end_point still needs.
    old.nlib_edges = f_->nlib_edges;
    old.edge_lib = f_->edge_lib;
    flaw_clear(&old);
    f_->edge_lib = static_cast<CrkLibEdge*>(utl_calloc(unsigned(n > 0 ? n : 1), sizeof(CrkLibEdge)));
    // The count grows as chains are allocated, so after an error the caller's flaw_clear visits
    // exactly the edges that own one.
    f_->nlib_edges = 0;
    for (int i = 0; i < n; i++) {
      CrkLibEdge& e = f_->edge_lib[i];
      int n_intr = 0;
      if (!(err = integer(what, &e.index)).empty()) return err;
      edge_line_.resize(size_t(i) + 1);
      // Taken right after the index word, so it is the line on which the record starts. crossing()
      // runs after the whole file is read and needs it for its message.
      edge_line_[size_t(i)] = in_.line();
      if (!(err = integer(what, &e.ctrl_pt0)).empty() ||
          !(err = integer(what, &e.ctrl_pt1)).empty() ||
          !(err = integer(what, &e.location)).empty() ||
          !(err = integer(what, &e.edge_type)).empty())
        return err;
      if (!(err = location("edge", i, e.location)).empty()) return err;
      if (e.edge_type < ARB_EDGE_BSPLINE || e.edge_type > ARB_EDGE_DIVISION || e.edge_type == 5)
        return "edge " + std::to_string(i) + " of type " + std::to_string(e.edge_type) +
               ", none of 0 to 4 and 6";
      if (!(err = count("the interior points of an edge", 5, &n_intr)).empty()) return err;
      // The two end points are added to the interior ones: 3 interior points give a chain of 5,
      // with the control points at 0 and 4.
      e.num_pts = n_intr + 2;
      e.pts = static_cast<float(*)[3]>(utl_calloc(unsigned(e.num_pts), sizeof(float[3])));
      f_->nlib_edges = i + 1;  // owned from here on
      if (!(err = end_point(i, e.ctrl_pt0, e.pts[0])).empty()) return err;
      for (int j = 1; j <= n_intr; j++)
        if (!(err = floats("the interior points of an edge", 3, e.pts[j])).empty()) return err;
      if (!(err = end_point(i, e.ctrl_pt1, e.pts[n_intr + 1])).empty()) return err;
    }
    return "";
  }

  // The chains of a flaw bound its faces: two that cross, or one that
  // crosses itself, leave faces lying over one another, which no mesh
  // can fill. Segments that meet at an end point are the chains' joints.
  std::string crossing() const {
    struct Seg {
      int edge;
      const float* a;
      const float* b;
      float lo, hi;  // x extent
    };
    std::vector<Seg> segs;
    for (int i = 0; i < f_->nlib_edges; i++) {
      const CrkLibEdge& e = f_->edge_lib[i];
      for (int k = 0; k + 1 < e.num_pts; k++)
        segs.push_back({i, e.pts[k], e.pts[k + 1], std::min(e.pts[k][0], e.pts[k + 1][0]),
                        std::max(e.pts[k][0], e.pts[k + 1][0])});
    }
    if (segs.empty()) return "";
    // Sorting by the lower x bound lets the inner loop stop at the first segment that starts
    // beyond the current one's upper bound; later ones start no earlier, so they cannot overlap it
    // in x either.
    std::sort(segs.begin(), segs.end(), [](const Seg& x, const Seg& y) { return x.lo < y.lo; });
    for (size_t i = 0; i < segs.size(); i++)
      for (size_t j = i + 1; j < segs.size() && segs[j].lo <= segs[i].hi; j++) {
        const Seg &s = segs[i], &t = segs[j];
        // Near is measured against the shorter of the two, so that a point
        // far off does not make every other segment near.
        const double tol = 1.0e-5 * std::min(length(s.a, s.b), length(t.a, t.b));
        // Must come before the distance test: neighbours in a chain share an end, so their
        // distance is zero and each joint would be reported as a crossing. An end resting on the
        // middle of another segment is not excused.
        if (near(s.a, t.a, tol) || near(s.a, t.b, tol) || near(s.b, t.a, tol) ||
            near(s.b, t.b, tol))
          continue;
        if (segment_distance(s.a, s.b, t.a, t.b) > tol) continue;
        // The message gives the line of the later edge, the one whose record completes the
        // crossing, and names the earlier edge after it.
        const int e0 = std::min(s.edge, t.edge), e1 = std::max(s.edge, t.edge);
        return "line " + std::to_string(edge_line_[size_t(e1)]) + ": edge " +
               std::to_string(e1) + (e0 == e1 ? " crosses itself"
                                               : " crosses edge " + std::to_string(e0)) +
               ", so the flaw's faces overlap";
      }
    return "";
  }

  // Widens to double before subtracting, so the difference of two float coordinates is not rounded
  // to float again.
  static double length(const float* p, const float* q) {
    double d = 0.0;
    for (int c = 0; c < 3; c++) d += (double(q[c]) - p[c]) * (double(q[c]) - p[c]);
    return std::sqrt(d);
  }

  // Compares axis by axis, so the tolerance describes a box around the point and not a sphere.
  static bool near(const float* p, const float* q, double tol) {
    for (int c = 0; c < 3; c++)
      if (std::fabs(double(p[c]) - double(q[c])) > tol) return false;
    return true;
  }

  // The least distance between segments p0p1 and q0q1.
  static double segment_distance(const float* p0, const float* p1, const float* q0,
                                 const float* q1) {
    double d1[3], d2[3], r[3];
    for (int c = 0; c < 3; c++) {
      d1[c] = double(p1[c]) - p0[c];
      d2[c] = double(q1[c]) - q0[c];
      r[c] = double(p0[c]) - q0[c];
    }
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    // Points on the segments are p0 + s d1 and q0 + t d2, with s and t from 0 to 1; a and e are
    // the squared lengths. A zero length leaves its parameter at 0, which avoids dividing by it.
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0.0, t = 0.0;
    if (a <= 0.0 && e <= 0.0) {
    } else if (a <= 0.0) {
      t = std::clamp(f / e, 0.0, 1.0);
    } else {
      const double c = dot(d1, r);
      if (e <= 0.0) {
        s = std::clamp(-c / a, 0.0, 1.0);
      } else {
        const double b = dot(d1, d2), den = a * e - b * b;
        // For (0,0,0)-(2,0,0) and (1,-1,0)-(1,1,0), a = e = 4, b = 0, c = -2 and f = 2, so s = 8 /
        // 16 = 0.5 and t = 2 / 4 = 0.5: both points are (1,0,0) and the distance is 0. Parallel
        // segments have no single solution, so s starts at 0.
        s = den > 0.0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
        t = (b * s + f) / e;
        // Once t is clamped to an end of the second segment, the earlier s no longer gives the
        // nearest point and is solved again for that end.
        if (t < 0.0) {
          t = 0.0;
          s = std::clamp(-c / a, 0.0, 1.0);
        } else if (t > 1.0) {
          t = 1.0;
          s = std::clamp((b - c) / a, 0.0, 1.0);
        }
      }
    }
    double d = 0.0;
    for (int c = 0; c < 3; c++) {
      const double x = r[c] + d1[c] * s - d2[c] * t;
      d += x * x;
    }
    return std::sqrt(d);
  }

  WordReader& in_;
  CrkLibFlaw* f_;
  std::vector<int> edge_line_;  // the line of each edge's record
};

void report(const std::string& text) {
  uikglobal.gbl_message(UIK_MSG_CAUTION, text.c_str());
  utl_echo("%s\n", text.c_str());
}

// ---- Writing ----

bool has_data(const _arbCrackPointsDescRec* desc) {
  return desc && desc->num_ctrl_pts > 0 && desc->num_ctrl_edges > 0;
}

FILE* open_output(const std::string& name) {
  FILE* fp = std::fopen(name.c_str(), "w");
  if (!fp) utl_echo("Cannot open ouput file (%s)\n", name.c_str());
  return fp;
}

int close_output(FILE* fp, const std::string& name) {
  // The error flag has to be read before fclose, which ends the stream's life. fclose is called in
  // either case and its result counts too, since buffered data may fail to reach the disk only
  // then.
  const bool bad = std::ferror(fp) != 0;
  if (std::fclose(fp) != 0 || bad) {
    utl_echo("Could not write the file (%s)\n", name.c_str());
    return 0;
  }
  return 1;
}

void write_point(FILE* fp, const ArbPoint& p) {
  // Six significant digits are kept, so 1234.5678 is written as 1234.57. The literal spaces keep
  // the numbers apart even when one fills its width.
  std::fprintf(fp, "%12.6g %12.6g %12.6g\n", p.x, p.y, p.z);
}

}  // namespace

// The address stays the same for the whole run, but the point and edge tables behind it are freed
// whenever the flaw is cleared or replaced, so pointers into them must not be kept across that.
CrkLibFlaw* crk_lib_Flaw() { return &current; }

void crk_lib_ClearGlobalData() { flaw_clear(&current); }

// The description must be non-null, and its edges must name points within its table, as neither is
// checked here. The copy is built in a local flaw and swapped in at the end.
void crk_lib_FillGlobalData(const _arbCrackPointsDescRec* desc) {
  CrkLibFlaw f = {};
  const int np = desc->num_ctrl_pts, ne = desc->num_ctrl_edges;
  f.nctrl_pts = np;
  f.ctrl_pts = static_cast<CrkLibCtrlPt*>(utl_calloc(unsigned(np > 0 ? np : 1), sizeof(CrkLibCtrlPt)));
  for (int i = 0; i < np; i++) {
    const CtrlPoint& c = desc->ctrl_pts[i];
    CrkLibCtrlPt& p = f.ctrl_pts[i];
    p.index = i;
    p.location = c.location;
    p.x = float(c.trans_coords.x);
    p.y = float(c.trans_coords.y);
    p.z = float(c.trans_coords.z);
  }
  f.nlib_edges = ne;
  f.edge_lib = static_cast<CrkLibEdge*>(utl_calloc(unsigned(ne > 0 ? ne : 1), sizeof(CrkLibEdge)));
  for (int i = 0; i < ne; i++) {
    const CtrlEdge& c = desc->ctrl_edges[i];
    CrkLibEdge& e = f.edge_lib[i];
    e.index = i;
    e.edge_type = c.edge_type;
    e.location = c.location;
    e.ctrl_pt0 = c.ctrl_pt0;
    e.ctrl_pt1 = c.ctrl_pt1;
    e.num_pts = c.num_intr_pts + 2;
    e.pts = static_cast<float(*)[3]>(utl_calloc(unsigned(e.num_pts), sizeof(float[3])));
    // The chain ends come from the points already narrowed to float, so edges that share a control
    // point get identical end coordinates.
    const CrkLibCtrlPt& p0 = f.ctrl_pts[c.ctrl_pt0];
    const CrkLibCtrlPt& p1 = f.ctrl_pts[c.ctrl_pt1];
    set_pt(e.pts[0], p0.x, p0.y, p0.z);
    for (int j = 0; j < c.num_intr_pts; j++) {
      const ArbPoint& q = c.trans_intr_pts[j];
      set_pt(e.pts[j + 1], q.x, q.y, q.z);
    }
    set_pt(e.pts[e.num_pts - 1], p1.x, p1.y, p1.z);
  }
  for (int i = 0; i < 4; i++) f.plane_eqn[i] = float(desc->trans_plane_eqn[i]);
  const ArbPoint& c = desc->trans_plane_centroid;
  set_pt(f.plane_pt, c.x, c.y, c.z);
  flaw_take(&f);
}

bool crk_lib_FileName(int flag, const char* name, std::string* path) {
  if (flag) {
    if (!name) return false;
    *path = name;
  } else {
    char* chosen = BlockingFileBox();
    if (!chosen) return false;
    *path = chosen;
    // The file box's string belongs to the caller and is released once copied.
    utl_free(chosen);
  }
  return !path->empty();
}

int crk_lib_ReadFlawFile(int flag, const char* name) {
  std::string path;
  if (!crk_lib_FileName(flag, name, &path)) return 0;
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open the selected file");
    return 0;
  }
  // The size feeds the count checks. It stays or becomes -1 when the stream cannot be measured,
  // and left() then falls back to a fixed figure.
  long size = -1;
  if (std::fseek(fp, 0, SEEK_END) == 0) {
    size = std::ftell(fp);
    if (std::fseek(fp, 0, SEEK_SET) != 0) size = -1;
  }
  // rewind also clears the stream's error flag, which WordReader::failed() would otherwise take
  // for a read error.
  if (size < 0) std::rewind(fp);

  CrkLibFlaw f = {};
  // flaw_take copies the plane whether or not the file gave one, so starting from the current
  // values keeps them when a plane section is absent.
  std::memcpy(f.plane_eqn, current.plane_eqn, sizeof f.plane_eqn);
  std::memcpy(f.plane_pt, current.plane_pt, sizeof f.plane_pt);
  WordReader words(fp, size);
  const std::string err = FlawFileReader(words, &f).run();
  std::fclose(fp);
  if (!err.empty()) {
    // The partly built flaw owns whatever was parsed before the error, and the current flaw has
    // not been touched yet.
    flaw_clear(&f);
    // A problem at a place reads "Flaw file F, line 30: ...".
    const bool at_line = err.compare(0, 5, "line ") == 0;
    report("Flaw file " + path + (at_line ? ", " : ": ") + err + "; nothing read.");
    return 0;
  }
  flaw_take(&f);
  return 1;
}

int crk_lib_WriteFlawFile(const _arbCrackPointsDescRec* desc, const char* name) {
  static const char* const type_names[] = {"QrtrEllipse", "HalfEllipse",    "FullEllipse",
                                           "PartEllipse", "ThroughCrk",     "ExtHalfEllipse",
                                           "DonutCrk"};
  if (!has_data(desc)) {
    utl_echo("No data exists.  No file created.\n");
    return 0;
  }
  const std::string path = name ? name : "";
  FILE* fp = open_output(path);
  if (!fp) return 0;
  std::fprintf(fp, "crack_type\n");
  // Types count from 1, so type 5 picks the fifth name, "ThroughCrk".
  if (desc->type >= 1 && desc->type <= 7) std::fprintf(fp, "%s\n", type_names[desc->type - 1]);
  // The points go out before the edges because the reader resolves an edge's end points as soon as
  // it meets them.
  std::fprintf(fp, "control_points\n%d\n", desc->num_ctrl_pts);
  for (int i = 0; i < desc->num_ctrl_pts; i++) {
    std::fprintf(fp, "%d %d\n", i, desc->ctrl_pts[i].location);
    write_point(fp, desc->ctrl_pts[i].trans_coords);
  }
  std::fprintf(fp, "control_edges\n%d\n", desc->num_ctrl_edges);
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    const CtrlEdge& e = desc->ctrl_edges[i];
    // The order of these words is the one FlawFileReader::edges() expects, with location before
    // type; a change here needs the same change there.
    std::fprintf(fp, "%d %d %d\n%d %d\n%d\n", i, e.ctrl_pt0, e.ctrl_pt1, e.location, e.edge_type,
                 e.num_intr_pts);
    for (int j = 0; j < e.num_intr_pts; j++) write_point(fp, e.trans_intr_pts[j]);
  }
  const double* q = desc->trans_plane_eqn;
  std::fprintf(fp, "plane_equation\n%12.6g %12.6g %12.6g %12.6g\n", q[0], q[1], q[2], q[3]);
  std::fprintf(fp, "plane_centroid\n");
  write_point(fp, desc->trans_plane_centroid);
  return close_output(fp, path);
}

std::string crk_lib_FrontFileName(const char* name) {
  std::string s = name ? name : "";
  const std::size_t dot = s.rfind('.');
  // The comparison is case-sensitive and looks at the last dot: "a.frt" stays, while "a.dat"
  // becomes "a.dat.frt" and "a.FRT" becomes "a.FRT.frt".
  if (dot != std::string::npos && s.compare(dot + 1, std::string::npos, "frt") == 0) return s;
  return s + ".frt";
}

std::vector<ArbPoint> crk_lib_FrontPoints(const _arbCrackPointsDescRec* desc) {
  std::vector<ArbPoint> out;
  if (!desc) return out;
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    const CtrlEdge& e = desc->ctrl_edges[i];
    // The curved front edges: B-splines and polynomials inside the body.
    const bool curved = e.edge_type == ARB_EDGE_BSPLINE ||
                        (e.edge_type > ARB_EDGE_LINE && e.edge_type != ARB_EDGE_DIVISION);
    if (e.location != 0 || !curved) continue;
    // Only the first edge adds its start; each later one is taken to begin where the one before
    // ended. Two edges with 3 interior points each give 1 + 4 + 4 = 9 points.
    if (out.empty()) out.push_back(desc->ctrl_pts[e.ctrl_pt0].trans_coords);
    for (int j = 0; j < e.num_intr_pts; j++) out.push_back(e.trans_intr_pts[j]);
    out.push_back(desc->ctrl_pts[e.ctrl_pt1].trans_coords);
  }
  return out;
}

int crk_lib_WriteFrontFile(const _arbCrackPointsDescRec* desc, const char* name) {
  if (!has_data(desc)) {
    utl_echo("No data exists.  No file created.\n");
    return 0;
  }
  const std::string path = crk_lib_FrontFileName(name);
  FILE* fp = open_output(path);
  if (!fp) return 0;
  // The file is bare coordinates, one point a line, with no count or keyword. Without a curved
  // inner edge it is left empty and still counts as written.
  for (const ArbPoint& p : crk_lib_FrontPoints(desc)) write_point(fp, p);
  return close_output(fp, path);
}
