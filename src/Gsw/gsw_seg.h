#pragma once
// Display segments of the model display and the views of the hierarchy
// levels. Every level (GEO 0, SDM 1, SRG 2, SDV 3, MSH 4) has three
// segments in the modelling window's context, one each for its vertices,
// edges and faces (the core views); exactly one level is shown at a time.
// gsw_Init and gsw_Reset start and reset the whole model display (core
// views, feature views, default segment).
//
// Everything that draws or switches segments returns at once while
// batch_run is set; the queries and the flag storing of gsw_AlterCoreView
// work in batch runs too.
#include "Gsw/gsw_tdgfwd.h"

// The modelling window's graphics context (set by the start-up once the
// window is realised; null without a display).
extern TdgContext* ctx;

// One display segment of the model display.
typedef struct {
  int initialized;  // the segment exists
  int on;           // it is switched on in the context
  TdgSegment handle;
} gswSegData;

typedef enum { gswVERTEX = 0, gswEDGE = 1, gswFACE = 2 } gswTopType;
enum { GSW_NUM_LEVELS = 5, GSW_NUM_CORE_SEGS = 15 };

// Program start (after the modelling window's context exists) and model
// reset.
void gsw_Init();
void gsw_Reset();

// The level shown.
int gsw_QueryCoreViewModel();
// The wanted kinds of a level.
void gsw_QueryCoreView(int level, int* verts, int* edges, int* faces);
// Sets the wanted kinds of a level, building at once the segment of each
// kind switched from off to on. Shows and hides nothing.
void gsw_AlterCoreView(int level, int verts, int edges, int faces);
// Rebuilds the wanted segments of a level from the model.
void gsw_BuildCoreView(int level);
// Shows the level (nothing when it is shown already and force is 0).
void gsw_PresentCoreView(int level, int force);
// Draws every entity of one kind of one level into the open segment of the
// context: crack side 2 is skipped, of a branch ring only its first.
void gsw_GenerateCoreView(TdgContext* context, int level, int kind);

// The segment record of a level and kind (segment 0 for a level or kind out
// of range).
const gswSegData* gsw_CoreSegment(int level, int kind);
