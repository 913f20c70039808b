// The open models, their windows and the file commands.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/qemfile.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemwarn.h"
#include "qem/Gobj/qemxdr.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"

// Holds the table of open models and carries out the commands that read, write, draw, pick in and
// close them. A slot is an index into mod_tbl and is handed to the window's callbacks, so a closed
// slot is only marked removed and keeps its place. Reading and creating both go through open_slot,
// count the slot once the model is good, and then make the window. Writing goes from write_command
// to QemWriteFile, which replaces the target through a temporary file. Selecting or closing a
// window moves focus_model and passes the new slot to select_info.
QemModel* mod_tbl = nullptr;
int num_mods = 0;
int mods_alloced = 0;
int focus_model = -1;
AppResources app_resources = {0};

namespace {

void say(const char* fmt, const char* arg) {
  std::printf(fmt, arg);
  std::fflush(stdout);
}

// Makes room for slot num_mods and a new model in it; the slot becomes the
// focus model. The slot is counted only when the caller succeeds.
int open_slot() {
  // A full table of 2 grows to 4, and the memset clears entries 2 and 3, which the reallocation
  // leaves undefined. The table can move here, so a QemModel pointer or reference taken before
  // this call must not be used after it.
  if (num_mods == mods_alloced) {
    int grown = mods_alloced + 2;
    mod_tbl = static_cast<QemModel*>(utl_realloc(mod_tbl, unsigned(grown) * sizeof(QemModel)));
    std::memset(mod_tbl + mods_alloced, 0, 2 * sizeof(QemModel));
    mods_alloced = grown;
  }
  int slot = num_mods;
  mod_tbl[slot] = {};
  mod_tbl[slot].geom = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  focus_model = slot;
  return slot;
}

// A slot whose model could not be read: its model is freed, the focus goes
// back to the model that had it.
void drop_slot(int slot, int previous_focus) {
  OdcSendMsg(mod_tbl[slot].geom, "free");
  mod_tbl[slot] = {};
  focus_model = previous_focus;
}

bool have_screen() { return toplevel && XtIsRealized(toplevel); }

// A new window for the slot's model with the callbacks and the Test menu.
void make_window(int slot, const char* label) {
  QemModel& m = mod_tbl[slot];
  m.removed = 0;
  if (!have_screen()) return;
  m.window = OdcObject(OdcSendFactoryMsg(LocTdgWindowClass, "new", OdcPtrArg(toplevel),
                                         OdcPtrArg(label)));
  OdcSendMsg(m.window, "addDestroyCallback", OdcPtrArg(QemDestroyWindow), slot);
  OdcSendMsg(m.window, "addSelectCallback", OdcPtrArg(QemSelectWindow), slot);
  OdcSendMsg(m.window, "addPickCallback", OdcPtrArg(QemPickCallback), slot);
  OdcSendMsg(m.window, "addPickBoxCallback", OdcPtrArg(QemPickBoxCallback), slot);
  if (app_resources.has_test_menu) {
    static const char* entries[] = {"Hidden Line", "Add Contours", nullptr};
    OdcSendMsg(m.window, "addMenu", OdcPtrArg("Test"), OdcPtrArg(entries),
               OdcPtrArg(TestHandler), 0);
  }
}

void avail_check() { UikAvailCheck(); }

std::string checked_name(const char* chosen, const char* ext) {
  // Room for the name, a dot, the extension and the final null: part with mod needs 4 + 3 + 2 = 9
  // bytes. For part.mod nothing is added, so 13 bytes are reserved and the resize cuts the string
  // back to its 8 characters.
  std::string out(std::strlen(chosen) + std::strlen(ext) + 2, '\0');
  QemCheckExtension(chosen, ext, out.data(), out.size());
  out.resize(std::strlen(out.c_str()));
  return out;
}

int write_script(OdcObject model, FILE* fp, long) { return OdcSendMsg(model, "script", OdcPtrArg(fp)) != 0; }
int write_xdr(OdcObject model, FILE* fp, long) { return qem_xdr_output(model, fp); }
int write_pts(OdcObject model, FILE* fp, long) {
  OdcSendMsg(model, "scriptPts", OdcPtrArg(fp));
  return 1;
}
int write_fsys(OdcObject model, FILE* fp, long type) {
  return OdcSendMsg(model, "printFSYSFile", OdcPtrArg(fp), type) != 0;
}

// The common road of the four writes: file box, extension, the write
// through a temporary and the message naming the file that failed.
bool write_command(int slot, const char* ext, const char* open_msg,
                   int (*writer)(OdcObject, FILE*, long), long arg, std::string* final_name) {
  if (!QemSlotOpen(slot)) return false;
  char* chosen = BlockingFileBoxOutput(ext, nullptr);
  if (!chosen) return false;
  *final_name = checked_name(chosen, ext);
  utl_free(chosen);
  int r = QemWriteFile(final_name->c_str(), writer, mod_tbl[slot].geom, arg);
  // Only a result of 0, no temporary file opened, is reported here; on -1 QemWriteFile has already
  // printed its own message. The callers that clear dirty do so only when the answer is true.
  if (r == 0) say(open_msg, final_name->c_str());
  return r > 0;
}

// A model file chosen in the file box, read into a new window with the
// duplicate tests off.
void read_chosen(const char* ext, int binary) {
  char* name = BlockingFileBox(ext);
  if (!name) return;
  std::string copy = name;
  utl_free(name);
  model_from_file = 1;
  QemReadModelHelp(copy.c_str(), binary);
  model_from_file = 0;
}

// The focus model as an ASCII or binary model file; the window then shows
// the file's name.
void write_model(const char* ext, int (*writer)(OdcObject, FILE*, long)) {
  int slot = QemSlotOpen(focus_model) ? focus_model : -1;
  std::string name;
  if (!write_command(slot, ext, "Could not open the model file %s\n", writer, 0, &name)) return;
  mod_tbl[slot].dirty = 0;
  OdcSendMsg(mod_tbl[slot].window, "setName", OdcPtrArg(name.c_str()));
}

// Gives every open model the panel's value and redraws it.
void redraw_open_models(const char* selector, int value) {
  for (int i = 0; i < num_mods; ++i) {
    if (mod_tbl[i].removed) continue;
    OdcSendMsg(mod_tbl[i].geom, selector, value);
    OdcSendMsg(mod_tbl[i].geom, "display", mod_tbl[i].window);
  }
}

}  // namespace

