// Properties of the analysis model: materials, geometric properties,
// layers, rivets, adhesive and springs.
#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_local.h"
#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"

namespace {

// Node and element numbers start at 1. Without a table the counts are 0, so these two tests reject
// any number and guard the table access that follows them.
bool node_ok(int n) { return n >= 1 && n <= ait_NN(); }
bool elem_ok(int e) { return e >= 1 && e <= ait_NE(); }

// The geometry face above a face element's mesh face, null otherwise.
Face* elem_geo_face(int e) {
  // The table is indexed directly, so callers check the element number first.
  const aitElemMapping& m = ait_ET()[e];
  if (m.type != FACE || m.top.f == nullptr) return nullptr;
  sasTopEntity top{};
  top.type = static_cast<Desc_type>(-1);
  sas_GetMshFaceParentEntity(m.top.f, GEO, &top);
  return top.type == FACE ? top.top.f : nullptr;
}

// Turns a material key into the slot number that the queries here return; AitGetMatProps goes the
// other way through gas_GetMatnumMPs. The starting 0 lies outside the range from 1 to n which that
// function accepts.
int mat_slot(int mat_key) {
  int slot = 0;
  gas_GetSlotMPs(mat_key, &slot);
  return slot;
}

}  // namespace

// ---------------------------------------------------------------------------
// Material and geometric properties

AitStatus AitGetNumMatPropEntries(int* num_materials) {
  gas_GetNumMPs(num_materials);
  return 1;
}

AitStatus AitGetNumGeomPropEntries(int* num_entries) {
  gas_GetNumGPs(num_entries);
  return 1;
}

AitStatus AitGetMatPropNum(int ait_elem_num, int* ait_mat_number) {
  // In the element queries below, status 9 stands for a number outside the table and 3 for an
  // element without the geometry parent that is needed.
  if (!elem_ok(ait_elem_num)) return 9;
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  if (m.type == FACE) {
    Face* gf = elem_geo_face(ait_elem_num);
    if (gf == nullptr) return 3;
    *ait_mat_number = mat_slot(ait_gp_layer(ait_face_gp(gf), m.layer_num).mp_num);
    return 1;
  }
  // A solid element has no layers, so its material is read from the geometry region above it and
  // not from a property set.
  if (m.type == REGION) {
    sasTopEntity top{};
    top.type = static_cast<Desc_type>(-1);
    sas_GetMshRegionParentEntity(m.top.r, GEO, &top);
    if (top.type != REGION || top.top.r == nullptr || top.top.r->a_ptr == nullptr) return 3;
    *ait_mat_number = mat_slot(static_cast<int>(sas_geo_region(GET_MATNUM, sas_w(top.top.r->a_ptr))));
    return 1;
  }
  return 3;
}

AitStatus AitGetGeomPropNum(int ait_elem_num, int* ait_gp_number) {
  if (!elem_ok(ait_elem_num)) return 9;
  Face* gf = elem_geo_face(ait_elem_num);
  if (gf == nullptr) return 3;
  // What is returned is the slot of the property set and not its number; AitGetGeomProps has to
  // convert it back before it can read a layer.
  gas_GetSlotGPs(ait_face_gp(gf), ait_gp_number);
  return 1;
}

AitStatus AitGetGeomProps(int ait_elem_num, float* thickness, float* eccent, int* ait_mat_num,
                          int* connect_option, int* geo_type) {
  if (!elem_ok(ait_elem_num)) return 9;
  // An element without a geometry face, such as one of a region, keeps slot 0, because the status
  // of the next call is not looked at.
  int slot = 0;
  AitGetGeomPropNum(ait_elem_num, &slot);
  int gp = 0;
  gas_GetGpnumGPs(slot, &gp);
  const gasLP lp = ait_gp_layer(gp, ait_ET()[ait_elem_num].layer_num);
  *thickness = lp.thickness;
  *eccent = lp.offset;
  *ait_mat_num = mat_slot(lp.mp_num);
  *connect_option = lp.conn_low_layer;
  *geo_type = lp.geo_type;
  return 1;
}

