#pragma once
// Blocks from the C library's allocator, for the few structures that live
// outside the program heap (argument lists, directory file lists). Both end
// the program with a message when memory runs out; neither returns null.
#include <cstddef>

void* utl_c_realloc(void* address, std::size_t size);
char* utl_c_strdup(const char* text);
