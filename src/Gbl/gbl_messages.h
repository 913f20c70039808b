#pragma once
// The messages of the program-state dispatcher gbl_kalvcurr (message, a1,
// a2). Numbers are fixed: they are the values callers pass. Codes missing
// from the list are unassigned and answer 0 with an "INVALID_MESSAGE_ERR"
// report.

typedef enum {
  SET_EMPTY_DATABASE = 0,
  TST_EMPTY_DATABASE = 1,
  CLR_EMPTY_DATABASE = 2,
  SET_OPEN_MODEL = 3,
  TST_OPEN_MODEL = 4,
  CLR_OPEN_MODEL = 5,
  SET_ACTIVE_PAGE = 6,
  GET_ACTIVE_PAGE = 7,
  SET_DSPOBJ_AGE = 8,   // a1 index 0 .. 6, a2 age
  GET_DSPOBJ_AGE = 9,   // a1 index 0 .. 6
  SET_SHELL_TOPOLOGY = 10,
  TST_SHELL_TOPOLOGY = 11,
  CLR_SHELL_TOPOLOGY = 12,
  SET_CHANGES_MADE = 13,  // also clears the analysis-model flag
  TST_CHANGES_MADE = 14,
  CLR_CHANGES_MADE = 15,
  SET_AIT_VALID = 16,
  TST_AIT_VALID = 17,
  CLR_AIT_VALID = 18,
  SET_HCHY_LEVEL = 20,
  GET_HCHY_LEVEL = 21,
  SET_SURFTYPE = 22,
  GET_SURFTYPE = 23,
  SET_GEO_DNGEDGES = 40,
  TST_GEO_DNGEDGES = 41,
  CLR_GEO_DNGEDGES = 42,
  SET_GEO_DNGFACES = 43,
  TST_GEO_DNGFACES = 44,  // 0 in a shell model
  CLR_GEO_DNGFACES = 45,
  SET_SDM_DNGEDGES = 60,
  TST_SDM_DNGEDGES = 61,
  CLR_SDM_DNGEDGES = 62,
  SET_SDM_DNGFACES = 63,
  TST_SDM_DNGFACES = 64,  // 0 in a shell model
  CLR_SDM_DNGFACES = 65,
  SET_SRG_DNGEDGES = 80,
  TST_SRG_DNGEDGES = 81,
  CLR_SRG_DNGEDGES = 82,
  SET_NUM_SEGS = 100,
  GET_NUM_SEGS = 101,
  SET_SEG_SIZES = 102,  // a1: address of two ints (first, last)
  GET_SEG_SIZES = 103,  // a1: address of two ints to fill
  SET_LEN_SEGS = 104,   // a1: address of a float
  GET_LEN_SEGS = 105,   // a1: address of a float to fill
  SET_SDV_OPT = 106,
  GET_SDV_OPT = 107,
  SET_SDV_BIAS = 108,
  GET_SDV_BIAS = 109,
  SET_ELEM_TYPE = 120,
  GET_ELEM_TYPE = 121,
  SET_DIAG_OPT = 122,
  GET_DIAG_OPT = 123,
  SET_ANALTYPE = 140,  // a1: address of an int
  GET_ANALTYPE = 141,  // a1: address of an int to fill
  TST_ANALRESULTS_AVAIL = 142,
  SET_INTERP_ORDER = 143,
  GET_INTERP_ORDER = 144,
  SET_ANAL_FILENAME = 145,  // a1: a text; at most 79 characters are kept
  GET_ANAL_FILENAME = 146,  // a1: a buffer of 80 characters, filled terminated
  LAST_GBL_MESSG = 147
} Gbl_message;

// The menu pages.
typedef enum {
  InitPage = 0,
  MainPage = 1,
  GeoPage = 2,
  SdmPage = 3,
  SrgPage = 4,
  SdvPage = 5,
  MshSurfPage = 6,
  CstrMshSurfPage = 7,
  PosPage = 8,
  CrkPage = 9,
  AutoPropPage = 10,
  CrkNclPage = 11,
  MshVolPage = 12,
  SasPage = 13,
  AnalPage = 14,
  AnalSTAGSInpPage = 15,
  InfoPage = 16,
  SimPage = 17,
  DebugPage = 18,
  HyFSysPage = 19,
  FlexPage = 20,
  HyFracPage = 21,
  GroupPage = 22
} ActivePage;

// The age of a displayable object: 0 .. 4 the views of the levels GEO to
// MSH, 5 and 6 the feature views.
typedef enum { OLD = 0, NEW = 1 } DspAge;
enum { GBL_NUM_DSPOBJ = 7 };

// The kind of analysis results held (-1 none).
typedef int AnalType;
