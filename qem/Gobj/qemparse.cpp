// The ASCII model reader.
#include "qem/Gobj/qemparse.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_args.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/polycrv.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"

// Slot 0 of the stack is the model, so at most 99 groups can be open at once. From file version
// 203 on, a spline or triangular patch line carries a count of extra points and every patch line
// may end with a flag word; below 203 neither is looked for.
enum { QEM_MAX_GROUP_DEPTH = 100, QEM_EXTRA_VERSION = 203 };

static int version = 0;
// Entries 1 to group_stack_ptr are the open groups, outermost first. Closing a group only lowers
// the index and sends the group nothing.
static OdcObject group_stack[QEM_MAX_GROUP_DEPTH];
static int group_stack_ptr = 0;
static int line_num = 0;  // 0 until the first file is read

// The coordinate buffer shared by all coordinate lists.
static GeoCoord* l_coord = nullptr;
static int l_coord_alloc = 0;

static std::vector<int> int_list;

// Must run before any handler, since model() and container() read the stack without a test. The
// version goes back to 0 so that a file without a "configure version" line is not read by the
// rules of the file before it.
void QemStartRead(OdcObject model) {
  version = 0;
  group_stack_ptr = 0;
  group_stack[0] = model;
}

// Groups still open when the file ended are closed here. The version and slot 0 stay, so
// QemReadVersion keeps its answer after the read.
void QemEndRead() { group_stack_ptr = 0; }
int ParseLineNumber() { return line_num; }
int QemReadVersion() { return version; }

static OdcObject model() { return group_stack[0]; }
static OdcObject container() { return group_stack[group_stack_ptr]; }

// ------------------------------------------------------------ values

static bool only_chars(const char* w, const char* allowed) {
  for (const char* c = w; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c)) && !std::strchr(allowed, *c)) return false;
  return true;
}

// The filter comes first because sscanf alone would read "12abc" as 12. It admits no sign, so "-3"
// is refused. Blanks pass, so "4 7" reads as 4.
int GetInt(const char* word, int* value) {
  if (!word || !only_chars(word, " \t")) return 0;
  return std::sscanf(word, "%d", value) == 1;
}

// Of all letters only E and e pass, which keeps out "inf", "nan" and the hexadecimal forms that
// sscanf would accept. "1.5e2" reads as 150.
int GetDouble(const char* word, double* value) {
  if (!word || !only_chars(word, " \t+-.Ee")) return 0;
  return std::sscanf(word, "%lf", value) == 1;
}

// The sub-words of a brace-group word; false for a malformed one.
static bool split(const char* word, std::vector<std::string>* out) {
  int argc = 0;
  char** argv = nullptr;
  const int ok = SplitString(word, &argc, &argv);
  out->clear();
  for (int i = 0; i < argc; ++i) out->push_back(argv[i]);
  FreeArgList(argv);
  return ok != 0;
}

int GetIntList(const char* word, int* count, int** values) {
  std::vector<std::string> w;
  if (!split(word, &w)) return 0;
  // The buffer is resized before reading, so a failing call also destroys the list handed out
  // earlier, while *count and *values keep their old contents.
  int_list.assign(w.size(), 0);
  for (std::size_t i = 0; i < w.size(); ++i)
    if (!GetInt(w[i].c_str(), &int_list[i])) return 0;
  *count = int(w.size());
  *values = int_list.data();
  return 1;
}

int GetString(const char* word, char* out, int size) {
  std::vector<std::string> w;
  if (!split(word, &w) || w.empty() || size < 1) return 0;
  std::snprintf(out, std::size_t(size), "%s", w.back().c_str());
  return 1;
}

static bool is_name(const char* w) { return w && std::isalpha(static_cast<unsigned char>(w[0])); }

