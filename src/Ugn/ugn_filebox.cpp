// The blocking file choosers.
#include "Ugn/ugn_filebox.h"

#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

std::optional<std::string> next_name;  // set by a test: the next answer
bool next_set = false;
std::deque<std::optional<std::string>> queued;  // answers after the next one
std::string last_ext, last_default;

char* heap_copy(const std::string& s) {
  auto* copy = static_cast<char*>(utl_malloc(unsigned(s.size() + 1)));
  std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

char* choose(const char* ext, const char* def_name, const char* title) {
  last_ext = ext ? ext : "";
  last_default = def_name ? def_name : "";
  if (next_set || !queued.empty()) {
    std::optional<std::string> name;
    if (next_set) {
      next_set = false;
      name = std::move(next_name);
      next_name.reset();
    } else {
      name = std::move(queued.front());
      queued.pop_front();
    }
    return name ? heap_copy(*name) : nullptr;
  }
  if (batch_run) return nullptr;
  std::string prompt = title;
  if (ext != nullptr && *ext != '\0') prompt += std::string(" (.") + ext + ")";
  std::string answer;
  if (!UgnBlockingTextDialog(prompt.c_str(), last_default.c_str(), &answer) || answer.empty())
    return nullptr;
  return heap_copy(answer);
}

}  // namespace

char* BlockingFileBox(const char* ext) { return choose(ext, nullptr, "Choose a file to read"); }

char* BlockingFileBoxOutput(const char* ext, const char* def_name) {
  return choose(ext, def_name, "Choose a file name to write");
}

void UgnSetFileBoxName(const char* name) {
  next_set = true;
  if (name)
    next_name = name;
  else
    next_name.reset();
}

void UgnQueueFileBoxName(const char* name) {
  if (name)
    queued.emplace_back(std::string(name));
  else
    queued.emplace_back(std::nullopt);
}

void UgnClearFileBoxNames() {
  next_set = false;
  next_name.reset();
  queued.clear();
}

const char* UgnFileBoxLastExt() { return last_ext.c_str(); }
const char* UgnFileBoxLastDefault() { return last_default.c_str(); }
