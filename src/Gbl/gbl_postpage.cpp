// The "Visualization Menu" page: hooks, availability, result windows,
// printouts of point values, crack initiation, crack-mouth displacements,
// the deformed crack front and the response file of the analysis model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Col/col_picks.h"
#include "Gas/gas.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_shellcrk.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_points.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_hooks.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"
#include "Ugn/ugn_results.h"
#include "Dgb/dgb.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Shorthand for the shared state dispatcher with its third argument fixed at 0. Some messages
// answer through the return value, others write through a pointer passed as a1, as anal_type does.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The type is written through the pointer, not returned. If nothing is stored, t stays -1, a value
// for which the two print functions below print nothing.
int anal_type() {
  int t = -1;
  state(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t));
  return t;
}

bool ait_valid() { return state(TST_AIT_VALID) != 0; }

// The fill functions receive these arrays without a length, so the size is a contract with them.
// The printouts read up to index 20, so fewer than 21 entries would overrun.
constexpr int NUM_BUF = 25;

// The response buffers of a printout.
struct Buffers {
  float values[NUM_BUF];
  int codes[NUM_BUF];
  Buffers() { clear(); }
  // Codes are reset along with the values, so a slot left unfilled reads as NO_RESP and not as the
  // response of an earlier fill.
  void clear() {
    for (int i = 0; i < NUM_BUF; ++i) {
      values[i] = 0.0f;
      codes[i] = NO_RESP;
    }
  }
};

// The label comes from the code stored beside the value, not from the index, so the same slot can
// print under different names.
void print_value_line(int code, float value) {
  std::printf("%s", pos_RespString(code, 0));
  std::printf("..........: %+10.5e\n", value);
}

void print_xyz(const float xyz[3]) {
  std::printf("   X................: %+10.5e\n", xyz[0]);
  std::printf("   Y................: %+10.5e\n", xyz[1]);
  std::printf("   Z................: %+10.5e\n", xyz[2]);
}

// Shared by the page hook and the command hook, so both ways into the page leave the same
// hierarchy level, surface type and active page.
void enter_pospage() {
  gsw_UpdateDisplayableObject(4);
  state(SET_HCHY_LEVEL, 0);
  state(SET_SURFTYPE, 0);
  state(SET_ACTIVE_PAGE, PosPage);
}

void bldup_pospage(void**) { gbl_bldup_pospage(); }
void trdwn_pospage(void**) { gbl_trdwn_pospage(); }
void bldup_poscmd(void**) { gbl_bldup_poscmd(); }
void bldup_analpage_msh(void**) { gbl_bldup_analpage_msh(); }
void trdwn_analpage(void**) { gbl_trdwn_analpage(); }
void bldup_stags_analcmd(void**) { gbl_bldup_stags_analcmd(); }

// A command with no apply function and no parameters, used as the heading entry of a page.
UikCommand title(const char* print_name) {
  return {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, print_name, nullptr, nullptr};
}
// The cast to UikApplFunc hides the real signature, so the compiler can't check it against the
// picks. num_prms must equal the length of prms, and the order and types of the collected items
// must match the parameters of f.
UikCommand command(const char* print_name, CmdApplFunc f, unsigned num_prms = 0,
                   const ColRec* prms = nullptr) {
  return {Command, num_prms, f, SetupIntrpts, CancelIntrpts, print_name, nullptr, prms};
}
UikOption option(UikObject binding, const char* label, OptAvailPred avail = nullptr) {
  return {binding, avail, label, nullptr, nullptr};
}
// One object shared by the option lists of all four pages below; a change to it shows on each of
// them.
UikOption return_option = option(UikObj(&Return), "return");

const ColRec magnification_prm[] = {{&Keypad, "Enter initial magnification factor. "}};
const ColRec lines_prm[] = {{&TdMapNLines, "Create line(s) on modeling window. "}};
const ColRec surf_point_prm[] = {{&TdMapPoint, nullptr}};
const ColRec msh_vertex_prm[] = {{&Hit1MshVertex, nullptr}};
const ColRec msh_face_vertex_prm[] = {{&HitMshFaceVertex, nullptr}};
// Order matters: the vertex arrives as the first argument and the face collection as the second,
// which is what on_faces casts them to.
const ColRec vertex_faces_prm[] = {{&Hit1MshVertex, nullptr}, {&HitNFaces, nullptr}};

