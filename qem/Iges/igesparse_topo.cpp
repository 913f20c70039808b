// Parsers and releases of the boundary-representation entities: edge list
// (504), loop (508), face (510), shell (514), manifold solid (186), and the
// attribute table definition (322).
#include <string>

#include "Utl/utl_echo.h"
#include "qem/Iges/igesalloc.h"
#include "qem/Iges/igesparse.h"

using namespace iges_detail;

namespace {

// Copies s to the heap for the record to own. std::string::copy writes no terminator, so the
// closing zero byte relies on NewArray returning zeroed memory.
char* HeapString(const std::string& s) {
  char* p = NewArray<char>(static_cast<int>(s.size()) + 1);
  s.copy(p, s.size());
  return p;
}

}  // namespace

int IgesEdgeHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                    IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesEdgeDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // Five parameters per edge: the curve, then a vertex list and an index into it for the start and
  // for the end.
  const int n = IgesNextCount(&c, 5, "edge count");
  if (n >= 0) {
    r->num_edges = n;
    for (int** a : {&r->curves, &r->start_vert_ptr, &r->start_vert_indx, &r->end_vert_ptr,
                    &r->end_vert_indx})
      *a = NewArray<int>(n);
    // The file interleaves the five values edge by edge, while the record keeps five parallel
    // arrays. Pointers become zero-based directory indices, or -1 when out of range; the vertex
    // indices are stored as read. The loop needs no refusal test, since n is already bounded and
    // reads after a refusal return 0 or -1.
    for (int i = 0; i < n; ++i) {
      r->curves[i] = IgesNextPtr(&c);
      r->start_vert_ptr[i] = IgesNextPtr(&c);
      r->start_vert_indx[i] = IgesNextInt(&c);
      r->end_vert_ptr[i] = IgesNextPtr(&c);
      r->end_vert_indx[i] = IgesNextInt(&c);
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesEdgeFree(void* record) {
  auto* r = static_cast<IgesEdgeDataRec*>(record);
  for (int** a : {&r->curves, &r->start_vert_ptr, &r->start_vert_indx, &r->end_vert_ptr,
                  &r->end_vert_indx}) {
    Release(*a);
    *a = nullptr;
  }
}

int IgesLoopHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                    IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesLoopDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // Five is the least an edge use can take: four fixed values and a curve count, which may be 0.
  const int n = IgesNextCount(&c, 5, "edge count");
  if (n >= 0) {
    r->num_edges = n;
    for (int** a : {&r->edge_type, &r->edge_ptr, &r->edge_indx, &r->orientation,
                    &r->num_space_curves})
      *a = NewArray<int>(n);
    r->isoparam_flag = NewArray<int*>(n);
    r->space_curve_ptr = NewArray<int*>(n);
    // Each pass may allocate, so the loop stops once the entity is refused. Entries not reached
    // keep their initial values.
    for (int i = 0; i < n && !IgesEntityRefused(); ++i) {
      r->edge_type[i] = IgesNextInt(&c);
      r->edge_ptr[i] = IgesNextPtr(&c);
      r->edge_indx[i] = IgesNextInt(&c);
      r->orientation[i] = IgesNextInt(&c);
      const int k = IgesNextCount(&c, 2, "parameter-space curve count");
      // The count is stored only after this test, so num_space_curves does not take the -1 of a
      // refused read.
      if (k < 0) break;
      r->num_space_curves[i] = k;
      // An edge without parameter-space curves gets no rows, and its two row pointers stay as
      // NewArray left them.
      if (k == 0) continue;
      r->isoparam_flag[i] = NewArray<int>(k);
      r->space_curve_ptr[i] = NewArray<int>(k);
      for (int j = 0; j < k; ++j) {
        r->isoparam_flag[i][j] = IgesNextInt(&c);
        r->space_curve_ptr[i][j] = IgesNextPtr(&c);
      }
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesLoopFree(void* record) {
  auto* r = static_cast<IgesLoopDataRec*>(record);
  // num_edges is the row count of both tables, so it must not change between parsing and release.
  ReleaseRows(r->isoparam_flag, r->num_edges);
  ReleaseRows(r->space_curve_ptr, r->num_edges);
  for (int** a : {&r->edge_type, &r->edge_ptr, &r->edge_indx, &r->orientation,
                  &r->num_space_curves}) {
    Release(*a);
    *a = nullptr;
  }
}

int IgesFaceHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                    IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesFaceDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->surface = IgesNextPtr(&c);
  const int n = IgesNextCount(&c, 1, "loop count");
  r->outer_loop = IgesNextInt(&c);
  // The loop count was read before outer_loop, so n can be valid while the later read has refused
  // the entity. Both conditions are needed before allocating.
  if (n >= 0 && !IgesEntityRefused()) {
    r->num_loops = n;
    r->loop_ptr = NewArray<int>(n);
    for (int i = 0; i < n; ++i) r->loop_ptr[i] = IgesNextPtr(&c);
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesFaceFree(void* record) {
  auto* r = static_cast<IgesFaceDataRec*>(record);
  Release(r->loop_ptr);
  r->loop_ptr = nullptr;
}

int IgesShellHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                     IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesShellDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  // Two parameters per face: its pointer and its orientation flag.
  const int n = IgesNextCount(&c, 2, "face count");
  if (n >= 0) {
    r->num_faces = n;
    r->face_ptr = NewArray<int>(n);
    r->orientation = NewArray<int>(n);
    for (int i = 0; i < n; ++i) {
      r->face_ptr[i] = IgesNextPtr(&c);
      r->orientation[i] = IgesNextInt(&c);
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesShellFree(void* record) {
  auto* r = static_cast<IgesShellDataRec*>(record);
  Release(r->face_ptr);
  Release(r->orientation);
  r->face_ptr = r->orientation = nullptr;
}

int IgesMsboHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                    IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesMsboDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->shell = IgesNextPtr(&c);
  r->orientation = IgesNextInt(&c);
  const int n = IgesNextCount(&c, 2, "void count");
  // Having no voids is valid. Zero and a refused count both skip this block, leaving num_voids and
  // the arrays as the caller set them.
  if (n > 0) {
    r->num_voids = n;
    r->void_ptr = NewArray<int>(n);
    r->v_orient = NewArray<int>(n);
    for (int i = 0; i < n; ++i) {
      r->void_ptr[i] = IgesNextPtr(&c);
      r->v_orient[i] = IgesNextInt(&c);
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesMsboFree(void* record) {
  auto* r = static_cast<IgesMsboDataRec*>(record);
  Release(r->void_ptr);
  Release(r->v_orient);
  r->void_ptr = r->v_orient = nullptr;
}

int IgesAttTblHandler(FILE* fp, char* line, int* pos, char pd, char rd, void* record,
                      IgesFileData fd, int index, int pointer) {
  auto* r = static_cast<IgesAttTblDataRec*>(record);
  IgesParamCursor c = Cursor(fp, line, pos, pd, rd, fd);
  r->form = fd->entity_dir[index].form_number;
  // Another form is not a refusal: no parameters are read, and the record still reaches the client
  // with its form, directory_entry and intern_num set. DoEntity skips the unread records.
  if (r->form != 1) {
    utl_echo("Only form type 1 attribute tables implemented\n");
  } else {
    r->name = HeapString(IgesNextString(&c));
    r->list_type = IgesNextInt(&c);
    // Three parameters are the least per attribute: its type, its data type and its value count.
    const int na = IgesNextCount(&c, 3, "attribute count");
    if (na >= 0) {
      r->num_attributes = na;
      r->att_type = NewArray<int>(na);
      r->att_data_type = NewArray<int>(na);
      r->att_value_cnt = NewArray<int>(na);
      r->value = NewArray<AttVal*>(na);
      for (int i = 0; i < na && !IgesEntityRefused(); ++i) {
        r->att_type[i] = IgesNextInt(&c);
        r->att_data_type[i] = IgesNextInt(&c);
        const int nv = IgesNextCount(&c, 1, "attribute value count");
        // The break leaves value[i] unset for this and later attributes, which IgesAttTblFree
        // skips.
        if (nv < 0) break;
        r->att_value_cnt[i] = nv;
        r->value[i] = NewArray<AttVal>(nv);
        for (int j = 0; j < nv; ++j) {
          AttVal& v = r->value[i][j];
          // The data type read for the attribute decides which member of AttVal receives each
          // value. IgesAttTblFree uses the same type to find the strings, so the two must agree on
          // case 3.
          switch (r->att_data_type[i]) {
            case 1:
            case 6: v.integer = IgesNextInt(&c); break;
            case 2: v.real = IgesNextReal(&c); break;
            case 3: v.string = HeapString(IgesNextString(&c)); break;
            case 4: v.ptr = IgesNextPtr(&c); break;
            // The parameter is consumed though not stored; without this read the next value or
            // attribute would start one parameter early.
            default: IgesNextString(&c); break;
          }
        }
      }
    }
  }
  r->directory_entry = index;
  r->intern_num = pointer;
  return 1;
}

void IgesAttTblFree(void* record) {
  auto* r = static_cast<IgesAttTblDataRec*>(record);
  // Forms other than 1 allocated nothing in the handler.
  if (r->form != 1) return;
  // Order matters here: strings are released before the row holding them, rows before the table,
  // and att_data_type and att_value_cnt last because the loop reads them.
  for (int i = 0; i < r->num_attributes && r->value; ++i) {
    if (!r->value[i]) continue;
    if (r->att_data_type[i] == 3)
      for (int j = 0; j < r->att_value_cnt[i]; ++j) Release(r->value[i][j].string);
    Release(r->value[i]);
  }
  Release(r->value);
  Release(r->name);
  for (int** a : {&r->att_type, &r->att_data_type, &r->att_value_cnt}) {
    Release(*a);
    *a = nullptr;
  }
  r->value = nullptr;
  r->name = nullptr;
}
