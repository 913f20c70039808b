// The radial-edge commands of the "FEM to QEM Menu" page: building the
// radial-edge database of the focus model's patches, showing its key
// features and extracting them into a new model.
#include <cstdio>

#include "Dgb/dgb_message.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcreate.h"
#include "qem/Main/qemfemtoqem.h"
#include "qem/Main/qemselect.h"
#include "qem/Red/radialedge_app.h"

// Builds one radial-edge object from the focus model's surfaces and keeps it for the two feature
// commands, which refuse to run without it. A build that finds no closed region still selects the
// objects it reports, then drops the radial-edge object. Extraction moves its results through the
// shared selection and cut buffer (select, QemCopy, new model, QemPaste), so whatever the cut
// buffer held before is lost. QemInstallFeatureHooks connects the radial-edge code to the patch
// maker and the highlight used here.
OdcObject radial_edge = 0;
int closed_region = 1;

namespace {

// Each list ends in null, the only sign of its length that show passes on.
const char* const no_red[] = {"Radial edge database does not exist.",
                              "Create Radial_Edge Database first.", nullptr};
const char* const no_face[] = {"There are no surfaces in the model.",
                               "A Radial Edge Database cannot be created.", nullptr};
const char* const internal_face[] = {"A Radial Edge Database was not created.",
                                     "There may be internal faces or faces with reverse normals.",
                                     nullptr};
const char* const no_region[] = {"The model does not form a closed solid.",
                                 "Features cannot be extracted automatically.", nullptr};

void show(const char* const* lines) { DgbBlockingMessage(lines, nullptr); }

// The handle and qem_red_exists are reset together so that they agree that there is none.
void drop_radial_edge() {
  if (radial_edge) OdcSendMsg(radial_edge, "free");
  radial_edge = 0;
  qem_red_exists = 0;
}

// The patch of an extracted loop, made as the "Create Menu" command makes
// it, without messages.
void patch_by_curves(OdcObject, int n, OdcObject* curves, OdcObject* patch) {
  *patch = 0;
  Qem_PatchByCurves(n, curves, patch, 0);
}

void show_selection() { QemSelectDisplay(select_info); }

// Both checks of the feature commands; true when they may go on.
bool feature_ready() {
  if (!radial_edge) {
    show(no_red);
    return false;
  }
  if (!closed_region) {
    show(no_region);
    return false;
  }
  return true;
}

}  // namespace

void QemInstallFeatureHooks() {
  red_patch_by_curves = patch_by_curves;
  red_show_selection = show_selection;
}

void QemCreateRED() {
  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  const int slot = QemViewFocusModel();
  if (slot < 0) return;
  OdcObject model = mod_tbl[slot].geom;
  drop_radial_edge();
  radial_edge = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
  OdcSendMsg(model, "octTreeBndBox");
  OdcSendMsg(model, "insertInOctTree");
  OdcSendMsg(radial_edge, "clearObjectList");
  // 0 means no surfaces and ends the build; a negative result means the faces could not be used,
  // and a positive one still has to pass the closedRegion test.
  const long r = static_cast<long>(OdcSendMsg(model, "addSurfaceToRED", radial_edge));
  if (r == 0) {
    drop_radial_edge();
    show(no_face);
    return;
  }
  if (r < 0) {
    show(internal_face);
    const long n = static_cast<long>(OdcSendMsg(radial_edge, "searchForNonManifEdges", model));
    if (n != 0) std::printf("%ld non-manifold edges\n", n);
    closed_region = 0;
  } else if (OdcSendMsg(radial_edge, "closedRegion") != 0) {
    closed_region = 1;
  } else {
    const long open = static_cast<long>(OdcSendMsg(radial_edge, "searchForOpenEdges", model));
    if (open > 0) std::printf("%ld open edges\n", open);
    const long nm = static_cast<long>(OdcSendMsg(radial_edge, "searchForNonManifEdges", model));
    if (nm > 0) std::printf("%ld non-manifold edges\n", nm);
    show(no_region);
    closed_region = 0;
  }
  // Brings the printed counts out at once even when the output is buffered.
  std::fflush(stdout);
  QemSelectSetModel(select_info, slot);
  int count = 0;
  OdcObject* objs = nullptr;
  // Asked after an unsuccessful build too, while radial_edge still exists; dropping it waits until
  // the selection is drawn.
  if (OdcSendMsg(radial_edge, "getObjectsToRemove", OdcPtrArg(&count), OdcPtrArg(&objs)))
    for (int i = 0; i < count; ++i) QemSelectAdd(select_info, objs[i]);
  OdcSendMsg(model, "display", mod_tbl[slot].window);
  mod_tbl[slot].dirty = 1;
  QemSelectDisplay(select_info);
  if (!closed_region)
    drop_radial_edge();
  else
    qem_red_exists = 1;
  UikAvailCheck();
}

void QemREDKeyPoints() {
  if (!feature_ready()) return;
  const int slot = QemViewFocusModel();
  if (slot < 0) return;
  QemSelectSetModel(select_info, slot);
  OdcSendMsg(radial_edge, "hilightKeyFeatures", mod_tbl[slot].geom);
  UikAvailCheck();
}

void QemREDExtractFeatures() {
  // The count goes in as the room in list and comes back as the number of objects found. Both are
  // passed by address, so list may be another array afterwards; the one it then holds is freed at
  // the end.
  int count = 10;
  auto* list = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
  if (!feature_ready()) {
    utl_free(list);
    return;
  }
  const int slot = QemViewFocusModel();
  if (slot < 0) {
    utl_free(list);
    return;
  }
  QemSelectSetModel(select_info, slot);
  OdcSendMsg(radial_edge, "extractFeatures", mod_tbl[slot].geom, OdcPtrArg(&count),
             OdcPtrArg(&list));
  QemSelectClear(select_info);
  // A repeated entry would otherwise be duplicated twice by QemCopy.
  for (int i = 0; i < count; ++i) QemSelectAddOnlyOnce(select_info, list[i]);
  QemCopy();
  QemNewModel();
  // The new model is taken to be in the last slot: with num_mods at 3 it is slot 2.
  const int made = num_mods - 1;
  QemSelectWindow(made);
  // Set before QemPaste, which pastes into the focus model.
  focus_model = made;
  QemPaste();
  OdcSendMsg(mod_tbl[made].geom, "display", mod_tbl[made].window);
  mod_tbl[made].dirty = 1;
  QemSelectSetModel(select_info, made);
  // The paste left the copies selected; this leaves the new model without a selection or
  // highlight.
  QemClear();
  QemShowAll();
  QemDisplayCallback(nullptr, nullptr, nullptr);
  QemWireframeCallback(nullptr, nullptr, nullptr);
  utl_free(list);
  UikAvailCheck();
}