AitStatus AitGetMatProps(int ait_mat_number, float* e_mod, float* nu, float* ro) {
  int n = 0;
  AitGetNumMatPropEntries(&n);
  // Slots run from 1 to the number of materials, so the range is tested before the slot is turned
  // into a key.
  if (ait_mat_number < 1 || ait_mat_number > n) return 11;
  int key = 0;
  gas_GetMatnumMPs(ait_mat_number, &key);
  gasMatProps mat{};
  // The values are read through mp_handle, so a record without one counts as a missing material.
  if (!gas_GetMPs(key, &mat) || mat.mp_handle == nullptr) return 11;
  *e_mod = mat.mp_handle->E11;
  *nu = mat.mp_handle->v12;
  *ro = mat.mp_handle->density;
  return 1;
}

AitStatus AitGetNumPSNMatPropEntries(lstHandle psn_mat, int* num_psn_materials) {
  lstCLEAR(psn_mat);
  int nmat = 0, ngp = 0;
  AitGetNumMatPropEntries(&nmat);
  gas_GetNumGPs(&ngp);
  int count = 0;
  for (int i = 1; i <= nmat; ++i) {
    int m = 0;
    gas_GetMatnumMPs(i, &m);
    // The flag ends both inner loops at the first layer that matches, so a material used by
    // several layers is entered once.
    bool found = false;
    for (int s = 1; s <= ngp && !found; ++s) {
      int gp = 0;
      gas_GetGpnumGPs(s, &gp);
      const int nl = gas_GetGPNumLayers(gp);
      for (int l = 0; l < nl && !found; ++l) {
        const gasLP lp = ait_gp_layer(gp, l);
        found = lp.mp_num == m && lp.geo_type == 1;
      }
    }
    if (found) {
      aitPsnMat entry{};
      entry.mat_slot = i;
      // Entries are appended at the end, which keeps the list in ascending slot order.
      lstINSERT(psn_mat, &entry, lstEND(psn_mat));
      ++count;
    }
  }
  *num_psn_materials = count;
  return 1;
}

AitStatus AitGetZamRegMatProp(int domain, int* ait_mat_number) {
  AitModelScope scope(SDM_MODEL);
  // red_g_b is stepped by FIRST and NEXT in the current model, so the scope has to stay open for
  // the whole walk. The walk ends at a null region or on coming round to the first one again.
  Region* first = static_cast<Region*>(red_g_b(FIRST, REGION));
  for (Region* r = first; r != nullptr;) {
    if (r->a_ptr != nullptr && sas_sdm_region(GET_BEMDOMAIN_NUM, sas_w(r->a_ptr)) == domain) {
      sasTopEntity top{};
      top.type = static_cast<Desc_type>(-1);
      sas_GetSdmRegionParentEntity(r, GEO, &top);
      if (top.type == REGION && top.top.r != nullptr && top.top.r->a_ptr != nullptr) {
        *ait_mat_number = static_cast<int>(sas_geo_region(GET_MATNUM, sas_w(top.top.r->a_ptr)));
        break;
      }
    }
    r = static_cast<Region*>(red_g_b(NEXT, REGION));
    if (r == first) break;
  }
  return 1;
}

AitStatus AitGetZamMatPropNum(int ait_elem_num, int* ait_mat_number) {
  if (!elem_ok(ait_elem_num)) return 9;
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  if (m.type != FACE) return 3;
  Face* gf = elem_geo_face(ait_elem_num);
  if (gf == nullptr) return 3;
  Region *r1 = nullptr, *r2 = nullptr;
  {
    AitModelScope scope(GEO_MODEL);
    red_g_rf(gf, &r1, &r2);
  }
  // The material comes from the second region that red_g_rf reports for the face; a face with
  // nothing there has no answer.
  if (r2 == nullptr || r2->a_ptr == nullptr) return 3;
  *ait_mat_number = mat_slot(static_cast<int>(sas_geo_region(GET_MATNUM, sas_w(r2->a_ptr))));
  return 1;
}

// ---------------------------------------------------------------------------
// Layers and eccentricity

int AitElemLayer(int ait_elem_num) { return ait_ET()[ait_elem_num].layer_num; }
// Like the other one-line accessors here, this indexes the table unchecked: the table must exist
// and the number must lie between 1 and its count.
int AitNodeLayer(int ait_node_num) { return ait_NT()[ait_node_num].layer_num; }
int AitGetNdNumLayers(int ait_node_num) { return ait_NT()[ait_node_num].num_layers; }
int AitElemEccentOpt(int ait_elem_num) { return ait_ET()[ait_elem_num].el_eccent_opt; }
int AitNodeRivetOpt(int ait_node_num) { return ait_NT()[ait_node_num].rivet_opt; }

