// The 3D solid check of the boundary-surface file: closure, agreement and
// outward direction of the exterior faces.
#include "qem/Gobj/qemsolid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "qem/Gobj/qemwarn.h"

namespace {

using Vec = std::array<double, 3>;

// begin and end are byte offsets into the text, end one past the last character, so that untouched
// stretches can be copied out byte for byte.
struct Token {
  std::string text;
  size_t begin, end;
};

std::vector<Token> tokens_of(const std::string& s) {
  std::vector<Token> t;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size()) break;
    size_t b = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    t.push_back({s.substr(b, i - b), b, i});
  }
  return t;
}

// One record of the file: its kind (1 planar, 2 quadrilateral, 3
// triangular patch, 0 anything else), its tokens and where its text lies.
struct Record {
  std::string name;
  int code = 0;
  int kind = 0;
  bool exterior = false;
  int n = 0, m = 0;                 // quadrilateral intervals; planar vertex count
  // Kept as text so that a turned record repeats the digits it was read with, without rounding.
  std::vector<std::string> pts;     // coordinate tokens, three a point
  std::vector<std::string> extra;   // index tokens after the points
  size_t begin = 0, end = 0;        // the record's text
  std::vector<int> boundary;        // point numbers of its boundary, in order
  std::vector<std::array<int, 3>> triangles;  // its surface, facing as the boundary
};

Vec point(const Record& r, int k) {
  return {std::strtod(r.pts[size_t(3 * k)].c_str(), nullptr),
          std::strtod(r.pts[size_t(3 * k + 1)].c_str(), nullptr),
          std::strtod(r.pts[size_t(3 * k + 2)].c_str(), nullptr)};
}

int to_int(const std::string& s) { return std::atoi(s.c_str()); }

// The boundary and surface triangles of a record, as kalvern builds its
// face: a quadrilateral patch from (0,0) along j, then along i, with the
// listed border points; a triangular patch through its corners 0, 3, 9.
void shape(Record& r) {
  if (r.kind == 1) {
    for (int k = 0; k < r.n; ++k) r.boundary.push_back(k);
    // A fan from vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4. On a concave polygon the
    // triangles may overlap, yet their signed volumes still add up to the polygon's.
    for (int k = 1; k + 1 < r.n; ++k) r.triangles.push_back({0, k, k + 1});
  } else if (r.kind == 2) {
    const int n = r.n, m = r.m;
    // i runs fastest: with n = 3, the point i = 2, j = 1 has number 4 * 1 + 2 = 6.
    auto at = [&](int i, int j) { return (n + 1) * j + i; };
    std::vector<char> listed(size_t((n + 1) * (m + 1)), 0);
    for (size_t a = 0; a + 1 < r.extra.size(); a += 2) {
      const int i = to_int(r.extra[a]), j = to_int(r.extra[a + 1]);
      if (i >= 0 && i <= n && j >= 0 && j <= m) listed[size_t(at(i, j))] = 1;
    }
    // Corners are boundary points in any case, the others only when listed. With n = m = 2 and the
    // pair 0 1 listed, the boundary is 0 3 6 8 2.
    auto add = [&](int i, int j, bool corner) {
      if (corner || listed[size_t(at(i, j))]) r.boundary.push_back(at(i, j));
    };
    add(0, 0, true);
    for (int j = 1; j < m; ++j) add(0, j, false);
    add(0, m, true);
    for (int i = 1; i < n; ++i) add(i, m, false);
    add(n, m, true);
    for (int j = m - 1; j >= 1; --j) add(n, j, false);
    add(n, 0, true);
    for (int i = n - 1; i >= 1; --i) add(i, 0, false);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        // Both halves of a cell run in the sense of the boundary, j before i. Reversing one would
        // spoil the sign of the volume that decides which way the shell faces.
        r.triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        r.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      }
  } else if (r.kind == 3) {
    bool listed[10] = {};
    for (const std::string& e : r.extra) {
      const int x = to_int(e);
      if (x >= 0 && x <= 9) listed[x] = true;
    }
    // A negative entry is a point that counts only when listed; 0, 3 and 9 are the corners. With 6
    // alone listed, the boundary is 0 3 6 9.
    for (int o : {0, -1, -2, 3, -6, -8, 9, -7, -4})
      if (o >= 0 || listed[-o]) r.boundary.push_back(o < 0 ? -o : o);
    r.triangles = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {4, 5, 7}, {5, 6, 8},
                   {7, 8, 9}, {1, 5, 4}, {2, 6, 5}, {5, 8, 7}};
  }
}

