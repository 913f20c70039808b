// The entity parsers, transforms and releases of the IGES reader, and the
// reader's table of them.
#include "qem/Iges/igesparse.h"

#include <cstring>

#include "qem/Iges/igesalloc.h"

using namespace iges_detail;

namespace {

// Computes r * p + t row by row. Every row reads all of p, so out must not overlap it: a write to
// out[0] would spoil rows 1 and 2.
void Apply(const IgesTransMatrixDataRec* m, const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = m->r[i][0] * p[0] + m->r[i][1] * p[1] + m->r[i][2] * p[2] + m->t[i];
}

}  // namespace

// All handlers here share this signature and pattern: a cursor over the parameter text is read
// strictly in file order, then the directory index and pointer are stored. They return 1 even when
// the entity was refused; IgesEntityRefused carries that. This one leaves flag and t1 to t3 to
// IgesCircArcTrans.
int IgesCircArcHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                       IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesCircArcDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->z = IgesNextReal(&c);
  for (double* p : {r->p1, r->p2, r->p3}) {
    p[0] = IgesNextReal(&c);
    p[1] = IgesNextReal(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

// Classifies the arc by the angle from the start radius to the end radius, then maps three points
// to model space. With centre (0,0) and start (1,0), end (0,1) has cross 1 and flag 0, and end
// (0,-1) has cross -1 and flag 1. When cross is 0, dot decides: end (1,0) gives 2, end (-1,0)
// gives 180.
void IgesCircArcTrans(void* record, const IgesTransMatrixDataRec* m) {
  auto* r = static_cast<IgesCircArcDataRec*>(record);
  const double wsx = r->p2[0] - r->p1[0], wsy = r->p2[1] - r->p1[1];
  const double wex = r->p3[0] - r->p1[0], wey = r->p3[1] - r->p1[1];
  const double cross = wsx * wey - wsy * wex;
  const double dot = wsx * wex + wsy * wey;
  if (cross > 0)
    r->flag = 0;
  else if (cross < 0)
    r->flag = 1;
  else
    r->flag = dot >= 0 ? 2 : 180;
  const double c[3] = {r->p1[0], r->p1[1], r->z};
  const double s[3] = {r->p2[0], r->p2[1], r->z};
  const double e[3] = {r->p3[0], r->p3[1], r->z};
  Apply(m, c, r->t1);
  Apply(m, s, r->t2);
  Apply(m, e, r->t3);
  if (r->flag == 2 || r->flag == 180) {
    // The end point does not fix the circle's plane: a quarter turn on.
    const double q[3] = {r->p1[0] - wsy, r->p1[1] + wsx, r->z};
    // The start radius turned by 90 degrees: centre (0,0) and start (3,0) give (0,3). It replaces
    // the end point stored above, so for flags 2 and 180 t3 is not the arc's end.
    Apply(m, q, r->t3);
  }
}

int IgesCompCrvHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                       IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesCompCrvDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // The second argument is the least number of parameters each counted item needs. A negative
  // result means there is no usable count, and then neither field is written, so the record must
  // arrive with entities null if it is to be released.
  int n = IgesNextCount(&c, 1, "curve count");
  if (n >= 0) {
    r->num_entities = n;
    r->entities = NewArray<int>(n);
    for (int i = 0; i < n; ++i) r->entities[i] = IgesNextPtr(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

// Clears the pointer after the release, so that a repeated call does not release the same block
// twice.
void IgesCompCrvFree(void* record) {
  auto* r = static_cast<IgesCompCrvDataRec*>(record);
  Release(r->entities);
  r->entities = nullptr;
}

int IgesPlaneHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                     IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesPlaneDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->a = IgesNextReal(&c);
  r->b = IgesNextReal(&c);
  r->c = IgesNextReal(&c);
  r->d = IgesNextReal(&c);
  // Taken from the directory entry, not from the parameters, so it does not advance the cursor
  // between d and boundary.
  r->form = fd->entity_dir[index].form_number;
  r->boundary = IgesNextPtr(&c);
  r->x = IgesNextReal(&c);
  r->y = IgesNextReal(&c);
  r->z = IgesNextReal(&c);
  r->size = IgesNextReal(&c);
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

int IgesLineHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                    IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesLineDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  for (double& v : r->p1) v = IgesNextReal(&c);
  for (double& v : r->p2) v = IgesNextReal(&c);
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

int IgesPointHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                     IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesPointDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->x = IgesNextReal(&c);
  r->y = IgesNextReal(&c);
  r->z = IgesNextReal(&c);
  // Read as a plain integer, without the directory lookup that IgesNextPtr fields go through.
  r->pointer = IgesNextInt(&c);
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

// line and curve are kept as directory indices; the entities they name need not have been read
// yet.
int IgesSurfRevHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                       IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesSurfRevDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->line = IgesNextPtr(&c);
  r->curve = IgesNextPtr(&c);
  r->start = IgesNextReal(&c);
  r->finish = IgesNextReal(&c);
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

// Stores the transform instead of applying it, as the record has only indices of its axis and
// curve and no coordinates to move.
void IgesSurfRevTrans(void* record, const IgesTransMatrixDataRec* m) {
  auto* r = static_cast<IgesSurfRevDataRec*>(record);
  std::memcpy(r->r, m->r, sizeof r->r);
  std::memcpy(r->t, m->t, sizeof r->t);
}

int IgesTransMatrixHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                           IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesTransMatrixDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // Each row is three rotation values followed by its translation, so t[0] is the fourth parameter
  // and not the tenth.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r->r[i][j] = IgesNextReal(&c);
    r->t[i] = IgesNextReal(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  // Stored under the directory pointer, and only when complete, so a refused matrix is not made
  // available to other entities.
  if (!IgesEntityRefused()) IgesTransStore(pointer, r);
  return 1;
}

int IgesBSplCrvHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                       IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesBSplCrvDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->form = fd->entity_dir[index].form_number;
  // Upper index K and degree M: K + 1 weights and points (4 parameters each)
  // and K + M + 2 knots.
  r->k = IgesNextCount(&c, 5, "upper index");
  r->m = IgesNextCount(&c, 1, "degree");
  // Checked before anything is sized from k and m. The bound m <= k keeps the order, m + 1, within
  // the k + 1 control points. A refusal already raised is left as it is.
  if (!IgesEntityRefused()) {
    if (r->k < 1)
      IgesRefuse("B-spline upper index below 1");
    else if (r->m < 1 || r->m > r->k)
      IgesRefuse("B-spline degree outside 1 to its upper index");
  }
  r->planar_flag = IgesNextInt(&c);
  r->closed_flag = IgesNextInt(&c);
  r->rational_flag = IgesNextInt(&c);
  r->periodic_flag = IgesNextInt(&c);
  // Tested again, since the checks above may just have refused the curve. A cubic with k = 3 and m
  // = 3 has 8 knots and 4 points. The file gives all knots, then all weights, then points as x, y,
  // z triples, so the loops cannot be merged or swapped.
  if (!IgesEntityRefused()) {
    const int nk = r->k + r->m + 2, np = r->k + 1;
    r->T = NewArray<double>(nk);
    r->W = NewArray<double>(np);
    r->X = NewArray<double>(np);
    r->Y = NewArray<double>(np);
    r->Z = NewArray<double>(np);
    for (int i = 0; i < nk; ++i) r->T[i] = IgesNextReal(&c);
    for (int i = 0; i < np; ++i) r->W[i] = IgesNextReal(&c);
    for (int i = 0; i < np; ++i) {
      r->X[i] = IgesNextReal(&c);
      r->Y[i] = IgesNextReal(&c);
      r->Z[i] = IgesNextReal(&c);
    }
    r->v_0 = IgesNextReal(&c);
    r->v_1 = IgesNextReal(&c);
    r->xn = IgesNextReal(&c);
    r->yn = IgesNextReal(&c);
    r->zn = IgesNextReal(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

// Walks the addresses of the pointers, so each member itself is cleared and not a copy.
void IgesBSplCrvFree(void* record) {
  auto* r = static_cast<IgesBSplCrvDataRec*>(record);
  for (double** a : {&r->T, &r->W, &r->X, &r->Y, &r->Z}) {
    Release(*a);
    *a = nullptr;
  }
}

int IgesCrvOnParamSurfHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                              IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesCrvOnParamSurfDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->creation_type = IgesNextInt(&c);
  r->surface = IgesNextPtr(&c);
  r->param_curve = IgesNextPtr(&c);
  r->curve = IgesNextPtr(&c);
  r->preferred_rep = IgesNextInt(&c);
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

int IgesTrimParamSurfHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                             IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesTrimParamSurfDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->surface = IgesNextPtr(&c);
  r->out_bound_flag = IgesNextInt(&c);
  r->num_in_bound = IgesNextCount(&c, 1, "inner boundary count");
  if (!IgesEntityRefused()) {
    // One slot more than the inner count: bounds[0] is the outer boundary and 1 to num_in_bound
    // are the inner ones. Two inner boundaries make three slots, hence the <= in the loop. Slot 0
    // is read whatever out_bound_flag says.
    r->bounds = NewArray<int>(r->num_in_bound + 1);
    for (int i = 0; i <= r->num_in_bound; ++i) r->bounds[i] = IgesNextPtr(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesTrimParamSurfFree(void* record) {
  auto* r = static_cast<IgesTrimParamSurfDataRec*>(record);
  Release(r->bounds);
  r->bounds = nullptr;
}

int IgesVertexHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                      IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesVertexDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // Three parameters per vertex. Zero is accepted and differs from a refusal, which is negative
  // and leaves the count and arrays unwritten.
  int n = IgesNextCount(&c, 3, "vertex count");
  if (n >= 0) {
    r->num_vert = n;
    r->X = NewArray<double>(n);
    r->Y = NewArray<double>(n);
    r->Z = NewArray<double>(n);
    for (int i = 0; i < n; ++i) {
      r->X[i] = IgesNextReal(&c);
      r->Y[i] = IgesNextReal(&c);
      r->Z[i] = IgesNextReal(&c);
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesVertexFree(void* record) {
  auto* r = static_cast<IgesVertexDataRec*>(record);
  for (double** a : {&r->X, &r->Y, &r->Z}) {
    Release(*a);
    *a = nullptr;
  }
}

// Handlers write through a void pointer, so the compiler cannot see an overrun elsewhere. Only
// these two records are checked here; another one that grows large needs its own check.
static_assert(sizeof(IgesBSplCrvDataRec) <= 1024 && sizeof(IgesSurfRevDataRec) <= 1024,
              "records fit the reader's record buffer");
