// The STAGS input decks: the solution-control deck and the model deck.
#include "Ait/ait_stags.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Ait/ait_cplr.h"
#include "Ait/ait_local.h"
#include "Gas/gas.h"
#include "Odcp/odc.h"
#include "Sas/sas.h"
#include "Utl/lst.h"

namespace {

// ---------------------------------------------------------------------------
// Small helpers

// The elements of a list of ints, or of aitEdge entries.
template <class T>
std::vector<T> list_items(lstHandle list) {
  // The entries are copied out by value, so the result stays usable after the list is freed. T
  // must be the type the list was created for, because the cast from the untyped entry pointer is
  // unchecked.
  std::vector<T> out;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr entry;
    lstRETRIEVE(list, p, &entry);
    out.push_back(*static_cast<T*>(entry));
  }
  return out;
}

// A list handle freed when it goes.
struct List {
  lstHandle h = nullptr;
  explicit List(int size) { lstINIT(&h, size); }
  ~List() { lstFREE(&h); }
  // Copying is disabled because two owners would free the same handle.
  List(const List&) = delete;
  List& operator=(const List&) = delete;
};

// A mismatch is reported on the console and makes the calling check return 0, so a 0 from those
// checks can mean either "condition not met" or "wrong number of components".
bool count_ok(const aitBC* bc, int num_comp) {
  if (bc->num_comp == num_comp) return true;
  STAGS_ErrorBCs("ChkBC", "number of components in ait_bc != num specified for check");
  return false;
}

// The shell cracks of the crack table in table order, and the count of all
// crack objects.
std::vector<OdcObject> crack_objects(int* num_cracks) {
  int n = 0;
  gas_GetNumCRKs(&n);
  *num_cracks = n;
  std::vector<OdcObject> out;
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    // Slots without an object are skipped, while *num_cracks still counts them, so the returned
    // vector can be shorter than the count.
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk) || crk == 0) continue;
    out.push_back(crk);
  }
  return out;
}

bool is_shell_crack(OdcObject crk) { return int(OdcSendMsg(crk, "typeOf")) == 0; }

// ---------------------------------------------------------------------------
// Module lists of wall and rivet configurations, rebuilt with every deck.

std::vector<WallConfig> wallconfigLST;
// An entry's position plus one is the configuration number used in the deck, so entries must stay
// in insertion order once the index maps refer to them.
std::vector<RivetConfig> rivetconfigLST;
// Position (1-based) of a configuration by its key.
std::map<std::pair<int, int>, int> wall_index;
std::unordered_map<int, int> rivet_index;

// Valid only after STAGSBuildWallConfigLST has run for the current model. The key pairs geometry
// property and layer, so elements that share a property but lie on different layers get different
// walls; 0 means no entry.
int wall_of_elem(int e) {
  int gp = 0;
  AitGetGeomPropNum(e, &gp);
  auto it = wall_index.find({gp, AitElemLayer(e)});
  return it == wall_index.end() ? 0 : it->second;
}

int rivet_config_of(int prop) {
  auto it = rivet_index.find(prop);
  return it == rivet_index.end() ? 0 : it->second;
}

// Nodes of the given rivet option, in order.
std::vector<int> nodes_with_rivet_opt(int opt) {
  std::vector<int> out;
  for (int n = 1; n <= ait_num_nodes; ++n)
    if (AitNodeRivetOpt(n) == opt) out.push_back(n);
  return out;
}

// The spring element type of a rivet (opt 2) or adhesive (opt 3) node's
// property; -1 when it has none.
int spring_elem_type(int node, int* prop) {
  *prop = 0;
  // The option decides which property table is asked, so callers pass only nodes whose option is 2
  // or 3. The property number comes back through prop even when the spring type is the only thing
  // tested.
  const int st = AitNodeRivetOpt(node) == 2 ? AitGetRivetPropNum(node, prop)
                                            : AitGetAdhPropNum(node, prop);
  if (st != 1) return -1;
  int type = -1;
  AitGetSpringElemType(*prop, &type);
  return type;
}

// ---------------------------------------------------------------------------
// Extra nodes and the sets

struct Extras {
  // A list stays empty unless its set is switched on. Crack and scrk nodes draw their numbers from
  // the same range, which works because the deck writer refuses a model that has both.
  std::vector<ExtraNodes> free_nds, master_nds, crack_nds, scrk_nds;
};

// fixity[0..5] of a node: 1 held.
void node_fixity(int n, int local, aitCoordSys* sys, int fix6[6]) {
  // The fixity queries use positions 1 to 6, hence seven entries here; the loop at the end shifts
  // them to 0 to 5.
  int fixity[7] = {};
  if (local)
    AitGetLocalFixity(n, sys, fixity);
  else
    AitGetFixity(n, fixity);
  for (int i = 0; i < 6; ++i) fix6[i] = fixity[i + 1];
}

void write_point(FILE* fp, int number, const Ait3DVect& c, int local, const aitCoordSys& sys,
                 const int fix6[6]) {
  std::fprintf(fp, "%4d, 0 0 0, %8.7e %8.7e %8.7e, ", number, double(c.x), double(c.y),
               double(c.z));
  // The digits are the reverse of fix6: a held component is written as 0 and a free one as 1, with
  // a blank between the two groups of three. For example {1,1,1,0,0,0} comes out as "000 111".
  for (int i = 0; i < 6; ++i) {
    std::fputc(fix6[i] == 1 ? '0' : '1', fp);
    if (i == 2) std::fputc(' ', fp);
  }
  if (!local) {
    std::fprintf(fp, ", 0  $ (S-1)\n");
    return;
  }
  // A local flag of 1 announces a second record with the first two axes of the system, so the flag
  // and the S-2 lines have to be written together.
  std::fprintf(fp, ", 1  $ (S-1)\n");
  std::fprintf(fp, "%8.7e %8.7e %8.7e,\n", double(sys.n1[0]), double(sys.n1[1]),
               double(sys.n1[2]));
  std::fprintf(fp, "%8.7e %8.7e %8.7e  $ (S-2)\n", double(sys.n2[0]), double(sys.n2[1]),
               double(sys.n2[2]));
}

