// The STAGS coupler files and the reader of the response files.
#include "Ait/ait_cplr.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"

// Each hook is tested for null before it is called. Without write_nodes or write_fys the coupler
// part counts as failed, and without choose_response ait_GetSolution returns 0.
AitCplrHooks ait_cplr_hooks = {nullptr, nullptr, nullptr};

namespace {

// mapSA[s-1]: analysis element of STAGS element s; mapAS[n-1]: STAGS number
// of analysis element n (0 none). Empty while no maps are held.
std::vector<int> mapSA, mapAS;
// Number of filled entries in mapSA. It can be smaller than mapSA.size(), because elements that
// are neither triangle, quadrilateral nor pentagonal get no STAGS number.
int num_stags_elems = 0;
bool maps_held = false;

// Pointers go through a1 as intptr_t, as for SET_ANALTYPE and SET_ANAL_FILENAME; the third
// argument is fixed at 0.
int state(int message, intptr_t a1 = 0) { return red_kalvcurr(message, a1, 0); }

// Values of the response blocks go to these positions of the node and
// element-node values of analysis type 2.
const int node_pos[6] = {0, 1, 2, 3, 4, 5};
const int elem_pos[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// Longest name a response file may carry for a case or a crack.
constexpr size_t kMaxName = 255;

// The whitespace-separated tokens of a response file.
class Reader {
 public:
  // A Reader keeps no text of its own, only the stream position moves. That is why
  // ait_ReadCplrResponse and each block reader can build their own Reader on the same FILE and
  // carry on where the other stopped.
  explicit Reader(FILE* fp) : fp_(fp) {}
  // The next token; false at the end of the file or when it is longer than
  // max characters (then the rest of it is skipped).
  bool token(std::string* out, size_t max = kMaxName) {
    // The one whitespace character that ends a token is consumed with it. A false answer does not
    // tell the end of the file from an overlong token, though in the second case out holds the
    // first max characters.
    out->clear();
    int c;
    while ((c = std::fgetc(fp_)) != EOF && std::isspace(c)) {
    }
    if (c == EOF) return false;
    bool fits = true;
    while (c != EOF && !std::isspace(c)) {
      if (out->size() < max)
        out->push_back(char(c));
      else
        fits = false;
      c = std::fgetc(fp_);
    }
    return fits;
  }
  // One number; a token that is no number is reported and counts as 0
  // (reading goes on); the end of the file is reported and answers false.
  bool integer(const char* func, int* v) {
    std::string t;
    if (!token(&t, 64)) return bad(func);
    char* end = nullptr;
    // strtol sets errno but does not clear it, so an old ERANGE would reject a good number. The
    // explicit INT32 limits matter where long is wider than int: "3000000000" is then reported and
    // read as 0. The whole token must be a number, so "12abc" also counts as 0.
    errno = 0;
    const long x = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || *end != '\0' || errno == ERANGE || x < INT32_MIN || x > INT32_MAX) {
      *v = 0;
      return report(func);
    }
    *v = int(x);
    return true;
  }
  // Follows the same rules as integer, but without a range test: a value too large for a float,
  // such as 1e99, comes through as infinity.
  bool real(const char* func, float* v) {
    std::string t;
    if (!token(&t, 64)) return bad(func);
    char* end = nullptr;
    const float x = std::strtof(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') {
      *v = 0.0f;
      return report(func);
    }
    *v = x;
    return true;
  }
  bool at_end() const { return std::feof(fp_) != 0; }

 private:
  // Prints the same text as bad; only the answer differs. True lets the caller go on with the
  // value 0, false makes it stop.
  bool report(const char* func) {
    std::printf("ioFSCANF1 macro failed in %s().\n", func);
    return true;
  }
  bool bad(const char* func) {
    std::printf("ioFSCANF1 macro failed in %s().\n", func);
    return false;
  }
  FILE* fp_;
};

// The connectivity of the analysis element of STAGS element s.
bool stags_element(int s, int* elem, int* num, int conn[20]) {
  // This fails while no maps are held, so the block readers work only between AitSTAGInitialize
  // and AitSTAGDone. On success num lies in 1 to 20, which lets callers index conn by it.
  if (!ait_MapAitElNum(s, elem)) return false;
  return AitGetConnectivity(*elem, num, conn) == 1 && *num >= 1 && *num <= 20;
}

// The pointer is taken by reference and set to null, so a second call on the same variable does
// nothing.
void close_file(FILE*& fp) {
  if (fp) std::fclose(fp);
  fp = nullptr;
}

void write_crack_block(FILE* fp) {
  std::fprintf(fp, "%s\n", "CrkBEGIN");
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk) || crk == 0) continue;
    // Slots without an object and objects whose typeOf is not 0 are left out. Every other crack
    // writes its own description straight into the coupler file, since the stream itself is passed
    // in the message.
    if (int(OdcSendMsg(crk, "typeOf")) != 0) continue;
    std::fprintf(fp, "%s\n", "CrkIntBEGIN");
    OdcSendMsg(crk, "writeCplrDesc", OdcPtrArg(fp));
  }
  std::fprintf(fp, "%s\n", "CrkEND");
}

