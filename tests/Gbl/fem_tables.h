/*
 * Builds finite-element tables in growing containers and then hands them to the global pointers in
 * one step. The adders append zero-initialised records and number them by position; what a record
 * refers to by pointer (face, edge, mesh, temperature, group and cohesive node lists) is kept in
 * separate private containers until install() writes the addresses. The order is therefore: fill,
 * install(), run the code under test, and let the destructor clear the globals. Adding to a table
 * after install() can move its storage and leave a global dangling, so install() has to be called
 * again after that.
 */
#pragma once
// Finite-element export tables made by hand for the writer and load tests:
// the test fills plain vectors, install() points the global tables at them,
// and the destructor empties the globals again (the memory stays the
// test's; gbl_fem_done is never asked to free it).
#include <deque>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"

namespace kt {

// The globals point straight into this object's members, so it must outlive each use of them. Two
// live objects share the same globals: the first one destroyed empties them for the other as well.
class FemTables {
 public:
  FemTables() = default;
  // A copy would hold the same hash table pointers in coh, and both destructors would free them.
  FemTables(const FemTables&) = delete;
  FemTables& operator=(const FemTables&) = delete;
  ~FemTables() { uninstall(); }

  std::vector<FemNode> nodes;
  std::vector<FemNode> snodes;  // shell nodes
  std::vector<FemElem> elems;
  std::vector<FemElem> selems;  // shell elements
  std::vector<FemFace> faces;
  std::vector<FemEdge> edges;
  std::vector<FemMaterial> mats;  // slots 0 .. size-1 (num_mats = size-1)
  std::vector<FemCoordSys> cs;
  std::vector<FemIndexList> ngroups, egroups;
  std::vector<FemShellNodeGroup> sgroups;
  std::vector<FemCohesiveSurface> coh;
  std::vector<FemCohesiveNodeSet> cohnodes;

