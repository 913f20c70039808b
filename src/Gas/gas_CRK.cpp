// The crack table.
#include "Gas/gas.h"

int gas_GetCRK(int /*key*/, OdcObject* /*obj*/) { return 0; }

int gas_GetCRKtag(OdcObject /*obj*/) { return -1; }
