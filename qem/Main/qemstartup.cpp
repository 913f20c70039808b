// The modeller's start-up, its menu pages and their availability tests.
#include <X11/StringDefs.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Col/col_picks.h"
#include "Tdg/tdg.h"
#include "Ugn/ugn.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacView.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcreate.h"
#include "qem/Main/qemcut.h"
#include "qem/Main/qemfemtoqem.h"
#include "qem/Main/qemmodify.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"
#include "qem/Xtk/FacQemTitle.h"

// Brings the program up and defines its seven menu pages. The upper part is static data: command
// records are bound to options, the options are listed by pointer, and page wraps each list in a
// cluster. The availability functions named by the options read the selection counters, the cut
// buffer and the model table. QemStartup then reads the arguments, creates the main window and its
// panels, makes the shared objects, has the pages made and finally reads the model files named on
// the command line. That order matters, because a model needs a realized main window and the
// window manager object to show and register its window.
Widget select_widget = nullptr;
int qem_red_exists = 0;

namespace {

std::string echo_name;

// Xt uses these values only when it finds no application defaults file for the class. The list
// must end with a null pointer, and an entry must keep the form name, colon, value.
String fallback_resources[] = {
    (String) "*modelingWindow.vertDist: 280",
    (String) "*modelingWindow.horizDist: 10",
    (String) "*facRemBackground: DarkSlateGray",
    (String) "*facFont: *times-medium-r-*-120*",
    (String) "*3D-Window.height: 600",
    (String) "*3D-Window.width: 600",
    (String) "*TdGraphics.background: black",
    (String) "*facInsensitiveColor: FireBrick",
    (String) "*facWritingColor: MidnightBlue",
    (String) "*facBackgroundColor: Tan",
    (String) "*facHighlightColor: Tan",
    (String) "*msgBorderColor: Black",
    (String) "*messageBox.background: Tan",
    (String) "*msgFont: *courier-medium-r-*-100*",
    (String) "*viewSpec.x: 650",
    (String) "*viewSpec.vertRef: RemTop",
    (String) "*viewSpec.vertSide: RemTop",
    (String) "*viewSpec.vertDist: 350",
    (String) "*viewSpec.viewDelay: 10",
    (String) "*FacQemTitle.facQemTitleFont: *new century schoolbook-bold-r-*-180*",
    (String) "*FacQemTitle.facQemTitle: SM",
    nullptr,
};

// XtRImmediate means that the default is the value itself and not an address, so without a
// testMenu resource has_test_menu becomes False and make_window adds no Test menu.
XtResource resources[] = {
    {(String) "testMenu", (String) "TestMenu", (String)XtRBool, sizeof(Bool),
     XtOffsetOf(AppResources, has_test_menu), (String)XtRImmediate, (XtPointer)False},
};

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The user's resource file in the home directory wins over the display's
// database; no HOME or no file: nothing.
void merge_user_resources(Widget shell) {
  const char* home = std::getenv("HOME");
  if (!home) return;
  std::string name = std::string(home) + "/Qem";
  XrmDatabase user = XrmGetFileDatabase(name.c_str());
  if (!user) return;
  XrmDatabase db = XtDatabase(XtDisplay(shell));
  // XrmMergeDatabases lets the first database override the second and destroys the first, so user
  // must not be used or destroyed afterwards. The target is the database of the display, so later
  // resource queries and widgets see the merged values; QemStartup therefore calls this before it
  // asks for resources.
  XrmMergeDatabases(user, &db);
}

// ---- Menu records
UikCommand title(const char* print_name) {
  return {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, print_name, " ", nullptr};
}
UikCommand command(const char* print_name, CmdApplFunc f) {
  return {Command, 0, f, SetupIntrpts, CancelIntrpts, print_name, " ", nullptr};
}
const ColRec dynamic_value[] = {{&DynamicValueCol, nullptr}};
UikCommand indexed(const char* print_name, CmdApplFunc f) {
  // The 1 and dynamic_value give the command one argument, the chosen position. QemWriteFSYSFile
  // receives 0 for 3D Solid, 1 for Thin Shell Model and 2 for Cancel, so the order of a choices
  // list is part of the meaning of its handler.
  return {Command, 1, f, SetupIntrpts, CancelIntrpts, print_name, " ", dynamic_value};
}
// An option without an avail function carries no test of its own; choices is null for an entry
// that offers no further texts.
UikOption option(UikObject binding, const char* label, OptAvailPred avail = nullptr,
                 const char* const* choices = nullptr) {
  return {binding, avail, label, "", choices};
}
// n is the number of pointers in options and has to be kept equal to it by hand, since the array
// carries no end mark.
UikCluster page(unsigned n, const char* print_name, UikOption* const* options) {
  return {Cluster, n, nullptr, nullptr, MenuRealize, MenuDestroy, nullptr, nullptr,
          print_name, " ", options};
}

UikCommand cancel_cmd = command("Cancel", UikApplFunc(NoAction));
UikCommand obj_cancel_cmd = command("Cancel", UikApplFunc(NoAction));

// "QEM Main Menu"
UikCommand init_title = title("QEM Main Menu");
UikCommand read_ascii = command("Read Ascii File Command", UikApplFunc(QemReadModel));
UikCommand read_binary = command("Read Binary File Command", UikApplFunc(QemReadXdrModel));
// The bindings stand in the order of read_choices: the second text, Read Binary File, goes with
// read_binary. Inserting a choice means changing both arrays at the same position.
UikObject const read_binds[] = {UikObj(&read_ascii), UikObj(&read_binary), UikObj(&cancel_cmd)};
UikBindList read_list = {BindList, read_binds};
const char* const read_choices[] = {"Read Ascii File ...", "Read Binary File ...", "Cancel", nullptr};
UikCommand new_model = command("New Model Command", UikApplFunc(QemNewModel));
UikCommand write_ascii = command("Write Ascii File Command", UikApplFunc(QemWriteModel));
UikCommand write_binary = command("Write Binary File Command", UikApplFunc(QemWriteXdrModel));
UikObject const write_binds[] = {UikObj(&write_ascii), UikObj(&write_binary), UikObj(&cancel_cmd)};
UikBindList write_list = {BindList, write_binds};
const char* const write_choices[] = {"Write Ascii File ...", "Write Binary File ...", "Cancel",
                                     nullptr};
// One indexed command handles the three choices, in contrast to the read and write lists, which
// bind a command to each choice. QemWriteFSYSFile returns at once for the value of Cancel.
UikCommand fsys = indexed("Write FSYS File Command", UikApplFunc(QemWriteFSYSFile));
const char* const fsys_choices[] = {"3D Solid ...", "Thin Shell Model ...", "Cancel", nullptr};
UikCommand pts = command("Write Pts File Command", UikApplFunc(QemWritePtsFile));
UikCommand refresh = command("RefreshCommand", UikApplFunc(QemRefresh));
UikCommand show_all = command("ShowAllCommand", UikApplFunc(QemShowAll));
UikCommand exit_cmd = command("Exit Qem Command", UikApplFunc(QemExit));
// Reading, creating and leaving carry no test, since they make sense with no model open; the
// entries that work on a model name QemModelAvail.
UikOption init_opts[] = {
    option(UikObj(&init_title), "QEM Main Menu"),
    option(UikObj(&read_list), "Read QEM Model File ...", nullptr, read_choices),
    option(UikObj(&new_model), "Create New Model"),
    option(UikObj(&write_list), "Write QEM Model File ...", QemModelAvail, write_choices),
    option(UikObj(&fsys), "Write KALVERN File", QemModelAvail, fsys_choices),
    option(UikObj(&pts), "Write Points To File", QemModelAvail),
    option(UikObj(&refresh), "Refresh the Display", QemModelAvail),
    option(UikObj(&show_all), "Show All Objects", QemModelAvail),
    option(UikObj(&exit_cmd), "end"),
};
UikOption* const init_list[] = {&init_opts[0], &init_opts[1], &init_opts[2],
                                &init_opts[3], &init_opts[4], &init_opts[5],
                                &init_opts[6], &init_opts[7], &init_opts[8]};

// "Edit Options"
UikCommand edit_title = title("Edit Options");
// The heading takes place 0 of edit_opts, so edit_cmds[i] belongs to edit_opts[i + 1]:
// edit_cmds[4], which runs QemPaste, is the entry edit_opts[5]. The print names are all alike, so
// position is what ties a command to its label. The same shift by one holds in the create, sweep,
// info and FEM tables.
UikCommand edit_cmds[] = {
    command("CommandInterpCommand", UikApplFunc(QemSelectAll)),
    command("CommandInterpCommand", UikApplFunc(QemClear)),
    command("CommandInterpCommand", UikApplFunc(QemCut)),
    command("CommandInterpCommand", UikApplFunc(QemCopy)),
    command("CommandInterpCommand", UikApplFunc(QemPaste)),
    indexed("CommandInterpCommand", UikApplFunc(QemPasteSpecial)),
    command("CommandInterpCommand", UikApplFunc(QemGroup)),
    command("CommandInterpCommand", UikApplFunc(QemUnGroup)),
};
const char* const paste_choices[] = {"Cartesian Translate ...", "Rotate About Axis ...", "Cancel",
                                     nullptr};
UikOption edit_opts[] = {
    option(UikObj(&edit_title), "Edit Options"),
    option(UikObj(&edit_cmds[0]), "Select All", QemModelAvail),
    option(UikObj(&edit_cmds[1]), "Clear Selection", QemSelectAvail),
    option(UikObj(&edit_cmds[2]), "Cut", QemSelectAvail),
    option(UikObj(&edit_cmds[3]), "Copy", QemSelectAvail),
    option(UikObj(&edit_cmds[4]), "Paste", QemCutAvail),
    option(UikObj(&edit_cmds[5]), "Paste Special", QemCutAvail, paste_choices),
    option(UikObj(&edit_cmds[6]), "Group", QemSelectAvail),
    option(UikObj(&edit_cmds[7]), "Ungroup", QemSelectAvail),
};
UikOption* const edit_list[] = {&edit_opts[0], &edit_opts[1], &edit_opts[2],
                                &edit_opts[3], &edit_opts[4], &edit_opts[5],
                                &edit_opts[6], &edit_opts[7], &edit_opts[8]};

// "Create Menu"
UikCommand create_title = title("Create Menu");
UikCommand create_cmds[] = {
    command("Add Vertices Command", UikApplFunc(QemAddVertices)),
    command("Read File Vertices Command", UikApplFunc(QemFileVertices)),
    command("Add Curve Command", UikApplFunc(QemAddCurve)),
    command("Define Patch By Grid Command", UikApplFunc(QemDefineArc)),
    command("Define Line Segments Command", UikApplFunc(QemDefineLineSegments)),
    command("Define Patch By Corners Command", UikApplFunc(QemDefinePatchByCorners)),
    command("Define Patch By Curves Command", UikApplFunc(QemDefinePatchByCurves)),
    command("Define Patch: Curves & Corners Command", UikApplFunc(QemDefinePatchByCurvesCorners)),
    command("Define Planar Polygon Command", UikApplFunc(QemDefinePlanarPoly)),
};
// With three points selected and nothing else, the curve, arc, line segment, patch-by-corners and
// polygon entries are all available; with five points the patch by corners drops out, because its
// test accepts 3 or 4.
UikOption create_opts[] = {
    option(UikObj(&create_title), "Create Menu"),
    option(UikObj(&create_cmds[0]), "Type In Points", QemModelAvail),
    option(UikObj(&create_cmds[1]), "Read Points From File", QemModelAvail),
    option(UikObj(&create_cmds[2]), "Create A Curve", Qem2PointsAvail),
    option(UikObj(&create_cmds[3]), "Create A Circular Arc", Qem3PointsAvail),
    option(UikObj(&create_cmds[4]), "Create Line Segments", Qem2PointsAvail),
    option(UikObj(&create_cmds[5]), "Create A Patch By Corners", Qem3or4PointsAvail),
    option(UikObj(&create_cmds[6]), "Create A Patch By Curves", Qem3or4CurvesAvail),
    option(UikObj(&create_cmds[7]), "Create Patch: Curves & Corners", Qem3CurvesPointsAvail),
    option(UikObj(&create_cmds[8]), "Create Planar Polygon", Qem3PointsAvail),
};
UikOption* const create_list[] = {&create_opts[0], &create_opts[1], &create_opts[2],
                                  &create_opts[3], &create_opts[4], &create_opts[5],
                                  &create_opts[6], &create_opts[7], &create_opts[8],
                                  &create_opts[9]};

// "Sweep Menu"
UikCommand sweep_title = title("Sweep Menu");
UikCommand sweep_cmds[] = {
    indexed("Sweep Objects", UikApplFunc(QemSweep)),
    indexed("Sweep Objects", UikApplFunc(QemTranslate)),
    indexed("Sweep Objects", UikApplFunc(QemMirror)),
    indexed("Generate Curve", UikApplFunc(QemGenerateCrv)),
    command("Bounding Curves on Face", UikApplFunc(QemFaceBoundCrv)),
    command("Overlay Curve on Face", UikApplFunc(QemFaceOverlayCrv)),
};
const char* const sweep_choices[] = {"Cartesian Sweep ...", "Sweep About Axis ...", "Cancel",
                                     nullptr};
const char* const translate_choices[] = {"Cartesian Translate ...", "Translate About Axis ...",
                                         "Cancel", nullptr};
const char* const generate_choices[] = {"Ellipse...", "Cancel", nullptr};
// Sweeping, moving and mirroring act on the selection of the focus model, so their test,
// QemSelectInFocus, also refuses a selection that belongs to another model. Mirror is an indexed
// command without choices; its handler does not use the value.
UikOption sweep_opts[] = {
    option(UikObj(&sweep_title), "Sweep Menu"),
    option(UikObj(&sweep_cmds[0]), "Sweep/Extrude", QemSelectInFocus, sweep_choices),
    option(UikObj(&sweep_cmds[1]), "Translate/Move", QemSelectInFocus, translate_choices),
    option(UikObj(&sweep_cmds[2]), "Mirror about axis", QemSelectInFocus),
    option(UikObj(&sweep_cmds[3]), "Generate Curve", QemModelAvail, generate_choices),
    option(UikObj(&sweep_cmds[4]), "Bounding Curves of Face", QemSurfaceAvail),
    option(UikObj(&sweep_cmds[5]), "Overlay Curve on Face", QemSurface2PointsAvail),
};
UikOption* const sweep_list[] = {&sweep_opts[0], &sweep_opts[1], &sweep_opts[2],
                                 &sweep_opts[3], &sweep_opts[4], &sweep_opts[5],
                                 &sweep_opts[6]};

// "Info Menu"
UikCommand info_title = title("Info Menu");
UikCommand info_cmds[] = {
    command("Show Vertices Command", UikApplFunc(QemShowVertices)),
    command("Cartesian Distance Command", UikApplFunc(QemCartesianDistance)),
    command("Angle Between Points Command", UikApplFunc(QemAngleBtwnPts)),
    indexed("Evaluate Curve Command", UikApplFunc(QemEvaluateCrv)),
};
const char* const evaluate_choices[] = {"to File...", "to Dialog...", "Cancel", nullptr};
// Distance and angle ask for exactly two and exactly three points, while point information and
// curve evaluation accept one or more objects of their kind.
UikOption info_opts[] = {
    option(UikObj(&info_title), "Info Menu"),
    option(UikObj(&info_cmds[0]), "Point Information", QemPointAvail),
    option(UikObj(&info_cmds[1]), "Cartesian Distance", QemOnly2PointsAvail),
    option(UikObj(&info_cmds[2]), "Angle Between Pts", QemOnly3PointsAvail),
    option(UikObj(&info_cmds[3]), "Evaluate Curve", QemCurveAvail, evaluate_choices),
};
UikOption* const info_list[] = {&info_opts[0], &info_opts[1], &info_opts[2], &info_opts[3],
                                &info_opts[4]};

// "Modify Menu"
UikCommand modify_title = title("Modify Menu");
UikCommand merge_faces = command("Merge Surfaces Command", UikApplFunc(QemMergeFace));
UikCommand merge_curves = command("Merge Curves Command", UikApplFunc(QemMergeCrv));
UikCommand split_point = command("Split Curve At Point Command", UikApplFunc(QemSplitCrvAtPoint));
UikCommand split_segments = command("Split Curves In Segments Command",
                                 UikApplFunc(QemSplitCrvInSegments));
UikObject const split_binds[] = {UikObj(&split_point), UikObj(&split_segments),
                                 UikObj(&obj_cancel_cmd)};
UikBindList split_list = {BindList, split_binds};
const char* const split_choices[] = {"At Defined Point ...", "In Equal Segments ...", "Cancel",
                                     nullptr};
UikCommand nearest = command("Find Nearest Nodes Command", UikApplFunc(QemNearestNodes));
UikCommand delete_dup = command("Delete Duplicate Nodes Command", UikApplFunc(QemDeleteDuplicateNodes));
UikObject const dup_binds[] = {UikObj(&nearest), UikObj(&delete_dup), UikObj(&obj_cancel_cmd)};
UikBindList dup_list = {BindList, dup_binds};
const char* const dup_choices[] = {"Find Nearest Nodes", "Delete Duplicate Nodes", "Cancel",
                                   nullptr};
UikCommand congruent = command("Congruent Edges At Point Command", UikApplFunc(QemCongruentEdges));
UikCommand cut_plane = command("Cut Curve With Plane Command", UikApplFunc(QemCutCurveWithPlane));
UikCommand reverse = command("Reverse Patch Geometry Command", UikApplFunc(QemReversePatch));
UikCommand interior = command("Set Interior Patch Command", UikApplFunc(QemInteriorPatch));
UikCommand exterior = command("Set Exterior Patch Command", UikApplFunc(QemExteriorPatch));
UikObject const side_binds[] = {UikObj(&interior), UikObj(&exterior), UikObj(&obj_cancel_cmd)};
UikBindList side_list = {BindList, side_binds};
const char* const side_choices[] = {"Set Interior Patch", "Set Exterior Patch", "Cancel", nullptr};
// The two merge entries differ: Merge Surfaces needs two patches and nothing else counted, while
// Merge Curves needs at least two curves and ignores other objects.
UikOption modify_opts[] = {
    option(UikObj(&modify_title), "Modify Menu"),
    option(UikObj(&merge_faces), "Merge Surfaces", Qem2SurfacesAvail),
    option(UikObj(&merge_curves), "Merge Curves", Qem2CurveAvail),
    option(UikObj(&split_list), "Split Curve", QemCurveAvail, split_choices),
    option(UikObj(&dup_list), "Check Duplicate Nodes", QemModelAvail, dup_choices),
    option(UikObj(&congruent), "Congruent Edges At Point", Qem2Curves1PointAvail),
    option(UikObj(&cut_plane), "Cut Curve with Plane", QemCurveAvail),
    option(UikObj(&reverse), "Reverse Patch Geometry", QemSurfaceAvail),
    option(UikObj(&side_list), "Set Interior/Exterior Patch", QemSurfaceAvail, side_choices),
};
UikOption* const modify_list[] = {&modify_opts[0], &modify_opts[1], &modify_opts[2],
                                  &modify_opts[3], &modify_opts[4], &modify_opts[5],
                                  &modify_opts[6], &modify_opts[7], &modify_opts[8]};

// "FEM to QEM Menu"
UikCommand fem_title = title("FEM to QEM Menu");
UikCommand fem_cmds[] = {
    command("Create Radial-Edge Database Command", UikApplFunc(QemCreateRED)),
    command("Hilight Geometry Points/Edges Command", UikApplFunc(QemREDKeyPoints)),
    command("Extract Geometry Features Command", UikApplFunc(QemREDExtractFeatures)),
    command("Translate STI GEOM3D Command", UikApplFunc(QemStiGeom3d)),
    command("Translate UNIVERSAL IDEAS Command", UikApplFunc(QemUniversalIdeas)),
    command("Translate Nastran Command", UikApplFunc(QemNastran)),
    command("Translate Patran Command", UikApplFunc(QemPatran)),
    command("Translate ABAQUS Command", UikApplFunc(QemAbaqus)),
    command("Translate Marc K6 Command", UikApplFunc(QemMarc)),
    command("Translate Diana Command", UikApplFunc(QemDiana)),
    command("Translate ANSYS *.cdb Command", UikApplFunc(QemAnsys)),
    command("Translate IGES Command", UikApplFunc(QemIges)),
};
// The highlight and extract entries stay off until qem_red_exists is set; the translators are on
// at all times, because TranslateAvail answers 1 even with no model open.
UikOption fem_opts[] = {
    option(UikObj(&fem_title), "FEM to QEM Menu"),
    option(UikObj(&fem_cmds[0]), "Create Radial-Edge Database", QemModelAvail),
    option(UikObj(&fem_cmds[1]), "Hilight Geometry Points/Edges", QemREDAvail),
    option(UikObj(&fem_cmds[2]), "Extract Geometry Features", QemREDAvail),
    option(UikObj(&fem_cmds[3]), "Translate BLADE-GT", TranslateAvail),
    option(UikObj(&fem_cmds[4]), "Translate SDRC-IDEAS", TranslateAvail),
    option(UikObj(&fem_cmds[5]), "Translate NASTRAN", TranslateAvail),
    option(UikObj(&fem_cmds[6]), "Translate PATRAN", TranslateAvail),
    option(UikObj(&fem_cmds[7]), "Translate ABAQUS", TranslateAvail),
    option(UikObj(&fem_cmds[8]), "Translate MARC K6", TranslateAvail),
    option(UikObj(&fem_cmds[9]), "Translate DIANA", TranslateAvail),
    option(UikObj(&fem_cmds[10]), "Translate ANSYS .cdb", TranslateAvail),
    option(UikObj(&fem_cmds[11]), "Translate ANSYS .igs", TranslateAvail),
};
UikOption* const fem_list[] = {&fem_opts[0], &fem_opts[1], &fem_opts[2],  &fem_opts[3],
                               &fem_opts[4], &fem_opts[5], &fem_opts[6],  &fem_opts[7],
                               &fem_opts[8], &fem_opts[9], &fem_opts[10], &fem_opts[11],
                               &fem_opts[12]};

// ---- Availability
struct Counts {
  int points, curves, patches, groups;
};
// QemSelectGetNumbers writes all four fields, zeros for a null buffer, so the tests below also
// work before the selection buffer exists.
Counts counts() {
  Counts c;
  QemSelectGetNumbers(select_info, &c.points, &c.curves, &c.patches, &c.groups);
  return c;
}

}  // namespace

