// The 3D window of a model.
#include "qem/Wobj/locwindow.h"

#include <iterator>

#include "Dgb/dgb_message.h"
#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Wobj/winmgr.h"

// Implements the messages of a 3D window object: a renderer context inside a widget, a table of
// display segments and the callbacks registered by its owner. The factory creates the widget,
// hooks its events to the handlers here with the object's handle as client data, and takes the
// context. Callers open a segment, send drawing messages and close it, while input travels from
// the widget through a handler to the stored callback. Drawing methods test the context, which is
// null once the window is closing.
const float loc_polygon_colors[3][3] = {
    {0.695f, 0.746f, 0.797f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

// One display segment of the window.
struct SegEntry {
  short all_pts;
  TdgSegment seg_ptr;
  // Created with the entry in lw_open_seg and owned by it, so it must be freed before the entry
  // leaves the table.
  tblHandle ptTB;
};

// One box serves all windows and the next drag overwrites it, so a callback that needs the corners
// later must copy them.
PickBoxRec pick_box;

// The handle must be live: a freed one has a null address, which is why the widget handlers test
// OdcObjectAddress first.
LocTdgWindowRec* rec(OdcObject self) {
  return reinterpret_cast<LocTdgWindowRec*>(OdcObjectAddress(self));
}
LocTdgWindowPart& W(OdcObject self) { return rec(self)->win; }

// Gives the record of a key, or null for a negative or unknown one. It points into the table, so
// don't use it after the entry is deleted.
SegEntry* slot(LocTdgWindowPart& w, long key) {
  tblPtr data;
  if (key < 0 || !w.SegTable || !tblVALIDKEY(w.SegTable, tblKey(key))) return nullptr;
  if (!tblGET(w.SegTable, tblKey(key), &data)) return nullptr;
  return static_cast<SegEntry*>(data);
}

// Colour source vector with the stored colour, or the renderer's default.
void vector_atts(const LocTdgWindowPart& w, int polyline, TdgVectAtts* atts, TdgFlags* flags) {
  *atts = {};
  // Connected vertices form one line, so 4 vertices give 3 segments; otherwise they are taken in
  // pairs and give 2.
  atts->vect_conn = polyline ? TdgMDDD : TdgMDMD;
  if (w.defaultVecColor) {
    *flags = 8;
  } else {
    atts->color_src = TdgSrcVector;
    atts->vect_color = {w.vecRed, w.vecGreen, w.vecBlue};
    *flags = 8 + 1 + 2;
  }
}

// Reopens the segment under the given key, or makes a new slot when the key is -1 or unknown. The
// table picks the new key, so the caller must keep the returned one: asking for an unknown 7 need
// not give 7. Without a context the answer is -1.
ODC_METHOD(lw_open_seg) {
  LocTdgWindowPart& w = W(self);
  if (!w.win_ctx) return -1;
  long key = long(a1);
  SegEntry* s = slot(w, key);
  if (!s) {
    SegEntry e = {0, nullptr, nullptr};
    tblINIT(&e.ptTB, 12, 10);
    tblKey k;
    tblADD(w.SegTable, &e, &k);
    key = k;
    // Looked up again so that the segment handle goes into the table's record and not into the
    // local e.
    s = slot(w, key);
  }
  // The renderer refuses a second open segment; the slot keeps its own.
  if (TdgSegment seg = TdgOpenSegment(w.win_ctx, s->seg_ptr)) s->seg_ptr = seg;
  w.open_seg_key = int(key);
  return key;
}

ODC_METHOD(lw_set_name) {
  if (W(self).window3d) XtVaSetValues(W(self).window3d, "facLabel", (const char*)a1, nullptr);
  return self;
}

ODC_METHOD(lw_close_seg) {
  LocTdgWindowPart& w = W(self);
  if (w.win_ctx && w.open_seg_key != -1) TdgCloseSegment(w.win_ctx);
  w.open_seg_key = -1;
  return self;
}

ODC_METHOD(lw_on_seg) {
  LocTdgWindowPart& w = W(self);
  if (SegEntry* s = slot(w, long(a1)); s && w.win_ctx) TdgOnSegment(w.win_ctx, s->seg_ptr);
  return self;
}

ODC_METHOD(lw_off_seg) {
  LocTdgWindowPart& w = W(self);
  if (SegEntry* s = slot(w, long(a1)); s && w.win_ctx) TdgOffSegment(w.win_ctx, s->seg_ptr);
  return self;
}

// Releases the renderer's segment, then the table the entry owns, and deletes the entry last,
// because s points into it.
ODC_METHOD(lw_free_seg) {
  LocTdgWindowPart& w = W(self);
  SegEntry* s = slot(w, long(a1));
  if (!s) return self;
  if (w.win_ctx && s->seg_ptr) TdgFreeSegment(w.win_ctx, s->seg_ptr);
  tblFREE(&s->ptTB);
  tblDELETE(w.SegTable, tblKey(a1));
  // Without this a later closeSeg would ask the renderer to close a segment that is gone.
  if (w.open_seg_key == int(a1)) w.open_seg_key = -1;
  return self;
}

ODC_METHOD(lw_start_batch) {
  LocTdgWindowPart& w = W(self);
  if (w.win_ctx) TdgStartBatch(w.win_ctx, nullptr);
  return self;
}

ODC_METHOD(lw_release_batch) {
  LocTdgWindowPart& w = W(self);
  if (w.win_ctx) TdgReleaseBatch(w.win_ctx, nullptr);
  return self;
}

ODC_METHOD(lw_erase) {
  if (W(self).win_ctx) TdgErase(W(self).win_ctx);
  return self;
}

ODC_METHOD(lw_set_color) {
  LocTdgWindowPart& w = W(self);
  w.vecRed = *OdcPtrResult<float>(a1);
  w.vecGreen = *OdcPtrResult<float>(a2);
  w.vecBlue = *OdcPtrResult<float>(a3);
  w.defaultVecColor = 0;
  return self;
}

ODC_METHOD(lw_get_color) {
  LocTdgWindowPart& w = W(self);
  *OdcPtrResult<float>(a1) = w.vecRed;
  *OdcPtrResult<float>(a2) = w.vecGreen;
  *OdcPtrResult<float>(a3) = w.vecBlue;
  return self;
}

ODC_METHOD(lw_point_factor) {
  W(self).pnt_factor = int(a1);
  return self;
}

ODC_METHOD(lw_default_color) {
  W(self).defaultVecColor = 1;
  return self;
}

ODC_METHOD(lw_add_points) {
  LocTdgWindowPart& w = W(self);
  if (!w.win_ctx) return self;
  int n = int(a1);
  const GeoPoint* p = OdcPtrResult<const GeoPoint>(a2);
  // With a factor of 1 and a characteristic size of 800, s is 800 / 400 = 2 and h is 1, so the
  // cube reaches one unit to either side of the point.
  float s = float(w.pnt_factor) * (TdgInqCharacteristicSize(w.win_ctx) / 400.0f);
  float h = s / 2;
  TdgVectAtts atts;
  TdgFlags flags;
  vector_atts(w, 1, &atts, &flags);
  TdgVectAtts pairs = atts;
  pairs.vect_conn = TdgMDMD;
  for (int i = 0; i < n; ++i) {
    float x = p[i].x, y = p[i].y, z = p[i].z;
    // Corners 0 to 3 go round the face at z + h and 4 to 7 round the face at z - h, so corner k +
    // 4 lies behind corner k.
    TdgVertex c[8] = {{x - h, y + h, z + h}, {x - h, y - h, z + h}, {x + h, y - h, z + h},
                      {x + h, y + h, z + h}, {x - h, y + h, z - h}, {x - h, y - h, z - h},
                      {x + h, y - h, z - h}, {x + h, y + h, z - h}};
    // One stroke of 9 edges: 4 round the first face, 1 from corner 0 to 4, and 4 round the second.
    TdgVertex ring[10] = {c[0], c[1], c[2], c[3], c[0], c[4], c[5], c[6], c[7], c[4]};
    // The edges 1-5, 2-6 and 3-7, which the stroke leaves out, complete the 12 with none drawn
    // twice.
    TdgVertex sides[6] = {c[1], c[5], c[2], c[6], c[3], c[7]};
    int nr = 10, ns = 6;
    TdgVector(w.win_ctx, &nr, ring, &atts, &flags);
    TdgVector(w.win_ctx, &ns, sides, &pairs, &flags);
  }
  return self;
}

ODC_METHOD(lw_add_vectors) {
  LocTdgWindowPart& w = W(self);
  if (!w.win_ctx) return self;
  int n = int(a2);
  TdgVectAtts atts;
  TdgFlags flags;
  vector_atts(w, a1 != 0, &atts, &flags);
  // The vertices go to the renderer without conversion, so the caller's points must have the
  // memory layout of TdgVertex.
  TdgVector(w.win_ctx, &n, OdcPtrResult<TdgVertex>(a3), &atts, &flags);
  return self;
}

ODC_METHOD(lw_add_polygon) {
  LocTdgWindowPart& w = W(self);
  if (!w.win_ctx) return self;
  int n = int(a1);
  int rev = int(a3);
  // Keeps the index within the 3 rows of loc_polygon_colors: a value such as 5 or -1 takes row 0.
  if (rev < 0 || rev > 2) rev = 0;
  TdgPolygonAtts atts = {};
  atts.color_src = TdgSrcPolygon;
  atts.poly_color = {loc_polygon_colors[rev][0], loc_polygon_colors[rev][1],
                     loc_polygon_colors[rev][2]};
  atts.shade = 1.0f;
  TdgFlags flags = 19;
  TdgPolygon(w.win_ctx, &n, OdcPtrResult<TdgVertex>(a2), &atts, &flags);
  return self;
}

// The view is set as a widget resource, so this depends on window3d and not on win_ctx.
ODC_METHOD(lw_reset_view) {
  LocTdgWindowPart& w = W(self);
  if (!w.window3d) return self;
  FacTdgView v;
  const float* c = OdcPtrResult<const float>(a1);
  for (int k = 0; k < 3; ++k) v.center[k] = c[k];
  v.half_space = *OdcPtrResult<const float>(a2);
  v.pers_angle = *OdcPtrResult<const float>(a3);
  XtVaSetValues(w.window3d, "facTdgView", &v, nullptr);
  return self;
}

ODC_METHOD(lw_plain) { return self; }

ODC_METHOD(lw_async_pick) {
  if (W(self).win_ctx) TdgGetAsyncPick(W(self).win_ctx, (TdgPickFunc)a1, (void*)a2);
  return self;
}

ODC_METHOD(lw_disarm_pick) {
  if (W(self).win_ctx) TdgDisarmAsyncPick(W(self).win_ctx);
  return self;
}

ODC_METHOD(lw_char_size) {
  LocTdgWindowPart& w = W(self);
  *OdcPtrResult<float>(a1) = w.win_ctx ? TdgInqCharacteristicSize(w.win_ctx) / 100.0f : 0.0f;
  return self;
}

ODC_METHOD(lw_force_update) {
  LocTdgWindowPart& w = W(self);
  if (!w.win_ctx) return self;
  TdgXRequestTraversal(w.win_ctx);
  TdgXFlush(w.win_ctx);
  return self;
}

ODC_METHOD(lw_has_focus) {
  LocTdgWindowPart& w = W(self);
  TdgContext* cur = nullptr;
  DialGetCurrentCtx(&cur);
  // The test of win_ctx matters when cur stays null, which would otherwise equal the null context
  // of a closing window.
  return w.win_ctx && cur == w.win_ctx ? 1 : 0;
}

ODC_METHOD(lw_grab_focus) {
  if (W(self).win_ctx && W(self).window3d) FacTdgGrabFocus(W(self).window3d);
  return self;
}

// Raised and made the real-estate manager's selected window, so that the
// manager does not hand the selection to another window when the one it
// had goes away.
ODC_METHOD(lw_raise) {
  LocTdgWindowPart& w = W(self);
  if (w.win_ctx && w.window3d) {
    FacTdgRaise(w.window3d);
    FacRemGrabSelect(w.window3d);
  }
  return lw_grab_focus(self, msg, 0, 0, 0, 0, 0, 0);
}

// Frees every segment of the window: through the renderer while its
// context lives, else only the segment records.
void free_segments(LocTdgWindowPart& w, TdgContext* ctx) {
  if (!w.SegTable) return;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(w.SegTable, &data, &key); ok; ok = tblNEXT(w.SegTable, &data, &key)) {
    auto* s = static_cast<SegEntry*>(data);
    if (s->seg_ptr && ctx) {
      TdgOffSegment(ctx, s->seg_ptr);
      TdgFreeSegment(ctx, s->seg_ptr);
    } else if (s->seg_ptr) {
      utl_free(s->seg_ptr);
    }
    s->seg_ptr = nullptr;
    tblFREE(&s->ptTB);
  }
  // Cleared after the walk, so that no entry is deleted under it. The table itself stays, and
  // lw_free can go over it again.
  tblCLEAR(w.SegTable);
}

// Also the last step of close_handler, where the segments are already gone. The destroy callback
// belongs to that handler and is not run here.
ODC_METHOD(lw_free) {
  LocTdgWindowPart& w = W(self);
  free_segments(w, w.win_ctx);
  if (w.SegTable) tblFREE(&w.SegTable);
  return OdcSendSuper(self, &LocTdgWindowClassRec, "free");
}

// There is one slot per kind of callback, here and in the registrations below, so a second call
// replaces the first.
ODC_METHOD(lw_add_destroy) {
  W(self).destroy_callback = (LocWinDestroyProc)a1;
  W(self).destroy_data = long(a2);
  return self;
}

ODC_METHOD(lw_add_select) {
  LocTdgWindowPart& w = W(self);
  w.select_callback = (LocWinSelectProc)a1;
  w.select_data = long(a2);
  // A selection that came before a callback was registered is delivered now. Clearing the flag
  // first keeps it to one delivery even if the callback registers again.
  if (w.select_pending && w.select_callback) {
    w.select_pending = 0;
    w.select_callback(w.select_data);
  }
  return self;
}

ODC_METHOD(lw_add_pick) {
  W(self).pick_callback = (LocWinPickProc)a1;
  W(self).pick_data = long(a2);
  return self;
}

ODC_METHOD(lw_add_pick_box) {
  W(self).pick_box_callback = (LocWinPickBoxProc)a1;
  W(self).pick_box_data = long(a2);
  return self;
}

void menu_handler(Widget, XtPointer client, XtPointer call) {
  OdcObject self = OdcObject(reinterpret_cast<uintptr_t>(client));
  if (!OdcObjectAddress(self)) return;
  LocTdgWindowPart& w = W(self);
  auto* m = static_cast<XtFacMenuData*>(call);
  if (w.menu_callback && m) w.menu_callback(w.menu_data, int(short(m->men_but)));
}

// Menus of one window share menu_handler and one callback slot, so after a second addMenu the
// items of both menus go to the newer function.
ODC_METHOD(lw_add_menu) {
  LocTdgWindowPart& w = W(self);
  w.menu_callback = (LocWinMenuProc)a3;
  w.menu_data = long(a4);
  if (w.window3d)
    FacTdgAddMenu(w.window3d, (const char*)a1, menu_handler,
                  reinterpret_cast<XtPointer>(uintptr_t(self)), (const char**)a2, nullptr);
  return self;
}

ODC_METHOD(lw_get_ctx) { return OdcPtrArg(W(self).win_ctx); }
ODC_METHOD(lw_get_widget) { return OdcPtrArg(W(self).window3d); }

// Widget callbacks; the client data is the object's handle.
OdcObject handle_of(XtPointer client) { return OdcObject(reinterpret_cast<uintptr_t>(client)); }

// Closes the window once the user agrees. The order matters: the context is taken out first so
// that messages sent during the callback draw nothing, the segments are freed through the saved
// context before the widget goes, and the object is freed last.
void close_handler(Widget grip, XtPointer client, XtPointer) {
  OdcObject self = handle_of(client);
  if (!OdcObjectAddress(self)) return;
  static const char* lines[] = {" Kill window? All data will be removed.", nullptr};
  static const char* buttons[] = {"Ok", "Cancel", nullptr};
  // Buttons count from 0, so 1 is Cancel and leaves the window untouched.
  if (DgbBlockingMessage(lines, buttons) == 1) return;
  LocTdgWindowPart& w = W(self);
  TdgContext* ctx = w.win_ctx;
  w.win_ctx = nullptr;
  if (w.destroy_callback) w.destroy_callback(w.destroy_data);
  if (gbl_win_mgr) OdcSendMsg(gbl_win_mgr, "removeWindow", self);
  w.window3d = nullptr;
  free_segments(w, ctx);
  FacTdgDestroy(grip);
  // Nothing draws into a closed window again: its object goes with it
  // (messages to the freed handle answer 0).
  OdcSendMsg(self, "free");
}

void select_handler(Widget, XtPointer client, XtPointer) {
  OdcObject self = handle_of(client);
  if (!OdcObjectAddress(self)) return;
  LocTdgWindowPart& w = W(self);
  if (w.select_callback)
    w.select_callback(w.select_data);
  else
    w.select_pending = 1;
}

void pick_handler(Widget, XtPointer client, XtPointer call) {
  OdcObject self = handle_of(client);
  if (!OdcObjectAddress(self)) return;
  LocTdgWindowPart& w = W(self);
  auto* p = static_cast<FacPickCallbackDataRec*>(call);
  if (!w.pick_callback || !w.win_ctx || !p) return;
  int data[3] = {p->x, p->y, p->tol};
  TdgPickVector pick;
  TdgPickTransform(w.win_ctx, data, &pick);
  w.pick_callback(w.pick_data, &pick, p->shift, p->ctrl);
}

void copy3(float* out, const GeoPoint& p) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

void pick_box_handler(Widget, XtPointer client, XtPointer call) {
  OdcObject self = handle_of(client);
  if (!OdcObjectAddress(self)) return;
  LocTdgWindowPart& w = W(self);
  auto* d = static_cast<FacDragCallbackDataRec*>(call);
  if (!w.pick_box_callback || !w.win_ctx || !d) return;
  TdgPickVector v[4];
  // The vectors come as lower left, lower right, upper right and upper left; p0 is the near end
  // and p1 the far end, which gives the eight corners.
  TdgPickTransformBox(w.win_ctx, d->ll_x, d->ll_y, d->ur_x, d->ur_y, &v[0], &v[1], &v[2], &v[3]);
  copy3(pick_box.fll, v[0].p0);
  copy3(pick_box.flr, v[1].p0);
  copy3(pick_box.fur, v[2].p0);
  copy3(pick_box.ful, v[3].p0);
  copy3(pick_box.bll, v[0].p1);
  copy3(pick_box.blr, v[1].p1);
  copy3(pick_box.bur, v[2].p1);
  copy3(pick_box.bul, v[3].p1);
  w.pick_box_callback(w.pick_box_data, &pick_box, d->shift, d->ctrl);
}

// The object is made before the widget because its handle is the callbacks' client data. The
// context is fetched after the parent is realized.
ODC_METHOD(lw_factory_new) {
  auto h = OdcObject(OdcSendSuper(self, &_LocTdgWindowClassRec, "new"));
  XtPointer client = reinterpret_cast<XtPointer>(uintptr_t(h));
  Widget parent = (Widget)a1;
  Widget win = XtVaCreateWidget("3D-Window", facTdgWidgetClass, parent, "facLabel",
                                (const char*)a2, "type", 12, "facPickBox", 1, "facHasClose", 1,
                                nullptr);
  XtAddCallback(win, "btn3DragCallback", MouseViewControl, nullptr);
  XtAddCallback(win, "btn2DragCallback", MouseCutPlaneControl, nullptr);
  FacTdgAddDestroyCallback(win, close_handler, client);
  XtAddCallback(win, "selectCallback", select_handler, client);
  XtAddCallback(win, "pickCallback", pick_handler, client);
  XtAddCallback(win, "pickBoxCallback", pick_box_handler, client);
  XtManageChild(win);
  XtRealizeWidget(parent);
  LocTdgWindowPart& w = W(h);
  w.window3d = win;
  w.win_ctx = XtGetTdgCtx(win);
  w.pnt_factor = 1;
  // Key 0 passes the test in slot, so -1 has to mark that no segment is open.
  w.open_seg_key = -1;
  tblINIT(&w.SegTable, int(sizeof(SegEntry)), 5);
  return h;
}

const OdcSelEntry lw_selectors[] = {
    {"openSeg", lw_open_seg},
    {"setName", lw_set_name},
    {"closeSeg", lw_close_seg},
    {"onSeg", lw_on_seg},
    {"offSeg", lw_off_seg},
    {"freeSeg", lw_free_seg},
    {"startBatch", lw_start_batch},
    {"releaseBatch", lw_release_batch},
    {"eraseDefSeg", lw_erase},
    {"setVectorColor", lw_set_color},
    {"getVectorColor", lw_get_color},
    {"setPointFactor", lw_point_factor},
    {"defaultVectorColor", lw_default_color},
    {"addPoints", lw_add_points},
    {"addVectors", lw_add_vectors},
    {"addPolygon", lw_add_polygon},
    {"resetView", lw_reset_view},
    {"shutdown", lw_plain},
    {"asyncPick", lw_async_pick},
    {"disarmAsyncPick", lw_disarm_pick},
    {"characteristicSize", lw_char_size},
    {"forceUpdate", lw_force_update},
    {"hasFocus", lw_has_focus},
    {"grabFocus", lw_grab_focus},
    {"raiseWindow", lw_raise},
    {"free", lw_free},
    {"addDestroyCallback", lw_add_destroy},
    {"addSelectCallback", lw_add_select},
    {"addPickCallback", lw_add_pick},
    {"addPickBoxCallback", lw_add_pick_box},
    {"addMenu", lw_add_menu},
    {"getCtx", lw_get_ctx},
    {"getWidget", lw_get_widget},
};
const OdcSelEntry lw_factory_selectors[] = {{"new", lw_factory_new}};

}  // namespace

OdcClassRec _LocTdgWindowClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec,
                                     "LocTdgWindow Factory", sizeof(OdcObjectRec),
                                     lw_factory_selectors,
                                     unsigned(std::size(lw_factory_selectors)), 0, 0, nullptr};
// The size must cover the whole LocTdgWindowRec, because W reaches the window part behind the
// core.
OdcClassRec LocTdgWindowClassRec = {&_LocTdgWindowClassRec, &OdcObjectClassRec, "LocTdgWindow",
                                    sizeof(LocTdgWindowRec), lw_selectors,
                                    unsigned(std::size(lw_selectors)), 0, 0, nullptr};
OdcClassRec* LocTdgWindowClass = &LocTdgWindowClassRec;
