#pragma once
// The STAGS model options of the STAGS input-deck writer.

// A crack node modelled closed: the vertex and a word the writer keeps.
typedef struct STAGSCloseVt {
  void* vt;
  int data;
} STAGSCloseVt;

typedef struct STAGSInpData {
  int close;           // 1: the listed crack nodes are modelled closed
  int num_close_vts;
  STAGSCloseVt* vt_close_data;
} STAGSInpData;
