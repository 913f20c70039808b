// The FE export data taken from the global attribute tables: materials
// with their temperature-dependent property sets, cohesive surfaces,
// boundary-condition numbers and coordinate systems.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_mem.h"

namespace {

// Every entity of a kind of the current model, in walking order.
template <class T>
std::vector<T*> walk(Desc_type kind) {
  std::vector<T*> out;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    // The walk ends on null or on coming back to its first entity, so a ring of entities is
    // collected once and an empty model gives an empty list.
    if (x == first) break;
  }
  return out;
}

// The records of a table walked with its first/next pair, count entries.
template <class First, class Next>
std::vector<int> table_keys(int count, First first, Next next) {
  std::vector<int> keys;
  if (count <= 0) return keys;
  // The length of the result rests on count alone: the walk has no end test of its own, and the
  // next call after the last key has its result dropped.
  int num = -1;
  first(&num);
  for (int i = 0; i < count; ++i) {
    keys.push_back(num);
    next(&num);
  }
  return keys;
}

}  // namespace

// Collects the regions by making SDM_MODEL current for the walk and then restoring the caller's
// model. The empty-database return comes before the push, so push and pop stay paired.
std::vector<Region*> gbl_fem_sdm_regions() {
  std::vector<Region*> out;
  if (red_i_emptydb()) return out;
  redPushModel();
  red_setmodel(SDM_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m && red_model_level(m) == SDM_MODEL) {
    std::vector<Region*> all = walk<Region>(REGION);
    // Starting at 1 leaves out the first region of the walk, so a model with a single region gives
    // an empty list.
    for (std::size_t i = 1; i < all.size(); ++i)
      if (!red_chk_reg_is_crk(all[i])) out.push_back(all[i]);
  }
  redPopModel();
  return out;
}

// ---------------------------------------------------------------------------
// Materials

namespace {

float ref_temp(const FemTempSet& s) { return s.mp_handle ? s.mp_handle->ref_temp : 0.0f; }
int ref_mat(const FemTempSet& s) { return s.mp_handle ? s.mp_handle->ref_mat : 0; }

// Slots start zeroed, so the first call makes a list with room for 100 numbers and the 101st grows
// it to 200.
void add_mesh(FemMaterial* m, int msh) {
  if (m->num_msh >= m->max_msh) {
    m->max_msh += 100;
    m->msh_list = static_cast<int*>(utl_realloc(m->msh_list, unsigned(m->max_msh) * sizeof(int)));
  }
  m->msh_list[m->num_msh++] = msh;
}

}  // namespace

