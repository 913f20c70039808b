// Nodes and elements of the finite-element export: the nodes of the
// separate volume meshes merged into one table, the mid-side nodes of
// quadratic elements, and the elements in the export's node order with
// the quarter points of crack-front wedges.
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// ---------------------------------------------------------------------------
// Element tables

// The element edges of each corner count, in the order mid-side nodes are
// made: pairs of corners.
const int mid_mapT4[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int mid_mapP5[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
const int mid_mapW6[9][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}};
const int mid_mapB8[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                              {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};

// Node order of the quadratic elements: a corner index, or kMid + the
// number of the element edge whose mid-side node goes there.
constexpr int kMid = 100;
const int order_T10[10] = {0, kMid + 0, 1, kMid + 1, 2, kMid + 2, kMid + 3, kMid + 4, kMid + 5, 3};
const int order_P13[13] = {0,        kMid + 0, 1,        kMid + 1, 2,        kMid + 2, 3,
                           kMid + 3, kMid + 4, kMid + 5, kMid + 6, kMid + 7, 4};
const int order_W15[15] = {0,        kMid + 0, 1, kMid + 1, 2, kMid + 2, kMid + 3, kMid + 4,
                           kMid + 5, 3,        kMid + 6, 4, kMid + 7, 5, kMid + 8};
const int order_B20[20] = {0,        kMid + 0, 1,        kMid + 1, 2,        kMid + 2, 3,
                           kMid + 3, kMid + 4, kMid + 5, kMid + 6, kMid + 7, 4,        kMid + 8,
                           5,        kMid + 9, 6,        kMid + 10, 7,       kMid + 11};

// The volume meshers number a brick or a wedge so that its bottom face
// runs counterclockwise seen from its top; the element classes the other
// way round (their first face runs counterclockwise seen from outside).
// Element corner i is mesh corner class_corner[i]: the bottom and the top
// turned about corner 0, so that the elements keep a positive Jacobian in
// the classes' coordinates. Tetrahedra (the first three corners
// counterclockwise seen from the fourth) and the tetrahedral mesher's
// pyramids (the base counterclockwise seen from outside) are handed over
// as they are.
const int class_corner_T4[4] = {0, 1, 2, 3};
const int class_corner_P5[5] = {0, 1, 2, 3, 4};
const int class_corner_W6[6] = {0, 2, 1, 3, 5, 4};
const int class_corner_B8[8] = {0, 3, 2, 1, 4, 7, 6, 5};

struct Shape {
  int corners;
  int num_mid;
  const int (*mid)[2];
  int linear_type, quad_type;
  const int* order;
  const int* class_corner;
};

const Shape* shape_of(int corners) {
  static const Shape shapes[] = {{4, 6, mid_mapT4, 18, 19, order_T10, class_corner_T4},
                                 {5, 8, mid_mapP5, 15, 16, order_P13, class_corner_P5},
                                 {6, 9, mid_mapW6, 12, 13, order_W15, class_corner_W6},
                                 {8, 12, mid_mapB8, 9, 10, order_B20, class_corner_B8}};
  for (const Shape& s : shapes)
    if (s.corners == corners) return &s;
  return nullptr;
}

// New orders of a crack-front wedge that bring its front edge to the
// positions (4, 13): new position i takes old position perm[i].
const int wedge_turn_2_11[15] = {4, 5, 0, 1, 2, 3, 8, 6, 7, 13, 14, 9, 10, 11, 12};
const int wedge_turn_0_9[15] = {2, 3, 4, 5, 0, 1, 7, 8, 6, 11, 12, 13, 14, 9, 10};
// Positions of the six corners in a W15.
const int wedge_corner_pos[6] = {0, 2, 4, 9, 11, 13};

// ---------------------------------------------------------------------------
// Transient node lists

struct FemMeshNode {
  int msh, local;
  float x, y, z;
  int vt_id;
  Vertex* vt;
};

struct FemMidsideNode {
  int msh, a, b;
  float x, y, z;
  int et_id;
  Edge* et;
};

// A region and its volume mesh.
struct RegionMesh {
  Region* region;
  int num;
  mshMesh3dHandle mesh;  // null when the region has none
};

int femdomain(Region* r) { return static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr))); }

