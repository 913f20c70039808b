// The analysis model tables: build, numbering, crack records, initial
// values and reset.
#include "Ait/ait_tables.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Gas/gas.h"
#include "Geo/kdtree.h"
#include "Gbl/gbl_messages.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Numbering is 1-based and entry 0 stays unused. The layers of one vertex or edge fill consecutive
// entries, and the mesh entity itself stores only the number of its layer 0, so layer i is found
// at that number plus i.
aitNodeMapping* node_table = nullptr;
namespace ait {
// Also 1-based, with the layers of one face in consecutive entries. The face stores the number of
// its first element, which is the one for layer 0.
aitElemMapping* elem_table = nullptr;
}
using ait::elem_table;
// The loops that release ait_elems and the response arrays run up to the node and element counts,
// so those arrays have to be released before the counts change. ait_Reset keeps that order.
int ait_num_nodes = 0;
int ait_num_elements = 0;
// The value 1 gives each mesh edge its own mid-side nodes; with other values only vertices are
// numbered. AitInitialize reads it from the program state before numbering starts.
int interp_order = 0;
// Becomes 1 as soon as one vertex lies on a parent with connected layers.
int global_conn_opt = 0;
// Counted per element, not per face: a triangular face with three layers adds 3 to num_tris.
int num_tris = 0, num_quads = 0;
int num_bricks = 0, num_wedges = 0, num_pyrs = 0, num_tets = 0;
elcHandle* aitElc = nullptr;
elcNodeInfo* ait_nodes = nullptr;
elcElemInfo* ait_elems = nullptr;
elcNodeResp* ait_node_resp = nullptr;
int* ait_node_resp_code = nullptr;
int ait_num_node_resp = 0;
elcElemResp* ait_elem_resp = nullptr;
int* ait_elem_resp_code = nullptr;
int ait_num_elem_resp = 0;
aitCrkElemHandle aitCrkElem = {0, nullptr};
elcHandle* initial_values = nullptr;
int initial_values_exist = 0;
// The mode of the last successful AitInitialize. When the tables are still valid, it decides
// whether the response arrays have to be created.
int prev_mode = 0;

// ---------------------------------------------------------------------------
// Helpers

AitMeshModelGuard::AitMeshModelGuard() {
  // The current model is pushed before the switch and popped by the destructor, so early returns
  // inside a guarded scope also restore the caller's model.
  redPushModel();
  red_setmodel(MSH_MODEL);
}

AitMeshModelGuard::~AitMeshModelGuard() { redPopModel(); }

namespace {
constexpr int kGeoLevel = 0;

// The allocator complains about null; the tables are often empty.
void ait_free(void* p) {
  if (p != nullptr) utl_free(p);
}

// The program state; the topology's dispatcher is the program's once it
// is initialised.
int state(int message, intptr_t a1 = 0) { return red_kalvcurr(message, a1, 0); }

// The text is dropped when the program has installed no message callback.
void message(int level, const char* text) {
  if (uikglobal.gbl_message != nullptr) uikglobal.gbl_message(level, text);
}
}  // namespace

sasTopEntity ait_vertex_parent(Vertex* v) {
  sasTopEntity t{};
  // Preset so that a lookup that leaves t untouched yields MODEL, which a test for FACE then
  // rejects.
  t.type = MODEL;
  sas_GetMshVtParentEntity(v, kGeoLevel, &t);
  return t;
}

sasTopEntity ait_edge_parent(Edge* e) {
  sasTopEntity t{};
  t.type = MODEL;
  sas_GetMshEdgeParentEntity(e, kGeoLevel, &t);
  return t;
}

sasTopEntity ait_face_parent(Face* f) {
  sasTopEntity t{};
  t.type = MODEL;
  sas_GetMshFaceParentEntity(f, kGeoLevel, &t);
  return t;
}

// The number kept on the vertex is that of its layer 0; the other layers are reached by counting
// up in node_table.
int ait_get_vertex_node(Vertex* v) { return int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))); }
void ait_set_vertex_node(Vertex* v, int n) { sas_msh_vertex(SET_NODE_NUM, sas_w(v->a_ptr), n); }
int ait_get_edge_node(Edge* e) { return int(sas_msh_edge(GET_NODE_NUM, sas_w(e->a_ptr))); }
void ait_set_edge_node(Edge* e, int n) { sas_msh_edge(SET_NODE_NUM, sas_w(e->a_ptr), n); }
int ait_get_face_type(Face* f) { return int(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr))); }

