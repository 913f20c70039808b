#pragma once
// The deformation and contour result window: the analysis model's mesh
// undeformed and displaced by a magnified displacement, with colour
// contours of a chosen response, under the pulldowns "Deformation",
// "Contour" and (for STAGS results) "Attribute". Any number may be open;
// each keeps its own record until its close grip is pressed.
#include <cstdint>

// The toolkit's widget handle, without the X headers (their Region would
// clash with the topology's).
typedef struct _WidgetRec* Widget;

// Opens a window for the current results with a copy of the factor; in a
// batch run (or without the real-estate manager) nothing is shown.
void UgnCreateDefConWidget(float* magnification);

// How many windows were asked for since the start (batch runs included).
int UgnDefConRequests();

// What one open window holds (for tests and diagnostics); 0 when the
// widget is no open deformation and contour window.
typedef struct {
  int seg_on[5];       // deformation displays shown
  float magfac;        // displacement magnification
  int con_code;        // contour kind 0-3
  int resp_code;       // response contoured, -1 for none
  int cur_chk;         // current entry of the "Response value" list
  int seg_valid;       // the contour segment holds the current settings
  int con_shown;       // the contour segment is switched on
  int use_range;       // 1: the user's range, 0: automatic
  float resp_range[2]; // range in use
  int num_resp_chks, num_mp_chks, num_gp_chks, num_ly_chks;
  uint32_t mask_mp_chk[4], mask_gp_chk[4], mask_ly_chk[4];
  int has_attribute;   // the "Attribute" pulldown was added
} UgnDefConView;
int UgnDefConState(Widget window, UgnDefConView* view);
// The names of an Attribute list (0 materials, 1 geometric properties,
// 2 layers) as the pulldown shows them, and the entry's flag; null or -1
// past the end.
const char* UgnDefConAttrName(Widget window, int list, int entry);
int UgnDefConAttrFlag(Widget window, int list, int entry);
