/*
 * Starts the program either as a batch run or with its windows, depending on the first argument.
 * kalv_main stores the arguments and, for a batch option, calls the batch function and exits with
 * its status; otherwise it goes on to interactive(). That function reads the resources into
 * AppResources, builds the widgets, sets the colours and the drawing context, installs the
 * callbacks through which other code changes the view and title, and enters the event loop. The
 * menu records describe the root page, from which the commands and the other menus are reached.
 * The order in interactive() matters, since later steps use what earlier ones have set.
 */
#include "Main/main_startup.h"

#include <X11/StringDefs.h>
#include <X11/Xresource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Ctr/ctr_color.h"
#include "Gbl/gbl_batch.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam_watch.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_seg.h"
#include "Gbl/gbl_anlmenus.h"
#include "Ugn/ugn.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacTitle.h"
#include "Xtk/FacView.h"
#include "Xtk/RealEstMngr.h"

// Set by kalv_main before anything else. interactive() passes the address of argc to the toolkit,
// which removes the options it recognises, so the count can shrink.
int argc = 0;
char** argv = nullptr;

// Stays null in a batch run. ResetModView and ResetModName test it and then do nothing.
Widget mod_wind = nullptr;
struct _AppResources AppResources;

namespace {

// Filled by -echo and empty otherwise; kalv_echo_name hands out its characters.
std::string echo_name;
// Set when the toolkit is initialised. The timer callback needs it to register itself again.
XtAppContext app_context;
// ctx, the modelling window's context, belongs to the model display (Gsw/gsw_seg.h).
FacTdgView default_view;
// Tells whether default_view has ever been filled, so that a call to restore the view does not
// apply an unset one.
bool have_default_view = false;

}  // namespace

// The toolkit falls back on these lines only when it finds no application defaults file. Each is a
// resource specification in text form, and the null at the end terminates the list.
String fallback_resources[] = {
    const_cast<String>("*modelingWindow.vertDist:  280"),
    const_cast<String>("*modelingWindow.horizDist: 10"),
    const_cast<String>("*facRemBackground: \tDarkSlateGray"),
    const_cast<String>("*facFont:\t\t\t*times-medium-r-*-120*"),
    const_cast<String>("*TdGraphics.background:\tblack"),
    const_cast<String>("*facInsensitiveColor:\tFireBrick"),
    const_cast<String>("*facWritingColor:\t\tMidnightBlue"),
    const_cast<String>("*facBackgroundColor:\tTan"),
    const_cast<String>("*facHighlightColor:\tTan"),
    const_cast<String>("*msgBorderColor:\t\tBlack"),
    const_cast<String>("*messageBox.background:\tTan"),
    const_cast<String>("*msgFont:\t\t\t*courier-medium-r-*-100*"),
    const_cast<String>("*viewSpec.x:\t\t650"),
    const_cast<String>("*viewSpec.vertRef: \tRemTop"),
    const_cast<String>("*viewSpec.vertSide:\tRemTop"),
    const_cast<String>("*viewSpec.vertDist:\t250"),
    const_cast<String>("*viewSpec.viewDelay:\t10"),
    const_cast<String>("*gswGEOPresentFlags:\tedges"),
    const_cast<String>("*gswSDMPresentFlags:\tedges"),
    const_cast<String>("*gswSRGPresentFlags:\tedges"),
    const_cast<String>("*gswSDVPresentFlags:\tedges verts"),
    const_cast<String>("*gswMSHPresentFlags:\tedges"),
    const_cast<String>("*gswCrkVertsPresentFlag:   0"),
    const_cast<String>("*minThreshold:\t        0.1"),
    const_cast<String>("*maxThreshold:\t        1.0"),
    const_cast<String>("*tdgLight0:\t        0.0 0.0 -1.0"),
    const_cast<String>("*tdgLight1:\t       -1.0 -0.5 -1.0"),
    const_cast<String>("*tdgLight2:\t        1.0 0.5 -1.0"),
    const_cast<String>("*tdgUsePixmap:             True"),
    const_cast<String>("*FacTitle.facTitle:        KVX"),
    const_cast<String>("*FacTitle.facTitleFont:    *new century schoolbook-bold-r-*-240*"),
    const_cast<String>("*FacTitle.horizRef:        RemRight"),
    const_cast<String>("*FacTitle.horizSide:       RemRight"),
    const_cast<String>("*FacTitle.horizDist:       10"),
    const_cast<String>("*FacTitle.vertRef:         RemTop"),
    const_cast<String>("*FacTitle.vertSide:        RemTop"),
    const_cast<String>("*FacTitle.vertDist:        10"),
    nullptr,
};