int avail_crkpage(const char* label) { return gbl_avail_pospage(label); }

UikCommand pos_title = title("Post Processor Driver Command");
UikCommand DefContCmd = command("Deformation & Contouring Command",
                                UikApplFunc(gbl_DeformAndContour), 1, magnification_prm);
UikCommand SurfLinePlotCmd =
    command("Surface Line Plot Command", UikApplFunc(gbl_SurfLinePlot), 1, lines_prm);
UikCommand PointInfoCmd =
    command("Surface Point Info Command", UikApplFunc(gbl_pos_SurfPoint), 1, surf_point_prm);
UikCommand MshVertAvgCmd =
    command("Mesh Vertex (Smooth) Command", UikApplFunc(gbl_pos_NodalAvg), 1, msh_vertex_prm);
UikCommand MshVertNoElCmd =
    command("Mesh Vertex Info Command", UikApplFunc(gbl_pos_ElemNode), 1, msh_face_vertex_prm);
// It has no apply function and no parameters, so choosing it runs no printout.
UikCommand PosCancelCmd = command("Cancel", nullptr);
UikCommand CrkInitCmd = command("Fracture Initiation Command", UikApplFunc(gbl_pos_crk_init));

// Runs parallel to point_info_bindings: label i names binding i, so both must be edited together.
// The labels end with a null pointer, while the bindings have no such end mark.
const char* const point_info_labels[] = {"Surface Point", "Nodal Average", "Element & Node",
                                         "Cancel", nullptr};
UikObject const point_info_bindings[] = {UikObj(&PointInfoCmd), UikObj(&MshVertAvgCmd),
                                         UikObj(&MshVertNoElCmd), UikObj(&PosCancelCmd)};
UikBindList point_info = {BindList, point_info_bindings};

// Entry 0 is the heading. Point Information is written out in full because option() can't pass the
// list of sub-labels. The addresses of menus defined further down are enough here, so their order
// of definition doesn't matter.
UikOption pos_opts[] = {
    option(UikObj(&pos_title), " VISUALIZE/ANALYZE RESULTS "),
    option(UikObj(&DefContCmd), "Deformation & Contour", gbl_avail_pospage),
    option(UikObj(&SurfLinePlotCmd), "Surface Line Plot", gbl_avail_pospage),
    {UikObj(&point_info), gbl_avail_pospage, "Point Information", nullptr, point_info_labels},
    option(UikObj(&Crk3DMenu), "3D Fracture Analysis", avail_crkpage),
    option(UikObj(&CrkSHELLMenu), "Shell Fracture Analysis", gbl_avail_pospage),
    option(UikObj(&CrkInitCmd), "Fracture Initiation", gbl_avail_pospage),
};
// Eight entries, counting the heading and the return option. The count given to page() for PosMenu
// must follow any change here.
UikOption* const pos_list[] = {&pos_opts[0], &pos_opts[1], &pos_opts[2], &pos_opts[3],
                               &pos_opts[4], &pos_opts[5], &pos_opts[6], &return_option};

// Shell crack pages.
UikCommand shell_title = title("Shell Fracture Analysis");
UikOption shell_opts[] = {
    option(UikObj(&shell_title), "Shell Fracture Analysis"),
    option(UikObj(&SHELLSIFMenu), "Shell SIF Analysis", gbl_avail_pospage),
    option(UikObj(&TSTRESSMenu), "Shell T-STRESS Analysis", gbl_avail_pospage),
};
UikOption* const shell_list[] = {&shell_opts[0], &shell_opts[1], &shell_opts[2],
                                 &return_option};

UikCommand sif_title = title("Shell SIF Analysis");
// The unary plus turns the lambda into a plain function pointer, which can then be cast to
// UikApplFunc. The lambda restores the vertex type and drops the result of gbl_shellcrk.
UikCommand KMCCCmd = command("Modified Crack Closure",
                             UikApplFunc(+[](void* t) { gbl_shellcrk(static_cast<VtxPnt*>(t)); }),
                             1, msh_vertex_prm);