namespace {
void set_face_elem(Face* f, int n) { sas_msh_face(SET_BEMELEM_NUM, sas_w(f->a_ptr), n); }
int get_face_elem(Face* f) { return int(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr))); }
void set_face_type(Face* f, int t) { sas_msh_face(SET_M_F_TYPE, sas_w(f->a_ptr), t); }
void set_midside(Edge* e, bool on) {
  sas_msh_edge(on ? SET_MIDSIDE_ME : CLR_MIDSIDE_ME, sas_w(e->a_ptr));
}

// Number of layers of the geometric property of a geometry face.
int face_gp_layers(Face* geo) {
  int gp = int(sas_geo_face(GET_GPNUM, sas_w(geo->a_ptr)));
  return gas_GetGPNumLayers(gp);
}

float parent_eccent(sasTopEntity parent, int layer) {
  float e = 0.0f;
  EccentOfParent(parent, layer, &e);
  return e;
}

// Fills the node table entries of one mesh vertex from number first; the
// number after them, or 0 when the layer count fails.
int fill_vertex_entries(Vertex* v, int first, bool* connected) {
  // The vertex takes the block's first number, which AitCoreNodeNum later returns for each of its
  // layers.
  ait_set_vertex_node(v, first);
  sasTopEntity parent = ait_vertex_parent(v);
  int n = first;
  if (AitCheckParentConnect(parent)) {
    *connected = true;
    int nl = 1;
    if (!NumLayersOfParent(parent, &nl)) return 0;
    std::vector<float> ecc(static_cast<size_t>(nl));
    std::vector<int> order(static_cast<size_t>(nl));
    for (int i = 0; i < nl; ++i, ++n) {
      aitNodeMapping& t = node_table[n];
      // Cleared before filling because AitResetNodeTable writes over entries that described
      // another vertex, whose rivet fields must not remain.
      t = aitNodeMapping{};
      t.top.v = v;
      t.type = VERTEX;
      t.num_layers = nl;
      t.layer_num = i;
      t.eccent = parent_eccent(parent, i);
      ecc[size_t(i)] = t.eccent;
      order[size_t(i)] = i;
    }
    // Afterwards order lists the layers from the highest eccentricity to the lowest. With first =
    // 10 and eccentricities 0.1, 0.3, -0.2 it becomes 1, 0, 2: node 11 has node 10 below it, and
    // node 10 has node 12. The lowest layer, node 12, gets no link because the loop stops one
    // short.
    Ait_Pick_Sort(nl, ecc.data(), order.data());
    for (int h = 0; h + 1 < nl; ++h) {
      const int k = order[size_t(h)];
      aitNodeMapping& w = node_table[first + k];
      // Code 1 remains when no link is made. Option 1 links the node to the one below only where a
      // rivet location matches, giving code 2 and the rivet's property number. Option 2 links it
      // in any case with code 3, and a matching rivet turns that into 2.
      w.rivet_opt = 1;
      int opt = 0;
      AitGetParentConnOpt(parent, k, &opt);
      // An absolute table number, not a layer index, so it holds only while the block stays at
      // first. Moving a vertex means filling its entries again.
      const int below = first + order[size_t(h + 1)];
      int gp = 0;
      if (opt == 1) {
        if (AitMatchRivetLoc(parent, k, v, &gp)) {
          w.rivet_opt = 2;
          w.rivet_node = below;
          w.rivet_gp_num = gp;
        }
      } else if (opt == 2) {
        w.rivet_opt = 3;
        w.rivet_node = below;
        if (AitMatchRivetLoc(parent, k, v, &gp)) {
          w.rivet_opt = 2;
          w.rivet_gp_num = gp;
        }
      }
    }
    return n;
  }
  // Without connected layers the vertex gets a single node, placed at the eccentricity of layer 0.
  aitNodeMapping& t = node_table[n];
  t = aitNodeMapping{};
  t.top.v = v;
  t.type = VERTEX;
  t.num_layers = 1;
  t.layer_num = 0;
  t.eccent = parent_eccent(parent, 0);
  return n + 1;
}