// Builds mat_table in passes whose order matters: base records must hold their slots before
// property sets can be matched by name, and the sets must be complete before they are sorted. The
// mesh lists come last and find their slot through mat_num.
void gbl_fem_define_materials() {
  int nbase = 0, ntotal = 0;
  gas_GetNumMPs(&nbase);
  gas_GetNumMPsTotal(&ntotal);
  num_mats = nbase;
  mat_table = static_cast<FemMaterial*>(utl_calloc(unsigned(nbase + 1), sizeof(FemMaterial)));
  for (int i = 0; i <= nbase; ++i)
    mat_table[i].temp =
        static_cast<FemTempSet*>(utl_calloc(FEM_MAX_TEMP_SETS + 1, sizeof(FemTempSet)));

  std::vector<int> keys = table_keys(ntotal, gas_GetFirstMP, gas_GetNextMP);
  std::vector<gasMatProps> recs;
  for (int k : keys) {
    gasMatProps m = {};
    // A failed read still takes a place, so recs[i] and keys[i] stay a pair. Its null handle makes
    // the passes below skip it.
    if (gas_GetMPs(k, &m)) recs.push_back(m);
    else recs.push_back(gasMatProps{});
  }

  // Base materials fill the slots in table order.
  int filled = 0;
  for (std::size_t i = 0; i < recs.size() && filled <= nbase; ++i) {
    if (!recs[i].mp_handle || ref_mat(recs[i]) != 0) continue;
    FemMaterial& s = mat_table[filled++];
    s.mat = recs[i];
    s.mat_num = keys[i];
  }
  // Property sets join the first slot of the same name with room.
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (!recs[i].mp_handle || ref_mat(recs[i]) != 1) continue;
    for (int j = 0; j < filled; ++j) {
      FemMaterial& s = mat_table[j];
      // A full slot is passed over, so a further set goes to the next slot of that name, or
      // nowhere if there is none.
      if (std::strncmp(s.mat.name, recs[i].name, 32) == 0 && s.num_temp < FEM_MAX_TEMP_SETS) {
        s.temp[s.num_temp++] = recs[i];
        break;
      }
    }
  }
  // The base record is a set of its own unless one has its temperature.
  for (int j = 0; j < filled; ++j) {
    FemMaterial& s = mat_table[j];
    bool present = false;
    for (int t = 0; t < s.num_temp; ++t)
      if (ref_temp(s.temp[t]) == ref_temp(s.mat)) present = true;
    if (!present) {
      // The base record goes in even when the slot is full: it then takes the last place from the
      // set that was there.
      if (s.num_temp < FEM_MAX_TEMP_SETS) s.temp[s.num_temp++] = s.mat;
      else s.temp[FEM_MAX_TEMP_SETS - 1] = s.mat;
    }
    // Exchange sort with a strict comparison: equal temperatures keep
    // their order.
    for (int a = 0; a < s.num_temp; ++a)
      for (int b = a + 1; b < s.num_temp; ++b)
        if (ref_temp(s.temp[b]) < ref_temp(s.temp[a])) {
          // Move b in front of a, keeping the order of those between.
          FemTempSet moved = s.temp[b];
          // Shifting from b downwards copies each set before it is overwritten. With temperatures
          // 20, 20, 10 and a = 0, b = 2, both 20s move up one place in their old order and 10
          // lands in front.
          for (int c = b; c > a; --c) s.temp[c] = s.temp[c - 1];
          s.temp[a] = moved;
        }
  }

  // Mesh lists: every meshed sub-domain region under its material.
  for (Region* r : gbl_fem_sdm_regions()) {
    if (!r->a_ptr) continue;
    sasTopEntity top = {};
    // Presetting MODEL makes the type test below reject the region if the call finds no parent and
    // leaves top as it was.
    top.type = MODEL;
    sas_GetSdmRegionParentEntity(r, 0, &top);
    if (top.type != REGION || !top.top.r || !top.top.r->a_ptr) continue;
    // The material number comes from the parent geometry region, the mesh number from the SDM
    // region itself.
    int matnum = int(sas_geo_region(GET_MATNUM, sas_w(top.top.r->a_ptr)));
    int msh = int(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)));
    for (int j = 0; j < filled; ++j)
      if (mat_table[j].mat_num == matnum) {
        add_mesh(&mat_table[j], msh);
        break;
      }
  }
}

// ---------------------------------------------------------------------------
// Cohesive surfaces

