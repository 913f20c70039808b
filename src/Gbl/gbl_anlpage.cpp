// The analysis page: the page tree with its hooks and availability test,
// and the mesh-response (MRP) commands.
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_stags.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Att/mrp_query.h"
#include "Col/col_picks.h"
#include "Gas/gas.h"
#include "Gbl/gbl_abaqus.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_fem_convert.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_fem_out.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gsw/gsw_update.h"
#include "Pos/resp_codes.h"
#include "Sas/sas.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Defines the menu pages for analysis input and output as static records linked by address, and
// implements the commands that write, read and map mesh-response files. Each page gathers its
// options in a pointer list that a cluster holds together with hooks; the hooks switch level,
// surface type and active page through state(). The response commands share the initial-value
// record kept by the Ait module: reading a file installs it, writing saves it, and mapping samples
// it at the nodes of the analysis mesh. Mapping and the layer-by-layer edge output both build the
// analysis model first, since its node and element counts drive their loops.
int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// Shows the mesh view and switches level, surface type and page.
void enter(int level, int page) {
  gsw_UpdateDisplayableObject(4);
  state(SET_HCHY_LEVEL, level);
  state(SET_SURFTYPE, level);
  state(SET_ACTIVE_PAGE, page);
}

// Levels handed to enter(), which uses the same number for hierarchy and surface type.
constexpr int SRG_LEVEL = 2, MSH_LEVEL = 4;

// These wrappers give the parameterless page functions the hook signature the clusters expect; the
// argument and the int result are dropped.
void bldup_analpage(void**) { gbl_bldup_analpage(); }
void bldup_analpage_msh(void**) { gbl_bldup_analpage_msh(); }
void trdwn_analpage(void**) { gbl_trdwn_analpage(); }
void bldup_analcmd(void**) { gbl_bldup_analcmd(); }
void bldup_stags_analcmd(void**) { gbl_bldup_stags_analcmd(); }

void bldup_autoProppage(void**) { gbl_bldup_autoProppage(); }
void trdwn_autoProppage(void**) { gbl_trdwn_autoProppage(); }
void bldup_autoPropcmd(void**) { gbl_bldup_autoPropcmd(); }
// Same bridge for the availability test, but here the result is passed on.
int avail_autoProppage(const char*) { return gbl_avail_autoProppage(); }

// A heading: a command record without a function to apply, bound by the first option of a page.
UikCommand title(const char* print_name) {
  return {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, print_name, nullptr, nullptr};
}
// num_prms has to agree with the entries in prms and with the parameters of f, because the
// function pointer is stored in a general type that hides its real signature.
UikCommand command(const char* print_name, CmdApplFunc f, unsigned num_prms = 0,
                   const ColRec* prms = nullptr) {
  return {Command, num_prms, f, SetupIntrpts, CancelIntrpts, print_name, nullptr, prms};
}
UikOption option(UikObject binding, const char* label, OptAvailPred avail = nullptr,
                 const char* const* sub_options = nullptr) {
  return {binding, avail, label, nullptr, sub_options};
}

// One record serves as the last entry of every page list.
UikOption return_option = option(UikObj(&Return), "return");

// Collected parameters.
const ColRec vertices_faces[] = {{&HitNVertex, nullptr}, {&HitNFaces, nullptr}};
// For commands that take vertices alone; the matching functions have a single parameter.
const ColRec vertices_only[] = {{&HitNVertex, nullptr}};
const ColRec dynamic_value[] = {{&DynamicValueCol, nullptr}};

// The list ends with a null pointer because no count travels with it.
const char* const zam_write_choices[] = {"  Linear   ", "  Quadratic   ", "  Cancel   ", nullptr};
const char* const ShellABQCmdOpt_SubList[] = {"  Linear Elements  ", "  Quadratic Elements  ",
                                         "  Cancel   ", nullptr};

// ---- Analysis page
UikCommand anal_title = title("Analysis Driver Command");
// An option binds either a command or another page. The clusters are defined further down;
// gbl_anlmenus.h style extern declarations let their addresses be used here.
UikOption anal_opts[] = {
    option(UikObj(&anal_title), "READ/WRITE ANALYSIS FILES"),
    option(UikObj(&STAGSMenu), "STAGS I/O"),
    option(UikObj(&ZAMMenu), "ZAM I/O"),
    option(UikObj(&ABQMenu), "ABAQUS I/O"),
    option(UikObj(&FEMMenu), "3D FEM I/O"),
    option(UikObj(&MRPMenu), "MRP I/O"),
};
// The number of entries, with return, must equal the count given to page(): 7 here.
UikOption* const anal_list[] = {&anal_opts[0], &anal_opts[1], &anal_opts[2], &anal_opts[3],
                                &anal_opts[4], &anal_opts[5], &return_option};

