#pragma once
// The page the main page opens for the model's attributes.
#include "Men/uik.h"

extern UikCluster SimMenu;  // "Simulation Attributes Page Menu"