// The layer count of an entity's nodes: the parent's when it has
// connected layers, else 1; 0 when the count fails.
int node_layers(sasTopEntity parent) {
  if (!AitCheckParentConnect(parent)) return 1;
  int nl = 1;
  return NumLayersOfParent(parent, &nl) ? nl : 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Sorting and small queries

void Ait_Pick_Sort(int n, float* value, int* value_index) {
  // Insertion sort into descending order that moves value_index along with value. The strict
  // comparison leaves equal values in their incoming order, so layers of the same eccentricity
  // stay in layer order.
  for (int j = 1; j < n; ++j) {
    const float a = value[j];
    const int b = value_index[j];
    int i = j - 1;
    while (i >= 0 && value[i] < a) {
      value[i + 1] = value[i];
      value_index[i + 1] = value_index[i];
      --i;
    }
    value[i + 1] = a;
    value_index[i + 1] = b;
  }
}

int aitMidsideNode(int ait_node) { return node_table[ait_node].type == EDGE ? 1 : 0; }

Edge* MshEdge(aitEdge ait_edge) {
  // A mid-side node belongs to exactly one mesh edge, so either end being one settles the answer
  // without a search.
  if (aitMidsideNode(ait_edge.nd0)) return node_table[ait_edge.nd0].top.e;
  if (aitMidsideNode(ait_edge.nd1)) return node_table[ait_edge.nd1].top.e;
  Vertex* v0 = node_table[ait_edge.nd0].top.v;
  Vertex* v1 = node_table[ait_edge.nd1].top.v;
  AitMeshModelGuard guard;
  Edge* first = nullptr;
  red_g_ev(v0, FIRST, &first);
  // Walks the edges around v0 and accepts one that ends at v1 in either direction. The walk ends
  // when it comes back to the first edge or runs out; two vertices not joined by an edge give
  // null.
  for (Edge* e = first; e != nullptr;) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if ((a == v0 && b == v1) || (a == v1 && b == v0)) return e;
    red_g_ev(v0, NEXT, &e);
    if (e == first) break;
  }
  return nullptr;
}

int AitCoreNodeNum(int ait_node_num) {
  // Takes any layer's node back to the number stored on its mesh entity: for a vertex with three
  // layers numbered 10 to 12, all three answer 10.
  const aitNodeMapping& t = node_table[ait_node_num];
  return t.type == VERTEX ? ait_get_vertex_node(t.top.v) : ait_get_edge_node(t.top.e);
}

int AitCoreElemNum(int ait_elem_num) {
  const aitElemMapping& t = elem_table[ait_elem_num];
  // A solid element is its own core element, while a shell element answers with its face's first
  // element, whatever its layer. Any other entry type gives 0.
  if (t.type == REGION) return ait_elem_num;
  if (t.type == FACE) return get_face_elem(t.top.f);
  return 0;
}

int AitCheckValidMesh() {
  AitMeshModelGuard guard;
  // One face without a recognised element type makes the whole mesh invalid (3). A mesh with no
  // faces passes as valid (2).
  bool ok = true;
  ait_walk<Face>(FACE, [&](Face* f) {
    Mesh_f_type code = RED_NO_ELEMENT;
    red_chk_bemface(f, &code);
    if (code == RED_NO_ELEMENT) ok = false;
  });
  return ok ? 2 : 3;
}

void AitSetGblAnalParams(int order, int gbl_analtype) {
  state(SET_INTERP_ORDER, order);
  // The order travels by value but the analysis type by address, here and in AitGetGblAnalParams.
  state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&gbl_analtype));
}

void AitGetGblAnalParams(int* order, int* gbl_analtype) {
  *order = state(GET_INTERP_ORDER);
  state(GET_ANALTYPE, reinterpret_cast<intptr_t>(gbl_analtype));
}

// ---------------------------------------------------------------------------
// Initial values

namespace {
void discard_initial_values() {
  // The tables own the stored model: it is released here, on replacement or on reset, and callers
  // must not free it themselves.
  if (initial_values != nullptr) mrpFreeRep(initial_values);
  initial_values = nullptr;
  initial_values_exist = 0;
}
}  // namespace

