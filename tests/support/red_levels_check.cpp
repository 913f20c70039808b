// The level-link check of the five-level database.
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Sas/sas.h"
#include "support/red_check.h"

namespace kt {

namespace {

// The shape shared by the level accessors: a message, the entity block, then up to three operands.
typedef Sas_word (*Level_accessor)(int, Sas_word, Sas_word, Sas_word, Sas_word);

// Kinds in the order region, face, edge, vertex.
constexpr Desc_type kinds[4] = {REGION, FACE, EDGE, VERTEX};
const char* const kind_names[4] = {"region", "face", "edge", "vertex"};
const char* const level_names[5] = {"GEO", "SDM", "SRG", "SDV", "MSH"};

// k picks the row (region, face, edge, vertex) and level the column. Neither is checked, so
// callers must stay within 0 to 3 and 0 to 4.
Level_accessor accessor(int k, int level) {
  static const Level_accessor tab[4][5] = {
      {sas_geo_region, sas_sdm_region, sas_srg_region, sas_sdv_region, sas_msh_region},
      {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face, sas_msh_face},
      {sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge, sas_msh_edge},
      {sas_geo_vertex, sas_sdm_vertex, sas_srg_vertex, sas_sdv_vertex, sas_msh_vertex}};
  return tab[k][level];
}

// Link messages by level index (GEO 0 .. MSH 4).
constexpr int get_down[5] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR, 0};
// The zeros mark ends that have no link. They are never sent: pass 1 skips MSH and the up-link
// test skips GEO.
constexpr int get_up[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};
constexpr int get_up_kind[5] = {0, GET_D_UPPTR, GET_S_UPPTR, GET_V_UPPTR, GET_M_UPPTR};

// Whether the up link of kind k at level index L records the parent's kind.
bool typed(int k, int level) {
  // An untyped link is taken to lead to a parent of the entity's own kind. An SRG face (k 1, level
  // 2) is untyped, so its parent is sought among the SDM faces, while an SRG edge records which
  // kind its parent has.
  if (k == 0 || level == 0) return false;
  switch (level) {
    case 1:
      return true;  // SDM faces, edges, vertices
    case 2:
      return k >= 2;  // SRG edges, vertices
    case 3:
      return k == 3;  // SDV vertices
    default:
      return true;  // MSH faces, edges, vertices
  }
}

int kind_index(int kind) {
  for (int k = 0; k < 4; ++k)
    if (kinds[k] == kind) return k;
  return -1;
}

// What is wrong with an entity block at a level index, if anything.
template <class B>
std::string block_fault(const void* a_ptr, int level) {
  const B* b = static_cast<const B*>(a_ptr);
  // The null test must come first, since the others read through b. sub_type counts levels from 1,
  // so a GEO block (level 0) must hold 1.
  if (b == nullptr) return "no entity block";
  if (b->sub_type != level + 1) return "level block of level " + std::to_string(b->sub_type);
  if (b->data == nullptr) return "no level block";
  return "";
}

// live answers whether a pointer belongs to the level. blocks keeps each entity's attribute block,
// so that a child known only by its address can be asked for its links without knowing its C++
// type.
struct Level {
  std::set<const void*> live[4];
  std::map<const void*, Attr_ptr> blocks[4];
};

}  // namespace

