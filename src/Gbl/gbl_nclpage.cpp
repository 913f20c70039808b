// The crack nucleation pages: their records and hooks, the symmetry crack
// and the flaw library commands.
#include <cstdint>

#include "Col/col_picks.h"
#include "CrkObj/crk_classes.h"
#include "CrkObj/crk_flawdlg.h"
#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_ptsif.h"
#include "Gbl/gbl_crk3d.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_ncl.h"
#include "Gbl/gbl_nclcmd.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Ugn/ugn_hooks.h"

namespace {

// The default argument lets plain queries name just the message, while the setters pass a value.
int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }
OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

constexpr int kNclPage = 11;

// Level and surface type are reset before the page becomes active. The result is the answer to the
// last call alone.
int enter_nclpage() {
  state(SET_HCHY_LEVEL, 0);
  state(SET_SURFTYPE, 0);
  return state(SET_ACTIVE_PAGE, kNclPage);
}

}  // namespace

int gbl_ncl_symmetrycrack(_CrkPickList* faces, _CrkPickList* edges, _CrkPickList* fronts) {
  const OdcObject crk = static_cast<OdcObject>(OdcSendFactoryMsg(&SymCrkClassRec, "new"));
  // Follows the same steps as template_crack, but with three separate pick lists in place of one
  // record. The answer is read before the object may be freed.
  const int result =
      static_cast<int>(OdcSendMsg(crk, "initiate", arg(faces), arg(edges), arg(fronts)));
  if (!OdcSendMsg(crk, "isCrackValid")) OdcSendMsg(crk, "free");
  // The views are refreshed only when the crack reports a change; a refused pick set leaves the
  // display alone.
  if (result) UpdateCrackDisplay();
  return result;
}

int gbl_ncl_lib_flaw() { return crk_lib_DispFlawLib(); }
int gbl_ncl_read_simple_flaw() { return crk_lib_ReadFlaw(0, nullptr); }
int gbl_ncl_read_flaw() { return crk_lib_ReadFlawFile(0, nullptr); }
// Whatever crk_lib_ShowFlaw reports is not passed on, so the 1 does not tell whether a flaw was
// shown.
int gbl_ncl_show_flaw() {
  crk_lib_ShowFlaw();
  return 1;
}
int gbl_ncl_add_flaw() {
  const int result = crk_lib_Nucleate();
  // Runs whatever the nucleation answered, and so does the refresh below; the answer is saved
  // first because it is what the caller gets.
  crk_lib_ClearFlaw();
  UpdateCrackDisplay();
  // UpdateCrackDisplay sets only the dangling-edge flag. This call repeats that check and adds the
  // dangling-face flag and the messages to the user.
  gbl_update_homog_data();
  return result;
}

int gbl_bldup_crknclpage() {
  const int empty = state(TST_EMPTY_DATABASE);
  // On an empty database the nonzero test result itself is returned, so a nonzero answer does not
  // prove that the page was entered.
  if (empty) return empty;
  gsw_UpdateDisplayableObject(0);
  return enter_nclpage();
}

int gbl_trdwn_crknclpage() {
  // The flags are checked before the redraw and supply the result. With an empty database this
  // gives 0, but the display update still follows.
  const int result = gbl_update_homog_data();
  UpdateCrackDisplay();
  return result;
}

int gbl_bldup_crknclcmd() {
  gsw_UpdateDisplayableObject(0);
  // When the page is already active, its number is returned at once and the level and surface type
  // stay as the user's last command left them.
  if (state(GET_ACTIVE_PAGE) == kNclPage) return kNclPage;
  return enter_nclpage();
}

int gbl_avail_crkncl_geo(const char* print_name) { return gbl_avail_geopage(print_name); }

