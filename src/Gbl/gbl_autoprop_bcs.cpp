// Crack-face boundary conditions after growth: the grown faces of a crack
// get the condition of its first loaded face.
#include <cstdio>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"
#include "Odcp/odc.h"
#include "Sas/sas.h"
#include "Utl/lst.h"

namespace {

// Copies the list into a vector so callers can loop over plain faces. lstRETRIEVE hands back the
// address of a stored element, and that element is itself a Face*, hence the double pointer.
std::vector<Face*> faces_of(lstHandle list) {
  std::vector<Face*> out;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, p, &x);
    out.push_back(*static_cast<Face**>(x));
  }
  return out;
}

int first_bc(Face* f) { return static_cast<int>(sas_geo_face(GET_BC, sas_w(f->a_ptr), 0)); }

}  // namespace

int gbl_auto_DuplicateFaceBC(lstHandle faces, Face* holder, int bc) {
  for (Face* f : faces_of(faces)) {
    if (f == holder) continue;
    if (sas_geo_face(ADD_BC, sas_w(f->a_ptr), bc) == 0)
      std::printf("Cannot attach more than 6 bc's to a face\n");
  }
  return 1;
}

int gbl_auto_ApplyBCs() {
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(Face*));
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    FillMainFaceLST(crk, GEO, list);
    for (Face* f : faces_of(list)) {
      // A value of -1 moves the search on. With first conditions -1, 4 and 7, the second face is
      // the source and 4 is added to the other two.
      const int bc = first_bc(f);
      if (bc == -1) continue;
      gbl_auto_DuplicateFaceBC(list, f, bc);
      break;
    }
    // The same list serves the next crack, which must not inherit these faces.
    lstCLEAR(list);
  }
  lstFREE(&list);
  return 1;
}
