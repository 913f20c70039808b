// Point responses: surface points, element nodes, averaged mesh nodes and
// line plots, and the response lists of the results page.
#include "Pos/pos_points.h"

#include <algorithm>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/lst.h"

namespace {

// One kind of analysis's selectable responses. The desc field holds raw pointers into the two
// vectors, so neither vector may grow once desc is set.
struct RespList {
  std::vector<const char*> names;
  std::vector<int> codes;
  posRespDesc desc{};
};

// Builds the lists for all kinds on the first call and returns the stored one afterwards. The
// index t is not checked here; pos_RespData does that before calling.
const RespList& resp_list(int t) {
  static RespList lists[POS_NUM_ANAL_TYPES];
  static bool made = false;
  if (!made) {
    made = true;
    for (int k = 0; k < POS_NUM_ANAL_TYPES; ++k) {
      RespList& l = lists[k];
      // Node responses go in before element responses, and NO_RESP entries are dropped. With 3
      // node codes, one of them NO_RESP, and 2 element codes, the list has 4 entries.
      for (const posRespDesc* d : {&posNodeRespData[k], &posElemRespData[k]})
        for (int i = 0; i < d->num_responses; ++i) {
          if (d->resp_code[i] == NO_RESP) continue;
          l.names.push_back(d->responses[i]);
          l.codes.push_back(d->resp_code[i]);
        }
      // Set only after both tables are copied, because push_back can move the storage that data()
      // points to.
      l.desc = {posNodeRespData[k].anal_type, int(l.codes.size()), l.names.data(),
                l.codes.data()};
    }
  }
  return lists[t];
}

// The geometric property set of a geometry face, 0 when none.
int face_gp(Face* f) {
  return f != nullptr && f->a_ptr != nullptr ? int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))) : 0;
}

// Set number 0 means none, so it gives 0 layers without a query.
int gp_layers(int gp) { return gp > 0 ? gas_GetGPNumLayers(gp) : 0; }

// The analysis node of a mesh vertex and element of a mesh face, 0 when
// not numbered.
int vertex_node(Vertex* vt) {
  return vt != nullptr && vt->a_ptr != nullptr ? int(sas_msh_vertex(GET_NODE_NUM, sas_w(vt->a_ptr)))
                                               : 0;
}
int face_elem(Face* f) {
  return f != nullptr && f->a_ptr != nullptr ? int(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr)))
                                             : 0;
}

// The flag selects which Ait query supplies the position; c starts at zero.
void set_coords(int node, bool discrete, float coords[3]) {
  Ait3DVect c{0, 0, 0};
  if (discrete)
    AitGetDiscreteCoord(node, &c);
  else
    AitGetCoord(node, &c);
  coords[0] = c.x, coords[1] = c.y, coords[2] = c.z;
}

void clear_record(float* values, int* codes) {
  std::fill(values, values + POS_NUM_RECORD_VALUES, 0.0f);
  std::fill(codes, codes + POS_NUM_RECORD_VALUES, int(NO_RESP));
}

// The element numbers of a filled list.
std::vector<int> list_elems(lstHandle l) {
  // Copies the numbers out, reading each entry as an int; the callers create their lists with an
  // element size of sizeof(int).
  std::vector<int> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    out.push_back(*static_cast<int*>(e));
  }
  return out;
}

}  // namespace

const posRespDesc* pos_RespData(int anal_type) {
  if (anal_type < 0 || anal_type >= POS_NUM_ANAL_TYPES) return nullptr;
  return &resp_list(anal_type).desc;
}

int pos_SurfPointNumLayers(Map_pnt* point) {
  return point != nullptr ? gp_layers(face_gp(point->face)) : 0;
}

int pos_SurfPointConnOpt(Map_pnt* point) {
  const int gp = point != nullptr ? face_gp(point->face) : 0;
  const int n = gp_layers(gp);
  // Scans up from layer 0 and stops at the first non-zero option: options 0, 0, 2, 1 give 2.
  for (int layer = 0; layer < n; ++layer) {
    gasLP lp{};
    gas_GetGPs(gp, layer, &lp);
    if (lp.conn_low_layer != 0) return lp.conn_low_layer;
  }
  return 0;
}