// Reads the records; false when the text is not one the writer made.
bool parse(const std::string& text, double* tol, std::vector<Record>* out, size_t* head_end) {
  const std::vector<Token> t = tokens_of(text);
  if (t.empty()) return false;
  *tol = std::strtod(t[0].text.c_str(), nullptr);
  *head_end = t[0].end;
  size_t i = 1;
  auto need = [&](size_t k) { return i + k <= t.size(); };
  while (need(2)) {
    Record r;
    r.name = t[i].text;
    r.code = to_int(t[i + 1].text);
    r.begin = t[i].begin;
    i += 2;
    // Code -1 ends the records and must be the last token of the text. Its record has kind 0 and
    // is not exterior, so it takes no part in the checks and is copied with the rest.
    if (r.code == -1) {
      r.end = t[i - 1].end;
      out->push_back(r);
      return i == t.size();
    }
    if (r.code < 1 || r.code > 9) return false;
    // Codes 1 to 9 repeat the three kinds three times: 5 gives (5 - 1) % 3 + 1 = 2, a
    // quadrilateral patch. Only the first three are exterior.
    r.kind = (r.code - 1) % 3 + 1;
    r.exterior = r.code <= 3;
    long long npts = 0, nextra = 0;
    if (r.kind == 1) {
      if (!need(1)) return false;
      r.n = to_int(t[i++].text);
      npts = r.n;
    } else if (r.kind == 2) {
      if (!need(3)) return false;
      r.n = to_int(t[i].text);
      r.m = to_int(t[i + 1].text);
      nextra = 2LL * to_int(t[i + 2].text);
      i += 3;
      const long long left = static_cast<long long>(t.size() - i);
      // Each interval count is held below the number of tokens left before the two are multiplied.
      // Point and pair counts are formed in long long so that the products do not overflow int.
      if (r.n < 1 || r.m < 1 || r.n >= left || r.m >= left) return false;
      npts = (r.n + 1LL) * (r.m + 1LL);
    } else {
      if (!need(1)) return false;
      nextra = to_int(t[i++].text);
      npts = 10;
    }
    // Counts are held to the tokens the text has before anything is kept.
    const long long left = static_cast<long long>(t.size() - i);
    if (npts < 3 || nextra < 0 || npts > left / 3 || nextra > left - 3 * npts) return false;
    for (long long k = 0; k < 3 * npts; ++k) r.pts.push_back(t[i++].text);
    for (long long k = 0; k < nextra; ++k) r.extra.push_back(t[i++].text);
    r.end = t[i - 1].end;
    shape(r);
    out->push_back(r);
  }
  return false;
}

// A record written turned over: a polygon backwards, a quadrilateral patch
// with its two directions exchanged, a triangular patch mirrored through
// its corner 0.
void write_turned(FILE* fd, const Record& r) {
  auto pt = [&](int k) {
    std::fprintf(fd, "%16s %16s %16s\n", r.pts[size_t(3 * k)].c_str(),
                 r.pts[size_t(3 * k + 1)].c_str(), r.pts[size_t(3 * k + 2)].c_str());
  };
  std::fprintf(fd, "%s\t%d\n", r.name.c_str(), r.code);
  if (r.kind == 1) {
    std::fprintf(fd, "%d\n", r.n);
    for (int k = r.n - 1; k >= 0; --k) pt(k);
  } else if (r.kind == 2) {
    const int n = r.n, m = r.m;
    // The two interval counts change places. With n = 1 and m = 2 the old points go out as 0 2 4 1
    // 3 5, and each index pair is exchanged to follow its point.
    std::fprintf(fd, "%d %d %d\n", m, n, int(r.extra.size() / 2));
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= m; ++i) pt((n + 1) * i + j);
    for (size_t a = 0; a + 1 < r.extra.size(); a += 2)
      std::fprintf(fd, "%s %s\n", r.extra[a + 1].c_str(), r.extra[a].c_str());
  } else {
    // The mirror keeps 0 and 5 and exchanges 3 with 9, 1 with 4, 2 with 7 and 6 with 8. Being its
    // own inverse, one table serves both the points and the extra indices.
    static const int perm[10] = {0, 4, 7, 9, 1, 5, 8, 2, 6, 3};
    std::fprintf(fd, "%d\n", int(r.extra.size()));
    for (int k = 0; k < 10; ++k) pt(perm[k]);
    for (const std::string& e : r.extra) {
      const int x = to_int(e);
      std::fprintf(fd, "%d\n", x >= 0 && x <= 9 ? perm[x] : x);
    }
  }
}

