// The crack's area and volume and the front points turned toward the crack
// surface need the crack-face geometry and openings, which this build does
// not carry yet: they answer 0.
#include <cstdio>

#include "CrkObj/crk_local.h"
#include "Utl/utl_echo.h"

ODC_METHOD(crk_m_setCrackArea) {
  utl_echo("ThreeDCrk:%s -> not available in this build.\n", msg);
  return 0;
}
ODC_METHOD(crk_m_setCrackVolume) {
  utl_echo("ThreeDCrk:%s -> not available in this build.\n", msg);
  return 0;
}
ODC_METHOD(crk_m_getSubVolumePts) {
  std::printf("error getting crack surface vector");
  std::fflush(stdout);
  return 0;
}
