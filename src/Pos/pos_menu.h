#pragma once
#include "Men/uik.h"

extern UikCluster PosMenu;  // "Visualization Menu"
