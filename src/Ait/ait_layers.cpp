// Shell layers, eccentric connections and rivets of the analysis model.
#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_local.h"
#include "Gas/gas.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_surfgeom.h"
#include "Spl/spl.h"

// ---------------------------------------------------------------------------
// Shared helpers

std::vector<Face*> ait_faces_about(const sasTopEntity& ent) {
  // Each case that finds nothing, be it a null pointer, a face count of 0 or another entity kind,
  // leaves the vector empty, so callers can loop over the result without a check of their own.
  std::vector<Face*> faces;
  switch (ent.type) {
    case FACE:
      if (ent.top.f != nullptr) faces.push_back(ent.top.f);
      break;
    case EDGE: {
      if (ent.top.e == nullptr) break;
      int n = 0;
      // The count is taken first because the list call writes through a raw pointer, into a buffer
      // that must already hold n entries.
      red_g_nfe_unique(ent.top.e, &n);
      if (n <= 0) break;
      faces.resize(static_cast<size_t>(n));
      red_g_f_on_e(ent.top.e, faces.data(), n);
      break;
    }
    case VERTEX: {
      if (ent.top.v == nullptr) break;
      int n = 0;
      red_g_nfv(ent.top.v, &n);
      if (n <= 0) break;
      faces.resize(static_cast<size_t>(n));
      red_g_fvlist(ent.top.v, faces.data(), n);
      break;
    }
    default: break;
  }
  return faces;
}

int ait_face_gp(Face* geo_face) {
  if (geo_face == nullptr || geo_face->a_ptr == nullptr) return 0;
  return static_cast<int>(sas_geo_face(GET_GPNUM, sas_w(geo_face->a_ptr)));
}

gasLP ait_gp_layer(int gp_num, int layer) {
  // The value initialisation supplies the zeroed layer that callers rely on for a missing set or
  // layer: they then read connection option 0, offset 0 and no rivets, and need no status.
  gasLP lp{};
  gas_GetGPs(gp_num, layer, &lp);
  return lp;
}

int ait_node_of_vertex(Vertex* v) {
  return v != nullptr && v->a_ptr != nullptr ? static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr)))
                                              : 0;
}

int ait_node_of_edge(Edge* e) {
  return e != nullptr && e->a_ptr != nullptr ? static_cast<int>(sas_msh_edge(GET_NODE_NUM, sas_w(e->a_ptr)))
                                              : 0;
}

void ait_vertex_xyz(Vertex* v, float xyz[3]) {
  // A vertex that is null or has no attribute block reads as the origin, with no signal to the
  // caller.
  xyz[0] = xyz[1] = xyz[2] = 0.0f;
  if (v != nullptr && v->a_ptr != nullptr) sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
}

// ---------------------------------------------------------------------------
// Layer queries of a parent entity

int AitGetFaceConnOpt(Face* face, int* num_layers) {
  const int gp = ait_face_gp(face);
  const int nl = gas_GetGPNumLayers(gp);
  *num_layers = nl;
  // Starting from 0 makes a property set without layers give 0. Layers with options 0, 2 and 1
  // give 2.
  int opt = 0;
  for (int i = 0; i < nl; ++i) {
    const gasLP lp = ait_gp_layer(gp, i);
    if (lp.conn_low_layer > opt) opt = lp.conn_low_layer;
  }
  return opt;
}

int AitGetFaceLayerConnOpt(Face* face, int layer) {
  return ait_gp_layer(ait_face_gp(face), layer).conn_low_layer;
}

aitBoolean AitGetGpNumFaceMaxLy(sasTopEntity parent, int* gp_num, Face** face) {
  if (parent.type == FACE) {
    *face = parent.top.f;
    *gp_num = ait_face_gp(parent.top.f);
    // A face answers for itself, without a look at its layer count and without a change of the
    // current model.
    return aitTrue;
  }
  if (parent.type != EDGE && parent.type != VERTEX) return aitFalse;
  // The faces around an edge or vertex are read from the geometry model; the scope's destructor
  // puts the previous model back on return.
  AitModelScope scope(GEO_MODEL);
  // With both maxima at 0, a face without layers cannot be chosen: its count of 0 only ties, and
  // its option of 0 does not exceed max_opt.
  int max_layers = 0, max_opt = 0;
  Face* chosen = nullptr;
  for (Face* f : ait_faces_about(parent)) {
    int n = 0;
    const int c = AitGetFaceConnOpt(f, &n);
    if (n > max_layers || (n == max_layers && c > max_opt)) {
      if (n > max_layers) max_layers = n;
      if (c > max_opt) max_opt = c;
      chosen = f;
    }
  }
  if (chosen != nullptr) {
    *face = chosen;
    *gp_num = ait_face_gp(chosen);
  }
  return aitTrue;
}

