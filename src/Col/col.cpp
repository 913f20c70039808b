/*
 * Runs pick collectors as a tree of instances. ColInterp copies a template, ties a bookkeeping
 * entry to the copy and starts its prompt and set-up; the value comes back through
 * ColInterpContin, which delivers it to the client. A value that arrives while the set-up is still
 * running is parked in the instance, and ColFinish delivers it later. Teardown is either
 * ColInterpDestroy, which works through a subtree from the bottom up, or ColInterpDisarm, which
 * aborts at the deepest active collector and reports that collector's answer.
 */
#include "Col/col.h"

#include <cstring>

#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

// The command interpreter's quit callback (module Men).
void UikCmdQuit(void* data);

int collector_status = 0;

namespace {

// The array grows in steps of five, so the sixth child raises num_alloc from 5 to 10. Both
// counters are shorts.
void AddChild(ColDynEntry* parent, ColObj child) {
  if (parent->num_children == parent->num_alloc) {
    parent->num_alloc = static_cast<short>(parent->num_alloc ? parent->num_alloc + 5 : 5);
    parent->children = static_cast<Collector*>(
        utl_realloc(parent->children, parent->num_alloc * sizeof(Collector)));
  }
  parent->children[parent->num_children++] = child;
}

// Releases the instance, its entry and its children array (not the children).
void FreeInstance(ColObj col) {
  ColDynEntry* e = ColEntry(col);
  if (e) {
    if (e->children) utl_free(e->children);  // none until a first child
    utl_free(e);
  }
  // The instance is a byte copy of its template, so the prompt and help strings still belong to
  // the template and are left alone.
  utl_free(col);
}

// The deepest collector reached from col through active collectors.
ColObj FindLowestActiveCol(ColObj col) {
  // Each level follows its first active child. An inactive col is returned as it is, so the result
  // can be a collector that has already delivered.
  for (;;) {
    ColDynEntry* e = ColEntry(col);
    if (!e->active) return col;
    ColObj next = nullptr;
    for (int i = 0; i < e->num_children && !next; i++)
      if (ColEntry(e->children[i])->active) next = e->children[i];
    if (!next) return col;
    col = next;
  }
}

const char* Text(const char* s) { return s ? s : ""; }

// Takes the prompt down and shows the value; the instance stops collecting.
ColClosure Deliver(ColObj col, void* value) {
  ColDynEntry* e = ColEntry(col);
  col->argument = value;
  if (col->off_prompt) col->off_prompt(col->prompt_string, &col->prompt_data);
  if (col->echo) col->echo(col->argument, &col->echo_data);
  e->active = 0;
  // Returned by value, so that the callers need neither the entry nor the instance once the client
  // runs.
  return e->client_closure;
}

}  // namespace

// Works for collectors, fixed records and dynamic records alike because each of them starts with
// its ColType.
ColType ColGetType(ColObj col) { return *reinterpret_cast<const ColType*>(col); }

void* ColFixedValue(ColObj col) {
  if (ColGetType(col) != FixedValue) return nullptr;
  return reinterpret_cast<ColFixedRec*>(col)->value;
}

int ColActive(ColObj col) {
  const ColDynEntry* e = ColEntry(col);
  return e && e->active ? 1 : 0;
}

ColObj ColInterp(ColObj prototype, ColObj parent, ColClosureFunc continuation, void* con_data,
                 const char* dyn_prompt) {
  auto* col = static_cast<ColObj>(utl_malloc(sizeof(ColObjRec)));
  std::memcpy(col, prototype, sizeof(ColObjRec));
  col->arg_data = nullptr;
  col->argument = nullptr;

  auto* e = static_cast<ColDynEntry*>(utl_malloc(sizeof(ColDynEntry)));
  std::memset(e, 0, sizeof(ColDynEntry));
  e->collector = col;
  e->client_closure = ColClosure{continuation, con_data};
  e->interp_closure = ColClosure{ColInterpContin, col};
  e->active = 1;
  col->interp_private = e;
  e->parent = parent;
  // Linked before the prompt and the set-up run, so a walk down from the parent already finds this
  // instance while its hooks execute.
  if (parent) AddChild(ColEntry(parent), col);

  uikglobal.gbl_message(UIK_MSG_CLEAR, "");
  if (col->prompt) {
    col->prompt(col->prompt_string, &col->prompt_data, dyn_prompt);
  } else {
    if (dyn_prompt) uikglobal.gbl_message(UIK_MSG_INFO, dyn_prompt);
    if (col->prompt_string) uikglobal.gbl_message(UIK_MSG_INFO, col->prompt_string);
  }

  // Has to precede the set-up, which may change it to 0 or -1; setting it afterwards would wipe
  // out that answer.
  collector_status = 1;
  if (col->setup_func) {
    e->in_setup = 1;
    col->setup_func(col->col_contin, &e->interp_closure, &col->arg_data, col);
    e->in_setup = 0;
  }
  return col;
}

