#pragma once
// The point mapping header under its former name, for existing includes.
#include "Gbl/gbl_map.h"
