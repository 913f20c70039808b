// Faces, edges and incidence of the finite-element export, its groups
// and crack-front regions, and the shell mesh of a shell model.
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Gbl/gbl_fem_mesh.h"
#include "Gbl/gbl_femio.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// ---------------------------------------------------------------------------
// Face and edge maps

const FemElemMaps maps_T4 = {4, {3, 3, 3, 3}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}},
                             6, 2, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}};
// In a quadratic solid face, corners and mid-side nodes alternate, so the corners stand at even
// positions. An edge lists its two ends and then its middle node. gbl_fem_define_incidence relies
// on both orders when it gathers corner vertices.
const FemElemMaps maps_T10 = {4, {6, 6, 6, 6},
                              {{0, 5, 4, 3, 2, 1}, {0, 1, 2, 7, 9, 6}, {2, 3, 4, 8, 9, 7}, {4, 5, 0, 6, 9, 8}},
                              6, 3, {{0, 2, 1}, {2, 4, 3}, {4, 0, 5}, {0, 9, 6}, {2, 9, 7}, {4, 9, 8}}};
const FemElemMaps maps_P5 = {5, {4, 3, 3, 3, 3}, {{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
                             8, 2, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}};
const FemElemMaps maps_P13 = {
    5,
    {8, 6, 6, 6, 6},
    {{0, 7, 6, 5, 4, 3, 2, 1}, {0, 1, 2, 9, 12, 8}, {2, 3, 4, 10, 12, 9}, {4, 5, 6, 11, 12, 10}, {6, 7, 0, 8, 12, 11}},
    8,
    3,
    {{0, 2, 1}, {2, 4, 3}, {4, 6, 5}, {6, 0, 7}, {0, 12, 8}, {2, 12, 9}, {4, 12, 10}, {6, 12, 11}}};
const FemElemMaps maps_W6 = {5, {3, 3, 4, 4, 4}, {{0, 1, 2}, {4, 3, 5}, {3, 0, 2, 5}, {4, 1, 0, 3}, {1, 4, 5, 2}},
                             9, 2, {{2, 0}, {0, 1}, {1, 2}, {5, 3}, {3, 4}, {4, 5}, {2, 5}, {0, 3}, {1, 4}}};
// Faces and edges come in the same order as in maps_W6, so a local number means the same side in
// both. Edge 0, for example, joins corners 2 and 0 there and nodes 4 and 0 here. The other linear
// and quadratic solid pairs agree in the same way.
const FemElemMaps maps_W15 = {5,
                              {6, 6, 8, 8, 8},
                              {{0, 1, 2, 3, 4, 5},
                               {11, 10, 9, 14, 13, 12},
                               {9, 6, 0, 5, 4, 8, 13, 14},
                               {2, 1, 0, 6, 9, 10, 11, 7},
                               {2, 7, 11, 12, 13, 8, 4, 3}},
                              9,
                              3,
                              {{4, 0, 5},
                               {0, 2, 1},
                               {2, 4, 3},
                               {13, 9, 14},
                               {9, 11, 10},
                               {11, 13, 12},
                               {4, 13, 8},
                               {0, 9, 6},
                               {2, 11, 7}}};
const FemElemMaps maps_B8 = {6,
                             {4, 4, 4, 4, 4, 4},
                             {{7, 4, 0, 3}, {2, 1, 5, 6}, {0, 1, 2, 3}, {3, 2, 6, 7}, {6, 5, 4, 7}, {4, 5, 1, 0}},
                             12,
                             2,
                             {{3, 0}, {3, 7}, {7, 4}, {0, 4}, {1, 2}, {2, 6}, {5, 6}, {1, 5}, {0, 1}, {2, 3}, {6, 7}, {4, 5}}};
const FemElemMaps maps_B20 = {6,
                              {8, 8, 8, 8, 8, 8},
                              {{18, 19, 12, 8, 0, 7, 6, 11},
                               {4, 3, 2, 9, 14, 15, 16, 10},
                               {6, 7, 0, 1, 2, 3, 4, 5},
                               {6, 5, 4, 10, 16, 17, 18, 11},
                               {16, 15, 14, 13, 12, 19, 18, 17},
                               {12, 13, 14, 9, 2, 1, 0, 8}},
                              12,
                              3,
                              {{6, 0, 7},
                               {6, 18, 11},
                               {18, 12, 19},
                               {0, 12, 8},
                               {2, 4, 3},
                               {4, 16, 10},
                               {14, 16, 15},
                               {2, 14, 9},
                               {0, 2, 1},
                               {4, 6, 5},
                               {16, 18, 17},
                               {12, 14, 13}}};
const FemElemMaps maps_T3 = {1, {3}, {{0, 1, 2}}, 3, 2, {{0, 1}, {1, 2}, {2, 0}}};
const FemElemMaps maps_Q4 = {1, {4}, {{0, 1, 2, 3}}, 4, 2, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}};
// For quadratic shells the face lists only the corners, while the edges carry the mid-side nodes.
// Such a face record therefore has 3 or 4 nodes, and mid-side nodes are not linked to it.
const FemElemMaps maps_T6 = {1, {3}, {{0, 2, 4}}, 3, 3, {{0, 2, 1}, {2, 4, 3}, {4, 0, 5}}};
const FemElemMaps maps_Q8 = {1, {4}, {{0, 2, 4, 6}}, 4, 3, {{0, 2, 1}, {2, 4, 3}, {4, 6, 5}, {6, 0, 7}}};

}  // namespace