AitStatus AitGetSpringConnNode(int ait_node_num, int* ait_nd_spring) {
  *ait_nd_spring = ait_NT()[ait_node_num].rivet_node;
  return 1;
}

// Runs the full property query and keeps only the option. An element number outside the table
// leaves the result at 0.
int AitElemConnOpt(int ait_elem_num) {
  float t = 0, e = 0;
  int mat = 0, conn = 0, gt = 0;
  AitGetGeomProps(ait_elem_num, &t, &e, &mat, &conn, &gt);
  return conn;
}

int AitElemRelativeEccent(int ait_elem_num, float* rel_eccent) {
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  if (m.layer_num == 0) {
    *rel_eccent = 0.0f;
    return 1;
  }
  // The layers of one mesh face are separate elements on that face, and the one with layer 0 is
  // the reference. An element at 0.75 over a first layer at 0.25 gives 0.5.
  for (int e : ait_elems_of_face(m.top.f))
    if (ait_ET()[e].layer_num == 0) {
      *rel_eccent = m.eccent - ait_ET()[e].eccent;
      return 1;
    }
  return 0;
}

int AitGetChildElemOnLayer(int ait_elem_num, int layer, int* child_elem) {
  if (!elem_ok(ait_elem_num)) return 0;
  const aitElemMapping& m = ait_ET()[ait_elem_num];
  // A solid element is its own child whatever layer is asked for.
  if (m.type == REGION) {
    *child_elem = ait_elem_num;
    return 1;
  }
  for (int e : ait_elems_of_face(m.top.f))
    if (ait_ET()[e].layer_num == layer) {
      *child_elem = e;
      return 1;
    }
  return 0;
}

int AitGetChildNodeOnLayer(int ait_node_num, int layer, int* child_node) {
  if (!node_ok(ait_node_num)) return 0;
  aitNodeMapping* nt = ait_NT();
  // Only nodes on a mesh vertex or mesh edge are looked up in a stack; another kind gives 0 and
  // leaves *child_node alone.
  if (nt[ait_node_num].type != VERTEX && nt[ait_node_num].type != EDGE) return 0;
  for (int m : ait_stack_nodes(nt, ait_node_num))
    if (nt[m].layer_num == layer) {
      *child_node = m;
      return 1;
    }
  return 0;
}

void AitGetFaceRivetLoc(Face* face, int given_layer, int num_pts, Ait3DVect* pts) {
  AitFillFaceRivetLoc(face, given_layer, num_pts, pts);
}

// ---------------------------------------------------------------------------
// Rivets, adhesive and springs

AitStatus AitGetNumSpringElements(int* num_spring_elements) {
  // Springs are counted from the nodes and not from the element table: each node with rivet_opt 2
  // or 3 stands for one.
  int n = 0;
  for (int i = 1; i <= ait_NN(); ++i)
    if (ait_NT()[i].rivet_opt == 2 || ait_NT()[i].rivet_opt == 3) ++n;
  *num_spring_elements = n;
  return 1;
}

AitStatus AitGetNumAdhElements(int* num_adh_elements) {
  int n = 0;
  for (int i = 1; i <= ait_NN(); ++i) {
    if (ait_NT()[i].rivet_opt != 3) continue;
    int adh = 0;
    // A node with no adhesive property to be found is left out of the count and does not fail the
    // query.
    if (AitGetAdhPropNum(i, &adh) != 1) continue;
    gasSpring s{};
    if (gas_GetSprings(adh, &s) && s.elem_type == 1) ++n;
  }
  *num_adh_elements = n;
  return 1;
}

AitStatus AitGetNumLeastSquare(int* num_least_square) {
  int n = 0;
  aitNodeMapping* nt = ait_NT();
  for (int i = 1; i <= ait_NN(); ++i) {
    if (nt[i].rivet_opt != 2) continue;
    ++n;
    // The lower node counts here only if it does not have rivet_opt 2 itself, as it is otherwise
    // counted on its own turn. For a chain A, B, C with options 2, 2 and 0, A adds 1 and B adds 2,
    // which makes 3.
    const int low = nt[i].rivet_node;
    if (!node_ok(low) || nt[low].rivet_opt != 2) ++n;
  }
  *num_least_square = n;
  return 1;
}