UikOption sif_opts[] = {option(UikObj(&sif_title), "Shell SIF Analysis"),
                        option(UikObj(&KMCCCmd), "Modified Crack Closure")};
UikOption* const sif_list[] = {&sif_opts[0], &sif_opts[1], &return_option};

UikCommand tstress_title = title("T-STRESS EVALUATION");
// Each instantiation is a separate plain function with F built in, so it can be stored as an apply
// function without extra data. The picks come as void pointers and are cast back in the order tip,
// first, second; the result of F is dropped.
template <int (*F)(VtxPnt*, VtxPnt*, VtxPnt*)>
void on_three(void* tip, void* first, void* second) {
  F(static_cast<VtxPnt*>(tip), static_cast<VtxPnt*>(first), static_cast<VtxPnt*>(second));
}
template <int (*F)(VtxPnt*, _gblFaceCollection*)>
void on_faces(void* tip, void* faces) {
  F(static_cast<VtxPnt*>(tip), static_cast<_gblFaceCollection*>(faces));
}
// The displacement-correlation commands collect the tip and two vertices.
const ColRec tip_two_vertices_prm[] = {
    {&Hit1MshVertex, nullptr}, {&Hit1MshVertex, nullptr}, {&Hit2MshVertex, nullptr}};
// The options below refer to these by index, so inserting or moving a command here shifts what the
// menu labels run.
UikCommand tstress_cmds[] = {
    command("T-Stress Displacement Correlation Command", UikApplFunc(on_three<gbl_crk_t_disp>),
            3, tip_two_vertices_prm),
    command("T-Stress Displacement Correlation (GN) Command",
            UikApplFunc(on_three<gbl_crk_t_disp_gn>), 3, tip_two_vertices_prm),
    command("T-Stress Contour Integral Command", UikApplFunc(on_faces<gbl_crk_t_contour>), 2,
            vertex_faces_prm),
    command("T-Stress Contour Integral (GN) Command",
            UikApplFunc(on_faces<gbl_crk_t_contour_gn>), 2, vertex_faces_prm),
};
UikOption tstress_opts[] = {
    option(UikObj(&tstress_title), "T-STRESS EVALUATION"),
    option(UikObj(&tstress_cmds[0]), "Displacement Correlation"),
    option(UikObj(&tstress_cmds[1]), "Displacement Correlation (GN)"),
    option(UikObj(&tstress_cmds[2]), "Contour Integral"),
    option(UikObj(&tstress_cmds[3]), "Contour Integral (GN)"),
};
UikOption* const tstress_list[] = {&tstress_opts[0], &tstress_opts[1], &tstress_opts[2],
                                   &tstress_opts[3], &tstress_opts[4], &return_option};

// The option array carries no length, so n must equal its number of entries. For TSTRESSMenu that
// is one heading, four commands and the return option, giving 6.
UikCluster page(unsigned n, ClsterBuildup b, ClsterTeardown t, ClsterCmdBuildup c,
                const char* print_name, UikOption* const* options) {
  return {Cluster, n, b, t, MenuRealize, MenuDestroy, c, nullptr, print_name, nullptr, options};
}

}  // namespace

UikCluster PosMenu =
    page(8, bldup_pospage, trdwn_pospage, bldup_poscmd, "Visualization Menu", pos_list);
// The shell pages borrow the mesh analysis page's buildup and teardown, but this one and the SIF
// page keep gbl_bldup_poscmd as command hook, which makes PosPage active again when another page
// is.
UikCluster CrkSHELLMenu = page(4, bldup_analpage_msh, trdwn_analpage, bldup_poscmd,
                               "Shell Crack Menu", shell_list);
UikCluster SHELLSIFMenu = page(3, bldup_analpage_msh, trdwn_analpage, bldup_poscmd,
                               "Shell SIF Analysis", sif_list);
UikCluster TSTRESSMenu = page(6, bldup_analpage_msh, trdwn_analpage, bldup_stags_analcmd,
                              "T-STRESS Menu", tstress_list);