// The first argument counts the heading as well: here 1 heading and 8 commands give 9. A new entry
// needs a line in the option array, a pointer in the list and a higher number here.
UikCluster InitMenu = page(9, "QEM Main Menu", init_list);
UikCluster EditMenu = page(9, "Edit Options", edit_list);
UikCluster CreateMenu = page(10, "Create Menu", create_list);
UikCluster SweepMenu = page(7, "Sweep Menu", sweep_list);
UikCluster InfoMenu = page(5, "Info Menu", info_list);
UikCluster ModifyMenu = page(9, "Modify Menu", modify_list);
UikCluster FEMtoQEMMenu = page(13, "FEM to QEM Menu", fem_list);

// Closed slots stay in the table, so num_mods alone does not tell: with three slots, two of them
// removed, the answer is 1, and with all three removed it is 0.
int QemModelAvail(const char*) {
  for (int i = 0; i < num_mods; ++i)
    if (!mod_tbl[i].removed) return 1;
  return 0;
}
int QemPointAvail(const char*) { return counts().points > 0; }
int QemCurveAvail(const char*) { return counts().curves > 0; }
int Qem2CurveAvail(const char*) { return counts().curves > 1; }
int QemSurfaceAvail(const char*) { return counts().patches > 0; }
int Qem2PointsAvail(const char*) { return counts().points > 1; }
int QemOnly2PointsAvail(const char*) { return counts().points == 2; }
int Qem3PointsAvail(const char*) { return counts().points > 2; }
int QemOnly3PointsAvail(const char*) { return counts().points == 3; }
int Qem3or4PointsAvail(const char*) {
  Counts c = counts();
  return c.points == 3 || c.points == 4;
}
int Qem3or4CurvesAvail(const char*) {
  Counts c = counts();
  return c.curves == 3 || c.curves == 4;
}
// Three curves go only with three points; four or more curves go with three or four points. So 3
// curves and 4 points are refused, while 6 curves and 4 points are accepted, the largest
// combination QemMergeFace builds from two patches.
int Qem3CurvesPointsAvail(const char*) {
  Counts c = counts();
  return (c.curves == 3 && c.points == 3) || (c.curves == 4 && c.points == 4) ||
         (c.curves > 3 && (c.points == 3 || c.points == 4));
}
int Qem2Curves1PointAvail(const char*) {
  Counts c = counts();
  return c.points == 1 && c.curves > 1 && c.patches == 0 && c.groups == 0;
}
// Asks for exactly two patches and no other counted object; QemMergeFace itself checks only for
// two or more and takes the first two.
int Qem2SurfacesAvail(const char*) {
  Counts c = counts();
  return c.patches == 2 && c.points == 0 && c.curves == 0 && c.groups == 0;
}
int QemSurface2PointsAvail(const char*) {
  Counts c = counts();
  return c.patches == 1 && c.points == 2;
}
// Uses the length of the list and not the counters, so an object of no counted kind also enables
// the entries with this test.
int QemSelectAvail(const char*) { return select_info && select_info->num_selected > 0; }
int QemCutAvail(const char*) { return cut_info && cut_info->num_cut > 0; }
int QemSelectInFocus(const char*) {
  return QemSelectAvail() && QemSelectGetModel(select_info) == focus_model;
}
int TranslateAvail(const char*) { return 1; }
int QemREDAvail(const char*) { return qem_red_exists; }