// A coordinate entry of three numbers or one point name; any other word
// count or a number that does not read is refused.
int QemGetCoord(OdcObject m, const char* word, GeoCoord* out) {
  std::vector<std::string> w;
  if (!split(word, &w)) return 0;
  // A single word is a point name. The lookup goes to the object passed as m, and the handle found
  // must be of PointClass: the name of a curve is refused like an unknown one.
  if (w.size() == 1) {
    OdcObject p = OdcObject(OdcSendMsg(m, "getObject", OdcPtrArg(w[0].c_str())));
    if (!p || !OdcSendMsg(p, "isKindOf", OdcPtrArg(PointClass))) return 0;
    OdcSendMsg(p, "location", OdcPtrArg(out));
    return 1;
  }
  if (w.size() != 3) return 0;
  double v[3];
  for (int k = 0; k < 3; ++k)
    if (!GetDouble(w[std::size_t(k)].c_str(), &v[k])) return 0;
  *out = {float(v[0]), float(v[1]), float(v[2])};
  return 1;
}

int QemGetCoordList(OdcObject m, const char* word, int* count, GeoCoord** coords) {
  std::vector<std::string> w;
  if (!split(word, &w)) return 0;
  const int n = int(w.size());
  if (!l_coord) {
    l_coord_alloc = n > 100 ? n : 100;
    l_coord = static_cast<GeoCoord*>(utl_calloc(unsigned(l_coord_alloc), sizeof(GeoCoord)));
  } else if (n > l_coord_alloc) {
    // The old contents are not carried over, because every call fills its list from the start.
    // Coordinate pointers from earlier calls end here.
    utl_free(l_coord);
    l_coord_alloc = n;
    l_coord = static_cast<GeoCoord*>(utl_calloc(unsigned(n), sizeof(GeoCoord)));
  }
  for (int i = 0; i < n; ++i)
    if (!QemGetCoord(m, w[std::size_t(i)].c_str(), &l_coord[i])) return 0;
  *count = n;
  *coords = l_coord;
  return 1;
}

int QemSetAttList(OdcObject object, const char* word) {
  std::vector<std::string> pairs;
  if (!split(word, &pairs)) return 0;
  // The word is split twice, first into pairs and then each pair into key and value. Pairs ahead
  // of a malformed one have already been sent when 0 is returned.
  for (const std::string& p : pairs) {
    std::vector<std::string> kv;
    if (!split(p.c_str(), &kv) || kv.size() != 2) return 0;
    OdcSendMsg(object, "setStringAtt", OdcPtrArg(kv[0].c_str()), OdcPtrArg(kv[1].c_str()));
  }
  return 1;
}

// ------------------------------------------------------------ define

// Adds an object to the current container with the given selector; an
// object the container refuses is freed. Items of a group learn their group.
static void add_to_container(const char* sel, OdcObject obj) {
  // The model's "addCurve" answers 0 for a duplicate curve, and the new object is then freed since
  // no container took it. "setGroup" follows only a successful add, and only inside a group.
  OdcObject c = container();
  if (!OdcSendMsg(c, sel, obj)) {
    OdcSendMsg(obj, "free");
    return;
  }
  if (group_stack_ptr > 0) OdcSendMsg(obj, "setGroup", c);
}

// The attribute word is optional. A malformed one is reported on stdout but does not fail the
// command, so the object still goes to the container.
static void set_attributes(OdcObject obj, int argc, char** argv, int at) {
  if (at < argc && !QemSetAttList(obj, argv[at])) {
    std::fputs("Trouble reading attributes\n", stdout);
    std::fflush(stdout);
  }
}

// A flag list "{ closed 1 }" or "{ bigarc 1 }" after an arc's coordinates.
static bool arc_flag(const char* word, const char* key) {
  std::vector<std::string> w;
  return split(word, &w) && w.size() == 2 && w[0] == key && w[1] == "1";
}