UikCommand CrkDispCmd = command("Crack Displacements Command", UikApplFunc(gbl_pos_crk_disp));
UikCommand CrkFrtPosCmd =
    command("Crack Front Node Position Command", UikApplFunc(gbl_pos_crkfrtpos));
// The wrapper supplies the fixed argument 0, since the command itself collects no parameters.
UikCommand WriteDXFileCmd = command("Write DataExplorer File Command", UikApplFunc(+[] {
                                      gbl_pos_DataExplorer(0);
                                    }));

// ---------------------------------------------------------------------------
// Hooks and availability

int gbl_bldup_pospage() {
  // A nonzero answer is handed back as the result and the page state is left untouched; 0 means
  // the page was entered.
  const int empty = state(TST_EMPTY_DATABASE);
  if (empty) return empty;
  enter_pospage();
  return 0;
}

int gbl_trdwn_pospage() { return 1; }

int gbl_bldup_poscmd() {
  gsw_UpdateDisplayableObject(4);
  // When the page is already active, only the display object is refreshed, and the current
  // hierarchy level and surface type survive. Otherwise enter_pospage resets both to 0.
  if (state(GET_ACTIVE_PAGE) == PosPage) return 1;
  enter_pospage();
  return 1;
}

int gbl_avail_pospage(const char*) {
  // All five are asked every time.
  const int empty = state(TST_EMPTY_DATABASE);
  const int open = state(TST_OPEN_MODEL);
  const int dangling = state(TST_SRG_DNGEDGES);
  const int results = state(TST_ANALRESULTS_AVAIL);
  const int valid = state(TST_AIT_VALID);
  // The two groups are tested differently: the first three block only when exactly 1, while
  // results and validity pass on any nonzero value.
  return empty != 1 && open != 1 && dangling != 1 && results != 0 && valid != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Result windows

void gbl_DeformAndContour(float* magnification) {
  if (!ait_valid()) return;
  UgnCreateDefConWidget(magnification);
}


// The cast relies on the command's parameter record, TdMapNLines, delivering a point collection.
void gbl_SurfLinePlot(void* lines) {
  if (!ait_valid()) return;
  // One window per shell layer; a model without layered faces has one
  // layer too.
  const int layers = std::max(1, pos_MaxLayersInModel());
  for (int layer = 0; layer < layers; ++layer)
    UgnCreateNLinePlotWidget(static_cast<gblPtCollection*>(lines), layer);
}

// ---------------------------------------------------------------------------
// Printouts

void gbl_PrintNodalResponse(int type, const float* values, const int* codes) {
  // Index of the last slot to print, inclusive: type 0 gives 21 lines and type 2 gives 6. Types
  // not listed print nothing.
  int last = -1;
  switch (type) {
    case 0: last = 20; break;
    case 1: last = 16; break;
    case 2: last = 5; break;
    case 4: last = 11; break;
    default: return;
  }
  for (int i = 0; i <= last; ++i) print_value_line(codes[i], values[i]);
}

// For type 2 one filled buffer holds two parts: slots 0 to 5 are printed by gbl_PrintNodalResponse
// and slots 6 to 18 here. Callers can therefore fetch once per layer and print either part. Other
// types have no second part, so calling this for them is harmless.
void gbl_PrintElemResponse(int type, int layer, int elem_num, const float* values,
                           const int* codes) {
  if (type != 2) return;
  // Layers count from 0 in the code and from 1 in the output. An element number of -1 means the
  // values belong to no single element, and the number is left out.
  std::printf("Layer : %d  ", layer + 1);
  if (elem_num == -1)
    std::printf("\n");
  else
    std::printf("(Element number: %d)\n", elem_num);
  for (int i = 6; i <= 18; ++i) print_value_line(codes[i], values[i]);
}

void gbl_pos_SurfPoint(Map_pnt* point) {
  if (!ait_valid() || point == nullptr) return;
  Buffers b;
  const int type = anal_type();
  const int layers = pos_SurfPointNumLayers(point);
  // When set, the nodal part is printed for each layer under its own heading. When zero, it
  // appears once, from layer 0, and further layers add only their element part.
  const int conn = pos_SurfPointConnOpt(point);
  std::printf("\nSurface Point Information (number of layers: %d)\n", layers);
  if (conn) std::printf("Layer : %d  \n", 1);
  const float xyz[3] = {point->x, point->y, point->z};
  print_xyz(xyz);
  if (!pos_SurfPointData(point, 0, b.values, b.codes, 0)) return;
  gbl_PrintNodalResponse(type, b.values, b.codes);
  gbl_PrintElemResponse(type, 0, -1, b.values, b.codes);
  for (int layer = 1; layer < layers; ++layer) {
    // The first layer without data ends the whole printout, including the section for the other
    // crack face.
    if (!pos_SurfPointData(point, layer, b.values, b.codes, 0)) return;
    if (conn) {
      std::printf("Layer : %d  \n", layer + 1);
      gbl_PrintNodalResponse(type, b.values, b.codes);
    }
    gbl_PrintElemResponse(type, layer, -1, b.values, b.codes);
  }
  // The same point is asked again with 2 as last argument in place of 0 to get the mate face's
  // values; only layer 0 is shown.
  if (point->face && sas_FaceHasMate(point->face)) {
    std::printf("\nOther Crack Face Information\n");
    if (!pos_SurfPointData(point, 0, b.values, b.codes, 2)) return;
    gbl_PrintNodalResponse(type, b.values, b.codes);
    gbl_PrintElemResponse(type, 0, -1, b.values, b.codes);
  }
}

void gbl_pos_NodalAvg(Vertex* vt) {
  if (!ait_valid() || vt == nullptr) return;
  Buffers b;
  const int type = anal_type();
  float xyz[3] = {0, 0, 0};
  int node = 0;
  // Type 2 is averaged layer by layer and also prints element values. Other types have a single
  // averaged set with no layer argument.
  if (type == 2) {
    std::printf("\nMesh Node smoothed response data\n");
    const int layers = pos_NdNumLayers(vt);
    for (int layer = 0; layer < layers; ++layer) {
      // Without this, slots that the next layer doesn't fill would print the previous layer's
      // values.
      b.clear();
      int num_elems = 0;
      if (!pos_AvgNodeData_STAGS(vt, layer, xyz, &node, &num_elems, b.values, b.codes)) return;
      std::printf("   (Node Number: %d)\n", node);
      std::printf("Layer : %d  \n", layer + 1);
      std::printf("Number of Elements Around Node: %d \n", num_elems);
      print_xyz(xyz);
      gbl_PrintNodalResponse(type, b.values, b.codes);
      gbl_PrintElemResponse(type, layer, -1, b.values, b.codes);
    }
  } else {
    b.clear();
    if (!pos_AvgNodeData(vt, xyz, &node, b.values, b.codes)) return;
    std::printf("\nMesh Node smoothed response data\n");
    std::printf("   (Node Number: %d)\n", node);
    print_xyz(xyz);
    gbl_PrintNodalResponse(type, b.values, b.codes);
  }
  if (sas_VtHasMate(vt)) {
    std::printf("\nOther Crack Face Information\n");
    // The mate's position and node number overwrite xyz and node but are not printed, so only its
    // responses appear.
    if (!pos_AvgNodeData(sas_GetMateVt(vt), xyz, &node, b.values, b.codes)) return;
    gbl_PrintNodalResponse(type, b.values, b.codes);
  }
}

void gbl_pos_ElemNode(gblFaceVertex* fv) {
  if (!ait_valid() || fv == nullptr || fv->vt == nullptr) return;
  Buffers b;
  const int node_num = int(sas_msh_vertex(GET_NODE_NUM, sas_w(fv->vt->a_ptr)));
  const int type = anal_type();
  const int layers = pos_ElemNdNumLayers(fv);
  // The range test keeps AitNodeRivetOpt from being called with a number outside 1 to
  // ait_num_nodes; such a node counts as having no rivet.
  const int rivet = node_num >= 1 && node_num <= ait_num_nodes ? AitNodeRivetOpt(node_num) : 0;
  std::printf("\nMesh Node on Element Information (number of layers: %d)\n", layers);
  float xyz[3] = {0, 0, 0};
  int node = 0, elem = 0;
  for (int layer = 0; layer < layers; ++layer) {
    if (!pos_ElemNodeData(fv, layer, xyz, &node, &elem, b.values, b.codes)) return;
    // Without a rivet, position and nodal values are printed once, for layer 0. With one they are
    // repeated per layer: three layers give three nodal blocks instead of one. Element values are
    // printed for each layer in both cases.
    if (layer == 0 || rivet) {
      if (rivet) std::printf("Layer : %d  ", layer + 1);
      std::printf("   (Node Number: %d)\n", node);
      print_xyz(xyz);
      gbl_PrintNodalResponse(type, b.values, b.codes);
    }
    gbl_PrintElemResponse(type, layer, elem, b.values, b.codes);
  }
  if (sas_VtHasMate(fv->vt)) {
    std::printf("\nOther Crack Face Information\n");
    // A pick may lack a face, in which case the mate is described by its vertex alone.
    gblFaceVertex mate{fv->face ? sas_GetMateFace(fv->face) : nullptr, sas_GetMateVt(fv->vt)};
    if (!pos_ElemNodeData(&mate, 0, xyz, &node, &elem, b.values, b.codes)) return;
    gbl_PrintNodalResponse(type, b.values, b.codes);
    gbl_PrintElemResponse(type, 0, elem, b.values, b.codes);
  }
}

// ---------------------------------------------------------------------------
// Crack initiation


namespace {

// Returns the first match, or -1 when the code is absent, which callers must test before indexing.
int position_of(const int* codes, int n, int code) {
  for (int i = 0; i < n; ++i)
    if (codes[i] == code) return i;
  return -1;
}

}  // namespace

void gbl_pos_crk_init() {
  if (!ait_valid()) return;
  const int type = anal_type();
  if (type != 0 && type != 1) return;
  int where = 0, elem = 0;
  float stress[6] = {0, 0, 0, 0, 0, 0};
  if (!pos_MaxTension(&where, &elem, stress)) return;
  Ait3DVect c{0, 0, 0};
  // The meaning of where depends on elem. With elem 12 and where 2, the node is connec[2] of
  // element 12; with elem 0 and where 57, it is node 57 itself.
  if (elem != 0) {
    int num = 0, connec[20];
    // The order of the tests matters: num is set by AitGetConnectivity, so where can only be
    // compared with it afterwards.
    if (elem < 1 || AitGetConnectivity(elem, &num, connec) != AIT_OK || where >= num) return;
    if (AitGetCoord(connec[where], &c) != AIT_OK) return;
  } else {
    if (where < 1 || AitGetCoord(where, &c) != AIT_OK) return;
  }
  const float pt[3] = {c.x, c.y, c.z};
  pos_crk_init(pt, stress);
}

// ---------------------------------------------------------------------------
// Crack mouth and crack front

namespace {

// Copies the mesh entities into a list before the caller works on them, so calls made in the
// caller's loop can't disturb the iteration. T must match kind, since the cast is unchecked. The
// pushed model is popped at the single exit, leaving the caller's current model in place.
template <typename T>
std::vector<T*> mesh_entities(Desc_type kind) {
  std::vector<T*> out;
  redPushModel();
  red_setmodel(MSH_MODEL);
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    // The iteration is circular: after the last entity, NEXT gives the first again, so without
    // this test the loop wouldn't end.
    if (x == first) break;
  }
  redPopModel();
  return out;
}

int node_of(Vertex* v) { return int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))); }