namespace {

// The cluster's hook slots take a void** and return nothing, so these adapters drop the results of
// the public hooks.
void bldup_page(void**) { gbl_bldup_crknclpage(); }
void trdwn_page(void**) { gbl_trdwn_crknclpage(); }
void bldup_cmd(void**) { gbl_bldup_crknclcmd(); }

// Turns a typed command into the void* form the menu calls. The function is a template argument,
// so each command gets its own plain function pointer. The cast is unchecked: the collector paired
// with the command must produce exactly a T, as HitVertex has to for the VtxPnt commands.
template <typename T, int (*F)(T*)>
void on_record(void* r) {
  F(static_cast<T*>(r));
}
template <int (*F)()>
void on_none() {
  F();
}
// The arguments arrive in the order of sym_prm: faces, crack-edge edges, front edges. The last two
// have the same type, so swapping them would compile without complaint and only change the crack.
void on_symmetry(void* f, void* e, void* fr) {
  gbl_ncl_symmetrycrack(static_cast<_CrkPickList*>(f), static_cast<_CrkPickList*>(e),
                        static_cast<_CrkPickList*>(fr));
}

// The count n has to match the number of entries in prms. Titles and commands without picks leave
// both at their defaults, 0 and null.
UikCommand command(const char* print_name, CmdApplFunc f, unsigned n = 0,
                   const ColRec* prms = nullptr) {
  return {Command, n, f, SetupIntrpts, CancelIntrpts, print_name, nullptr, prms};
}
// The popup labels are given only where the binding is a list of commands; an option bound to a
// single command or a cluster leaves them null.
UikOption option(UikObject binding, const char* label, OptAvailPred avail = nullptr,
                 const char* const* popups = nullptr) {
  return {binding, avail, label, nullptr, popups};
}

const ColRec shell_prm[] = {{&NclShellCrk, nullptr}};
const ColRec vertex_prm[] = {{&HitVertex, nullptr}};
const ColRec partthru_prm[] = {{&NclPartThruCrk, nullptr}};
const ColRec penny_prm[] = {{&NclPnySurfCrk, nullptr}};
const ColRec loop_prm[] = {{&NclSurfLoopCrk, nullptr}};
// Two of the three picks use the same collector, so the prompts are what tells the user which
// edges are wanted. Their order is the argument order of on_symmetry.
const ColRec sym_prm[] = {{&HitNFaces, "Select the symmetry crack faces. "},
                          {&HitNEdges, "Select the symmetry crack-edge edges. "},
                          {&HitNEdges, "Select the symmetry crack-front edges. "}};
const ColRec faces_prm[] = {{&HitNFaces, "Collect the faces to be turned into cracks. "}};
// Serves both adding and deleting a front region, since each of them works on one picked front
// edge.
const ColRec front_prm[] = {{&HitCrkEdge, "Select a crack front edge"}};
const ColRec del_crack_prm[] = {{&HitEdge, "Select an edge on the crack front. "}};

UikCommand CrkNclCmd = command("NUCLEATE/DELETE CRACKS", nullptr);
UikCommand DelCrackCmd = command("Delete Geometry Crack Command",
                                 UikApplFunc(on_record<EdgPnt, gbl_del_crk>), 1, del_crack_prm);
UikCommand SymmetryCrkCmd =
    command("Create Symmetry Crack Command", UikApplFunc(on_symmetry), 3, sym_prm);

UikCommand ShellCrkCmd = command("SHELL CRACKS", nullptr);
UikCommand CrkExistEdgesCmd = command(
    "Extend Shell Crack Command", UikApplFunc(on_record<ShellCrkDsc, gbl_ncl_shellcrk>), 1,
    shell_prm);
UikCommand CrkGrowCmd = command("Grow Shell Crack Command",
                                UikApplFunc(on_record<ShellCrkDsc, gbl_grow_shellcrk>), 1,
                                shell_prm);
UikCommand CrkVirginCmd = command("Grow Shell Crack Command",
                                  UikApplFunc(on_record<VtxPnt, gbl_grow_virgin_shellcrk>), 1,
                                  vertex_prm);
UikCommand CrkGrowIncCmd = command("Show Increment Shell Crack Command",
                                   UikApplFunc(on_record<VtxPnt, gbl_show_inc_shellcrk>), 1,
                                   vertex_prm);

UikCommand ThreeDCrkCmd = command("3D CRACKS", nullptr);
UikCommand ShowLibCmd = command("Show Flaw Library Command", UikApplFunc(on_none<gbl_ncl_lib_flaw>));
UikCommand ReadSimpleFlawCmd =
    command("Read Flaw From File Command", UikApplFunc(on_none<gbl_ncl_read_simple_flaw>));
UikCommand ReadFlawCmd =
    command("Read Flaw From File Command", UikApplFunc(on_none<gbl_ncl_read_flaw>));
UikCommand ShowFlawCmd =
    command("Show Flaw in Model Command", UikApplFunc(on_none<gbl_ncl_show_flaw>));
UikCommand AddFlawCmd =
    command("Create Flaw in Model Command", UikApplFunc(on_none<gbl_ncl_add_flaw>));
UikCommand CrkNclCancelCmd = command("Cancel", UikApplFunc(NoAction));
// Six labels and a closing null, matched by position with the six bindings below. Inserting a
// label alone would shift the later ones onto the wrong commands.
const char* const flaw_labels[] = {"show library of flaws", "read simple flaw file",
                                   "read flaw from file",   "show flaw in model",
                                   "create flaw in model",  "cancel",
                                   nullptr};
UikObject const flaw_bindings[] = {UikObj(&ShowLibCmd),  UikObj(&ReadSimpleFlawCmd),
                                   UikObj(&ReadFlawCmd), UikObj(&ShowFlawCmd),
                                   UikObj(&AddFlawCmd),  UikObj(&CrkNclCancelCmd)};
UikBindList flaw_list = {BindList, flaw_bindings};
// This command and the next two share the CrkNclDsc record but use different collectors, because
// each crack shape reads other fields of it.
UikCommand PartThruCrkCmd = command(
    "Nucleate Part Through Crack Command",
    UikApplFunc(on_record<CrkNclDsc, gbl_ncl_partthrucrk>), 1, partthru_prm);
UikCommand PnySurfCrkCmd = command(
    "Nucleate Penny Surface Crack Command",
    UikApplFunc(on_record<CrkNclDsc, gbl_ncl_pennysurfcrk>), 1, penny_prm);
UikCommand SurfLoopCrkCmd = command(
    "Nucleate Surface-Loop Crack Command",
    UikApplFunc(on_record<CrkNclDsc, gbl_ncl_surfloopcrk>), 1, loop_prm);
UikCommand Tear3DCrkCmd =
    command("Create an Arbitrary 3D Crack Command",
            UikApplFunc(on_record<_gblFaceCollection, gbl_ncl_3Dcrk>), 1, faces_prm);
UikCommand AddFrtRegCmd = command("Add Crack Front Region Command",
                                  UikApplFunc(on_record<CrkObjEdgeDsc, gbl_add_crkfrtreg>), 1,
                                  front_prm);
UikCommand DelFrtRegCmd = command("Delete Crack Front Region Command",
                                  UikApplFunc(on_record<CrkObjEdgeDsc, gbl_del_crkfrtreg>), 1,
                                  front_prm);

// One option object serves all three menus: each list ends with a pointer to it.
UikOption return_option = option(UikObj(&Return), "return");

UikOption shell_opts[] = {
    option(UikObj(&ShellCrkCmd), " SHELL CRACKS "),
    option(UikObj(&CrkExistEdgesCmd), "crack existing edge(s)"),
    option(UikObj(&CrkGrowCmd), "grow crack"),
    option(UikObj(&CrkVirginCmd), "crack virgin material"),
    option(UikObj(&CrkGrowIncCmd), "show crack growth direction"),
};
UikOption* const shell_list[] = {&shell_opts[0], &shell_opts[1], &shell_opts[2],
                                 &shell_opts[3], &shell_opts[4], &return_option};

// Nothing here carries an availability test of its own. The "Three-D Cracks" option in ncl_opts
// tests gbl_avail_geopage for the whole submenu.
UikOption threed_opts[] = {
    option(UikObj(&ThreeDCrkCmd), " THREE-D CRACKS "),
    option(UikObj(&flaw_list), "Library Flaws", nullptr, flaw_labels),
    option(UikObj(&PartThruCrkCmd), "Part-Thru Crack"),
    option(UikObj(&PnySurfCrkCmd), "Penny-Shape Crack"),
    option(UikObj(&SurfLoopCrkCmd), "Surface-Loop Crack"),
    option(UikObj(&Tear3DCrkCmd), "Arbitrary 3D Crack"),
    option(UikObj(&AddFrtRegCmd), "Add Front Region"),
    option(UikObj(&DelFrtRegCmd), "Delete Front Region"),
};
UikOption* const threed_list[] = {&threed_opts[0], &threed_opts[1], &threed_opts[2],
                                  &threed_opts[3], &threed_opts[4], &threed_opts[5],
                                  &threed_opts[6], &threed_opts[7], &return_option};

}  // namespace