// The type numbers of solids and shells overlap: 10 is the 20-node brick when solid is set and the
// 3-node triangle otherwise. The result points to a constant table that the caller must not free,
// and is null for a type without maps.
const FemElemMaps* gbl_fem_elem_maps(int type, int solid) {
  if (solid) {
    switch (type) {
      case 9: return &maps_B8;
      case 10: return &maps_B20;
      case 12: return &maps_W6;
      case 13: return &maps_W15;
      case 15: return &maps_P5;
      case 16: return &maps_P13;
      case 18: return &maps_T4;
      case 19: return &maps_T10;
      default: return nullptr;
    }
  }
  switch (type) {
    case 10: return &maps_T3;
    case 11: return &maps_Q4;
    case 5: return &maps_T6;
    case 6: return &maps_Q8;
    default: return nullptr;
  }
}

namespace {

// ---------------------------------------------------------------------------
// Incidence

template <class T>
void grow(T** table, int count, int* cap, int step) {
  // Makes room for one more record at index count; a single step is enough because it is called
  // before each append. The table may move, so references into it must be taken afterwards.
  if (count < *cap) return;
  *cap += step > 0 ? step : 1;
  *table = static_cast<T*>(utl_realloc(*table, static_cast<unsigned>(*cap) * sizeof(T)));
}

// Collects the faces and edges of the elements of one table: false when
// an element's type has no maps.
bool collect(const FemElem* elems, int count, int solid, int* face_cap, int* edge_cap, int step) {
  // Element node numbers index the node table of their own kind, so this choice must match the
  // element table passed in.
  const FemNode* nodes = solid ? global_nodes : shell_nodes;
  for (int e = 0; e < count; ++e) {
    const FemElem& el = elems[e];
    const FemElemMaps* m = gbl_fem_elem_maps(el.type, solid);
    // Records already added stay in the tables, and the caller still links them before it reports
    // failure.
    if (m == nullptr) return false;
    for (int k = 0; k < m->num_faces; ++k) {
      // A solid face is kept only when each of its nodes belongs to a mesh vertex or edge, which
      // drops faces with a node inside the volume. Shell faces are not tested.
      bool on_mesh = true;
      for (int i = 0; i < m->face_size[k] && solid; ++i)
        on_mesh = on_mesh && nodes[el.nodes[m->face_nodes[k][i]]].ent_id != -1;
      if (!on_mesh) continue;
      grow(&face_table, num_faces, face_cap, step);
      FemFace& f = face_table[num_faces];
      // Memory gained by growing is not zeroed, so the record is cleared before its fields are
      // set. Pointers such as mesh_face and parent stay null until a match is found.
      std::memset(&f, 0, sizeof f);
      f.index = num_faces++;
      f.num_nodes = m->face_size[k];
      for (int i = 0; i < f.num_nodes; ++i) f.nodes[i] = el.nodes[m->face_nodes[k][i]];
      // Records are not merged across elements: a face met from two elements yields two records,
      // each with one use.
      f.num_uses = 1;
      f.elem = e;
      f.local_face = solid ? k : 0;
      f.parent_type = -1;
      f.bc_num = -1;
      f.solid = solid;
    }
    for (int k = 0; k < m->num_edges; ++k) {
      // The test looks at the nodes only. An edge that cuts through the volume between two surface
      // vertices can pass too; it then finds no entry in the mesh edge table and keeps a null
      // mesh_edge.
      bool on_mesh = true;
      for (int i = 0; i < m->edge_size && solid; ++i) on_mesh = on_mesh && nodes[el.nodes[m->edges[k][i]]].ent_id != -1;
      if (!on_mesh) continue;
      grow(&edge_table, num_edges, edge_cap, step);
      FemEdge& d = edge_table[num_edges];
      std::memset(&d, 0, sizeof d);
      d.index = num_edges++;
      d.num_nodes = m->edge_size;
      for (int i = 0; i < d.num_nodes; ++i) d.nodes[i] = el.nodes[m->edges[k][i]];
      d.num_uses = 1;
      // The use is the pair of element index and local edge number. The element index counts
      // within the solid or the shell table, as the solid flag tells.
      d.uses[0][0] = e;
      d.uses[0][1] = k;
      d.parent_type = -1;
      d.bc_num = -1;
      d.solid = solid;
    }
  }
  return true;
}

// The mesh vertex id of a corner node with a mesh vertex, else -1.
int corner_vertex(const FemNode& n) { return n.kind == 0 && n.ent != nullptr ? n.ent_id : -1; }

}  // namespace

