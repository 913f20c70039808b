#pragma once
// Building blocks of the static menu records of the model-editing pages:
// commands with the common interrupt hooks, options, and adapters that
// turn an application function over a typed record into the untyped form
// the command interpreter calls.
#include "Col/col.h"
#include "Men/uik.h"
#include "Ugn/ugn_hooks.h"

// A command record without help text.
inline UikCommand gbl_menu_cmd(const char* print_name, CmdApplFunc f, unsigned num_prms = 0,
                               const ColRec* prms = nullptr) {
  return {Command, num_prms, f, SetupIntrpts, CancelIntrpts, print_name, nullptr, prms};
}
// An option without help text.
inline UikOption gbl_menu_opt(UikObject binding, const char* label, OptAvailPred avail = nullptr,
                              const char* const* popups = nullptr) {
  return {binding, avail, label, nullptr, popups};
}
// A page hook calling F (its result is not used by the interpreter).
template <auto F>
void gbl_menu_hook(void**) {
  F();
}
// Application functions: F of no parameter, of one typed record, of two.
template <auto F>
void gbl_menu_call() {
  F();
}
template <typename T, auto F>
void gbl_menu_on(void* record) {
  F(static_cast<T*>(record));
}
template <typename T, typename U, auto F>
void gbl_menu_on2(void* a, void* b) {
  F(static_cast<T*>(a), static_cast<U*>(b));
}