int AitSetInitialValues(elcHandle* model_mrp) {
  // Setting the same handle again must not release it, or the pointer stored next would refer to
  // freed memory.
  if (initial_values != model_mrp) discard_initial_values();
  initial_values = model_mrp;
  initial_values_exist = 1;
  return 1;
}

int AitGetInitialValues(elcHandle** model_mrp) {
  // On 0 the caller's pointer is left unchanged. On 1 it receives the stored handle, which the
  // tables still own.
  if (!initial_values_exist) return 0;
  *model_mrp = initial_values;
  return 1;
}

// ---------------------------------------------------------------------------
// Numbering

int AitResetNodeTable(Vertex* vt, int cur_node) {
  // Moves a vertex by writing its layer entries afresh from cur_node on. Whatever stood there is
  // lost, so the vertex that held those numbers has to be placed elsewhere by the caller. The
  // connected flag is not needed, since the first pass has already recorded it.
  bool connected = false;
  return fill_vertex_entries(vt, cur_node, &connected) != 0 ? 1 : 0;
}

int AitDefineNodesTable() {
  AitMeshModelGuard guard;
  int count = 0;
  // The count sizes the table and has to include every layer of every node, because the fills
  // below advance by layers without comparing against it.
  if (!AitNumNodes(interp_order, &count)) {
    const char* text = "AitDefineNodesTable: Invalid num of nodes: return False\n";
    utl_echo("%s", text);
    message(UIK_MSG_INFO, text);
    return 0;
  }
  ait_num_nodes = count;
  ait_free(node_table);
  // One entry more than there are nodes, so that node numbers index the table directly.
  node_table = static_cast<aitNodeMapping*>(
      utl_calloc(unsigned(ait_num_nodes + 1), sizeof(aitNodeMapping)));
  global_conn_opt = 0;
  int n = 1;
  bool ok = true;
  ait_walk<Vertex>(VERTEX, [&](Vertex* v) {
    // The walk cannot be stopped from the callback, so after a failure the remaining visits do
    // nothing.
    if (!ok) return;
    bool connected = false;
    const int next = fill_vertex_entries(v, n, &connected);
    if (connected) global_conn_opt = 1;
    if (next == 0) ok = false;
    n = next;
  });
  if (!ok) return 0;
  ait_walk<Edge>(EDGE, [&](Edge* e) {
    if (!ok) return;
    // Marks left by an earlier build with mid-side nodes are cleared, and the edge uses up no
    // number.
    if (interp_order != 1) {
      set_midside(e, false);
      return;
    }
    // Edges continue from the number after the last vertex node, so all vertex nodes come before
    // all mid-side nodes.
    ait_set_edge_node(e, n);
    sasTopEntity parent = ait_edge_parent(e);
    const int nl = node_layers(parent);
    if (nl == 0) {
      ok = false;
      return;
    }
    const bool layered = AitCheckParentConnect(parent);
    for (int i = 0; i < nl; ++i, ++n) {
      aitNodeMapping& t = node_table[n];
      t = aitNodeMapping{};
      t.top.e = e;
      t.type = EDGE;
      t.num_layers = nl;
      t.layer_num = i;
      t.eccent = parent_eccent(parent, layered ? i : 0);
      set_midside(e, true);
    }
  });
  if (!ok) return 0;

  // On every crack the main-side vertex of a mate pair gets the larger
  // number of the pair.
  ait_walk<Vertex>(VERTEX, [&](Vertex* v) {
    // Acting only from the main side handles each pair once.
    if (!ok || !sas_VtHasMate(v) || !sas_vertex(TST_MAIN_CRKSIDE, sas_w(v->a_ptr))) return;
    Vertex* mate = sas_GetMateVt(v);
    if (mate == nullptr) return;
    const int a = ait_get_vertex_node(v), b = ait_get_vertex_node(mate);
    if (a < b) {
      // With the main vertex at 12 and its mate at 15, the main vertex is refilled at 15 and the
      // mate at 12. Refilling rather than exchanging entries keeps rivet_node correct, as it names
      // nodes inside the block.
      if (!AitResetNodeTable(v, b) || !AitResetNodeTable(mate, a)) ok = false;
    }
  });
  if (!ok) return 0;

  // Mid-side mates: every layer entry of both edges moves with its edge.
  if (interp_order == 1) {
    ait_walk<Edge>(EDGE, [&](Edge* e) {
      if (!sas_EdgeHasMate(e) || sas_GetDSedge(e) != sMain) return;
      Edge* mate = sas_GetMateEdge(e);
      if (mate == nullptr) return;
      const int a = ait_get_edge_node(e), b = ait_get_edge_node(mate);
      if (a >= b) return;
      const int na = node_table[a].num_layers, nb = node_table[b].num_layers;
      // Blocks of unequal length cannot trade places; such a pair keeps its
      // numbers.
      if (na != nb) return;
      // Edge entries get no rivet links in this build, so they can be exchanged as they are. With
      // a = 20, b = 30 and two layers, entries 20 and 30 trade places, then 21 and 31.
      ait_set_edge_node(e, b);
      ait_set_edge_node(mate, a);
      for (int i = 0; i < na; ++i) {
        // Entry a + i describes layer i of e and moves to b + i, and the
        // other way round.
        const aitNodeMapping ta = node_table[a + i];
        node_table[a + i] = node_table[b + i];
        node_table[b + i] = ta;
      }
    });
  }
  return 1;
}

