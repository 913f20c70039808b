#pragma once
// The batch modes selected by kalvern's first argument. Each reads its own
// further arguments and runs without a display.

void gbl_kalv_batch_ZAM(int argc, char** argv);
void gbl_kalv_batch_FEM(int argc, char** argv);
void gbl_kalv_batch_VESTRO(int argc, char** argv);
void gbl_kalv_batch_read_write(int argc, char** argv);
void gbl_kalv_batch_compute_sifs(int argc, char** argv);
