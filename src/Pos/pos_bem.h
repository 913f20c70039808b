#pragma once
#include <map>
#include <set>
#include <utility>

#include "Red/red.h"

// Values derived from boundary-element results: principal stresses, strain
// energy density, maximum shear and von Mises stress of a stress state
// (xx, yy, zz, xy, xz, yz), the positions of the solver's response codes
// in the stored values, and the normal tractions and crack-opening
// displacements derived from the stored responses.

// A response code and its value position.
struct posRespIndex {
  int resp_code;
  int index;
};
// The boundary-element solver's positions: 1, 2, 3 and 7, 8, 9 at 0, 1, 2;
// 20-25 at 3-8; 30-32 at 9-11; 45-47 at 12-14; 40 at 15; 90 at 16; 100,
// 101, 102, 105 at 17-20.
extern const posRespIndex posBEMRespIndex[];
extern const int posBEMRespIndexCount;
// The position of a code in posBEMRespIndex, -1 when absent.
int pos_BEMRespPosition(int resp_code);

// Principal stresses in ascending order.
void pos_PrincipalStress(const float s[6], float p[3]);
void pos_StrainEnergyDensity(const float s[6], const float* E, const float* nu, float* sed);
void pos_TauMax(const float p[3], float* tau);
void pos_vonMisesStress(const float s[6], float* vm);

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
// "COD" of every element node of a crack face with a mate: the opening of
// the crack there (the displacement of the node less that of the mate's
// node at the same place, along the element normal); 0 elsewhere.
void pos_ComputeCOD();
