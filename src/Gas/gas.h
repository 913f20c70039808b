#pragma once
// The global attribute tables: materials, geometric property sets,
// boundary conditions, cracks and the other program-wide tables. Entries
// are known to the model by their slot key; -1 means none.
#include "Odcp/odc.h"

// The key of the first geometric property set, -1 when the table is empty.
int gas_ValidGPNum();

// The crack of a key: 1 and the crack object in *obj when the key names a
// crack of the crack table, else 0.
int gas_GetCRK(int key, OdcObject* obj);
// The key of a crack object, -1 when it is not in the table.
int gas_GetCRKtag(OdcObject obj);