// The node's position and its displacements by their response codes
// (zero without values).
void mouth_position_and_displ(int node, float xyz[3], float disp[3]) {
  if (!gbl_node_pos_disp(node, AitGetCoord, xyz, disp)) return;
  float* v = nullptr;
  int* codes = nullptr;
  // If no responses are available, the displacements already set by gbl_node_pos_disp stand.
  if (AitGetNodeResponse(node, &v, &codes) != AIT_OK || !v || !codes) return;
  const int n = AitGetLengthNodeFvals();
  for (int k = 0; k < 3; ++k) {
    // The slot is looked up by code, so the components may lie anywhere in the response array.
    // This needs the X, Y and Z codes to be consecutive; a component that isn't found becomes 0.
    const int p = position_of(codes, n, DISPL_X + k);
    disp[k] = p >= 0 ? v[p] : 0.0f;
  }
}

// xyz and d start at zero, so a node whose lookup fails still gets a line, filled with zeros.
void print_mouth_line(Vertex* v) {
  const int node = node_of(v);
  float xyz[3] = {0, 0, 0}, d[3] = {0, 0, 0};
  mouth_position_and_displ(node, xyz, d);
  std::printf(" %d ", node);
  std::printf(" %10.5e %10.5e %10.5e ", xyz[0], xyz[1], xyz[2]);
  for (int k = 0; k < 3; ++k) std::printf(" %10.5e ", d[k]);
  std::printf("\n");
}

}  // namespace

