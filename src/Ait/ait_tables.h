#pragma once
// Internals of the table build shared by the build, the counts and the
// face node numbering.
#include "Ait/Ait.h"

// Selects the mesh model as the current model for the lifetime of the
// guard and restores the previously current model afterwards.
class AitMeshModelGuard {
 public:
  AitMeshModelGuard();
  ~AitMeshModelGuard();
  AitMeshModelGuard(const AitMeshModelGuard&) = delete;
  AitMeshModelGuard& operator=(const AitMeshModelGuard&) = delete;
};
