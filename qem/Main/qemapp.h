#pragma once
// The modeller program: its open models and their windows, the file
// commands of the main page, the window and panel callbacks, the commands
// of the "Edit Options" page, the menu pages with their availability tests
// and the start-up.
#include <X11/Intrinsic.h>

#include <cstdio>

#include "Men/uik.h"
#include "Odcp/odc.h"
#include "Tdg/tdg_pick.h"
#include "Xtk/xtk_startup.h"  // CvtStringToFloat, ErrorHandler
#include "qem/Gobj/qemparse.h"  // QemModel
#include "qem/Wobj/locwindow.h"  // PickBoxRec

// ---- Open models
// One slot per model ever opened; slots are never reused once counted.
extern QemModel* mod_tbl;
extern int num_mods;
extern int mods_alloced;  // grows by 2
extern int focus_model;   // -1 when none
extern int model_from_file;

// Application resources.
typedef struct {
  int has_test_menu;  // "testMenu": every 3D window gets the "Test" menu
} AppResources;
extern AppResources app_resources;

// The program-wide widgets.
extern Widget select_widget;

// The slot of the model whose window holds the view focus; the focus model
// when no window does; -1 when there is none.
int QemViewFocusModel();
// 1 when the slot names a shown, not removed model.
int QemSlotOpen(int slot);

void QemReadModel();
void QemReadXdrModel();
void QemNewModel();
void QemWriteModel();
void QemWriteXdrModel();
void QemWriteFSYSFile(long index);  // 0 solid, 1 thin shell, 2 cancel
void QemWritePtsFile();
void QemShowAll();
void QemRefresh();
void QemExit();

// Reads an ASCII (binary 0) or binary (1) model into a new slot and opens
// its window. 1 when a model was opened.
int QemReadModelHelp(const char* name, int binary);
void QemReadModelDisplay(int slot, const char* name);
// The name with "." and the extension appended unless the part after the
// last "." already equals the extension.
void QemCheckExtension(const char* in, const char* ext, char* out, std::size_t size);
// Copies the points, curves, patches and groups of the list, in this order.
void OrderCollection(const OdcObject* list, int count, OdcObject* out);
// Writes a model file through a temporary beside it, renamed when complete;
// 1 written, 0 when it could not be created or written (the old file
// stays). writer answers 1 on success.
int QemWriteFile(const char* name, int (*writer)(OdcObject model, FILE* fp, long arg),
                 OdcObject model, long arg);

void QemDestroyWindow(long slot);
void QemSelectWindow(long slot);
void QemPickCallback(long slot, TdgPickVector* pick, int shift, int ctrl);
void QemPickBoxCallback(long slot, PickBoxRec* box, int shift, int ctrl);
void QemDisplayCallback(Widget, XtPointer, XtPointer);
void QemWireframeCallback(Widget, XtPointer, XtPointer);
void TestHandler(long data, int item);

// ---- Selection highlight and the "Edit Options" commands
void QemSelectDisplay(struct _SelectInfoRec* info);
void QemSelectOffDisplay(struct _SelectInfoRec* info);
void QemSelectAll();
void QemClear();
void QemCut();
void QemCopy();
void QemPaste();
void QemPasteSpecial(long index);  // 0 translate, 1 rotate, 2 cancel
void QemGroup();
void QemUnGroup();

// ---- Availability tests (1 available)
int QemModelAvail(const char* = nullptr);
int QemPointAvail(const char* = nullptr);
int QemCurveAvail(const char* = nullptr);
int Qem2CurveAvail(const char* = nullptr);
int QemSurfaceAvail(const char* = nullptr);
int Qem2PointsAvail(const char* = nullptr);
int QemOnly2PointsAvail(const char* = nullptr);
int Qem3PointsAvail(const char* = nullptr);
int QemOnly3PointsAvail(const char* = nullptr);
int Qem3or4PointsAvail(const char* = nullptr);
int Qem3or4CurvesAvail(const char* = nullptr);
int Qem3CurvesPointsAvail(const char* = nullptr);
int Qem2Curves1PointAvail(const char* = nullptr);
int Qem2SurfacesAvail(const char* = nullptr);
int QemSurface2PointsAvail(const char* = nullptr);
int QemSelectAvail(const char* = nullptr);
int QemCutAvail(const char* = nullptr);
int QemSelectInFocus(const char* = nullptr);
int TranslateAvail(const char* = nullptr);
int QemREDAvail(const char* = nullptr);
// Set by the radial-edge commands while a radial-edge database exists.
extern int qem_red_exists;

// ---- Menu pages, in the order start-up activates them
extern UikCluster InitMenu, EditMenu, CreateMenu, SweepMenu, InfoMenu, ModifyMenu, FEMtoQEMMenu;

// ---- Start-up
// Steps of main up to the event loop: toolkit, resources, command line,
// widgets, services, pages and the "-f" reads. Answers the application
// context. argc/argv may be changed by the toolkit.
XtAppContext QemStartup(int* argc, char** argv);
// The echo-file name given with "-echo" ("" when none).
const char* qem_echo_name();
