// The STAGS page commands and the nodes list.
#include "Gbl/gbl_stags.h"

#include <cstring>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_cplr.h"
#include "Dgb/dgb_runstags.h"
#include "Geo/geo.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/lst.h"
#include "Utl/utl_mem.h"

// Collects the node sets for the STAGS coupler, starts and reads back its analysis, and writes the
// list of analysis nodes. The set commands copy picked vertices and faces into stags_inp_data, and
// gbl_establish_STAGS passes that record with the run settings to the current analysis object,
// which gbl_map_STAGS later asks for the solution. The node list walks the mesh vertices,
// classifies each by its geometry-level parent and adds normal, side and tangent for those on a
// crack. The coupler calls back into this layer through the hooks set by gbl_install_stags_hooks,
// so these must be installed before it runs.
STAGSInpData stags_inp_data = {};

// In its own file: the selector's header brings in the X headers.
bool gbl_choose_stags_response(std::string* name);

namespace {

template <class T>
T* copy_array(int n, const T* from) {
  if (n <= 0 || from == nullptr) return nullptr;
  T* to = static_cast<T*>(utl_malloc(unsigned(sizeof(T)) * unsigned(n)));
  for (int i = 0; i < n; ++i) to[i] = from[i];
  return to;
}

// Copies the vertices (the level stays 0).
VtData* copy_vts(const gblVtCollection* vts, int* count) {
  *count = vts ? vts->num_vts : 0;
  if (*count <= 0 || !vts->vt_data) {
    *count = 0;
    // Null always goes with count 0, so a reader of the set may go by either one.
    return nullptr;
  }
  VtData* to = static_cast<VtData*>(utl_malloc(unsigned(sizeof(VtData)) * unsigned(*count)));
  for (int i = 0; i < *count; ++i) to[i] = VtData{vts->vt_data[i].vt, 0};
  return to;
}

// Works like copy_vts: the new array belongs to the caller, who stores it in a set and gives it
// back through release.
FaceData* copy_faces(const _gblFaceCollection* faces, int* count) {
  *count = faces ? faces->num_faces : 0;
  if (*count <= 0 || !faces->face_data) {
    *count = 0;
    return nullptr;
  }
  FaceData* to = static_cast<FaceData*>(utl_malloc(unsigned(sizeof(FaceData)) * unsigned(*count)));
  for (int i = 0; i < *count; ++i) to[i] = FaceData{faces->face_data[i].face, 0};
  return to;
}

// Takes the pointer by reference and nulls it, so a set can be released twice and never keeps a
// freed address.
template <class T>
void release(T*& p) {
  if (p) utl_free(p);
  p = nullptr;
}

void coords(int node, GeoPoint* p) {
  Ait3DVect c{};
  AitGetCoord(node, &c);
  *p = GeoPoint{c.x, c.y, c.z};
}

// The mesh vertices in the model's order.
std::vector<Vertex*> mesh_vertices() {
  // Gathering the vertices first lets the work on each one change the current model without
  // upsetting the walk; the push and pop give the caller's model back.
  std::vector<Vertex*> out;
  redPushModel();
  red_setmodel(MSH_MODEL);
  void* first = red_g_b(FIRST, VERTEX);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<Vertex*>(x));
    x = red_g_b(NEXT, VERTEX);
    // The walk may come round to its start instead of ending with null, and this keeps the first
    // vertex from being taken twice.
    if (x == first) break;
  }
  redPopModel();
  return out;
}

// The first mesh edge about the vertex whose geometry-level parent lies on
// a crack.
Edge* crack_edge_about(Vertex* v) {
  Vertexuse* first = v->vvu_ptr;
  for (Vertexuse* vu = first; vu != nullptr;) {
    // upptr tells what the vertex use belongs to, so it is tested before the edge-use pointer is
    // read.
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr && vu->up.vueu_ptr->eue_ptr) {
      Edge* e = vu->up.vueu_ptr->eue_ptr;
      sasTopEntity top{};
      sas_GetMshEdgeParentEntity(e, 0, &top);
      if (top.type == EDGE && top.top.e && sas_EdgeIsPartOfCrk(top.top.e)) return e;
    }
    vu = vu->vu_next;
    if (vu == first) break;
  }
  return nullptr;
}