namespace {

// The representative property set of a face, edge or vertex parent;
// false for other kinds. A parent around which no face has a layer reads
// property set 0.
bool representative_gp(const sasTopEntity& parent, int* gp) {
  if (parent.type != FACE && parent.type != EDGE && parent.type != VERTEX) return false;
  int g = 0;
  // The pointer must start null. It stays null when no face around the parent has a layer, and
  // that, not the return value of the call, selects property set 0 below.
  Face* f = nullptr;
  AitGetGpNumFaceMaxLy(parent, &g, &f);
  *gp = f != nullptr ? g : 0;
  return true;
}

}  // namespace

aitBoolean NumLayersOfParent(sasTopEntity parent, int* num_layers) {
  *num_layers = 1;
  // A region is answered here because representative_gp would reject it as an unsupported kind.
  if (parent.type == REGION) return aitTrue;
  int gp = 0;
  if (!representative_gp(parent, &gp)) return aitFalse;
  const int nl = gas_GetGPNumLayers(gp);
  // A set without layers still counts as one layer, so a caller that loops up to the count visits
  // layer 0 at least once.
  if (nl > 0) *num_layers = nl;
  return aitTrue;
}

aitBoolean EccentOfParent(sasTopEntity parent, int layer, float* eccent) {
  *eccent = 0.0f;
  if (parent.type == REGION) return aitTrue;
  int gp = 0;
  if (!representative_gp(parent, &gp)) return aitFalse;
  *eccent = ait_gp_layer(gp, layer).offset;
  return aitTrue;
}

aitBoolean AitGetParentConnOpt(sasTopEntity parent, int layer, int* connect_option) {
  *connect_option = 1;
  if (parent.type == REGION) {
    *connect_option = 0;
    return aitTrue;
  }
  int gp = 0;
  if (!representative_gp(parent, &gp)) return aitFalse;
  *connect_option = ait_gp_layer(gp, layer).conn_low_layer;
  return aitTrue;
}

// Unlike the queries above, this looks at the layers of each face around the parent and not at one
// representative face, so a single joined layer on a single face is enough.
aitBoolean AitCheckParentConnect(sasTopEntity parent) {
  if (parent.type != FACE && parent.type != EDGE && parent.type != VERTEX) return aitFalse;
  AitModelScope scope(GEO_MODEL);
  for (Face* f : ait_faces_about(parent)) {
    const int gp = ait_face_gp(f);
    const int nl = gas_GetGPNumLayers(gp);
    for (int i = 0; i < nl; ++i)
      if (ait_gp_layer(gp, i).conn_low_layer != 0) return aitTrue;
  }
  return aitFalse;
}

// ---------------------------------------------------------------------------
// Rivet patterns

