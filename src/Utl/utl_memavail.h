#pragma once
// How much memory the program can still take.
#include <string>

// Bytes of memory the process can take now without driving the machine
// into swapping or its own control group into the out-of-memory killer:
// the kernel's estimate of available memory (else the free pages), and no
// more than the room left under every memory limit of the process's control
// group and the groups above it (version 2 and version 1), its file cache
// counted as room. -1 when nothing is known.
long long utl_memory_available();

// The same, with every file read under root (an empty root is the machine's
// own file system).
long long utl_memory_available_in(const std::string& root);