void ColInterpContin(void* collected_data, void* closure_data, ColObj) {
  auto* col = static_cast<ColObj>(closure_data);
  ColDynEntry* e = ColEntry(col);
  if (!e->active) return;
  if (e->in_setup) {
    // The starter has not got the instance yet: keep the value and let it
    // finish the collector when ColInterp has returned.
    col->argument = collected_data;
    e->ready = 1;
    collector_status = 0;
    return;
  }
  ColClosure client = Deliver(col, collected_data);
  if (client.func) client.func(col->argument, client.data, col);
}

void ColDeliver(ColObj col, void* value) { ColInterpContin(value, col, col); }

void ColFinish(ColObj col) {
  ColDynEntry* e = ColEntry(col);
  if (!e->active) return;
  // A value parked during the set-up is delivered as it stands and col_contin is skipped;
  // otherwise col_contin builds the value from arg_data.
  if (e->ready) {
    e->ready = 0;
    ColClosure client = Deliver(col, col->argument);
    if (client.func) client.func(col->argument, client.data, col);
    return;
  }
  if (col->col_contin) col->col_contin(col->arg_data);
}

void ColQuit(ColObj col) {
  // The command owns the outermost collector of the chain.
  while (ColEntry(col)->parent) col = ColEntry(col)->parent;
  // The data given with an outermost collector's continuation goes to the quit callback, so its
  // starter must pass what UikCmdQuit expects.
  UikCmdQuit(ColEntry(col)->client_closure.data);
}

void ColInterpDestroy(ColObj col, ColObj col_save) {
  if (!col) return;
  ColDynEntry* e = ColEntry(col);
  // Collectors are destroyed in start order, each after its sub-collectors;
  // an explicit stack keeps deep chains off the call stack.
  struct Item {
    ColObj col;
    int next;
  };
  Item* stack = static_cast<Item*>(utl_malloc(sizeof(Item) * 8));
  int cap = 8, top = 0;
  stack[top++] = Item{col, 0};
  while (top > 0) {
    // This reference points into stack and dangles after the realloc below, so the child is read
    // and next advanced before that.
    Item& it = stack[top - 1];
    e = ColEntry(it.col);
    if (it.next < e->num_children) {
      ColObj child = e->children[it.next++];
      if (top == cap) {
        cap *= 2;
        stack = static_cast<Item*>(utl_realloc(stack, sizeof(Item) * cap));
      }
      stack[top++] = Item{child, 0};
      continue;
    }
    ColObj c = it.col;
    top--;
    if (c == col_save) {
      // Its children are gone; the collector itself stays.
      if (e->children) utl_free(e->children);
      e->children = nullptr;
      e->num_children = e->num_alloc = 0;
      continue;
    }
    if (c->destroy) c->destroy(c->argument, c->arg_data);
    // active is 0 only after a delivery, and an instance aborted earlier has shown no echo to take
    // down.
    if (!e->active && c->off_echo) c->off_echo(c->argument, &c->echo_data);
    FreeInstance(c);
  }
  utl_free(stack);
}

int ColInterpDisarm(ColObj root) {
  if (!root) return 0;
  if (root->off_prompt) root->off_prompt(root->prompt_string, &root->prompt_data);
  // low outlives the rest because its disarm answer is the return value. With root, A and B active
  // in one chain, low is B: the loop destroys A but spares B, then root goes, then B.
  ColObj low = FindLowestActiveCol(root);
  ColDynEntry* re = ColEntry(root);
  for (int i = 0; i < re->num_children; i++) ColInterpDestroy(re->children[i], low);
  if (root != low) {
    if (root->disarm) root->disarm(root->argument, root->arg_data);
    FreeInstance(root);
  }
  int result = low->disarm ? (low->disarm(low->argument, low->arg_data) ? 1 : 0) : 0;
  FreeInstance(low);
  return result;
}

void ColInterpHelp(ColObj col, FILE* stream) {
  if (!col || !stream) return;
  // The deepest (last started) sub-collector first, then each ancestor.
  int depth = 0;
  for (ColObj c = col; ColEntry(c) && ColEntry(c)->num_children > 0;
       c = ColEntry(c)->children[ColEntry(c)->num_children - 1])
    depth++;
  // Children have no stored level, so each pass walks down again from col: a depth of 2 prints
  // levels 2, 1 and 0.
  for (int level = depth; level >= 0; level--) {
    ColObj c = col;
    for (int i = 0; i < level; i++) c = ColEntry(c)->children[ColEntry(c)->num_children - 1];
    if (level < depth)
      std::fprintf(stream, "\nWhich was called by the %s\n\n", Text(c->print_name));
    else
      std::fprintf(stream, "\nYour are in the %s\n\n", Text(c->print_name));
    std::fprintf(stream, "%s", Text(c->help_text));
  }
}