void gbl_fem_define_cohesive(int mode) {
  int count = 0;
  gas_GetNumCohSurf(&count);
  if (count <= 0) return;
  std::vector<int> keys = table_keys(count, gas_GetFirstCohSurf, gas_GetNextCohSurf);
  cohesive_surface =
      static_cast<FemCohesiveSurface*>(utl_calloc(unsigned(count), sizeof(FemCohesiveSurface)));
  num_cohesive_surface = 0;
  std::vector<cohsurfHandle*> handles;
  for (int k : keys) {
    gasCohSurf cs = {};
    if (!gas_GetCohSurf(k, &cs)) continue;
    // A slot is used up only by a record that was read, so num_cohesive_surface can end below
    // count. handles grows in step and shares its index.
    FemCohesiveSurface& s = cohesive_surface[num_cohesive_surface++];
    std::memcpy(s.name, cs.name, 32);
    s.name[31] = '\0';
    if (cs.cohsurf_handle) {
      s.mat = cs.cohsurf_handle->mat;
      if (cs.cohsurf_handle->num_face > 0 && cs.cohsurf_handle->faces[0]) {
        // The first face alone gives the normal, taken at its parametric centre. Without a face
        // the normal stays zero.
        Face* f = cs.cohsurf_handle->faces[0];
        GeoSurfPar par = {};
        sgCoordSys triad = {};
        sgParCenter(f, &par);
        sgUnitTriadAtPar(f, &par, &triad);
        s.normal[0] = triad.n3.x;
        s.normal[1] = triad.n3.y;
        s.normal[2] = triad.n3.z;
      }
    }
    // The tables are made even for a surface without a handle, because the closing loop reads
    // their counts for all surfaces.
    s.vt_table = NewHashPtrTable();
    s.et_table = NewHashPtrTable();
    s.ft_table = NewHashPtrTable();
    handles.push_back(cs.cohsurf_handle);
  }

  Model* m = nullptr;
  // The push happens even for an empty database, to match the pop below; m then stays null and the
  // face walk is skipped.
  redPushModel();
  if (!red_i_emptydb()) {
    red_setmodel(MSH_MODEL);
    red_getcurrmodel(&m);
  }
  if (m && red_model_level(m) == MSH_MODEL) {
    // The surfaces of each geometry face, in table order, so that every
    // mesh face is looked up once rather than compared with every list.
    std::unordered_map<Face*, std::vector<int>> surfaces_of;
    for (int i = 0; i < num_cohesive_surface; ++i) {
      cohsurfHandle* h = handles[std::size_t(i)];
      if (!h) continue;
      for (int j = 0; j < h->num_face; ++j) {
        std::vector<int>& list = surfaces_of[h->faces[j]];
        // Surfaces are visited in rising order, so looking at the last entry is enough to drop a
        // face listed twice by one surface. A face of surfaces 0 and 2 gets the list {0, 2}.
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
    for (Face* f : walk<Face>(FACE)) {
      sasTopEntity top = {};
      top.type = MODEL;
      sas_GetMshFaceParentEntity(f, 0, &top);
      if (top.type != FACE || !top.top.f) continue;
      auto it = surfaces_of.find(top.top.f);
      if (it == surfaces_of.end()) continue;
      int nv = 0;
      red_g_nvf(f, &nv);
      Vertex* vs[4] = {};
      Edge* es[4] = {};
      int ne = 0;
      if (nv <= 4) {
        red_g_vflist(f, vs, nv);
        // Mode 0 gathers no edges, which leaves the edge tables empty and num_et at 0.
        if (mode != 0) {
          red_g_nef(f, &ne);
          if (ne > 4) ne = 4;
          red_g_eflist(f, es, ne);
        }
      }
      for (int i : it->second) {
        FemCohesiveSurface& s = cohesive_surface[i];
        // Entities are keyed by their cnt, the id under which gbl_fem_define_nodes looks up
        // vertices and edges to split nodes across the surface.
        HashPtrInsert(s.ft_table, f->cnt, f);
        if (nv > 4) continue;  // such a face enters the face table alone
        for (int v = 0; v < nv; ++v) HashPtrInsert(s.vt_table, vs[v]->cnt, vs[v]);
        for (int e = 0; e < ne; ++e) HashPtrInsert(s.et_table, es[e]->cnt, es[e]);
      }
    }
  }
  redPopModel();
  for (int i = 0; i < num_cohesive_surface; ++i) {
    FemCohesiveSurface& s = cohesive_surface[i];
    s.num_vt = s.vt_table->cur_num;
    s.num_et = s.et_table->cur_num;
    s.num_ft = s.ft_table->cur_num;
  }
}

// ---------------------------------------------------------------------------
// Boundary-condition numbers

namespace {

// The parent is untyped, so its type must equal want before the cast. A mismatch, a null parent or
// an entity without attributes gives -1.
int first_bc(int parent_type, void* parent, int want) {
  if (parent_type != want || !parent) return -1;
  switch (want) {
    case VERTEX: {
      auto* v = static_cast<Vertex*>(parent);
      return v->a_ptr ? int(sas_geo_vertex(GET_BC, sas_w(v->a_ptr), 0)) : -1;
    }
    case EDGE: {
      auto* e = static_cast<Edge*>(parent);
      return e->a_ptr ? int(sas_geo_edge(GET_BC, sas_w(e->a_ptr), 0)) : -1;
    }
    case FACE: {
      auto* f = static_cast<Face*>(parent);
      return f->a_ptr ? int(sas_geo_face(GET_BC, sas_w(f->a_ptr), 0)) : -1;
    }
    default: return -1;
  }
}

}  // namespace

// Reads the parents stored in the node, edge and face tables, so it must run after these are
// filled. A null table is skipped.
void gbl_fem_define_bc_nums() {
  FemNode* tables[2] = {global_nodes, shell_nodes};
  int counts[2] = {num_global_nodes, num_shell_nodes};
  for (int t = 0; t < 2; ++t)
    for (int i = 0; tables[t] && i < counts[t]; ++i) {
      FemNode& n = tables[t][i];
      // Kind 0 marks corner nodes; mid-side nodes get -1, as do corner nodes whose parent is not a
      // vertex.
      n.bc_num = n.kind == 0 ? first_bc(n.parent_type, n.parent, VERTEX) : -1;
    }
  for (int i = 0; edge_table && i < num_edges; ++i)
    edge_table[i].bc_num = first_bc(edge_table[i].parent_type, edge_table[i].parent, EDGE);
  for (int i = 0; face_table && i < num_faces; ++i)
    face_table[i].bc_num = first_bc(face_table[i].parent_type, face_table[i].parent, FACE);
}

// ---------------------------------------------------------------------------
// Coordinate systems

void gbl_fem_define_coords() {
  int count = 0;
  gas_GetNumCS(&count);
  // The extra slot keeps the allocation from being empty when there are no systems.
  cs_table = static_cast<FemCoordSys*>(utl_calloc(unsigned(count + 1), sizeof(FemCoordSys)));
  num_coords = 0;
  for (int k : table_keys(count, gas_GetFirstCS, gas_GetNextCS)) {
    gasCoordSys g = {};
    if (!gas_GetCS(k, &g)) continue;
    FemCoordSys& c = cs_table[num_coords++];
    std::strncpy(c.name, g.name, 32);
    c.name[31] = '\0';
    c.num = k;
    csHandle* h = g.cs_handle;
    // A system without a handle keeps its name and number, with the other fields left zero.
    if (!h) continue;
    c.type = h->type;
    for (int i = 0; i < 3; ++i) c.origin[i] = h->origin[i];
    // With vec_rot 0 the handle holds two axes, and the third is their cross product: (1,0,0) and
    // (0,1,0) give (0,0,1). All three are set before DefineTransRot is called.
    if (h->vec_rot == 0) {
      for (int i = 0; i < 3; ++i) {
        c.axis1[i] = h->local[i];
        c.axis2[i] = h->local[3 + i];
      }
      GeoPoint a1 = {c.axis1[0], c.axis1[1], c.axis1[2]};
      GeoPoint a2 = {c.axis2[0], c.axis2[1], c.axis2[2]};
      GeoPoint a3 = {};
      GeoCrossProd(&a1, &a2, &a3);
      c.axis3[0] = a3.x;
      c.axis3[1] = a3.y;
      c.axis3[2] = a3.z;
      DefineTransRot(&c);
      // Degrees per radian: an angle of 1.5708 becomes about 90.
      const double deg = 57.29577950560105;
      c.a = float(c.a * deg);
      c.b = float(c.b * deg);
      c.c = float(c.c * deg);
    } else {
      // These angles are copied unscaled, and the axes stay zero in this branch.
      c.a = h->rot[0];
      c.b = h->rot[1];
      c.c = h->rot[2];
    }
  }
}