// Node and element tables must be filled beforehand, as must the vertex hash tables if mesh faces
// and edges are to be found. With no elements it gives 0 and allocates nothing. An element type
// without maps also gives 0, but the records collected up to then stay linked.
int gbl_fem_define_incidence() {
  if (num_elems <= 0 && num_shell_elems <= 0) return 0;
  int face_cap = num_elems + num_shell_elems, edge_cap = face_cap;
  face_table = static_cast<FemFace*>(utl_calloc(static_cast<unsigned>(face_cap), sizeof(FemFace)));
  edge_table = static_cast<FemEdge*>(utl_calloc(static_cast<unsigned>(edge_cap), sizeof(FemEdge)));
  num_faces = num_edges = 0;
  // The tables grow by a step proportional to what they hold, so filling
  // them stays linear.
  bool ok = collect(elem_table, num_elems, 1, &face_cap, &edge_cap, num_elems > 0 ? num_elems : 1);
  // Shell records follow the solid ones in the shared face and edge tables. They are skipped
  // altogether when the solid pass fails.
  if (ok) ok = collect(shell_elems, num_shell_elems, 0, &face_cap, &edge_cap, num_shell_elems > 0 ? num_shell_elems : 1);

  // Mesh faces and their parents.
  if (face_parent_hash == nullptr) face_parent_hash = NewHashFaceParentTable();
  for (int i = 0; i < num_faces; ++i) {
    FemFace& f = face_table[i];
    const FemNode* nodes = f.solid ? global_nodes : shell_nodes;
    int ids[4], n = 0;
    bool all = true;
    // Steps over mid-side nodes: a 6-node face reads positions 0, 2, 4 and an 8-node face 0, 2, 4,
    // 6. Faces of 3 or 4 nodes consist of corners only.
    const int step = f.num_nodes <= 4 ? 1 : 2;
    for (int k = 0; k < f.num_nodes && n < 4; k += step) {
      ids[n] = corner_vertex(nodes[f.nodes[k]]);
      all = all && ids[n] != -1;
      ++n;
    }
    // The lookup sorts ids in place. That array is local, so the node order of the face record is
    // not disturbed. One corner without a mesh vertex rules the lookup out.
    void* mf = all && face_vts_hash != nullptr && (n == 3 || n == 4) ? HashFaceVtsRetrieve(face_vts_hash, n, ids) : nullptr;
    if (mf == nullptr) continue;
    f.mesh_face = static_cast<Face*>(mf);
    sasTopEntity top{};
    // The type is preset to -1, so a call that finds no parent and leaves the struct alone can be
    // recognised below.
    top.type = static_cast<Desc_type>(-1);
    sas_GetMshFaceParentEntity(f.mesh_face, 0, &top);
    if (top.type == static_cast<Desc_type>(-1) || top.top.f == nullptr) continue;
    f.parent_type = top.type;
    f.parent = top.top.f;
    // The table keeps the first index for a key. If faces 4 and 9 have the same parent, the parent
    // leads to face 4.
    HashFaceParentInsert(face_parent_hash, top.top.f->cnt, i);
  }
  // Mesh edges and their parents.
  for (int i = 0; i < num_edges; ++i) {
    FemEdge& d = edge_table[i];
    const FemNode* nodes = d.solid ? global_nodes : shell_nodes;
    // The two ends stand first in linear and quadratic edges alike, so the middle node plays no
    // part in the lookup.
    int a = corner_vertex(nodes[d.nodes[0]]), b = corner_vertex(nodes[d.nodes[1]]);
    if (a == -1 || b == -1 || edge_vts_hash == nullptr) continue;
    auto* me = static_cast<Edge*>(HashEdgeVtsRetrieve(edge_vts_hash, a, b));
    if (me == nullptr) continue;
    d.mesh_edge = me;
    sasTopEntity top{};
    top.type = static_cast<Desc_type>(-1);
    sas_GetMshEdgeParentEntity(me, 0, &top);
    if (top.type == static_cast<Desc_type>(-1) || top.top.e == nullptr) continue;
    d.parent_type = top.type;
    d.parent = top.top.e;
  }
  // Incidence lists.
  for (int e = 0; e < num_elems; ++e)
    for (int j = 0; j < elem_table[e].num_nodes; ++j) gbl_fem_node_add_elem(&global_nodes[elem_table[e].nodes[j]], e, j);
  for (int e = 0; e < num_shell_elems; ++e)
    for (int j = 0; j < shell_elems[e].num_nodes; ++j)
      gbl_fem_node_add_elem(&shell_nodes[shell_elems[e].nodes[j]], e, j);
  // Solid and shell edges share one table but refer to separate node arrays. The flag must pick
  // the array, since the same number names different nodes in the two.
  for (int i = 0; i < num_edges; ++i) {
    FemNode* nodes = edge_table[i].solid ? global_nodes : shell_nodes;
    for (int k = 0; k < edge_table[i].num_nodes; ++k) gbl_fem_node_add_edge(&nodes[edge_table[i].nodes[k]], i);
  }
  for (int i = 0; i < num_faces; ++i) {
    FemNode* nodes = face_table[i].solid ? global_nodes : shell_nodes;
    for (int k = 0; k < face_table[i].num_nodes; ++k) gbl_fem_node_add_face(&nodes[face_table[i].nodes[k]], i);
  }
  return ok ? 1 : 0;
}

