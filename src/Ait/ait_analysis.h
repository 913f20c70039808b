#pragma once
// The analysis classes: Analysis and its subclass AnalSTAGS. One object of
// AnalSTAGS is the current analysis object at any time; it names the
// analysis model last handed to the shell-analysis coupler (the base name
// of the coupler files) and carries the tag that ties a model file to the
// coupler files written from it.
//
// Messages (after the receiver):
//   factory "new" of Analysis (type, name); of AnalSTAGS (name): a new
//     object, which becomes the current one; the previous current object
//     is freed.
//   "free"; "fsTag" -> the tag; "setFsTag" (tag).
//   AnalSTAGS: "defineCplrModel" (run settings, node sets), "getSolution",
//     "mapAitElNum" (STAGS element, int*), "mapStagElNum" (element, int*):
//     the coupler of ait_cplr.h.
#include "Odcp/odc.h"

typedef enum : int { aoSTAGS = 0, aoZAM = 1 } AnalObjType;

enum { AIT_FS_MODEL_LEN = 80 };

typedef struct _AnalysisPart {
  char fs_model[AIT_FS_MODEL_LEN];  // terminated; at most 79 characters
  AnalObjType my_type;
  int fs_tag;  // 0 in a new object
} AnalysisPart;

typedef struct _AnalysisRec {
  OdcObjectRec core;
  AnalysisPart anl;
} AnalysisRec;

typedef struct _AnalSTAGSPart {
  int empty;
} AnalSTAGSPart;

typedef struct _AnalSTAGSRec {
  OdcObjectRec core;
  AnalysisPart anl;
  AnalSTAGSPart stags;
} AnalSTAGSRec;

extern OdcClassRec AnalysisClassRec;
extern OdcClassRec _AnalysisClassRec;
extern OdcClassRec* AnalysisClass;
extern OdcClassRec AnalSTAGSClassRec;
extern OdcClassRec _AnalSTAGSClassRec;
extern OdcClassRec* AnalSTAGSClass;

// The holder of the current analysis object.
void AitSetAO(OdcObject ao);
// The current analysis object (0 before the first one is made).
OdcObject AitAO();
// 1 once an analysis object has been stored, else 0.
int AitAOExists();

// The record of an analysis object; null for a handle that names none.
AnalysisRec* AitAnalysisRec(OdcObject ao);
