#pragma once
// The menu records of the analysis page tree and of the results page
// (their commands: Gbl/gbl_anlpage.h).
#include "Men/uik.h"

// Pages of the analysis tree.
extern UikCluster AnalMenu;         // "Analysis Page Menu"
extern UikCluster STAGSMenu;        // "STAGS Menu"
extern UikCluster ZAMMenu;          // "ZAM Menu"
extern UikCluster ABQMenu;          // "3D FEM Menu" (ABAQUS)
extern UikCluster FEMMenu;          // "3D FEM Menu" (neutral files)
extern UikCluster MRPMenu;          // "MRP Menu"
extern UikCluster AutoPropZAMMenu;  // "ZAM Auto Propagation Menu"
extern UikCluster AutoPropFEMenu;   // "FEM Auto Propagation Menu"
extern UikCluster ConvertFEMenu;    // "Convert FE Model Menu"

// The results page and its shell-crack pages.
extern UikCluster PosMenu;       // "Visualization Menu"
extern UikCluster CrkSHELLMenu;  // "Shell Crack Menu"
extern UikCluster SHELLSIFMenu;  // "Shell SIF Analysis"
extern UikCluster TSTRESSMenu;   // "T-STRESS Menu"

// Commands that no option offers (results page).
extern UikCommand CrkDispCmd;       // "Crack Displacements Command"
extern UikCommand CrkFrtPosCmd;     // "Crack Front Node Position Command"
extern UikCommand WriteDXFileCmd;   // "Write DataExplorer File Command"