// The coupler part: files 1 to 3. true when everything was written.
bool write_coupler(const std::string& model, const DgbRunSTAGS* run, const STAGSInpData* sets) {
  FILE* cplr = nullptr;
  FILE* pts = nullptr;
  // Stays false until the final cpEND line has been written, so every earlier way out counts as
  // failure. The maps are released on both branches that follow a successful AitSTAGInitialize.
  bool ok = false;
  if (OpenFile(model.c_str(), "new.cplr", "w", &cplr) &&
      OpenFile(model.c_str(), "pts", "w", &pts)) {
    AitSetGblAnalParams(0, 2);
    if (AitSTAGInitialize(aitGET)) {
      std::fprintf(cplr, "%s\n", "BinBEGIN");
      const int bin = ait_writeSTAGSBin(cplr, model.c_str(), run);
      std::fprintf(cplr, "%s\n", "BinEND");
      std::fprintf(cplr, "%s\n", "InpBEGIN");
      // The input section is tried only when the binary section succeeded, but its begin and end
      // markers are written in either case.
      const int inp = bin ? ait_writeSTAGSInp(cplr, model.c_str(), run, sets) : 0;
      std::fprintf(cplr, "%s\n", "InpEND");
      if (bin && inp) {
        write_crack_block(cplr);
        std::fprintf(pts, "%s\n", model.c_str());
        std::fprintf(pts, "%s\n", model.c_str());
        // The result is kept and used only at the end: when the node hook fails, the fys file, the
        // tag and the closing lines are still written, and the function then answers false.
        const bool nodes = ait_cplr_hooks.write_nodes && ait_cplr_hooks.write_nodes(pts);
        AitSTAGDone();
        const std::time_t now = std::time(nullptr);
        // The current time serves as a tag that ties this coupler file to the model. It goes to
        // the fys file as title, to the analysis object as setFsTag and into the Info section;
        // ait_ReadCplrResponse later compares the first number of a response file with it.
        const int tag = now == std::time_t(-1) ? 0 : int(now);
        const std::string title = std::to_string(tag);
        const std::string fys = model + ".cplr.fys";
        if (ait_cplr_hooks.write_fys && ait_cplr_hooks.write_fys(fys.c_str(), title.c_str(), 0)) {
          // The tag is stored only after the fys file was written, so a failure there leaves the
          // analysis object with its previous tag.
          OdcSendMsg(AitAO(), "setFsTag", tag);
          std::fprintf(cplr, "%s\n", "InfoBEGIN");
          std::fprintf(cplr, "%d\n", tag);
          std::fprintf(cplr, "%s\n", "InfoEND");
          std::fprintf(cplr, "%s\n", "cpEND");
          ok = nodes;
        }
      } else {
        AitSTAGDone();
      }
    }
  }
  if (cplr && (std::ferror(cplr) || std::fclose(cplr) != 0)) ok = false;
  if (pts && (std::ferror(pts) || std::fclose(pts) != 0)) ok = false;
  return ok;
}

