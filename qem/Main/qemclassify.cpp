// Object kinds.
#include "qem/Main/qemclassify.h"

#include <cstring>

// Kinds are found by the class names along the class chain, the same answer
// as asking isKindOf of each item class in turn, without every item class
// linked in.
int QemClassify(OdcObject obj) {
  OdcObjectRec* o = OdcObjectAddress(obj);
  if (!o) return 0;
  static const struct {
    const char* name;
    int kind;
  } kinds[] = {{"Point", 1},    {"Line", 2},     {"ArcCrv", 2},   {"SplCrv", 2},
               {"BzaPatch", 3}, {"SplPatch", 3}, {"PlnPatch", 3}, {"Group", 4}};
  for (const auto& k : kinds)
    for (const OdcClassRec* c = o->class_; c; c = c->superclass)
      if (c->name && std::strcmp(c->name, k.name) == 0) return k.kind;
  return 0;
}