// ---- STAGS page
UikCommand stags_title = title("STAGS I/O");
// The unary plus turns each captureless lambda into a plain function pointer that UikApplFunc can
// take. Collected arguments arrive as void* in the order of the parameter table, vertices before
// faces, and are cast back to their types.
UikCommand stags_cmds[] = {
    command("Establish STAGS Analysis Model Command", UikApplFunc(+[] { gbl_establish_STAGS(); })),
    command("Map responses from current STAGS Anal. model into FS",
            UikApplFunc(+[] { gbl_map_STAGS(); })),
    command("Write Nodes File Command", UikApplFunc(+[] { gbl_write_nodes(); })),
    command("Create Free Double Nodes", UikApplFunc(+[](void* v, void* f) {
              gbl_free_bef_estsh_STAGS(static_cast<gblVtCollection*>(v),
                                       static_cast<_gblFaceCollection*>(f));
            }),
            2, vertices_faces),
    command("Create Master-slave Nodes", UikApplFunc(+[](void* v, void* f) {
              gbl_master_bef_estsh_STAGS(static_cast<gblVtCollection*>(v),
                                         static_cast<_gblFaceCollection*>(f));
            }),
            2, vertices_faces),
    command("Create Slave Nodes For Cracks", UikApplFunc(+[](void* v, void* f) {
              gbl_crack_bef_estsh_STAGS(static_cast<gblVtCollection*>(v),
                                        static_cast<_gblFaceCollection*>(f));
            }),
            2, vertices_faces),
    command("Create Slave Nodes For Symmetry Cracks", UikApplFunc(+[](void* v) {
              gbl_scrk_bef_estsh_STAGS(static_cast<gblVtCollection*>(v));
            }),
            1, vertices_only),
    command("Close Cracks", UikApplFunc(+[](void* v) {
              gbl_closecrk_bef_estsh_STAGS(static_cast<gblVtCollection*>(v));
            }),
            1, vertices_only),
};
// The heading takes place 0, so option i + 1 binds stags_cmds[i]; a command inserted in the middle
// shifts all later bindings. The first three commands are subject to gbl_avail_analpage, the five
// that prepare nodes and cracks are not.
UikOption stags_opts[] = {
    option(UikObj(&stags_title), "STAGS I/O"),
    option(UikObj(&stags_cmds[0]), "Write COUPLER File", gbl_avail_analpage),
    option(UikObj(&stags_cmds[1]), "Read COUPLER response set", gbl_avail_analpage),
    option(UikObj(&stags_cmds[2]), "Write Nodes File", gbl_avail_analpage),
    option(UikObj(&stags_cmds[3]), "Free Double Nodes"),
    option(UikObj(&stags_cmds[4]), "Master-slave Nodes"),
    option(UikObj(&stags_cmds[5]), "Cracks"),
    option(UikObj(&stags_cmds[6]), "Symmetry Cracks"),
    option(UikObj(&stags_cmds[7]), "Close Cracks"),
};
UikOption* const stags_list[] = {&stags_opts[0], &stags_opts[1], &stags_opts[2], &stags_opts[3],
                                 &stags_opts[4], &stags_opts[5], &stags_opts[6], &stags_opts[7],
                                 &stags_opts[8], &return_option};

// ---- Boundary-element solver page
UikCommand zam_title = title("ZAM I/O");
// The collected choice is an integer carried in a pointer, so it is converted back and never
// dereferenced. The run command also collects a value but ignores it; its lambda still needs the
// parameter to match the count of 1.
UikCommand zam_cmds[] = {
    command("Write ZAM File Command", UikApplFunc(+[](void* choice) {
              gbl_output_zam(int(reinterpret_cast<intptr_t>(choice)));
            }),
            1, dynamic_value),
    command("Read ZAMOUT File Command", UikApplFunc(gbl_input_zam)),
    command("Run ZAM Command", UikApplFunc(+[](void*) { gbl_run_zam(); }), 1, dynamic_value),
};
// The last option opens the growth page instead of running a command.
UikOption zam_opts[] = {
    option(UikObj(&zam_title), "ZAM I/O"),
    option(UikObj(&zam_cmds[0]), "Write ZAM file", gbl_avail_analpage, zam_write_choices),
    option(UikObj(&zam_cmds[1]), "Read ZAM file", gbl_avail_analpage),
    option(UikObj(&zam_cmds[2]), "Run ZAM analysis", gbl_avail_analpage),
    option(UikObj(&AutoPropZAMMenu), "Auto Propagate", gbl_avail_analpage),
};
UikOption* const zam_list[] = {&zam_opts[0], &zam_opts[1], &zam_opts[2], &zam_opts[3],
                               &zam_opts[4], &return_option};

