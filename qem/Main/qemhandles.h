#pragma once
// The growable handle arrays of the selection and cut buffers: room for 10
// at first, 10 more whenever full.
#include "Odcp/odc.h"
#include "Utl/utl_mem.h"

inline void qem_append_handle(OdcObject** list, int* alloced, int* count, OdcObject obj) {
  if (*count == *alloced) {
    *alloced += 10;
    *list = static_cast<OdcObject*>(utl_realloc(*list, unsigned(*alloced) * unsigned(sizeof(OdcObject))));
  }
  (*list)[(*count)++] = obj;
}