namespace {

// ---------------------------------------------------------------------------
// Groups

// Every face, edge or vertex of the current model, in walking order.
template <class T, class F>
void each(T* head, T* T::*next, F f) {
  // Serves closed rings and null-terminated lists alike, stopping at null or on return to the
  // head. The link is read after f has run, so f must not unlink or free the element it is given.
  if (head == nullptr) return;
  T* x = head;
  do {
    f(x);
    x = x->*next;
  } while (x != nullptr && x != head);
}

// A mesh face with its vertices and edges (a face of more than 4
// vertices alone). False for a face of more than 4 vertices.
bool add_face_closure(Face* f, HashPtrTable ft, HashPtrTable et, HashPtrTable vt) {
  // Neighbouring faces share vertices and edges. The table refuses a key it already holds, so each
  // entity is entered and counted once.
  HashPtrInsert(ft, f->cnt, f);
  int nv = 0;
  red_g_nvf(f, &nv);
  if (nv > 4) return false;
  Vertex* vs[4] = {};
  red_g_vflist(f, vs, nv);
  for (int i = 0; i < nv; ++i)
    if (vs[i] != nullptr) HashPtrInsert(vt, vs[i]->cnt, vs[i]);
  // A null edge table leaves the edges out. At most 4 are fetched, the size of the local array.
  if (et != nullptr) {
    int ne = 0;
    red_g_nef(f, &ne);
    if (ne > 4) ne = 4;
    Edge* es[4] = {};
    red_g_eflist(f, es, ne);
    for (int i = 0; i < ne; ++i)
      if (es[i] != nullptr) HashPtrInsert(et, es[i]->cnt, es[i]);
  }
  return true;
}

// The geometry-level parent of a mesh entity of the given kind, null when
// it is of another kind.
template <class T>
void* parent_of(T* x, Desc_type want, void (*get)(T*, int, sasTopEntity*)) {
  sasTopEntity top{};
  top.type = static_cast<Desc_type>(-1);
  get(x, 0, &top);
  // Only a parent of the wanted kind counts. A mesh vertex lying on a geometry edge, for instance,
  // gives null when VERTEX is asked for. The pointer comes back untyped, for comparison with group
  // members or a cast.
  return top.type == want ? top.top.v : nullptr;
}

// The crack objects of type 1, 2 or 3.
std::vector<OdcObject> solid_cracks() {
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  // Slots count from 1 and are turned into crack numbers before the lookup. A slot that gives no
  // object is skipped.
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject obj = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &obj) || obj == 0) continue;
    OdcReturnVal t = OdcSendMsg(obj, "typeOf");
    if (t >= 1 && t <= 3) out.push_back(obj);
  }
  return out;
}

// The number after the last "_" of a crack's name, 0 when there is none.
int crack_number(OdcObject obj) {
  const char* name = OdcPtrResult<const char>(OdcSendMsg(obj, "nameOf"));
  int k = 0;
  // The last underscore counts, so a name ending in "_a_12" gives 12. A name without a number and
  // one ending in "_0" both give 0.
  const char* us = name != nullptr ? std::strrchr(name, '_') : nullptr;
  if (us == nullptr || std::sscanf(us + 1, "%d", &k) != 1) return 0;
  return k;
}

// cur_num equals the number of distinct entries here, because repeated keys do not raise it and
// nothing is deleted from these tables.
void set_count(FemGroup* g) {
  g->num_vt = g->vt_table->cur_num;
  g->num_et = g->et_table->cur_num;
  g->num_ft = g->ft_table->cur_num;
  g->num_rg = g->rg_table->cur_num;
}

// The sub-domain regions that border a crack front and carry a volume mesh.
void crack_front_regions() {
  std::vector<Region*> found;
  std::vector<int> numbers;
  for (Region* r : gbl_fem_sdm_regions()) {
    OdcObject crk = 0;
    // A lambda cannot break out of each, so this flag makes the remaining shells, face uses and
    // loops return at once after the first match.
    bool hit = false;
    each<Shell>(r->rs_ptr, &Shell::rs_next, [&](Shell* s) {
      // downptr tells what dwn holds, so it is checked before dwn is read as face uses.
      if (hit || s->downptr != FACEUSE) return;
      each<Faceuse>(s->dwn.sfu_ptr, &Faceuse::sfu_next, [&](Faceuse* fu) {
        if (hit) return;
        each<Loopuse>(fu->fulu_ptr, &Loopuse::fulu_next, [&](Loopuse* lu) {
          if (hit || lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return;
          Edgeuse* head = lu->dwn.lueu_ptr;
          Edgeuse* eu = head;
          do {
            auto* ge = static_cast<Edge*>(parent_of<Edge>(eu->eue_ptr, EDGE, sas_GetSdmEdgeParentEntity));
            // Both tests are needed: the parent edge must be classed as crack front, and its crack
            // object must be found. The number of that crack is recorded for the region later.
            if (ge != nullptr && sas_GetDCedge(ge) == eFrntBdry && sas_GetCrkGeoEdge(ge, &crk)) {
              hit = true;
              break;
            }
            eu = eu->fwd.lueu_cw;
          } while (eu != nullptr && eu != head);
        });
      });
    });
    if (!hit) continue;
    mshMesh3dHandle h = nullptr;
    // The mesh is looked up by the region's domain number. A negative number or an empty handle
    // means no volume mesh, and the region is dropped even though it touches a crack front.
    int num = static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)));
    if (num < 0 || !gas_GetMSH(num, &h) || h == nullptr) continue;
    found.push_back(r);
    // Filled in step with found, so entry i of both result arrays describes the same region.
    numbers.push_back(crk != 0 ? crack_number(crk) : 0);
  }
  num_grp_reg = static_cast<int>(found.size());
  // With no matching region the two arrays are not allocated, so readers have to go by the count.
  if (num_grp_reg == 0) return;
  grp_reg = static_cast<Region**>(utl_calloc(static_cast<unsigned>(num_grp_reg), sizeof(Region*)));
  crk_num_reg = static_cast<int*>(utl_calloc(static_cast<unsigned>(num_grp_reg), sizeof(int)));
  for (int i = 0; i < num_grp_reg; ++i) {
    grp_reg[i] = found[static_cast<size_t>(i)];
    crk_num_reg[i] = numbers[static_cast<size_t>(i)];
  }
}

}  // namespace

