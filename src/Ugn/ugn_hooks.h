#pragma once
// The page and interrupt hooks every menu record names, declared without
// the X headers (model code names them in its static records).
#include "Men/uik.h"

// Page hooks (realize and destroy of every page).
void MenuRealize(char** strings, unsigned char* avail, void** realize_data,
                 UikOptCallback action_routine, void* data, int sub_opt_flag,
                 const char* const* const* sub_opt_list, int build);
void MenuDestroy(void** realize_data);

// Interrupt hooks of every command.
void SetupIntrpts(UikIntrptCallback rubout_func, UikIntrptCallback quit_func,
                  UikIntrptCallback help_func, void* client_data, void** intrpt_data);
void CancelIntrpts(void** intrpt_data);