namespace {

// The rivet locations of layer `layer` of property set gp laid out on the
// face; false when the face has no rivet orientation record.
bool rivet_pattern(Face* face, int gp, int layer, std::vector<Ait3DVect>* pts) {
  // Clearing first means that a false return leaves an empty list, which AitFillFaceRivetLoc
  // depends on since it ignores the result.
  pts->clear();
  if (face == nullptr || face->a_ptr == nullptr) return false;
  const int ort_num = static_cast<int>(sas_geo_face(GET_RIVET_ORTNUM, sas_w(face->a_ptr)));
  gasRivet_ort ort{};
  if (!gas_GetRivet_orts(ort_num, &ort)) return false;
  const gasLP lp = ait_gp_layer(gp, layer);
  // rivet_ref holds three points of three floats each: P0 at 0, P1 at 3 and P2 at 6. P1 is the
  // common origin of the two directions u (towards P0) and v (towards P2).
  const float* r = ort.rivet_ref;
  float u[3], v[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = r[k] - r[3 + k];
    v[k] = r[6 + k] - r[3 + k];
  }
  // Two coinciding reference points give a zero vector, which stays zero instead of being divided
  // by its length. The directions are only scaled, not made perpendicular to each other, so a skew
  // reference gives a skew pattern.
  auto unit = [](float* w) {
    const float len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (len > 0.0f)
      for (int k = 0; k < 3; ++k) w[k] /= len;
  };
  unit(u);
  unit(v);
  float o[3];
  // The first rivet is shifted from P1 along both directions. With P1 at the origin, u = (1, 0,
  // 0), v = (0, 1, 0), dist_perpen 2 and dist_paral 3, o is (2, 3, 0).
  for (int k = 0; k < 3; ++k) o[k] = r[3 + k] + lp.dist_perpen * u[k] + lp.dist_paral * v[k];
  const int geo_type = static_cast<int>(sas_face(GET_F_GEOTYPE, sas_w(face->a_ptr)));
  // The patch stays null for other face types and for a spline face without a descriptor; the
  // locations are then left in the plane of u and v.
  const Spl_qua* patch = nullptr;
  if (geo_type == BSPL_FACE || geo_type == BZIE_FACE) {
    auto* desc = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(face->a_ptr)));
    if (desc != nullptr) patch = static_cast<const Spl_qua*>(desc->data);
  }
  // The loop order fixes the index of each point. With 3 rows, space_column 10 and space_row 5,
  // rivet i = 1, j = 2 lies at o + 10u + 10v and has index 1 * 3 + 2 = 5.
  for (int i = 0; i < lp.rivets_each_row; ++i)
    for (int j = 0; j < lp.num_rivet_rows; ++j) {
      Ait3DVect p;
      p.x = o[0] + i * lp.space_column * u[0] + j * lp.space_row * v[0];
      p.y = o[1] + i * lp.space_column * u[1] + j * lp.space_row * v[1];
      p.z = o[2] + i * lp.space_column * u[2] + j * lp.space_row * v[2];
      if (patch != nullptr) {
        // Each point is projected from its flat position and not from its projected neighbour, so
        // the shift of one rivet does not carry over to the next.
        GeoPoint g{p.x, p.y, p.z}, c{};
        GeoSurfPar par{};
        spl_clst_pt_qua(patch, &g, &c, &par);
        p.x = c.x;
        p.y = c.y;
        p.z = c.z;
      }
      pts->push_back(p);
    }
  return true;
}

}  // namespace

void AitFillFaceRivetLoc(Face* face, int given_layer, int, Ait3DVect* pts) {
  std::vector<Ait3DVect> loc;
  // When the layout fails, loc is empty and the caller's array is left as it was.
  rivet_pattern(face, ait_face_gp(face), given_layer, &loc);
  for (size_t i = 0; i < loc.size(); ++i) pts[i] = loc[i];
}

// The face supplies the orientation and the surface, while gp_num supplies the layer's counts and
// spacings, so the two must belong together.
aitBoolean AitSearchFaceRivet(Face* face, Vertex* vt, int gp_num, int given_layer) {
  std::vector<Ait3DVect> loc;
  if (!rivet_pattern(face, gp_num, given_layer, &loc)) return aitFalse;
  float xyz[3];
  ait_vertex_xyz(vt, xyz);
  // The match is a box about the rivet and not a sphere: a vertex off by 0.009 in each coordinate
  // matches although it is about 0.0156 away, while one off by 0.02 in a single coordinate does
  // not.
  for (const Ait3DVect& p : loc)
    if (std::fabs(p.x - xyz[0]) < AIT_RIVET_TOL && std::fabs(p.y - xyz[1]) < AIT_RIVET_TOL &&
        std::fabs(p.z - xyz[2]) < AIT_RIVET_TOL)
      return aitTrue;
  return aitFalse;
}

aitBoolean AitMatchRivetLoc(sasTopEntity parent, int given_layer, Vertex* vt, int* gp_num) {
  if (parent.type != FACE && parent.type != EDGE && parent.type != VERTEX) return aitFalse;
  AitModelScope scope(GEO_MODEL);
  // Faces are first filtered on layer data alone; the pattern is laid out, with its possible
  // spline projections, just for those that remain. The first candidate in list order with a rivet
  // at the vertex gives the property number.
  std::vector<Face*> candidates;
  for (Face* f : ait_faces_about(parent)) {
    const int gp = ait_face_gp(f);
    if (parent.type != FACE && given_layer >= gas_GetGPNumLayers(gp)) break;
    const gasLP lp = ait_gp_layer(gp, given_layer);
    // One nonzero count is enough to pass this filter. A pattern with the other count at 0 has no
    // locations, so the later search finds nothing on it.
    if (lp.conn_low_layer > 0 && (lp.rivets_each_row != 0 || lp.num_rivet_rows != 0))
      candidates.push_back(f);
  }
  for (Face* f : candidates) {
    const int ort_num = static_cast<int>(sas_geo_face(GET_RIVET_ORTNUM, sas_w(f->a_ptr)));
    gasRivet_ort ort{};
    // A record that reads well but has rivet_ort 0 is passed over like a missing one.
    if (!gas_GetRivet_orts(ort_num, &ort) || ort.rivet_ort == 0) continue;
    const int gp = ait_face_gp(f);
    if (AitSearchFaceRivet(f, vt, gp, given_layer)) {
      *gp_num = gp;
      return aitTrue;
    }
  }
  return aitFalse;
}

