// The list collectors. The list runs inside the set-up, so these collectors
// never wait for the user: a choice finishes them at once, a cancel quits the
// command.
#include "Col/col_list.h"

#include "Col/col_work.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_loads.h"
#include "Utl/utl_mem.h"

namespace {

// The working state of each of the five (ColMPListData, ColGPListData,
// ColFbcListData, ColEbcListData and ColVbcListData are this record).
struct ColListData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  int list_item;      // 1-based position chosen, 0 for cancel
  ColObj parent_col;  // the instance, handed on with the value
  int* result;        // the delivered value, freed by Destroy
};

void Prompt(const char* prompt_string, void** prompt_data, const char* dyn_prompt) {
  ColShowPrompts(prompt_string, prompt_data, dyn_prompt);
}
void OffPrompt(const char* prompt_string, void** prompt_data) {
  ColNoOffPrompt(prompt_string, prompt_data);
}
// The geometric property collector's prompt hooks go by names of their own.
void ProGPt(const char* prompt_string, void** prompt_data, const char* dyn_prompt) {
  ColShowPrompts(prompt_string, prompt_data, dyn_prompt);
}
void OffProGPt(const char* prompt_string, void** prompt_data) {
  ColNoOffPrompt(prompt_string, prompt_data);
}
void Echo(void*, void**) {}
void OffEcho(void*, void**) {}

// Shows the list (it blocks until the user chooses or cancels) and tells the
// command interpreter to finish at once or to quit.
template <int (*List)()>
void SetupFunc(ColContinFunc contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* d = static_cast<ColListData*>(utl_malloc(sizeof(ColListData)));
  *d = ColListData{contin, closure, 0, instance, nullptr};
  *arg_data = d;
  d->list_item = List();
  if (d->list_item < 0) d->list_item = 0;
  collector_status = d->list_item > 0 ? 0 : -1;
}

void ContinFunc(void* arg_data) {
  auto* d = static_cast<ColListData*>(arg_data);
  if (!d->result) d->result = static_cast<int*>(utl_malloc(sizeof(int)));
  *d->result = d->list_item;
  d->client_contin->func(d->result, d->client_contin->data, d->parent_col);
}

// Disarm and Destroy free the working state with the value it made (never a
// value handed over from outside).
using ListState = ColPlainState<ColListData>;

constexpr ColObjRec ListCollector(ColSetupFunc setup, const char* prompt_string,
                                  const char* print_name, const char* help_text,
                                  ColPrompt prompt = Prompt,
                                  ColOffPrompt off_prompt = OffPrompt) {
  return ColObjRec{CollectOnce, prompt,     off_prompt, prompt_string, nullptr, Echo,
                   OffEcho,     nullptr,    setup,      ContinFunc,    nullptr, nullptr,
                   ListState::Disarm, ListState::Destroy, nullptr, print_name, help_text};
}

}  // namespace

ColObjRec ColMPList = ListCollector(
    SetupFunc<MPList>, "Specify Material Set.", "A Material Collector",
    "The Material Collector allows you to select a Material Set\nfrom the list of available "
    "materials.");
ColObjRec ColGPList = ListCollector(
    SetupFunc<GPList>, "Specify Geometric Property Set.", "A Geometric Property Collector",
    "The Geometric Property Collector allows you to select a \nGeometric Property set from the "
    "list of available properties.",
    ProGPt, OffProGPt);
ColObjRec ColFbcList = ListCollector(
    SetupFunc<BCFaceList>, "Specify Face BC Set.", "A Face BC Collector",
    "The Face BC Collector allows you to select a Face BC Set\nfrom the list of available Face "
    "BCs.");
ColObjRec ColEbcList = ListCollector(
    SetupFunc<BCEdgeList>, "Specify Edge BC Set.", "A Edge BC Collector",
    "The Edge BC Collector allows you to select a Edge BC Set\nfrom the list of available Edge "
    "BCs.");
ColObjRec ColVbcList = ListCollector(
    SetupFunc<BCVertList>, "Specify Vertex BC Set.", "A Vertex BC Collector",
    "The Vertex BC Collector allows you to select a Vertex BC Set\nfrom the list of available "
    "Vertex BCs.");
