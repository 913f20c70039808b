// Finite-element results (".ffr"): the reader, the FE results response set
// and the analysis model's node responses.
#include "Gbl/gbl_ffr.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>
#include <cstring>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"

namespace {

// ---------------------------------------------------------------------------
// Corner face maps of the solid element types (positions in the element's
// node list), faces separated by -1, the list ended by -2.

const int face_mapB8[] = {7, 4, 0, 3, -1, 2, 1, 5, 6, -1, 0, 1, 2, 3, -1,
                          3, 2, 6, 7, -1, 6, 5, 4, 7, -1, 4, 5, 1, 0, -2};
// The quadratic element maps list corner positions only, skipping the mid-side nodes between them:
// the first face 18, 12, 0, 6 names four corners of an eight-node face. The lookup in crack_side
// accepts corner nodes only, so a mid-side position here would make it find no face.
const int face_mapB20[] = {18, 12, 0, 6, -1, 4, 2, 14, 16, -1, 6, 0, 2, 4, -1,
                           6, 4, 16, 18, -1, 16, 14, 12, 18, -1, 12, 14, 2, 0, -2};
const int face_mapW6[] = {0, 1, 2, -1, 4, 3, 5, -1, 3, 0, 2, 5, -1, 4, 1, 0, 3, -1, 1, 4, 5, 2, -2};
const int face_mapW15[] = {0, 2, 4, -1, 11, 9, 13, -1, 9, 0, 4, 13, -1,
                           2, 0, 9, 11, -1, 2, 11, 13, 4, -2};
const int face_mapP5[] = {0, 3, 2, 1, -1, 0, 1, 4, -1, 1, 2, 4, -1, 2, 3, 4, -1, 3, 0, 4, -2};
const int face_mapP13[] = {0, 6, 4, 2, -1, 0, 2, 12, -1, 2, 4, 12, -1, 4, 6, 12, -1, 6, 0, 12, -2};
const int face_mapT4[] = {0, 2, 1, -1, 0, 1, 3, -1, 1, 2, 3, -1, 2, 0, 3, -2};
const int face_mapT10[] = {0, 4, 2, -1, 0, 2, 9, -1, 2, 4, 9, -1, 4, 0, 9, -2};

// Null means the type has no map; build_set then gives up the whole response set.
const int* face_map(int type) {
  switch (type) {
    case 9: return face_mapB8;
    case 10: return face_mapB20;
    case 12: return face_mapW6;
    case 13: return face_mapW15;
    case 15: return face_mapP5;
    case 16: return face_mapP13;
    case 18: return face_mapT4;
    case 19: return face_mapT10;
    default: return nullptr;
  }
}

// Keeps a null or empty name away from the %s of the messages.
const char* shown(const char* name) { return name && *name ? name : "(unnamed)"; }

// An empty string counts as blank, since the loop then finds nothing to reject.
bool blank_line(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  return true;
}

// Lines of a file without their line ends.
struct LineReader {
  // Owned by the reader and reused by every call of next, so a returned line is valid only until
  // the following call. Copying is deleted because two readers would free the same buffer.
  char* buf = nullptr;
  std::size_t cap = 0;
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader() { std::free(buf); }
  // The next line, or null at the end of the file.
  const char* next(FILE* fp) {
    // getline enlarges buf and updates cap when a line does not fit.
    const ssize_t n = ::getline(&buf, &cap, fp);
    if (n < 0) return nullptr;
    // The last line of a file may come without a newline and is then left whole. A carriage return
    // before the newline stays in the line, which is why blank_line accepts it.
    if (n > 0 && buf[n - 1] == '\n') buf[n - 1] = '\0';
    return buf;
  }
};

// Returns 0 so that a reader can report and fail in one statement; at most 60 characters of the
// line are shown.
int refuse(const char* name, int line_no, const char* line) {
  std::printf("gbl_fem_read_results: %s, line %d: cannot read \"%.60s\"\n", shown(name), line_no,
              line);
  std::fflush(stdout);
  return 0;
}

// Reads the untagged form, "node x y z" with displacements only. It starts again from the top
// because the caller has already consumed at least one line, so fp must be seekable. A tagged line
// fails the leading %d here, so one file cannot mix the two forms.
int read_plain(FILE* fp, FemNodeResultRec* table, const char* name) {
  std::rewind(fp);
  LineReader in;
  int line_no = 0;
  while (const char* line = in.next(fp)) {
    ++line_no;
    if (blank_line(line)) continue;
    int node = 0;
    float v[3];
    if (std::sscanf(line, "%d %g %g %g", &node, &v[0], &v[1], &v[2]) != 4)
      return refuse(name, line_no, line);
    // Node numbers are 0-based positions in global_nodes: with 100 nodes, 0 to 99 pass. A number
    // outside that range refuses the whole file here, while the tagged form skips just the line.
    if (node < 0 || node >= num_global_nodes) {
      std::printf("gbl_fem_read_results: %s, line %d: node %d is beyond range for model\n",
                  shown(name), line_no, node);
      std::fflush(stdout);
      return 0;
    }
    table[node].dx = v[0];
    table[node].dy = v[1];
    table[node].dz = v[2];
  }
  return 1;
}

}  // namespace

