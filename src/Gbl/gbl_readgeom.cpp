// The geometry file reader.
//
// The file is text: the first line holds the tolerance and, in the
// version-3 form, the word "Version_3"; then entries of a header (name,
// surface type and, in the version-3 form, the retain flag) and a body,
// up to a closing entry of type -1. Fields are separated by any white
// space. Every number is checked: a token that is not a number, or a count
// that cannot fit in what is left of the file, is refused naming the file
// and the entry.
#include "Gbl/gbl_readgeom.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CrkObj/crk_classes.h"
#include "Err/err.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_groups.h"
#include "Red/red.h"
#include "Red/red_addmanif.h"
#include "Red/red_intf.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"

namespace {

float model_box[6] = {0, 0, 0, 0, 0, 0};

// Set when the face or crack builder refused the entry just read.
bool builder_refused = false;

// Longest entry name kept for messages.
constexpr size_t kNameMax = 79;

enum class Rd { ok, eof, bad };

// A whitespace-separated token reader over the file, with the number of
// bytes left for bounding counts.
struct GeomIn {
  FILE* fd;
  std::string file;    // for messages
  std::string entry;   // the entry being read, for messages
  long long size = -1; // file size when known

  Rd token(std::string& t) {
    t.clear();
    int c;
    do c = std::fgetc(fd);
    while (c != EOF && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'));
    if (c == EOF) return Rd::eof;
    while (c != EOF && !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')) {
      t.push_back(static_cast<char>(c));
      c = std::fgetc(fd);
    }
    return Rd::ok;
  }

  void bad(const std::string& what) {
    std::string text = file + ": entry " + (entry.empty() ? "(none)" : entry) + ": " + what;
    err_assert_error(ERR_INFORMATION, "RDGEOM_BADDATA", text.c_str(), ERR_CHAR_PARAM);
  }

  Rd int_(int& v, const char* what) {
    std::string t;
    Rd r = token(t);
    if (r != Rd::ok) return r;
    errno = 0;
    char* end = nullptr;
    long x = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || *end != '\0' || errno == ERANGE || x < INT32_MIN || x > INT32_MAX) {
      bad(std::string(what) + " \"" + t.substr(0, 40) + "\" is not an integer");
      return Rd::bad;
    }
    v = static_cast<int>(x);
    return Rd::ok;
  }

  Rd float_(float& v) {
    std::string t;
    Rd r = token(t);
    if (r != Rd::ok) return r;
    char* end = nullptr;
    float x = std::strtof(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(x)) {
      bad("coordinate \"" + t.substr(0, 40) + "\" is not a number");
      return Rd::bad;
    }
    v = x;
    return Rd::ok;
  }

  // Room for `tokens` more tokens in the rest of the file (each takes at
  // least one character and one separator but the last). A count that
  // cannot fit means the file ends inside the entry; nothing is allocated
  // for it.
  bool room_for(long long tokens) {
    if (size < 0) return tokens <= (1LL << 28);
    long pos = std::ftell(fd);
    if (pos < 0) return tokens <= (1LL << 28);
    long long left = size - pos;
    return tokens <= (left + 1) / 2;
  }
};

// Reports the end of the file as the registered error.
void report_eof() { err_assert_error(ERR_INFORMATION, "RDGEOM_EOF", nullptr, ERR_NO_PARAM); }

void widen(const float p[3]) {
  for (int c = 0; c < 3; ++c) {
    if (p[c] < model_box[2 * c]) model_box[2 * c] = p[c];
    if (p[c] > model_box[2 * c + 1]) model_box[2 * c + 1] = p[c];
  }
}

// Reads count points into out (3 floats each), widening the box.
Rd read_points(GeomIn& in, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) {
      Rd r = in.float_(out[3 * i + c]);
      if (r != Rd::ok) return r;
    }
    widen(out + 3 * i);
  }
  return Rd::ok;
}

// The builders by location: 1 exterior face, 2 interface, 3 crack surface.
int build(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, int location, int retain,
          int work) {
  Face* f = nullptr;
  int status = 0;
  if (location == 1) {
    status = red_a_gextf(tol, type, vts, pts, &f);
  } else if (location == 2) {
    std::vector<int> fnd_edges(size_t(work), 0), fnd_verts(size_t(work), 0);
    std::vector<Edge*> e_list(size_t(work), nullptr);
    std::vector<Vertex*> v_list(size_t(work), nullptr);
    status = red_a_gintf(tol, type, vts, pts, nullptr, &f, 0, fnd_edges.data(), e_list.data(),
                         fnd_verts.data(), v_list.data());
  } else {
    status = crk_ThreeDCrk_OldNucleation(tol, type, vts->n_verts, vts->points, pts->n, pts->m,
                                         pts->points);
    builder_refused = status != 1;
    return status;
  }
  if (status == 1 && f != nullptr) sas_geo_face(SET_RETAIN, sas_w(f->a_ptr), retain);
  builder_refused = status != 1;
  return status;
}

