#pragma once
// The program's allocator. Every block handed out is zeroed and the result
// is never null: when no memory can be had the program ends with a message.
#include <cstddef>

void* utl_malloc(unsigned size);
void* utl_calloc(unsigned n, unsigned size);
void* utl_realloc(void* address, unsigned size);
void utl_free(void* address);
