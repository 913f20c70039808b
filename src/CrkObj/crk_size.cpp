// The crack's area and volume from its main-side mesh faces, and the front
// points with their bases turned toward the crack surface.
#include <cstdio>

#include "CrkObj/crk_local.h"

ODC_METHOD(crk_m_setCrackArea) {
  crk_3d(self)->area = Crk_CrackSize(self, 0);
  return 1;
}
ODC_METHOD(crk_m_setCrackVolume) {
  crk_3d(self)->volume = Crk_CrackSize(self, 1);
  return 1;
}
ODC_METHOD(crk_m_getSubVolumePts) {
  std::printf("error getting crack surface vector");
  return 0;
}