// Coordinates, system and fixity of an analysis node as the user points
// carry them.
void node_point(int n, const DgbRunSTAGS* run, Ait3DVect* c, int* local, aitCoordSys* sys,
                int fix6[6], bool keep_fixity) {
  *c = Ait3DVect{};
  *sys = aitCoordSys{};
  *local = 0;
  AitGetDiscreteCoord(n, c);
  AitGetNodalSys(n, local, sys);
  for (int i = 0; i < 6; ++i) fix6[i] = 0;
  // The fixity is read while sys still holds the nodal system; the next step may replace it with
  // the user's local system. Keep this order.
  if (keep_fixity) node_fixity(n, *local, sys, fix6);
  if (AitGetUserLocal(n) > 0) AitGetUserLocalSys(n, sys);
  // Applied last, so the run's global constraints also hold nodes whose own fixity was left out
  // with keep_fixity false. They can only add held components, not release one.
  if (run->global_contraint)
    for (int i = 0; i < 6; ++i)
      if (run->fix[i]) fix6[i] = 1;
}

// The analysis node of a set's master_num (the mesh node number of the
// vertex is the analysis node number of its first layer).
int master_node(int master_num) { return master_num; }

void write_user_points(FILE* fp, const DgbRunSTAGS* run, const Extras& x) {
  for (int n = 1; n <= ait_num_nodes; ++n) {
    int number = n;
    // number is preset to n, so the node keeps its own index if the query leaves it untouched.
    AitGetNodeNum(n, &number);
    Ait3DVect c{};
    int local = 0;
    aitCoordSys sys{};
    int fix6[6];
    node_point(n, run, &c, &local, &sys, fix6, true);
    write_point(fp, number, c, local, sys, fix6);
  }
  // An extra node takes its position and system from the node it duplicates, so the two coincide
  // at the start. Only the node number differs, and for the two crack lists the fixity is dropped
  // as well.
  auto extra = [&](const std::vector<ExtraNodes>& nds, bool keep_fixity) {
    for (const ExtraNodes& e : nds) {
      Ait3DVect c{};
      int local = 0;
      aitCoordSys sys{};
      int fix6[6];
      node_point(master_node(e.master_num), run, &c, &local, &sys, fix6, keep_fixity);
      write_point(fp, e.node_num, c, local, sys, fix6);
    }
  };
  // The order free, master, crack follows the number ranges handed out by the STAGSExtra
  // functions, so the extra points continue the node numbering in ascending order.
  extra(x.free_nds, true);
  extra(x.master_nds, true);
  extra(x.crack_nds, false);
  extra(x.scrk_nds, false);
}

// ---------------------------------------------------------------------------
// Loads

void write_node_record(FILE* fp, float value, bool force, int comp, int node) {
  std::fprintf(fp, "%10.9e,", double(value));
  // A force is written with type 1 and a prescribed displacement with -1, and the last field
  // switches with it. comp counts from 0 here and from 1 in the record.
  std::fprintf(fp, force ? " 1, " : " -1, ");
  std::fprintf(fp, "  %3d,", comp + 1);
  std::fprintf(fp, " %4d,", node);
  std::fprintf(fp, "  0,");
  std::fprintf(fp, force ? "  1" : "  0");
  std::fprintf(fp, "  $ (U-3)\n");
}

// Calls f(component, value, force) for each U-3 record of a node.
template <class F>
void node_loads(int n, F f) {
  int nz[6], force[6];
  float vals[6];
  // A nonzero point condition takes precedence: the edges about the node are consulted only
  // without one. From an edge only displacement components are passed on, because its force
  // components are written per element through edge_loads.
  if (STAGSPointBC(n, nz, force, vals)) {
    for (int i = 0; i < 6; ++i)
      if (nz[i]) f(i, vals[i], force[i] != 0);
  } else if (STAGSNodeBC(n, nz, force, vals)) {
    for (int i = 0; i < 6; ++i)
      if (nz[i] && !force[i]) f(i, vals[i], false);
  }
}

// Calls f(entry, component) for each edge-load record of an element.
template <class F>
void edge_loads(int e, F f) {
  List entries(sizeof(eBC));
  CPLRElemEdgeBCs(e, entries.h);
  // Only force components with a value different from exactly zero yield a record, so one entry
  // gives between zero and six calls.
  for (const eBC& b : list_items<eBC>(entries.h))
    for (int i = 0; i < 6; ++i)
      if (b.force[i] && b.bc_val[i] != 0.0f) f(b, i);
}

// Analysis elements in STAGS order: triangles, then quadrilaterals and
// five-node elements.
std::vector<int> stags_order() {
  // Elements whose topology query fails or gives another shape are left out. The element records
  // and the element loads are both written from this one ordering.
  std::vector<int> tris, quads;
  for (int e = 1; e <= ait_num_elements; ++e) {
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    if (AitGetCoreTopology(e, &t) != 1) continue;
    if (t == aitTRIANGLE)
      tris.push_back(e);
    else if (t == aitQUADRILATERAL || t == aitPENTAGONAL)
      quads.push_back(e);
  }
  tris.insert(tris.end(), quads.begin(), quads.end());
  return tris;
}

// The spring elements come first in the deck, so a shell element's mapped number is shifted by
// their count: with 10 springs, mapped number 3 becomes deck element 13.
int deck_elem_number(int springs, int e) {
  int s = 0;
  ait_MapStagElNum(e, &s);
  return springs + s;
}

void write_loads(FILE* fp, int springs, const std::vector<int>& order) {
  for (int n = 1; n <= ait_num_nodes; ++n)
    node_loads(n, [&](int i, float v, bool force) { write_node_record(fp, v, force, i, n); });
  for (int e : order)
    edge_loads(e, [&](const eBC& b, int i) {
      std::fprintf(fp, "%10.9e,", double(b.bc_val[i]));
      std::fprintf(fp, " 2, ");
      std::fprintf(fp, "  %3d,", i + 1);
      std::fprintf(fp, " %4d,", b.edge_num);
      std::fprintf(fp, " %5d,", deck_elem_number(springs, e));
      std::fprintf(fp, "  %4d", b.local ? 2 : 1);
      std::fprintf(fp, "  $ (U-3)\n");
    });
  // Direction codes by component: the first component is written as 3, the second as 1 and the
  // third as 2. For a local load the first is the normal one, the only component STAGSElemBC lets
  // through.
  static const char* const dir[3] = {" 3,", " 1,", " 2,"};
  for (int e : order) {
    int local = 0, nz[3], force[3];
    float vals[3];
    if (!STAGSElemBC(e, &local, nz, force, vals)) continue;
    for (int i = 0; i < 3; ++i) {
      if (!nz[i]) continue;
      std::fprintf(fp, "%10.9e,", double(vals[i]));
      std::fprintf(fp, " 5, ");
      std::fprintf(fp, "%s", dir[i]);
      std::fprintf(fp, " 0, ");
      std::fprintf(fp, "%4d,", deck_elem_number(springs, e));
      std::fprintf(fp, local ? " 0" : " 1");
      std::fprintf(fp, "  $ (U-3)\n");
    }
  }
}