int gbl_fem_define_groups() {
  int ngroups = 0, ncracks = 0;
  gas_GetNumGroup(&ngroups);
  gas_GetNumCRKs(&ncracks);
  if (ngroups <= 0 && ncracks <= 0) return 1;
  // One slot more than the model has groups, for the crack group added at the end.
  group = static_cast<FemGroup*>(utl_calloc(static_cast<unsigned>(ngroups + 1), sizeof(FemGroup)));
  num_groups = 0;
  // The mesh model is made current for the walks and the caller's model is restored before the
  // crack-front regions are sought.
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model* msh = nullptr;
  red_getcurrmodel(&msh);
  // Stands in when there is no mesh model. Its lists are null, so the walks do nothing, while
  // groups still get their names, tables and region members.
  static Model empty{};
  if (msh == nullptr) msh = &empty;
  int num = -1;
  if (ngroups > 0) gas_GetFirstGroup(&num);
  for (int gi = 0; gi < ngroups; ++gi) {
    // The iterator takes the previous number from num and replaces it. This step must therefore
    // run before the slot is filled, also after a group that could not be read.
    if (gi > 0) gas_GetNextGroup(&num);
    FemGroup& g = group[num_groups++];
    g.vt_table = NewHashPtrTable();
    g.et_table = NewHashPtrTable();
    g.ft_table = NewHashPtrTable();
    g.rg_table = NewHashPtrTable();
    gasGroup rec{};
    // A group that cannot be read still takes its slot, with an empty name and four empty tables,
    // so that later code finds valid tables in it.
    if (!gas_GetGroup(num, &rec) || rec.handle == nullptr) {
      set_count(&g);
      continue;
    }
    std::snprintf(g.name, sizeof g.name, "%s", rec.name);
    const groupHandle& h = *rec.handle;
    if (h.num_face > 0) {
      // A group lists geometry entities, but what is exported is the mesh on them. The set makes
      // the test quick for each mesh face, whatever the size of the group.
      std::unordered_set<void*> faces(h.faces, h.faces + h.num_face);
      each<Face>(msh->mf_ptr, &Face::f_next, [&](Face* f) {
        void* p = parent_of<Face>(f, FACE, sas_GetMshFaceParentEntity);
        if (p != nullptr && faces.count(p) != 0) add_face_closure(f, g.ft_table, g.et_table, g.vt_table);
      });
    }
    if (h.num_edge > 0) {
      std::unordered_set<void*> edges(h.edges, h.edges + h.num_edge);
      each<Edge>(msh->me_ptr, &Edge::e_next, [&](Edge* e) {
        void* p = parent_of<Edge>(e, EDGE, sas_GetMshEdgeParentEntity);
        if (p == nullptr || edges.count(p) == 0) return;
        // The edge brings its two end vertices into the group, so its nodes are covered even when
        // the group names no vertices.
        HashPtrInsert(g.et_table, e->cnt, e);
        Vertex *a = nullptr, *b = nullptr;
        red_g_ve(e, &a, &b);
        if (a != nullptr) HashPtrInsert(g.vt_table, a->cnt, a);
        if (b != nullptr) HashPtrInsert(g.vt_table, b->cnt, b);
      });
    }
    if (h.num_vert > 0) {
      std::unordered_set<void*> verts(h.verts, h.verts + h.num_vert);
      each<Vertex>(msh->mv_ptr, &Vertex::v_next, [&](Vertex* v) {
        void* p = parent_of<Vertex>(v, VERTEX, sas_GetMshVtParentEntity);
        if (p != nullptr && verts.count(p) != 0) HashPtrInsert(g.vt_table, v->cnt, v);
      });
    }
    // Regions are entered as the group gives them, with no search through the mesh model.
    for (int i = 0; i < h.num_reg; ++i)
      if (h.regions[i] != nullptr) HashPtrInsert(g.rg_table, h.regions[i]->cnt, h.regions[i]);
    set_count(&g);
  }
  // "crack_nodes": the mesh faces of the cracks.
  FemGroup& c = group[num_groups++];
  // This group is made even when no crack qualifies, and is then empty. With two model groups it
  // has index 2 and num_groups ends at 3.
  std::strcpy(c.name, "crack_nodes");
  c.vt_table = NewHashPtrTable();
  c.et_table = NewHashPtrTable();
  c.ft_table = NewHashPtrTable();
  c.rg_table = NewHashPtrTable();
  for (OdcObject crk : solid_cracks())
    each<Face>(msh->mf_ptr, &Face::f_next, [&](Face* f) {
      auto* p = static_cast<Face*>(parent_of<Face>(f, FACE, sas_GetMshFaceParentEntity));
      // A face that belongs to several cracks is entered once, since all cracks fill the same
      // tables.
      if (p != nullptr && sas_FaceIsPartOfCrkObj(p, crk)) add_face_closure(f, c.ft_table, c.et_table, c.vt_table);
    });
  set_count(&c);
  redPopModel();
  crack_front_regions();
  return 1;
}

