// Node and element counts of the analysis model, and the node list of a
// face element.
#include <array>
#include <cmath>
#include <vector>

#include "Ait/ait_tables.h"
#include "Elc/elc.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"

namespace {

// The nodes one entity carries: its parent's layer count when the layers
// are joined by something other than shared nodes, else 1; 0 when the
// count fails.
int entity_nodes(sasTopEntity parent) {
  int nl = 1;
  if (!NumLayersOfParent(parent, &nl)) return 0;
  return AitCheckParentConnect(parent) ? nl : 1;
}

// A region is exterior when the first face use of its first shell is
// oriented OUTSIDE.
bool exterior(Region* r) {
  if (r == nullptr || r->rs_ptr == nullptr) return false;
  Shell* s = r->rs_ptr;
  if (s->downptr != FACEUSE || s->dwn.sfu_ptr == nullptr) return false;
  return s->dwn.sfu_ptr->orientation == OUTSIDE;
}

// The loop use whose order the element's nodes follow, or null.
Loopuse* element_loopuse(Face* f) {
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  Faceuse* fu = nullptr;
  if (r1 == r2) {
    Faceuse* first = f->ffu_ptr;
    if (first == nullptr) return nullptr;
    switch (first->orientation) {
      case UNSPECIFIED: return nullptr;
      case OUTSIDE:
      case SAME: fu = first->fufu_mate_ptr; break;
      default: fu = first; break;
    }
  } else {
    Shell* s = nullptr;
    if (!exterior(r2)) {
      red_i_fr(f, r2, &fu, &s);
    } else if (!exterior(r1)) {
      red_i_fr(f, r1, &fu, &s);
    } else {
      return nullptr;
    }
  }
  return fu != nullptr ? fu->fulu_ptr : nullptr;
}

// The parent of a mesh vertex is on the boundary of its face.
bool on_face_boundary(Vertex* v) {
  const sasTopEntity p = ait_vertex_parent(v);
  return p.type == EDGE || p.type == VERTEX;
}

}  // namespace

aitBoolean AitNumNodes(int quadratic, int* num_nodes) {
  AitMeshModelGuard guard;
  int total = 0;
  bool ok = true;
  ait_walk<Vertex>(VERTEX, [&](Vertex* v) {
    if (!ok) return;
    const int n = entity_nodes(ait_vertex_parent(v));
    if (n == 0) ok = false;
    total += n;
  });
  if (ok && quadratic)
    ait_walk<Edge>(EDGE, [&](Edge* e) {
      if (!ok) return;
      const int n = entity_nodes(ait_edge_parent(e));
      if (n == 0) ok = false;
      total += n;
    });
  if (!ok) return aitFalse;
  *num_nodes = total;
  return aitTrue;
}

int AitNumElements() {
  AitMeshModelGuard guard;
  int total = 0;
  ait_walk<Face>(FACE, [&](Face* f) {
    const sasTopEntity p = ait_face_parent(f);
    if (p.type != FACE) return;
    const int gp = int(sas_geo_face(GET_GPNUM, sas_w(p.top.f->a_ptr)));
    total += gas_GetGPNumLayers(gp);
  });
  return total;
}