void gbl_pos_crk_disp() {
  if (!ait_valid() || anal_type() == 2) return;
  std::printf("\nCrack mouth node displacements:\n");
  std::printf(" Node#    X    Y    Z    X-Disp    Y-Disp    Z-Disp\n");
  for (Vertex* v : mesh_entities<Vertex>(VERTEX)) {
    if (sas_GetDSvt(v) != 2 || sas_GetDCvt(v) != 2) continue;
    print_mouth_line(v);
    // The mate is printed directly after its vertex, so the two sides of the crack mouth can be
    // compared line by line.
    Vertex* mate = sas_GetMateVt(v);
    if (mate) print_mouth_line(mate);
  }
}

void gbl_pos_crkfrtpos() {
  if (!ait_valid() || anal_type() == 2) return;
  if (AitInitialize(aitGET) != AIT_OK) return;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("dx", &fp, &name, 1)) return;
  DgbFloatValue factor{1.0f, "DEFORMATION MAGNIFICATION FACTOR"};
  // The file is already open here, so this and later early returns must close it.
  if (!DgbBlockingFloatValue(&factor)) {
    gbl_close_userfile(fp);
    return;
  }
  // The front edges at each vertex.
  std::map<Vertex*, std::vector<Edge*>> front;
  for (Edge* e : mesh_entities<Edge>(EDGE)) {
    // Both end vertices are read through the edge use and its mate, so an edge lacking either
    // can't be placed and is skipped.
    if (sas_GetDCedge(e) != 3 || !e->eeu_ptr || !e->eeu_ptr->eueu_mate_ptr) continue;
    // Each edge is filed under both of its ends, so a vertex inside the front lists two edges and
    // an open end lists one.
    front[e->eeu_ptr->euvu_ptr->vuv_ptr].push_back(e);
    front[e->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr].push_back(e);
  }
  Vertex* start = nullptr;
  for (Vertex* v : mesh_entities<Vertex>(VERTEX))
    if (sas_GetDCvt(v) == 4) {
      start = v;
      break;
    }
  std::vector<Vertex*> chain;
  if (start) {
    Vertex* v = start;
    Edge* came = nullptr;
    // A closed front ends where it began.
    while (v && (chain.empty() || v != start)) {
      chain.push_back(v);
      Edge* next = nullptr;
      // Skipping the edge just travelled keeps the walk from turning back. For edges A-B and B-C
      // starting at A: A takes A-B, B skips it and takes B-C, C has nothing else and the walk
      // stops with the chain A, B, C.
      for (Edge* e : front[v])
        if (e != came) {
          next = e;
          break;
        }
      if (!next) break;
      Vertex* a = next->eeu_ptr->euvu_ptr->vuv_ptr;
      Vertex* b = next->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
      came = next;
      v = a == v ? b : a;
    }
  }
  std::vector<float> pts;
  for (Vertex* v : chain) {
    float xyz[3], d[3];
    // Points are computed before anything is written, so a node without data ends the command with
    // no partial output.
    if (!gbl_node_pos_disp(node_of(v), AitGetCoord, xyz, d)) {
      gbl_close_userfile(fp);
      return;
    }
    // Deformed position is the original plus the scaled displacement: 2.0 with displacement 0.01
    // and factor 50 gives 2.5.
    for (int k = 0; k < 3; ++k) pts.push_back(xyz[k] + factor.float_value * d[k]);
  }
  const int n = int(chain.size());
  std::fprintf(fp, "object 1 class array type float rank 1 shape 3 items %d data follows\n", n);
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, "%f %f %f\n", pts[size_t(3 * i)], pts[size_t(3 * i + 1)],
                 pts[size_t(3 * i + 2)]);
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");
  // A chain of n points has n - 1 segments: four points give 0 1, 1 2 and 2 3. The test keeps an
  // empty chain from announcing -1 items.
  std::fprintf(fp, "object 2 class array type int rank 1 shape 2 items %d data follows\n",
               n > 0 ? n - 1 : 0);
  for (int i = 0; i + 1 < n; ++i) std::fprintf(fp, "%d %d\n", i, i + 1);
  std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
  std::fprintf(fp, "attribute \"element type\" string \"lines\"\n");
  std::fprintf(fp, "object \"gear\" class field\n");
  // The values 1 and 2 refer to the object numbers written above and must change with them.
  std::fprintf(fp, "  component \"positions\" value 1\n");
  std::fprintf(fp, "  component \"connections\" value 2\n");
  std::fprintf(fp, "end\n");
  gbl_close_userfile(fp);
}