namespace {

// ---------------------------------------------------------------------------
// Shell mesh

// A region is marked outside when the first face use of its first shell
// faces outward.
bool marked_outside(Region* r) {
  return r != nullptr && r->rs_ptr != nullptr && r->rs_ptr->downptr == FACEUSE && r->rs_ptr->dwn.sfu_ptr != nullptr &&
         r->rs_ptr->dwn.sfu_ptr->orientation == OUTSIDE;
}

// The region on the side of a face use, reached through its shell; null when any link is absent.
Region* side_of(Faceuse* fu) { return fu != nullptr && fu->fus_ptr != nullptr ? fu->fus_ptr->sr_ptr : nullptr; }

// The loop use of a shell face: on the side of the second region, or of
// the first when the second is marked outside and the first is not; the
// shell region's side when neither use lies there.
Loopuse* shell_face_loop(Face* f, Region* r1, Region* r2, Region* shell_region) {
  Faceuse* a = f->ffu_ptr;
  Faceuse* b = a != nullptr ? a->fufu_mate_ptr : nullptr;
  // With r2 marked outside and r1 not, the wanted side is r1. In the other three combinations,
  // including both marked, it is r2. The side matters because the order of the loop fixes the node
  // order, and so the orientation, of the shell element.
  Region* want = (marked_outside(r2) && !marked_outside(r1)) ? r1 : r2;
  Faceuse* pick = side_of(a) == want ? a : side_of(b) == want ? b : nullptr;
  if (pick == nullptr) pick = side_of(a) == shell_region ? a : b;
  // Only the first loop of the face use is taken.
  return pick != nullptr ? pick->fulu_ptr : nullptr;
}

// A node as gathered from the mesh model: num is its node number, id the cnt of its mesh entity,
// and kind 0 for a vertex or 1 for an edge. ent points to that entity and is used later to find
// the parent.
struct ShellEntry {
  int num, id, kind;
  float xyz[3];
  void* ent;
};

// The unit normal of a geometry face at a point: the triad at the point,
// or at the face's parameter centre when the point cannot be put on it.
void face_normal_at(Face* geo, const float xyz[3], float n[3]) {
  sgCoordSys triad{};
  // The call works on a copy, so the caller's coordinates cannot change.
  float pt[3] = {xyz[0], xyz[1], xyz[2]};
  if (!sgUnitTriadAtPt(geo, pt, &triad)) {
    GeoSurfPar par{};
    sgParCenter(geo, &par);
    sgUnitTriadAtPar(geo, &par, &triad);
  }
  n[0] = triad.n3.x;
  n[1] = triad.n3.y;
  n[2] = triad.n3.z;
}

}  // namespace

// Can be called when there are no groups and more than once, since it resets the pointer and the
// count. The group definition calls it first, so that a second run does not leak the earlier
// lists.
void gbl_fem_release_shell_node_groups() {
  if (shell_node_group != nullptr) {
    for (int g = 0; g < num_shell_node_groups; ++g) {
      if (shell_node_group[g].nodes != nullptr) utl_free(shell_node_group[g].nodes);
      if (shell_node_group[g].normals != nullptr) utl_free(shell_node_group[g].normals);
    }
    utl_free(shell_node_group);
  }
  shell_node_group = nullptr;
  num_shell_node_groups = 0;
}