// ---- ABAQUS page
UikCommand abq_title = title("ABAQUS I/O");
// Only the shell writer takes a choice, with the sub-list giving linear or quadratic elements; the
// other four run without parameters.
UikCommand abq_cmds[] = {
    command("Write Abaqus shell.inp", UikApplFunc(+[](void* choice) {
              write_abaqusSHELLinp(int(reinterpret_cast<intptr_t>(choice)));
            }),
            1, dynamic_value),
    command("Write Abaqus solid.inp", UikApplFunc(write_abaqusSOLIDinp)),
    command("Run Abaqus .inp", UikApplFunc(run_abaqus)),
    command("Read Abaqus shell.fil", UikApplFunc(read_abaqusSHELLfil)),
    command("Read Abaqus solid.fil", UikApplFunc(read_abaqusSOLIDfil)),
};
UikOption abq_opts[] = {
    option(UikObj(&abq_title), "ABAQUS I/O"),
    option(UikObj(&abq_cmds[0]), "Write Shell .inp", gbl_avail_analpage, ShellABQCmdOpt_SubList),
    option(UikObj(&abq_cmds[1]), "Write Solid .inp", gbl_avail_analpage),
    option(UikObj(&abq_cmds[2]), "Run ABAQUS Analysis", gbl_avail_analpage),
    option(UikObj(&abq_cmds[3]), "Read Shell Results", gbl_avail_analpage),
    option(UikObj(&abq_cmds[4]), "Read Solid Results", gbl_avail_analpage),
};
UikOption* const abq_list[] = {&abq_opts[0], &abq_opts[1], &abq_opts[2], &abq_opts[3],
                               &abq_opts[4], &abq_opts[5], &return_option};

// ---- Finite-element files page (the writers are built, the readers not)
UikCommand fem_title = title("3D FEM I/O");
UikCommand fem_cmds[] = {
    command("Write FEM File Command", UikApplFunc(gbl_output_fem)),
    command("Write FEM Shell/Solid File Command", UikApplFunc(gbl_output_fem_shell)),
};
// The readers stand outside fem_cmds, so the options of this page do not follow the array order:
// fem_cmds[1] is bound by option 5.
UikCommand InputFECmd = command("Read FEM File Command", UikApplFunc(gbl_input_fem));
UikCommand InputFEShellCmd =
    command("Read FEM Shell/Solid File Command", UikApplFunc(gbl_input_fem_shell));
UikOption fem_opts[] = {
    option(UikObj(&fem_title), "3D FEM I/O"),
    option(UikObj(&fem_cmds[0]), "Write FE Data", gbl_avail_analpage),
    option(UikObj(&InputFECmd), "Read FE Results", gbl_avail_analpage),
    option(UikObj(&AutoPropFEMenu), "Auto Propagate", gbl_avail_analpage),
    option(UikObj(&ConvertFEMenu), "Convert FE Model"),
    option(UikObj(&fem_cmds[1]), "Write FE Solid/Shell Data", gbl_avail_analpage),
    option(UikObj(&InputFEShellCmd), "Read FE Solid/Shell Data", gbl_avail_analpage),
};
UikOption* const fem_list[] = {&fem_opts[0], &fem_opts[1], &fem_opts[2], &fem_opts[3],
                               &fem_opts[4], &fem_opts[5], &fem_opts[6], &return_option};

// ---- Mesh-response page
UikCommand mrp_title = title("MRP I/O");
// The edge writer is the one command here that collects input, the vertices in picking order; its
// int result is dropped.
UikCommand mrp_cmds[] = {
    command("Write MRP File Command", UikApplFunc(gbl_anal_WriteMRP)),
    command("Read MRP File Command", UikApplFunc(gbl_anal_ReadMRP)),
    command("Map MRP File Command", UikApplFunc(gbl_anal_MapMRP)),
    command("Write Edge MRP File Command", UikApplFunc(+[](void* verts) {
              gbl_anal_WriteEdgeMRP(static_cast<gblVtCollection*>(verts));
            }),
            1, vertices_only),
};
UikOption mrp_opts[] = {
    option(UikObj(&mrp_title), "MRP I/O"),
    option(UikObj(&mrp_cmds[0]), "Write Model MRP File", gbl_avail_analpage),
    option(UikObj(&mrp_cmds[1]), "Read Model MRP File", gbl_avail_analpage),
    option(UikObj(&mrp_cmds[2]), "Map Model MRP File", gbl_avail_analpage),
    option(UikObj(&mrp_cmds[3]), "Write Edge MRP File", gbl_avail_analpage),
};
UikOption* const mrp_list[] = {&mrp_opts[0], &mrp_opts[1], &mrp_opts[2], &mrp_opts[3],
                               &mrp_opts[4], &return_option};

