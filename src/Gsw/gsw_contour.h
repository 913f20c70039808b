#pragma once
// Response contours of the analysis model in a result window: one patch
// per element that passes the filter (its nodes with the response value
// at each), cut into colour bands by the contour fill. Elements of more
// than eight nodes are left out (a patch holds eight).
#include <cstdint>

#include "Ctr/ctr_contour.h"

// Contours of response code resp_code on the elements, displaced by
// mag_fac times the node displacements when deformed. smooth takes at each
// node the mean over the elements about it; use_range 1 keeps resp_range,
// 0 fills it with the smallest and largest value. A missing coordinate or
// response draws nothing and leaves the range; so does an automatic range
// over no element.
void gsw_Contour(Widget w, int smooth, int use_range, float resp_range[2], int resp_code,
                 int deformed, const float* mag_fac, const uint32_t mp_chk[4],
                 const uint32_t gp_chk[4], const uint32_t ly_chk[4]);
void gsw_ContourUndeformMesh(Widget w, int smooth, int use_range, float resp_range[2],
                             int resp_code, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                             const uint32_t ly_chk[4]);
void gsw_ContourDeformMesh(Widget w, int smooth, int use_range, float resp_range[2],
                           int resp_code, const float* mag_factor, const uint32_t mp_chk[4],
                           const uint32_t gp_chk[4], const uint32_t ly_chk[4]);

// The value of the response code at node nd of element el (at position
// el_nd of its connectivity); 0 when the element node has no such value.
float ComputePatchValue(int resp_code, int el, int nd, int el_nd);
// The mean of ComputePatchValue over the elements about the node (for
// shell analyses only those on the element's own branch); 0 for other
// analysis types or when the elements cannot be listed.
float ComputeAvgPatchValue(int resp_code, int el, int nd);
// The smallest and largest value of the patches (none: range unchanged).
void BoundsOfPatchList(const ConPatch* patches, int num_patches, float range[2]);

// Fills one patch from element e: node positions (displaced by factor
// times the displacement when deformed) and values. 0 when the element
// has more than eight nodes, -1 when a coordinate or response is missing,
// else 1.
int gsw_ElementPatch(int e, int smooth, int resp_code, int deformed, float factor, ConPatch* patch);