// The crack flag of a mesh vertex and the geometry edge that gives its
// tangent (null when none).
int crack_flag(Vertex* v, Edge** crack_edge) {
  *crack_edge = nullptr;
  // The parent decides: on a geometry vertex or edge the crack tests follow, while any other
  // parent, such as a face, gives 0.
  sasTopEntity top{};
  sas_GetMshVtParentEntity(v, 0, &top);
  if (top.type == VERTEX && top.top.v) {
    // A crack tip gets flag 0 although it lies on the crack, so no normal or tangent is written
    // for it.
    if (sas_VtIsTip(v)) return 0;
    if (!sas_VtIsPartOfCrk(top.top.v)) return 0;
    // A geometry vertex has no tangent of its own, so a neighbouring mesh edge on the crack lends
    // its parent. When none is found the flag is still 1, with a null edge.
    if (Edge* msh = crack_edge_about(v)) {
      sasTopEntity et{};
      sas_GetMshEdgeParentEntity(msh, 0, &et);
      *crack_edge = et.top.e;
    }
    return 1;
  }
  if (top.type == EDGE && top.top.e) {
    if (!sas_EdgeIsPartOfCrk(top.top.e)) return 0;
    *crack_edge = top.top.e;
    return 1;
  }
  return 0;
}

// Answers 0 when the node has no elements or the query fails; NodeOnLeftSide takes 0 as "no
// element".
int first_elem_about(int node) {
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(int));
  int elem = 0;
  if (AitGetElemsAboutNode(node, list) == 1 && lstSIZE(list) > 0) {
    lstPtr entry;
    lstRETRIEVE(list, lstFIRST(list), &entry);
    // Copied out before lstFREE, because entry points into the list's own storage.
    elem = *static_cast<int*>(entry);
  }
  lstFREE(&list);
  return elem;
}

int vertex_node(Vertex* v) { return STAGSVertexNode(v); }

int write_fys_hook(const char* path, const char* title, int ascii) {
  return gbl_write_fys(path, title, ascii);
}

}  // namespace

// ---------------------------------------------------------------------------
// The sets

void gbl_stags_clear_sets() {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_free_data);
  release(s.free_face_data);
  release(s.vt_master_data);
  release(s.slave_face_data);
  release(s.vt_crack_data);
  release(s.face_crack_data);
  release(s.vt_scrk_data);
  release(s.vt_close_data);
  // Comes after the releases, since it overwrites the only pointers to the arrays; it also zeroes
  // the counts and the set flags.
  s = STAGSInpData{};
}

int gbl_free_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces) {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_free_data);
  release(s.free_face_data);
  s.vt_free_data = copy_vts(vts, &s.num_free_vts);
  s.free_face_data = copy_faces(faces, &s.num_free_faces);
  // Raised even when both collections are empty, so the flag can be 1 with both counts 0. The
  // other set commands do the same.
  s.free = 1;
  return 1;
}

int gbl_master_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces) {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_master_data);
  release(s.slave_face_data);
  s.vt_master_data = copy_vts(vts, &s.num_master_vts);
  s.slave_face_data = copy_faces(faces, &s.num_slave_faces);
  s.master_slave = 1;
  return 1;
}

int gbl_crack_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces) {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_crack_data);
  release(s.face_crack_data);
  s.vt_crack_data = copy_vts(vts, &s.num_crack_vts);
  s.face_crack_data = copy_faces(faces, &s.num_faces_oneside);
  s.crack = 1;
  return 1;
}

int gbl_scrk_bef_estsh_STAGS(gblVtCollection* vts) {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_scrk_data);
  s.vt_scrk_data = copy_vts(vts, &s.num_scrk_vts);
  s.symcrack = 1;
  return 1;
}

int gbl_closecrk_bef_estsh_STAGS(gblVtCollection* vts) {
  STAGSInpData& s = stags_inp_data;
  release(s.vt_close_data);
  s.vt_close_data = copy_vts(vts, &s.num_close_vts);
  s.close = 1;
  return 1;
}

