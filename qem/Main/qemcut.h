#pragma once
// The modeller's cut buffer: objects cut or copied out of a model, waiting
// to be pasted. The buffer owns them (they belong to no model); clearing it
// frees them.
#include "Odcp/odc.h"

typedef struct _CutInfoRec {
  int num_alloced;  // capacity of cut; 10 at first, grows by 10
  int num_cut;
  OdcObject* cut;
} CutInfoRec, *CutInfo;

// The program's cut buffer, made at start-up.
extern CutInfo cut_info;

CutInfo QemCutInit();
// Appends the object, growing by 10 when full.
void QemCutAdd(CutInfo info, OdcObject obj);
// Sends "free" to every object held and empties the buffer.
void QemCutClear(CutInfo info);
// The buffer's own array and its count.
int QemCutGet(CutInfo info, OdcObject** list);
// Clears the buffer and frees it.
void QemCutFree(CutInfo info);
