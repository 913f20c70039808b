// Singular parts of the kernels Pik, Vik and Sijk for a field point on the
// current element, by integrals over a tent of flat triangles that closes
// the element. The entry routines of near_field.h add these results.
#pragma once

// Pik tent, 9 values per node. region_side is the side of the element
// (1 or 2) the collocating region lies on: without the free term the
// element then gives the limit from outside that region.
void ce_oriented_piks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int free_term, int tent_mode, int mode2,
                                     int region_side = 1);
// Vik tent, 9 values per node.
void ce_oriented_viks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int unused, int tent_mode);
// Dkij and Skij tents, 27 values per node each.
void ce_oriented_tent_integrals(const double* uvx, const double* direction, double* Dijk,
                                double* Sijk);

// The tent vector for a field point at natural coordinates uvx: in mode 1
// the approach turned to the side of the element normal and scaled by the
// element size, in any other mode the approach itself. The apex of the
// Pik and Vik tents lies at the point of uvx minus this vector.
void tent_vector_from_approach_vector(const double* uvx, const double* approach, double* tent,
                                      int mode);
// Sums T (3 x 3) of the integrals of Pik, or of Vik with Dkij, over the tent
// faces; with skip set the faces of edges whose line holds uvx are left out.
void ce_pik_tent_integrals(const double* uvx, const double* x, const double* approach,
                           const double* tent, int skip, double* T);
void ce_vik_tent_integrals(const double* uvx, const double* x, const double* approach,
                           const double* tent, int skip, double* T);
// The Sijk tent in global axes, 27 values per node each: the tent sums TD
// and TS, the free-term stresses LD and LS of the linear field, and the unit
// normal at the point of uvx.
void ce_tent_integrals(const double* uvx, double* TD, double* TS, double* LD, double* LS,
                       double* normal);

// Linear fields at a boundary point, in the frame of the point (x3 along the
// normal). A gradient g has 9 values, du_i/dx_l at i + 3l.
// Pm (3 x 9): the traction on the plane of unit normal m of a gradient.
void cd_form_plmn(const double* m, double* Pm);
// B (9 x 3): the gradient per unit nodal displacement component of a node
// with tangential shape derivatives dN1, dN2, traction free.
void form_bmnk(double kappa, double dN1, double dN2, double* B);
// For every node a of the Taylor table (columns N, dN/dx1, dN/dx2 of
// leading dimension ld): U_a and P_a (3 x 3, 9 per node), the traction on
// the plane m per unit nodal displacement or traction component.
void cd_pbc_traction_conversion(const double* m, const double* table, int ld, int nnodes,
                                double* U, double* P);
// uD_a = Dsum U_a and pD_a = Dsum P_a, Dsum 9 x 3 (27 values, ij + 9k); 27 per node.
void cd_pbcdijk_coffs(const double* m, const double* table, int ld, int nnodes,
                      const double* Dsum, double* uD, double* pD);
// uS_a = M B_a and pS_a = M C_a with M(ij, k + 3l) = sum over the face
// vertices b of S_b(i, j, k) y_b,l (the vertices in the point's frame).
void cd_bcysijk_coffs(const double* table, int ld, int nnodes, const double* vertices,
                      int nvertices, const double* S, double* uS, double* pS);
// LD (a)(i, j, k): the stress s_ij of a unit traction component k of node a;
// LS: minus the stress of a unit displacement component k. 27 per node.
void cd_linear_sigmaijk(const double* table, int ld, int nnodes, double* LD, double* LS);