int QemSlotOpen(int slot) { return slot >= 0 && slot < num_mods && !mod_tbl[slot].removed; }

// The window manager's view focus is asked first; a slot that is closed or out of range falls back
// to focus_model, and -1 means that neither is open.
int QemViewFocusModel() {
  int slot = gbl_win_mgr ? int(OdcSendMsg(gbl_win_mgr, "getFocusData")) : -1;
  if (QemSlotOpen(slot)) return slot;
  return QemSlotOpen(focus_model) ? focus_model : -1;
}

void QemCheckExtension(const char* in, const char* ext, char* out, std::size_t size) {
  // The last dot decides, and the match is exact: with mod, part.mod stays as it is, part.MOD
  // becomes part.MOD.mod and part.dat becomes part.dat.mod. Output longer than size is cut by
  // snprintf, which still ends the string.
  const char* dot = std::strrchr(in, '.');
  if (dot && std::strcmp(dot + 1, ext) == 0)
    std::snprintf(out, size, "%s", in);
  else
    std::snprintf(out, size, "%s.%s", in, ext);
}

// One pass over the list per kind keeps the input order within a kind: curve A, point B, curve C
// comes out as B, A, C. Objects of other kinds are dropped, so out needs room for count handles
// but may receive fewer, and the number written is not returned.
void OrderCollection(const OdcObject* list, int count, OdcObject* out) {
  int n = 0;
  for (int kind = 1; kind <= 4; ++kind)
    for (int i = 0; i < count; ++i)
      if (QemClassify(list[i]) == kind) out[n++] = list[i];
}

// Answers 1 when the file is in place, 0 when no temporary could be opened and -1 when writing or
// renaming failed. The temporary lies beside the target, so the rename stays in one directory and
// replaces an old file only after the new one is complete; when the writer fails, the old file is
// untouched.
int QemWriteFile(const char* name, int (*writer)(OdcObject, FILE*, long), OdcObject model,
                 long arg) {
  std::string tmp = std::string(name) + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return 0;
  // The file gets the permissions a plain create would give it.
  mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
  // with mode 0600; with a mask of 022 the next call makes it 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* fp = fdopen(fd, "w");
  if (!fp) {
    close(fd);
    unlink(tmp.c_str());
    return 0;
  }
  int ok = writer(model, fp, arg);
  if (std::fflush(fp) != 0 || std::ferror(fp)) ok = 0;
  if (std::fclose(fp) != 0) ok = 0;
  if (ok && std::rename(tmp.c_str(), name) != 0) ok = 0;
  if (ok) return 1;
  unlink(tmp.c_str());
  std::printf("Could not write the file %s\n", name);
  std::fflush(stdout);
  return -1;
}