// Turns a read failure into the reader's report; 0.
int failed(Rd r) {
  if (r == Rd::eof) report_eof();
  return 0;
}

int gbl_read_pla(GeomIn& in, double tol, int location, int retain) {
  int n = 0;
  Rd r = in.int_(n, "vertex count");
  if (r != Rd::ok) return failed(r);
  if (n < 3) {
    in.bad("vertex count " + std::to_string(n) + " out of range");
    return 0;
  }
  if (!in.room_for(3LL * n)) return failed(Rd::eof);
  std::vector<float> p(size_t(3) * size_t(n));
  r = read_points(in, n, p.data());
  if (r != Rd::ok) return failed(r);
  Tplgy_pts vts{n, p.data()};
  Intrp_pts pts{0, 0, nullptr};
  return build(tol, PLAN_FACE, &vts, &pts, location, retain, n);
}

int gbl_read_qua(GeomIn& in, double tol, int location, int retain) {
  int n = 0, m = 0, k = 0;
  Rd r = in.int_(n, "interval count n");
  if (r == Rd::ok) r = in.int_(m, "interval count m");
  if (r == Rd::ok) r = in.int_(k, "vertex count k");
  if (r != Rd::ok) return failed(r);
  const long long grid = (static_cast<long long>(n) + 1) * (static_cast<long long>(m) + 1);
  if (n < 1 || m < 1 || k < 0 || grid > (1LL << 40)) {
    in.bad("counts " + std::to_string(n) + " " + std::to_string(m) + " " + std::to_string(k) +
           " out of range");
    return 0;
  }
  if (!in.room_for(3 * grid + 2LL * k)) return failed(Rd::eof);
  std::vector<float> p(size_t(3) * size_t(grid));
  r = read_points(in, int(grid), p.data());
  if (r != Rd::ok) return failed(r);
  // Border grid points listed as vertices.
  std::vector<char> listed(size_t(grid), 0);
  for (int a = 0; a < k; ++a) {
    int i = 0, j = 0;
    r = in.int_(i, "grid index i");
    if (r == Rd::ok) r = in.int_(j, "grid index j");
    if (r != Rd::ok) return failed(r);
    const bool border = i >= 0 && i <= n && j >= 0 && j <= m && (i == 0 || i == n || j == 0 || j == m);
    if (border) listed[size_t((n + 1) * j + i)] = 1;
  }
  std::vector<float> poly;
  auto add = [&](int i, int j) {
    const float* q = &p[size_t(3) * size_t((n + 1) * j + i)];
    poly.insert(poly.end(), q, q + 3);
  };
  auto is_listed = [&](int i, int j) { return listed[size_t((n + 1) * j + i)] != 0; };
  add(0, 0);
  for (int j = 1; j <= m - 1; ++j)
    if (is_listed(0, j)) add(0, j);
  add(0, m);
  for (int i = 1; i <= n - 1; ++i)
    if (is_listed(i, m)) add(i, m);
  add(n, m);
  for (int j = m - 1; j >= 1; --j)
    if (is_listed(n, j)) add(n, j);
  add(n, 0);
  for (int i = n - 1; i >= 1; --i)
    if (is_listed(i, 0)) add(i, 0);
  Tplgy_pts vts{int(poly.size() / 3), poly.data()};
  Intrp_pts pts{n, m, p.data()};
  return build(tol, BSPL_FACE, &vts, &pts, location, retain, 10 * k + 40);
}

int gbl_read_tri(GeomIn& in, double tol, int location, int retain) {
  int k = 0;
  Rd r = in.int_(k, "vertex count k");
  if (r != Rd::ok) return failed(r);
  if (k < 0) {
    in.bad("vertex count " + std::to_string(k) + " out of range");
    return 0;
  }
  if (!in.room_for(30LL + k)) return failed(Rd::eof);
  std::vector<float> p(30);
  r = read_points(in, 10, p.data());
  if (r != Rd::ok) return failed(r);
  bool listed[10] = {};
  for (int a = 0; a < k; ++a) {
    int x = 0;
    r = in.int_(x, "point number");
    if (r != Rd::ok) return failed(r);
    if (x >= 0 && x <= 9) listed[x] = true;
  }
  std::vector<float> poly;
  auto add = [&](int i) { poly.insert(poly.end(), &p[size_t(3 * i)], &p[size_t(3 * i)] + 3); };
  static const int order[] = {0, -1, -2, 3, -6, -8, 9, -7, -4};
  for (int o : order) {
    if (o > 0 || (o == 0)) add(o);
    else if (listed[-o]) add(-o);
  }
  Tplgy_pts vts{int(poly.size() / 3), poly.data()};
  Intrp_pts pts{0, 0, p.data()};
  return build(tol, BZIE_FACE, &vts, &pts, location, retain, int(poly.size() / 3));
}

