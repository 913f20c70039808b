// Geometric property sets.
#include "Gas/gas.h"

int gas_ValidGPNum() { return -1; }