// ---------------------------------------------------------------------------
// The analysis model as a response file

void gbl_pos_MRP() {
  if (!ait_valid()) return;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("mrp", &fp, &name, 1)) return;
  std::fprintf(fp, "%%+ Creator: gbl_pos_MRP()\n");
  std::fprintf(fp, "%d %d 3 0 0 0\n\n", ait_num_elements, ait_num_nodes);
  for (int e = 1; e <= ait_num_elements; ++e) {
    // num starts at 0 so that an element whose connectivity can't be read is still written, with
    // no nodes, and the number of lines matches the count in the header.
    int num = 0, connec[20];
    AitGetConnectivity(e, &num, connec);
    // Preset to a topology that is neither of the two tested below, so a failed query yields code
    // 0.
    AitCoreTopologyType top = aitPENTAGONAL;
    AitGetCoreTopology(e, &top);
    const int code = top == aitTRIANGLE ? 3 : top == aitQUADRILATERAL ? 4 : 0;
    std::fprintf(fp, "%d\t0\t%d\t%d", e, code, num);
    for (int j = 0; j < num; ++j) std::fprintf(fp, "\t%d", connec[j]);
    std::fprintf(fp, "\n");
  }
  std::fprintf(fp, "\n");
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{0, 0, 0};
    AitGetCoord(n, &c);
    std::fprintf(fp, "%d\t", n);
    std::fprintf(fp, "%e\t%e\t%e\n", c.x, c.y, c.z);
  }
  std::fprintf(fp, "\n");
  float* v = nullptr;
  int* codes = nullptr;
  // One line of codes, taken from node 1, describes the three value columns of all nodes. Without
  // nodes or a response it stays NO_RESP.
  int first_codes[3] = {NO_RESP, NO_RESP, NO_RESP};
  if (ait_num_nodes >= 1 && AitGetNodeResponse(1, &v, &codes) == AIT_OK && codes)
    for (int k = 0; k < 3; ++k) first_codes[k] = codes[k];
  std::fprintf(fp, "%d %d %d\n", first_codes[0], first_codes[1], first_codes[2]);
  for (int n = 1; n <= ait_num_nodes; ++n) {
    std::fprintf(fp, "%d\t1", n);
    // Values are taken by position, slots 0 to 2, to agree with the code line above. A node
    // without a response keeps its line with zeros.
    float vals[3] = {0, 0, 0};
    if (AitGetNodeResponse(n, &v, &codes) == AIT_OK && v)
      for (int k = 0; k < 3; ++k) vals[k] = v[k];
    for (int k = 0; k < 3; ++k) std::fprintf(fp, "\t%e", vals[k]);
    std::fprintf(fp, "\n");
  }
  std::fprintf(fp, "\n");
  gbl_close_userfile(fp);
}