int pos_SurfPointData(Map_pnt* point, int layer, float* values, int* codes, int crk_flag) {
  if (point == nullptr) return 0;
  const float pt[3] = {point->x, point->y, point->z};
  return pos_InterpPtVal(layer, pt, point->face, values, codes, crk_flag);
}

int pos_ElemNdNumLayers(posFaceVertex* face_vt) {
  if (face_vt == nullptr || face_vt->face == nullptr) return 0;
  sasTopEntity top{};
  // An impossible type marks the entity as unset, so the FACE test below cannot pass on a leftover
  // value.
  top.type = static_cast<Desc_type>(-1);
  sas_GetMshFaceParentEntity(face_vt->face, GEO, &top);
  return top.type == FACE ? gp_layers(face_gp(top.top.f)) : 0;
}

int pos_NdNumLayers(Vertex* vt) {
  if (vt == nullptr) return 0;
  sasTopEntity top{};
  top.type = static_cast<Desc_type>(-1);
  sas_GetMshVtParentEntity(vt, GEO, &top);
  int n = 0;
  return NumLayersOfParent(top, &n) ? n : 0;
}

int pos_ElemNodeData(posFaceVertex* face_vt, int layer, float coords[3], int* node, int* elem,
                     float* values, int* codes) {
  if (face_vt == nullptr) return 0;
  const int el = face_elem(face_vt->face), nd = vertex_node(face_vt->vt);
  // Numbers start at 1, and 0 means not numbered, so such a pick is refused before any output is
  // written.
  if (el < 1 || nd < 1) return 0;
  int child = 0;
  if (!AitGetChildElemOnLayer(el, layer, &child)) return 0;
  const int n_layers = AitGetNdNumLayers(nd);
  // The node may have a separate child on each layer, and the one belonging to the child element
  // is not known beforehand. Each is tried until AitGetElemNodeNum finds it on that element.
  for (int l = 0; l < n_layers; ++l) {
    int layer_node = 0;
    if (!AitGetChildNodeOnLayer(nd, l, &layer_node)) continue;
    const int pos = AitGetElemNodeNum(child, layer_node);
    if (pos == -1) continue;
    set_coords(layer_node, true, coords);
    *node = layer_node;
    *elem = child;
    // The position, node and element are already set here, even if reading the record then fails.
    return pos_ExtractElemNdVal(child, layer_node, pos, values, codes);
  }
  return 0;
}

int pos_AvgNodeData(Vertex* vt, float coords[3], int* node, float* values, int* codes) {
  static lstHandle elems = nullptr;
  // The list handle is created once and kept for later calls; its contents are copied to a vector
  // before use.
  if (elems == nullptr) lstINIT(&elems, sizeof(int));
  const int nd = vertex_node(vt);
  if (nd < 1) return 0;
  // Clearing comes after the vertex check, so an unnumbered vertex leaves the caller's arrays
  // untouched, while later failures leave zeros and NO_RESP.
  clear_record(values, codes);
  *node = nd;
  set_coords(nd, false, coords);
  if (AitGetElemsAboutNode(nd, elems) != AIT_OK) return 0;
  const std::vector<int> list = list_elems(elems);
  if (list.empty()) return 0;
  // Sums in a record of our own: a failure leaves the caller's arrays as
  // they were set above.
  double sum[POS_NUM_RECORD_VALUES] = {};
  float v[POS_NUM_RECORD_VALUES];
  int c[POS_NUM_RECORD_VALUES];
  int on_crack = 0;
  for (int e : list) {
    const int pos = AitGetElemNodeNum(e, nd);
    if (pos < 0 || !pos_ExtractElemNdVal(e, nd, pos, v, c)) return 0;
    for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) sum[k] += v[k];
    Face* f = AitGetElemParentFace(e);
    if (f != nullptr && sas_FaceIsPartOfCrk(f)) ++on_crack;
  }
  for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) {
    codes[k] = c[k];
    double d = sum[k];
    // With 4 elements, 2 of them on crack faces, a COD sum of 0.4 gives 0.2, while another slot's
    // sum of 40 gives 10. The codes are those of the last element read.
    if (c[k] != COD)
      d /= double(list.size());
    else if (on_crack > 0)
      d /= on_crack;
    values[k] = static_cast<float>(d);
  }
  return 1;
}