// The request part: file 4.
bool write_requests(const std::string& model, const DgbRunSTAGS* run) {
  FILE* fp = nullptr;
  if (!OpenFile(model.c_str(), "rqst.cplr", "w", &fp)) return false;
  AitSetGblAnalParams(0, 2);
  if (!AitSTAGInitialize(aitGET)) {
    std::fclose(fp);
    return false;
  }
  std::fprintf(fp, "%s\n", "%+CPLR");
  std::fprintf(fp, "%s %s\n", model.c_str(), model.c_str());
  std::fprintf(fp, "%d\n", 0);
  // The load system is counted from 0 in the run record and from 1 in the file: 0 is written as 1.
  ait_writeCPLRRqsts(fp, run->load_system + 1);
  std::fprintf(fp, "%d\n", 1);
  std::fprintf(fp, "%d\n", -1);
  AitSTAGDone();
  // The error flag must be read before fclose, because the stream may not be used afterwards. The
  // result of fclose counts too, since buffered output may fail only when it is flushed there.
  const bool ok = !std::ferror(fp);
  return std::fclose(fp) == 0 && ok;
}

// The "."-separated part k (0-based) of a name; empty when there is none.
std::string name_part(const std::string& name, int k) {
  // Part 2 of "a.b.c" is "c", and part 2 of "a.b" is empty. An empty part, as in "a..c", looks the
  // same as a missing one.
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    const size_t dot = name.find('.', start);
    if (dot == std::string::npos) return "";
    start = dot + 1;
  }
  const size_t end = name.find('.', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// ---------------------------------------------------------------------------
// Maps

int AitSTAGInitialize(aitMode mode) {
  // The old maps go first, so that a failing AitInitialize leaves none behind that belong to an
  // earlier model.
  FreeElemMap();
  if (AitInitialize(mode) != 1) return 0;
  int n = 0;
  AitGetNumElements(&n);
  mapSA.assign(size_t(n > 0 ? n : 0), 0);
  mapAS.assign(size_t(n > 0 ? n : 0), 0);
  int s = 0;
  // STAGS numbers are given out in two passes, first to all triangles, then to quadrilaterals and
  // pentagonal elements, each in element order. For the elements quad, quad, triangle, numbered 1
  // to 3, mapSA becomes {3, 1, 2} and mapAS {2, 3, 1}: element 3 is STAGS element 1.
  for (int pass = 0; pass < 2; ++pass)
    for (int e = 1; e <= n; ++e) {
      AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
      if (AitGetCoreTopology(e, &t) != 1) continue;
      const bool take = pass == 0 ? t == aitTRIANGLE : (t == aitQUADRILATERAL || t == aitPENTAGONAL);
      if (!take) continue;
      // The loop index is the fallback, in case AitGetElemNum leaves num untouched. A number
      // outside 1 to n is kept in mapSA but gets no entry in mapAS, which has room for n elements
      // only.
      int num = e;
      AitGetElemNum(e, &num);
      mapSA[size_t(s)] = num;
      if (num >= 1 && num <= n) mapAS[size_t(num - 1)] = s + 1;
      ++s;
    }
  num_stags_elems = s;
  maps_held = true;
  return 1;
}

// Clearing maps_held as well makes both mapping functions answer 0 instead of indexing the emptied
// vectors.
void FreeElemMap() {
  mapSA.clear();
  mapAS.clear();
  mapSA.shrink_to_fit();
  mapAS.shrink_to_fit();
  num_stags_elems = 0;
  maps_held = false;
}

// Releases the element maps and nothing else; responses stored during a read are not touched, so
// it may run before the results are used.
void AitSTAGDone() { FreeElemMap(); }

// On failure *elem is left as it was, so the return value must be tested before it is used.
int ait_MapAitElNum(int s, int* elem) {
  if (!maps_held || s < 1 || s > num_stags_elems) return 0;
  *elem = mapSA[size_t(s - 1)];
  return 1;
}

int ait_MapStagElNum(int elem, int* s) {
  // The argument is an element index as in the loops over AitGetNumElements; AitGetElemNum turns
  // it into the number by which mapAS is indexed. An element without a STAGS number gives return
  // value 1 with *s equal to 0.
  int num = elem;
  if (!maps_held || AitGetElemNum(elem, &num) != 1 || num < 1 || size_t(num) > mapAS.size())
    return 0;
  *s = mapAS[size_t(num - 1)];
  return 1;
}

int OpenFile(const char* base, const char* ext, const char* mode, FILE** fp) {
  // The dot is added here, so ext is passed without one: "wing" and "new.cplr" open wing.new.cplr.
  // Null pointers count as empty strings.
  const std::string name = std::string(base ? base : "") + "." + (ext ? ext : "");
  *fp = std::fopen(name.c_str(), mode);
  return *fp != nullptr ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Writing

void CPLRElemEdgeBCs(int elem, lstHandle list) {
  // The list must have been set up with sizeof(eBC), because its entries are read back as eBC.
  // Clearing it here lets the caller reuse one list for all elements.
  lstCLEAR(list);
  lstHandle edges = nullptr;
  lstINIT(&edges, sizeof(aitEdge));
  if (AitGetEdgesAboutElem(elem, edges) == 1) {
    int k = 0;
    for (lstPos p = lstFIRST(edges); p != lstEND(edges); p = lstNEXT(edges, p)) {
      // Counted before any edge is skipped, so edge_num is the position from 1 among all edges of
      // the element, not among those with a condition.
      ++k;
      lstPtr entry;
      lstRETRIEVE(edges, p, &entry);
      const aitEdge ed = *static_cast<aitEdge*>(entry);
      aitBC bc{};
      if (AitGetElemEdgeBC(elem, ed, &bc) != 1) continue;
      if (!ChkBCNonZeroTr(&bc, 6) || ChkBCAllKin(&bc, 6)) continue;
      eBC b{};
      b.edge_num = k;
      b.local = bc.local ? aitTrue : aitFalse;
      for (int i = 0; i < 6; ++i) {
        b.force[i] = bc.force[i];
        b.bc_val[i] = bc.bc_val[i];
      }
      lstINSERT(list, &b, lstEND(list));
    }
  }
  lstFREE(&edges);
}

int ait_writeCPLRRqsts(FILE* fp, int load_system) {
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(eBC));
  int n = 0;
  AitGetNumElements(&n);
  for (int e = 1; e <= n; ++e) {
    CPLRElemEdgeBCs(e, list);
    // Stays 0 when the element cannot be mapped, and that 0 would then be written as its number.
    int s = 0;
    ait_MapStagElNum(e, &s);
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      lstPtr entry;
      lstRETRIEVE(list, p, &entry);
      const eBC& b = *static_cast<eBC*>(entry);
      std::fprintf(fp, "%d\n", 2);
      std::fprintf(fp, "%d\n", s);
      std::fprintf(fp, "%d\n", b.edge_num);
      std::fprintf(fp, "%d\n", b.local ? 0 : 2);
      std::fprintf(fp, "%d\n", load_system);
      // Six values are always written, so each request has the same length. Components that are
      // prescribed motions appear as 0 because this request carries only forces: a motion of 0.5
      // is written as 0.
      for (int i = 0; i < 6; ++i) std::fprintf(fp, "%10.9e\n", b.force[i] ? double(b.bc_val[i]) : 0.0);
    }
  }
  lstFREE(&list);
  return 1;
}