void AitDefineElementsTable() {
  AitMeshModelGuard guard;
  ait_num_elements = AitNumElements();
  ait_free(elem_table);
  elem_table = static_cast<aitElemMapping*>(
      utl_calloc(unsigned(ait_num_elements + 1), sizeof(aitElemMapping)));
  num_tris = num_quads = 0;
  int n = 1;
  ait_walk<Face>(FACE, [&](Face* f) {
    // The face receives the number its first layer is about to take. If the first face has three
    // layers it stores 1 and fills elements 1 to 3, and the next face stores 4.
    set_face_elem(f, n);
    sasTopEntity parent = ait_face_parent(f);
    // A face whose parent is not a geometry face, or whose property has no layers, produces no
    // elements.
    if (parent.type != FACE) return;
    const int nl = face_gp_layers(parent.top.f);
    if (nl <= 0) return;
    Mesh_f_type code = RED_NO_ELEMENT;
    red_chk_bemface(f, &code);
    // Chosen from the code as the mesh check reports it, before the replacement below changes it.
    // RED_QT5 counts as a quadrilateral.
    int* count = code == RED_T3 ? &num_tris : (code == RED_Q4 || code == RED_QT5) ? &num_quads
                                                                                 : nullptr;
    // With mid-side nodes the triangle is stored as type 4 and both quadrilateral kinds as type 5.
    if (interp_order == 1) {
      if (code == RED_T3) code = 4;
      if (code == RED_Q4 || code == RED_QT5) code = 5;
    }
    // The second condition keeps the writes inside the table should the faces carry more layers
    // than AitNumElements counted.
    for (int i = 0; i < nl && n <= ait_num_elements; ++i, ++n) {
      aitElemMapping& t = elem_table[n];
      t = aitElemMapping{};
      t.top.f = f;
      t.type = FACE;
      t.layer_num = i;
      t.eccent = parent_eccent(parent, i);
      if (count != nullptr) ++*count;
    }
    // AitDefineElements reads this type back from the face, so it depends on this pass having run.
    set_face_type(f, code);
  });
}

int AitDefineNodes() {
  AitMeshModelGuard guard;
  ait_free(ait_nodes);
  ait_nodes =
      static_cast<elcNodeInfo*>(utl_calloc(unsigned(ait_num_nodes + 1), sizeof(elcNodeInfo)));
  int n = 1;
  bool ok = true;
  // Gives coordinates to as many consecutive nodes as the entity has layers, in step with the
  // numbering in node_table. Connected layers each get their own discrete position; a single node
  // gets the plain one.
  auto place = [&](sasTopEntity parent) {
    const int nl = node_layers(parent);
    if (nl == 0) {
      ok = false;
      return;
    }
    const bool layered = AitCheckParentConnect(parent);
    for (int i = 0; i < nl && n <= ait_num_nodes; ++i, ++n) {
      Ait3DVect xyz{0.0f, 0.0f, 0.0f};
      ait_nodes[n].node_num = n;
      if (layered)
        AitGetDiscreteCoord(n, &xyz);
      else
        AitGetCoord(n, &xyz);
      ait_nodes[n].coords = {xyz.x, xyz.y, xyz.z};
    }
  };
  ait_walk<Vertex>(VERTEX, [&](Vertex* v) {
    if (ok) place(ait_vertex_parent(v));
  });
  // Edge nodes exist only for order 1, and they follow the vertices as they do in the node table.
  if (ok && interp_order == 1)
    ait_walk<Edge>(EDGE, [&](Edge* e) {
      if (ok) place(ait_edge_parent(e));
    });
  return ok ? 1 : 0;
}