namespace {

// Appends a node with its normal unless the group holds it; the lists grow
// by 200.
void shell_group_add(FemShellNodeGroup* g, int node, const float n[3]) {
  // A node shared by several faces keeps the normal of the first face that added it. The scan is
  // linear in the size of the group.
  for (int i = 0; i < g->num; ++i)
    if (g->nodes[i] == node) return;
  // Both lists grow together, from 200 nodes and 600 floats to 400 and 1200. The normal of entry i
  // occupies floats 3i to 3i + 2.
  if (g->num == g->max) {
    g->max += 200;
    g->nodes = static_cast<int*>(utl_realloc(g->nodes, static_cast<unsigned>(g->max) * sizeof(int)));
    g->normals = static_cast<float*>(utl_realloc(g->normals, static_cast<unsigned>(g->max) * 3 * sizeof(float)));
  }
  g->nodes[g->num] = node;
  for (int k = 0; k < 3; ++k) g->normals[3 * g->num + k] = n[k];
  ++g->num;
}

// The crack node groups of the shell mesh: per crack of type 1 to 3, the
// nodes of the mesh faces on its geometry faces (vertices, then, when
// quadratic, edges), each once, with the face's normal at the node. The
// mesh model is current.
void define_shell_node_groups(Model* msh, bool quad) {
  gbl_fem_release_shell_node_groups();
  const std::vector<OdcObject> cracks = solid_cracks();
  if (cracks.empty()) return;
  shell_node_group =
      static_cast<FemShellNodeGroup*>(utl_calloc(static_cast<unsigned>(cracks.size()), sizeof(FemShellNodeGroup)));
  num_shell_node_groups = static_cast<int>(cracks.size());
  for (size_t c = 0; c < cracks.size(); ++c) {
    FemShellNodeGroup& g = shell_node_group[c];
    // A crack number of 0, which also stands for a name without a number, becomes "crack_nodes_1".
    std::snprintf(g.name, sizeof g.name, "crack_nodes_%d", crack_number(cracks[c]) + 1);
    g.kind = 0;
    g.max = 200;
    g.nodes = static_cast<int*>(utl_calloc(200, sizeof(int)));
    g.normals = static_cast<float*>(utl_calloc(600, sizeof(float)));
    // A face of more than 4 vertices ends the walk for this crack only. Nodes gathered before it
    // remain in the group.
    bool stop = false;
    each<Face>(msh->mf_ptr, &Face::f_next, [&](Face* f) {
      if (stop) return;
      auto* geo = static_cast<Face*>(parent_of<Face>(f, FACE, sas_GetMshFaceParentEntity));
      if (geo == nullptr || !sas_FaceIsPartOfCrkObj(geo, cracks[c])) return;
      int nv = 0;
      red_g_nvf(f, &nv);
      if (nv > 4) {
        stop = true;
        return;
      }
      Vertex* vs[4] = {};
      red_g_vflist(f, vs, nv);
      float xyz[3], n[3];
      for (int i = 0; i < nv; ++i) {
        if (vs[i] == nullptr) continue;
        sas_vertex(GET_XYZ, sas_w(vs[i]->a_ptr), sas_w(xyz));
        // The normal comes from the geometry face and not from the flat mesh face, so on a curved
        // crack it varies from node to node.
        face_normal_at(geo, xyz, n);
        shell_group_add(&g, static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(vs[i]->a_ptr))), n);
      }
      if (!quad) return;
      int ne = 0;
      red_g_nef(f, &ne);
      if (ne > 4) ne = 4;
      Edge* es[4] = {};
      red_g_eflist(f, es, ne);
      for (int i = 0; i < ne; ++i) {
        if (es[i] == nullptr) continue;
        // The middle node is placed at the edge's own mid-side coordinates, which need not be
        // halfway between its ends.
        sas_msh_edge(GET_MIDSIDE_COORD, sas_w(es[i]->a_ptr), sas_w(xyz));
        face_normal_at(geo, xyz, n);
        shell_group_add(&g, static_cast<int>(sas_msh_edge(GET_NODE_NUM, sas_w(es[i]->a_ptr))), n);
      }
    });
  }
}

}  // namespace