AitStatus AitGetRivetPropNum(int ait_node_num, int* ait_rivet_number) {
  if (!node_ok(ait_node_num)) return 8;
  const aitNodeMapping& m = ait_NT()[ait_node_num];
  int ngp = 0;
  gas_GetNumGPs(&ngp);
  const int g = m.rivet_gp_num;
  if (g < 0 || g > ngp) return 8;
  // The property set comes from the rivet match and the layer from the node itself, so the rivet
  // read is the one joining this node's layer to the layer below.
  const gasLP lp = ait_gp_layer(g, m.layer_num);
  if (lp.conn_low_layer > 0 && (lp.rivets_each_row != 0 || lp.num_rivet_rows != 0)) {
    *ait_rivet_number = lp.low_rp_num;
    return 1;
  }
  return 3;
}

AitStatus AitGetAdhPropNum(int ait_node_num, int* ait_adh_number) {
  if (!node_ok(ait_node_num)) return 8;
  // The first element in element order with connection option 2 decides, even if other elements at
  // the node name another adhesive.
  for (int e : ait_elems_of_node(ait_node_num)) {
    if (AitElemConnOpt(e) != 2) continue;
    Face* gf = elem_geo_face(e);
    if (gf == nullptr) return 3;
    *ait_adh_number = ait_gp_layer(ait_face_gp(gf), ait_ET()[e].layer_num).low_adh_num;
    return 1;
  }
  return 3;
}

AitStatus AitGetSpringElemType(int spring_num, int* spring_elem_type) {
  gasSpring s{};
  gas_GetSprings(spring_num, &s);
  *spring_elem_type = s.elem_type;
  return s.elem_type <= 1 ? 1 : 0;
}

AitStatus AitGetRGScale(int spring_num, float* rg_scale) {
  gasSpring s{};
  gas_GetSprings(spring_num, &s);
  *rg_scale = s.rg_scale;
  return 1;
}

AitStatus AitGetSpringSpdNum(int spring_num, int* spd_num) {
  gasSpring s{};
  gas_GetSprings(spring_num, &s);
  for (int i = 0; i < 6; ++i) spd_num[i] = s.sheet_table[i];
  return 1;
}

AitStatus AitGetSpringType(int spring_num, int comp, int* type) {
  // Stored types start at 0 and reported ones at 1, so a stored 2 comes out as 3. A component
  // outside 0 to 5 gives 1, the same as a stored 0.
  gasSpring s{};
  gas_GetSprings(spring_num, &s);
  *type = comp >= 0 && comp < 6 ? s.spring_type[comp] + 1 : 1;
  return 1;
}

AitStatus AitGetSpdProps(int spd_num, int* num_spd_vals, float* spd_stress, float* spd_strain) {
  gasSpdSheet sh{};
  gas_GetSpdSheets(spd_num, &sh);
  // The count is held between 0 and 12, so the caller's two arrays need room for 12 values: 15
  // gives 12 and -1 gives 0.
  const int n = sh.num_vals < 0 ? 0 : (sh.num_vals > 12 ? 12 : sh.num_vals);
  *num_spd_vals = n;
  for (int i = 0; i < n; ++i) {
    spd_stress[i] = sh.stress[i];
    spd_strain[i] = sh.strain[i];
  }
  return 1;
}

AitStatus AitGetAdhProps(int nd, int spd_num, int* num_spd_vals, float* spd_stress,
                         float* spd_strain) {
  // The curve has to be filled in before it is scaled, since the loop below multiplies the
  // stresses in place. A stress of 10 with an effective area of 2.5 becomes 25, and the strains
  // stay as they are. A node without adhesive elements has area 0, which turns the stresses to 0.
  AitGetSpdProps(spd_num, num_spd_vals, spd_stress, spd_strain);
  float area = 0.0f;
  AitGetAdhEffArea(nd, &area);
  for (int i = 0; i < *num_spd_vals; ++i) spd_stress[i] *= area;
  return 1;
}