// The toolkit stores a value at the address of AppResources plus this offset, so the size given in
// a resource entry must match the field.
#define RES_OFFSET(field) XtOffsetOf(struct _AppResources, field)
// An entry whose value and default are both strings, so no conversion is needed. The field ends up
// pointing to a string that is not freed here.
#define STRING_RES(name, cls, field, def)                                          \
  {const_cast<String>(name), const_cast<String>(cls), const_cast<String>(XtRString), \
   sizeof(String), RES_OFFSET(field), const_cast<String>(XtRString),                \
   const_cast<char*>(def)}

// With XtRImmediate the last member is the value itself, so appX starts at 5 and appY at 25. The
// default of magFactor is text and goes through a string to float converter, which has to be
// registered before the resources are fetched. The names and classes are what a user writes in a
// resource file; the ten conColor defaults run from blue through green and yellow to red.
XtResource resources[] = {
    {const_cast<String>("appX"), const_cast<String>("AppX"), const_cast<String>(XtRShort),
     sizeof(short), RES_OFFSET(x), const_cast<String>(XtRImmediate), (XtPointer)5},
    {const_cast<String>("appY"), const_cast<String>("AppY"), const_cast<String>(XtRShort),
     sizeof(short), RES_OFFSET(y), const_cast<String>(XtRImmediate), (XtPointer)25},
    {const_cast<String>("magFactor"), const_cast<String>("MagFactor"),
     const_cast<String>(XtRFloat), sizeof(float), RES_OFFSET(mag_fac),
     const_cast<String>(XtRString), const_cast<char*>("0.1")},
    STRING_RES("conColor1", "ConColor1", con_color_1, "rgbi:0.000/0.000/1.000"),
    STRING_RES("conColor2", "ConColor2", con_color_2, "rgbi:0.000/0.333/1.000"),
    STRING_RES("conColor3", "ConColor3", con_color_3, "rgbi:0.000/0.667/1.000"),
    STRING_RES("conColor4", "ConColor4", con_color_4, "rgbi:0.000/1.000/1.000"),
    STRING_RES("conColor5", "ConColor5", con_color_5, "rgbi:0.000/0.800/0.333"),
    STRING_RES("conColor6", "ConColor6", con_color_6, "rgbi:0.333/0.800/0.000"),
    STRING_RES("conColor7", "ConColor7", con_color_7, "rgbi:1.000/1.000/0.000"),
    STRING_RES("conColor8", "ConColor8", con_color_8, "rgbi:1.000/0.667/0.000"),
    STRING_RES("conColor9", "ConColor9", con_color_9, "rgbi:1.000/0.333/0.000"),
    STRING_RES("conColor10", "ConColor10", con_color_10, "rgbi:1.000/0.000/0.000"),
    STRING_RES("hilightPointColor", "HilightPointColor", hilight_point_color,
               "rgbi:0.941/0.000/0.000"),
    STRING_RES("hilightVectorColor", "HilightVectorColor", hilight_vector_color,
               "rgbi:0.000/0.941/0.000"),
    STRING_RES("hilightFaceColor", "HilightFaceColor", hilight_face_color,
               "rgbi:0.000/0.000/0.941"),
    STRING_RES("hilightRegionColor", "HilightRegionColor", hilight_region_color,
               "rgbi:0.941/0.941/0.941"),
    STRING_RES("defMeshColor", "DefMeshColor", def_mesh_color, "rgbi:0.941/0.000/0.000"),
    STRING_RES("crackEdgeColor", "CrackEdgeColor", crack_edge_color,
               "rgbi:0.941/0.941/0.941"),
    STRING_RES("crackVertexColor", "CrackVertexColor", crack_vertex_color,
               "rgbi:0.941/0.941/0.941"),
    STRING_RES("crackFaceColor", "CrackFaceColor", crack_face_color,
               "rgbi:0.695/0.746/0.797"),
};
// Counts the entries from the array's size, so it follows when entries are added.
const Cardinal num_resources = XtNumber(resources);