int ait_DefineCplrModel(const DgbRunSTAGS* run, const STAGSInpData* sets) {
  if (!state(TST_SHELL_TOPOLOGY)) {
    utl_echo("Not a shell structure.\n");
    return 0;
  }
  AnalysisRec* rec = AitAnalysisRec(AitAO());
  const std::string model = rec ? rec->anl.fs_model : "";
  // Both parts run before their results are combined, so the request file is attempted even when
  // the coupler part has failed.
  const bool coupler = write_coupler(model, run, sets);
  const bool requests = write_requests(model, run);
  return coupler && requests ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Reading

int STAGS_ioError(int reading, const char* func, const char* msg) {
  std::printf(reading ? "ERROR: Unsuccessful reading of STAGS file.\n"
                      : "ERROR: Unsuccessful writing of STAGS file.\n");
  std::printf("       Error occurred in %s().\n", func);
  std::printf("       Error relates to: %s\n", msg);
  // Always 0, so that readers can report and fail in one return statement.
  return 0;
}

int ait_chkSTAGSconsistency(FILE* fp) {
  static const char* f = "ait_chkSTAGSconsistency";
  Reader in(fp);
  std::string name;
  // The first token of the block is a name that is read only to step over it; the displacement,
  // stress and SIF readers do the same.
  if (!in.token(&name)) return 0;
  int count = 0;
  if (!in.integer(f, &count) || count < 0) return 0;
  for (int r = 0; r < count; ++r) {
    int s = 0, k = 0;
    if (!in.integer(f, &s) || !in.integer(f, &k)) return 0;
    // Must come before the loop below, which fills file_nodes with its 20 places.
    if (k < 0 || k > 20) return 0;
    int file_nodes[20];
    for (int i = 0; i < k; ++i)
      if (!in.integer(f, &file_nodes[i])) return 0;
    int elem = 0, num = 0, conn[20];
    if (!stags_element(s, &elem, &num, conn) || num != k) return 0;
    // Nodes are compared position by position, so a rotated start counts as different: 2 3 1 does
    // not match 1 2 3. Only the elements listed in the file are checked, and a count of 0 passes.
    for (int i = 0; i < k; ++i)
      if (conn[i] != file_nodes[i]) return 0;
  }
  return 1;
}

int ait_readSTAGSdsp(FILE* fp) {
  static const char* f = "ait_readSTAGSdsp";
  Reader in(fp);
  std::string name;
  if (!in.token(&name)) return STAGS_ioError(1, f, "Cannot read num_nodes");
  int n = 0;
  if (!in.integer(f, &n)) return STAGS_ioError(1, f, "Cannot read num_nodes");
  int have = 0;
  AitGetNumNodes(&have);
  if (n != have) return STAGS_ioError(1, f, "num_ait_nodes != num_nodes from file");
  for (int r = 0; r < n; ++r) {
    int node = 0;
    float v[6];
    if (!in.integer(f, &node)) return STAGS_ioError(1, f, "Cannot read num_nodes");
    for (float& x : v)
      if (!in.real(f, &x)) return STAGS_ioError(1, f, "Cannot read num_nodes");
    // Each record carries its node number, so the records may come in any order and a later one
    // for the same node replaces the earlier. Values are stored while reading; a failure further
    // on leaves those already stored in place.
    if (AitDefineNodeResponse(node, 6, node_pos, v) != 1)
      return STAGS_ioError(1, f, "AitDefineNodeResponse() failed");
  }
  return 1;
}

int ait_readSTAGSsrs(FILE* fp) {
  static const char* f = "ait_readSTAGSsrs";
  Reader in(fp);
  std::string name;
  int nn = 0, ne = 0;
  if (!in.token(&name) || !in.integer(f, &nn) || !in.integer(f, &ne))
    return STAGS_ioError(1, f, "Cannot read num_nodes & num_elems");
  int have_n = 0, have_e = 0;
  AitGetNumNodes(&have_n);
  AitGetNumElements(&have_e);
  if (nn != have_n || ne != have_e)
    return STAGS_ioError(1, f, "total # nodes/elems inconsistent in model and file");
  // Reads a group of count points of nine values.
  auto group = [&](int count, std::vector<float>* pts) {
    // Value v of point i lies at i * 9 + v, the layout that nodes uses below as well.
    pts->assign(size_t(count) * 9, 0.0f);
    for (float& x : *pts)
      if (!in.real(f, &x)) return false;
    return true;
  };
  for (int r = 0; r < ne; ++r) {
    int s = 0, elem = 0, num = 0, conn[20];
    if (!in.integer(f, &s)) return STAGS_ioError(1, f, "Cannot read num_nodes & num_elems");
    if (!stags_element(s, &elem, &num, conn))
      return STAGS_ioError(1, f, "inconsistency btn. local FS elem num and file elem num");
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(elem, &t);
    std::vector<float> nodes(size_t(num) * 9, 0.0f);
    // A five-node element comes as two four-point groups, one for each half. Each half is
    // extrapolated to its own four corners, and the corners are then merged into the five nodes.
    if (num == 5) {
      std::vector<float> half[2];
      for (auto& h : half) {
        int count = 0;
        if (!in.integer(f, &count) || count != 4)
          return STAGS_ioError(1, f, "inconsistency btn. local FS elem num and file elem num");
        if (!group(4, &h)) return STAGS_ioError(1, f, "Cannot read num_nodes & num_elems");
      }
      for (int v = 0; v < 9; ++v) {
        float pa[4], pb[4], na[4], nb[4];
        for (int i = 0; i < 4; ++i) {
          pa[i] = half[0][size_t(i) * 9 + size_t(v)];
          pb[i] = half[1][size_t(i) * 9 + size_t(v)];
        }
        ExtrapolateQ4ToNodes(pa, na);
        ExtrapolateQ4ToNodes(pb, nb);
        nodes[0 * 9 + size_t(v)] = na[0];
        nodes[1 * 9 + size_t(v)] = na[1];
        nodes[2 * 9 + size_t(v)] = nb[2];
        nodes[3 * 9 + size_t(v)] = nb[3];
        // The last node is a corner of both halves, corner 3 of the first and corner 0 of the
        // second, so the two estimates are averaged: 10 and 14 give 12. Corners na[2] and nb[1]
        // are not used.
        nodes[4 * 9 + size_t(v)] = 0.5f * (na[3] + nb[0]);
      }
    } else {
      int count = 0;
      if (!in.integer(f, &count) || count != num)
        return STAGS_ioError(1, f, "inconsistency btn. local FS elem num and file elem num");
      std::vector<float> pts;
      if (!group(count, &pts)) return STAGS_ioError(1, f, "Cannot read num_nodes & num_elems");
      // This test also keeps num at 3 or 4, which the arrays p and n of four places below rely on.
      if (!(t == aitTRIANGLE && num == 3) && !(t == aitQUADRILATERAL && num == 4))
        return STAGS_ioError(1, f, "element not triangle or quad");
      for (int v = 0; v < 9; ++v) {
        float p[4], n[4];
        for (int i = 0; i < num; ++i) p[i] = pts[size_t(i) * 9 + size_t(v)];
        if (num == 3)
          ExtrapolateT3ToNodes(p, n);
        else
          ExtrapolateQ4ToNodes(p, n);
        for (int i = 0; i < num; ++i) nodes[size_t(i) * 9 + size_t(v)] = n[i];
      }
    }
    // Storing starts only when all nodes of the element are computed, so an element whose data
    // cannot be read leaves no partial values; elements stored before it remain.
    for (int i = 0; i < num; ++i)
      if (AitDefineElemResponse(elem, i, 9, elem_pos, &nodes[size_t(i) * 9]) != 1)
        return STAGS_ioError(1, f, "AitDefineElemResponse() failed");
  }
  return 1;
}

int ait_readSTAGSsif(FILE* fp) {
  static const char* f = "ait_readSTAGSsif";
  Reader in(fp);
  std::string name;
  int count = 0;
  if (!in.token(&name) || !in.integer(f, &count) || count < 0) return 0;
  for (int c = 0; c < count; ++c) {
    std::string crack;
    int tips = 0;
    if (!in.token(&crack)) return STAGS_ioError(1, f, "Cannot get crack object from given name");
    if (!in.integer(f, &tips)) return 0;
    OdcObject obj = 0;
    if (!gas_GetCRKFromName(crack.c_str(), &obj) || obj == 0)
      return STAGS_ioError(1, f, "Cannot get crack object from given name");
    // The tip count must agree before any factor is set, so a crack that has changed its number of
    // tips is refused as a whole. Cracks handled earlier in the file keep their new values.
    if (int(OdcSendMsg(obj, "numTips")) != tips)
      return STAGS_ioError(1, f, "Num tips of FS crack != num tips in file");
    for (int t = 0; t < tips; ++t) {
      int tip = 0;
      float v[4];
      if (!in.integer(f, &tip)) return 0;
      for (float& x : v)
        if (!in.real(f, &x)) return 0;
      // A tip number that names no end of the crack is refused by it.
      if (!OdcSendMsg(obj, "setSif", tip, OdcPtrArg(v)))
        return STAGS_ioError(1, f, "Tip num of FS crack not an end of the crack");
    }
  }
  return 1;
}

void ExtrapolateT3ToNodes(const float* pt_vals, float* nd_vals) {
  // The three point values are taken as node values unchanged and in the same order.
  for (int i = 0; i < 3; ++i) nd_vals[i] = pt_vals[i];
}

void ExtrapolateQ4ToNodes(const float* p, float* nd_vals) {
  // These are the usual factors for carrying values from 2 x 2 Gauss points to the corners: about
  // 1.866 for the nearest point, -0.5 for the two beside it and 0.134 for the opposite one. Each
  // row of M sums to 1, so a constant field stays constant.
  const double a = 1.0 + std::sqrt(3.0) / 2.0, b = -0.5, c = 1.0 - std::sqrt(3.0) / 2.0;
  const double M[4][4] = {{a, b, c, b}, {b, a, b, c}, {c, b, a, b}, {b, c, b, a}};
  // The points arrive row by row while M expects them in order around the element, hence 0, 2, 3,
  // 1. With p = {0, 1, 0, 0} the largest value, 1.866, lands on node 3 and 0.134 on node 1. As p
  // is copied here first, nd_vals may be the same array.
  const double r[4] = {p[0], p[2], p[3], p[1]};
  for (int i = 0; i < 4; ++i) {
    double s = 0.0;
    for (int j = 0; j < 4; ++j) s += M[i][j] * r[j];
    nd_vals[i] = float(s);
  }
}

int ait_ReadCplrResponse(const char* chosen) {
  const std::string name = chosen ? chosen : "";
  FILE* fp = nullptr;
  if (!OpenFile(name.c_str(), "cplr", "r", &fp)) return 0;
  Reader in(fp);
  std::string word;
  int tag = 0;
  if (!in.integer("getSolution", &tag)) {
    close_file(fp);
    return 0;
  }
  if (tag != int(OdcSendMsg(AitAO(), "fsTag"))) {
    static const char* const lines[] = {" Current KALVERN model differs from the one",
                                        " which produced the COUPLER model.", " ",
                                        " Hit Ok to continue reading the file", nullptr};
    static const char* const buttons[] = {"Ok", "Cancel", nullptr};
    // Button 0, "Ok", goes on. Up to this point only the file has been opened, so cancelling
    // leaves the current analysis as it was.
    if (DgbBlockingMessage(lines, buttons) != 0) {
      utl_echo("Aborting read of %s file.\n", "response set");
      close_file(fp);
      return 0;
    }
    utl_echo("   Continuing to read %s file.\n", "response set");
  }
  AitSetGblAnalParams(0, 2);
  state(CLR_AIT_VALID);
  if (!AitSTAGInitialize(aitSET)) {
    close_file(fp);
    return 0;
  }
  // Blocks may come in any order, and any of them may be absent. Each block reader must stop
  // exactly after its last number, because the next token is taken as a keyword. An unknown word,
  // a failed block or the end of the file before cpEND leaves the loop and returns 0.
  for (;;) {
    if (!in.token(&word, 64)) break;
    bool ok = false;
    if (word == "cpEND") {
      AitSTAGDone();
      // Parts 0 and 2 of the chosen name are the model and the case: "wing.new.lc1" gives
      // "FS:wing;CP:lc1". With fewer than three parts the case is empty.
      const std::string model2 = name_part(name, 0), cas = name_part(name, 2);
      int type = 2;
      state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type));
      if (AnalysisRec* rec = AitAnalysisRec(AitAO())) {
        // The record has a fixed length, so a longer model name is cut to leave room for the
        // closing zero; the name built below uses the full text.
        const size_t n = std::min(model2.size(), size_t(AIT_FS_MODEL_LEN - 1));
        std::memcpy(rec->anl.fs_model, model2.data(), n);
        rec->anl.fs_model[n] = '\0';
      }
      const std::string anal = "FS:" + model2 + ";CP:" + cas;
      state(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(anal.c_str()));
      state(SET_INTERP_ORDER, 0);
      close_file(fp);
      return 1;
    }
    if (word == "ConsistencyBEGIN") {
      ok = ait_chkSTAGSconsistency(fp) != 0;
      if (!ok) std::printf("---->Response file is inconsistent with KALVERN database.\n");
    } else if (word == "DspBEGIN") {
      ok = ait_readSTAGSdsp(fp) != 0;
      if (ok) utl_echo("---->Displacement field mapped into KALVERN.\n");
    } else if (word == "SrsBEGIN") {
      ok = ait_readSTAGSsrs(fp) != 0;
      if (ok) utl_echo("---->Stress resultant field mapped into KALVERN.\n");
    } else if (word == "SifBEGIN") {
      ok = ait_readSTAGSsif(fp) != 0;
      if (ok) utl_echo("---->Stress intensity factors mapped into KALVERN.\n");
    }
    if (!ok) break;
  }
  AitSTAGDone();
  close_file(fp);
  return 0;
}

int ait_GetSolution() {
  std::string name;
  // The hook delivers the name without the ".cplr" ending, which ait_ReadCplrResponse adds when it
  // opens the file.
  if (!ait_cplr_hooks.choose_response || !ait_cplr_hooks.choose_response(&name)) return 0;
  return ait_ReadCplrResponse(name.c_str());
}