int pos_AvgNodeData_STAGS(Vertex* vt, int layer, float coords[3], int* node, int* num_elems,
                          float* values, int* codes) {
  static lstHandle elems = nullptr;
  if (elems == nullptr) lstINIT(&elems, sizeof(int));
  const int nd = vertex_node(vt);
  if (nd < 1) return 0;
  int used = nd;
  // A rivet node is replaced by its child on the layer, and the query fails if there is none.
  // Other nodes keep their own number.
  if (AitNodeRivetOpt(nd) && !AitGetChildNodeOnLayer(nd, layer, &used)) return 0;
  *num_elems = 0;
  clear_record(values, codes);
  *node = used;
  set_coords(used, true, coords);
  // Elements are gathered about the original node nd, but their records are read at the layer's
  // node, used.
  if (AitGetElemsAboutNodeLy(nd, elems) != AIT_OK) return 0;
  double sum[POS_NUM_RECORD_VALUES] = {};
  float v[POS_NUM_RECORD_VALUES];
  int c[POS_NUM_RECORD_VALUES];
  int counted = 0;
  for (int e : list_elems(elems)) {
    int child = 0;
    // An element counts only if it is its own child on this layer; elements of other layers are
    // skipped, not treated as failures.
    if (!AitGetChildElemOnLayer(e, layer, &child) || child != e) continue;
    const int pos = AitGetElemNodeNum(e, used);
    if (pos == -1) continue;
    if (!pos_ExtractElemNdVal(e, used, pos, v, c)) return 0;
    for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) sum[k] += v[k];
    std::copy(c, c + POS_NUM_RECORD_VALUES, codes);
    ++counted;
  }
  *num_elems = counted;
  if (counted > 0)
    for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) values[k] = static_cast<float>(sum[k] / counted);
  return 1;
}

int PosLinePlotData(const posMapPt line[2], int num_subdiv, int layer, float* x,
                    float y[POS_NUM_RECORD_VALUES][100], int* resp_codes) {
  // The cap of 99 gives at most 100 points, the size of each row of y. The caller's x needs room
  // for n + 1 values.
  const int n = std::clamp(num_subdiv, 0, 99);
  Face* face = line[0].face;
  // From u = 0.2 to 0.8 with n = 3 the step is 0.2, giving points at 0.2, 0.4, 0.6 and 0.8. With n
  // = 0 the step is 0, which avoids a division by zero.
  const float du = n > 0 ? (line[1].u - line[0].u) / float(n) : 0.0f;
  const float dv = n > 0 ? (line[1].v - line[0].v) / float(n) : 0.0f;
  std::vector<GeoPoint> pts(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) {
    GeoSurfPar par{line[0].u + float(i) * du, line[0].v + float(i) * dv};
    float p[3] = {0, 0, 0};
    // Without a face, the point stays at the origin.
    if (face != nullptr) sgPtAtPar(face, &par, p);
    pts[size_t(i)] = GeoPoint{p[0], p[1], p[2]};
  }
  // Declared outside the loop so that values carry over from one point to the next; the zeros
  // serve a first point whose query fails.
  float val[POS_NUM_RECORD_VALUES] = {};
  std::fill(resp_codes, resp_codes + POS_NUM_RECORD_VALUES, int(NO_RESP));
  for (int i = 0; i <= n; ++i) {
    x[i] = n > 0 ? float(i) / float(n) : 0.0f;
    const float p[3] = {pts[size_t(i)].x, pts[size_t(i)].y, pts[size_t(i)].z};
    pos_InterpPtVal(layer, p, face, val, resp_codes, 0);
    for (int j = 0; j < POS_NUM_RECORD_VALUES; ++j) y[j][i] = val[j];
  }
  return 1;
}