namespace {

void print_help() {
  std::printf("Valid keywords:\n");
  std::printf("-in in_name.(a)fys -out out_name.(a)fys\n");
  std::printf("-ZAM followed by ...\n");
  std::printf("-FEM followed by ...\n");
  std::printf("-Vestro followed by ...\n");
  std::printf("-sifs followed by ...\n");
}

// The comparison is exact and minds upper and lower case, which is why kalv_main lists several
// spellings of one option.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The user's resource file in the home directory takes precedence over the
// display's database and the fallback resources.
void merge_user_resources(Widget shell) {
  const char* home = std::getenv("HOME");
  // Without a home directory or a readable file the database stays as the toolkit built it.
  if (!home) return;
  std::string name = std::string(home) + "/Kalvern";
  XrmDatabase user = XrmGetFileDatabase(name.c_str());
  if (!user) return;
  XrmDatabase db = XtDatabase(XtDisplay(shell));
  // The entries of the first database win over those of the second, which gives the user's file
  // its precedence. The call also destroys the first one, so user must not be used or freed
  // afterwards.
  XrmMergeDatabases(user, &db);
}

// Solver runs go on beside the program: every quarter second the ended
// ones are collected and said in the message list.
void watch_solver_runs(XtPointer, XtIntervalId*) {
  gbl_zam_collect();
  // A toolkit timer fires only once, so the callback registers itself again for the next 250 ms.
  XtAppAddTimeOut(app_context, 250, watch_solver_runs, nullptr);
}

// Builds the whole user interface and then handles events. The steps depend on each other:
// resources before colours, the shell realised before the drawing context is fetched, and the
// context set before the model state is initialised.
void interactive() {
  Widget shell = XtVaAppInitialize(&app_context, "Kalvern", nullptr, 0, &argc, argv,
                                   fallback_resources, nullptr);
  // Has to come before the resources are fetched below, or the user's settings would have no
  // effect on AppResources.
  merge_user_resources(shell);

  // kalv_main turns down an unknown first argument, so these two are reached only behind -echo or
  // -noecho, as in "-noecho -err".
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "-sync")) XSynchronize(XtDisplay(shell), True);
    if (is(argv[i], "-err")) XSetErrorHandler(ErrorHandler);
  }

  // Must be registered before the next call, which converts the text value of magFactor, "0.1" by
  // default, to a float.
  XtAppAddConverter(app_context, XtRString, XtRFloat, CvtStringToFloat, nullptr, 0);
  XtGetApplicationResources(shell, &AppResources, resources, num_resources, nullptr, 0);

  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);

  // The fields are gathered in an array so that the contour colours can be set by index: index 0
  // takes con_color_1 and index 9 takes con_color_10.
  char* con_colors[10] = {AppResources.con_color_1, AppResources.con_color_2,
                          AppResources.con_color_3, AppResources.con_color_4,
                          AppResources.con_color_5, AppResources.con_color_6,
                          AppResources.con_color_7, AppResources.con_color_8,
                          AppResources.con_color_9, AppResources.con_color_10};
  for (int i = 0; i < 10; ++i) ConSetColor(i, con_colors[i]);
  // The colours of the model display are set by mode. This happens before any drawing, so the
  // first picture already uses the user's choice.
  gsw_SetColor(HILITE_POINT, AppResources.hilight_point_color);
  gsw_SetColor(HILITE_VECTOR, AppResources.hilight_vector_color);
  gsw_SetColor(HILITE_FACE, AppResources.hilight_face_color);
  gsw_SetColor(HILITE_REGION, AppResources.hilight_region_color);
  gsw_SetColor(DEFMESH_COLOR, AppResources.def_mesh_color);
  gsw_SetColor(CRKEDGES_COLOR, AppResources.crack_edge_color);
  gsw_SetColor(CRKVERTS_COLOR, AppResources.crack_vertex_color);
  gsw_SetColor(CRKFACES_COLOR, AppResources.crack_face_color);

  XtVaCreateManagedWidget("title", facTitleWidgetClass, toplevel,
                          "appHorizRef", RemLeft, "appHorizSide", RemLeft,
                          "appHorizDist", 550, "appVertRef", RemTop,
                          "appVertSide", RemTop, "appVertDist", 10, nullptr);
  // From here on the parent is realised, so a managed child created below gets its window at once.
  // The drawing context fetched from the modelling window relies on this.
  XtRealizeWidget(shell);

  dial_widget = XtVaCreateManagedWidget("viewSpec", facViewWidgetClass, toplevel,
                                        "appHorizRef", RemRight, "appHorizSide", RemRight,
                                        "appHorizDist", 50, "appVertRef", RemTop,
                                        "appVertSide", RemTop, "appVertDist", 150, nullptr);
  // Passes the address of the field and not its value, so AppResources has to last as long as the
  // dial uses it.
  DialSetMagFac(&AppResources.mag_fac);
  // A null argument asks ResetModView for the last view it was given; until there is one, nothing
  // happens.
  dial_fit_view_hook = [] { ResetModView(nullptr); };

  mod_wind = XtVaCreateManagedWidget("modelingWindow", facTdgWidgetClass, toplevel,
                                     "type", 12, "facLabel", "Modeling Window",
                                     "facPickBox", False, "facHasClose", False, nullptr);
  // Dragging with button 3 goes to the view control and with button 2 to the cutting plane
  // control.
  XtAddCallback(mod_wind, "btn3DragCallback", MouseViewControl, nullptr);
  XtAddCallback(mod_wind, "btn2DragCallback", MouseCutPlaneControl, nullptr);
  MakeModelingWindowMenus(mod_wind);
  // The model display draws nothing while ctx is null, so it is set before gbl_kalvinit and before
  // a menu can start a command.
  ctx = XtGetTdgCtx(mod_wind);

  UgnInstallHooks();
  uikglobal.gbl_message(UIK_MSG_INFO, "Start by reading geometry or kalvern file");

  gbl_kalvinit();
  // Lets code without access to the widget types set the view. The fields are copied one by one
  // into a FacTdgView; the local v may go out of scope because ResetModView keeps its own copy.
  gbl_reset_mod_view = [](ViewData* view) {
    FacTdgView v;
    for (int k = 0; k < 3; ++k) v.center[k] = view->center[k];
    v.half_space = view->half_space;
    v.pers_angle = view->pers_angle;
    ResetModView(&v);
    return 1;
  };
  // The same bridge for the title of the modelling window.
  gbl_reset_mod_name = [](const char* name) {
    ResetModName(name);
    return 1;
  };
  UikSetDynamicAvailChecks(1);
  // Puts up the root page; its commands run once the event loop below delivers the events.
  UikInterpClster(&InitMenu, nullptr, nullptr);
  // Starts the first timer; watch_solver_runs keeps itself going after that.
  XtAppAddTimeOut(app_context, 250, watch_solver_runs, nullptr);
  // Does not return in normal use. The program ends through an exit call, for instance the one in
  // trdwn_initpage.
  XtAppMainLoop(app_context);
}