namespace {
void free_elems() {
  // Entry 0 and entries that were never filled hold null from the zeroed allocation, which
  // ait_free accepts.
  if (ait_elems != nullptr)
    for (int i = 0; i <= ait_num_elements; ++i) ait_free(ait_elems[i].connectivity);
  ait_free(ait_elems);
  ait_elems = nullptr;
}
}  // namespace

void AitDefineElements() {
  free_elems();
  ait_elems =
      static_cast<elcElemInfo*>(utl_calloc(unsigned(ait_num_elements + 1), sizeof(elcElemInfo)));
  {
    AitMeshModelGuard guard;
    for (int n = 1; n <= ait_num_elements; ++n) {
      const aitElemMapping& t = elem_table[n];
      // Entries that are not shell faces stay zeroed, and their node count of 0 makes the box pass
      // skip them.
      if (t.type != FACE) continue;
      elcElemInfo& el = ait_elems[n];
      el.elem_num = n;
      el.elem_type = ait_get_face_type(t.top.f);
      // Twenty slots are the upper limit for what AitGetConnectivity may write for one element.
      el.connectivity = static_cast<int*>(utl_calloc(20, sizeof(int)));
      int num = 0;
      AitGetConnectivity(n, &num, el.connectivity);
      el.num_nodes = num;
    }
  }
  for (int n = 1; n <= ait_num_elements; ++n) {
    elcElemInfo& el = ait_elems[n];
    if (el.num_nodes <= 0) continue;
    // The box starts as the point of the first node and grows with the others, so ait_nodes must
    // already hold coordinates.
    const auto& c0 = ait_nodes[el.connectivity[0]].coords;
    el.max = el.min = c0;
    for (int k = 1; k < el.num_nodes; ++k) {
      const int nd = el.connectivity[k];
      // Numbers outside the node table do not contribute to the box.
      if (nd < 1 || nd > ait_num_nodes) continue;
      const auto& c = ait_nodes[nd].coords;
      el.max.x = std::max(el.max.x, c.x);
      el.max.y = std::max(el.max.y, c.y);
      el.max.z = std::max(el.max.z, c.z);
      el.min.x = std::min(el.min.x, c.x);
      el.min.y = std::min(el.min.y, c.y);
      el.min.z = std::min(el.min.z, c.z);
    }
    // The margin is a thousandth of the summed extents, applied on every side. A flat element
    // measuring 2 by 1 by 0 gets d = 0.003, so its box is 0.006 thick in z instead of having no
    // depth.
    const float d = 0.001f * ((el.max.x - el.min.x) + (el.max.y - el.min.y) + (el.max.z - el.min.z));
    el.max.x += d;
    el.max.y += d;
    el.max.z += d;
    el.min.x -= d;
    el.min.y -= d;
    el.min.z -= d;
  }

  // Crack records.
  ait_free(aitCrkElem.elem_info);
  aitCrkElem.num_elems = ait_num_elements;
  aitCrkElem.elem_info = static_cast<aitCrkElemInfo*>(
      utl_calloc(unsigned(ait_num_elements + 1), sizeof(aitCrkElemInfo)));
  AitMeshModelGuard guard;
  for (int i = 1; i <= ait_num_elements; ++i) {
    const aitElemMapping& t = elem_table[i];
    if (t.type != FACE) {
      utl_echo("Solid element not handled yet.\n");
      continue;
    }
    aitCrkElemInfo& c = aitCrkElem.elem_info[i];
    c.num = i;
    c.crk = 0;
    Face* f = t.top.f;
    if (sas_FaceHasMate(f)) {
      // Code 1 is the main side of a mated pair and 2 the opposite side; 3 below is a main-side
      // face without a mate, and 0 a face on no crack.
      c.crk = sas_GetDSface(f) == sMain ? 1 : 2;
      // The mate's layer-0 element is its face's first element.
      Face* mate = sas_GetMateFace(f);
      // Every layer stores the same mate number: if a face has elements 5 and 6 and its mate 9 and
      // 10, both records hold 9. This needs all faces numbered beforehand.
      c.mate = mate != nullptr ? get_face_elem(mate) : 0;
    } else if (sas_GetDSface(f) == sMain) {
      c.crk = 3;
    }
  }
}

