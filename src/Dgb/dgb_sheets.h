#pragma once
// Spring properties and data sheets. Each dialog answers 1 on "Accept"
// (texts handed back belong to the dialog until its next run) and 0 on
// "Cancel".

// A data sheet: a name and up to 12 pairs of stress (force) and strain
// (displacement).
typedef struct _dgbSpdSheet {
  char* name;
  int num_vals;
  float stress[12];
  float strain[12];
} DgbSpdSheet;
typedef DgbSpdSheet dgbSpdSheet;

// The behaviours of a generalized spring's degrees of freedom.
enum { DGB_SPRING_BEHAVIOURS = 5 };

// A spring property: a rigid link (elem_type 0) with its element scale
// factor, or a generalized spring (1) with one behaviour (0 "elastic i",
// 1 "elastic all", 2 "elastic none", 3 "plastic i", 4 "plastic all") and
// one data-sheet name per local degree of freedom (x, y, z translations,
// then x, y, z rotations).
typedef struct _dgbSpring {
  char* name;
  int elem_type;
  float rg_scale;
  int spring_type[6];
  char* table_name[6];
} DgbSpring;
typedef DgbSpring dgbSpring;

// Name and kind. Choosing a kind opens its dialog at once on the same
// record; what that dialog stores stays even when this one is cancelled.
// "Accept" stores name and elem_type. Items: 2 name, 3 kind.
int DgbBlockingSpring(DgbSpring* rec);
// The rigid link's scale factor (item 2).
int DgbBlockingRG_Link(DgbSpring* rec);
// Per degree of freedom d: the data-sheet name at item 2 + 3 d and the
// behaviour at item 3 + 3 d.
int DgbBlockingGEN_Spring(DgbSpring* rec);
// Name (item 2) and a sheet of 12 rows (item 3, columns stress and
// strain). "Accept" takes the rows whose two cells are both filled, in
// row order.
int DgbBlockingSpdSheet(DgbSpdSheet* rec);
