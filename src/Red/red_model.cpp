// The level models: ring head, current model, model stack and query level,
// and the hooks through which the topology reaches the layers above it.
#include "Err/err.h"
#include "Red/red.h"
#include "Utl/utl_mem.h"

// Keeps one model of a ring current and lets callers switch between models by level. A model's
// level comes from the red_sas_model hook, so red_setmodel finds its target by asking that hook
// about each ring member in turn, and then moves curqlev to the same level. The stack holds levels
// rather than pointers, and a pop selects its model by searching the ring again. The hooks start
// as functions that do nothing, so calls through them work before the upper layers install theirs.
Red_head red_model_head = {nullptr};
Model* curr_model = nullptr;
Red_model_stack red_model_stack = {nullptr, 0, 0};
unsigned curqlev = 0;

namespace {

Attr_ptr no_instance(Desc_type, void*) { return nullptr; }
void no_delete(Desc_type, Attr_ptr) {}
int no_model_accessor(int, Attr_ptr) { return GEN_MODEL; }
int no_dispatcher(int, intptr_t, intptr_t) { return 0; }
intptr_t no_accessor(int, Attr_ptr, void*) { return 0; }

}  // namespace

Att_instance_fn att_instance = no_instance;
Att_delete_fn att_delete = no_delete;
Red_model_accessor red_sas_model = no_model_accessor;
Red_state_dispatcher red_kalvcurr = no_dispatcher;
Red_sas_accessor red_sas_region = no_accessor;
Red_sas_accessor red_sas_face = no_accessor;
Red_sas_accessor red_sas_vertex = no_accessor;
Red_sas_accessor red_sas_vertexuse = no_accessor;

int red_model_level(Model* m) {
  return m != nullptr ? red_sas_model(CHK_MODEL_TYPE, m->a_ptr) : GEN_MODEL;
}

void red_setmodel(M_sub_type type) {
  if (red_model_head.model == nullptr) {
    err_assert_error(ERR_WARNING, "NOT_INITIALIZED", nullptr, ERR_NO_PARAM);
    return;
  }
  if (curr_model != nullptr && red_model_level(curr_model) == type) return;
  Model* first = static_cast<Model*>(red_g_b(FIRST, MODEL));
  Model* m = first;
  // One round of the ring at most; when no level matches, curr_model and curqlev keep their
  // values.
  do {
    if (red_model_level(m) == type) {
      curr_model = m;
      red_set_qlevel(static_cast<unsigned>(type));
      return;
    }
    m = static_cast<Model*>(red_g_b(NEXT, MODEL));
  } while (m != nullptr && m != first);
  err_assert_error(ERR_WARNING, "NO_SM_MODEL", nullptr, ERR_NO_PARAM);
}

void red_getcurrmodel(Model** m) { *m = curr_model; }

int red_i_emptydb() { return curr_model == nullptr ? 1 : 0; }

void red_setup_model(Model* m) {
  red_model_head.model = m;
  curr_model = m;
}

void red_reset_model() {
  red_model_head.model = nullptr;
  curr_model = nullptr;
}

void redPushModel() {
  Red_model_stack& st = red_model_stack;
  if (st.stack_size == 0) {
    st.stack_size = 4;
    st.model_stack = static_cast<M_sub_type*>(utl_calloc(4, sizeof(M_sub_type)));
    st.stack_ptr = 0;
  } else if (st.stack_ptr == st.stack_size) {
    st.stack_size *= 2;
    st.model_stack = static_cast<M_sub_type*>(
        utl_realloc(st.model_stack, static_cast<unsigned>(st.stack_size * sizeof(M_sub_type))));
  }
  // With no current model this stores GEN_MODEL, the level red_model_level gives for null.
  st.model_stack[st.stack_ptr++] = static_cast<M_sub_type>(red_model_level(curr_model));
}

void redPopModel() {
  Red_model_stack& st = red_model_stack;
  if (st.stack_ptr == 0) return;
  --st.stack_ptr;
  red_setmodel(st.model_stack[st.stack_ptr]);
}

void red_set_qlevel(unsigned curr_level) {
  // Valid levels run from 0 to NumQLevs - 1; a refused one leaves curqlev unchanged.
  if (curr_level >= NumQLevs) {
    err_assert_error(ERR_TERMINAL, "BAD_QUERY_LEVEL", nullptr, ERR_NO_PARAM);
    return;
  }
  curqlev = curr_level;
}
