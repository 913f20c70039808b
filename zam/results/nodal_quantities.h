// Nodal field quantities of the domain: prescribed displacements,
// tractions and potentials, the single-valued nodal displacement after a
// solution, the range report, the contraction of per-slot kernel blocks with
// the nodal values and the stress recovery at the nodes of an element.
//
// Elements, slots and nodes are numbered from 1.
#pragma once

// Copy three components into the element's traction or displacement at the
// slot; a bad element or slot is counted and changes nothing (returns 0).
int cd_define_traction(int element, int slot, const double* t);
int cd_define_displacement(int element, int slot, const double* u);

// Potential `value` at every slot of every element, active or not.
void cd_fix_phi(double value);
// Potential phi0 + scale (x . direction) at the nodes and the flux
// scale (normal . direction) of the element's centre normal.
void cd_linear_phi_field(double phi0, double scale, const double* direction);

// Replaces the displacement of every use of a node by the average over its
// uses (over its crack uses only when crack_only is set and there are some)
// and prints the largest componentwise change. Tractions stay per use.
void cd_average_nodal_u(int crack_only);

// Prints the componentwise minima and maxima of the displacements and
// tractions with the elements where they are first reached.
void cd_dump_dof_range();
void update_min_max(double value, int element, double& min, int& min_element, double& max,
                    int& max_element);

// sum (3 x 3 by columns) = sum over slots k and components c of
// p(c,k) D(c,k) - u(c,k) S(c,k), the blocks nine values each at 9 (c + 3k).
void cd_dijkpk_sijkuk(int element, const double* D, const double* S, double* sum);
// sum(i) = sum over slots k of flux(k) G(i,k) - phi(k) H(i,k), at i + 3k.
void cd_del_gp_hu(int element, const double* G, const double* H, double* sum);

// Stress tensor at every node of the element from its displacements,
// tractions and potentials, with the region's constants: count receives
// the node count, xyz 3 values per node, stresses 9 per node (the tractions
// on the three coordinate planes, one after another).
void cd_nodal_stress(int element, int region, int& count, double* xyz, double* stresses);