  // The returned index is the node's position in its table, and install() finds the node's face
  // and edge lists by that position. Pass &snodes to add a shell node; without a table the node
  // goes to the global ones.
  int node(float x, float y, float z, std::vector<FemNode>* table = nullptr) {
    std::vector<FemNode>& t = table ? *table : nodes;
    FemNode n{};
    n.index = static_cast<int>(t.size());
    n.num_inst = 1;
    n.x = x;
    n.y = y;
    n.z = z;
    n.ent_id = -1;
    n.parent_type = -1;
    n.bc_num = -1;
    t.push_back(n);
    return n.index;
  }
  int elem(int type, int msh, const std::vector<int>& ns, std::vector<FemElem>* table = nullptr) {
    std::vector<FemElem>& t = table ? *table : elems;
    FemElem e{};
    e.type = type;
    e.msh_num = msh;
    e.num_nodes = static_cast<int>(ns.size());
    // Entries past the given nodes keep the zero of the initialiser, and at most 20 numbers are
    // copied.
    for (size_t i = 0; i < ns.size() && i < 20; ++i) e.nodes[i] = ns[i];
    t.push_back(e);
    return static_cast<int>(t.size()) - 1;
  }
  // A face of element `elem`; its nodes get it in their face lists
  // (global nodes for a solid face, shell nodes otherwise).
  int face(int elem, int local, const std::vector<int>& ns, void* parent, int bc, int solid = 1,
           face_desc* mesh_face = nullptr) {
    FemFace f{};
    f.index = static_cast<int>(faces.size());
    f.num_nodes = static_cast<int>(ns.size());
    for (size_t i = 0; i < ns.size() && i < 9; ++i) f.nodes[i] = ns[i];
    f.num_uses = 1;
    f.elem = elem;
    f.local_face = local;
    f.mesh_face = mesh_face;
    f.parent_type = parent ? 3 : -1;
    f.parent = parent;
    f.bc_num = bc;
    f.solid = solid;
    faces.push_back(f);
    // The new face's index is noted with each of its nodes: face 0 over nodes {4, 5, 6} puts 0 in
    // lists 4, 5 and 6. The nodes themselves see the lists after install().
    for (int n : ns) face_lists(solid ? 0 : 1, n).push_back(f.index);
    return f.index;
  }
  int edge(int elem, int local, const std::vector<int>& ns, int bc) {
    FemEdge e{};
    e.index = static_cast<int>(edges.size());
    e.num_nodes = static_cast<int>(ns.size());
    for (size_t i = 0; i < ns.size() && i < 3; ++i) e.nodes[i] = ns[i];
    e.num_uses = 1;
    e.uses[0][0] = elem;
    e.uses[0][1] = local;
    e.parent_type = -1;
    e.bc_num = bc;
    e.solid = 1;
    edges.push_back(e);
    // Edges are recorded for global nodes alone; shell nodes have no edge lists here.
    for (int n : ns) edge_lists(n).push_back(e.index);
    return e.index;
  }
  // A material slot over the given meshes.
  int mat(const char* name, mpHandle* h, const std::vector<int>& meshes) {
    // Pushed in step with mats, because install() pairs mats[i] with mesh_lists_[i]. A slot pushed
    // into mats directly would have no list.
    mesh_lists_.push_back(meshes);
    FemMaterial m{};
    m.num_msh = static_cast<int>(meshes.size());
    m.max_msh = m.num_msh;
    m.mat.mp_handle = h;
    gas_CopyName(m.mat.name, name);
    m.mat_num = static_cast<int>(mats.size());
    mats.push_back(m);
    return static_cast<int>(mats.size()) - 1;
  }
  // Temperature sets of a slot (handles owned by the caller).
  void temps(int slot, const std::vector<mpHandle*>& hs) {
    // The slot must already exist, as its name is copied into each set. If a slot is given sets
    // twice, install() runs through them in order and the later ones win.
    temp_lists_.emplace_back();
    for (mpHandle* h : hs) {
      FemTempSet t{};
      t.mp_handle = h;
      gas_CopyName(t.name, mats[slot].mat.name);
      temp_lists_.back().push_back(t);
    }
    temp_slot_.push_back(slot);
  }
  // Kind 0 makes a node group, any other kind an element group. Both sorts keep their members in
  // lists_, so each group remembers its position there: node, element, node gives ngroup_list_ {0,
  // 2} and egroup_list_ {1}. This member hides the global of the same name, hence the :: in
  // install() and uninstall().
  void node_group(const char* name, const std::vector<int>& list, int kind = 0) {
    lists_.push_back(list);
    FemIndexList g{};
    gas_CopyName(g.name, name);
    g.kind = kind;
    g.num = static_cast<int>(list.size());
    (kind == 0 ? ngroups : egroups).push_back(g);
    (kind == 0 ? ngroup_list_ : egroup_list_).push_back(lists_.size() - 1);
  }
  void shell_group(const char* name, const std::vector<int>& list,
                   const std::vector<float>& normals) {
    sgroup_lists_.push_back(list);
    fl_lists_.push_back(normals);
    FemShellNodeGroup g{};
    gas_CopyName(g.name, name);
    g.num = static_cast<int>(list.size());
    g.max = g.num;
    sgroups.push_back(g);
  }
  // A cohesive surface over the given mesh faces.
  int cohesive(const char* name, cohsurfMat m, const std::vector<face_desc*>& mfs) {
    FemCohesiveSurface s{};
    gas_CopyName(s.name, name);
    s.mat = m;
    // The table belongs to this object from here on, installed or not, and uninstall() frees it.
    // Faces are keyed by cnt while num_ft counts the vector, so the faces given need distinct
    // numbers.
    s.ft_table = NewHashPtrTable();
    for (face_desc* f : mfs) HashPtrInsert(s.ft_table, f->cnt, f);
    s.num_ft = static_cast<int>(mfs.size());
    coh.push_back(s);
    return static_cast<int>(coh.size()) - 1;
  }
  void cohesive_nodes(const char* name, const std::vector<FemCohesiveNode>& recs) {
    coh_recs_.push_back(recs);
    FemCohesiveNodeSet s{};
    gas_CopyName(s.name, name);
    s.num = static_cast<int>(recs.size());
    s.max = s.num;
    cohnodes.push_back(s);
  }