// The first letter of a line selects its record: D displacements, S stresses, T temperature. Any
// other first character hands the whole file to read_plain. The table needs num_global_nodes
// entries; nodes the file does not mention keep the values the caller put there, and an empty file
// succeeds without touching any.
int gbl_fem_read_results(FILE* fp, FemNodeResultRec* table, const char* name) {
  if (fp == nullptr) return 0;
  LineReader in;
  int line_no = 0;
  while (const char* line = in.next(fp)) {
    ++line_no;
    const char kind = line[0];
    if (kind != 'D' && kind != 'S' && kind != 'T') return read_plain(fp, table, name);
    int node = 0;
    float v[6] = {0, 0, 0, 0, 0, 0};
    // Counts the node number plus the values: 1 + 3 for D, 1 + 6 for S, 1 + 1 for T. The tag
    // itself is skipped by %*s, which sscanf does not count.
    const int want = kind == 'D' ? 4 : kind == 'S' ? 7 : 2;
    const int got = std::sscanf(line, "%*s %d %g %g %g %g %g %g", &node, &v[0], &v[1],
                                &v[2], &v[3], &v[4], &v[5]);
    // A line that ends right after its tag gives EOF, a negative count, and is refused here as
    // well.
    if (got < want) return refuse(name, line_no, line);
    if (node < 0 || node >= num_global_nodes) {
      if (kind != 'D') {
        std::printf("node id in .dsp file is beyond range for model\n");
        std::fflush(stdout);
      }
      continue;
    }
    FemNodeResultRec& r = table[node];
    if (kind == 'D') {
      r.dx = v[0];
      r.dy = v[1];
      r.dz = v[2];
    } else if (kind == 'S') {
      r.sxx = v[0];
      r.syy = v[1];
      r.szz = v[2];
      r.sxy = v[3];
      r.sxz = v[4];
      r.syz = v[5];
    } else {
      r.temp = v[0];
    }
  }
  // getline returns -1 both at the end of the file and on a read error; only ferror tells them
  // apart.
  return std::ferror(fp) ? refuse(name, line_no + 1, "(read error)") : 1;
}

// ---------------------------------------------------------------------------
// The response set

