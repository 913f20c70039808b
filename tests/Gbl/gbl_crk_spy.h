#pragma once
// A spy on a crack object: the object's class is replaced by a subclass
// that records every message of a fixed list and answers it from the
// test's table, or passes it on to the object's own class.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Odcp/odc.h"

namespace kt {

using CrkArgs = std::array<OdcArg, 5>;
using CrkAnswer = std::function<OdcReturnVal(const CrkArgs&)>;

struct CrkSpy {
  std::map<std::string, CrkAnswer> answers;
  std::vector<std::pair<std::string, CrkArgs>> calls;
  int count(const std::string& msg) const;
  // The arguments of the last such message (null when none was sent).
  const CrkArgs* last(const std::string& msg) const;
};

// Spies on crk until crk_unspy_all (which puts every class back).
CrkSpy& crk_spy(OdcObject crk);
void crk_unspy_all();

template <class T>
T* crk_ptr(OdcArg a) {
  return reinterpret_cast<T*>(a);
}

}  // namespace kt
