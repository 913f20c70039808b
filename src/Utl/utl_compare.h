#pragma once
// The ascending comparison of two ints for qsort: -1, 0 or 1. Shared by
// every sort of node and vertex numbers (mesh hashes, translators).
int CompareKey(const void* a, const void* b);