// gbl_kalvreset calls this on every reset; repeating it only stores the same three pointers.
void gbl_install_stags_hooks() {
  ait_cplr_hooks.write_fys = write_fys_hook;
  ait_cplr_hooks.write_nodes = gbl_write_nodes3;
  ait_cplr_hooks.choose_response = gbl_choose_stags_response;
}

// ---------------------------------------------------------------------------
// Commands

int gbl_establish_STAGS() {
  std::string name = gbl_get_cur_file_name();
  // The dialog gets a writable, zero-filled copy of the name with 256 bytes to spare, and the full
  // size as its limit. run.file_name points into this buffer, so it has to outlive the
  // defineCplrModel call.
  std::vector<char> buf(name.size() + 256, '\0');
  std::memcpy(buf.data(), name.c_str(), name.size());
  DgbRunSTAGS run{};
  run.load_system = 0;
  run.material = 0;
  run.num_vals = 0;
  run.solution = 0;
  run.corotation = 0;
  // The load factor settings offered to the dialog: start at 0.005, step by 0.01, stop at 1.0.
  run.start_load_factor = 0.005f;
  run.load_factor_incre = 0.01f;
  run.max_load_factor = 1.0f;
  run.cpu_time = 0;
  run.step_cut = 40;
  run.global_contraint = 0;
  run.CTOA_criterion = 0;
  run.ctoa_angle = 6.0f;
  run.ctoa_distance = 0.0f;
  run.file_name = buf.data();
  run.rivet_pattern = 0;
  run.rivet_ptn_opt = 0;
  run.part_through = 0;
  run.part_through_layer = 1;
  if (!DgbBlockingRunSTAGS(&run, int(buf.size()))) {
    std::printf("Failed to write the stags-coupler model.\n");
    return 0;
  }
  std::string model = buf.data();
  // "panel.v2.cplr" becomes "panel". Only this copy is cut; run.file_name keeps the text left by
  // the dialog.
  const size_t dot = model.find('.');
  if (dot != std::string::npos) model.resize(dot);
  gbl_set_cur_file_name(model.c_str());
  // The factory makes the new object current, so this must come before AitAO() is asked for it.
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg(model.c_str()));
  if (!OdcSendMsg(AitAO(), "defineCplrModel", OdcPtrArg(&run), OdcPtrArg(&stags_inp_data))) {
    std::printf("Failed to define the coupler-model.\n");
    return 0;
  }
  return 1;
}

int gbl_map_STAGS() {
  if (!OdcSendMsg(AitAO(), "getSolution")) {
    std::printf("Failed to map solution of STAGS analysis model into KALVERN.\n");
    return 0;
  }
  return 1;
}

void gbl_write_nodes() {
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("pts", &fp, &name, 1) || !fp) return;
  // When the analysis model cannot be set up, the chosen file is still closed below but stays
  // empty.
  if (AitInitialize(aitGET) == 1) {
    redPushModel();
    red_setmodel(MSH_MODEL);
    std::fprintf(fp, "%s\n", gbl_get_cur_file_name());
    std::fprintf(fp, "%s\n", gbl_get_cur_file_name());
    gbl_write_nodes3(fp);
    redPopModel();
  }
  std::fclose(fp);
}

// ---------------------------------------------------------------------------
// The nodes list

int NodeOnLeftSide(int node, const float normal[3], const float tangent[3]) {
  // The tolerance is global to the geometry layer, so the caller's value is put back before the
  // return; an early exit in between would leave 0.0001 in force.
  float saved = 0.0f;
  GeoGetTolerance(&saved);
  GeoSetTolerance(0.0001);
  GeoPoint p{}, pn{}, pt{};
  coords(node, &p);
  // The plane needs three points: the node itself and the node moved along the normal and along
  // the tangent.
  pn = GeoPoint{p.x + normal[0], p.y + normal[1], p.z + normal[2]};
  pt = GeoPoint{p.x + tangent[0], p.y + tangent[1], p.z + tangent[2]};
  GeoPlanEqn plane{};
  GeoGenPlanEqn(&p, &pn, &pt, &plane);
  GeoPoint centroid{0, 0, 0};
  int num = 0, conn[20];
  const int elem = first_elem_about(node);
  if (elem && AitGetConnectivity(elem, &num, conn) == 1 && num > 0) {
    // conn has room for 20 nodes, but at most 8 enter the mean. num is lowered before the loop
    // because it is also the divisor: with 4 nodes each adds a quarter of its coordinates.
    if (num > 8) {
      std::printf("NodeOnLeftSide():  Element has more than 8 verts.\n");
      std::printf("                   Using first 8 for centroid computation.\n");
      num = 8;
    }
    for (int i = 0; i < num; ++i) {
      GeoPoint c{};
      coords(conn[i], &c);
      centroid.x += c.x / float(num);
      centroid.y += c.y / float(num);
      centroid.z += c.z / float(num);
    }
  }
  const GeoPtTest side = GeoSideofPlan(&plane, &centroid);
  GeoSetTolerance(saved);
  return side == GeoBelow ? 2 : 1;
}

