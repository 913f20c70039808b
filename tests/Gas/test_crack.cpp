// A crack class for the table tests: a name, written as its number.
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Att/att.h"
#include "gas_testing.h"

namespace {

struct TestCrkRec {
  // The header must come first: the object system reaches this record as an OdcObjectRec.
  OdcObjectRec hdr;
  int number;
  char name[40];
};

// Declared ahead because crk_free names the class, while the class needs the selector table that
// holds crk_free.
extern OdcClassRec TestCrkClassRec;

TestCrkRec* rec(OdcObject o) { return reinterpret_cast<TestCrkRec*>(OdcObjectAddress(o)); }

ODC_METHOD(crk_name) { return OdcPtrArg(rec(self)->name); }

ODC_METHOD(crk_write) {
  // a1 carries the file and a2 chooses text or binary. Only the number is written, so crk_read has
  // to rebuild the name.
  FILE* fp = OdcPtrResult<FILE>(a1);
  if (a2) return std::fprintf(fp, "%d\n", rec(self)->number) > 0;
  return AttPutInt(fp, rec(self)->number);
}

ODC_METHOD(crk_fill) {
  ++gt::fill_front_calls;
  return self;
}

ODC_METHOD(crk_free) {
  // The crack leaves the table while it still exists; the superclass then releases it.
  gas_RemoveCRK(self);
  return OdcSendSuper(self, &TestCrkClassRec, "free");
}

ODC_METHOD(crk_read) {
  FILE* fp = OdcPtrResult<FILE>(a1);
  int* ok = OdcPtrResult<int>(a3);
  int n = 0;
  *ok = a2 ? std::fscanf(fp, "%d", &n) == 1 : AttGetInt(fp, &n);
  if (!*ok) return 0;
  char name[40];
  // The result is a ThreeDCrack whatever class was written: 4 gives "ThreeDCrack_4". new_crack
  // also adds it to the table.
  std::snprintf(name, sizeof name, "ThreeDCrack_%d", n);
  return gt::new_crack(gasThreeDCrk, name);
}

const OdcSelEntry selectors[] = {
    {"nameOf", crk_name},
    {"write", crk_write},
    {"fillFrontLists", crk_fill},
    {"free", crk_free},
};
const OdcSelEntry factory_selectors[] = {{"read", crk_read}};

OdcClassRec _TestCrkClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "TestCrk Factory",
                                sizeof(OdcObjectRec), factory_selectors,
                                unsigned(std::size(factory_selectors)), 0, 0, nullptr};
OdcClassRec TestCrkClassRec = {&_TestCrkClassRec, &OdcObjectClassRec, "TestCrk",
                               sizeof(TestCrkRec), selectors, unsigned(std::size(selectors)),
                               0, 0, nullptr};

}  // namespace

int gt::fill_front_calls = 0;

OdcObject gt::new_crack(gasCrkType type, const char* name) {
  auto o = static_cast<OdcObject>(OdcSendFactoryMsg(&TestCrkClassRec, "new"));
  std::snprintf(rec(o)->name, sizeof rec(o)->name, "%s", name);
  // The digits after the last underscore become the number, so "ThreeDCrack_2" gives 2 and a name
  // without one gives 0.
  const char* digits = std::strrchr(name, '_');
  rec(o)->number = digits ? std::atoi(digits + 1) : 0;
  gas_AddCRK(type, o);
  return o;
}

void gt::register_test_cracks() {
  for (const char* n : {"ShellCrk", "ThreeDCrk", "SurfCrk", "InternCrk", "SymCrk"})
    gas_RegisterCrkClass(n, &TestCrkClassRec);
}