// ---------------------------------------------------------------------------
// Nodes of a layer stack

float AitNodeEccent(aitNodeMapping* node_tb, int node) { return node_tb[node].eccent; }

aitBoolean AitGetChildNodeOnEccent(aitNodeMapping* node_tb, int node, float* eccent, int* child) {
  // The nodes of one entity stand together in the table; the stack index
  // gives them without a scan of the whole table.
  for (int m : ait_stack_nodes(node_tb, node))
    if (std::fabs(node_tb[m].eccent - *eccent) < AIT_ECCENT_TOL) {
      *child = m;
      return aitTrue;
    }
  return aitFalse;
}

aitBoolean AitFindClosetNode(aitNodeMapping* node_tb, int node, float* eccent, int* child) {
  *child = node;
  if (node_tb[node].rivet_opt <= 0) return aitTrue;
  // Each candidate is measured against the node's own distance, which is not narrowed as matches
  // are found. With a target of 0, the node at 3 and others at 1 and then 2, the result is the
  // node at 2.
  const float d0 = std::fabs(node_tb[node].eccent - *eccent);
  for (int m : ait_stack_nodes(node_tb, node))
    if (std::fabs(node_tb[m].eccent - *eccent) < d0) *child = m;
  return aitTrue;
}

// ---------------------------------------------------------------------------
// Face element types

namespace {

// The quadratic flag makes list_nodes add one mid-side node per edge-use, so a loop of three edges
// gives the 6 nodes of a six-node code. An element of 5 nodes with flag 0 has corners only.
struct FaceKind {
  int nodes;
  int quadratic;
};

// By element type code; code 0 has no element, codes outside leave the
// outputs alone.
bool face_kind(int code, FaceKind* k) {
  switch (code) {
    case 2: *k = {3, 0}; return true;
    case 3: *k = {4, 0}; return true;
    case 4: *k = {6, 1}; return true;
    case 5: *k = {8, 1}; return true;
    case 6: *k = {6, 1}; return true;
    case 7: *k = {8, 1}; return true;
    case 8: *k = {5, 0}; return true;
    default: return false;
  }
}

int face_type_code(Face* msh_face) {
  // A mesh face that is null or has no attribute block reads as code 0, the same as a face without
  // an element.
  if (msh_face == nullptr || msh_face->a_ptr == nullptr) return 0;
  return static_cast<int>(sas_msh_face(GET_M_F_TYPE, sas_w(msh_face->a_ptr)));
}

}  // namespace

int AitGetFaceNumNodes(Face* msh_face, int* num_nodes) {
  const int code = face_type_code(msh_face);
  if (code == 0) return 6;
  FaceKind k;
  if (face_kind(code, &k)) *num_nodes = k.nodes;
  return 1;
}

int AitGetFaceElemType(Face* msh_face, int* quadratic) {
  const int code = face_type_code(msh_face);
  if (code == 0) return 6;
  FaceKind k;
  if (face_kind(code, &k)) *quadratic = k.quadratic;
  return 1;
}

// ---------------------------------------------------------------------------
// Rewriting the node list of a face element

