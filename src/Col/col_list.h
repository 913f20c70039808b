#pragma once
// The list collectors: one entry of a global attribute table, chosen in a
// blocking list during the collector's start. Their value is a new int, the
// 1-based position of the entry in the list shown. A cancelled list quits the
// whole command; Rubout never returns to these collectors.
#include "Col/col.h"

extern ColObjRec ColMPList;   // a material set
extern ColObjRec ColGPList;   // a geometric property set
extern ColObjRec ColFbcList;  // a face boundary-condition set
extern ColObjRec ColEbcList;  // an edge boundary-condition set
extern ColObjRec ColVbcList;  // a vertex boundary-condition set