std::vector<RegionMesh> region_meshes() {
  std::vector<RegionMesh> out;
  for (Region* r : gbl_fem_sdm_regions()) {
    RegionMesh rm{r, femdomain(r), nullptr};
    mshMesh3dHandle h = nullptr;
    if (rm.num >= 0 && gas_GetMSH(rm.num, &h) && h != nullptr) rm.mesh = h;
    out.push_back(rm);
  }
  return out;
}

void no_mesh(const char* message, Region* r) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, message);
  utl_echo("%s %d\n", message, r->cnt);
}

// The mesh model's edges under their vertex pairs and faces of 3 or 4
// vertices under their vertex sets.
void hash_mesh_entities() {
  if (edge_vts_hash == nullptr) edge_vts_hash = NewHashEdgeVtsTable();
  if (face_vts_hash == nullptr) face_vts_hash = NewHashFaceVtsTable();
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m != nullptr && m->me_ptr != nullptr) {
    Edge* e = m->me_ptr;
    do {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      if (a != nullptr && b != nullptr) HashEdgeVtsInsert(edge_vts_hash, a->cnt, b->cnt, e);
      e = e->e_next;
    } while (e != nullptr && e != m->me_ptr);
  }
  if (m != nullptr && m->mf_ptr != nullptr) {
    Face* f = m->mf_ptr;
    do {
      int n = 0;
      red_g_nvf(f, &n);
      if (n != 3 && n != 4) break;
      Vertex* vs[4] = {};
      red_g_vflist(f, vs, n);
      int ids[4];
      for (int i = 0; i < n; ++i) ids[i] = vs[i] != nullptr ? vs[i]->cnt : -1;
      HashFaceVtsInsert(face_vts_hash, n, ids, f);
      f = f->f_next;
    } while (f != nullptr && f != m->mf_ptr);
  }
  redPopModel();
}

void set_parent(FemNode* nd, const sasTopEntity& top, bool found) {
  if (!found) {
    nd->parent_type = -1;
    nd->parent = nullptr;
    return;
  }
  nd->parent_type = top.type;
  nd->parent = top.top.v;
}

bool holds(HashPtrTable t, int key) { return t != nullptr && key != -1 && HashPtrRetrieve(t, key) != nullptr; }

// Appends to a node set of the given capacity, growing it when full.
void set_append(FemIndexList* set, int* cap, int node) {
  if (set->num >= *cap) {
    int grown = *cap > 0 ? 2 * *cap : 8;
    set->list = static_cast<int*>(utl_realloc(set->list, static_cast<unsigned>(grown) * sizeof(int)));
    *cap = grown;
  }
  set->list[set->num++] = node;
}

FemNode* new_node(int g) {
  FemNode* nd = &global_nodes[g];
  std::memset(nd, 0, sizeof *nd);
  nd->index = g;
  nd->ent_id = -1;
  nd->parent_type = -1;
  nd->bc_num = -1;
  return nd;
}

}  // namespace