// ---- Automatic growth pages
UikCommand apz_title = title("ZAM Auto Propagation Driver Command");
UikCommand apf_title = title("FEM Auto Propagation Driver Command");
// Bound on both growth pages, so the model choice is one shared command. The two run commands
// carry the same print name but start different drivers.
UikCommand SelCrkGrowthCmd = command("Select Crack Growth Model Command",
                                     UikApplFunc(+[] { gbl_auto_CrkGrowth(); }));
UikCommand AutoRunZAMCmd = command("Run Automated Command", UikApplFunc(+[] { gbl_auto_RunZAM(); }));
UikCommand AutoRunFEMCmd = command("Run Automated Command", UikApplFunc(+[] { gbl_auto_RunFEM(); }));
UikOption apz_opts[] = {
    option(UikObj(&apz_title), " ZAM AUTO PROPAGATION "),
    option(UikObj(&SelCrkGrowthCmd), "Select Crack Growth Model", avail_autoProppage),
    option(UikObj(&AutoRunZAMCmd), "Automated Analyses Using ZAM", avail_autoProppage),
};
UikOption apf_opts[] = {
    option(UikObj(&apf_title), " FEM AUTO PROPAGATION "),
    option(UikObj(&SelCrkGrowthCmd), "Select Crack Growth Model", avail_autoProppage),
    option(UikObj(&AutoRunFEMCmd), "Automated Analyses Using FEM", avail_autoProppage),
};
UikOption* const apz_list[] = {&apz_opts[0], &apz_opts[1], &apz_opts[2], &return_option};
UikOption* const apf_list[] = {&apf_opts[0], &apf_opts[1], &apf_opts[2], &return_option};

// ---- Deck conversion page
UikCommand convert_title = title("CONVERT FE MODEL");
// Written out in full because it sets a field that command() leaves null.
UikCommand convert_ansys_cmd = {Command,
                                0,
                                UikApplFunc(+[] { gbl_fem_ConvertANSYS(); }),
                                SetupIntrpts,
                                CancelIntrpts,
                                "Convert ANSYS FE Model Command",
                                " ",
                                nullptr};
UikOption convert_opts[] = {
    option(UikObj(&convert_title), "CONVERT FE MODEL"),
    option(UikObj(&convert_ansys_cmd), "Translate ANSYS .cdb"),
};
UikOption* const convert_list[] = {&convert_opts[0], &convert_opts[1], &return_option};

// n must equal the length of options, since the list has no end mark. The Uik realize and destroy
// functions are the same for each page built here.
UikCluster page(unsigned n, ClsterBuildup b, ClsterTeardown t, ClsterCmdBuildup c,
                const char* print_name, UikOption* const* options) {
  return {Cluster, n, b, t, MenuRealize, MenuDestroy, c, nullptr, print_name, nullptr, options};
}

}  // namespace

UikCluster AnalMenu = page(7, bldup_analpage, trdwn_analpage, bldup_analcmd,
                           "Analysis Page Menu", anal_list);
// Both hooks use AnalSTAGSInpPage, so the mesh level set on opening also holds for the page's
// commands.
UikCluster STAGSMenu = page(10, bldup_analpage_msh, trdwn_analpage, bldup_stags_analcmd,
                            "STAGS Menu", stags_list);
// Opens at mesh level, while its command hook asks for AnalPage: the first command after opening
// switches to SRG_LEVEL. The ABAQUS and FEM pages combine the hooks in the same way.
UikCluster ZAMMenu = page(6, bldup_analpage_msh, trdwn_analpage, bldup_analcmd, "ZAM Menu",
                          zam_list);
UikCluster ABQMenu = page(7, bldup_analpage_msh, trdwn_analpage, bldup_analcmd, "3D FEM Menu",
                          abq_list);
UikCluster FEMMenu = page(8, bldup_analpage_msh, trdwn_analpage, bldup_analcmd, "3D FEM Menu",
                          fem_list);
UikCluster MRPMenu = page(6, bldup_analpage_msh, trdwn_analpage, bldup_stags_analcmd,
                          "MRP Menu", mrp_list);
UikCluster AutoPropZAMMenu = page(4, bldup_autoProppage, trdwn_autoProppage, bldup_autoPropcmd,
                                  "ZAM Auto Propagation Menu", apz_list);