AitStatus AitGetFaceNodeNumbers(aitElemMapping* elem_tbl, int elem_num,
                                aitNodeMapping* node_tbl, float* eccent, int max_nodes,
                                int conn_opt, int* num_nodes, int* node_nums,
                                int* el_eccent_opt) {
  *el_eccent_opt = 1;
  AitMeshModelGuard guard;
  Face* mf = elem_tbl[elem_num].top.f;
  const sasTopEntity parent = ait_face_parent(mf);
  Face* geo = parent.type == FACE ? parent.top.f : nullptr;

  int count = 0;
  if (AitGetFaceNumNodes(mf, &count) != 1) return AIT_FAIL;
  if (count > max_nodes) {
    *num_nodes = count;
    return AIT_TOO_MANY_NODES;
  }
  int quadratic = 0;
  if (AitGetFaceElemType(mf, &quadratic) != 1) return AIT_FAIL;

  Loopuse* lu = element_loopuse(mf);
  if (lu == nullptr) return AIT_FAIL;

  // The loop's vertex uses; their (u, v) only matter to five-node
  // elements, and whether a corner lies on the boundary of the face only
  // to the layer rewriting.
  const bool five = count == 5 && !quadratic;
  const bool rewrite = conn_opt != 0 && geo != nullptr;
  std::vector<std::array<float, 2>> uv;
  std::vector<Vertexuse*> vus;
  bool touches = false;
  if (five || rewrite) {
    Vertexuse* first = nullptr;
    red_g_vulu(lu, FIRST, &first);
    for (Vertexuse* vu = first; vu != nullptr;) {
      if (five) {
        std::array<float, 2> p{0.0f, 0.0f};
        if (vu->a_ptr != nullptr) sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(p.data()));
        uv.push_back(p);
        vus.push_back(vu);
      }
      if (rewrite && !touches && on_face_boundary(vu->vuv_ptr)) touches = true;
      red_g_vulu(lu, NEXT, &vu);
      if (vu == first) break;
    }
  }

  int n = 0;
  Vertexuse* start = nullptr;
  if (five) {
    // The straight-through corner: the first whose sides run on in one
    // line.
    const int nc = int(uv.size());
    if (nc != 5) return AIT_FAIL;
    int found = -1;
    for (int i = 0; i < 5 && found < 0; ++i) {
      const int k = (i + 1) % 5, j = (i + 4) % 5;
      const float ax = uv[k][0] - uv[i][0], ay = uv[k][1] - uv[i][1];
      const float bx = uv[i][0] - uv[j][0], by = uv[i][1] - uv[j][1];
      const float c = (ax * bx + ay * by) / std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
      if (std::fabs(c) > 1.0f - 0.01f) found = i;
    }
    if (found < 0) return AIT_FAIL;
    start = vus[size_t(found)];
    for (int i = 0; i < 5; ++i)
      node_nums[n++] = ait_get_vertex_node(vus[size_t((found + i) % 5)]->vuv_ptr);
  } else {
    Edgeuse* first = nullptr;
    red_g_eulu(lu, FIRST, &first);
    for (Edgeuse* eu = first; eu != nullptr;) {
      if (n < max_nodes) node_nums[n++] = ait_get_vertex_node(eu->euvu_ptr->vuv_ptr);
      if (quadratic && n < max_nodes) node_nums[n++] = ait_get_edge_node(eu->eue_ptr);
      red_g_eulu(lu, NEXT, &eu);
      if (eu == first) break;
    }
    start = first != nullptr ? first->euvu_ptr : nullptr;
  }
  *num_nodes = n;

  // Layered shells: the node list is rewritten to the offset nodes.
  if (rewrite) {
    int face_layers = 0;
    const int face_conn = AitGetFaceConnOpt(geo, &face_layers);
    if (touches) {
      Face* adj = nullptr;
      Vertexuse* adj_vu = nullptr;
      const bool has_adj = AitGetAdjFaceConn(mf, lu, &adj, &adj_vu);
      if (face_conn != 0) {
        if (!ChildNodeNumbers_M1(mf, node_tbl, lu, start, eccent, node_nums)) return AIT_INVALID;
        *el_eccent_opt = 0;
      } else if (has_adj) {
        if (AitCheckAdjNormal(geo, adj, adj_vu)) {
          if (!ChildNodeNumbers_M3(geo, mf, node_tbl, lu, start, node_nums)) return AIT_INVALID;
        } else {
          ChildNodeNumbers_M2(mf, node_tbl, lu, start, adj, adj_vu, node_nums);
        }
      }
    } else if (face_conn != 0) {
      if (!ChildNodeNumbers_M1(mf, node_tbl, lu, start, eccent, node_nums)) return AIT_INVALID;
      *el_eccent_opt = 0;
    }
  }

  if (five) {
    // The start corner ends last, its successor comes first.
    const int s = node_nums[0];
    for (int i = 0; i < 4; ++i) node_nums[i] = node_nums[i + 1];
    node_nums[4] = s;
  }
  return AIT_OK;
}

// ---------------------------------------------------------------------------
// Solid elements through the element classes

