#pragma once
// The ANSYS run settings of the automatic crack-growth loops. The record
// owns its three texts.
#include <string>

typedef struct _DgbRunFEM {
  std::string executable;  // the ANSYS program
  std::string license;     // the product feature passed with its product option
  std::string model;       // the ANSYS model file; empty: no global model
  int bits = 32;
  int processors = 1;
  int memory = 0;
  int db_mem = 0;
  int out_mat = 0;
  int out_cs = 0;
  int solver = 0;  // 0 PCG, 1 SPARSE, 2 FRONT
  float solver_tol = 1.0e-8f;
  int solver_kuse = 1;
  int connect = 0;
  float merge_tol = 1.0e-4f;
  int shape_check = 0;
  int file_option = 0;
} DgbRunFEM;