UikCluster AutoPropFEMenu = page(4, bldup_autoProppage, trdwn_autoProppage, bldup_autoPropcmd,
                                 "FEM Auto Propagation Menu", apf_list);
// Has no build-up, teardown or command hook, so opening it leaves level, surface type and active
// page as they are.
UikCluster ConvertFEMenu = {Cluster,     3,       nullptr, nullptr, MenuRealize,
                            MenuDestroy, nullptr, nullptr, "Convert FE Model Menu",
                            " ",         convert_list};

// ---------------------------------------------------------------------------
// Page hooks and availability

int gbl_bldup_analpage() {
  // With an empty database there is nothing to show, so level and page stay unchanged; the result
  // is 1 all the same.
  if (state(TST_EMPTY_DATABASE)) return 1;
  enter(SRG_LEVEL, AnalPage);
  return 1;
}

int gbl_bldup_analpage_msh() {
  if (state(TST_EMPTY_DATABASE)) return 1;
  enter(MSH_LEVEL, AnalSTAGSInpPage);
  return 1;
}

int gbl_trdwn_analpage() { return 1; }

// The display is refreshed in every case, but level and page change only when another page is
// active.
int gbl_bldup_analcmd() {
  gsw_UpdateDisplayableObject(4);
  if (state(GET_ACTIVE_PAGE) == AnalPage) return 1;
  enter(SRG_LEVEL, AnalPage);
  return 1;
}

// Counterpart of gbl_bldup_analcmd for pages whose commands work at mesh level.
int gbl_bldup_stags_analcmd() {
  gsw_UpdateDisplayableObject(4);
  if (state(GET_ACTIVE_PAGE) == AnalSTAGSInpPage) return 1;
  enter(MSH_LEVEL, AnalSTAGSInpPage);
  return 1;
}

int gbl_avail_analpage(const char*) {
  // All five are asked, in this order.
  const int tests[] = {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_SDM_DNGEDGES,
                       TST_SRG_DNGEDGES};
  // Only an answer of exactly 1 makes the option unavailable; other values do not count against
  // it.
  int avail = 1;
  for (int t : tests)
    if (state(t) == 1) avail = 0;
  return avail;
}

// ---------------------------------------------------------------------------
// Mesh-response commands

namespace {

// Gives null for a count of zero or less without calling utl_calloc, so empty tables need no
// special case in the callers.
template <class T>
T* alloc(int n) {
  return n > 0 ? static_cast<T*>(utl_calloc(unsigned(n), sizeof(T))) : nullptr;
}

// Copies bytes, so pointers inside the entries still point into the source until the caller
// replaces them. A null source leaves the new array as allocated.
template <class T>
T* copy_of(const T* src, int n) {
  T* out = alloc<T>(n);
  if (out && src) std::memcpy(out, src, size_t(n) * sizeof(T));
  return out;
}

// A copy of a record's file-form data (nodes, elements, values, crack
// elements), without hash table or tree.
elcHandle* copy_record(const elcHandle* r) {
  // The query functions add hash table and tree to a record, so gbl_anal_MapMRP lets them work on
  // this copy and keeps the installed record in file form.
  auto* c = alloc<elcHandle>(1);
  c->tol = r->tol;
  c->num_nodes = r->num_nodes;
  c->num_elems = r->num_elems;
  c->num_fvs_per_node = r->num_fvs_per_node;
  c->num_fvs_per_elem = r->num_fvs_per_elem;
  c->extrapolate = r->extrapolate;
  c->node_info = copy_of(r->node_info, r->num_nodes);
  c->node_resp_code = copy_of(r->node_resp_code, r->num_fvs_per_node);
  c->elem_resp_code = copy_of(r->elem_resp_code, r->num_fvs_per_elem);
  if (r->node_resp) {
    c->node_resp = copy_of(r->node_resp, r->num_nodes);
    // The byte copy above brought over the source's resp_value pointers. Each must be replaced by
    // its own array, or freeing the copy would hit data of the original.
    for (int i = 0; i < r->num_nodes; ++i)
      c->node_resp[i].resp_value = copy_of(r->node_resp[i].resp_value, r->num_fvs_per_node);
  }
  c->elem_info = copy_of(r->elem_info, r->num_elems);
  for (int e = 0; e < r->num_elems; ++e)
    c->elem_info[e].connectivity = copy_of(r->elem_info[e].connectivity,
                                           r->elem_info[e].num_nodes);
  if (r->elem_resp) {
    c->elem_resp = copy_of(r->elem_resp, r->num_elems);
    for (int e = 0; e < r->num_elems; ++e) {
      elcElemResp& er = c->elem_resp[e];
      const elcElemResp& src = r->elem_resp[e];
      // Cleared first, because the copied entry holds the source's pointer and the next test may
      // skip it. The values have two levels: one row for each node of the element, each with
      // num_fvs_per_elem floats.
      er.resp_value = nullptr;
      if (!src.resp_value || src.num_nodes <= 0) continue;
      er.resp_value = alloc<float*>(src.num_nodes);
      for (int j = 0; j < src.num_nodes; ++j)
        er.resp_value[j] = copy_of(src.resp_value[j], r->num_fvs_per_elem);
    }
  }
  // The list and its flags are useful only together, so the count is set only when both are
  // present.
  if (r->num_crk_elems > 0 && r->crk_elems && r->crk_elem_flags) {
    c->num_crk_elems = r->num_crk_elems;
    c->crk_elems = copy_of(r->crk_elems, r->num_crk_elems);
    c->crk_elem_flags = copy_of(r->crk_elem_flags, r->num_crk_elems);
  }
  return c;
}

// Builds the analysis model (mode 0) without losing the initial-value
// record a rebuild would discard.
AitStatus build_keeping_initial_values() {
  elcHandle* kept = nullptr;
  const int had = AitGetInitialValues(&kept);
  if (had) {
    // Taking the record out of the module's globals before the build keeps AitInitialize from
    // discarding it; the local pointer is then the only hold on it.
    initial_values = nullptr;
    initial_values_exist = 0;
  }
  const AitStatus st = AitInitialize(aitGET);
  if (had) {
    // A rebuild reset the module; an up-to-date model kept nothing else.
    AitSetInitialValues(kept);
  }
  return st;
}

// Closes fp on every path. The stream error has to be read before the close, after which fp is no
// longer valid, and the close stands first in the && chain so that a failed write cannot skip it.
bool write_and_close(FILE* fp, elcHandle* rec) {
  const int ok = mrpWrite(fp, 1, rec);
  const bool failed = std::ferror(fp) != 0;
  return gbl_close_userfile(fp) == 0 && ok && !failed;
}

// Reports twice: in the echo output and as an error message to the user.
void report_write_failure(const std::string& name) {
  const std::string text = "Could not write the response file " + name;
  utl_echo("%s\n", text.c_str());
  uikglobal.gbl_message(UIK_MSG_ERROR, text.c_str());
}

}  // namespace