// The 6 counts the pointers in shell_list, five options and the shared return. The page build-up
// slot is null, but leaving this submenu still runs the common teardown with its flag checks and
// crack display update.
UikCluster ShellCrkMenu = {Cluster,     6,           nullptr, trdwn_page, MenuRealize,
                           MenuDestroy, bldup_cmd,   nullptr, "Shell Crack Menu",
                           nullptr,     shell_list};
// Eight options and the shared return make 9; threed_list and this count have to change together.
UikCluster ThreeDCrkMenu = {Cluster,     9,         nullptr, trdwn_page, MenuRealize,
                            MenuDestroy, bldup_cmd, nullptr, "3D Crack Menu",
                            nullptr,     threed_list};

namespace {

// Shell cracks stay available without a test, while the other entries depend on gbl_avail_geopage.
// The two submenu options are bound to clusters instead of commands.
UikOption ncl_opts[] = {
    option(UikObj(&CrkNclCmd), " NUCLEATE/DELETE CRACKS"),
    option(UikObj(&ShellCrkMenu), "Shell Cracks"),
    option(UikObj(&ThreeDCrkMenu), "Three-D Cracks", gbl_avail_geopage),
    option(UikObj(&SymmetryCrkCmd), "Symmetry Cracks", gbl_avail_geopage),
    option(UikObj(&DelCrackCmd), "Delete Crack", gbl_avail_geopage),
};
UikOption* const ncl_list[] = {&ncl_opts[0], &ncl_opts[1], &ncl_opts[2], &ncl_opts[3],
                               &ncl_opts[4], &return_option};

}  // namespace

// Of the three menus this one alone has a page build-up hook, which sets level, surface type and
// page 11. The submenus rely on bldup_cmd, which enters the page again if another one has become
// active.
UikCluster CrkNclMenu = {Cluster,     6,         bldup_page, trdwn_page, MenuRealize,
                         MenuDestroy, bldup_cmd, nullptr,    "Crack Nucleation Menu",
                         nullptr,     ncl_list};
