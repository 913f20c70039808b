// Displacements and stresses at listed points of the interior from a solved
// domain ("cd_dump_disp_at_points", "cd_dump_stress_at_points"): the
// boundary integral identity of the region holding each point, integrated
// element by element with the solver's kernels and its near-field rules,
//   u_i(x)      = sum over the region's elements of w (U_ik t_k - P_ik u_k)
//   sigma_ij(x) = sum over the region's elements of w (D_kij t_k - S_kij u_k)
// with w the element's orientation for the region. The same sums of -P_ik
// give the free term of x, the identity inside the region, a half on its
// smooth boundary and zero outside: a point is taken in the region whose
// free term is near the identity, and a point on a boundary or outside every
// region is reported and counted as an error.
#pragma once
#include <string>
#include <vector>

enum PointQuantity { POINT_DISPLACEMENTS = 1, POINT_STRESSES = 2 };

struct PointRequest {
  PointQuantity quantity;
  std::vector<double> xyz;  // three per point
  std::string file;         // where the answers go
};

// Requests in the order the command files gave them.
extern std::vector<PointRequest> point_requests;

// Largest number of points one request may list.
constexpr int max_request_points = 1000000;

// Where a point lies among the regions.
struct PointValue {
  int region;     // the region holding it, 0 when none
  int boundary;   // the region on whose boundary it lies, 0 when none
  double u[3];    // displacement
  double s[9];    // stress tensor by columns
};

// The values of the domain's stored solution at the points (three doubles
// each), with stresses when `stresses` is set. Needs the physical region
// constants installed in the region table (not the scaled ones of a solve).
std::vector<PointValue> cd_point_values(const std::vector<double>& xyz, bool stresses);

// Answers every request into its file. A point on a boundary or outside
// every region is named and counted as an error; then no file of that
// request is written. Returns false when an answer is missing or a file
// could not be written.
bool cd_answer_point_requests();
