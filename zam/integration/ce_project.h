// Where a space point lies relative to the current element: projection onto
// the element surface, onto a curve of the element along a straight segment
// of its natural domain and onto its edges, and the triangles with apex at
// the point that the near-field integration works on.
//
// Natural coordinates uv are (u, v); positions are 3-vectors.
#pragma once

// Position codes of a projection.
enum ProjectionCode {
  PROJ_ON_ELEMENT = 0,   // at a known point, on an edge or at a zero-distance foot
  PROJ_FOOT_OUTSIDE = 1, // zero-distance foot outside the natural domain
  PROJ_OFF_ELEMENT = 2,  // beyond an edge, above or below, or far away
  PROJ_FAILED = 3        // the Newton iteration did not converge
};

// The point of the current element chosen for p: xyz, uv, its distance, the
// position code and, where the answer is an edge point, the edge number
// (0 for a Newton foot; left alone when p is a known point).
void ce_project_to_bounded_element(const double* p, double* xyz, double* uv, double& dist,
                                   int& code, int& edge);
// Newton projection of p starting from (xyz, uv); on return xyz, uv and
// dist describe the result.
void ce_project0(const double* p, double* xyz, double* uv, double& dist, int& code);
// Projection onto the curve of the element over the segment uv_a..uv_b of the
// natural domain; s is the parameter (0 at uv_a). With clamp 0 the
// iteration may leave [0, 1].
void ce_project_to_segment(const double* p, const double* uv_a, const double* uv_b,
                           int clamp, double* xyz, double* uv, double& dist, double& s);
// The same along an edge (1-based) between its two corners.
void ce_project_to_edge(const double* p, int edge, int clamp, double* xyz, double* uv,
                        double& dist, double& s);
// The clamped edge projection nearest to p (the lower edge on ties).
void ce_nearest_edge_point(const double* p, double* xyz, double* uv, double& dist,
                           int& edge);
// 0 when uv lies in the family's natural domain within 1e-5, else 1.
void ce_evaluate_position(const double* uv, int& code);
// Moves uv into the natural domain.
void ce_adjust_uv(const double* uv_in, double* uv_out);

// Triangles with apex p over an edge, for integration in polar coordinates:
// per triangle the edge parameters s0 and s1 it spans, the height, the
// base length along the edge and the orientation sign.
// Two right triangles split at the foot of p on the edge's line:
void ce_integration_triangles(const double* p, int unused, int edge, double* s0, double* s1,
                              double* height, double* base, double* sign, int& count);
// One triangle over the whole edge:
void ce_single_triangle(const double* p, int unused, int edge, double* s0, double* s1,
                        double* height, double* base, double* sign, int& count);
