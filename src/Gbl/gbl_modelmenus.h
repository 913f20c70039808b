#pragma once
// The model-development pages the "Main Menu" page opens, declared without
// the model headers (the page's own file includes the X headers).
#include "Men/uik.h"

extern UikCluster GeoMenu;      // "MODIFY GEOMETRY"
extern UikCluster GeoInfoMenu;  // "Geometric Information Page Menu"
extern UikCluster SdvMenu;      // "Subdivie Edges Menu"
extern UikCluster GroupMenu;    // "Group Entities Menu"
extern UikCluster SdmMenu;      // "Region Subdivision Menu"
extern UikCluster SrgMenu;      // "Face Subdivision Menu (Subregion Level)"
extern UikCluster MshSurfMenu;  // "Surface Mesh Level Menu"
extern UikCluster MshVolMenu;   // "Volume Mesh Menu"
