#pragma once
// The graphics types the model display's headers name, declared without
// the X headers (whose Region would clash with the topology's).
#include "Geo/geo.h"

struct _TdgContext;
typedef struct _TdgContext TdgContext;
struct _TdgSegRec;
typedef struct _TdgSegRec* TdgSegment;
typedef GeoPoint TdgVertex;