int gbl_fem_define_nodes(int mode, int shell_flag, int node_count) {
  (void)node_count;
  const bool quad = mode == 1 || mode == 3;
  if (node_cnt_hash == nullptr) node_cnt_hash = NewHashGlobalCntTable();
  if (midnode_cnt_hash == nullptr) midnode_cnt_hash = NewHashGlobalCntTable();

  // 1. Counts.
  std::vector<RegionMesh> regions = region_meshes();
  long total = num_shell_nodes;
  int meshed = 0;
  mesh_max_node = 0;
  num_mesh = 0;
  for (const RegionMesh& rm : regions) {
    if (rm.mesh == nullptr) {
      no_mesh("No volume mesh in region", rm.region);
      if (!shell_flag) return 0;
      continue;
    }
    ++meshed;
    total += rm.mesh->num_nodes;
    if (rm.mesh->num_nodes > mesh_max_node) mesh_max_node = rm.mesh->num_nodes;
    if (rm.num + 1 > num_mesh) num_mesh = rm.num + 1;
  }
  if (meshed == 0 && !shell_flag) return 0;

  // 2. Every node of every mesh.
  const long slots = static_cast<long>(num_mesh) * mesh_max_node;
  local_global_node = static_cast<int*>(utl_malloc(static_cast<unsigned>((slots > 0 ? slots : 1) * sizeof(int))));
  for (long i = 0; i < slots; ++i) local_global_node[i] = -1;
  std::vector<FemMeshNode> node_vert_list;
  node_vert_list.reserve(static_cast<size_t>(total));
  if (local_node_hash == nullptr) local_node_hash = NewHashNodeTable();
  for (const RegionMesh& rm : regions) {
    if (rm.mesh == nullptr) {
      no_mesh("No mesh in region", rm.region);
      if (!shell_flag) break;
      continue;
    }
    for (int l = 0; l < rm.mesh->num_nodes; ++l) {
      const _mshMesh3dPt& p = rm.mesh->coo_nodes[l];
      int pos = HashNodeInsert(local_node_hash, rm.num, l);
      if (pos != static_cast<int>(node_vert_list.size())) continue;  // (mesh, node) seen before
      Vertex* v = p.vt_cnt != -1 ? static_cast<Vertex*>(HashPtrRetrieve(vt_hash, p.vt_cnt)) : nullptr;
      node_vert_list.push_back({rm.num, l, p.x, p.y, p.z, p.vt_cnt, v});
    }
  }

  // 3. Mesh edges and faces by their vertices.
  hash_mesh_entities();

  // 4. The element edges (mid-side nodes).
  std::vector<FemMidsideNode> node_edge_list;
  if (quad) {
    // Counting walk: the element edges of all elements.
    long edges = 0;
    for (const RegionMesh& rm : regions) {
      if (rm.mesh == nullptr) {
        no_mesh("No mesh in region", rm.region);
        if (!shell_flag) break;
        continue;
      }
      for (int k = 0; k < rm.mesh->num_elems; ++k) {
        const Shape* s = shape_of(rm.mesh->con_elems[k].num_nodes);
        edges += s != nullptr ? s->num_mid : 0;
      }
    }
    node_edge_list.reserve(static_cast<size_t>(edges / 10 + 1));
    if (local_midnode_hash == nullptr) local_midnode_hash = NewHashMidNodeTable();
    bool stop = false;
    for (const RegionMesh& rm : regions) {
      if (rm.mesh == nullptr) {
        no_mesh("No mesh in region", rm.region);
        if (!shell_flag) break;
        continue;
      }
      for (int k = 0; k < rm.mesh->num_elems && !stop; ++k) {
        const _mshEl3d& el = rm.mesh->con_elems[k];
        const Shape* s = shape_of(el.num_nodes);
        if (s == nullptr) {
          stop = true;
          break;
        }
        for (int q = 0; q < s->num_mid; ++q) {
          int la = el.vec_nodes[s->mid[q][0]], lb = el.vec_nodes[s->mid[q][1]];
          if (HashMidNodeRetrieve(local_midnode_hash, rm.num, la, lb) != -1) continue;
          const _mshMesh3dPt& pa = rm.mesh->coo_nodes[la];
          const _mshMesh3dPt& pb = rm.mesh->coo_nodes[lb];
          Edge* e = nullptr;
          if (pa.vt_cnt != -1 && pb.vt_cnt != -1)
            e = static_cast<Edge*>(HashEdgeVtsRetrieve(edge_vts_hash, pa.vt_cnt, pb.vt_cnt));
          HashMidNodeInsert(local_midnode_hash, rm.num, la, lb, 0);
          node_edge_list.push_back({rm.num, la, lb, 0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y),
                                    0.5f * (pa.z + pb.z), e != nullptr ? e->cnt : -1, e});
        }
      }
      if (stop) break;
    }
  }

  // 5. The node table and the node sets.
  const long all = total + static_cast<long>(node_edge_list.size());
  global_nodes = static_cast<FemNode*>(utl_calloc(static_cast<unsigned>(all > 0 ? all : 1), sizeof(FemNode)));
  num_global_nodes = 0;
  if (num_cohesive_surface > 0 && cohesive_nodes == nullptr) {
    cohesive_nodes = static_cast<FemCohesiveNodeSet*>(
        utl_calloc(static_cast<unsigned>(num_cohesive_surface), sizeof(FemCohesiveNodeSet)));
    num_cohesive_nodes = num_cohesive_surface;
    for (int s = 0; s < num_cohesive_surface; ++s) {
      FemCohesiveNodeSet& set = cohesive_nodes[s];
      std::memcpy(set.name, cohesive_surface[s].name, sizeof set.name);
      std::memcpy(set.normal, cohesive_surface[s].normal, sizeof set.normal);
      set.num = 0;
      set.max = 10 * (cohesive_surface[s].num_vt + cohesive_surface[s].num_et);
      if (set.max < 1) set.max = 1;
      set.nodes = static_cast<FemCohesiveNode*>(utl_calloc(static_cast<unsigned>(set.max), sizeof(FemCohesiveNode)));
    }
  }
  std::vector<int> group_cap;
  if (num_groups > 0 && node_group == nullptr) {
    node_group = static_cast<FemIndexList*>(utl_calloc(static_cast<unsigned>(num_groups), sizeof(FemIndexList)));
    num_node_groups = num_groups;
    group_cap.assign(static_cast<size_t>(num_groups), 0);
    for (int i = 0; i < num_groups; ++i) {
      const FemGroup& gr = group[i];
      if (gr.num_vt + gr.num_et <= 0) continue;
      std::memcpy(node_group[i].name, gr.name, sizeof node_group[i].name);
      node_group[i].kind = 0;
      group_cap[static_cast<size_t>(i)] = 2 * (gr.num_vt + gr.num_et);
      node_group[i].list =
          static_cast<int*>(utl_calloc(static_cast<unsigned>(group_cap[static_cast<size_t>(i)]), sizeof(int)));
    }
  } else {
    group_cap.assign(static_cast<size_t>(num_node_groups), 0);
    for (int i = 0; i < num_node_groups; ++i) group_cap[static_cast<size_t>(i)] = node_group[i].num;
  }

  // 6. The shell nodes come first.
  if (shell_flag) {
    for (int i = 0; i < num_shell_nodes; ++i) {
      const FemNode& sn = shell_nodes[i];
      int g = num_global_nodes++;
      FemNode* nd = new_node(g);
      nd->x = sn.x;
      nd->y = sn.y;
      nd->z = sn.z;
      nd->kind = sn.kind;
      nd->ent_id = sn.ent_id;
      nd->ent = sn.ent;
      nd->parent_type = sn.parent_type;
      nd->parent = sn.parent;
      gbl_fem_node_add_instance(nd, -1, -1, -1);
      if (sn.ent_id != -1)
        HashGlobalCntInsert(sn.kind == 0 ? node_cnt_hash : midnode_cnt_hash, sn.ent_id, g);
    }
  }

  // 7, 8. Corner nodes, then mid-side nodes: merged through their mesh
  // entity, split across cohesive surfaces.
  auto place = [&](int m, int a, int b, float x, float y, float z, int id, void* ent, int kind) -> int {
    HashGlobalCntTable cnt_hash = kind == 0 ? node_cnt_hash : midnode_cnt_hash;
    int mat = -1;
    gbl_fem_msh_mat(m, &mat);
    int cand = id != -1 ? HashGlobalCntRetrieve(cnt_hash, id) : -1;
    int coh = -1, partner = -1;
    if (cand != -1) {
      int holders = 0;
      for (int s = 0; s < num_cohesive_surface; ++s)
        if (holds(kind == 0 ? cohesive_surface[s].vt_table : cohesive_surface[s].et_table, id)) {
          ++holders;
          coh = s;
        }
      if (holders > 0) {
        partner = holders == 1 ? cand : -1;
        cand = -1;
      }
    }
    if (cand != -1) {
      gbl_fem_node_add_instance(&global_nodes[cand], m, a, b);
      return cand;
    }
    int g = num_global_nodes++;
    FemNode* nd = new_node(g);
    gbl_fem_node_add_instance(nd, m, a, b);
    nd->x = x;
    nd->y = y;
    nd->z = z;
    nd->kind = kind;
    nd->ent_id = id;
    if (id == -1) return g;
    HashGlobalCntInsert(cnt_hash, id, g);
    nd->ent = ent;
    if (ent != nullptr) {
      sasTopEntity top{};
      top.type = static_cast<Desc_type>(-1);
      if (kind == 0) sas_GetMshVtParentEntity(static_cast<Vertex*>(ent), 0, &top);
      else sas_GetMshEdgeParentEntity(static_cast<Edge*>(ent), 0, &top);
      set_parent(nd, top, top.type != static_cast<Desc_type>(-1) && top.top.v != nullptr);
    }
    if (coh != -1) {
      gbl_fem_cohesive_add(&cohesive_nodes[coh], m, mat, g, partner);
      return g;
    }
    for (int s = 0; s < num_cohesive_surface && cohesive_nodes != nullptr; ++s)
      if (holds(kind == 0 ? cohesive_surface[s].vt_table : cohesive_surface[s].et_table, id))
        gbl_fem_cohesive_add(&cohesive_nodes[s], m, mat, g, -1);
    for (int i = 0; i < num_groups && i < num_node_groups; ++i)
      if (holds(kind == 0 ? group[i].vt_table : group[i].et_table, id))
        set_append(&node_group[i], &group_cap[static_cast<size_t>(i)], g);
    return g;
  };
  for (const FemMeshNode& mn : node_vert_list) {
    int g = place(mn.msh, mn.local, -1, mn.x, mn.y, mn.z, mn.vt_id, mn.vt, 0);
    local_global_node[static_cast<long>(mn.msh) * mesh_max_node + mn.local] = g;
  }
  if (quad) {
    HashMidNodeFree(local_midnode_hash);
    local_midnode_hash = NewHashMidNodeTable();
    for (const FemMidsideNode& mn : node_edge_list) {
      int g = place(mn.msh, mn.a, mn.b, mn.x, mn.y, mn.z, mn.et_id, mn.et, 1);
      HashMidNodeInsert(local_midnode_hash, mn.msh, mn.a, mn.b, g);
    }
  }

  // 9. The shell crack nodes go into the first set named "crack_nodes".
  if (shell_flag && num_shell_node_groups > 0) {
    for (int i = 0; i < num_node_groups; ++i) {
      if (std::strcmp(group[i].name, "crack_nodes") != 0) continue;
      FemIndexList& set = node_group[i];
      std::strcpy(set.name, "crack_nodes");
      set.kind = 0;
      set.num = 0;
      for (int k = 0; k < num_shell_node_groups; ++k)
        for (int j = 0; j < shell_node_group[k].num; ++j)
          set_append(&set, &group_cap[static_cast<size_t>(i)], shell_node_group[k].nodes[j]);
      break;
    }
  }
  return 1;
}

