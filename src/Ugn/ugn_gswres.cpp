// Display resources of the model views: built-in defaults.
#include "Ugn/ugn_gswres.h"

namespace {

GswResources resources = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1, 1, 1, 0};
int model_DB_data = 0;

}  // namespace

GswResources* GswGetResources() { return &resources; }

const gswTopFlag* GswLevelFlags(const GswResources* res, int level) {
  switch (level) {
    case 1: return &res->SDMdefault;
    case 2: return &res->SRGdefault;
    case 3: return &res->SDVdefault;
    case 4: return &res->MSHdefault;
    default: return &res->GEOdefault;
  }
}

void SetDspObj(int dsp_obj) {
  if (dsp_obj >= 0 && dsp_obj <= 4) model_DB_data = dsp_obj;
}

int GswLastDspObj() { return model_DB_data; }