void gbl_anal_WriteMRP() {
  elcHandle* rec = nullptr;
  // Leaves before asking for a file name when there is no record to write.
  if (!AitGetInitialValues(&rec) || rec == nullptr) return;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("mrp", &fp, &name, 1)) return;
  if (!write_and_close(fp, rec)) report_write_failure(name);
}

void gbl_anal_ReadMRP() {
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("mrp", &fp, &name, 1)) return;
  elcHandle* rec = nullptr;
  if (mrpRead(fp, 1, &rec) && rec != nullptr) {
    // Hands the record to the module, so it is not freed here. A record from a failed read is
    // released in the other branch.
    AitSetInitialValues(rec);
  } else {
    mrpFreeRep(rec);
  }
  gbl_close_userfile(fp);
}

// Transfers the installed response values to the current analysis mesh and writes the result. The
// installed record is only read; the lookups run on a copy, and the output record is built afresh,
// written and freed.
void gbl_anal_MapMRP() {
  if (build_keeping_initial_values() != AIT_OK) return;
  elcHandle* init = nullptr;
  if (!AitGetInitialValues(&init) || init == nullptr) return;
  // A tolerance of zero or less is replaced by 0.01 for the queries, while the output record keeps
  // the original value.
  const float tol = init->tol > 0.0f ? init->tol : 0.01f;
  const int nfn = init->num_fvs_per_node;
  const int nfe = init->num_fvs_per_elem;

  // The initial record in query form for the point queries.
  elcHandle* query = copy_record(init);
  // The record is hashed before the tree is built. The pointer goes in by address, so query has to
  // be used from here on in whatever form the call leaves it.
  if (!gas_HashMRP(&query)) {
    mrpFreeRep(query);
    return;
  }
  gas_KDTreeMRP(query);

  // Valid only after the build at the top, which sets these counts.
  const int nn = ait_num_nodes, ne = ait_num_elements;
  elcHandle* out = alloc<elcHandle>(1);
  out->tol = init->tol;
  out->num_nodes = nn;
  out->num_elems = ne;
  out->num_fvs_per_node = nfn;
  out->num_fvs_per_elem = nfe;
  out->node_resp_code = copy_of(init->node_resp_code, nfn);
  out->elem_resp_code = copy_of(init->elem_resp_code, nfe);
  // The crack-element list names elements of the initial record's mesh,
  // not of this one: it is not carried over.
  out->num_crk_elems = 0;
  out->extrapolate = init->extrapolate;
  out->node_info = alloc<elcNodeInfo>(nn);
  out->node_resp = alloc<elcNodeResp>(nn);
  out->elem_info = alloc<elcElemInfo>(ne);
  out->elem_resp = alloc<elcElemResp>(ne);

  // Node n and element e of the analysis model go to entries n - 1, e - 1.
  for (int e = 1; e <= ne; ++e) {
    const elcElemInfo& src = ait_elems[e];
    elcElemInfo& dst = out->elem_info[e - 1];
    // Copies the whole entry first, then gives it its own number and connectivity, so that freeing
    // out leaves the model's node list alone.
    dst = src;
    dst.elem_num = e;
    dst.connectivity = copy_of(src.connectivity, src.num_nodes);
    elcElemResp& er = out->elem_resp[e - 1];
    er.elem_num = e;
    er.num_nodes = src.num_nodes;
    er.real_resp = 1;
    if (nfe > 0 && src.num_nodes > 0) {
      er.resp_value = alloc<float*>(src.num_nodes);
      // One row of nfe values for each node of the element; the last loop over the elements fills
      // them.
      for (int j = 0; j < src.num_nodes; ++j) er.resp_value[j] = alloc<float>(nfe);
    }
  }

  // One buffer serves every query: nfn node values first, then nfe element values. With nfn = 3
  // and nfe = 6, element value 2 is at index 5. The extra MRP_MAX_QUERY_VALUES places give
  // mrpQuery room beyond these.
  std::vector<float> values(size_t(nfn + nfe) + MRP_MAX_QUERY_VALUES, 0.0f);
  // The values at a point; zeros where the record has no element near it.
  auto query_at = [&](const Ait3DVect& p) {
    const Elc3DVect pt{p.x, p.y, p.z};
    if (mrpQuery(query, pt, &tol, values.data(), 0, 1)) return true;
    // The buffer is reused, so without this a point outside the old mesh would inherit the values
    // of the point before it.
    std::fill(values.begin(), values.end(), 0.0f);
    return false;
  };
  for (int n = 1; n <= nn; ++n) {
    Ait3DVect c{0, 0, 0};
    AitGetCoord(n, &c);
    out->node_info[n - 1].node_num = n;
    out->node_info[n - 1].coords = {c.x, c.y, c.z};
    elcNodeResp& nr = out->node_resp[n - 1];
    nr.node_num = n;
    nr.resp_value = alloc<float>(nfn);
    // The query must come before the next line, which reads the shared buffer. The flag tells a
    // real zero from a point where nothing was found.
    nr.real_resp = query_at(c) ? 1 : 0;
    for (int j = 0; j < nfn; ++j) nr.resp_value[j] = values[size_t(j)];
  }
  // Element values are stored for each element and corner, so a node shared by four elements is
  // queried four times. The connectivity holds 1-based node numbers, as AitGetCoord is given
  // above.
  if (nfe > 0) {
    for (int e = 1; e <= ne; ++e) {
      const elcElemInfo& el = out->elem_info[e - 1];
      for (int j = 0; j < el.num_nodes; ++j) {
        Ait3DVect c{0, 0, 0};
        AitGetCoord(el.connectivity[j], &c);
        query_at(c);
        for (int k = 0; k < nfe; ++k)
          out->elem_resp[e - 1].resp_value[j][k] = values[size_t(nfn + k)];
      }
    }
  }
  // All values are in out by now, so the copy can go before the user is asked for a file.
  mrpFreeRep(query);

  FILE* fp = nullptr;
  std::string name;
  // If no file is opened the mapped values are dropped; out is freed either way.
  if (gbl_getopen_outputfile("mrp", &fp, &name, 1)) {
    if (!write_and_close(fp, out)) report_write_failure(name);
  }
  mrpFreeRep(out);
}