// Gathers the entities of every model, then walks them twice and returns the first fault as text,
// or an empty string when the links agree. An empty database counts as agreement. Entities are
// visited in pointer order, so with several faults the one reported can differ between runs.
std::string red_check_level_links() {
  Level lv[5];
  bool seen[5] = {};
  std::ostringstream out;
  Model* first = red_model_head.model;
  Model* m = first;
  if (m == nullptr) return "";
  do {
    int level = red_model_level(m) - 1;
    if (level < 0 || level > 4) return "a model of no level";
    if (seen[level]) return std::string("two models of level ") + level_names[level];
    seen[level] = true;
    Level& L = lv[level];
    if (Region* r = m->mr_ptr) {
      Region* x = r;
      do {
        L.live[0].insert(x);
        L.blocks[0][x] = x->a_ptr;
        x = x->mr_next;
      } while (x && x != r);
    }
    if (Face* f = m->mf_ptr) {
      Face* x = f;
      do {
        L.live[1].insert(x);
        L.blocks[1][x] = x->a_ptr;
        x = x->f_next;
      } while (x && x != f);
    }
    if (Edge* e = m->me_ptr) {
      Edge* x = e;
      do {
        L.live[2].insert(x);
        L.blocks[2][x] = x->a_ptr;
        x = x->e_next;
      } while (x && x != e);
    }
    if (Vertex* v = m->mv_ptr) {
      Vertex* x = v;
      do {
        L.live[3].insert(x);
        L.blocks[3][x] = x->a_ptr;
        x = x->v_next;
      } while (x && x != v);
    }
    m = m->m_next;
  } while (m != nullptr && m != first);

  // Blocks and up links of every level first, then the down links, so that
  // a broken up link is named as such rather than from its parent's side.
  for (int pass = 0; pass < 2; ++pass) {
    for (int level = 0; level < 5; ++level) {
      if (!seen[level]) continue;
      for (int k = 0; k < 4; ++k) {
        for (const auto& [ent, a] : lv[level].blocks[k]) {
          auto where = [&](const std::string& what) {
            out << level_names[level] << " " << kind_names[k] << " " << ent << ": " << what;
            return out.str();
          };
          Level_accessor acc = accessor(k, level);
          const Sas_word blk = sas_w(a);
          if (pass == 1) {
            if (level == 4) continue;
            const void* child = sas_p<void>(acc(get_down[level], blk, 0, 0, 0));
            // A null down link is accepted, whereas a null up link below GEO is a fault.
            if (child == nullptr) continue;
            if (!seen[level + 1] || lv[level + 1].live[k].count(child) == 0)
              return where(std::string("child is no live ") + level_names[level + 1] + " " +
                           kind_names[k]);
            // The child was just found live, so this look-up adds no empty entry, and pass 0 has
            // already shown that its block is present and of the right level.
            const Sas_word cblk = sas_w(lv[level + 1].blocks[k][child]);
            Level_accessor cacc = accessor(k, level + 1);
            if (sas_p<void>(cacc(get_up[level + 1], cblk, 0, 0, 0)) != ent)
              return where("child's parent is another entity");
            if (typed(k, level + 1) && cacc(get_up_kind[level + 1], cblk, 0, 0, 0) != kinds[k])
              return where("child's up link records another kind");
            continue;
          }
          std::string bad;
          switch (k) {
            case 0:
              bad = block_fault<R_attrib>(a, level);
              break;
            case 1:
              bad = block_fault<F_attrib>(a, level);
              break;
            case 2:
              bad = block_fault<E_attrib>(a, level);
              break;
            default:
              bad = block_fault<V_attrib>(a, level);
              break;
          }
          if (!bad.empty()) return where(bad);
          if (level > 0) {
            const void* parent = sas_p<void>(acc(get_up[level], blk, 0, 0, 0));
            // pk is the kind among which the parent must be live. It stays k for an untyped link
            // and otherwise comes from the recorded kind, so an MSH vertex that records FACE is
            // looked up among the SDV faces.
            int pk = k;
            if (typed(k, level)) {
              pk = kind_index(static_cast<int>(acc(get_up_kind[level], blk, 0, 0, 0)));
              if (pk < 0) return where("up link of no kind");
            }
            if (parent == nullptr) return where("no parent");
            if (!seen[level - 1] || lv[level - 1].live[pk].count(parent) == 0)
              return where(std::string("parent is no live ") + level_names[level - 1] + " " +
                           kind_names[pk]);
          }
        }
      }
    }
  }
  return "";
}

}  // namespace kt