AitStatus AitGetAdhEffArea(int ait_node_num, float* eff_area) {
  if (!node_ok(ait_node_num)) return 8;
  float total = 0.0f;
  // Each adhesive element about the node gives it a share of its area: a quarter for a
  // quadrilateral or pentagonal one, 0.33 for a triangle. Four quadrilaterals of area 4 give 4 *
  // 0.25 * 4 = 4. Other shapes, and elements whose area cannot be found, add nothing.
  for (int e : ait_elems_of_node(ait_node_num)) {
    if (AitElemConnOpt(e) != 2) continue;
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(e, &t);
    float a = 0.0f;
    if (t == aitQUADRILATERAL || t == aitPENTAGONAL) {
      if (AitQuadElemArea(e, &a) == 1) total += 0.25f * a;
    } else if (t == aitTRIANGLE) {
      if (AitTriElemArea(e, &a) == 1) total += 0.33f * a;
    }
  }
  *eff_area = total;
  return 1;
}

namespace {

// Corner offsets of the pattern about a node: the far corner, or the three
// other corners in turn.
template <class Append>
void pattern_corners(int node, Append append, bool least_squares) {
  for (int e : ait_elems_of_node(node)) {
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(e, &t);
    if (t != aitQUADRILATERAL) continue;
    const int k = AitGetElemNodeNum(e, node);
    // Only corner positions take part; a mid-side node of the element, or a node not found in it,
    // is passed over.
    if (k < 0 || k > 3) continue;
    const int* c = ait_EI()[e].connectivity;
    if (least_squares) {
      // The modulo goes round the four corners: from k = 3 the others are 0, 1 and 2, and the far
      // corner from k = 1 is 3.
      for (int d = 1; d <= 3; ++d) append(c[(k + d) % 4]);
    } else {
      append(c[(k + 2) % 4]);
    }
  }
}

}  // namespace

AitStatus AitGetRivetPatternNds(int ait_node_num, int* nd_rivet_pat, int* num_rv_pat) {
  if (!node_ok(ait_node_num)) return 8;
  int n = 0;
  // Each quadrilateral with the node as a corner writes one entry, so the caller's array must have
  // room for as many as meet there.
  pattern_corners(ait_node_num, [&](int nd) { nd_rivet_pat[n++] = nd; }, false);
  *num_rv_pat = n;
  return 1;
}

AitStatus AitGetRivetPatternLeastSQNds(int ait_node_num, int* nd_rivet_pat, int* num_rv_pat) {
  if (!node_ok(ait_node_num)) return 8;
  int n = 0;
  pattern_corners(
      ait_node_num,
      [&](int nd) {
        // Two quadrilaterals that share an edge from the node both offer the corner at its other
        // end, so the same number can arrive here more than once. The list so far, nd_rivet_pat up
        // to n, is passed for that test.
        if (AitCheckNodeExist(nd_rivet_pat, n, nd)) nd_rivet_pat[n++] = nd;
      },
      true);
  *num_rv_pat = n;
  return 1;
}

void AitGetTotalRivetPatternNds(int* tot_rivet_pat_nds) {
  aitNodeMapping* nt = ait_NT();
  // Runs the same walk as AitGetRivetPatternNds but stores nothing, so the total can be known
  // before room is made for the node lists.
  auto count = [](int node) {
    int n = 0;
    pattern_corners(node, [&](int) { ++n; }, false);
    return n;
  };
  int sum = 0;
  for (int i = 1; i <= ait_NN(); ++i) {
    if (nt[i].rivet_opt != 2) continue;
    sum += count(i);
    const int low = nt[i].rivet_node;
    // A lower node with rivet_opt 2 is left to its own turn in the loop, so its pattern is not
    // added twice. The sum is then added to *tot_rivet_pat_nds, which the caller has to
    // initialise.
    if (node_ok(low) && nt[low].rivet_opt != 2) sum += count(low);
  }
  *tot_rivet_pat_nds += sum;
}