namespace {

// The edge-uses of a loop-use from its first, once around.
std::vector<Edgeuse*> loop_edgeuses(Loopuse* lu) {
  std::vector<Edgeuse*> out;
  // A loop-use whose down pointer is of another kind than an edge-use has no edges to walk and
  // gives an empty list.
  if (lu == nullptr || lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return out;
  Edgeuse* first = lu->dwn.lueu_ptr;
  // The walk ends when it meets this edge-use again or a null link. The size limit bounds a ring
  // that never comes back to its first member.
  Edgeuse* eu = first;
  do {
    out.push_back(eu);
    eu = eu->fwd.lueu_cw;
  } while (eu != nullptr && eu != first && out.size() < 100000);
  return out;
}

struct ListedNode {
  Vertex* v;  // corner node, or
  Edge* e;    // mid-side node
  int node;
};

// Corner nodes from the start vertex-use once around the loop, then for a
// quadratic element the mid-side nodes from the loop's first edge-use;
// false when the start vertex-use is not on the loop and `must_meet`.
bool list_nodes(Loopuse* lu, Vertexuse* start_vu, int quadratic, bool must_meet,
                std::vector<ListedNode>* out) {
  out->clear();
  const std::vector<Edgeuse*> eus = loop_edgeuses(lu);
  // Without a match the start stays at 0, so a caller that passes must_meet as false gets the
  // corners from the loop's first edge-use.
  size_t start = 0;
  bool met = false;
  for (size_t i = 0; i < eus.size(); ++i)
    if (eus[i]->euvu_ptr == start_vu) {
      start = i;
      met = true;
      break;
    }
  if (!met && must_meet) return false;
  // The modulo wraps the walk past the end of the list: with four edge-uses and start 2, the
  // corners are taken in the order 2, 3, 0, 1.
  for (size_t k = 0; k < eus.size(); ++k) {
    Vertex* v = eus[(start + k) % eus.size()]->euvu_ptr->vuv_ptr;
    out->push_back({v, nullptr, ait_node_of_vertex(v)});
  }
  if (quadratic)
    for (Edgeuse* eu : eus) out->push_back({nullptr, eu->eue_ptr, ait_node_of_edge(eu->eue_ptr)});
  return true;
}

sasTopEntity parent_of(const ListedNode& n) {
  sasTopEntity top{};
  // The preset of -1 marks an unknown kind. If the lookup writes nothing, NumLayersOfParent fails
  // on it and rewrite_on_eccent keeps the node as it is.
  top.type = static_cast<Desc_type>(-1);
  if (n.v != nullptr)
    sas_GetMshVtParentEntity(n.v, GEO, &top);
  else
    sas_GetMshEdgeParentEntity(n.e, GEO, &top);
  return top;
}

bool element_shape(Face* msh_face, int* num_nodes, int* quadratic) {
  // Both queries give 6 for a face without an element, so the rewriting rules stop before they
  // touch the node list.
  return AitGetFaceElemType(msh_face, quadratic) == 1 && AitGetFaceNumNodes(msh_face, num_nodes) == 1;
}

// Rules 1 and 3: every node whose parent has several layers with nodes of
// their own becomes the node of its stack at the eccentricity.
bool rewrite_on_eccent(Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu, Vertexuse* start_vu,
                       float eccent, bool must_meet, int* nodes) {
  int nn = 0, quad = 0;
  if (!element_shape(msh_face, &nn, &quad)) return false;
  // The loop is walked in the mesh model. The geometry scopes opened by the parent queries below
  // nest inside this one and return to it.
  AitModelScope scope(MSH_MODEL);
  std::vector<ListedNode> listed;
  if (!list_nodes(lu, start_vu, quad, must_meet, &listed)) return false;
  for (size_t i = 0; i < listed.size(); ++i) {
    int node = listed[i].node;
    const sasTopEntity parent = parent_of(listed[i]);
    int nl = 1;
    // A parent that is a region, has one layer or has only options of 0 offers no separate node to
    // choose, so the listed number is kept.
    if (NumLayersOfParent(parent, &nl) && nl > 1 && AitCheckParentConnect(parent)) {
      int child = 0;
      // A failure here leaves the entries before i already rewritten, so the caller has to discard
      // the whole array on aitFalse.
      if (!AitGetChildNodeOnEccent(node_tb, node, &eccent, &child)) return false;
      node = child;
    }
    nodes[i] = node;
  }
  return true;
}

// The unit normal of a geometry face at a point, or at its parameter
// centre when the point cannot be put on the face.
bool face_normal_at(Face* geo_face, float pt[3], float n[3]) {
  sgCoordSys triad{};
  bool ok;
  {
    AitModelScope scope(GEO_MODEL);
    ok = sgUnitTriadAtPt(geo_face, pt, &triad) == sgTrue;
    if (!ok) {
      GeoSurfPar par{};
      float c[3] = {0, 0, 0};
      // The normal at the parameter centre stands in for the one at the point. On a curved face
      // the two can differ.
      sgParCenter(geo_face, &par);
      sgPtAtPar(geo_face, &par, c);
      ok = sgUnitTriadAtPt(geo_face, c, &triad) == sgTrue;
    }
  }
  if (!ok) return false;
  n[0] = triad.n3.x;
  n[1] = triad.n3.y;
  n[2] = triad.n3.z;
  return true;
}

}  // namespace

aitBoolean ChildNodeNumbers_M1(Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu,
                               Vertexuse* start_vu, float* eccent, int* nodes) {
  return rewrite_on_eccent(msh_face, node_tb, lu, start_vu, *eccent, true, nodes) ? aitTrue
                                                                                   : aitFalse;
}

aitBoolean ChildNodeNumbers_M3(Face* geo_face, Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu,
                               Vertexuse* start_vu, int* nodes) {
  // Apart from accepting a start vertex-use that is not on the loop, this rule differs from
  // ChildNodeNumbers_M1 only in where the eccentricity comes from: layer 0 of the geometry face's
  // own property set.
  const float eccent = ait_gp_layer(ait_face_gp(geo_face), 0).offset;
  return rewrite_on_eccent(msh_face, node_tb, lu, start_vu, eccent, false, nodes) ? aitTrue
                                                                                  : aitFalse;
}

aitBoolean ChildNodeNumbers_M2(Face* msh_face, aitNodeMapping* node_tb, Loopuse* lu,
                               Vertexuse* start_vu, Face* adj_face, Vertexuse* adj_vu,
                               int* nodes) {
  int nn = 0, quad = 0;
  if (!element_shape(msh_face, &nn, &quad)) return aitFalse;
  if (adj_vu == nullptr) return aitFalse;
  Vertex* touch = adj_vu->vuv_ptr;
  float x[3];
  ait_vertex_xyz(touch, x);
  float n[3];
  if (!face_normal_at(adj_face, x, n)) return aitFalse;
  AitModelScope scope(MSH_MODEL);
  // Centroid of the element's corners.
  float c[3] = {0, 0, 0};
  const std::vector<Edgeuse*> eus = loop_edgeuses(lu);
  if (eus.empty()) return aitFalse;
  for (Edgeuse* eu : eus) {
    float p[3];
    ait_vertex_xyz(eu->euvu_ptr->vuv_ptr, p);
    for (int k = 0; k < 3; ++k) c[k] += p[k];
  }
  for (int k = 0; k < 3; ++k) c[k] /= static_cast<float>(eus.size());
  // The sign tells on which side of the neighbouring face the element lies. With n = (0, 0, 1),
  // the touching vertex at the origin and the centroid at (0, 0, -2), dot is 2: the element is on
  // the side the normal points away from.
  const float dot = n[0] * (x[0] - c[0]) + n[1] * (x[1] - c[1]) + n[2] * (x[2] - c[2]);
  // A centroid in the tangent plane of the neighbouring face gives no side, so no extreme layer
  // can be picked.
  if (dot == 0.0f) return aitFalse;
  sasTopEntity parent{};
  sas_GetMshVtParentEntity(touch, GEO, &parent);
  int nl = 1;
  if (!NumLayersOfParent(parent, &nl)) return aitFalse;
  float wanted = 0.0f;
  for (int i = 0; i < nl; ++i) {
    float e = 0.0f;
    EccentOfParent(parent, i, &e);
    // A positive dot takes the smallest eccentricity, a negative one the largest. Layer 0 always
    // seeds the value, so the initial 0.0 never competes: for 0.2 and 0.5 with a positive dot the
    // result is 0.2.
    if (i == 0 || (dot > 0 ? e < wanted : e > wanted)) wanted = e;
  }
  std::vector<ListedNode> listed;
  list_nodes(lu, start_vu, quad, false, &listed);
  for (size_t i = 0; i < listed.size(); ++i) {
    int child = listed[i].node;
    // Only nodes with rivet_opt above 0 can move to another layer here; the others come back
    // unchanged.
    AitFindClosetNode(node_tb, listed[i].node, &wanted, &child);
    nodes[i] = child;
  }
  return aitTrue;
}

// ---------------------------------------------------------------------------
// Neighbouring layered faces

namespace {

aitBoolean adjacent_layered(const sasTopEntity& parent, Face* skip, int* num_layers,
                            Face** adj_face) {
  if (parent.type != EDGE && parent.type != VERTEX) return aitFalse;
  AitModelScope scope(GEO_MODEL);
  aitBoolean found = aitFalse;
  // A neighbour needs more than one layer to be reported as *adj_face, while a joined one with a
  // single layer already sets found. aitTrue alone therefore does not mean that *adj_face was
  // written, and callers preset it.
  int max_layers = 1;
  for (Face* f : ait_faces_about(parent)) {
    if (f == skip) continue;
    int n = 0;
    const int c = AitGetFaceConnOpt(f, &n);
    // Faces whose layers all have option 0 are dropped before layer counts are compared, so a
    // joined face of two layers wins over an unjoined one of five.
    if (c == 0) continue;
    found = aitTrue;
    if (n > max_layers) {
      max_layers = n;
      *adj_face = f;
    }
  }
  *num_layers = max_layers;
  return found;
}

}  // namespace

aitBoolean AitGetMshVtAdjConn(Vertex* vt, Face* skip, int* num_layers, Face** adj_face) {
  sasTopEntity parent{};
  parent.type = static_cast<Desc_type>(-1);
  sas_GetMshVtParentEntity(vt, GEO, &parent);
  return adjacent_layered(parent, skip, num_layers, adj_face);
}

aitBoolean AitGetMshEdgeAdjConn(Edge* e, Face* skip, int* num_layers, Face** adj_face) {
  sasTopEntity parent{};
  parent.type = static_cast<Desc_type>(-1);
  sas_GetMshEdgeParentEntity(e, GEO, &parent);
  // A mesh edge in the interior of a geometry face has no neighbouring face to offer; only one
  // lying on a geometry edge goes on.
  if (parent.type != EDGE) return aitFalse;
  return adjacent_layered(parent, skip, num_layers, adj_face);
}

aitBoolean AitGetAdjFaceConn(Face* msh_face, Loopuse* lu, Face** adj_face, Vertexuse** adj_vu) {
  sasTopEntity fp{};
  sas_GetMshFaceParentEntity(msh_face, GEO, &fp);
  // The element's own geometry face must not be found as its neighbour. Without a face parent the
  // pointer is null and excludes nothing.
  Face* skip = fp.type == FACE ? fp.top.f : nullptr;
  aitBoolean found = aitFalse;
  int max_layers = 1;
  const std::vector<Edgeuse*> eus = loop_edgeuses(lu);
  auto consider = [&](aitBoolean hit, int n, Face* f, Vertexuse* vu) {
    if (!hit) return;
    found = aitTrue;
    // The strict comparison keeps the first of equals. Edges are visited before vertices, so a
    // neighbour of 3 layers across an edge stays ahead of one of 3 layers at a corner, but gives
    // way to one of 4.
    if (n > max_layers) {
      max_layers = n;
      *adj_face = f;
      *adj_vu = vu;
    }
  };
  for (Edgeuse* eu : eus) {
    // Fresh values on each pass keep a call that leaves its outputs untouched from reusing the
    // last result; n = 1 can never exceed max_layers.
    int n = 1;
    Face* f = nullptr;
    const aitBoolean hit = AitGetMshEdgeAdjConn(eu->eue_ptr, skip, &n, &f);
    consider(hit, n, f, eu->euvu_ptr);
  }
  for (Edgeuse* eu : eus) {
    int n = 1;
    Face* f = nullptr;
    const aitBoolean hit = AitGetMshVtAdjConn(eu->euvu_ptr->vuv_ptr, skip, &n, &f);
    consider(hit, n, f, eu->euvu_ptr);
  }
  return found;
}

aitBoolean AitCheckAdjNormal(Face* f1, Face* f2, Vertexuse* vu) {
  if (vu == nullptr) return aitFalse;
  float x[3];
  ait_vertex_xyz(vu->vuv_ptr, x);
  float n1[3], n2[3];
  if (!face_normal_at(f1, x, n1) || !face_normal_at(f2, x, n2)) return aitFalse;
  return ait_normals_parallel(n1, n2) ? aitTrue : aitFalse;
}

bool ait_normals_parallel(const float n1[3], const float n2[3]) {
  // Both normals must be of unit length for d to be the cosine of the angle between them. The
  // absolute value lets opposite normals count as parallel, and the tolerance of 0.004 allows
  // about 5.1 degrees.
  const float d = n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2];
  return std::fabs(d) > 1.0f - AIT_PARALLEL_TOL;
}
