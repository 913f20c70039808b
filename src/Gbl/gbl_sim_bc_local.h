#pragma once
// The four boundary-condition tables as the attach, show and delete
// commands see them: the store's calls, the active entry and the
// attachment lists of the entities of the kind.
#include <string>
#include <vector>

#include "Gbl/gbl_sim_local.h"
#include "Sas/sas.h"

namespace gbl_sim_local {

struct BcTable {
  const char* word;  // "model", "face", "edge", "vertex"
  const char* Word;  // "Model", ...
  int ref_kind;      // the kind of gas_ReferenceBCName
  const char* stem;  // of the proposed names
  int* cur;          // the active entry
  void (*num)(int* num);
  void (*num_at)(int position, int* num);
  char* (*name)(int num);
  int (*layers)(int num);
  void (*create)(const char* name, int layers, int* num);
  void (*erase)(int num);
  Sas_accessor acc;             // the attachment lists
  Sas_word (*block)(void* entity);  // an entity's attribute block
  std::vector<void*> (*entities)();  // every geometry-level entity of the kind
};

extern const BcTable model_table;
extern const BcTable face_table;
extern const BcTable edge_table;
extern const BcTable vert_table;

int bc_count(const BcTable& t);
// The entry at a 1-based list position; -1 outside the table.
int bc_at(const BcTable& t, int position);
// The entry's name cut to 31 characters (empty when none).
std::string bc_name(const BcTable& t, int num);
NameList bc_names(const BcTable& t);
// How often the entity's list holds the entry.
int bc_held(const BcTable& t, void* entity, int bc);
// Removes the entry from every entity's list.
void bc_detach_all(const BcTable& t, int bc);

}  // namespace gbl_sim_local