namespace {

// The mesh edge between the mesh vertices of two corner nodes, null when
// either has none.
Edge* edge_between(int n0, int n1) {
  const FemNode& a = global_nodes[n0];
  const FemNode& b = global_nodes[n1];
  if (a.kind != 0 || b.kind != 0 || a.ent_id == -1 || b.ent_id == -1 || edge_vts_hash == nullptr) return nullptr;
  return static_cast<Edge*>(HashEdgeVtsRetrieve(edge_vts_hash, a.ent_id, b.ent_id));
}

void quarter(int at, int tip, int far) {
  FemNode& n = global_nodes[at];
  const FemNode& p = global_nodes[tip];
  const FemNode& q = global_nodes[far];
  n.x = p.x + 0.25f * (q.x - p.x);
  n.y = p.y + 0.25f * (q.y - p.y);
  n.z = p.z + 0.25f * (q.z - p.z);
}

// A W15 with an edge on a crack front that joins its two triangles: turned
// so that the front runs from position 4 to 13, its four mid-side nodes
// next to the front moved to the quarter points.
void crack_front_wedge(FemElem* el) {
  int front = -1;
  for (int k = 0; k < 9; ++k) {
    Edge* e = edge_between(el->nodes[wedge_corner_pos[mid_mapW6[k][0]]], el->nodes[wedge_corner_pos[mid_mapW6[k][1]]]);
    if (e != nullptr && sas_GetDCedge(e) == eFrntBdry) front = k;
  }
  if (front == -1) return;
  int a = wedge_corner_pos[mid_mapW6[front][0]], b = wedge_corner_pos[mid_mapW6[front][1]];
  if (a > b) std::swap(a, b);
  const int* perm = nullptr;
  if (a == 4 && b == 13) perm = nullptr;
  else if (a == 2 && b == 11) perm = wedge_turn_2_11;
  else if (a == 0 && b == 9) perm = wedge_turn_0_9;
  else return;
  if (perm != nullptr) {
    int old[15];
    std::memcpy(old, el->nodes, sizeof old);
    for (int i = 0; i < 15; ++i) el->nodes[i] = old[perm[i]];
  }
  const int* P = el->nodes;
  quarter(P[3], P[4], P[2]);
  quarter(P[5], P[4], P[0]);
  quarter(P[12], P[13], P[11]);
  quarter(P[14], P[13], P[9]);
}

}  // namespace

