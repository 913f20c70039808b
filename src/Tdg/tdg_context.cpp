// Process-wide state of the 3-D graphics shared by the display list, the
// renderer, the window binding and the hard copy.
#include "Tdg/tdg.h"

int batch_mode = 0;

int hardcopy_mode = 0;
int hardcopy_in_color = 0;
int hardcopy_poly_outline = 0;

// The resource defaults until the window binding reads the resources.
TdgVertex light[3] = {{0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float light_frac[3] = {0.4f, 0.25f, 0.25f};
float ambient_frac = 0.1f;

std::vector<unsigned long> poly_colors;
std::vector<TdgPolyColorRec> poly_color_table;
int num_poly_colors = 0;
int num_poly_alloced = 0;
