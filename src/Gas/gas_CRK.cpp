// The crack table: every crack object of the model, keyed by its tag.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Gas/gas_local.h"

namespace {

// One row of the table: the handle is held as a pointer-wide integer, so the descriptor below can
// list it with ATT_PTRINT_TYPE.
struct gasCrk {
  std::intptr_t obj;  // the object handle
  int type;           // gasCrkType
};

tblHandle& T() { return gas_live.crkTB; }

// Used by both gas_WriteCRK and gas_read_crk, so changing the rows changes the file layout. No row
// count is passed along; the zero row ends the list.
const AttItemDesc crkTB_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(gasCrk, obj), 1, 0},
    {ATT_INT_TYPE, offsetof(gasCrk, type), 1, 0},
    {0, 0, 0, 0},
};

// Indexed by crack type, in step with classes below and the prefixes in gas_UniqueCRKName; a new
// type needs an entry in all three.
const char* const class_names[] = {"ShellCrk", "ThreeDCrk", "SurfCrk", "InternCrk", "SymCrk"};
// A slot stays null until gas_RegisterCrkClass fills it, and gas_read_crk refuses a crack whose
// slot is null.
OdcClassRec* classes[5] = {};

// While cracks are read (or the cracks of a failed read are freed) the
// objects are placed by the reader: the constructor's add and the free's
// remove leave the live table alone.
bool placing = false;

bool first_call = true;

char prefix_buf[80];
char name_buf[80];

OdcObject obj_of(const void* p) { return static_cast<OdcObject>(static_cast<const gasCrk*>(p)->obj); }

}  // namespace

// A name that matches no entry is ignored, and registering a name again replaces its class.
void gas_RegisterCrkClass(const char* name, OdcClassRec* cls) {
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(class_names[i], name) == 0) classes[i] = cls;
}

void gas_free_crk_owned(tblHandle t) {
  // The handles are gathered before any object is freed, because a free can call gas_RemoveCRK and
  // delete entries from the table being walked.
  std::vector<OdcObject> objs;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k))
    if (obj_of(p)) objs.push_back(obj_of(p));
  // For the live table the removes may go through. For any other table they are held back, since
  // the objects are not in the live one.
  bool live = t == T();
  bool was = placing;
  if (!live) placing = true;
  for (OdcObject o : objs) OdcSendMsg(o, "free");
  placing = was;
}

void gas_InitCRK() {
  if (!first_call) gas_free_table(gas_live, &GasTables::crkTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasCrk), 5);
}

// The new key is dropped here; gas_GetCRKtag finds it again from the object.
void gas_AddCRK(gasCrkType crk_type, OdcObject crk_obj) {
  if (placing) return;
  gasCrk e = {static_cast<std::intptr_t>(crk_obj), crk_type};
  int key;
  gas_tbl_add(T(), &e, sizeof e, &key);
}

void gas_RemoveCRK(OdcObject crk_obj) {
  if (placing) return;
  tblDELETE(T(), gas_GetCRKtag(crk_obj));
}

// Tag -1 stands for no crack. On failure *crk_obj is left as it was.
gasBoolean gas_GetCRK(gasTag crk_tag, OdcObject* crk_obj) {
  if (crk_tag == -1) return gasFalse;
  gasCrk* e = gas_entry_quiet<gasCrk>(T(), crk_tag);
  if (!e) return gasFalse;
  *crk_obj = static_cast<OdcObject>(e->obj);
  return gasTrue;
}

// Reverse lookup by walking the whole table, so its cost grows with the number of cracks. Gives -1
// for an object not found or when there is no table yet.
gasTag gas_GetCRKtag(OdcObject crk_obj) {
  tblPtr p;
  tblKey k;
  if (!T()) return -1;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k))
    if (obj_of(p) == crk_obj) return k;
  return -1;
}

void gas_GetNumCRKs(int* num_crks) { *num_crks = gas_count(T()); }

// Turns a position in the table into a key; a position without an entry gives gas_valid_num
// instead.
int gas_CrknumOfSlot(int slot) {
  int k = gas_key_at(T(), slot);
  return k >= 0 ? k : gas_valid_num(T());
}

int gas_GetFirst() { return gas_valid_num(T()); }

void gas_GetNext(gasTag* crk_tag) { gas_next(T(), crk_tag); }