int gbl_fem_define_elems(int mode, int shell_flag) {
  const bool quad = mode == 1 || mode == 3;
  std::vector<RegionMesh> regions = region_meshes();
  long total = 0;
  for (const RegionMesh& rm : regions) {
    if (rm.mesh == nullptr) {
      no_mesh("No mesh in region", rm.region);
      if (!shell_flag) return 0;
      continue;
    }
    total += rm.mesh->num_elems;
  }
  elem_table = static_cast<FemElem*>(utl_calloc(static_cast<unsigned>(total > 0 ? total : 1), sizeof(FemElem)));
  num_elems = 0;
  for (const RegionMesh& rm : regions) {
    if (rm.mesh == nullptr) continue;
    for (int k = 0; k < rm.mesh->num_elems; ++k) {
      const _mshEl3d& src = rm.mesh->con_elems[k];
      const Shape* s = shape_of(src.num_nodes);
      if (s == nullptr) return 0;
      int local[8], corner[8];  // mesh nodes and FE nodes of the element corners
      for (int i = 0; i < s->corners; ++i) {
        local[i] = src.vec_nodes[s->class_corner[i]];
        corner[i] = local_global_node[static_cast<long>(rm.num) * mesh_max_node + local[i]];
      }
      FemElem& el = elem_table[num_elems++];
      el.msh_num = rm.num;
      if (!quad) {
        el.type = s->linear_type;
        el.num_nodes = s->corners;
        for (int i = 0; i < s->corners; ++i) el.nodes[i] = corner[i];
        continue;
      }
      int mid[12];
      for (int q = 0; q < s->num_mid; ++q)
        mid[q] = HashMidNodeRetrieve(local_midnode_hash, rm.num, local[s->mid[q][0]], local[s->mid[q][1]]);
      el.type = s->quad_type;
      el.num_nodes = s->corners + s->num_mid;
      for (int i = 0; i < el.num_nodes; ++i)
        el.nodes[i] = s->order[i] >= kMid ? mid[s->order[i] - kMid] : corner[s->order[i]];
      if (el.type == 13) crack_front_wedge(&el);
    }
  }

  // Element sets: the groups' regions, then the crack-front regions.
  if (num_groups > 0 || num_grp_reg > 0) {
    num_elem_groups = num_groups + num_grp_reg;
    elem_group = static_cast<FemIndexList*>(utl_calloc(static_cast<unsigned>(num_elem_groups), sizeof(FemIndexList)));
    for (int i = 0; i < num_groups; ++i) {
      if (group[i].num_rg <= 0) continue;
      FemIndexList& set = elem_group[i];
      std::memcpy(set.name, group[i].name, sizeof set.name);
      set.kind = 1;
      set.list = static_cast<int*>(utl_calloc(static_cast<unsigned>(num_elems > 0 ? num_elems : 1), sizeof(int)));
      std::vector<int> in_group;  // mesh numbers of the group's regions
      for (const RegionMesh& rm : regions) {
        auto* geo = reinterpret_cast<Region*>(sas_sdm_region(GET_D_G_PTR, sas_w(rm.region->a_ptr)));
        if (geo != nullptr && HashPtrRetrieve(group[i].rg_table, geo->cnt) != nullptr) in_group.push_back(rm.num);
      }
      for (int e = 0; e < num_elems; ++e)
        for (int m : in_group)
          if (elem_table[e].msh_num == m) {
            set.list[set.num++] = e;
            break;
          }
    }
    for (int i = 0; i < num_grp_reg; ++i) {
      FemIndexList& set = elem_group[num_groups + i];
      std::snprintf(set.name, sizeof set.name, "tube_%d", crk_num_reg[i] + 1);
      set.kind = 1;
      set.list = static_cast<int*>(utl_calloc(static_cast<unsigned>(num_elems > 0 ? num_elems : 1), sizeof(int)));
      const int m = femdomain(grp_reg[i]);
      for (int e = 0; e < num_elems; ++e) {
        if (elem_table[e].msh_num != m) continue;
        if (elem_table[e].type != 13 && elem_table[e].type != 10) break;
        set.list[set.num++] = e;
      }
    }
  }
  return 1;
}