static bool extra_points_valid(bool triangle, int nu, int nv, int n, const int* v) {
  for (int i = 0; i < n; ++i) {
    if (triangle) {
      // The ten points of a triangular patch have their corners at 0, 3 and 9 and point 5 inside,
      // so these six are the border points between corners.
      const int e = v[i];
      if (!(e == 1 || e == 2 || e == 4 || e == 6 || e == 7 || e == 8)) return false;
    } else if (i % 2 == 0) {
      // Two numbers make one grid index, read at even i. With nu = 4 and nv = 3, the pair 3 1 lies
      // on the border and passes, while 1 1 lies inside and is refused.
      const int a = v[i], b = v[i + 1];
      if (a < 0 || a >= nu || b < 0 || b >= nv) return false;
      if (!(a == 0 || a == nu - 1 || b == 0 || b == nv - 1)) return false;
    }
  }
  return true;
}

// The patch's extra points and flag word from argument index at on; a
// duplicate patch is dropped. 0 for a bad extra-point list.
static int finish_patch(OdcObject patch, bool triangle, int nu, int nv, int e, int argc,
                        char** argv, int at) {
  // The duplicate test runs before the extra points are read, so a duplicate patch is dropped and
  // the line accepted even when its list is malformed.
  OdcObject dup = 0;
  if (OdcSendMsg(container(), "duplicatePatch", patch, OdcPtrArg(&dup))) {
    OdcSendMsg(patch, "free");
    return 1;
  }
  int n = 0;
  int* v = nullptr;
  if (version >= QEM_EXTRA_VERSION && e > 0) {
    // A triangular patch lists one index a point, a spline patch two: e = 3 asks for 3 or 6
    // numbers. The list is checked before the patch is added, so a refused line leaves the
    // container unchanged.
    const int want = triangle ? e : 2 * e;
    if (at >= argc || !GetIntList(argv[at], &n, &v) || n != want ||
        !extra_points_valid(triangle, nu, nv, n, v)) {
      OdcSendMsg(patch, "free");
      return 0;
    }
    ++at;
  }
  add_to_container("addSurface", patch);
  if (n > 0) OdcSendMsg(patch, "insertExtraPoints", e, OdcPtrArg(v));
  if (version >= QEM_EXTRA_VERSION && at < argc) {
    char flag[32];
    if (GetString(argv[at], flag, int(sizeof(flag))) && std::strcmp(flag, "interior") == 0)
      OdcSendMsg(patch, "setInteriorFlag", 1);
  }
  return 1;
}

