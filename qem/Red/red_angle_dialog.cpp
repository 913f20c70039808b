// The feature-angle dialog of the key-feature search, apart from the
// topology (the toolkit's headers name a type as the topology does).
#include <cstring>

#include "qem/Dgb/qemdgb.h"

int red_ask_feature_angle(float* degrees) {
  char label[80];
  std::strcpy(label, "geometric angle");
  DgbTolerance tol = {label, *degrees};
  if (!DgbBlockingtolerance(&tol)) return 0;
  *degrees = tol.tol_value;
  return 1;
}
