// Parsers and releases of the spline entities: parametric spline curve
// (112) and surface (114), rational B-spline surface (128).
#include "qem/Iges/igesalloc.h"
#include "qem/Iges/igesparse.h"

using namespace iges_detail;

// Returns 1 even when the entity is refused. A refusal is recorded through IgesRefuse and seen
// through IgesEntityRefused, so the return value says nothing about success. The reads must stay
// in file order, because each IgesNext call consumes one parameter.
int IgesParamSplCrvHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                           IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesParamSplCrvDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->spline_type = IgesNextInt(&c);
  r->continuity_deg = IgesNextInt(&c);
  r->dimensions = IgesNextInt(&c);
  // N segments: N + 1 breakpoints and N + 1 groups of twelve coefficients.
  const int n = IgesNextCount(&c, 13, "segment count");
  // A negative n means the entity was refused, and the arrays then stay as the caller left them.
  // With n = 2 the loops below read 3 breakpoints and 3 * 12 coefficients, 39 parameters in all.
  if (n >= 0) {
    r->n = n;
    r->t = NewArray<double>(n + 1);
    for (int k = 0; k < 4; ++k) {
      r->x[k] = NewArray<double>(n + 1);
      r->y[k] = NewArray<double>(n + 1);
      r->z[k] = NewArray<double>(n + 1);
    }
    for (int i = 0; i <= n; ++i) r->t[i] = IgesNextReal(&c);
    // A group holds four x, then four y, then four z values, so a[k][i] is coefficient k of
    // segment i; i = n is the terminal group.
    for (int i = 0; i <= n; ++i) {
      for (double** a : {r->x, r->y, r->z})
        for (int k = 0; k < 4; ++k) a[k][i] = IgesNextReal(&c);
    }
    // Anything after the terminal values is not used.
    IgesSkipRest(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesParamSplCrvFree(void* record) {
  auto* r = static_cast<IgesParamSplCrvDataRec*>(record);
  Release(r->t);
  r->t = nullptr;
  for (int k = 0; k < 4; ++k) {
    // Looping over addresses clears the record's own pointers rather than copies of them.
    for (double** a : {&r->x[k], &r->y[k], &r->z[k]}) {
      Release(*a);
      *a = nullptr;
    }
  }
}

int IgesParamSplSurfHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                            IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesParamSplSurfDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->spline_type = IgesNextInt(&c);
  r->patch_type = IgesNextInt(&c);
  const int m = IgesNextCount(&c, 1, "u segment count");
  const int n = IgesNextCount(&c, 1, "v segment count");
  // 48 coefficients per patch, 48 dropped per row and per row again.
  if (m >= 0 && n >= 0 &&
      IgesFits(&c, (static_cast<long long>(m) + 1) * (static_cast<long long>(n) + 1) * 48,
               "patch count")) {
    // Two counts that pass alone can still have a product too large, so the product was checked in
    // 64 bits before any allocation. For m = 2 and n = 3 it is 3 * 4 * 48 = 576 coefficients.
    r->m = m;
    r->n = n;
    r->tu = NewArray<double>(m + 1);
    r->tv = NewArray<double>(n + 1);
    for (int k = 0; k < 16; ++k) {
      r->x[k] = NewRows<double>(m + 1, n + 1);
      r->y[k] = NewRows<double>(m + 1, n + 1);
      r->z[k] = NewRows<double>(m + 1, n + 1);
    }
    for (int i = 0; i <= m; ++i) r->tu[i] = IgesNextReal(&c);
    for (int j = 0; j <= n; ++j) r->tv[j] = IgesNextReal(&c);
    // Row by row, each row ending with the set of its terminal column, the
    // last row the terminal one; what follows is not used.
    for (int i = 0; i <= m && !IgesEntityRefused(); ++i) {
      // Refusal is tested once per row. A row already begun runs to its end with reads that return
      // 0.
      for (int j = 0; j <= n; ++j) {
        for (double*** a : {r->x, r->y, r->z})
          for (int k = 0; k < 16; ++k) a[k][i][j] = IgesNextReal(&c);
      }
    }
    IgesSkipRest(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesParamSplSurfFree(void* record) {
  auto* r = static_cast<IgesParamSplSurfDataRec*>(record);
  Release(r->tu);
  Release(r->tv);
  r->tu = r->tv = nullptr;
  for (int k = 0; k < 16; ++k) {
    // The grids have m + 1 rows, so r->m must still hold the value they were allocated with.
    ReleaseRows(r->x[k], r->m + 1);
    ReleaseRows(r->y[k], r->m + 1);
    ReleaseRows(r->z[k], r->m + 1);
  }
}

int IgesBSplSurfHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                        IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesBSplSurfDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->form = fd->entity_dir[index].form_number;
  const int k1 = IgesNextCount(&c, 1, "u upper index");
  const int k2 = IgesNextCount(&c, 1, "v upper index");
  const int m1 = IgesNextCount(&c, 1, "u degree");
  const int m2 = IgesNextCount(&c, 1, "v degree");
  // After a failed read the counts may be -1, so the ranges are tested only when all four were
  // read.
  if (!IgesEntityRefused()) {
    if (k1 < 1 || k2 < 1)
      IgesRefuse("B-spline upper index below 1");
    else if (m1 < 1 || m1 > k1 || m2 < 1 || m2 > k2)
      IgesRefuse("B-spline degree outside 1 to its upper index");
  }
  r->prop1 = IgesNextInt(&c);
  r->prop2 = IgesNextInt(&c);
  r->prop3 = IgesNextInt(&c);
  r->prop4 = IgesNextInt(&c);
  r->prop5 = IgesNextInt(&c);
  // IgesFits also returns false for an entity already refused, so a count of -1 or a bad degree
  // does not reach the allocations. The factor 4 is one weight and three coordinates per control
  // point.
  if (IgesFits(&c, (static_cast<long long>(k1) + 1) * (static_cast<long long>(k2) + 1) * 4,
               "control net")) {
    r->k1 = k1;
    r->k2 = k2;
    r->m1 = m1;
    r->m2 = m2;
    // Knots number upper index + degree + 2: an upper index of 3 with degree 3 gives 8.
    const int ns = k1 + m1 + 2, nt = k2 + m2 + 2;
    r->S = NewArray<double>(ns);
    r->T = NewArray<double>(nt);
    r->W = NewRows<double>(k2 + 1, k1 + 1);
    r->X = NewRows<double>(k2 + 1, k1 + 1);
    r->Y = NewRows<double>(k2 + 1, k1 + 1);
    r->Z = NewRows<double>(k2 + 1, k1 + 1);
    for (int i = 0; i < ns; ++i) r->S[i] = IgesNextReal(&c);
    for (int i = 0; i < nt; ++i) r->T[i] = IgesNextReal(&c);
    // The file lists all weights before the first point, with the u index running fastest. The
    // grids are therefore indexed [v][u].
    for (int i = 0; i <= k2; ++i)
      for (int j = 0; j <= k1; ++j) r->W[i][j] = IgesNextReal(&c);
    for (int i = 0; i <= k2; ++i) {
      for (int j = 0; j <= k1; ++j) {
        r->X[i][j] = IgesNextReal(&c);
        r->Y[i][j] = IgesNextReal(&c);
        r->Z[i][j] = IgesNextReal(&c);
      }
    }
    r->u_0 = IgesNextReal(&c);
    r->u_1 = IgesNextReal(&c);
    r->v_0 = IgesNextReal(&c);
    r->v_1 = IgesNextReal(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesBSplSurfFree(void* record) {
  auto* r = static_cast<IgesBSplSurfDataRec*>(record);
  Release(r->S);
  Release(r->T);
  r->S = r->T = nullptr;
  // The row count comes from k2, the v direction, not from k1.
  for (double*** a : {&r->W, &r->X, &r->Y, &r->Z}) ReleaseRows(*a, r->k2 + 1);
}
