// The neutral mesh file turned into a model: every boundary face of a
// volume mesh, or every element of a shell mesh, a patch; every edge of
// those a straight line; every node on them a point.
//
// The whole file is read and checked before anything is written: a file
// the reader refuses leaves the model file empty and names its line.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Trn/trn_faces.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/qemfile.h"
#include "qem/Gobj/qemxdr.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_ansys_loads.h"
#include "qem/Trn/trn_conn.h"

namespace {

// Converts a neutral mesh in steps chained by conn_to_shell: trn_read_conn fills and checks a
// TrnConnMesh, trn_conn_shell derives faces, edges and nodes as node numbers, and two writers look
// up their coordinates. One writer encodes a Qem_ClassDesc_ into the caller's file; the other
// writes text to tmp_conn.mod, for volume meshes only. The writers do not test their node lookups:
// they depend on the reader having sorted the nodes and found a node line for each element node.
// Refusals print the file name, or "neutral mesh" when it is null or empty.
const char* shown(const char* name) { return name && *name ? name : "neutral mesh"; }

// Reads whitespace-separated numbers; false at the first token that is not
// one of the kind asked for.
struct Tokens {
  // Moves past a number only when it is accepted. After a refusal it still points at the token, so
  // more() can tell a stray token from the end of the line.
  const char* p;
  bool more() {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    return *p != '\0';
  }
  bool int_(int* v) {
    if (!more()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good number.
    errno = 0;
    const long x = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || x < -2147483647L - 1 || x > 2147483647L) return false;
    // The number must end at a blank or at the end of the line, so "3x" and "1.5" are not
    // integers.
    if (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') return false;
    *v = static_cast<int>(x);
    p = end;
    return true;
  }
  bool real(double* v) {
    if (!more()) return false;
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    // The comparison of x with itself catches NaN, and the bounds shut out infinities, including
    // those strtod gives on overflow.
    if (end == p || x != x || x > 1e300 || x < -1e300) return false;
    if (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') return false;
    *v = x;
    p = end;
    return true;
  }
};

// Owns the buffer that getline allocates and grows; copying is barred because two owners would
// free it twice. The pointer from text() holds only until the next call of next().
class LineReader {
 public:
  explicit LineReader(FILE* fp) : fp_(fp) {}
  ~LineReader() { std::free(buf_); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  // 1 a line, 0 the end, -1 a line too long or a read error.
  int next() {
    const ssize_t n = ::getline(&buf_, &cap_, fp_);
    // getline answers -1 both at the end and on an error; only ferror tells them apart.
    if (n < 0) return std::ferror(fp_) ? -1 : 0;
    // Counted before the checks below, so a refused line is reported under its own number. At the
    // end of the file the number stays at the last line read.
    ++number_;
    size_t len = static_cast<size_t>(n);
    while (len > 0 && (buf_[len - 1] == '\n' || buf_[len - 1] == '\r')) --len;
    buf_[len] = '\0';
    // A zero byte inside the line would look like its end to Tokens and hide the rest, so the line
    // is refused.
    if (std::memchr(buf_, '\0', len) != nullptr) return -1;
    // The length is taken without the line end: 126 characters pass, 127 do not.
    return len > TRN_CONN_LINE ? -1 : 1;
  }
  const char* text() const { return buf_; }
  int number() const { return number_; }

 private:
  FILE* fp_;
  char* buf_ = nullptr;
  size_t cap_ = 0;
  int number_ = 0;
};

// Always answers false, so a caller can report and leave in one statement.
bool refuse(const char* name, int line, const char* what) {
  std::printf("%s line %d: %s\n", shown(name), line, what);
  return false;
}

}  // namespace

// Use the mesh only after true: a refusal part way leaves in it what was read so far.
bool trn_read_conn(FILE* fp, const char* name, int asked_dim, TrnConnMesh* mesh) {
  *mesh = TrnConnMesh{};
  LineReader in(fp);
  // An empty file gives 0 here, keeps fields at 0 and is refused by the header test below.
  const int first = in.next();
  if (first < 0) return refuse(name, 1, "line too long or unreadable");
  int head[4] = {0, 0, 0, 0}, fields = 0;
  if (first > 0) {
    Tokens t{in.text()};
    while (fields < 4 && t.int_(&head[fields])) ++fields;
    // A fifth integer counts as stray too. Keeping at most one field makes the next test refuse
    // the header.
    if (t.more()) fields = std::min(fields, 1);  // a stray token: not a header
  }
  if (fields < 2) return refuse(name, 1, "the header needs two to four integers");
  const int num_elems = head[0], num_nodes = head[1];
  // The largest node number allowed. A header "8 27 100" admits 0 to 100, while "8 27" falls back
  // on the node count and admits 0 to 27.
  const int bound = fields >= 3 ? head[2] : num_nodes;
  if (num_elems < 0 || num_nodes < 0 || bound < 0)
    return refuse(name, 1, "negative count in the header");
  mesh->dim = asked_dim;
  if (fields == 4 && head[3] == 2) mesh->dim = 2;
  if (fields == 4 && head[3] == 3) mesh->dim = 3;
  // 10 is also the room in TrnConnElem::nodes, so this limit keeps the copy below inside the
  // array.
  const int max_count = mesh->dim == 2 ? 4 : 10;
  char what[160];
  // The line of each element, kept because the check for missing nodes comes after all lines are
  // read and still has to name the right one.
  std::vector<int> elem_lines;
  // The header's count only bounds the loop. Nothing is allocated from it, so a huge count simply
  // runs into the end of the file.
  for (int i = 0; i < num_elems; ++i) {
    const int r = in.next();
    if (r < 0) return refuse(name, in.number(), "line too long or unreadable");
    if (r == 0) {
      std::snprintf(what, sizeof what, "the file ends before its %d element lines", num_elems);
      // The last line read was still good, so the message names the one after it, where the
      // missing line should stand.
      return refuse(name, in.number() + 1, what);
    }
    Tokens t{in.text()};
    // One place more than the 12 integers allowed (element number, count and ten nodes), so that a
    // line that is too long shows as n = 13.
    int values[13], n = 0;
    while (n < 13 && t.int_(&values[n])) ++n;
    // Below 13, a token left over is one that int_ refused. At 13 the line is too long, which the
    // next test reports.
    if (t.more() && n < 13) return refuse(name, in.number(), "an element line holds integers only");
    if (n > 12) return refuse(name, in.number(), "an element line holds at most 12 integers");
    if (n < 2) return refuse(name, in.number(), "an element line needs its number and node count");
    // The element's own number, values[0], is neither checked nor kept; elements go by their order
    // in the file.
    const int count = values[1];
    if (count < 0 || count > max_count) {
      std::snprintf(what, sizeof what, "element node count %d outside 0 to %d", count, max_count);
      return refuse(name, in.number(), what);
    }
    // The range test above lets 0 to 2 through, but each shell element becomes a patch, and
    // patch_order knows only three or four corners.
    if (mesh->dim == 2 && count != 3 && count != 4)
      return refuse(name, in.number(), "a shell element has 3 or 4 nodes");
    // Integers beyond the count are ignored: "5 3 1 2 3 9" gives an element with nodes 1 2 3.
    if (n < 2 + count) return refuse(name, in.number(), "an element line has fewer nodes than its count");
    TrnConnElem e{};
    e.count = count;
    for (int k = 0; k < count; ++k) {
      e.nodes[k] = values[2 + k];
      if (e.nodes[k] < 0 || e.nodes[k] > bound) {
        std::snprintf(what, sizeof what, "element node %d outside 0 to %d", e.nodes[k], bound);
        return refuse(name, in.number(), what);
      }
    }
    mesh->elems.push_back(e);
    elem_lines.push_back(in.number());
  }
  for (int i = 0; i < num_nodes; ++i) {
    const int r = in.next();
    if (r < 0) return refuse(name, in.number(), "line too long or unreadable");
    if (r == 0) {
      std::snprintf(what, sizeof what, "the file ends before its %d node lines", num_nodes);
      return refuse(name, in.number() + 1, what);
    }
    Tokens t{in.text()};
    int node = 0;
    double xyz[3];
    // Text after the third coordinate is not looked at.
    if (!t.int_(&node) || !t.real(&xyz[0]) || !t.real(&xyz[1]) || !t.real(&xyz[2]))
      return refuse(name, in.number(), "a node line needs a node number and three coordinates");
    if (node < 0 || node > bound) {
      std::snprintf(what, sizeof what, "node number %d outside 0 to %d", node, bound);
      return refuse(name, in.number(), what);
    }
    mesh->nodes.push_back(NodeInfo{node, 1, xyz[0], xyz[1], xyz[2]});
  }
  // The nodes by number, whatever their numbers and order in the file (so
  // memory follows the node lines, not the largest number); a node given
  // twice takes its later line.
  std::stable_sort(mesh->nodes.begin(), mesh->nodes.end(),
                   [](const NodeInfo& a, const NodeInfo& b) { return a.node < b.node; });
  // Run from the back, unique keeps the last entry of each group of equal numbers. That is the
  // later line only because the sort is stable.
  auto last = std::unique(mesh->nodes.rbegin(), mesh->nodes.rend(),
                          [](const NodeInfo& a, const NodeInfo& b) { return a.node == b.node; });
  // The kept nodes are packed at the end and last.base() is the first of them. With node 7 given
  // twice and node 9 once, one leading entry is erased.
  mesh->nodes.erase(mesh->nodes.begin(), last.base());
  // Has to follow the sort, because the lookup is a binary search. Passing it is what allows
  // node_of to use the slot without a test.
  for (size_t i = 0; i < mesh->elems.size(); ++i) {
    const TrnConnElem& e = mesh->elems[i];
    for (int k = 0; k < e.count; ++k) {
      if (trn_ansys_node_slot(mesh->nodes, e.nodes[k]) < 0) {
        std::snprintf(what, sizeof what, "element node %d has no node line", e.nodes[k]);
        return refuse(name, elem_lines[i], what);
      }
    }
  }
  return true;
}

namespace {

// The node of a number every element line's check found.
const NodeInfo& node_of(const TrnConnMesh& m, int node) {
  return m.nodes[static_cast<size_t>(trn_ansys_node_slot(m.nodes, node))];
}

// Coordinates are narrowed to float for the binary model; the text model takes them from the nodes
// as doubles.
GeoCoord at(const TrnConnMesh& m, int node) {
  const NodeInfo& n = node_of(m, node);
  return GeoCoord{static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
}

// The array passes to the curve or patch record that takes it, and is not freed separately here.
GeoCoord* coord_array(int n) {
  return static_cast<GeoCoord*>(utl_calloc(static_cast<unsigned>(n), sizeof(GeoCoord)));
}

// n must not be 0; the callers pass 2, 3 or 4.
GeoCoord mean(const GeoCoord* p, int n) {
  GeoCoord c{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    c.x += p[i].x;
    c.y += p[i].y;
    c.z += p[i].z;
  }
  c.x /= static_cast<float>(n);
  c.y /= static_cast<float>(n);
  c.z /= static_cast<float>(n);
  return c;
}

// The patch corners of a face: a triangle N1 N3 N2, a quadrilateral as the
// 2 x 2 net N1 N2 / N4 N3.
int patch_order(const Conn2d& f, int* order) {
  // Nodes 10 11 12 come out as 10 12 11, and 10 11 12 13 as 10 11 13 12. The face must have three
  // or four nodes, and order needs room for four.
  static const int tri[] = {0, 2, 1}, quad[] = {0, 1, 3, 2};
  const int* o = f.num_nodes == 3 ? tri : quad;
  std::copy(o, o + f.num_nodes, order);
  return f.num_nodes;
}

int WriteQemXdrFile(FILE* fd, const TrnConnShell& s, const TrnConnMesh& m) {
  auto* d = static_cast<Qem_ClassDesc_*>(utl_calloc(1, sizeof(Qem_ClassDesc_)));
  d->version = qem_version;
  d->num_points = static_cast<int>(s.nodes.size());
  d->num_curves = static_cast<int>(s.edges.size());
  d->num_patches = static_cast<int>(s.faces.size());
  char name[QEM_REC_NAME];
  // Arrays are made only for counts above 0, here and for the curves and patches below, so an
  // empty mesh asks for no memory of size zero.
  if (d->num_points > 0) {
    d->points = static_cast<QemPointClass_*>(
        utl_calloc(static_cast<unsigned>(d->num_points), sizeof(QemPointClass_)));
    for (int i = 0; i < d->num_points; ++i) {
      QemPointClass_& p = d->points[i];
      std::snprintf(name, sizeof name, "node_%d", s.nodes[static_cast<size_t>(i)]);
      qem_rec_name(p.name, name);
      p.point = at(m, s.nodes[static_cast<size_t>(i)]);
      p.group = -1;
    }
  }
  if (d->num_curves > 0) {
    d->curves = static_cast<QemCurveClass_*>(
        utl_calloc(static_cast<unsigned>(d->num_curves), sizeof(QemCurveClass_)));
    for (int i = 0; i < d->num_curves; ++i) {
      QemCurveClass_& c = d->curves[i];
      const Conn1d& e = s.edges[static_cast<size_t>(i)];
      std::snprintf(name, sizeof name, "line_%d_%d", e.nodes[0], e.nodes[1]);
      qem_rec_name(c.name, name);
      c.curve_type = QEM_CURVE_LINE;
      c.num_coord = 2;
      c.coords = coord_array(2);
      c.coords[0] = at(m, e.nodes[0]);
      c.coords[1] = at(m, e.nodes[1]);
      c.group = -1;
      c.centroid = mean(c.coords, 2);
    }
  }
  if (d->num_patches > 0) {
    d->patches = static_cast<QemPatchClass_*>(
        utl_calloc(static_cast<unsigned>(d->num_patches), sizeof(QemPatchClass_)));
    for (int i = 0; i < d->num_patches; ++i) {
      QemPatchClass_& p = d->patches[i];
      const Conn2d& f = s.faces[static_cast<size_t>(i)];
      // The name follows the face's node order, not that of the patch: face 4 7 9 is named
      // "face_4_7_9" while its coordinates are stored as 4 9 7.
      std::string face = "face";
      for (int k = 0; k < f.num_nodes; ++k) face += "_" + std::to_string(f.nodes[k]);
      qem_rec_name(p.name, face.c_str());
      int order[4];
      const int n = patch_order(f, order);
      p.patch_type = n == 3 ? QEM_PATCH_PLANAR : QEM_PATCH_SPLINE;
      p.num_coord = n;
      p.coords = coord_array(n);
      for (int k = 0; k < n; ++k) p.coords[k] = at(m, f.nodes[order[k]]);
      // A quadrilateral is a net of 2 by 2 points. A triangle is a planar patch and leaves both
      // sizes at 0.
      p.num_u = p.num_v = n == 4 ? 2 : 0;
      p.group = -1;
      p.normal_dir = 2;
      p.centroid = mean(p.coords, n);
    }
  }
  const int ok = qem_trn_xdr_output(d, fd);
  // Freed whether or not the output succeeded, so the result is held in ok first.
  qem_free_desc(d);
  return ok;
}

// Reports no errors itself; write_tmp_conn_mod asks the stream afterwards.
void WriteQemFile(FILE* fd, const TrnConnShell& s, const TrnConnMesh& m) {
  auto xyz = [&](int node) {
    const NodeInfo& n = node_of(m, node);
    return std::array<double, 3>{n.x, n.y, n.z};
  };
  std::fprintf(fd, "\n#\n# define points \n#\n\n");
  for (int v : s.nodes) {
    const std::array<double, 3> c = xyz(v);
    std::fprintf(fd, "define point node_%d = { %16.9g %16.9g %16.9g }\n", v, c[0], c[1], c[2]);
  }
  std::fprintf(fd, "\n#\n# define lines \n#\n\n");
  for (const Conn1d& e : s.edges) {
    const std::array<double, 3> a = xyz(e.nodes[0]), b = xyz(e.nodes[1]);
    std::fprintf(fd, "define line = {{ %16.9g %16.9g %16.9g } { %16.9g %16.9g %16.9g }}\n", a[0],
                 a[1], a[2], b[0], b[1], b[2]);
  }
  std::fprintf(fd, "\n#\n# define faces \n#\n\n");
  const char* quad_row = "                                \t { %16.9g %16.9g %16.9g } \n";
  const char* tri_row = "                                 \t { %16.9g %16.9g %16.9g } \n";
  for (const Conn2d& f : s.faces) {
    int order[4];
    const int n = patch_order(f, order);
    // The opening line, the rows and the closing line all go by n, so the three choices must stay
    // in agreement.
    std::fprintf(fd, n == 4 ? "define patch = 2 2 {  \n" : "define pln_patch = 3 { \n");
    for (int k = 0; k < n; ++k) {
      const std::array<double, 3> c = xyz(f.nodes[order[k]]);
      std::fprintf(fd, n == 4 ? quad_row : tri_row, c[0], c[1], c[2]);
    }
    std::fprintf(fd, n == 4 ? "                                \t }\n"
                            : "                                 \t }\n");
  }
}

// The ASCII model in the current folder: written under a name of its own
// and renamed over "tmp_conn.mod", so a link of that name is replaced, not
// followed. A file that cannot be made is passed over.
bool write_tmp_conn_mod(const TrnConnShell& s, const TrnConnMesh& m) {
  // A writable array, because mkstemp replaces the six X's with the name it made. Being in the
  // same folder as the target lets rename put it in place in one step.
  char tmp[] = "tmp_conn.mod.XXXXXX";
  const int fd = ::mkstemp(tmp);
  if (fd < 0) return false;
  FILE* fp = ::fdopen(fd, "w");
  // Until fdopen succeeds the descriptor is not owned by a stream, so the failure branch closes it
  // and removes the file itself.
  if (!fp) {
    ::close(fd);
    ::unlink(tmp);
    return false;
  }
  WriteQemFile(fp, s, m);
  // Asked before fclose, after which the stream can no longer be used.
  const bool ok = std::ferror(fp) == 0;
  // The order matters: fclose comes first so that it runs even after a write error, and rename is
  // reached only when writing and closing both succeeded.
  if (std::fclose(fp) != 0 || !ok || std::rename(tmp, TRN_CONN_MOD) != 0) {
    ::unlink(tmp);
    return false;
  }
  return true;
}

}  // namespace

// Each stage feeds the next: edges come from the chosen faces, nodes from the chosen edges.
// Elements of a shell mesh become faces as they are, without a search for duplicates, and
// full_faces stays 0.
TrnConnShell trn_conn_shell(const TrnConnMesh& mesh) {
  TrnConnShell s;
  std::vector<Conn2d> faces;
  if (mesh.dim == 2) {
    for (const TrnConnElem& e : mesh.elems) {
      Conn2d f{};
      f.num_nodes = e.count;
      std::copy(e.nodes, e.nodes + e.count, f.nodes);
      s.faces.push_back(f);
    }
    std::printf("Full Edges of Faces : \n");
  } else {
    std::printf("Full Faces : \n");
    faces = BuildFullFaces(static_cast<int>(mesh.elems.size()), [&](int i, const int** nodes) {
      *nodes = mesh.elems[static_cast<size_t>(i)].nodes;
      return mesh.elems[static_cast<size_t>(i)].count;
    });
    // Taken before BuildUniqueFaces, which gets the list by pointer and may change it.
    s.full_faces = static_cast<int>(faces.size());
    std::printf("%d Full Faces : \n", s.full_faces);
    std::printf("Unique Faces : \n");
    s.faces = BuildUniqueFaces(&faces);
    std::printf("%d Unique Faces : \n", static_cast<int>(s.faces.size()));
    std::printf("Full Edges of Unique Faces : \n");
  }
  const std::vector<Conn1d> edges = BuildFullEdges(s.faces);
  std::printf("%d Full Edges : \n", static_cast<int>(edges.size()));
  std::printf("Unique Edges : \n");
  s.edges = BuildUniqueEdges(edges, false);
  std::printf("%d Unique Edges : \n", static_cast<int>(s.edges.size()));
  std::printf("Full Nodes of Unique Edges : \n");
  // Node 0 is a node like the others: kalvern's exported meshes number
  // their nodes from 0.
  const std::vector<int> all = BuildFullNodes(s.edges, std::printf);
  // Built from the edges, so a mesh node that lies on none of them gets no point in the model.
  s.nodes = BuildUniqueNodes(all, 0);
  std::printf("%d Full Nodes : \n", static_cast<int>(all.size()));
  std::printf("Unique Nodes : \n");
  std::printf("%d Unique Nodes : \n", static_cast<int>(s.nodes.size()));
  return s;
}

namespace {

int conn_to_shell(FILE* fdi, FILE* fdo, const char* name, int dim) {
  TrnConnMesh mesh;
  if (!trn_read_conn(fdi, name, dim, &mesh)) return 0;
  const TrnConnShell s = trn_conn_shell(mesh);
  std::printf("Write File : \n");
  if (!WriteQemXdrFile(fdo, s, mesh)) {
    std::printf("%s: the model file could not be written\n", shown(name));
    return 0;
  }
  std::printf("Finished writing .qem file : \n");
  // Goes by the mesh's own kind, not the dim asked for, since the header may have overruled it.
  // Failing to write this extra file only leaves out the message; the result is still 1.
  if (mesh.dim == 3 && write_tmp_conn_mod(s, mesh))
    std::printf("Finished writing tmp.conn.mod file : \n");
  return 1;
}

}  // namespace

// The 3 is a default: a header whose fourth field is 2 still makes this a shell mesh. The same
// holds the other way round for the 2 below.
int Trn_ConnToShell(FILE* fdi, FILE* fdo, const char* name) { return conn_to_shell(fdi, fdo, name, 3); }

int Trn_Conn2DToShell(FILE* fdi, FILE* fdo, const char* name) {
  return conn_to_shell(fdi, fdo, name, 2);
}