int QemCmdDefine(QemModel*, int argc, char** argv) {
  if (argc < 3) return 0;
  const std::string kind = argv[1];
  const char* fresh = nullptr;
  if (kind == "point")
    fresh = "uniquePointName";
  else if (kind == "curve" || kind == "line" || kind == "arc" || kind == "poly")
    fresh = "uniqueCurveName";
  else if (kind == "patch" || kind == "tri_patch" || kind == "pln_patch")
    fresh = "uniqueSurfaceName";
  else
    return 0;
  std::string name;
  int a = 0;
  // "define point = ..." takes a generated name and its values start at word 3; with a name given
  // they start at word 4.
  if (std::strcmp(argv[2], "=") == 0) {
    // Copied into a string because the generator's text lies in a buffer that the next such call
    // overwrites.
    name = reinterpret_cast<const char*>(OdcSendMsg(model(), fresh));
    a = 3;
  } else {
    if (!is_name(argv[2])) return 0;
    name = argv[2];
    a = 4;
  }
  // nm points into name, which therefore must stay unchanged until the object is made.
  const OdcArg nm = OdcPtrArg(name.c_str());
  auto arg = [&](int k) -> const char* { return a + k < argc ? argv[a + k] : nullptr; };
  const OdcObject m = model();
  int n = 0;
  GeoCoord* c = nullptr;

  if (kind == "point") {
    GeoCoord p;
    if (!arg(0) || !QemGetCoord(m, arg(0), &p)) return 0;
    OdcObject obj = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), nm));
    set_attributes(obj, argc, argv, a + 1);
    add_to_container("addPoint", obj);
    return 1;
  }
  if (kind == "line") {
    if (!arg(0) || !QemGetCoordList(m, arg(0), &n, &c) || n != 2) return 0;
    OdcObject obj =
        OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&c[0]), OdcPtrArg(&c[1]), nm));
    set_attributes(obj, argc, argv, a + 1);
    add_to_container("addCurve", obj);
    return 1;
  }
  if (kind == "curve") {
    if (!arg(0) || !QemGetCoordList(m, arg(0), &n, &c) || n < 2) return 0;
    add_to_container("addCurve", OdcObject(OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(c), nm)));
    return 1;
  }
  if (kind == "arc") {
    int unused = 0;
    if (!arg(0) || !GetInt(arg(0), &unused)) return 0;
    if (!arg(1) || !QemGetCoordList(m, arg(1), &n, &c) || n != 3) return 0;
    const char* how = "new";
    if (arg(2) && arc_flag(arg(2), "closed")) how = "newClosed";
    if (arg(2) && arc_flag(arg(2), "bigarc")) how = "newBigArc";
    OdcObject obj = OdcObject(OdcSendFactoryMsg(ArcCrvClass, how, OdcPtrArg(&c[0]),
                                                OdcPtrArg(&c[1]), OdcPtrArg(&c[2]), nm));
    if (obj) add_to_container("addCurve", obj);  // no arc through these points: skipped
    return 1;
  }
  if (kind == "poly") {
    if (!arg(0) || !QemGetCoordList(m, arg(0), &n, &c) || n < 1) return 0;
    // The factory is given the highest coefficient index, not the count: four entries pass 3.
    OdcObject obj = OdcObject(OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", n - 1, OdcPtrArg(c), nm));
    if (obj) add_to_container("addCurve", obj);
    return 1;
  }
  const bool extra = version >= QEM_EXTRA_VERSION;
  if (kind == "patch") {
    int nu = 0, nv = 0, e = 0, k = 0;
    if (!arg(k) || !GetInt(arg(k++), &nu) || !arg(k) || !GetInt(arg(k++), &nv)) return 0;
    if (extra && (!arg(k) || !GetInt(arg(k++), &e))) return 0;
    // Dividing instead of multiplying keeps the limit of 100000 points from overflowing int: nv =
    // 400 allows nu up to 250. The tests before it exclude a division by zero.
    if (nu < 2 || nv < 2 || nu > 100000 / nv) return 0;
    if (!arg(k) || !QemGetCoordList(m, arg(k++), &n, &c) || n != nu * nv) return 0;
    OdcObject obj = OdcObject(OdcSendFactoryMsg(SplPatchClass, "new", nu, nv, OdcPtrArg(c), nm));
    if (!obj) return 1;
    return finish_patch(obj, false, nu, nv, e, argc, argv, a + k);
  }
  if (kind == "tri_patch") {
    int e = 0, k = 0;
    if (extra && (!arg(k) || !GetInt(arg(k++), &e))) return 0;
    if (!arg(k) || !QemGetCoordList(m, arg(k++), &n, &c) || n != 10) return 0;
    OdcObject obj = OdcObject(OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(c), nm));
    if (!obj) return 1;
    return finish_patch(obj, true, 0, 0, e, argc, argv, a + k);
  }
  // pln_patch
  int nv = 0;
  if (!arg(0) || !GetInt(arg(0), &nv)) return 0;
  if (!arg(1) || !QemGetCoordList(m, arg(1), &n, &c) || n != nv || n < 3) return 0;
  OdcObject obj = OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", n, OdcPtrArg(c), nm));
  if (!obj) return 1;  // not planar: the factory said so, the line is skipped
  return finish_patch(obj, false, 0, 0, 0, argc, argv, a + 2);
}

// ------------------------------------------------------------ configure