int gbl_read_pennyintcrk(GeomIn& in, double tol) {
  float centre[3], front[12];
  Rd r = Rd::ok;
  for (int c = 0; c < 3 && r == Rd::ok; ++c) r = in.float_(centre[c]);
  if (r == Rd::ok) r = read_points(in, 4, front);
  if (r != Rd::ok) return failed(r);
  return crk_InternCrk_InitiatePenny(tol, centre, front);
}

// Reads an entry header; type_only for the closing entry's missing fields.
Rd read_header(GeomIn& in, bool v3, std::string& name, int& type, int& retain) {
  Rd r = in.token(name);
  if (r != Rd::ok) return r;
  if (name.size() > kNameMax) name.resize(kNameMax);
  in.entry = name;
  r = in.int_(type, "surface type");
  if (r != Rd::ok) return r;
  retain = 0;
  if (v3 && type >= 1 && type <= 10) r = in.int_(retain, "retain flag");
  return r;
}

void report_badtype(int type) {
  Param p;
  p.param_i = type;
  err_assert_error(ERR_INFORMATION, "RDGEOM_BADTYPE", &p, ERR_INT_PARAM);
}

}  // namespace

const float* gbl_readgeom_box() { return model_box; }

int gbl_readgeom(FILE* fd, const char* name) {
  GeomIn in{fd, name ? name : "the geometry file", "", -1};
  struct stat st;
  if (fstat(fileno(fd), &st) == 0 && S_ISREG(st.st_mode)) in.size = st.st_size;

  // First line: the tolerance, optionally "Version_3".
  std::string line;
  int c;
  while ((c = std::fgetc(fd)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (line.empty() && c == EOF) {
    report_eof();
    return 0;
  }
  const char* s = line.c_str();
  char* end = nullptr;
  const float tol = std::strtof(s, &end);
  if (end == s || !std::isfinite(tol)) {
    in.bad("tolerance \"" + line.substr(0, 40) + "\" is not a number");
    return 0;
  }
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  std::string word;
  while (*end && *end != ' ' && *end != '\t' && *end != '\r') word.push_back(*end++);
  const bool v3 = word == "Version_3";

  for (int k = 0; k < 6; k += 2) {
    model_box[k] = std::numeric_limits<float>::max();
    model_box[k + 1] = -std::numeric_limits<float>::max();
  }

  bool first = true;
  for (;;) {
    std::string ename;
    int type = 0, retain = 0;
    Rd r = read_header(in, v3, ename, type, retain);
    if (r == Rd::eof) {
      report_eof();
      return 0;
    }
    if (r == Rd::bad) return 0;
    if (type == -1 && !first) break;
    if (type < 1 || type > 10) {
      report_badtype(type);
      return 0;
    }
    first = false;
    builder_refused = false;
    int status;
    switch (type) {
      case 1: case 4: case 7: status = gbl_read_pla(in, tol, (type - 1) / 3 + 1, retain); break;
      case 2: case 5: case 8: status = gbl_read_qua(in, tol, (type - 2) / 3 + 1, retain); break;
      case 3: case 6: case 9: status = gbl_read_tri(in, tol, (type - 3) / 3 + 1, retain); break;
      default: status = gbl_read_pennyintcrk(in, tol); break;
    }
    if (status != 1) {
      std::printf("Error reading facet: %s\n", ename.c_str());
      // A surface the model refused (most often one that runs against the
      // faces it joins): the file is refused, shown as an error naming it.
      if (builder_refused) {
        const std::string text = in.file + ": surface " + ename +
                                 " does not fit the faces read before it (turned against them, "
                                 "or crossing them): the file is refused";
        std::printf("%s\n", text.c_str());
        if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_ERROR, text.c_str());
      }
      return 0;
    }
  }

  // The whole file is read: the box, the group of retained faces and the
  // default subdivisions.
  red_setmodel(GEO_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m != nullptr) sas_geo_model(SET_GMODEL_BOX, sas_w(m->a_ptr), sas_w(model_box));
  _gblFaceCollection col{0, nullptr};
  std::vector<_FaceData> kept;
  void* first_face = red_g_b(FIRST, FACE);
  for (void* x = first_face; x != nullptr;) {
    auto* f = static_cast<Face*>(x);
    if (sas_geo_face(GET_RETAIN, sas_w(f->a_ptr)) != 0) kept.push_back({f, 0});
    x = red_g_b(NEXT, FACE);
    if (x == first_face) break;
  }
  if (!kept.empty()) {
    col.num_faces = int(kept.size());
    col.face_data = kept.data();
    if (gbl_new_group()) gbl_add_face_group(&col);
  }
  red_sdv_reset();
  return 1;
}
