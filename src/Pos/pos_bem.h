#pragma once
#include <map>
#include <set>
#include <utility>

#include "Att/mrp.h"
#include "Pos/resp_codes.h"
#include "Red/red.h"

// Values derived from results: principal stresses, strain energy density,
// maximum shear and von Mises stress of a stress state (xx, yy, zz, xy,
// xz, yz), fibre stresses of shells, and the normal tractions and
// crack-opening displacements derived from stored boundary-element
// responses.

// Principal stresses in ascending order.
void pos_PrincipalStress(const float s[6], float p[3]);
void pos_StrainEnergyDensity(const float s[6], const float* E, const float* nu, float* sed);
void pos_TauMax(const float p[3], float* tau);
void pos_vonMisesStress(const float s[6], float* vm);
void pos_DispSum(const float dsp[3], float* usum);

// The roots of the cubic x^3 + p0 x^2 + p1 x + p2 in ascending order; 1
// when the middle root met the tolerance (or came in closed form), else 0.
// Rounding that makes a discriminant slightly negative counts as 0.
int PosCubPolRoots(const double p[3], double x[3], const double* tol);
// The eigenvalues, ascending, of the symmetric tensor (xx, yy, zz, xy, xz,
// yz); the answer of PosCubPolRoots.
int PosEigenValues(const double s[6], double e[3]);

// Principal stresses in descending order with unit directions: the first
// cofactor row of S - p I (the longer of the other rows when it vanishes);
// directions left undefined by repeated values complete an orthonormal
// frame. The last argument is not used.
void pos_PStressDir(const float s[6], float p[3], float e1[3], float e2[3], float e3[3], int* nde);

// Top and bottom fibre stresses (uu top, uu bottom, vv top, vv bottom) of
// a shell of thickness t and eccentricity e from the resultants Nuu, Nvv,
// Nuv, Muu, Mvv; pos_TopBottomStress takes t and e of an analysis
// element (output untouched when its properties are not available).
void pos_FibreStress(float t, float e, const float fval[5], float pstr[4]);
void pos_TopBottomStress(int el, const float* fval, float pstr[4]);

// The largest layer count over the geometry faces (0 without any).
int pos_MaxLayersInModel();

// The domains on the two sides of element e as seen from the normal of
// the given corner nodes (right-hand rule): side 1 the region the normal
// points out of, side 2 the region it points into (0 the exterior). The
// side of each geometry face is found once (a point off the face tested
// against its region) and kept while the object lives. A face of a crack,
// with the material on both sides, takes its sides from the mesh face's use in
// the region's shell: the material lies behind that use's normal, the
// mate face across the opening in front of it.
class PosElemSides {
 public:
  PosElemSides();
  void sides(int e, const int* corners, int n_corners, int* side1, int* side2);

 private:
  int domain_of_geo(Region* g);
  std::map<Face*, std::pair<int, int>> faces_;  // domains on the normal's +/- side
  std::map<Region*, int> domains_;              // geometry region -> domain
  std::set<Face*> crack_faces_;                 // faces of cracks
  bool numbered_ = false;
};

// "TRACT_NORM" of every element node: its tractions (as they act on the
// material) dotted with the element normal pointing out of the material
// on the outer boundary.
void pos_ComputeNormalTraction();
// "COD" of every element node: the crack opening there
// (pos_InterpCrkDispl); 0 off the crack faces.
void pos_ComputeCOD();
// The crack opening at pt of element elem (index indx of the result
// mesh): the displacement of the side 2 face less that of the side 1 face
// along the side 1 face's normal, both interpolated at pt; on a symmetry
// side twice the side 1 face's motion away from the plane. 0 for an
// element on no crack face or without responses.
void pos_InterpCrkDispl(elcElemInfo elem, int indx, const float pt[3], float* cod);