int AitGetRefNodeNum(int ait_node_num, int ait_node_spring, int* ait_nd_ref) {
  if (!node_ok(ait_node_num) || !node_ok(ait_node_spring)) return 0;
  Ait3DVect p{}, q{};
  AitGetDiscreteCoord(ait_node_num, &p);
  AitGetDiscreteCoord(ait_node_spring, &q);
  float d[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
  float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // When the node and the spring node coincide, d stays zero. Its product with any direction is
  // then 0, so the perpendicular test in accept lets each candidate through.
  if (dl > 0.0f)
    for (float& x : d) x /= dl;
  // Offset positions are computed once per node for the scans below; the
  // tables are made only when a scan of every node runs, so that a spring
  // whose neighbours answer costs no work in the size of the model.
  std::vector<Ait3DVect> pos;
  // One state per node: 0 for not yet computed, 1 for a stored position and -1 for a failed one,
  // so a failure is not tried again either.
  std::vector<signed char> known;
  auto position = [&](int c, Ait3DVect* r) {
    if (known.empty()) return AitGetDiscreteCoord(c, r) == 1;
    signed char& k = known[static_cast<size_t>(c)];
    if (k == 0) k = AitGetDiscreteCoord(c, &pos[static_cast<size_t>(c)]) == 1 ? 1 : -1;
    *r = pos[static_cast<size_t>(c)];
    return k == 1;
  };
  // u: unit vector from the node to c; false when c coincides with it.
  auto unit_to = [&](int c, float u[3], float* len) {
    Ait3DVect r{};
    if (!position(c, &r)) return false;
    u[0] = r.x - p.x;
    u[1] = r.y - p.y;
    u[2] = r.z - p.z;
    *len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // A candidate at the node's own position leaves u at zero and the length at 0, and the result
    // is still true. The test along X then rejects it, since |1 - 0| is not below the tolerance,
    // and scan rejects it by its length.
    if (*len > 0.0f)
      for (int k = 0; k < 3; ++k) u[k] /= *len;
    return true;
  };
  auto accept = [&](const float u[3], float t, bool along_x) {
    // du is the cosine between the spring and the candidate direction, so a small value means
    // nearly perpendicular. The test along X accepts the positive direction only: u[0] = -1 gives
    // a difference of 2.
    const float du = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
    if (!(std::fabs(du) < t)) return false;
    return !along_x || std::fabs(1.0f - u[0]) < t;
  };
  const float t0 = 0.001f;
  // 1: the neighbours on the elements of every layer about the node.
  lstHandle elems = nullptr;
  lstINIT(&elems, sizeof(int));
  AitGetElemsAboutNodeLy(ait_node_num, elems);
  int found = 0;
  // Inside this loop pos is a list position that hides the vector of the same name; the lambdas
  // still refer to the vector. A hit ends both loops through found and not by a return, so that
  // the list is freed below.
  for (lstPos pos = lstFIRST(elems); pos != lstEND(elems) && found == 0; pos = lstNEXT(elems, pos)) {
    lstPtr entry;
    lstRETRIEVE(elems, pos, &entry);
    const int e = *static_cast<int*>(entry);
    if (!elem_ok(e)) continue;
    const elcElemInfo& ei = ait_EI()[e];
    for (int k = 0; ei.connectivity != nullptr && k < ei.num_nodes && found == 0; ++k) {
      const int c = ei.connectivity[k];
      if (c == ait_node_num || !node_ok(c)) continue;
      float u[3], len;
      if (unit_to(c, u, &len) && accept(u, t0, true)) found = c;
    }
  }
  lstFREE(&elems);
  // 2 .. 4: every node, along X first, then any perpendicular one with a
  // widening tolerance.
  auto scan = [&](float t, bool along_x) {
    // The tables are made on the first scan and reused by the later ones. The extra entry lets
    // node numbers, which start at 1, index them directly.
    if (known.empty()) {
      pos.resize(static_cast<size_t>(ait_NN()) + 1);
      known.assign(static_cast<size_t>(ait_NN()) + 1, 0);
    }
    for (int c = 1; c <= ait_NN(); ++c) {
      if (c == ait_node_num || c == ait_node_spring) continue;
      float u[3], len;
      // Written as a negated comparison, the length test also rejects a length that is not a
      // number.
      if (!unit_to(c, u, &len) || !(len > 1.0e-6f)) continue;
      if (accept(u, t, along_x)) return c;
    }
    return 0;
  };
  if (found == 0) found = scan(t0, true);
  if (found == 0) found = scan(t0, false);
  // The tolerance grows from 0.1 to 1.0, and a pass at 0.5 admits directions within 30 degrees of
  // perpendicular. Within a pass the lowest node number wins, so a tighter pass has to come first
  // to give the better direction.
  for (int i = 1; i <= 10 && found == 0; ++i) found = scan(0.1f * static_cast<float>(i), false);
  if (found == 0) return 0;
  *ait_nd_ref = found;
  return 1;
}
