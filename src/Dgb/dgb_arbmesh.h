#pragma once
// The parameter record of the unstructured surface mesher and its dialog.

typedef struct _dgbArbMesh {
  int all_tris;          // 1 all triangles, 0 all quadrilaterals
  float ref_factor;      // quadtree refinement factor
  float bdry_factor;     // boundary distance factor of interior points
  int at_corners;        // interior points at cell corners (1) or centres
  float quad_cutoff;     // shape cut-off of quadrilaterals made on the fly
  float polygon_cutoff;  // shape cut-off of merged polygons
  int angle_in_cart;     // shape measures in space through the face (1)
  int tip_templates;     // crack-front templates around crack tips (1)
  int template_layers;   // rings of the quadrilateral templates, 1 .. 3
  int planar_space;      // 0 parameter space, 1 planar projection
  int auto_mesh;         // automatic meshing asks no question (not shown)
} DgbArbMesh;

// Item numbers of the dialog (the flags and the two choices take the
// number of their toggle).
enum {
  DGB_ARB_ALL_TRIS = 1,
  DGB_ARB_REF_FACTOR = 4,
  DGB_ARB_BDRY_FACTOR = 6,
  DGB_ARB_AT_CORNERS = 7,
  DGB_ARB_QUAD_CUTOFF = 10,
  DGB_ARB_POLYGON_CUTOFF = 12,
  DGB_ARB_ANGLE_IN_CART = 13,
  DGB_ARB_TIP_TEMPLATES = 14,
  DGB_ARB_TEMPLATE_LAYERS = 16,
  DGB_ARB_PLANAR_SPACE = 17
};

// Shows the ten mesher parameters of the record under "ARBITRARY REGION
// MESH GENERATION"; Accept stores the edited values (1), Cancel leaves the record (0).
// Answered like every dialog (dgb_hook.h).
int DgbBlockingArbMesh(DgbArbMesh* rec);
// Queues the answer of the next parameter dialog: accept with the ten
// values of rec, or cancel.
void DgbSetArbMeshAnswer(int accept, const DgbArbMesh* rec);
// How many parameter dialogs were shown.
int DgbArbMeshCount();