int QemReadModelHelp(const char* name, int binary) {
  // open_slot moves the focus, so the old one is kept for drop_slot. A failed read leaves num_mods
  // unchanged, and the next open_slot takes the same slot again.
  int previous = focus_model;
  int slot = open_slot();
  OdcObject model = mod_tbl[slot].geom;
  if (!binary) {
    QemStartRead(model);
    if (!ParseFile(name, &mod_tbl[slot])) {
      drop_slot(slot, previous);
      std::printf("Input File Syntax Error at or near line %d\n", ParseLineNumber());
      std::fflush(stdout);
      return 0;
    }
    if (!OdcSendMsg(model, "validDataExists")) {
      drop_slot(slot, previous);
      say("No valid data in model!\n", "");
      return 0;
    }
    QemStartRead(model);
    // Counted before its window exists: the window selects itself when
    // it is made.
    ++num_mods;
    QemReadModelDisplay(slot, name);
    QemEndRead();
    return 1;
  }
  FILE* fp = std::fopen(name, "r");
  if (!fp) {
    drop_slot(slot, previous);
    say("Could not open the model file %s\n", name);
    return 0;
  }
  int ok = qem_xdr_input(model, fp);
  std::fclose(fp);
  if (!ok) {
    drop_slot(slot, previous);
    return 0;
  }
  ++num_mods;
  QemReadModelDisplay(slot, name);
  return 1;
}

void QemReadModelDisplay(int slot, const char* name) {
  make_window(slot, name);
  QemModel& m = mod_tbl[slot];
  // The bits 2, 4 and 16 add up to 22, the display type sent to the model below, so the panel and
  // the new window agree. The surface type goes the other way, from the panel to the model.
  SetDisplayDgbValue(2 | 4 | 16);
  int surface = WireframeDgbValue();
  OdcSendMsg(m.geom, "setDisplayType", 22);
  OdcSendMsg(m.geom, "setSurfaceType", surface);
  if (m.window) {
    OdcSendMsg(m.geom, "setDispScale", m.window);
    OdcSendMsg(m.geom, "display", m.window);
  }
  if (gbl_win_mgr && m.window) OdcSendMsg(gbl_win_mgr, "addWindow", m.window, m.geom, slot);
}

void QemNewModel() {
  int slot = open_slot();
  QemModel& m = mod_tbl[slot];
  OdcSendMsg(m.geom, "setVersionNumber", qem_version);
  ++num_mods;
  make_window(slot, "Untitled");
  if (gbl_win_mgr && m.window) OdcSendMsg(gbl_win_mgr, "addWindow", m.window, m.geom, slot);
  QemDisplayCallback(nullptr, nullptr, nullptr);
  QemWireframeCallback(nullptr, nullptr, nullptr);
}

void QemReadModel() { read_chosen("mod", 0); }

void QemReadXdrModel() { read_chosen("qem", 1); }

void QemWriteModel() { write_model("mod", write_script); }

void QemWriteXdrModel() { write_model("qem", write_xdr); }

void QemWritePtsFile() {
  int slot = QemSlotOpen(focus_model) ? focus_model : -1;
  std::string name;
  if (!write_command(slot, "mod", "Could not open the file %s\n", write_pts, 0, &name)) return;
  mod_tbl[slot].dirty = 0;
}

void QemWriteFSYSFile(long index) {
  // The menu's third choice, Cancel, arrives as 2 and stops here before the hook is set.
  if (index != 0 && index != 1) return;
  std::string name;
  // What the solid's check says (faces turned, edges open) goes to the
  // message list too.
  qem_warning_hook = [](const char* text) { uikglobal.gbl_message(UIK_MSG_CAUTION, text); };
  write_command(QemViewFocusModel(), "dat", "Could not open the kalvern file %s\n", write_fsys,
                index, &name);
  qem_warning_hook = nullptr;
}

void QemShowAll() {
  if (!QemSlotOpen(focus_model)) return;
  QemModel& m = mod_tbl[focus_model];
  OdcSendMsg(m.geom, "setDispScale", m.window);
  OdcSendMsg(m.geom, "display", m.window);
}

void QemRefresh() {
  int slot = QemViewFocusModel();
  if (slot < 0) return;
  OdcSendMsg(mod_tbl[slot].geom, "display", mod_tbl[slot].window);
}

void QemExit() {
  std::fflush(stdout);
  std::exit(0);
}

