#pragma once
// Checks PostScript written by the program with a real interpreter.
#include <string>

namespace kt {

// Ghostscript runs the file safely to a null device; true when it reports
// no error. *log gets its output either way.
bool ghostscript_accepts(const std::string& path, std::string* log = nullptr);

}  // namespace kt
