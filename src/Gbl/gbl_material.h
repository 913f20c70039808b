#pragma once
// The isotropic material file of the "-FEM" batch mode.

// Reads a material file (Dgb/dgb_material_file.h) of an elastic isotropic
// material and stores its first temperature row's temperature, Young's
// modulus, Poisson's ratio and density as the active linear-elastic
// isotropic material (gbl_sim_SetMP). 1 when a material was stored; 0,
// with a line on standard output and nothing stored, when the file cannot
// be opened ("Error opening material file: %s\n"), is of another kind
// ("Only ISOLE material supported now") or is refused by the reader (its
// message, naming the file and the key).
int gbl_read_material(const char* path);
