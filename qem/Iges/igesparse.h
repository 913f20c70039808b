/*
 * Defines the record filled for each kind of entity and declares the routines that work on it. A
 * handler reads an entity's parameters into its record, a Trans routine takes a transformation
 * matrix into it, and a Free routine releases the arrays it points to. All of them take the record
 * as void*, so one table can hold them, and the caller must pair each routine with the right type.
 * References between entities stay directory indices, so records can be read before the entities
 * they refer to.
 */
#pragma once
// Records of the IGES entities the reader parses. Every record begins with
// the entity's directory index and directory pointer; pointer fields hold
// directory indices (-1 when the pointer lies outside the directory).
#include "qem/Iges/igesread.h"

// p1 to p3 come from the file, all at height z; t1 to t3 and flag are derived from them by
// IgesCircArcTrans and mean nothing before it has run.
struct IgesCircArcDataRec {
  int directory_entry;
  int intern_num;
  double z;
  double p1[2], p2[2], p3[2];  // centre, start, end in the arc's plane
  double t1[3], t2[3], t3[3];  // model-space centre, start, third point
  int flag;                    // 0 < half turn, 1 > half turn, 2 full circle, 180 half circle
};

struct IgesCompCrvDataRec {
  int directory_entry;
  int intern_num;
  int num_entities;
  // num_entities directory indices, in the order of the file.
  int* entities;
};

struct IgesPlaneDataRec {
  int directory_entry;
  int intern_num;
  double a, b, c, d;
  // Copied from the directory entry; the other values are parameters.
  int form;
  int boundary;
  double x, y, z;
  double size;
};

struct IgesLineDataRec {
  int directory_entry;
  int intern_num;
  double p1[3], p2[3];
};

struct IgesPointDataRec {
  int directory_entry;
  int intern_num;
  double x, y, z;
  int pointer;
};

struct IgesSurfRevDataRec {
  int directory_entry;
  int intern_num;
  int line;
  int curve;
  double start, finish;
  // The entity's own transform, kept beside the axis and curve indices rather than applied to
  // them.
  double r[3][3];
  double t[3];
};

struct IgesBSplCrvDataRec {
  int directory_entry;
  int intern_num;
  int form;
  // k is the upper index of the control points, not their number, and m is the degree. T has k + m
  // + 2 knots; W, X, Y and Z have k + 1 elements each.
  int k, m;
  int planar_flag, closed_flag, rational_flag, periodic_flag;
  double* T;
  double* W;
  double *X, *Y, *Z;
  // The parameter range of the curve, which can be narrower than the span of the knots.
  double v_0, v_1;
  double xn, yn, zn;
};

struct IgesCrvOnParamSurfDataRec {
  int directory_entry;
  int intern_num;
  int creation_type;
  int surface, param_curve, curve;
  int preferred_rep;
};

struct IgesTrimParamSurfDataRec {
  int directory_entry;
  int intern_num;
  int surface;
  int out_bound_flag;
  // Counts inner boundaries only; bounds holds one more, with the outer boundary first.
  int num_in_bound;
  int* bounds;
};

struct IgesVertexDataRec {
  int directory_entry;
  int intern_num;
  int num_vert;
  double *X, *Y, *Z;
};

// One signature for all, so a table can call them alike: the text source and position, the two
// delimiters, the record to fill, the file data, the directory index and the directory pointer.
int IgesCircArcHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesCompCrvHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesPlaneHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesLineHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesPointHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesSurfRevHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesTransMatrixHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesBSplCrvHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesCrvOnParamSurfHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesTrimParamSurfHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesVertexHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);

// These read fields that the handler sets, so they must run after it.
void IgesCircArcTrans(void* record, const IgesTransMatrixDataRec* m);
void IgesSurfRevTrans(void* record, const IgesTransMatrixDataRec* m);

// Only records with arrays have a routine here; the others declared so far hold plain values and
// need none.
void IgesCompCrvFree(void* record);
void IgesBSplCrvFree(void* record);
void IgesTrimParamSurfFree(void* record);
void IgesVertexFree(void* record);