  // Pointers are taken here and not in the adders because a push_back may reallocate a vector.
  // Calling it again after more additions derives them all afresh.
  void install() {
    for (size_t i = 0; i < nodes.size(); ++i) fix_lists(&nodes[i], 0, static_cast<int>(i));
    for (size_t i = 0; i < snodes.size(); ++i) fix_lists(&snodes[i], 1, static_cast<int>(i));
    for (size_t i = 0; i < mats.size(); ++i) mats[i].msh_list = mesh_lists_[i].data();
    for (size_t k = 0; k < temp_slot_.size(); ++k) {
      mats[temp_slot_[k]].temp = temp_lists_[k].data();
      mats[temp_slot_[k]].num_temp = static_cast<int>(temp_lists_[k].size());
    }
    for (size_t i = 0; i < ngroups.size(); ++i) ngroups[i].list = lists_[ngroup_list_[i]].data();
    for (size_t i = 0; i < egroups.size(); ++i) egroups[i].list = lists_[egroup_list_[i]].data();
    for (size_t i = 0; i < sgroups.size(); ++i) {
      sgroups[i].nodes = sgroup_lists_[i].data();
      sgroups[i].normals = fl_lists_[i].data();
    }
    for (size_t i = 0; i < cohnodes.size(); ++i) cohnodes[i].nodes = coh_recs_[i].data();

    global_nodes = nodes.data();
    num_global_nodes = static_cast<int>(nodes.size());
    shell_nodes = snodes.empty() ? nullptr : snodes.data();
    num_shell_nodes = static_cast<int>(snodes.size());
    elem_table = elems.data();
    num_elems = static_cast<int>(elems.size());
    shell_elems = selems.empty() ? nullptr : selems.data();
    num_shell_elems = static_cast<int>(selems.size());
    face_table = faces.data();
    num_faces = static_cast<int>(faces.size());
    edge_table = edges.data();
    num_edges = static_cast<int>(edges.size());
    mat_table = mats.empty() ? nullptr : mats.data();
    // This is the highest slot number, not the count: three slots give 2.
    num_mats = mats.empty() ? 0 : static_cast<int>(mats.size()) - 1;
    cs_table = cs.data();
    num_coords = static_cast<int>(cs.size());
    ::node_group = ngroups.data();
    num_node_groups = static_cast<int>(ngroups.size());
    elem_group = egroups.data();
    num_elem_groups = static_cast<int>(egroups.size());
    shell_node_group = sgroups.data();
    num_shell_node_groups = static_cast<int>(sgroups.size());
    cohesive_surface = coh.data();
    num_cohesive_surface = static_cast<int>(coh.size());
    ::cohesive_nodes = cohnodes.data();
    num_cohesive_nodes = static_cast<int>(cohnodes.size());
    gbl_fem_initialized = 1;
  }

  // Also needed without install(), since cohesive() allocates its hash tables at once. The other
  // vectors stay filled, so a later install() brings back all but the cohesive surfaces.
  void uninstall() {
    for (FemCohesiveSurface& s : coh) {
      HashPtrFree(s.ft_table);
      s.ft_table = nullptr;
    }
    // With coh empty, the destructor's call after an explicit uninstall() has nothing left to
    // free.
    coh.clear();
    global_nodes = nullptr;
    num_global_nodes = 0;
    shell_nodes = nullptr;
    num_shell_nodes = 0;
    elem_table = nullptr;
    num_elems = 0;
    shell_elems = nullptr;
    num_shell_elems = 0;
    face_table = nullptr;
    num_faces = 0;
    edge_table = nullptr;
    num_edges = 0;
    mat_table = nullptr;
    num_mats = 0;
    cs_table = nullptr;
    num_coords = 0;
    ::node_group = nullptr;
    num_node_groups = 0;
    elem_group = nullptr;
    num_elem_groups = 0;
    shell_node_group = nullptr;
    num_shell_node_groups = 0;
    cohesive_surface = nullptr;
    num_cohesive_surface = 0;
    ::cohesive_nodes = nullptr;
    num_cohesive_nodes = 0;
    gbl_fem_initialized = -1;
  }

 private:
  std::vector<int>& face_lists(int table, int n) { return lists_of(face_lists_, table, n); }
  std::vector<int>& edge_lists(int n) { return lists_of(edge_lists_, 0, n); }
  // Grows the deque up to entry n, so lists can be asked for in any order: n = 5 on an empty deque
  // makes six. n must not be negative.
  static std::vector<int>& lists_of(std::deque<std::vector<int>>* per, int table, int n) {
    std::deque<std::vector<int>>& d = per[table];
    while (static_cast<int>(d.size()) <= n) d.emplace_back();
    return d[n];
  }
  // A node on no face or edge gets an empty list and a count of 0.
  void fix_lists(FemNode* n, int table, int i) {
    std::vector<int>& f = face_lists(table, i);
    n->faces = f.data();
    n->num_faces = n->max_faces = static_cast<int>(f.size());
    if (table == 0) {
      std::vector<int>& e = edge_lists(i);
      n->edges = e.data();
      n->num_edges = n->max_edges = static_cast<int>(e.size());
    }
  }

  std::deque<std::vector<int>> face_lists_[2];
  std::deque<std::vector<int>> edge_lists_[1];
  std::deque<std::vector<int>> mesh_lists_;
  std::deque<std::vector<FemTempSet>> temp_lists_;
  // temp_slot_[k] is the material slot that temp_lists_[k] belongs to.
  std::vector<int> temp_slot_;
  std::deque<std::vector<int>> lists_;
  std::deque<std::vector<int>> sgroup_lists_;
  std::deque<std::vector<float>> fl_lists_;
  std::vector<size_t> ngroup_list_, egroup_list_;
  std::deque<std::vector<FemCohesiveNode>> coh_recs_;
};

}  // namespace kt
