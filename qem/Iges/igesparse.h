#pragma once
// Records of the IGES entities the reader parses. Every record begins with
// the entity's directory index and directory pointer; pointer fields hold
// directory indices (-1 when the pointer lies outside the directory).
#include "qem/Iges/igesread.h"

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
  int* entities;
};

struct IgesPlaneDataRec {
  int directory_entry;
  int intern_num;
  double a, b, c, d;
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
  double r[3][3];
  double t[3];
};

struct IgesBSplCrvDataRec {
  int directory_entry;
  int intern_num;
  int form;
  int k, m;
  int planar_flag, closed_flag, rational_flag, periodic_flag;
  double* T;
  double* W;
  double *X, *Y, *Z;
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
  int num_in_bound;
  int* bounds;
};

struct IgesVertexDataRec {
  int directory_entry;
  int intern_num;
  int num_vert;
  double *X, *Y, *Z;
};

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

void IgesCircArcTrans(void* record, const IgesTransMatrixDataRec* m);
void IgesSurfRevTrans(void* record, const IgesTransMatrixDataRec* m);

void IgesCompCrvFree(void* record);
void IgesBSplCrvFree(void* record);
void IgesTrimParamSurfFree(void* record);
void IgesVertexFree(void* record);