// ---------------------------------------------------------------------------
// Responses and crack objects

namespace {
void free_responses() {
  if (ait_node_resp != nullptr)
    for (int i = 0; i <= ait_num_nodes; ++i) ait_free(ait_node_resp[i].resp_value);
  ait_free(ait_node_resp);
  ait_node_resp = nullptr;
  ait_free(ait_node_resp_code);
  ait_node_resp_code = nullptr;
  ait_num_node_resp = 0;
  if (ait_elem_resp != nullptr)
    for (int i = 0; i <= ait_num_elements; ++i) {
      elcElemResp& r = ait_elem_resp[i];
      if (r.resp_value != nullptr)
        for (int k = 0; k < r.num_nodes; ++k) ait_free(r.resp_value[k]);
      ait_free(r.resp_value);
    }
  ait_free(ait_elem_resp);
  ait_elem_resp = nullptr;
  ait_free(ait_elem_resp_code);
  ait_elem_resp_code = nullptr;
  ait_num_elem_resp = 0;
}

void publish_responses() {
  // The handle holds only copies of these pointers and lengths, so it has to be refreshed whenever
  // the arrays are replaced or released.
  if (aitElc == nullptr) return;
  aitElc->node_resp = ait_node_resp;
  aitElc->num_fvs_per_node = ait_num_node_resp;
  aitElc->node_resp_code = ait_node_resp_code;
  aitElc->elem_resp = ait_elem_resp;
  aitElc->num_fvs_per_elem = ait_num_elem_resp;
  aitElc->elem_resp_code = ait_elem_resp_code;
}
}  // namespace

int AitInitEquilState() {
  free_responses();
  ait_node_resp =
      static_cast<elcNodeResp*>(utl_calloc(unsigned(ait_num_nodes + 1), sizeof(elcNodeResp)));
  ait_num_node_resp = AitGetLengthNodeFvals();
  // At least one slot is allocated even when the response length is 0, here and in the value
  // arrays below.
  ait_node_resp_code =
      static_cast<int*>(utl_calloc(unsigned(ait_num_node_resp > 0 ? ait_num_node_resp : 1),
                                   sizeof(int)));
  AitDefineNodeRespCode();
  for (int n = 1; n <= ait_num_nodes; ++n) {
    // Node and element records are consulted when they exist; otherwise the table index serves as
    // the number.
    ait_node_resp[n].node_num = ait_nodes != nullptr ? ait_nodes[n].node_num : n;
    ait_node_resp[n].resp_value = static_cast<float*>(
        utl_calloc(unsigned(ait_num_node_resp > 0 ? ait_num_node_resp : 1), sizeof(float)));
  }
  ait_elem_resp =
      static_cast<elcElemResp*>(utl_calloc(unsigned(ait_num_elements + 1), sizeof(elcElemResp)));
  ait_num_elem_resp = AitGetLengthElemFvals();
  ait_elem_resp_code =
      static_cast<int*>(utl_calloc(unsigned(ait_num_elem_resp > 0 ? ait_num_elem_resp : 1),
                                   sizeof(int)));
  AitDefineElemRespCode();
  for (int n = 1; n <= ait_num_elements; ++n) {
    elcElemResp& r = ait_elem_resp[n];
    r.elem_num = ait_elems != nullptr ? ait_elems[n].elem_num : n;
    r.num_nodes = ait_elems != nullptr ? ait_elems[n].num_nodes : 0;
    // An element without nodes keeps a null resp_value, which free_responses expects.
    if (r.num_nodes <= 0) continue;
    r.resp_value = static_cast<float**>(utl_calloc(unsigned(r.num_nodes), sizeof(float*)));
    for (int k = 0; k < r.num_nodes; ++k)
      r.resp_value[k] = static_cast<float*>(
          utl_calloc(unsigned(ait_num_elem_resp > 0 ? ait_num_elem_resp : 1), sizeof(float)));
  }
  if (aitElc != nullptr) {
    aitElc->hash_created = 0;
    aitElc->kdtree_created = 0;
  }
  publish_responses();
  return 1;
}

