#pragma once
// The 197-node ring template that the M-integral kernels take, built around a
// straight crack front along z in the crack-front frame (x ahead of the front
// in the crack plane, y the face normal), with nodal values from any field.
//
// Corner planes z = 0, L, 2L hold front nodes 0, 72, 144; middle planes
// z = L/2, 3L/2 hold 53 and 125. Rays j = 0..8 at theta = -pi + j pi/4 (ray 0
// the lower face at exactly -pi, ray 4 ahead, ray 6 along +y, ray 8 the upper
// face at exactly +pi). Corner plane with front node P: P+1+6j at r1/4 (the
// quarter point), P+2+6j at r1, P+3+6j at (r1 + r2)/2, P+4+6j at r2; arc
// nodes P+5+6j at r1 and P+6+6j at r2 halfway between rays j and j+1. Middle
// plane with front node M: M+1+2j at r1 and M+2+2j at r2 on ray j.

namespace kt {

constexpr int kTemplateNodes = 197;

struct RingTemplate {
  double r[kTemplateNodes];
  double theta[kTemplateNodes];
  double coords[kTemplateNodes][3];  // (r cos theta, r sin theta, z)
};

void ring_template(double L, double r1, double r2, RingTemplate* t);

// disp[n] = field(r, theta, z) of node n.
template <class Field>
void ring_field(const RingTemplate& t, Field field,
                double disp[kTemplateNodes][3]) {
  for (int n = 0; n < kTemplateNodes; ++n)
    field(t.r[n], t.theta[n], t.coords[n][2], disp[n]);
}

// The isotropic Williams field (williams_field.h) at every node.
void ring_williams(const RingTemplate& t, double E, double nu, const double K[3],
                   double disp[kTemplateNodes][3]);

// Moves the template into global axes: x_global = R x + shift, with the
// displacements turned by R as well. The columns of R are the local axes in
// global coordinates.
void ring_to_global(const double R[3][3], const double shift[3],
                    double coords[kTemplateNodes][3],
                    double disp[kTemplateNodes][3]);

}  // namespace kt