// ---------------------------------------------------------------------------
// Data tables

void write_stress_strain(FILE* fp, const DgbRunSTAGS* run) {
  // Each point but the last ends in a comma; the last closes the record with its label. With
  // num_vals 1 only the closing line is written, with 0 nothing.
  for (int i = 0; i < run->num_vals - 1; ++i)
    std::fprintf(fp, "%10.9e %10.9e, \n", double(run->strain[i]), double(run->stress[i]));
  const int last = run->num_vals - 1;
  if (last >= 0)
    std::fprintf(fp, "%10.9e %10.9e  $ (I-3)\n", double(run->strain[last]),
                 double(run->stress[last]));
}

void check_elastic_plastic(const DgbRunSTAGS* run, float e_mod, bool material_entry) {
  if (!run->material || e_mod == 0.0f) return;
  // The first curve point should lie on the elastic line, so stress[0] / E is compared with
  // strain[0] relative to their sum. With stress 300 and E 200000 the expected strain is 0.0015; a
  // given 0.0016 differs by 0.0001 / 0.0031, about 0.03, and warns. The check only prints, so the
  // deck is still written.
  const double e = double(run->stress[0]) / double(e_mod);
  const double s0 = run->strain[0];
  const double denom = std::fabs(e) + std::fabs(s0);
  if (denom > 0.0 && std::fabs(e - s0) / denom < 1e-4) return;
  std::printf("WARNING: Failed to define the stags-model material parameters.\n");
  std::printf("Check the stress-strain relationship vs. Young's modulus.\n");
  if (material_entry) std::printf("epsilon %10.9e %10.9e \n", e, s0);
}

// One I-4 table: the running number, the points, then strains and forces.
void write_spring_table(FILE* fp, int* table, int n, const float* stress, const float* strain) {
  // The table number advances through the pointer, so tables are numbered without gaps across
  // calls. The T-1C spring records refer to them by these numbers, which makes the order of the
  // calls part of the deck's meaning.
  std::fprintf(fp, " %5d, %3d, 1  $ (I-4A) \n", (*table)++, n);
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, i + 1 < n ? "%e, " : "%e $ (I-4B)\n", double(strain[i]));
  // With no points the loop writes nothing, so the labelled line is put out separately to keep the
  // record sequence the same for each table.
  if (n == 0) std::fprintf(fp, "$ (I-4B)\n");
  std::fprintf(fp, "0.0  $ (I-4C)\n");
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, i + 1 < n ? "%e, " : "%e $ (I-4D)\n", double(stress[i]));
  if (n == 0) std::fprintf(fp, "$ (I-4D)\n");
}