void InitCrkObjData() {
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    // Slots are mapped to crack numbers first, and a slot without a crack object is passed over.
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk) || crk == 0) continue;
    const auto type = int(OdcSendMsg(crk, "typeOf"));
    // Only crack types 1 to 4 receive the three set-up messages.
    if (type < 1 || type > 4) continue;
    OdcSendMsg(crk, "setCrackArea");
    OdcSendMsg(crk, "setCrackTolerance");
    OdcSendMsg(crk, "setMeshCdPoints");
  }
}

// ---------------------------------------------------------------------------
// Build and reset

void ait_Reset() {
  ait_QueryIndexReset();
  if (aitElc != nullptr) {
    // The tree is reachable only through the handle, so it goes before the handle does.
    if (aitElc->kdtree != nullptr) kdtree_free(aitElc->kdtree);
    // The node, element and response arrays are released through the globals. The handle merely
    // points at them and must not release them a second time.
    ait_free(ait_nodes);
    ait_nodes = nullptr;
    free_elems();
    free_responses();
    ait_free(aitElc);
    aitElc = nullptr;
  }
  ait_num_nodes = ait_num_elements = 0;
  // The mapping tables do not depend on the handle, so they are released even when none exists.
  ait_free(node_table);
  node_table = nullptr;
  ait_free(elem_table);
  elem_table = nullptr;
  ait_free(aitCrkElem.elem_info);
  aitCrkElem = {0, nullptr};
  // A rebuild that starts with an existing handle passes through here, so stored initial values do
  // not outlive it.
  discard_initial_values();
  num_tris = num_quads = 0;
  global_conn_opt = 0;
}

AitStatus AitInitialize(aitMode mode) {
  // Valid tables are kept as they are. Only the response arrays are added, when the previous mode
  // was 0 and the caller now asks for aitSET.
  if (state(TST_AIT_VALID) == 1) {
    if (prev_mode == 0 && mode == aitSET) {
      if (!AitInitEquilState()) return AIT_INVALID;
    }
    prev_mode = mode;
    return AIT_OK;
  }
  interp_order = state(GET_INTERP_ORDER);
  // Checked before anything is released, so an invalid mesh leaves the existing tables in place.
  if (AitCheckValidMesh() == 3) {
    utl_echo("AitInitialize:  Invalid mesh, False returned.\n");
    message(UIK_MSG_CAUTION, "AitInitialize:  Invalid mesh, False returned.");
    return AIT_INVALID;
  }
  // Also clears what a failed build left behind, since the handle is created before the steps that
  // can fail.
  if (aitElc != nullptr) ait_Reset();
  aitElc = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  if (!AitDefineNodesTable()) {
    message(UIK_MSG_INFO, "AitInitialize:  Failed defining node tables.\n");
    return AIT_INVALID;
  }
  AitDefineElementsTable();
  if (!AitDefineNodes()) {
    message(UIK_MSG_INFO, "AitInitialize:  Invalid node number, False returned.\n");
    return AIT_INVALID;
  }
  // Comes after both tables and the node coordinates: connectivity is looked up per table entry,
  // and the bounding boxes need ait_nodes.
  AitDefineElements();
  if (mode == aitSET) {
    // The response arrays copy node counts from ait_elems, so they can only be created once the
    // elements are defined.
    if (!AitInitEquilState()) return AIT_INVALID;
    InitCrkObjData();
  } else if (mode == aitGET) {
    free_responses();
  }
  aitElc->num_nodes = ait_num_nodes;
  aitElc->node_info = ait_nodes;
  aitElc->num_elems = ait_num_elements;
  aitElc->elem_info = ait_elems;
  publish_responses();
  // Set last, so that a build which returned early is attempted again on the next call.
  state(SET_AIT_VALID);
  prev_mode = mode;
  return AIT_OK;
}

// ---------------------------------------------------------------------------
// Renumbering

void AitReorderShellElements() {}