namespace {

// Overwrites the values of an existing set without rebuilding it. The table must cover
// m->num_nodes entries, and the order of the four values must match node_resp_code in build_set.
void set_node_values(elcHandle* m, const FemNodeResultRec* table) {
  for (int i = 0; i < m->num_nodes; ++i) {
    elcNodeResp& r = m->node_resp[i];
    r.node_num = i;
    r.real_resp = 1;
    r.resp_value[0] = table[i].dx;
    r.resp_value[1] = table[i].dy;
    r.resp_value[2] = table[i].dz;
    r.resp_value[3] = table[i].temp;
  }
}

// The crack side of the mesh face whose corners are the element's nodes at
// the given positions: 1, 2, or 0 (no mesh face or no side).
int crack_side(const FemElem& el, const int* pos, int n) {
  int ids[4];
  for (int i = 0; i < n; ++i) {
    const FemNode& nd = global_nodes[el.nodes[pos[i]]];
    // Mesh faces are keyed by vertex ids, so a mid-side node or a node without a mesh vertex ends
    // the search with 0.
    ids[i] = nd.kind == 0 ? nd.ent_id : -1;
    if (ids[i] < 0) return 0;
  }
  if (n != 3 && n != 4) return 0;
  auto* f = static_cast<Face*>(HashFaceVtsRetrieve(face_vts_hash, n, ids));
  if (f == nullptr) return 0;
  const int side = sas_GetDSface(f);
  return side == 1 || side == 2 ? side : 0;
}

// Builds the part of the set that depends on the mesh alone; set_node_values fills in the results
// afterwards. The caller owns the set, and null means an element type had no face map.
elcHandle* build_set() {
  auto* m = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = 0;
  m->num_nodes = num_global_nodes;
  m->node_info = static_cast<elcNodeInfo*>(utl_calloc(unsigned(num_global_nodes), sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp*>(utl_calloc(unsigned(num_global_nodes), sizeof(elcNodeResp)));
  m->num_fvs_per_node = 4;
  for (int i = 0; i < num_global_nodes; ++i) {
    m->node_info[i].node_num = i;
    m->node_info[i].coords = {global_nodes[i].x, global_nodes[i].y, global_nodes[i].z};
    m->node_resp[i].node_num = i;
    m->node_resp[i].resp_value = static_cast<float*>(utl_calloc(4, sizeof(float)));
  }
  m->num_elems = num_elems;
  m->elem_info = static_cast<elcElemInfo*>(utl_calloc(unsigned(num_elems), sizeof(elcElemInfo)));
  m->crk_elems = static_cast<int*>(utl_calloc(unsigned(num_elems), sizeof(int)));
  m->crk_elem_flags = static_cast<int*>(utl_calloc(unsigned(num_elems), sizeof(int)));
  // Room for one crack face per element to begin with; the face loop below enlarges both arrays
  // together when that is not enough.
  int crk_cap = num_elems;
  for (int e = 0; e < num_elems; ++e) {
    const FemElem& el = elem_table[e];
    elcElemInfo& info = m->elem_info[e];
    // Element numbers start at 1, whereas connectivity and crk_elems hold 0-based positions.
    info.elem_num = e + 1;
    info.elem_type = el.type;
    info.mat_num = 0;
    info.num_nodes = el.num_nodes;
    info.connectivity = static_cast<int*>(utl_calloc(unsigned(el.num_nodes > 0 ? el.num_nodes : 1), sizeof(int)));
    for (int k = 0; k < el.num_nodes; ++k) {
      const int n = el.nodes[k];
      info.connectivity[k] = n;
      const Elc3DVect p = {global_nodes[n].x, global_nodes[n].y, global_nodes[n].z};
      if (k == 0) {
        // The first node starts the element's bounding box, and the remaining nodes widen it.
        info.max = info.min = p;
        continue;
      }
      if (p.x > info.max.x) info.max.x = p.x;
      if (p.y > info.max.y) info.max.y = p.y;
      if (p.z > info.max.z) info.max.z = p.z;
      if (p.x < info.min.x) info.min.x = p.x;
      if (p.y < info.min.y) info.min.y = p.y;
      if (p.z < info.min.z) info.min.z = p.z;
    }
    const int* map = face_map(el.type);
    if (map == nullptr) {
      std::printf("gbl_fem_dsp_mrp: element %d has a type without a face map\n", e + 1);
      std::fflush(stdout);
      mrpFreeRep(m);
      return nullptr;
    }
    // f points at the first corner of a face and n counts up to the next negative mark. For
    // face_mapT4, n is 3 and f + 3 lands on -1, which is stepped over; after the fourth face it
    // lands on -2 and the loop ends.
    for (const int* f = map; *f != -2;) {
      int n = 0;
      while (f[n] >= 0) ++n;
      const int side = crack_side(el, f, n);
      if (side != 0) {
        if (m->num_crk_elems == crk_cap) {  // an element with several crack faces
          // Growth is 2 * cap + 1: a mesh of 2 elements goes from 2 entries to 5.
          crk_cap = 2 * crk_cap + 1;
          auto* ce = static_cast<int*>(utl_calloc(unsigned(crk_cap), sizeof(int)));
          auto* cf = static_cast<int*>(utl_calloc(unsigned(crk_cap), sizeof(int)));
          std::memcpy(ce, m->crk_elems, sizeof(int) * unsigned(m->num_crk_elems));
          std::memcpy(cf, m->crk_elem_flags, sizeof(int) * unsigned(m->num_crk_elems));
          utl_free(m->crk_elems);
          utl_free(m->crk_elem_flags);
          m->crk_elems = ce;
          m->crk_elem_flags = cf;
        }
        // One entry per crack face, so an element with two such faces appears twice. Side 1 is
        // stored as flag 3 and side 2 as flag 4.
        m->crk_elems[m->num_crk_elems] = e;
        m->crk_elem_flags[m->num_crk_elems] = side == 1 ? 3 : 4;
        ++m->num_crk_elems;
      }
      f += n;
      if (*f == -1) ++f;
    }
  }
  m->num_fvs_per_elem = 0;
  m->extrapolate = 0;
  gas_KDTreeMRP(m);
  // Code i describes resp_value[i] of every node; change both together, along with
  // num_fvs_per_node.
  m->node_resp_code = static_cast<int*>(utl_calloc(4, sizeof(int)));
  m->node_resp_code[0] = DISPL_X;
  m->node_resp_code[1] = DISPL_Y;
  m->node_resp_code[2] = DISPL_Z;
  m->node_resp_code[3] = TEMPERATURE;
  return m;
}

}  // namespace

// Load case 0 always starts a fresh set. Later load cases reuse it while the node count still
// matches and only replace the values, so the set holds the load case read last. Returns 0 when
// there is no FE mesh or the set cannot be built.
int gbl_fem_dsp_mrp(const FemNodeResultRec* table, int load_case) {
  if (num_global_nodes <= 0 || num_elems <= 0 || global_nodes == nullptr || elem_table == nullptr)
    return 0;
  if (load_case == 0) gbl_fem_dsp_mrp_done();
  if (fem_dsp_mrp == nullptr || fem_dsp_mrp->num_nodes != num_global_nodes) {
    gbl_fem_dsp_mrp_done();
    fem_dsp_mrp = build_set();
    if (fem_dsp_mrp == nullptr) return 0;
  }
  set_node_values(fem_dsp_mrp, table);
  return 1;
}

int gbl_fem_mrp_exists() { return fem_dsp_mrp ? 1 : 0; }

// ---------------------------------------------------------------------------
// Reading results into the program

namespace {

// The analysis-node map of the analysis model just built.
void build_node_map() {
  // Replaces the map of the previous analysis model. Without analysis nodes the map stays null
  // with a count of 0, and store_node_responses then does nothing.
  if (fem_ait_node_map) utl_free(fem_ait_node_map);
  fem_ait_node_map = nullptr;
  fem_node_cnt = 0;
  int n = 0;
  AitGetNumNodes(&n);
  if (n <= 0) return;
  fem_ait_node_map = static_cast<FemAitNodeMapRec*>(utl_calloc(unsigned(n), sizeof(FemAitNodeMapRec)));
  for (int i = 0; i < n; ++i) fem_ait_node_map[i] = {-1, nullptr, 0};
  // Analysis nodes are walked from 1 to n, while the map is filled from 0.
  for (int i = 1; i <= n; ++i) {
    Vertex* vt = AitGetVertex(i);
    int num = i;
    AitGetNodeNum(i, &num);
    // The link between the two models is the mesh vertex: its id leads to the global FE node.
    const int fe = vt != nullptr ? HashGlobalCntRetrieve(node_cnt_hash, vt->cnt) : -1;
    if (fe < 0 || fe >= num_global_nodes)
      std::printf("gbl_input_fem_results: analysis node %d has no FE node\n", num);
    // A node without an FE partner still gets an entry, with a negative fem_node that
    // store_node_responses skips.
    fem_ait_node_map[fem_node_cnt++] = {fe < num_global_nodes ? fe : -1, vt, num};
  }
  std::fflush(stdout);
}

// Hands each mapped analysis node 16 values: 0-2 displacements, 3-5 zeros, 6-11 stresses, 12-14
// principal stresses, 15 temperature.
void store_node_responses(const FemNodeResultRec* table) {
  static const int index[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < fem_node_cnt; ++i) {
    const FemAitNodeMapRec& m = fem_ait_node_map[i];
    if (m.fem_node < 0) continue;
    const FemNodeResultRec& r = table[m.fem_node];
    const float s[6] = {r.sxx, r.syy, r.szz, r.sxy, r.sxz, r.syz};
    float p[3];
    pos_PrincipalStress(s, p);
    // The principal stresses go out in the reverse of the order pos_PrincipalStress delivers them.
    const float v[16] = {r.dx, r.dy, r.dz, 0, 0, 0, s[0], s[1], s[2], s[3], s[4], s[5],
                         p[2], p[1], p[0], r.temp};
    AitDefineNodeResponse(m.ait_node, 16, index, v);
  }
}

}  // namespace

// The steps depend on their order: the FE mesh gives the node count that sizes the table and
// bounds the node numbers, and the file is read completely before the analysis model is set up, so
// a refused file never reaches that step.
int gbl_input_fem_results(const char* name, FILE* fp, int load_case, int shell_flag) {
  // Results need the quadratic mesh of mode 1; a changed model or a mesh built in another mode is
  // rebuilt first.
  if (gbl_kalvcurr(TST_CHANGES_MADE, 0, 0) == 1 || gbl_fem_initialized != 1) {
    if (!gbl_fem_initialize(1, shell_flag)) return 0;
  }
  // Zero-filled, so nodes missing from the file count as zero displacement, stress and
  // temperature.
  std::vector<FemNodeResultRec> table(std::size_t(num_global_nodes > 0 ? num_global_nodes : 0),
                                      FemNodeResultRec{});
  if (!gbl_fem_read_results(fp, table.data(), name)) return 0;
  const std::string path = name ? name : "";

  // Only load case 0 sets up the analysis model and its node map; later load cases add their
  // responses through the map made then.
  if (load_case == 0) {
    AitSetGblAnalParams(0, 1);
    gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
    if (AitInitialize(aitSET) != AIT_OK) {
      err_direct_error(ERR_INFORMATION, "AIT.H", "AIT_NOSUCCESS", "A call to the AIT mechanism \n",
                       "was unsuccessful.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    build_node_map();
  }
  // The result is not tested: the node responses are stored even when no response set could be
  // built.
  gbl_fem_dsp_mrp(table.data(), load_case);
  store_node_responses(table.data());
  gbl_kalvcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(path.c_str()), 0);
  return 1;
}

namespace {

int input_fem(int shell_flag) {
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("ffr", &fp, &name, 1) || fp == nullptr) return 0;
  // The result is held back so that the file is closed after a failed read too.
  const int result = gbl_input_fem_results(name.c_str(), fp, 0, shell_flag);
  gbl_close_userfile(fp);
  return result;
}

}  // namespace

int gbl_input_fem() { return input_fem(0); }
// Passes shell_flag 1, which takes effect in the FE build.
int gbl_input_fem_shell() { return input_fem(1); }