namespace {
// What a data request asks of an element class.
constexpr ElcFlag kElcNodeNumbers = 0x1;
constexpr ElcFlag kElcLinear = 0x2;
constexpr ElcFlag kElcVertexuses = 0x4;
constexpr int kElcRoom = 20;

// Whether a mesh region has a face on a geometry face.
bool elc_chk_ongeoface(Region* r) {
  Shell* s0 = nullptr;
  red_g_sr(r, FIRST, &s0);
  for (Shell* s = s0; s != nullptr;) {
    if (s->downptr == FACEUSE) {
      Faceuse* fu0 = nullptr;
      red_g_fus(s, FIRST, &fu0);
      for (Faceuse* fu = fu0; fu != nullptr;) {
        if (ait_face_parent(fu->fuf_ptr).type == FACE) return true;
        red_g_fus(s, NEXT, &fu);
        if (fu == fu0) break;
      }
    }
    red_g_sr(r, NEXT, &s);
    if (s == s0) break;
  }
  return false;
}

// The element type code of a mesh region (0 when it has none).
void elc_get_elemtype(Region* r, int* type) {
  *type = r != nullptr && r->a_ptr != nullptr ? int(sas_msh_region(GET_M_R_TYPE, sas_w(r->a_ptr)))
                                              : 0;
}

// The element data of a mesh region, or false after the element class
// report.
bool region_data(Region* r, ElcFlag flag, ElcDataBlock* block, std::vector<int>& gbl,
                 std::vector<void*>& vu) {
  gbl.assign(kElcRoom, 0);
  vu.assign(kElcRoom, nullptr);
  *block = ElcDataBlock{};
  block->gblnum = gbl.data();
  block->vu = vu.data();
  int type = 0;
  elc_get_elemtype(r, &type);
  const bool ok = type >= 0 && type < ELC_NUM_TYPES && elem_class[type].get_data != nullptr &&
                  elem_class[type].get_data(r, flag, block) != 0 && block->num_vals >= 0 &&
                  block->num_vals <= kElcRoom;
  if (!ok)
    err_direct_error(ERR_INFORMATION, "ELC.H", "ELC_NOSUCCESS",
                     "A call to the element class mechanism \n", "was unsuccessful.", nullptr,
                     ERR_NO_PARAM);
  return ok;
}
}  // namespace

AitStatus AitGetRegionNodeNumbers(int elem_order, Region* r, int max_nodes, int* num_nodes,
                                  int* node_nums) {
  ElcDataBlock block{};
  std::vector<int> gbl;
  std::vector<void*> vu;
  const ElcFlag flag = kElcNodeNumbers | (elem_order == 0 ? kElcLinear : 0);
  if (!region_data(r, flag, &block, gbl, vu)) return AIT_FAIL;
  *num_nodes = block.num_vals;
  if (block.num_vals > max_nodes) return AIT_TOO_MANY_NODES;
  for (int i = 0; i < block.num_vals; ++i) node_nums[i] = block.gblnum[i];
  return AIT_OK;
}

AitStatus AitGetRegionVertexuses(Region* r, int* count, Vertexuse** vus) {
  ElcDataBlock block{};
  std::vector<int> gbl;
  std::vector<void*> vu;
  if (!region_data(r, kElcVertexuses, &block, gbl, vu)) return AIT_FAIL;
  if (*count < block.num_vals) return AIT_TOO_MANY_NODES;
  *count = block.num_vals;
  for (int i = 0; i < block.num_vals; ++i) vus[i] = static_cast<Vertexuse*>(block.vu[i]);
  return AIT_OK;
}

AitStatus AitCountTotalRespVals(int recovery, int* total) {
  AitMeshModelGuard guard;
  int sum = 0;
  bool ok = true;
  bool first = true;
  ait_walk<Region>(REGION, [&](Region* r) {
    if (first) {
      first = false;  // the model's first region is its outside
      return;
    }
    if (!ok) return;
    if (recovery == 1 && !elc_chk_ongeoface(r)) return;
    if (recovery != 1 && recovery != 2) return;
    ElcDataBlock block{};
    std::vector<int> gbl;
    std::vector<void*> vu;
    if (!region_data(r, kElcNodeNumbers, &block, gbl, vu)) {
      ok = false;
      return;
    }
    sum += block.num_vals;
  });
  if (!ok) return AIT_FAIL;
  *total = sum;
  return AIT_OK;
}