namespace {

// One node's record (and its crack lines) under the given number.
void write_node_record(FILE* fp, int number, int node, Vertex* v) {
  // number is only printed, while coordinates, normal and side come from node. This lets
  // gbl_write_nodes2 repeat a master's record under another number.
  Edge* crack_edge = nullptr;
  const int flag = v ? crack_flag(v, &crack_edge) : 0;
  Ait3DVect c{};
  AitGetCoord(node, &c);
  std::fprintf(fp, "%d\t%d\t%f\t%f\t%f\t\n", number, flag, double(c.x), double(c.y),
               double(c.z));
  // A reader must look at the flag to know the record's length: one line for 0, three for 1.
  if (flag != 1) return;
  Ait3DVect n{};
  AitGetElemNormal(first_elem_about(node), node, &n);
  std::fprintf(fp, "%f\t%f\t%f\t\n", double(n.x), double(n.y), double(n.z));
  float tan[3] = {0, 0, 0};
  float pt[3] = {c.x, c.y, c.z};
  // Without a crack edge the tangent is written as three zeros.
  if (crack_edge) segUnitTanAtPt(crack_edge, pt, tan);
  const float nv[3] = {n.x, n.y, n.z};
  std::fprintf(fp, "%d\t%f\t%f\t%f\t\n", NodeOnLeftSide(node, nv, tan), double(tan[0]),
               double(tan[1]), double(tan[2]));
}

}  // namespace

int gbl_write_nodes3(FILE* fp) {
  if (AitInitialize(aitGET) != 1) return 0;
  int num = 0;
  AitGetNumNodes(&num);
  std::fprintf(fp, "%d\n", num);
  for (Vertex* v : mesh_vertices()) {
    const int node = vertex_node(v);
    write_node_record(fp, node, node, v);
  }
  // The stream's error state persists, so one test at the end covers every earlier write.
  return std::ferror(fp) ? 0 : 1;
}

int gbl_write_nodes2(FILE* equiv, FILE* fp) {
  int pairs = 0;
  if (std::fscanf(equiv, "%d", &pairs) != 1 || pairs < 0) return 0;
  if (AitInitialize(aitGET) != 1) return 0;
  std::vector<std::pair<int, int>> eq;
  // The pairs are all read before anything is written, so a malformed equivalence file leaves the
  // output untouched.
  for (int i = 0; i < pairs; ++i) {
    int master = 0, extra = 0;
    if (std::fscanf(equiv, "%d %d", &master, &extra) != 2) return 0;
    eq.emplace_back(master, extra);
  }
  int num = 0;
  AitGetNumNodes(&num);
  // With 100 nodes and the pairs "5 101" and "6 102" the header is 102; after the mesh records,
  // nodes 5 and 6 are written again as 101 and 102.
  std::fprintf(fp, "%d\n", num + pairs);
  for (Vertex* v : mesh_vertices()) {
    const int node = vertex_node(v);
    write_node_record(fp, node, node, v);
  }
  for (const auto& [master, extra] : eq) {
    // A master outside 1 to num stops the list with 0, after the mesh records have already been
    // written.
    if (master < 1 || master > num) return 0;
    write_node_record(fp, extra, master, AitGetMSHVert(master));
  }
  return std::ferror(fp) ? 0 : 1;
}
