// The analysis classes and the holder of the current analysis object.
#include "Ait/ait_analysis.h"

#include "Ait/ait_cplr.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// The handle keeps its last value after the object is freed, so it has to be read together with
// AO_freed.
OdcObject AO = 0;
// AitSetAO sets this and nothing here clears it, so it says that an object was once stored, not
// that one is still alive.
int AO_exists = 0;
// The current object was freed by "free": its handle may name another
// object by now, so the next "new" must not free it again.
bool AO_freed = false;

// AnalSTAGSRec begins with the same core and anl members as AnalysisRec, so this works for objects
// of both classes. The handle must name a live one.
AnalysisPart* part(OdcObject self) { return &AitAnalysisRec(self)->anl; }

// A null name becomes an empty string. A name of 100 characters keeps its first 79, and the
// terminator goes into the last of the 80 bytes.
void copy_model_name(char* to, const char* from) {
  std::size_t n = from ? strnlen(from, AIT_FS_MODEL_LEN - 1) : 0;
  if (n) std::memcpy(to, from, n);
  to[n] = '\0';
}

// ---------------------------------------------------------------- Analysis

ODC_METHOD(analysis_free) {
  // The flag is raised before the superclass releases the object, and only when the current object
  // is the one going. Freeing any other analysis object leaves the holder as it was.
  if (AO_exists && self == AO) AO_freed = true;
  return OdcSendSuper(self, &AnalysisClassRec, "free");
}

ODC_METHOD(analysis_fs_tag) { return part(self)->fs_tag; }

ODC_METHOD(analysis_set_fs_tag) {
  part(self)->fs_tag = static_cast<int>(a1);
  return self;
}

// new (type, name): the instance is made by Object's factory with the size
// of the receiving class; the previous current object goes.
ODC_METHOD(analysis_factory_new) {
  OdcObject made = static_cast<OdcObject>(OdcSendSuper(self, &_AnalysisClassRec, "new"));
  // The order matters. The old object is freed while the holder still names it, which makes
  // analysis_free raise AO_freed, and AitSetAO then lowers the flag for the new object. Storing
  // the new handle first would send "free" to the object just made.
  if (AitAOExists() && !AO_freed) OdcSendMsg(AitAO(), "free");
  AitSetAO(made);
  AnalysisPart* anl = part(made);
  anl->my_type = static_cast<AnalObjType>(a1);
  anl->fs_tag = 0;
  copy_model_name(anl->fs_model, OdcPtrResult<const char>(a2));
  return made;
}

const OdcSelEntry analysis_selectors[] = {
    {"free", analysis_free},
    {"fsTag", analysis_fs_tag},
    {"setFsTag", analysis_set_fs_tag},
};

// Each offset counts from the start of the whole record: the position of the anl part plus that of
// the field within it. Thus my_type lies 80 bytes after fs_model and fs_tag 84 bytes after it.
const OdcInstItem analysis_items[] = {
    {"fs_model[80]", offsetof(AnalysisRec, anl) + offsetof(AnalysisPart, fs_model)},
    {"my_type", offsetof(AnalysisRec, anl) + offsetof(AnalysisPart, my_type)},
    {"fs_tag", offsetof(AnalysisRec, anl) + offsetof(AnalysisPart, fs_tag)},
};

const OdcSelEntry analysis_factory_selectors[] = {{"new", analysis_factory_new}};

// --------------------------------------------------------------- AnalSTAGS

ODC_METHOD(stags_free) { return OdcSendSuper(self, &AnalSTAGSClassRec, "free"); }

// The coupler files and their readers (ait_cplr.h).
ODC_METHOD(stags_define_cplr_model) {
  return ait_DefineCplrModel(OdcPtrResult<const DgbRunSTAGS>(a1),
                             OdcPtrResult<const STAGSInpData>(a2));
}
ODC_METHOD(stags_get_solution) { return ait_GetSolution(); }
ODC_METHOD(stags_map_ait_el_num) {
  int* out = OdcPtrResult<int>(a2);
  // A null output pointer answers 0 without asking the coupler.
  return out ? ait_MapAitElNum(int(a1), out) : 0;
}
ODC_METHOD(stags_map_stag_el_num) {
  int* out = OdcPtrResult<int>(a2);
  return out ? ait_MapStagElNum(int(a1), out) : 0;
}

ODC_METHOD(stags_factory_new) {
  // The name moves from first to second argument because the Analysis factory expects the type
  // ahead of it. That factory also does the storing and the freeing of the previous object.
  return OdcSendSuper(self, &_AnalSTAGSClassRec, "new", aoSTAGS, a1);
}

const OdcSelEntry stags_selectors[] = {
    {"free", stags_free},
    {"defineCplrModel", stags_define_cplr_model},
    {"getSolution", stags_get_solution},
    {"mapAitElNum", stags_map_ait_el_num},
    {"mapStagElNum", stags_map_stag_el_num},
};

const OdcInstItem stags_items[] = {
    {"empty", offsetof(AnalSTAGSRec, stags) + offsetof(AnalSTAGSPart, empty)},
};

const OdcSelEntry stags_factory_selectors[] = {{"new", stags_factory_new}};

}  // namespace

// The factory's own record is a bare OdcObjectRec without items. The size of the instances stands
// in AnalysisClassRec.
OdcClassRec _AnalysisClassRec = {&_OdcObjectClassRec,
                                 &_OdcObjectClassRec,
                                 "Analysis Factory",
                                 sizeof(OdcObjectRec),
                                 analysis_factory_selectors,
                                 unsigned(std::size(analysis_factory_selectors)),
                                 0,
                                 0,
                                 nullptr};

OdcClassRec AnalysisClassRec = {&_AnalysisClassRec,
                                &OdcObjectClassRec,
                                "Analysis",
                                sizeof(AnalysisRec),
                                analysis_selectors,
                                unsigned(std::size(analysis_selectors)),
                                0,
                                unsigned(std::size(analysis_items)),
                                analysis_items};

OdcClassRec* AnalysisClass = &AnalysisClassRec;

// Naming the Analysis factory as superclass is what lets the "new" sent to super in
// stags_factory_new reach analysis_factory_new.
OdcClassRec _AnalSTAGSClassRec = {&_OdcObjectClassRec,
                                  &_AnalysisClassRec,
                                  "AnalSTAGS Factory",
                                  sizeof(OdcObjectRec),
                                  stags_factory_selectors,
                                  unsigned(std::size(stags_factory_selectors)),
                                  0,
                                  0,
                                  nullptr};

OdcClassRec AnalSTAGSClassRec = {&_AnalSTAGSClassRec,
                                 &AnalysisClassRec,
                                 "AnalSTAGS",
                                 sizeof(AnalSTAGSRec),
                                 stags_selectors,
                                 unsigned(std::size(stags_selectors)),
                                 0,
                                 unsigned(std::size(stags_items)),
                                 stags_items};

OdcClassRec* AnalSTAGSClass = &AnalSTAGSClassRec;

// The previous object is not freed here. A caller replacing a live one must free it beforehand, as
// analysis_factory_new does.
void AitSetAO(OdcObject ao) {
  AO = ao;
  AO_exists = 1;
  AO_freed = false;
}

OdcObject AitAO() { return AO; }

int AitAOExists() { return AO_exists; }

// The cast does not check the class, so the handle must belong to Analysis or a subclass.
AnalysisRec* AitAnalysisRec(OdcObject ao) {
  return reinterpret_cast<AnalysisRec*>(OdcObjectAddress(ao));
}