// item is the position in the entries of make_window: 0 is Hidden Line, 1 is Add Contours. The
// first argument is ignored and the focus model's window is used, so the command ends when no open
// model has the focus.
void TestHandler(long, int item) {
  if (!QemSlotOpen(focus_model)) return;
  OdcObject win = mod_tbl[focus_model].window;
  if (item == 0) {
    if (auto* ctx = OdcPtrResult<TdgContext>(OdcSendMsg(win, "getCtx"))) TdgWarnock(ctx);
  } else if (item == 1) {
    Widget w = OdcPtrResult<_WidgetRec>(OdcSendMsg(win, "getWidget"));
    if (!w) return;
    // Ten colours go with eleven values, one value more than colours. The arrays are static so
    // that their addresses stay valid after the return, whether or not the widget copies them.
    static Pixel colors[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static float values[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    XtVaSetValues(w, "facHasContour", True, "facTdgNumCon", 10, "facTdgNumVals", 11,
                  "facTdgConColors", colors, "facTdgConVals", values, nullptr);
  }
}

const char* qem_echo_name() { return echo_name.c_str(); }

namespace {

struct Extent {
  int x, y, w, h;
};

// The Xt size leaves out the border, so it is added on both sides: a width of 100 with a border of
// 2 gives 104. The variables must have the types Position and Dimension, because XtVaGetValues
// writes through their addresses in the size of the resource.
Extent ExtentOf(Widget w) {
  Position x = 0, y = 0;
  Dimension width = 0, height = 0, border = 0;
  XtVaGetValues(w, XtNx, &x, XtNy, &y, XtNwidth, &width, XtNheight, &height, XtNborderWidth,
                &border, nullptr);
  return {x, y, width + 2 * border, height + 2 * border};
}

// Rectangles that only touch do not overlap: one from y 0 with height 50 and one starting at y 50
// are clear of each other.
bool Overlap(const Extent& a, const Extent& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Moves a top-anchored panel of the main window down, 10 pixels below
// each shown window it would cover (but the one passed over), as long as
// it stays on the window.
void KeepClear(Widget panel, Widget passed_over) {
  if (!panel || !XtIsManaged(panel)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(toplevel, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  Dimension height = 0;
  XtVaGetValues(toplevel, XtNheight, &height, nullptr);
  // Moving past one window can put the panel over another, so the test is repeated. The bound of n
  // + 1 passes ends the loop even if the position does not change after XtVaSetValues.
  for (Cardinal pass = 0; pass <= n; ++pass) {
    const Extent e = ExtentOf(panel);
    int below = -1;
    for (Cardinal i = 0; i < n; ++i) {
      if (kids[i] == panel || kids[i] == passed_over || !XtIsManaged(kids[i])) continue;
      const Extent k = ExtentOf(kids[i]);
      // Of several covered windows the one reaching lowest decides: bottoms at 200 and 300 give
      // 310.
      if (Overlap(e, k)) below = std::max(below, k.y + k.h + 10);
    }
    // Nothing covered ends the search. So does a lack of room: in a window 600 high, a panel of
    // 300 that would have to start at 310 stays where the last pass left it.
    if (below < 0 || below + e.h > height) return;
    XtVaSetValues(panel, "vertRef", RemTop, "vertSide", RemTop, "vertDist", below, nullptr);
  }
}

}  // namespace

XtAppContext QemStartup(int* argc, char** argv) {
  // Line buffering makes messages appear at each newline even when the output goes to a pipe or a
  // file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  echo_name.clear();
  XtAppContext app;
  // Xt removes the options it knows from argc and argv, so both passes below see only the rest.
  Widget shell = XtVaAppInitialize(&app, "Qem", nullptr, 0, argc, argv, fallback_resources,
                                   nullptr);
  merge_user_resources(shell);

  // First pass: a keyword's value is taken and not looked at again; a
  // keyword without its value is ignored.
  for (int i = 1; i < *argc; ++i) {
    // A keyword takes the next word whatever it is: -echo -f names an echo file called -f, and no
    // model is read. The second pass steps over the same words, so both passes divide the
    // arguments alike.
    const char* a = argv[i];
    bool has_value = i + 1 < *argc;
    if (is(a, "-mf")) {
      if (has_value) ++i;
    } else if (is(a, "-sync")) {
      // With synchronous requests a protocol error is reported at the call that caused it, at the
      // price of speed.
      XSynchronize(XtDisplay(shell), True);
    } else if (is(a, "-err")) {
      XSetErrorHandler(ErrorHandler);
    } else if (is(a, "-echo")) {
      if (has_value) echo_name = argv[++i];
    } else if (is(a, "-noecho")) {
      print_echo = 0;
    } else if (is(a, "-f")) {
      // The file name is only stepped over, since neither the main window nor the window manager
      // object exists yet; the second pass reads the file.
      if (has_value) ++i;
    }
  }

  // Registered before the widgets are created, so that float resources given as text can be
  // converted for them.
  XtAppAddConverter(app, XtRString, XtRFloat, CvtStringToFloat, nullptr, 0);
  XtGetApplicationResources(shell, &app_resources, resources, XtNumber(resources), nullptr, 0);

  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
  XtVaCreateManagedWidget("title", facQemTitleWidgetClass, toplevel, "appHorizRef", RemRight,
                          "appHorizSide", RemRight, "appHorizDist", 50, "appVertRef", RemTop,
                          "appVertSide", RemTop, "appVertDist", 10, nullptr);
  XtRealizeWidget(shell);
  dial_widget = XtVaCreateManagedWidget("viewSpec", facViewWidgetClass, toplevel, "appHorizRef",
                                        RemRight, "appHorizSide", RemRight, "appHorizDist", 25,
                                        "appVertRef", RemTop, "appVertSide", RemTop,
                                        "appVertDist", 150, nullptr);

  select_widget = MakeSelectDgb(QemDisplayCallback, nullptr, QemWireframeCallback, nullptr);
  // The panel's own placement is set as well (the manager keeps a child's
  // first placement otherwise, which puts the panel over the last menu
  // page), and set again once the shown panel has its size: the manager
  // placed its right side with the size the frame had before.
  auto place_selector = [] {
    XtVaSetValues(select_widget, "appHorizRef", RemRight, "appHorizSide", RemRight,
                  "appHorizDist", 50, "appVertRef", RemTop, "appVertSide", RemTop, "appVertDist",
                  50, "horizRef", RemRight, "horizSide", RemRight, "horizDist", 50, "vertRef",
                  RemTop, "vertSide", RemTop, "vertDist", 50, nullptr);
  };
  if (select_widget) place_selector();
  ShowSelectDgb();
  if (select_widget) place_selector();
  BuildCollectorList(0, 0, 0, 0);
  DisplayCollectorList();

  UgnInstallHooks();
  uikglobal.gbl_message(UIK_MSG_INFO, "Start using Solid Modeler");

  if (!echo_name.empty()) {
    // A failure to open leaves echo_file null and the start goes on; the message appears only
    // while print_echo is set, which -noecho clears.
    echo_file = std::fopen(echo_name.c_str(), "w");
    if (!echo_file && print_echo) {
      std::printf("Error/Info messages being sent to stdout\n");
      std::fflush(stdout);
    }
  }

  gbl_win_mgr = OdcObject(OdcSendFactoryMsg(WinMgrClass, "new"));
  // The selection buffer is made before qem_select_changed is set below, and both it and the cut
  // buffer exist before the pages are made, whose tests read them.
  select_info = QemSelectInit();
  QemInstallFeatureHooks();
  cut_info = QemCutInit();
  qem_select_changed = UpdateCollectorList;

  UikSetDynamicAvailChecks(1);
  for (UikCluster* p : {&InitMenu, &EditMenu, &CreateMenu, &SweepMenu, &InfoMenu, &ModifyMenu,
                        &FEMtoQEMMenu})
    UikInterpClster(p, nullptr, nullptr);
  // The pages are made: the selector panel and then the view control move
  // down past whatever they would cover (the view control moves after the
  // panel, so the panel passes it over).
  KeepClear(select_widget, dial_widget);
  KeepClear(dial_widget, nullptr);

  // Second pass: the model files, in order.
  for (int i = 1; i < *argc; ++i) {
    const char* a = argv[i];
    if (is(a, "-mf") || is(a, "-echo")) {
      ++i;
    } else if (is(a, "-f") && i + 1 < *argc) {
      // The 0 asks for the text format. The result is not looked at: after a file that cannot be
      // read, the loop goes on with the next argument.
      QemReadModelHelp(argv[++i], 0);
    }
  }
  // The menus were drawn before the models were read.
  UikAvailCheck();
  return app;
}