// Needs exactly one sub-domain region without a volume mesh, which is taken as the shell. vt_hash
// and et_hash should be filled before the call, since the nodes get their entities from them.
// Returns 0 when no shell mesh can be built.
int gbl_fem_define_shellmesh(int mode, int node_count, int face_count) {
  (void)face_count;
  const bool quad = mode == 1 || mode == 3;
  Region* shell = nullptr;
  int unmeshed = 0;
  for (Region* r : gbl_fem_sdm_regions()) {
    mshMesh3dHandle h = nullptr;
    int num = static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)));
    if (num >= 0 && gas_GetMSH(num, &h) && h != nullptr) continue;
    ++unmeshed;
    shell = r;
  }
  // Neither zero nor several unmeshed regions will do, as shell would then be null or merely the
  // last one found.
  if (unmeshed != 1) return 0;
  // Follows the region through two intermediate models to its mesh region. Each step starts from
  // the result of the one before, so a null anywhere ends the chain.
  auto* srg = reinterpret_cast<Region*>(sas_sdm_region(GET_D_S_PTR, sas_w(shell->a_ptr)));
  auto* sdv = srg != nullptr ? reinterpret_cast<Region*>(sas_srg_region(GET_S_V_PTR, sas_w(srg->a_ptr))) : nullptr;
  auto* mreg = sdv != nullptr ? reinterpret_cast<Region*>(sas_sdv_region(GET_V_M_PTR, sas_w(sdv->a_ptr))) : nullptr;
  if (mreg == nullptr) return 0;
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model* msh = nullptr;
  red_getcurrmodel(&msh);
  if (msh == nullptr) {
    redPopModel();
    return 0;
  }
  // The first region of the mesh model is taken as the outer one.
  Region* outer = msh->mr_ptr;
  std::vector<ShellEntry> nodes;
  each<Vertex>(msh->mv_ptr, &Vertex::v_next, [&](Vertex* v) {
    ShellEntry e{static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))), v->cnt, 0, {0, 0, 0}, v};
    sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(e.xyz));
    nodes.push_back(e);
  });
  // Mid-side nodes are collected for quadratic shells only, after all vertices.
  if (quad)
    each<Edge>(msh->me_ptr, &Edge::e_next, [&](Edge* ed) {
      ShellEntry e{static_cast<int>(sas_msh_edge(GET_NODE_NUM, sas_w(ed->a_ptr))), ed->cnt, 1, {0, 0, 0}, ed};
      sas_msh_edge(GET_MIDSIDE_COORD, sas_w(ed->a_ptr), sas_w(e.xyz));
      nodes.push_back(e);
    });
  std::vector<std::vector<int>> faces;
  each<Face>(msh->mf_ptr, &Face::f_next, [&](Face* f) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    auto bounds = [&](Region* r) { return r == outer || (r != nullptr && red_chk_reg_is_crk(r)); };
    // Keeps faces with the shell's mesh region on one side and the outer region or a crack region
    // on the other. A face between the shell and an ordinary region is left out.
    if (!((r1 == mreg && bounds(r2)) || (r2 == mreg && bounds(r1)))) return;
    Loopuse* lu = shell_face_loop(f, r1, r2, mreg);
    std::vector<int> vts, eds;
    if (lu != nullptr && lu->downptr == EDGEUSE && lu->dwn.lueu_ptr != nullptr) {
      Edgeuse* head = lu->dwn.lueu_ptr;
      Edgeuse* eu = head;
      do {
        Vertex* v = eu->euvu_ptr != nullptr ? eu->euvu_ptr->vuv_ptr : nullptr;
        // Vertex and edge are taken from the same edge use, so entry i of both lists belongs
        // together and edge i can be placed right after vertex i.
        if (v != nullptr) vts.push_back(static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))));
        if (eu->eue_ptr != nullptr) eds.push_back(static_cast<int>(sas_msh_edge(GET_NODE_NUM, sas_w(eu->eue_ptr->a_ptr))));
        eu = eu->fwd.lueu_cw;
      } while (eu != nullptr && eu != head);
    }
    if (eds.size() < vts.size()) std::printf("gbl_femio_shell_mesh: error in mesh\n");
    std::vector<int> el;
    for (size_t i = 0; i < vts.size(); ++i) {
      el.push_back(vts[i]);
      // The nodes alternate as v0, e0, v1, e1, the order the quadratic shell maps expect. If the
      // edge list is shorter, node number 0 fills the gap and the element keeps its length.
      if (quad) el.push_back(i < eds.size() ? eds[i] : 0);
    }
    faces.push_back(el);
  });
  // This must come before the model is popped, because it walks the mesh model as the current one.
  if (!nodes.empty() && !faces.empty()) define_shell_node_groups(msh, quad);
  redPopModel();
  if (nodes.empty() || faces.empty()) return 0;

  // Node numbers serve directly as indices, so the array has count + 1 slots. With a count of 8 it
  // accepts numbers 0 to 8 and the test in the loop drops higher ones.
  const int count = node_count > 0 ? node_count : static_cast<int>(nodes.size());
  shell_nodes = static_cast<FemNode*>(utl_calloc(static_cast<unsigned>(count + 1), sizeof(FemNode)));
  num_shell_nodes = 0;
  for (const ShellEntry& e : nodes) {
    if (e.num < 0 || e.num > count) continue;
    FemNode& n = shell_nodes[e.num];
    n.index = e.num;
    n.num_inst = 1;
    n.x = e.xyz[0];
    n.y = e.xyz[1];
    n.z = e.xyz[2];
    n.kind = e.kind;
    n.ent_id = e.id;
    // The entity comes from the hash tables by id and can be null when the id is not in them.
    // corner_vertex then reports no vertex, and the faces around the node find no mesh face.
    n.ent = e.kind == 0 ? HashPtrRetrieve(vt_hash, e.id) : HashPtrRetrieve(et_hash, e.id);
    n.parent_type = -1;
    n.bc_num = -1;
    sasTopEntity top{};
    // Preset as in the incidence pass, so that an untouched struct reads as no parent.
    top.type = static_cast<Desc_type>(-1);
    if (e.kind == 0) sas_GetMshVtParentEntity(static_cast<Vertex*>(e.ent), 0, &top);
    else sas_GetMshEdgeParentEntity(static_cast<Edge*>(e.ent), 0, &top);
    if (top.type != static_cast<Desc_type>(-1) && top.top.v != nullptr) {
      n.parent_type = top.type;
      n.parent = top.top.v;
    }
    // This is the highest number used plus one, not the number of nodes: numbers 1 to 8 give 9.
    // Slots of unused numbers stay zeroed.
    if (e.num + 1 > num_shell_nodes) num_shell_nodes = e.num + 1;
  }
  shell_elems = static_cast<FemElem*>(utl_calloc(static_cast<unsigned>(faces.size() + 1), sizeof(FemElem)));
  num_shell_elems = 0;
  for (const std::vector<int>& el : faces) {
    FemElem& s = shell_elems[num_shell_elems++];
    const int n = static_cast<int>(el.size()) > 20 ? 20 : static_cast<int>(el.size());
    // The type follows from the node count and must match the shell cases of gbl_fem_elem_maps: 3
    // gives 10, 4 gives 11, 6 gives 5 and 8 gives 6. Any other count gives 0, which has no maps
    // and makes gbl_fem_define_incidence return 0.
    s.type = n == 3 ? 10 : n == 4 ? 11 : n == 6 ? 5 : n == 8 ? 6 : 0;
    s.msh_num = 1;
    s.num_nodes = n;
    for (int i = 0; i < n; ++i) s.nodes[i] = el[static_cast<size_t>(i)];
  }
  return 1;
}
