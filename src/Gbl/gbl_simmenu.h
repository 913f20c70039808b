#pragma once
// The page of the main page's "Specify Attributes".
#include "Men/uik.h"

extern UikCluster SimMenu;  // "Simulation Attributes Page Menu"