double dist2(const Vec& a, const Vec& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

std::string xyz(const Vec& p) {
  char t[96];
  std::snprintf(t, sizeof t, "(%g, %g, %g)", p[0], p[1], p[2]);
  return t;
}

// Names joined with ", ", at most ten, then how many more.
std::string names(const std::vector<std::string>& all) {
  std::string s;
  for (size_t i = 0; i < all.size() && i < 10; ++i) s += (i ? ", " : "") + all[i];
  if (all.size() > 10) s += " and " + std::to_string(all.size() - 10) + " more";
  return s;
}

}  // namespace

bool qem_write_solid_file(FILE* fd, const std::string& text) {
  double tol = 0;
  std::vector<Record> recs;
  size_t head_end = 0;
  // Text that does not parse is passed through unchanged, without a check or a warning.
  if (!parse(text, &tol, &recs, &head_end)) {
    std::fputs(text.c_str(), fd);
    return std::ferror(fd) == 0;
  }
  // Keeps the cell size below, by which coordinates are divided, from being zero.
  tol = std::max(tol, 1e-9);
  // The exterior faces' boundary points, welded at the tolerance.
  std::vector<size_t> faces;
  for (size_t r = 0; r < recs.size(); ++r)
    if (recs[r].exterior && recs[r].boundary.size() >= 3) faces.push_back(r);
  std::vector<Vec> verts;
  std::vector<std::vector<int>> loops(faces.size());
  // Points are looked up in cells of the tolerance's size.
  const double cell = 2 * tol;
  auto cell_of = [&](const Vec& p) {
    std::array<long long, 3> c;
    for (int d = 0; d < 3; ++d) c[size_t(d)] = static_cast<long long>(std::floor(p[size_t(d)] / cell));
    return c;
  };
  std::map<std::array<long long, 3>, std::vector<int>> cells;
  for (size_t f = 0; f < faces.size(); ++f) {
    const Record& r = recs[faces[f]];
    for (int k : r.boundary) {
      const Vec p = point(r, k);
      const auto c = cell_of(p);
      int id = -1;
      for (long long dx = -1; dx <= 1 && id < 0; ++dx)
        for (long long dy = -1; dy <= 1 && id < 0; ++dy)
          for (long long dz = -1; dz <= 1 && id < 0; ++dz) {
            auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
            if (it == cells.end()) continue;
            for (int v : it->second)
              if (id < 0 && dist2(verts[size_t(v)], p) <= tol * tol) id = v;
          }
      // The first point seen at a place stands for all welded to it later; it is not moved or
      // averaged. The order of the faces can therefore influence which points weld.
      if (id < 0) {
        id = int(verts.size());
        verts.push_back(p);
        cells[c].push_back(id);
      }
      // Points that weld to the one before are dropped, here and at the wrap-around, so a side
      // shrunk to a point gives no edge from a point to itself.
      if (loops[f].empty() || loops[f].back() != id) loops[f].push_back(id);
    }
    while (loops[f].size() > 1 && loops[f].front() == loops[f].back()) loops[f].pop_back();
  }
  // Each boundary side, split where another face's boundary point lies on
  // it, as one use of the edges between welded points.
  struct Use {
    // An index into faces, not into recs.
    size_t face;
    bool forward;  // runs from the lower point number to the higher
  };
  std::map<std::pair<int, int>, std::vector<Use>> edges;
  // The points by x, for the search of those on a side.
  std::vector<int> by_x(verts.size());
  for (size_t v = 0; v < verts.size(); ++v) by_x[v] = int(v);
  std::sort(by_x.begin(), by_x.end(),
            [&](int a, int b) { return verts[size_t(a)][0] < verts[size_t(b)][0]; });
  for (size_t f = 0; f < faces.size(); ++f) {
    const std::vector<int>& l = loops[f];
    for (size_t k = 0; k < l.size() && l.size() >= 2; ++k) {
      const int a = l[k], b = l[(k + 1) % l.size()];
      const Vec& pa = verts[size_t(a)];
      const Vec d = {verts[size_t(b)][0] - pa[0], verts[size_t(b)][1] - pa[1],
                     verts[size_t(b)][2] - pa[2]};
      const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      std::vector<std::pair<double, int>> on = {{0.0, a}, {1.0, b}};
      Vec lo, hi;
      for (int c = 0; c < 3; ++c) {
        lo[size_t(c)] = std::min(pa[size_t(c)], verts[size_t(b)][size_t(c)]) - tol;
        hi[size_t(c)] = std::max(pa[size_t(c)], verts[size_t(b)][size_t(c)]) + tol;
      }
      // by_x lets the search begin at the first point whose x is inside the box, which is widened
      // by tol, and stop at the first beyond it.
      auto first = std::lower_bound(by_x.begin(), by_x.end(), lo[0], [&](int v, double x) {
        return verts[size_t(v)][0] < x;
      });
      for (auto it = first; it != by_x.end() && verts[size_t(*it)][0] <= hi[0] && len2 > 0; ++it) {
        const int v = *it;
        if (v == a || v == b) continue;
        const Vec& q = verts[size_t(v)];
        if (q[1] < lo[1] || q[1] > hi[1] || q[2] < lo[2] || q[2] > hi[2]) continue;
        const double s = ((q[0] - pa[0]) * d[0] + (q[1] - pa[1]) * d[1] + (q[2] - pa[2]) * d[2]) / len2;
        if (s <= 0 || s >= 1) continue;
        const Vec foot = {pa[0] + s * d[0], pa[1] + s * d[1], pa[2] + s * d[2]};
        if (dist2(foot, q) <= tol * tol) on.push_back({s, v});
      }
      std::sort(on.begin(), on.end());
      // A side from 3 to 7 with 5 on it gives the edges 3-5 and 5-7. A neighbour made of the
      // shorter sides 7 to 5 and 5 to 3 then shares both, instead of leaving them open.
      for (size_t s = 0; s + 1 < on.size(); ++s) {
        const int x = on[s].second, y = on[s + 1].second;
        edges[{std::min(x, y), std::max(x, y)}].push_back({f, x < y});
      }
    }
  }
  // Faces joined by edges of two uses must run along them in opposite
  // directions: each connected shell gets one direction, parity[f] telling
  // whether face f must turn to agree with the shell's first face.
  std::vector<std::vector<std::pair<size_t, bool>>> next(faces.size());
  std::vector<char> open_face(faces.size(), 0);
  std::vector<std::pair<int, int>> open_edges;
  int shared_more = 0;
  for (const auto& [key, uses] : edges) {
    if (uses.size() == 1) {
      open_edges.push_back(key);
      open_face[uses[0].face] = 1;
    } else if (uses.size() == 2) {
      // Neighbours that face alike run along their common edge in opposite directions, so equal
      // directions mean that one of the two has to turn. An edge used twice by one face links it
      // to itself.
      const bool same = uses[0].forward == uses[1].forward;
      next[uses[0].face].push_back({uses[1].face, same});
      next[uses[1].face].push_back({uses[0].face, same});
    } else {
      // No link is made here, so a direction is not carried across such an edge.
      ++shared_more;
    }
  }
  std::vector<int> parity(faces.size(), -1), shell(faces.size(), -1);
  std::vector<std::string> disagree;
  int shells = 0;
  std::vector<char> turn(recs.size(), 0);
  std::vector<std::string> turned, agreed;
  for (size_t root = 0; root < faces.size(); ++root) {
    if (shell[root] >= 0) continue;
    std::vector<size_t> member = {root}, stack = {root};
    shell[root] = shells;
    parity[root] = 0;
    bool conflict = false, open = false;
    while (!stack.empty()) {
      const size_t f = stack.back();
      stack.pop_back();
      open = open || open_face[f];
      for (auto [g, same] : next[f]) {
        // Parity flips across a link of equal directions: from a face with parity 1 over such a
        // link the neighbour gets 0.
        const int want = parity[f] ^ (same ? 1 : 0);
        if (shell[g] < 0) {
          shell[g] = shells;
          parity[g] = want;
          member.push_back(g);
          stack.push_back(g);
        } else if (parity[g] != want) {
          // The walk goes on, so that member is complete for the warning and no face of this shell
          // starts a new one.
          conflict = true;
        }
      }
    }
    ++shells;
    if (conflict) {
      for (size_t f : member) disagree.push_back(recs[faces[f]].name);
      continue;
    }
    // Closed: the enclosed volume by the faces' boundaries decides; open:
    // the direction most of its faces have.
    int flip = 0;
    if (!open) {
      double volume = 0;
      for (size_t f : member) {
        const Record& r = recs[faces[f]];
        double v = 0;
        for (const auto& t : r.triangles) {
          const Vec a = point(r, t[0]), b = point(r, t[1]), c = point(r, t[2]);
          // The signed volume of the tetrahedron from the origin to the triangle, a . (b x c) / 6.
          // Over a closed shell the parts outside cancel, wherever the origin lies.
          v += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        }
        // A face that must turn counts with the opposite sign, as if already turned.
        volume += parity[f] ? -v : v;
      }
      // Negative means that the shell, once in agreement, faces inwards; then all its parities are
      // inverted.
      flip = volume < 0 ? 1 : 0;
    } else {
      size_t odd = 0;
      for (size_t f : member) odd += size_t(parity[f]);
      // Of five faces with three odd, 6 > 5 flips the shell and only the two even ones turn. In a
      // tie the first face's direction stays.
      flip = 2 * odd > member.size() ? 1 : 0;
    }
    for (size_t f : member)
      if (parity[f] ^ flip) {
        turn[faces[f]] = 1;
        (open ? agreed : turned).push_back(recs[faces[f]].name);
      }
  }

  std::fwrite(text.data(), 1, head_end, fd);
  size_t at = head_end;
  for (size_t r = 0; r < recs.size(); ++r) {
    if (!turn[r]) continue;
    std::fwrite(text.data() + at, 1, recs[r].begin - at, fd);
    write_turned(fd, recs[r]);
    // write_turned ends with a line end of its own, so those after the old record are skipped.
    at = recs[r].end;
    while (at < text.size() && text[at] == '\n') ++at;
  }
  std::fwrite(text.data() + at, 1, text.size() - at, fd);

  if (!turned.empty())
    qem_warn("%s faced into the solid: written turned to face out\n", names(turned).c_str());
  if (!agreed.empty())
    qem_warn("%s ran against the faces around them: written turned to agree\n",
             names(agreed).c_str());
  if (!disagree.empty())
    qem_warn("%s cannot all be turned to agree: written as they are\n", names(disagree).c_str());
  if (!open_edges.empty()) {
    qem_warn("The faces do not close a solid: %d edges are open\n", int(open_edges.size()));
    for (size_t e = 0; e < open_edges.size() && e < 10; ++e) {
      const auto [a, b] = open_edges[e];
      qem_warn("open edge from %s to %s of %s\n", xyz(verts[size_t(a)]).c_str(),
               xyz(verts[size_t(b)]).c_str(),
               recs[faces[edges[open_edges[e]][0].face]].name.c_str());
    }
    if (open_edges.size() > 10) qem_warn("and %d more open edges\n", int(open_edges.size() - 10));
  }
  if (shared_more > 0) qem_warn("%d edges are shared by more than two faces\n", shared_more);
  // The stream's error flag also covers the writes made earlier in this function. The warnings do
  // not affect the result.
  return std::ferror(fd) == 0;
}
