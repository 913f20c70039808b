// Flaws from templates: refused until the templates are built; the records
// handed over are kept for the callers' tests.
#include <cstdio>

#include "CrkObj/crk_lib.h"

int (*crk_lib_create_flaw_hook)(const _ArbCrackInfo* info) = nullptr;
std::vector<_ArbCrackInfo> crk_lib_flaws_given;

int crk_lib_CreateFlaw(const _ArbCrackInfo* info) {
  if (info == nullptr) return 0;
  crk_lib_flaws_given.push_back(*info);
  if (crk_lib_create_flaw_hook != nullptr) return crk_lib_create_flaw_hook(info);
  std::printf("crk_lib_CreateFlaw: flaw templates are not built yet\n");
  return 0;
}