// Root page records.
UikCommand main_driver_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                              "KALVERN Main Menu Driver Command",
                              "The main menu of KALVERN.", nullptr};
// In this record and those below the third member is the function behind the command, brought to a
// common type by UikApplFunc. The main menu's own record has null there because it runs nothing
// itself.
UikCommand read_geom_cmd = {Command, 0, UikApplFunc(gbl_read_geom), SetupIntrpts,
                            CancelIntrpts, "Read Geometry File Command",
                            "Reads a geometry file and builds a model from it.", nullptr};
UikCommand read_fys_cmd = {Command, 0, UikApplFunc(gbl_input_fys), SetupIntrpts,
                           CancelIntrpts, "Read KALVERN File Command",
                           "Reads a binary KALVERN model file.", nullptr};
UikCommand read_afys_cmd = {Command, 0, UikApplFunc(gbl_input_afys), SetupIntrpts,
                            CancelIntrpts, "Read KALVERN ASCII File Command",
                            "Reads an ASCII KALVERN model file.", nullptr};
UikCommand write_fys_cmd = {Command, 0, UikApplFunc(gbl_output_fys), SetupIntrpts,
                            CancelIntrpts, "Write KALVERN File Command",
                            "Writes the model to a binary KALVERN file.", nullptr};
UikCommand write_afys_cmd = {Command, 0, UikApplFunc(gbl_output_afys), SetupIntrpts,
                             CancelIntrpts, "Write KALVERN ASCII File Command",
                             "Writes the model to an ASCII KALVERN file.", nullptr};
UikCommand end_cmd = {Command, 0, UikApplFunc(gbl_end_kalve), SetupIntrpts, CancelIntrpts,
                      "End KALVERN Program Command",
                      "Ends the program, offering to save a changed model first.", nullptr};

