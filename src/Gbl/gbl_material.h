#pragma once
// The isotropic material file of the "-FEM" batch mode.

// Reads a material file ("Material: <number> <name> ISOLE", then records of
// a key and a count of values) and stores its temperature, Young's
// modulus, Poisson's ratio and density as a linear-elastic isotropic
// material (gbl_sim_SetMP). Values of other keys are read and dropped.
// 1 when a material was stored; 0 when the file cannot be opened
// ("Error opening material file: %s\n"), is of another kind ("Only ISOLE
// material supported now") or has no header.
int gbl_read_material(const char* path);