gasBoolean gas_GetCRKFromName(const char* name, OdcObject* crk_obj) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    const char* n = OdcPtrResult<const char>(OdcSendMsg(obj_of(p), "nameOf"));
    // Objects that answer with a null name are passed over.
    if (n && std::strcmp(n, name) == 0) {
      *crk_obj = obj_of(p);
      return gasTrue;
    }
  }
  return gasFalse;
}

// Tries the prefix with 0, 1, 2 and so on: with type 4 and SymCrack_0 and SymCrack_1 in use, it
// returns SymCrack_2. The result points into name_buf, so the next call overwrites it.
char* gas_UniqueCRKName(gasCrkType crk_type) {
  static const char* const prefixes[] = {"ShellCrack_", "ThreeDCrack_", "SurfCrack_",
                                         "InternCrack_", "SymCrack_"};
  const char* prefix = crk_type >= 0 && crk_type <= 4 ? prefixes[crk_type] : "UnknownTypeOfCrack_";
  std::snprintf(prefix_buf, sizeof prefix_buf, "%s", prefix);
  int count = gas_count(T());
  // Ends by itself: count cracks can hold at most count of the names numbered 0 to count, so one
  // of those is free.
  for (int n = 0;; ++n) {
    std::snprintf(name_buf, sizeof name_buf, "%.60s%d", prefix_buf, n);
    bool taken = false;
    for (int pos = 1; pos <= count && !taken; ++pos) {
      gasCrk* e = gas_entry_quiet<gasCrk>(T(), gas_CrknumOfSlot(pos));
      const char* other = e ? OdcPtrResult<const char>(OdcSendMsg(obj_of(e), "nameOf")) : nullptr;
      taken = other && std::strcmp(other, name_buf) == 0;
    }
    if (!taken) return name_buf;
  }
}

// The table goes first, then each object in walk order; gas_read_crk takes them back in that
// order.
gasBoolean gas_WriteCRK(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, crkTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k))
    if (!OdcSendMsg(obj_of(p), "write", OdcPtrArg(fp), ascii)) return gasFalse;
  return gasTrue;
}

gasBoolean gas_read_crk(FILE* fp, int ascii, const int* v, GasTables& into) {
  if (!gas_tbl_read(fp, &into.crkTB, sizeof(gasCrk), 5, ascii, crkTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(into.crkTB, &p, &k); more; more = tblNEXT(into.crkTB, &p, &k)) {
    auto* e = static_cast<gasCrk*>(p);
    // Must come before the type is used as an index into classes and class_names.
    if (e->type < 0 || e->type > 4) {
      std::printf("gas_ReadCRK(): crack %d has the unknown type %d\n", k, e->type);
      return gasFalse;
    }
    OdcClassRec* cls = classes[e->type];
    if (!cls) {
      std::printf("gas_ReadCRK(): no crack class %s to read crack %d\n", class_names[e->type], k);
      return gasFalse;
    }
    int ok = 0;
    placing = true;
    OdcObject obj;
    // The shell class reads without v; the other classes receive it as an extra argument.
    if (e->type == gasShellCrk)
      obj = static_cast<OdcObject>(OdcSendFactoryMsg(cls, "read", OdcPtrArg(fp), ascii, OdcPtrArg(&ok)));
    else
      obj = static_cast<OdcObject>(OdcSendFactoryMsg(cls, "read", OdcPtrArg(fp), ascii,
                                                     OdcPtrArg(&ok), OdcPtrArg(v)));
    // A partly read object is freed while placing is still set, so its remove does not touch the
    // live table.
    if (!ok && obj) OdcSendMsg(obj, "free");
    placing = false;
    if (!ok) return gasFalse;
    // Replaces whatever handle came in with the table read.
    e->obj = static_cast<std::intptr_t>(obj);
  }
  return gasTrue;
}

gasBoolean gas_ReadCRK(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_crk);
}

void gas_fill_front_lists() {
  std::vector<OdcObject> objs;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* e = static_cast<gasCrk*>(p);
    // Type 0, the shell crack, gets no message. The messages go out after the walk, so a handler
    // may change the table.
    if (e->type >= 1 && e->type <= 4) objs.push_back(obj_of(p));
  }
  for (OdcObject o : objs) OdcSendMsg(o, "fillFrontLists");
}