// Adhesive nodes with a spring element of type 1, in order.
std::vector<int> adhesive_elements() {
  // The order matters: the position of a node in this list determines which six spring tables its
  // element record refers to.
  std::vector<int> out;
  for (int n : nodes_with_rivet_opt(3)) {
    int prop = 0;
    if (spring_elem_type(n, &prop) == 1) out.push_back(n);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Checks of boundary conditions

void STAGS_ErrorBCs(const char* func, const char* msg) {
  std::printf("ERROR: STAGS cannot handle this type of boundary condition.\n");
  std::printf("       This boundary condition is being ignored.\n");
  std::printf("       Error occurred in %s().\n", func);
  std::printf("       Error relates to: %s\n", msg);
}

// The bound of 6 protects the component arrays when a larger num_comp is given. non_zero flags are
// examined whether the component is a force or a displacement.
int ChkBCNonZero(const aitBC* bc, int num_comp) {
  if (!count_ok(bc, num_comp)) return 0;
  for (int i = 0; i < num_comp && i < 6; ++i)
    if (bc->non_zero[i]) return 1;
  return 0;
}

// Differs from ChkBCNonZero in that a nonzero displacement does not count; the flagged component
// must also be a force.
int ChkBCNonZeroTr(const aitBC* bc, int num_comp) {
  if (!count_ok(bc, num_comp)) return 0;
  for (int i = 0; i < num_comp && i < 6; ++i)
    if (bc->force[i] && bc->non_zero[i]) return 1;
  return 0;
}

// A component whose force flag is 0 is a prescribed displacement, so one force component is enough
// to make this fail. Zero-valued displacements count as kinematic too.
int ChkBCAllKin(const aitBC* bc, int num_comp) {
  if (!count_ok(bc, num_comp)) return 0;
  for (int i = 0; i < num_comp && i < 6; ++i)
    if (bc->force[i]) return 0;
  return 1;
}

int ChkBCOneKin(const aitBC* bc, int num_comp) {
  if (!count_ok(bc, num_comp)) return 0;
  for (int i = 0; i < num_comp && i < 6; ++i)
    if (!bc->force[i]) return 1;
  return 0;
}

int ChkBCAllForce(const aitBC* bc, int num_comp) {
  if (!count_ok(bc, num_comp)) return 0;
  for (int i = 0; i < num_comp && i < 6; ++i)
    if (!bc->force[i]) return 0;
  return 1;
}

namespace {
// Copies six components without looking at num_comp. Both callers first pass the condition through
// ChkBCNonZero with 6, which rejects conditions of another length.
void copy_bc(const aitBC& bc, int non_zero[6], int force[6], float vals[6]) {
  for (int i = 0; i < 6; ++i) {
    non_zero[i] = bc.non_zero[i];
    force[i] = bc.force[i];
    vals[i] = bc.bc_val[i];
  }
}
}  // namespace

// The output arrays are filled only when the result is 1; on 0 they keep whatever the caller had,
// so callers must test the result first.
int STAGSPointBC(int node, int non_zero[6], int force[6], float vals[6]) {
  aitBC bc{};
  if (AitGetPointBC(node, &bc) != 1 || !ChkBCNonZero(&bc, 6)) return 0;
  copy_bc(bc, non_zero, force, vals);
  return 1;
}

int STAGSNodeBC(int node, int non_zero[6], int force[6], float vals[6]) {
  List edges(sizeof(aitEdge));
  if (AitGetEdgesAboutNode(node, edges.h) != 1) return 0;
  // The first edge that has both a nonzero component and a displacement component decides, and
  // later edges are not looked at. A node where two such edges meet therefore gets the values of
  // the one listed first.
  for (const aitEdge& ed : list_items<aitEdge>(edges.h)) {
    aitBC bc{};
    if (AitGetEdgeBC(ed, &bc) != 1) continue;
    if (!ChkBCNonZero(&bc, 6) || !ChkBCOneKin(&bc, 6)) continue;
    copy_bc(bc, non_zero, force, vals);
    return 1;
  }
  return 0;
}

int STAGSElemBC(int elem, int* local, int non_zero[3], int force[3], float vals[3]) {
  int num = 0, conn[20];
  if (AitGetConnectivity(elem, &num, conn) != 1 || num <= 0) return 0;
  // The load of the element is the mean of its nodal surface values: pressures 2, 2, 4, 4 on four
  // nodes give 3.
  double sum[3] = {0, 0, 0};
  bool any = false;
  for (int k = 0; k < num; ++k) {
    aitBC bc{};
    // One node without a surface condition is enough to drop the element, so a load that covers
    // only part of the face is not written as a partial pressure.
    if (AitGetSurfaceBC(elem, conn[k], &bc) != 1) return 0;
    bool kin = false, nz = false;
    for (int i = 0; i < 3; ++i) {
      sum[i] += bc.bc_val[i];
      if (!bc.force[i]) kin = true;
      if (bc.non_zero[i]) nz = true;
    }
    // A nonzero surface displacement is reported because it cannot be written, while a
    // displacement condition with zero values just means there is no load and returns silently.
    if (kin && nz) {
      STAGS_ErrorBCs("STAGSElemBC", "at least one component is specified nonzero displacement");
      return 0;
    }
    if (kin) return 0;
    // The second and third components of a local surface condition are
    // tangential; STAGS takes only the normal pressure of a local load.
    if (bc.local && (bc.non_zero[1] || bc.non_zero[2])) {
      STAGS_ErrorBCs("STAGSElemBC", "local tangential BC specified");
      return 0;
    }
    if (nz) any = true;
    *local = bc.local;
    // The force flags and the local flag are overwritten for each node, so the caller receives
    // those of the last one, unlike the values, which are averaged.
    for (int i = 0; i < 3; ++i) force[i] = bc.force[i];
  }
  for (int i = 0; i < 3; ++i) {
    vals[i] = float(sum[i] / num);
    // Compressive loads are loads too: the mean counts either way.
    non_zero[i] = std::fabs(vals[i]) > 1e-6f ? 1 : 0;
  }
  return any ? 1 : 0;
}

// Counts by running the same visitor that write_loads uses for nodes, so a change to the selection
// in node_loads affects the announced count and the written records alike.
int STAGSNumNodeBCs() {
  int n = 0;
  for (int node = 1; node <= ait_num_nodes; ++node) node_loads(node, [&](int, float, bool) { ++n; });
  return n;
}

int STAGSNumEdgeLoads() {
  int n = 0;
  for (int e = 1; e <= ait_num_elements; ++e) edge_loads(e, [&](const eBC&, int) { ++n; });
  return n;
}

int STAGSNumElemBCs() {
  int n = 0;
  for (int e = 1; e <= ait_num_elements; ++e) {
    int local = 0, nz[3], force[3];
    float vals[3];
    if (!STAGSElemBC(e, &local, nz, force, vals)) continue;
    // Each flag is 0 or 1 and stands for one U-3 record, so an element contributes up to three.
    n += nz[0] + nz[1] + nz[2];
  }
  return n;
}

// ---------------------------------------------------------------------------
// Node sets

int STAGSVertexNode(Vertex* vt) {
  return vt ? int(sas_msh_vertex(GET_NODE_NUM, sas_w(vt->a_ptr))) : 0;
}

// The result tells STAGS_ReplaceConn which extra nodes an element takes: 1 free, 2 master, 3
// crack, 4 symmetric crack, 0 none. The sets are tried in that order, so a face listed in two of
// them belongs to the earlier one.
int AitCheckFaces(int ait_elem_num, const STAGSInpData* pre_stags_data) {
  if (!pre_stags_data) return 0;
  const STAGSInpData& sets = *pre_stags_data;
  Face* f = AitGetMSHFace(ait_elem_num);
  // An element without a face, or a set without a list, matches nothing.
  auto in = [&](int count, const FaceData* list) {
    for (int i = 0; f && list && i < count; ++i)
      if (list[i].face == f) return true;
    return false;
  };
  if (sets.free && in(sets.num_free_faces, sets.free_face_data)) return 1;
  if (sets.master_slave && in(sets.num_slave_faces, sets.slave_face_data)) return 2;
  if (sets.crack && in(sets.num_faces_oneside, sets.face_crack_data)) return 3;
  // There is no face list for a symmetric crack: with it on, each element not matched above gives
  // 4, and the connectivity decides whether anything is replaced.
  return sets.symcrack ? 4 : 0;
}

namespace {
// Numbers run on from first: with first 100 and three vertices the extra nodes are 101, 102 and
// 103. The caller provides room for count entries.
void number_set(int first, int count, const VtData* vts, ExtraNodes* extra) {
  for (int i = 0; i < count; ++i) {
    extra[i].node_num = first + i + 1;
    extra[i].master_num = STAGSVertexNode(vts[i].vt);
  }
}
// A set that is switched off counts as zero even if its vertex number is filled in, so the
// following ranges start without a gap.
int free_count(const STAGSInpData* s) { return s->free ? s->num_free_vts : 0; }
int master_count(const STAGSInpData* s) { return s->master_slave ? s->num_master_vts : 0; }
}  // namespace

void STAGSExtraFreeNodes(const STAGSInpData* s, ExtraNodes* extra) {
  number_set(ait_num_nodes, s->num_free_vts, s->vt_free_data, extra);
}

// Master nodes follow the free nodes: with 100 model nodes and 5 free vertices the first one is
// 106.
void STAGSExtraMasterNodes(const STAGSInpData* s, ExtraNodes* extra) {
  number_set(ait_num_nodes + free_count(s), s->num_master_vts, s->vt_master_data, extra);
}

void STAGSExtraCrackNodes(const STAGSInpData* s, ExtraNodes* extra) {
  number_set(ait_num_nodes + free_count(s) + master_count(s), s->num_crack_vts, s->vt_crack_data,
             extra);
}

// Starts at the same number as STAGSExtraCrackNodes, so the two must not be used in the same deck.
void STAGSExtraScrkNodes(const STAGSInpData* s, ExtraNodes* extra) {
  number_set(ait_num_nodes + free_count(s) + master_count(s), s->num_scrk_vts, s->vt_scrk_data,
             extra);
}

// Sets *open_close to 0 only if vertex i of the chosen crack list is also in the close set.
// Otherwise it is left alone, so the caller has to preset the default code.
void STAGSOpenCloseNodes(int i, int symmetric, const STAGSInpData* s, int* open_close) {
  if (!s->close || !s->vt_close_data) return;
  const VtData* vts = symmetric ? s->vt_scrk_data : s->vt_crack_data;
  const int count = symmetric ? s->num_scrk_vts : s->num_crack_vts;
  if (!vts || i < 0 || i >= count) return;
  for (int k = 0; k < s->num_close_vts; ++k)
    if (s->vt_close_data[k].vt == vts[i].vt) {
      *open_close = 0;
      return;
    }
}

// Detaches an element from the shared nodes by swapping them, in place, for the duplicates of the
// set its face belongs to. The element across the line keeps the old numbers unless it is matched
// as well, which is what separates the two sides.
void STAGS_ReplaceConn(int elem, const STAGSInpData* sets, int num, const ExtraNodes* free_nds,
                       const ExtraNodes* master_nds, const ExtraNodes* crack_nds,
                       const ExtraNodes* scrk_nds, int* conn) {
  const ExtraNodes* nds = nullptr;
  int count = 0;
  switch (AitCheckFaces(elem, sets)) {
    case 1:
      nds = free_nds, count = sets->num_free_vts;
      break;
    case 2:
      nds = master_nds, count = sets->num_master_vts;
      break;
    case 3:
      nds = crack_nds, count = sets->num_crack_vts;
      break;
    case 4:
      nds = scrk_nds, count = sets->num_scrk_vts;
      break;
    default:
      return;
  }
  if (!nds) return;
  // The inner loop stops at the first match, so a number that has just been replaced is not
  // compared again with the rest of the list.
  for (int k = 0; k < num; ++k)
    for (int i = 0; i < count; ++i)
      if (conn[k] == nds[i].master_num) {
        conn[k] = nds[i].node_num;
        break;
      }
}

// ---------------------------------------------------------------------------
// Decks

void GetSTAGSParams(int* anal_type, int* elem_type) {
  *anal_type = 0;
  *elem_type = 410;
}

int ait_writeSTAGSBin(FILE* fp, const char* model, const DgbRunSTAGS* run) {
  std::fprintf(fp, "%s.bin : KALVERN generated.\n", model);
  // Solution 0 writes one fixed load factor of 1.0 and ignores the run's load steps; the other
  // solutions write start, increment and maximum factor plus the time and step-cut limits.
  if (run->solution == 0) {
    std::fprintf(fp, "0, ");
    std::fprintf(fp, "1, 1, 1, 0, 0, 0, -1  $ (B-1)\n");
    std::fprintf(fp, "1.0  $ (C-1)\n");
    std::fprintf(fp, "$ (D-x)\n");
    std::fprintf(fp, "0  $ (ET-1)\n");
  } else {
    std::fprintf(fp, "3, ");
    std::fprintf(fp, "1, 1, %d, 0, 0, 0, -1  $ (B-1)\n", run->corotation);
    std::fprintf(fp, "%5.4e %5.4e %5.4e $ (C-1)\n", double(run->start_load_factor),
                 double(run->load_factor_incre), double(run->max_load_factor));
    std::fprintf(fp, "0 %d %d -20 $ (D-1)\n", run->cpu_time, run->step_cut);
    std::fprintf(fp, "0  $ (ET-1)\n");
  }
  return 1;
}

void STAGSBuildWallConfigLST() {
  wallconfigLST.clear();
  wall_index.clear();
  for (int e = 1; e <= ait_num_elements; ++e) {
    int gp = 0;
    AitGetGeomPropNum(e, &gp);
    const int layer = AitElemLayer(e);
    // emplace inserts only an unseen key, and the number is taken before the push, so it equals
    // the 1-based position of the new entry. Elements keyed (1,1), (1,1), (2,1) give two walls,
    // numbered 1 and 2. The first element of a wall is kept as its representative, and its
    // thickness and material are later written for the whole wall.
    if (wall_index.emplace(std::make_pair(gp, layer), int(wallconfigLST.size()) + 1).second)
      wallconfigLST.push_back({gp, layer, e});
  }
}

void STAGSBuildRivetConfigLST() {
  rivetconfigLST.clear();
  rivet_index.clear();
  for (int n : nodes_with_rivet_opt(2)) {
    int prop = 0;
    // Only spring type 1 refers to tables, so rivets of another type get no configuration. Rivets
    // sharing a property share one entry and its six tables.
    if (spring_elem_type(n, &prop) != 1) continue;
    if (rivet_index.emplace(prop, int(rivetconfigLST.size()) + 1).second)
      rivetconfigLST.push_back({prop, n});
  }
}

// Writes the whole model deck in record order and returns 1 on success. Apart from the crack
// conflict, which is detected before the first write, a return of 0 can leave a partly written
// deck in fp, so the caller should not use the output then.
int ait_writeSTAGSInp(FILE* fp, const char* model, const DgbRunSTAGS* run,
                      const STAGSInpData* sets) {
  // A null sets argument is replaced by a zeroed structure, so the later flag tests need no null
  // checks.
  static const STAGSInpData no_sets{};
  if (!sets) sets = &no_sets;
  // Preparation.
  STAGSBuildWallConfigLST();
  // Both configuration lists must exist before the summary records, which announce their sizes,
  // and before the element records, which look up their numbers.
  STAGSBuildRivetConfigLST();
  const int load_system = run->load_system + 1;
  const int ep = run->material;
  const int geom_flag = run->solution == 0 || run->solution == 1 ? 1 : 0;
  int num_cracks = 0;
  const std::vector<OdcObject> cracks = crack_objects(&num_cracks);
  std::vector<OdcObject> shell_cracks;
  for (OdcObject c : cracks)
    if (is_shell_crack(c)) shell_cracks.push_back(c);
  int springs = 0, adh = 0;
  AitGetNumSpringElements(&springs);
  AitGetNumAdhElements(&adh);
  // A special crack excludes cracks from the crack table as well as the other special kind. The
  // test has to come before num_cracks is set to 1 below, or it would reject each special crack.
  if ((sets->symcrack || sets->crack) && (num_cracks > 0 || (sets->symcrack && sets->crack))) {
    std::printf("WARNING: Failed to define the stags-model.\n");
    std::printf("Special Crack cannot combined with regular cracks.\n");
    return 0;
  }
  Extras x;
  if (sets->crack) {
    num_cracks = 1;
    x.crack_nds.resize(size_t(sets->num_crack_vts));
    STAGSExtraCrackNodes(sets, x.crack_nds.data());
  }
  if (sets->symcrack) {
    num_cracks = 1;
    x.scrk_nds.resize(size_t(sets->num_scrk_vts));
    STAGSExtraScrkNodes(sets, x.scrk_nds.data());
  }
  if (sets->free) {
    x.free_nds.resize(size_t(sets->num_free_vts));
    STAGSExtraFreeNodes(sets, x.free_nds.data());
  }
  if (sets->master_slave) {
    x.master_nds.resize(size_t(sets->num_master_vts));
    STAGSExtraMasterNodes(sets, x.master_nds.data());
  }
  int num_mat = 0;
  AitGetNumMatPropEntries(&num_mat);
  List psn(sizeof(aitPsnMat));
  int num_psn = 0;
  AitGetNumPSNMatPropEntries(psn.h, &num_psn);
  // Plane strain entries are numbered after the ordinary materials: with 3 ordinary materials, the
  // first plane strain entry is material 4.
  const std::vector<aitPsnMat> psn_mats = list_items<aitPsnMat>(psn.h);
  // Head and summary.
  std::fprintf(fp, "%s.inp : KALVERN generated.\n", model);
  std::fprintf(fp, "Comment: SUMMARY AND CONTROL PARAMETERS\n");
  std::fprintf(fp, "0, 0, 0  $ (B-1)\n");
  if (sets->master_slave) {
    std::fprintf(fp, "0, 1, 0, 0, %d, 0, 0, 0, %d  $ (B-2)\n", sets->num_master_vts, num_cracks);
  } else if (run->part_through) {
    // Every shell crack's part-through records count.
    int total = 0;
    for (OdcObject c : shell_cracks) {
      int n = 0;
      OdcSendMsg(c, "getNumSTAGSPartDesc", OdcPtrArg(fp), OdcPtrArg(&n));
      total += n;
    }
    std::fprintf(fp, "0, 1, 0, 0, %d, 0, 0, 0, %d  $ (B-2)\n", total, num_cracks);
  } else {
    std::fprintf(fp, "0, 1, 0, 0, 0, 0, 0, 0, %d  $ (B-2)\n", num_cracks);
  }
  const std::vector<int> adh_nodes = adhesive_elements();
  // Six spring tables are announced for each rivet configuration and each adhesive element: 2
  // configurations and 3 adhesives give 30.
  std::fprintf(fp, "%3d, 0, %3d, 0, %5d  $ (B-3)\n", num_mat + num_psn, int(wallconfigLST.size()),
               6 * (adh + int(rivetconfigLST.size())));
  std::fprintf(fp, "Comment: COMPUTATIONAL STRATEGY PARAMETERS\n");
  std::fprintf(fp, "$ (F-x)\n");
  for (const ExtraNodes& e : x.master_nds)
    std::fprintf(fp, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)\n", e.master_num, e.node_num);
  if (run->part_through)
    for (OdcObject c : shell_cracks)
      OdcSendMsg(c, "writeSTAGSPartDesc", OdcPtrArg(fp), OdcPtrArg(&run->part_through_layer));
  auto g_records = [&](const std::vector<ExtraNodes>& nds, bool symmetric) {
    if (run->CTOA_criterion == 0)
      std::fprintf(fp, "1 %d 0 0 6.0 0 $(G-5) \n", int(nds.size()));
    else
      std::fprintf(fp, symmetric ? "1 %d 0 -1 %f %f $(G-5) \n" : "1 %d 0 0 %f %f $(G-5) \n",
                   int(nds.size()), double(run->ctoa_angle), double(run->ctoa_distance));
    for (size_t i = 0; i < nds.size(); ++i) {
      // The default code is 3 for a symmetric crack and 1 otherwise; STAGSOpenCloseNodes turns it
      // into 0 for vertices in the close set.
      int code = symmetric ? 3 : 1;
      STAGSOpenCloseNodes(int(i), symmetric ? 1 : 0, sets, &code);
      std::fprintf(fp, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) \n", code, nds[i].master_num,
                   nds[i].master_num, nds[i].node_num, nds[i].node_num);
    }
  };
  if (sets->crack) g_records(x.crack_nds, false);
  if (sets->symcrack) g_records(x.scrk_nds, true);
  // The number sent along is the position among the collected cracks, including those that are not
  // shell cracks, so it can skip values.
  for (size_t i = 0; i < cracks.size(); ++i)
    if (is_shell_crack(cracks[i]))
      OdcSendMsg(cracks[i], "writeSTAGSDesc", OdcPtrArg(fp), int(i) + 1, OdcPtrArg(run),
                 OdcPtrArg(sets), OdcPtrArg(&run->part_through_layer));
  // Element unit summary.
  int num_nodes = ait_num_nodes + int(x.free_nds.size() + x.master_nds.size() +
                                      x.scrk_nds.size() + x.crack_nds.size());
  // springs is passed by address here, and its value then goes both into the H-1 summary and into
  // the shell element numbers of the load records. This must stay ahead of both uses.
  if (run->rivet_pattern && (run->rivet_ptn_opt == 0 || run->rivet_ptn_opt == 1))
    AitGetTotalRivetPatternNds(&springs);
  int num_tris = 0, num_quads = 0;
  AitGetNumShellElements(&num_tris, &num_quads);
  std::fprintf(fp, "%4d, %4d, %4d, %4d, %4d, 0, 0  $ (H-1) Element unit summary.\n", num_nodes,
               springs, 0, num_tris, num_quads);
  // Data tables: materials.
  std::fprintf(fp, "Comment: DATA TABLES\n");
  // When ep is set, the entry also announces the number of curve points and is followed by the
  // stress-strain table. That curve comes from the run, so the ordinary and plane strain materials
  // share it.
  auto material = [&](int number, int mat, bool psn_entry) {
    float e_mod = 0, nu = 0, ro = 0;
    AitGetMatProps(mat, &e_mod, &nu, &ro);
    if (!ep)
      std::fprintf(fp, psn_entry ? "%3d 0 0 0 0 1 $ (I-1)\n" : "%3d  $ (I-1)\n", number);
    else
      std::fprintf(fp, psn_entry ? "%3d %3d 1 1 0 1 $ (I-1)\n" : "%3d %3d 1 1 0  $ (I-1)\n",
                   number, run->num_vals);
    std::fprintf(fp, "%10.9e %10.9e  $ (I-2)\n", double(e_mod), double(nu));
    if (ep) write_stress_strain(fp, run);
    check_elastic_plastic(run, e_mod, !psn_entry);
  };
  for (int m = 1; m <= num_mat; ++m) material(m, m, false);
  for (size_t k = 0; k < psn_mats.size(); ++k)
    material(num_mat + int(k) + 1, psn_mats[k].mat_slot, true);
  // Spring tables: six per rivet configuration, then per adhesive element.
  int table = 1;
  float stress[12], strain[12];
  // Rivet configurations come before the adhesives, so configuration c owns tables 6c - 5 to 6c
  // and the adhesives continue after the last one. The spring records rely on this.
  for (const RivetConfig& rc : rivetconfigLST) {
    int spd[6] = {};
    AitGetSpringSpdNum(rc.rivet_num, spd);
    for (int i = 0; i < 6; ++i) {
      int n = 0;
      AitGetSpdProps(spd[i], &n, stress, strain);
      write_spring_table(fp, &table, n, stress, strain);
    }
  }
  for (int node : adh_nodes) {
    int prop = 0, spd[6] = {};
    AitGetAdhPropNum(node, &prop);
    AitGetSpringSpdNum(prop, spd);
    for (int i = 0; i < 6; ++i) {
      int n = 0;
      AitGetAdhProps(node, spd[i], &n, stress, strain);
      write_spring_table(fp, &table, n, stress, strain);
    }
  }
  std::fprintf(fp, "$ (J-x)\n");
  // Wall configurations.
  for (size_t w = 0; w < wallconfigLST.size(); ++w) {
    const WallConfig& wc = wallconfigLST[w];
    float thick = 0, ecc = 0;
    int mat = 0, conn = 0, geo_type = 0;
    AitGetGeomProps(wc.elem, &thick, &ecc, &mat, &conn, &geo_type);
    int written = mat;
    if (geo_type != 0) {
      written = 0;
      // A wall with a nonzero geometry type needs the plane strain copy of its material, found by
      // material slot. If there is none, an error is printed and the ordinary number is used, so
      // writing goes on.
      for (size_t k = 0; k < psn_mats.size() && !written; ++k)
        if (psn_mats[k].mat_slot == mat) written = num_mat + int(k) + 1;
      if (!written) {
        std::printf("ERROR: cannot produce plane strain material. \n");
        written = mat;
      }
    }
    std::fprintf(fp, ep ? "%3d, 1, 1, 5  $ (K-1)\n" : "%3d, 1, 1  $ (K-1)\n", int(w) + 1);
    std::fprintf(fp, "%3d, %10.9e, 0.0, 1  $ (K-2)\n", written, double(thick));
  }
  std::fprintf(fp, "$ (L-x)\n");
  std::fprintf(fp, "Comment: PROPERTIES/LOADS ON SHELL UNITS\n");
  for (const char* label : {"M", "N", "O", "P", "Q", "R"}) std::fprintf(fp, "$ (%s-x)\n", label);
  std::fprintf(fp, "Comment: PROPERTIES/LOADS ON ELEMENT UNITS\n");
  std::fprintf(fp, "Comment: Here follow User Point Records\n");
  write_user_points(fp, run, x);
  std::fprintf(fp, "Comment: Here follow finite element records\n");
  // Springs.
  const std::vector<int> rivets = nodes_with_rivet_opt(2);
  // Lets the pattern and least-squares steps recognise a connected node that is itself a rivet and
  // will get its own records in the loop.
  std::unordered_set<int> rivet_set(rivets.begin(), rivets.end());
  const std::vector<int> adhesives = nodes_with_rivet_opt(3);
  for (const std::vector<int>* group : {&rivets, &adhesives})
    for (int node : *group) {
      int prop = 0;
      // Only type 0 springs are written in this pass, as T-1B records with a scale; type 1 springs
      // follow further down with their tables.
      if (spring_elem_type(node, &prop) != 0) continue;
      int conn = 0;
      AitGetSpringConnNode(node, &conn);
      float scale = 0;
      AitGetRGScale(prop, &scale);
      std::fprintf(fp, "%4d  %4d  1  120 / %e $ (T-1B)\n", node, conn, double(scale));
    }
  std::vector<int> pattern(512);
  auto pattern_of = [&](int node, int* n) {
    int num_elems = int(ait_elems_of_node(node).size());
    // The buffer grows to four entries per adjoining element plus four and is reused between
    // nodes. With 200 elements at a node, 804 entries replace the initial 512.
    if (size_t(4 * num_elems + 4) > pattern.size()) pattern.resize(size_t(4 * num_elems + 4));
    *n = 0;
    AitGetRivetPatternNds(node, pattern.data(), n);
  };
  if (run->rivet_pattern && (run->rivet_ptn_opt == 0 || run->rivet_ptn_opt == 1)) {
    const bool springs_of_pattern = run->rivet_ptn_opt == 1;
    if (springs_of_pattern) {
      std::printf("\nSpring is used for rivet pattern.\n");
      std::printf("Default spring properties are defined in the first 6 records in I-4 \n");
    }
    auto write_pattern = [&](int node) {
      int n = 0;
      pattern_of(node, &n);
      for (int k = 0; k < n; ++k) {
        const int p = pattern[size_t(k)];
        if (!springs_of_pattern) {
          std::fprintf(fp, "%4d  %4d  1  120 / 1.0e6 $ (T-1B)\n", node, p);
          continue;
        }
        // A T-1C spring needs a third node for its orientation. Without one the lambda returns
        // false and the whole deck fails.
        int ref = 0;
        if (!AitGetRefNodeNum(node, p, &ref)) {
          std::printf("Fail to define reference node for rivet pattern.\n");
          return false;
        }
        std::fprintf(fp, "%4d  %4d  %4d  130 / ", node, p, ref);
        // Pattern springs refer to tables 1 to 6, which are the tables of the first rivet
        // configuration when there is one.
        std::fprintf(fp, "1  2  3  4  5  6  ");
        std::fprintf(fp, "3 3 3 3 3 3 $ (T-1C)\n");
      }
      return true;
    };
    for (int node : rivets) {
      if (!write_pattern(node)) return 0;
      int conn = 0;
      AitGetSpringConnNode(node, &conn);
      // The far end of a rivet gets a pattern too, unless it is in the rivet set, where the loop
      // writes its pattern anyway; this avoids duplicate springs.
      if (conn > 0 && !rivet_set.count(conn) && !write_pattern(conn)) return 0;
    }
  }
  int adh_count = 0;
  for (const std::vector<int>* group : {&rivets, &adhesives})
    for (int node : *group) {
      int prop = 0;
      if (spring_elem_type(node, &prop) != 1) continue;
      const bool adhesive = group == &adhesives;
      // Adhesives are numbered one by one after the rivet configurations, while rivets look up the
      // shared number of their property. With 2 configurations the first adhesive has c = 3 and
      // uses tables 13 to 18. adh_count must advance for the same nodes, in the same order, as
      // adh_nodes.
      const int c = adhesive ? int(rivetconfigLST.size()) + ++adh_count : rivet_config_of(prop);
      int conn = 0, ref = 0;
      AitGetSpringConnNode(node, &conn);
      if (!AitGetRefNodeNum(node, conn, &ref)) {
        std::printf("Fail to define reference node for fastener.\n");
        return 0;
      }
      std::fprintf(fp, "%4d  %4d  %4d  130 / ", node, conn, ref);
      std::fprintf(fp, "%5d %5d %5d %5d %5d %5d ", 6 * c - 5, 6 * c - 4, 6 * c - 3, 6 * c - 2,
                   6 * c - 1, 6 * c);
      int t[6] = {};
      for (int i = 0; i < 6; ++i) AitGetSpringType(prop, i, &t[i]);
      std::fprintf(fp, "%1d %1d %1d %1d %1d %1d $ (T-1C)\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    }
  // Shell elements: triangles, then quadrilaterals and five-node elements.
  const std::vector<int> order = stags_order();
  for (int e : order) {
    int num = 0, conn[20];
    if (AitGetConnectivity(e, &num, conn) != 1) return 0;
    // The replacement must come before the connectivity is printed, and it also covers the fifth
    // node of a five-node element.
    STAGS_ReplaceConn(e, sets, num, x.free_nds.data(), x.master_nds.data(), x.crack_nds.data(),
                      x.scrk_nds.data(), conn);
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(e, &t);
    float ecc = 0.0f;
    if (AitElemEccentOpt(e)) AitElemRelativeEccent(e, &ecc);
    const int wall = wall_of_elem(e);
    Ait3DVect u{};
    AitGetElemUVec(e, &u);
    if (t == aitTRIANGLE) {
      std::fprintf(fp, "%4d %4d %4d         320, %3d, 0.0, %10.9e", conn[0], conn[1], conn[2],
                   wall, double(ecc));
      std::fprintf(fp, "  %d %d 1 $ (T-3A)\n", geom_flag, ep);
      std::fprintf(fp, "%10.9e %10.9e %10.9e  $ (T-3B)\n", double(u.x), double(u.y),
                   double(u.z));
      continue;
    }
    // Five-node elements are written as type 510 and other non-triangles as 410. The first four
    // nodes fit the common record, and the fifth goes into the T-4B record that only type 510 has.
    std::fprintf(fp, num == 5 ? "%4d %4d %4d %4d   510, %3d, 0.0, %10.9e"
                              : "%4d %4d %4d %4d   410, %3d, 0.0, %10.9e",
                 conn[0], conn[1], conn[2], conn[3], wall, double(ecc));
    std::fprintf(fp, "  %d %d 0 0 1 $ (T-4A)\n", geom_flag, ep);
    if (num == 5) std::fprintf(fp, "  0 0 0 %4d 0 $ (T-4B)\n", conn[4]);
    std::fprintf(fp, "%10.9e %10.9e %10.9e  $ (T-4C)\n", double(u.x), double(u.y), double(u.z));
  }
  // Loads.
  std::fprintf(fp, "Comment: Here follow loading info. for element units\n");
  const bool least_squares = run->rivet_pattern && run->rivet_ptn_opt == 2;
  if (least_squares) {
    int nls = 0;
    AitGetNumLeastSquare(&nls);
    std::fprintf(fp, "1, 0, 0, 0, 0, 0, %5d  $ (U-1)\n", nls);
  } else {
    std::fprintf(fp, "1, 0, 0  $ (U-1)\n");
  }
  // This count precedes the U-3 records, so a change to what write_loads emits needs the same
  // change in the three counters.
  std::fprintf(fp, "%d %4d, 0  $ (U-2)\n", load_system,
               STAGSNumNodeBCs() + STAGSNumEdgeLoads() + STAGSNumElemBCs());
  write_loads(fp, springs, order);
  if (least_squares) {
    std::vector<int> ring(64);
    auto write_ls = [&](int node, bool connected) {
      const size_t room = 3 * ait_elems_of_node(node).size() + 3;
      if (ring.size() < room) ring.resize(room);
      int n = 0;
      AitGetRivetPatternLeastSQNds(node, ring.data(), &n);
      // The announced length is 2n - 1 because each of the n ring nodes has one line and a
      // separator line stands between neighbours: 4 nodes give 4 + 3 = 7 lines.
      std::fprintf(fp, "%4d  1  %4d  0  1.0e3 $ (U-8a)\n", 2 * n - 1, node);
      for (int k = 0; k < n; ++k) {
        const int p = ring[size_t(k)];
        std::fprintf(fp, connected ? "1.0 1 0 0 %5d % 5d 0 $ (U-8b)\n"
                                   : "1.0 1 0 0 %5d %5d 0 $ (U-8b)\n",
                     p, p);
        if (k + 1 < n) std::fprintf(fp, "1.0 0 0 0  $ (U-8b)\n");
      }
    };
    for (int node : rivets) {
      write_ls(node, false);
      int conn = 0;
      AitGetSpringConnNode(node, &conn);
      // A connected node that is also a rivet is skipped, since the loop writes its ring itself.
      if (conn > 0 && !rivet_set.count(conn)) write_ls(conn, true);
    }
  }
  std::fprintf(fp, "0 0 0 0 0 0 0  $ (V-1), print no element unit data\n");
  // The equivalence file of a symmetric crack.
  if (sets->symcrack) {
    FILE* eq = nullptr;
    if (!OpenFile(model, "equiv.cplr", "w", &eq)) {
      std::printf("WARNING: Failed to write equivalent file for sym. crack.\n");
      return 0;
    }
    std::fprintf(eq, "%d\n", sets->num_scrk_vts);
    for (const ExtraNodes& e : x.scrk_nds) std::fprintf(eq, "%d  %d \n", e.master_num, e.node_num);
    // Buffered output may reach the disk only at the close, so its result is checked to catch a
    // failed write.
    const bool ok = std::fclose(eq) == 0;
    if (!ok) {
      std::printf("WARNING: Failed to write equivalent file for sym. crack.\n");
      return 0;
    }
  }
  // The stream's error flag stays set once a write has failed, so one test here covers the
  // preceding prints. Data still buffered is not covered until the caller flushes or closes fp.
  return std::ferror(fp) ? 0 : 1;
}
