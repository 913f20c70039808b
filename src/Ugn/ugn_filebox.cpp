// The blocking file chooser's least layer.
#include "Ugn/ugn_filebox.h"

#include <cstring>
#include <optional>
#include <string>

#include "Utl/utl_mem.h"

namespace {
std::optional<std::string> next_name;
}  // namespace

char* BlockingFileBox() {
  if (!next_name) return nullptr;
  std::string name = std::move(*next_name);
  next_name.reset();
  auto* copy = static_cast<char*>(utl_malloc(unsigned(name.size() + 1)));
  std::memcpy(copy, name.c_str(), name.size() + 1);
  return copy;
}

void UgnSetFileBoxName(const char* name) {
  if (name)
    next_name = name;
  else
    next_name.reset();
}
