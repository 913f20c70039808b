#pragma once
// Mesh-response records in query form for the element-library and query
// tests and the point-location benchmark: the indexing the response-set
// table does (node positions in the connectivity, element boxes, tol, the
// k-d tree), and structured meshes of a box with node values of a field.
#include <functional>

#include "Att/mrp.h"

namespace qform {

// Node value j at (x, y, z).
using Field = std::function<double(double x, double y, double z, int j)>;

// A zeroed record of nn nodes and ne elements (connectivity arrays of
// their node counts still to be set) with nfvn values per node and nfve
// values per element node; freed by mrpFreeRep.
elcHandle* make(int nn, int ne, int nfvn, int nfve);
// Element i: number, type and node numbers (file form).
void set_element(elcHandle* m, int i, int num, int type, std::initializer_list<int> nodes);

// File form to query form: node numbers hashed to positions, connectivity
// by positions, element boxes, and tol = 0.1 x the smallest box diagonal
// unless tol is already set.
void index(elcHandle* m);
// The k-d tree of the element boxes (four per leaf).
void build_tree(elcHandle* m);

// k x k x k cells of size h from the origin, each one B8 or B20 element
// (types 9, 10) or six T4 or T10 elements (types 18, 19), numbered from 1;
// nodes numbered from 1. Every node not on the outer boundary is moved at
// random by up to jitter x h in each direction (linear types only). nfvn
// node values of field; real_resp 1 everywhere. In query form with tree.
elcHandle* grid(int k, double h, int type, int nfvn, const Field& field, double jitter = 0,
                unsigned seed = 1);

}  // namespace qform