// An option points either to a command record or to another menu cluster (MainMenu, AnalMenu,
// PosMenu); UikObj brings both to one type.
UikOption init_options[] = {
    {UikObj(&main_driver_cmd), nullptr, "KALVERN MAIN MENU", "The main menu of KALVERN.", nullptr},
    {UikObj(&read_geom_cmd), nullptr, "Read Geometry File", "Read a geometry file.", nullptr},
    {UikObj(&read_fys_cmd), nullptr, "Read KALVERN File", "Read a binary model file.", nullptr},
    {UikObj(&read_afys_cmd), nullptr, "Read KALVERN Ascii File", "Read an ASCII model file.",
     nullptr},
    {UikObj(&write_fys_cmd), nullptr, "Write KALVERN File", "Write a binary model file.", nullptr},
    {UikObj(&write_afys_cmd), nullptr, "Write KALVERN ASCII File", "Write an ASCII model file.",
     nullptr},
    {UikObj(&MainMenu), nullptr, "Develop Model", "Geometry, attributes, meshing and groups.",
     nullptr},
    {UikObj(&AnalMenu), nullptr, "Read/Write Analysis Files", "Analysis files.", nullptr},
    {UikObj(&PosMenu), nullptr, "Visualize/Analyze Results", "Results and fracture analysis.",
     nullptr},
    {UikObj(&end_cmd), nullptr, "end", "End the program.", nullptr},
};
// Pointers to the ten options in their order. A new option needs an entry in the array above, a
// pointer here and a higher count in InitMenu.
UikOption* const init_option_list[] = {
    &init_options[0], &init_options[1], &init_options[2], &init_options[3], &init_options[4],
    &init_options[5], &init_options[6], &init_options[7], &init_options[8], &init_options[9],
};

}  // namespace

// The 10 must equal the number of pointers in init_option_list.
UikCluster InitMenu = {Cluster, 10, nullptr, trdwn_initpage, MenuRealize, MenuDestroy, nullptr,
                       nullptr, "Initial Menu", "The root page of KALVERN.", init_option_list};

// Installed in InitMenu. Leaving the root page ends the process here with status 0, so control
// does not go back to interactive().
void trdwn_initpage(void**) { std::exit(0); }

// The pointer refers to the characters of echo_name and holds only until that string is changed.
// Without -echo, or with -echo as the last word, the string is empty.
const char* kalv_echo_name() { return echo_name.c_str(); }

// With a view, stores it as the new default and applies it; with null, applies the stored one
// again. Null before any view has been stored does nothing.
void ResetModView(FacTdgView* vsp_stuff) {
  if (!mod_wind) return;
  if (vsp_stuff) {
    // A copy is kept, so the caller's structure may be temporary.
    default_view = *vsp_stuff;
    have_default_view = true;
  } else if (!have_default_view) {
    return;
  }
  // The resource is given the address of default_view, which lasts for the whole run.
  XtVaSetValues(mod_wind, "facTdgView", &default_view, nullptr);
}

void ResetModName(const char* name) {
  if (!mod_wind) return;
  XtVaSetValues(mod_wind, "facLabel", name, nullptr);
}

// Only the first argument selects the mode. The batch branches leave through exit with 0 for
// success and 1 for failure where they test a result. With no argument, -echo or -noecho the
// program goes on to its windows.
int kalv_main(int ac, char** av) {
  argc = ac;
  argv = av;
  echo_name.clear();

  if (argc > 1) {
    const char* a = argv[1];
    if (is(a, "-ZAM")) {
      // The batch function reports success as nonzero, while a process reports it as 0, so the
      // result is turned round.
      std::exit(gbl_kalv_batch_ZAM(argc, argv) ? 0 : 1);
    } else if (is(a, "-FEM")) {
      std::exit(gbl_kalv_batch_FEM(argc, argv) ? 0 : 1);
    } else if (is(a, "-vestro") || is(a, "-Vestro") || is(a, "-VESTRO")) {
      gbl_kalv_batch_VESTRO(argc, argv);
      std::exit(0);
    } else if (is(a, "-in")) {
      std::exit(gbl_kalv_batch_read_write(argc, argv) ? 0 : 1);
    } else if (is(a, "-sifs")) {
      std::exit(gbl_kalv_batch_compute_sifs(argc, argv) ? 0 : 1);
    } else if (is(a, "-help") || is(a, "-h")) {
      print_help();
      return 0;
    } else if (is(a, "-echo")) {
      // The name is optional; either way the interactive program starts afterwards.
      if (argc > 2) echo_name = argv[2];
    } else if (is(a, "-noecho")) {
      print_echo = 0;
    } else {
      // An unknown option prints how to get help and returns 1 without opening a window.
      std::printf("kalvern.exe -help\n");
      return 1;
    }
  }
  interactive();
  return 0;
}
