#pragma once
// Array helpers of the entity parsers: arrays on the program heap, sized
// by counts the reader has checked against the file.
#include "Utl/utl_mem.h"
#include "qem/Iges/igesread.h"

namespace iges_detail {

template <typename T>
T* NewArray(int n) {
  return static_cast<T*>(utl_calloc(static_cast<unsigned>(n > 0 ? n : 1), sizeof(T)));
}

inline void Release(void* p) {
  if (p) utl_free(p);
}

// Rows of a two-dimensional array, each of cols elements.
template <typename T>
T** NewRows(int rows, int cols) {
  T** a = NewArray<T*>(rows);
  for (int i = 0; i < rows; ++i) a[i] = NewArray<T>(cols);
  return a;
}

template <typename T>
void ReleaseRows(T**& a, int rows) {
  if (!a) return;
  for (int i = 0; i < rows; ++i) Release(a[i]);
  Release(a);
  a = nullptr;
}

inline IgesParamCursor Cursor(FILE* fp, char* line, int* pos, char pd, char rd, IgesFileData fd) {
  return IgesParamCursor{fp, line, pos, pd, rd, fd};
}

}  // namespace iges_detail
