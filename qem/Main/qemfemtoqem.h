#pragma once
// The "FEM to QEM Menu" page: the radial-edge database of the focus
// model's patches with its key features and their extraction, and the
// imports of finite-element meshes and IGES files into new models.
#include "Odcp/odc.h"

// The radial-edge object kept while the last build closed a solid (0 when
// there is none), and whether it did (1 at start).
extern OdcObject radial_edge;
extern int closed_region;

// Lets the feature extraction make its patches with the "Create Menu"
// command and show what it found; called at start-up.
void QemInstallFeatureHooks();

void QemCreateRED();
void QemREDKeyPoints();
void QemREDExtractFeatures();

// The import of a finite-element deck: kind 0 STI, 1 I-DEAS universal,
// 2 ANSYS (.cdb), 5 NASTRAN, 6 PATRAN, 7 ABAQUS, 8 MARC, 9 DIANA; other
// kinds do nothing. The deck's translator writes the neutral mesh file
// (the deck's name with ".conn" appended), which is converted into a
// binary model (".qem" appended) and opened in a new window. A translator
// or conversion that fails is reported ("Could not translate the selected
// file"), its files are removed and no model is read.
void TranslateToQEM(int kind);
void QemStiGeom3d();
void QemUniversalIdeas();
void QemAnsys();
void QemNastran();
void QemPatran();
void QemAbaqus();
void QemMarc();
void QemDiana();
// The IGES import: the file's name with ".mod" appended receives the
// converted ASCII model, which is opened in a new window.
void QemIges();
