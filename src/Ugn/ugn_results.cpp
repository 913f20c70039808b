// The blocking scroll list and the result windows.
#include "Ugn/ugn_results.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"

namespace {

bool answer_set = false;
int answer = -1;
int shown = 0;
// Holds copies of the names, so they can still be read back after the caller's array is gone.
std::vector<std::string> last_names;

// Pages of eight names; the ninth key shows the next page.
int choose(const std::vector<std::string>& names) {
  // With 20 names the pages start at 0, 8 and 16, and pick 3 on the second page returns 8 + 3 =
  // 11. Exactly 8 names fit one page without the extra key.
  const size_t page = 8;
  for (size_t first = 0; first < names.size();) {
    std::vector<std::string> choices(names.begin() + long(first),
                                     names.begin() + long(std::min(names.size(), first + page)));
    const bool more = first + page < names.size();
    if (more) choices.push_back("more ...");
    const int pick = UgnBlockingChoiceDialog({"Choose one:"}, choices);
    if (pick < 0) return -1;
    if (more && pick == int(page)) {
      first += page;
      continue;
    }
    return int(first) + pick;
  }
  // Reached only for an empty list, which opens no dialog.
  return -1;
}

}  // namespace

int BlockingScrollList(const char* const* names, int num) {
  last_names.clear();
  for (int i = 0; i < num; ++i) last_names.emplace_back(names[i] ? names[i] : "");
  // Tested before batch_run so that a preset answer also works in a batch run. It serves one list,
  // and an index past the end becomes -1.
  if (answer_set) {
    answer_set = false;
    ++shown;
    return answer < num ? answer : -1;
  }
  if (batch_run) return -1;
  ++shown;
  return choose(last_names);
}

void UgnSetScrollListAnswer(int index) {
  answer_set = true;
  answer = index;
}

int UgnScrollListCount() { return shown; }
int UgnScrollListLastSize() { return int(last_names.size()); }
// The pointer holds until the next BlockingScrollList, which clears the names.
const char* UgnScrollListLastName(int index) {
  return index >= 0 && index < int(last_names.size()) ? last_names[size_t(index)].c_str()
                                                      : nullptr;
}
