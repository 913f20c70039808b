#include "Col/col.h"

#include <cstring>

#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

// The command interpreter's quit callback (module Men).
void UikCmdQuit(void* data);

int collector_status = 0;

namespace {

void AddChild(ColObj parent, ColObj child) {
  if (parent->num_children == parent->num_alloc) {
    parent->num_alloc = parent->num_alloc ? parent->num_alloc + 5 : 5;
    parent->children = static_cast<ColObj*>(
        utl_realloc(parent->children, parent->num_alloc * sizeof(ColObj)));
  }
  parent->children[parent->num_children++] = child;
}

// Releases the instance's own storage (not its children).
void FreeInstance(ColObj col) {
  utl_free(col->children);
  utl_free(col);
}

// The deepest collector reached from col through active collectors.
ColObj FindLowestActiveCol(ColObj col) {
  while (col->active) {
    ColObj next = nullptr;
    for (int i = 0; i < col->num_children && !next; i++)
      if (col->children[i]->active) next = col->children[i];
    if (!next) break;
    col = next;
  }
  return col;
}

const char* Text(const char* s) { return s ? s : ""; }

}  // namespace

ColType ColGetType(ColObj col) { return col->type; }

void* ColFixedValue(ColObj col) {
  return col->type == FixedValue ? col->fixed_value : nullptr;
}

ColObj ColInterp(ColObj prototype, ColObj parent, ColContinFunc continuation,
                 void* con_data, const char* dyn_prompt) {
  ColObj col = static_cast<ColObj>(utl_malloc(sizeof(ColObjRec)));
  std::memcpy(col, prototype, sizeof(ColObjRec));
  col->arg_data = nullptr;
  col->argument = nullptr;
  col->continuation = continuation;
  col->con_data = con_data;
  col->parent = parent;
  col->children = nullptr;
  col->num_children = 0;
  col->num_alloc = 0;
  col->active = 1;
  col->ready = 0;
  if (parent) AddChild(parent, col);

  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  if (dyn_prompt) uikglobal.gbl_message(UIK_MSG_INFO, dyn_prompt);
  if (col->prompt_string) uikglobal.gbl_message(UIK_MSG_INFO, col->prompt_string);

  collector_status = 1;
  if (col->setup_func) {
    col->in_setup = 1;
    col->setup_func(col);
    col->in_setup = 0;
  }
  return col;
}

void ColDeliver(ColObj col, void* value) {
  if (!col->active) return;
  if (col->in_setup) {
    // The starter has not got the instance yet: keep the value and let it
    // finish the collector when ColInterp returns.
    col->argument = value;
    col->ready = 1;
    collector_status = 0;
    return;
  }
  col->argument = value;
  col->active = 0;
  if (col->continuation) col->continuation(value, col->con_data);
}

void ColFinish(ColObj col) {
  if (!col->active) return;
  if (col->col_contin && !col->ready) {
    col->col_contin(col);
    return;
  }
  ColDeliver(col, col->argument);
}

void ColQuit(ColObj col) {
  // The command owns the outermost collector of the chain.
  while (col->parent) col = col->parent;
  UikCmdQuit(col->con_data);
}

void ColInterpDestroy(ColObj col, ColObj col_save) {
  if (!col) return;
  for (int i = 0; i < col->num_children; i++) ColInterpDestroy(col->children[i], col_save);
  if (col == col_save) {
    utl_free(col->children);
    col->children = nullptr;
    col->num_children = col->num_alloc = 0;
    return;
  }
  if (col->destroy) col->destroy(col);
  FreeInstance(col);
}

int ColInterpDisarm(ColObj root) {
  if (!root) return 0;
  ColObj low = FindLowestActiveCol(root);
  for (int i = 0; i < root->num_children; i++) ColInterpDestroy(root->children[i], low);
  if (root != low) {
    if (root->disarm) root->disarm(root);
    FreeInstance(root);
  }
  int result = low->disarm ? (low->disarm(low) ? 1 : 0) : 0;
  FreeInstance(low);
  return result;
}

void ColInterpHelp(ColObj col, FILE* stream) {
  if (!col || !stream) return;
  if (col->num_children > 0) {
    ColInterpHelp(col->children[col->num_children - 1], stream);
    std::fprintf(stream, "\nWhich was called by the %s\n\n", Text(col->print_name));
  } else {
    std::fprintf(stream, "\nYour are in the %s\n\n", Text(col->print_name));
  }
  std::fprintf(stream, "%s", Text(col->help_text));
}