void QemDestroyWindow(long slot) {
  if (slot < 0 || slot >= num_mods) {
    say("Trying to Destroy Bad Window Number\n", "");
    return;
  }
  QemModel& gone = mod_tbl[slot];
  OdcSendMsg(gone.geom, "free");
  gone.geom = 0;
  gone.removed = 1;
  // The selection holds handles into the model just freed, so it is emptied before anything can
  // use them; segment goes to -1 because the highlight's window is going away.
  if (QemSelectGetModel(select_info) == slot) {
    QemSelectClear(select_info);
    select_info->segment = -1;
  }
  // The window going away still holds the view focus: look past it.
  int next = gbl_win_mgr ? int(OdcSendMsg(gbl_win_mgr, "getFocusData")) : -1;
  // An open view focus is kept; otherwise the lowest open slot takes over: with slots 0 and 1
  // closed and 2 open, next becomes 2. With none open it stays -1 and no window is raised.
  if (!QemSlotOpen(next)) {
    next = -1;
    for (int i = 0; i < num_mods && next < 0; ++i)
      if (!mod_tbl[i].removed) next = i;
  }
  focus_model = next;
  if (focus_model >= 0) {
    QemModel& m = mod_tbl[focus_model];
    OdcSendMsg(m.window, "raiseWindow");
    OdcSendMsg(m.geom, "display", m.window);
    m.dirty = 1;
    QemSelectSetModel(select_info, focus_model);
  }
  avail_check();
}

void QemSelectWindow(long slot) {
  if (slot < 0 || slot >= num_mods) {
    say("Trying to Select Bad Window Number\n", "");
    return;
  }
  // A repeated selection of the focus window returns early, so the objects picked there stay
  // selected.
  if (mod_tbl[slot].removed || slot == focus_model) return;
  QemSelectClear(select_info);
  QemSelectOffDisplay(select_info);
  QemSelectSetModel(select_info, int(slot));
  focus_model = int(slot);
  avail_check();
}

// A plain click replaces the selection, shift toggles the hit object, and ctrl replaces the
// selection through hitCentroid instead of hitTest. Shift and ctrl together change nothing. A
// plain or ctrl click that misses leaves the selection empty, while a shift click that misses
// leaves it as it was.
void QemPickCallback(long slot, TdgPickVector* pick, int shift, int ctrl) {
  if (!QemSlotOpen(int(slot))) return;
  // The buffer holds one model's objects, so a shift click in another model's window counts as a
  // click without shift.
  if (shift && QemSelectGetModel(select_info) != slot) shift = 0;
  int mask = SelectDgbValue();
  OdcObject model = mod_tbl[slot].geom;
  OdcObject hit = 0;
  float t = 0;
  if (!shift && !ctrl) {
    QemSelectClear(select_info);
    QemSelectOffDisplay(select_info);
    QemSelectSetModel(select_info, int(slot));
    if (OdcSendMsg(model, "hitTest", mask, OdcPtrArg(pick), OdcPtrArg(&hit), OdcPtrArg(&t))) {
      QemSelectAdd(select_info, hit);
      QemSelectDisplay(select_info);
    }
  } else if (shift && !ctrl) {
    if (OdcSendMsg(model, "hitTest", mask, OdcPtrArg(pick), OdcPtrArg(&hit), OdcPtrArg(&t))) {
      QemSelectOffDisplay(select_info);
      QemSelectAddExclusive(select_info, hit);
      QemSelectDisplay(select_info);
    }
  } else if (ctrl && !shift) {
    QemSelectClear(select_info);
    QemSelectOffDisplay(select_info);
    QemSelectSetModel(select_info, int(slot));
    if (OdcSendMsg(model, "hitCentroid", mask, OdcPtrArg(pick), OdcPtrArg(&hit), OdcPtrArg(&t))) {
      QemSelectAdd(select_info, hit);
      QemSelectDisplay(select_info);
    }
  }
  avail_check();
}

void QemPickBoxCallback(long slot, PickBoxRec* box, int shift, int) {
  if (!QemSlotOpen(int(slot))) return;
  int pick_type = PickDgbValue();
  int mask = SelectDgbValue();
  auto* hits = OdcPtrResult<OdcObject>(
      OdcSendMsg(mod_tbl[slot].geom, "hitBox", mask, OdcPtrArg(box), pick_type));
  if (shift && QemSelectGetModel(select_info) != slot) shift = 0;
  if (!shift) {
    QemSelectClear(select_info);
    QemSelectOffDisplay(select_info);
    QemSelectSetModel(select_info, int(slot));
    for (OdcObject* p = hits; p && *p; ++p) QemSelectAdd(select_info, *p);
  } else {
    QemSelectOffDisplay(select_info);
    // Each hit is toggled, so a box over a selected A and an unselected B leaves A out and B in.
    for (OdcObject* p = hits; p && *p; ++p) QemSelectAddExclusive(select_info, *p);
  }
  QemSelectDisplay(select_info);
  avail_check();
}

void QemDisplayCallback(Widget, XtPointer, XtPointer) {
  redraw_open_models("setDisplayType", DisplayDgbValue());
}

void QemWireframeCallback(Widget, XtPointer, XtPointer) {
  redraw_open_models("setSurfaceType", WireframeDgbValue());
}