// Writes one file per layer for the line of picked vertices, following their order. Returns 0 as
// soon as a file cannot be opened or completed; files of earlier layers remain.
int gbl_anal_WriteEdgeMRP(gblVtCollection* verts) {
  if (AitInitialize(aitGET) != AIT_OK) return 0;
  const int nv = verts ? verts->num_vts : 0;
  std::vector<int> node(size_t(nv), 0), layers(size_t(nv), 0);
  // Starts at 1 so that count has an entry 0 even when no vertex has a layer.
  int num_layers = 1;
  for (int i = 0; i < nv; ++i) {
    Vertex* v = verts->vt_data[i].vt;
    // A missing vertex gets node 0. Such a number, like any outside the model, gets 0 layers below
    // and counts for no layer.
    node[size_t(i)] = v ? int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))) : 0;
    const int nd = node[size_t(i)];
    layers[size_t(i)] = nd >= 1 && nd <= ait_num_nodes ? AitGetNdNumLayers(nd) : 0;
    if (layers[size_t(i)] > num_layers) num_layers = layers[size_t(i)];
  }
  // count[k] is the number of vertices with at least k + 1 layers: layers 2, 1, 2 give counts 3
  // and 2.
  std::vector<int> count(size_t(num_layers), 0);
  for (int k = 0; k < num_layers; ++k)
    for (int i = 0; i < nv; ++i)
      if (layers[size_t(i)] >= k + 1) ++count[size_t(k)];
  const int n0 = count[0];

  // The six node value codes, taken with node 1.
  int codes[6] = {NO_RESP, NO_RESP, NO_RESP, NO_RESP, NO_RESP, NO_RESP};
  const int nfn = AitGetLengthNodeFvals();
  {
    float* resp = nullptr;
    int* code = nullptr;
    // Node 1 stands for the whole model here. Codes it does not supply stay NO_RESP, and the test
    // against nfn keeps the loop within the values a node has.
    if (ait_num_nodes >= 1 && AitGetNodeResponse(1, &resp, &code) == AIT_OK && code)
      for (int j = 0; j < 6 && j < nfn; ++j) codes[j] = code[j];
  }

  for (int k = 0; k < num_layers; ++k) {
    const int L = k + 1;
    // Node of each vertex on this layer, with 0 for none. The three output loops below skip on
    // that 0, so edges, coordinates and values cover the same nodes.
    std::vector<int> child(size_t(n0), 0);
    for (int i = 0; i < n0; ++i) {
      int c = 0;
      const int nd = node[size_t(i)];
      // The layer argument counts from 0, while L, used in the file name and header, counts from
      // 1.
      if (nd >= 1 && nd <= ait_num_nodes && AitGetChildNodeOnLayer(nd, k, &c) && c >= 1)
        child[size_t(i)] = c;
    }
    char ext[32];
    std::snprintf(ext, sizeof ext, "ly#%d.mrp", L);
    FILE* fp = nullptr;
    std::string name;
    if (!gbl_getopen_outputfile(ext, &fp, &name, 1)) return 0;
    const int nk = count[size_t(k)];
    std::fprintf(fp, "%%+ Edge Data From MRPIO (v2): layer %d \n", L);
    // A line of nk nodes has nk - 1 edges: 3 vertices give "2  3  6", the 6 being the values
    // printed per node.
    std::fprintf(fp, "%d  %d  %d  0  0  0\n\n", nk - 1, nk, 6);
    for (int j = 0; j + 1 < n0; ++j) {
      // An edge needs both ends on this layer. Its number comes from j, so a skipped edge leaves a
      // gap in the numbering.
      if (!child[size_t(j)] || !child[size_t(j + 1)]) continue;
      std::fprintf(fp, "%d  0  %d  2 \n", j + 1, 1);
      std::fprintf(fp, "%d  %d \n", child[size_t(j)], child[size_t(j + 1)]);
    }
    std::fprintf(fp, "\n");
    for (int i = 0; i < n0; ++i) {
      if (!child[size_t(i)]) continue;
      Ait3DVect c{0, 0, 0};
      AitGetDiscreteCoord(child[size_t(i)], &c);
      std::fprintf(fp, "%d  %e  %e  %e \n", child[size_t(i)], c.x, c.y, c.z);
    }
    std::fprintf(fp, "\n");
    std::fprintf(fp, "%d  %d  %d  %d  %d  %d\n", codes[0], codes[1], codes[2], codes[3], codes[4],
                 codes[5]);
    for (int i = 0; i < n0; ++i) {
      if (!child[size_t(i)]) continue;
      // Zeros fill the places a node has no value for, so each line has six columns: with nfn = 3
      // the last three are 0.
      float v[6] = {0, 0, 0, 0, 0, 0};
      float* resp = nullptr;
      int* code = nullptr;
      if (AitGetNodeResponse(child[size_t(i)], &resp, &code) == AIT_OK && resp)
        for (int j = 0; j < 6 && j < nfn; ++j) v[j] = resp[j];
      std::fprintf(fp, "%d  %e  %e  %e  %e  %e  %e \n", child[size_t(i)], v[0], v[1], v[2], v[3],
                   v[4], v[5]);
    }
    const bool failed = std::ferror(fp) != 0;
    // The close is tested first so that it runs even when writing has already failed.
    if (gbl_close_userfile(fp) != 0 || failed) {
      report_write_failure(name);
      return 0;
    }
  }
  return 1;
}
