// Flaws from template records. A caller may install crk_lib_create_flaw_hook
// in place of the insertion; every record given is kept in
// crk_lib_flaws_given.
#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_lib.h"

int (*crk_lib_create_flaw_hook)(const _ArbCrackInfo* info) = nullptr;
std::vector<_ArbCrackInfo> crk_lib_flaws_given;

int crk_lib_CreateFlaw(const _ArbCrackInfo* info) {
  if (info == nullptr) return 0;
  crk_lib_flaws_given.push_back(*info);
  if (crk_lib_create_flaw_hook != nullptr) return crk_lib_create_flaw_hook(info);
  return crk_lib_CreateFlawFromRecord(info);
}