struct IgesParamSplCrvDataRec {
  int directory_entry;
  int intern_num;
  int spline_type, continuity_deg, dimensions, n;
  double* t;                      // n + 1 breakpoints
  // A segment's value is x[0][i] + s * (x[1][i] + s * (x[2][i] + s * x[3][i])), with s measured
  // from t[i].
  double *x[4], *y[4], *z[4];     // x[k][i]: coefficient of s^k of segment i
};

struct IgesParamSplSurfDataRec {
  int directory_entry;
  int intern_num;
  int spline_type, patch_type, m, n;
  double* tu;  // m + 1
  double* tv;  // n + 1
  // With m = 2 and n = 3 there are 6 patches, each with 16 coefficients per coordinate, between 3
  // values in tu and 4 in tv.
  double** x[16];  // x[k][i][j]: coefficient k of patch (i, j)
  double** y[16];
  double** z[16];
};

struct IgesBSplSurfDataRec {
  int directory_entry;
  int intern_num;
  int form;
  // Upper indices k1, k2 and degrees m1, m2; the 1 goes with u and S, the 2 with v and T.
  int k1, k2, m1, m2;
  int prop1, prop2, prop3, prop4, prop5;
  double* S;  // u knots
  double* T;  // v knots
  // The v index comes first, the reverse of the (i, j) order in the spline patches above.
  double **W, **X, **Y, **Z;  // [v index][u index]
  double u_0, u_1, v_0, v_1;
};

struct IgesEdgeDataRec {
  int directory_entry;
  int intern_num;
  int num_edges;
  int* curves;
  // A vertex is named by two values, the directory index of its list and its place in that list;
  // the arrays run in parallel by edge.
  int* start_vert_ptr;
  int* start_vert_indx;
  int* end_vert_ptr;
  int* end_vert_indx;
};

struct IgesLoopDataRec {
  int directory_entry;
  int intern_num;
  int num_edges;
  int* edge_type;
  int* edge_ptr;
  int* edge_indx;
  int* orientation;
  int* num_space_curves;
  // Test num_space_curves[i] or the pointer before using row i of this array or the next.
  int** isoparam_flag;    // per edge, absent when it has no curves
  int** space_curve_ptr;
};

struct IgesFaceDataRec {
  int directory_entry;
  int intern_num;
  int surface;
  int num_loops;
  int outer_loop;
  int* loop_ptr;
};

struct IgesShellDataRec {
  int directory_entry;
  int intern_num;
  int num_faces;
  int* face_ptr;
  int* orientation;
};

struct IgesMsboDataRec {
  int directory_entry;
  int intern_num;
  // The outer shell has its own index and flag; void_ptr and v_orient cover only the num_voids
  // inner ones.
  int shell;
  int orientation;
  int num_voids;
  int* void_ptr;
  int* v_orient;
};

// Carries no mark of which member is set; the attribute's att_data_type has to be consulted before
// reading.
union AttVal {
  int integer;
  double real;
  char* string;
  int ptr;
};

struct IgesAttTblDataRec {
  int directory_entry;
  int intern_num;
  int form;
  char* name;
  int list_type;
  int num_attributes;
  int* att_type;
  int* att_data_type;
  int* att_value_cnt;
  // One row per attribute, with att_value_cnt giving the length of each row.
  AttVal** value;
};

int IgesParamSplCrvHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesParamSplSurfHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesBSplSurfHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesEdgeHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesLoopHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesFaceHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesShellHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesMsboHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
int IgesAttTblHandler(FILE*, char*, int*, char, char, void*, IgesFileData, int, int);
// Each of these records owns at least one array, so each needs its release once the record is done
// with.
void IgesParamSplCrvFree(void* record);
void IgesParamSplSurfFree(void* record);
void IgesBSplSurfFree(void* record);
void IgesEdgeFree(void* record);
void IgesLoopFree(void* record);
void IgesFaceFree(void* record);
void IgesShellFree(void* record);
void IgesMsboFree(void* record);
void IgesAttTblFree(void* record);