int QemCmdConfigure(QemModel*, int argc, char** argv) {
  if (argc < 2) return 0;
  const OdcObject m = model();
  const std::string what = argv[1];
  if (what == "version") {
    int n = 0;
    // An unreadable version word is accepted and changes nothing. A good one governs the lines
    // after it, so it has to precede the patches.
    if (argc == 3 && GetInt(argv[2], &n)) {
      version = n;
      OdcSendMsg(m, "setVersionNumber", n);
    }
    return 1;
  }
  if (what == "prefix") {
    if (argc > 3) return 0;
    OdcSendMsg(m, "setNamePrefix", OdcPtrArg(argc == 3 ? argv[2] : ""));
    return 1;
  }
  int kind = what == "point" ? 1 : what == "curve" ? 2 : what == "surface" ? 3 : 0;
  if (!kind || argc < 3) return 0;
  const std::string key = argv[2];
  if (key == "name") {
    if (argc > 4) return 0;
    OdcSendMsg(m, "setItemName", kind, OdcPtrArg(argc == 4 ? argv[3] : ""));
    return 1;
  }
  if (key == "number") {
    int n = 0;
    if (argc != 4 || !GetInt(argv[3], &n)) return 0;
    OdcSendMsg(m, "setItemNumber", kind, n);
    return 1;
  }
  return 0;
}

int QemCmdDisplay(QemModel* client, int, char**) {
  // Without a client, model or window the command is accepted and does nothing.
  if (client && client->geom && client->window) {
    OdcSendMsg(client->geom, "display", client->window);
    OdcSendMsg(client->window, "forceUpdate");
  }
  return 1;
}

int QemCmdGroup(QemModel*, int argc, char** argv) {
  if (argc < 2) return 0;
  const std::string what = argv[1];
  if (what == "start") {
    if (argc > 2 && !is_name(argv[2])) return 0;
    if (group_stack_ptr + 1 >= QEM_MAX_GROUP_DEPTH) return 0;
    OdcObject g = OdcObject(OdcSendFactoryMsg(GroupClass, "new"));
    OdcObject c = container();
    // The group's own handle doubles as its id. The group joins its parent before it becomes the
    // container for what follows.
    OdcSendMsg(c, "addGroup", g, g);
    if (group_stack_ptr > 0) OdcSendMsg(g, "setGroup", c);
    group_stack[++group_stack_ptr] = g;
    if (argc > 2) OdcSendMsg(g, "setName", OdcPtrArg(argv[2]));
    return 1;
  }
  if (what == "end") {
    if (group_stack_ptr <= 0) return 0;
    --group_stack_ptr;
    return 1;
  }
  return 0;
}

// ------------------------------------------------------------ the file

int ParseFile(const char* name, QemModel* client) {
  FILE* fd = std::fopen(name, "r");
  if (!fd) {
    std::printf("Cannot open file (%s)\n", name);
    std::fflush(stdout);
    return 0;
  }
  line_num = 1;
  ArgPtr args = GetArgList();
  static const struct {
    const char* word;
    int (*handler)(QemModel*, int, char**);
  } commands[] = {{"define", QemCmdDefine},
                  {"configure", QemCmdConfigure},
                  {"display", QemCmdDisplay},
                  {"group", QemCmdGroup}};
  int result = 1;
  for (;;) {
    if (GetCommand(fd, args, &line_num) != 1) break;
    int (*handler)(QemModel*, int, char**) = nullptr;
    if (args->argc > 0)
      for (const auto& c : commands)
        if (std::strcmp(args->argv[0], c.word) == 0) handler = c.handler;
    if (!handler || !handler(client, args->argc, args->argv)) {
      // the counter has passed the command's own line end: name its line
      const long pos = std::ftell(fd);
      if (pos > 0 && std::fseek(fd, pos - 1, SEEK_SET) == 0 && std::fgetc(fd) == '\n' &&
          line_num > 1)
        --line_num;
      result = 0;
      break;
    }
    args->argc = 0;
  }
  FreeArgList(args->argv);
  std::fclose(fd);
  return result;
}
