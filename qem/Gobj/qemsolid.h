#pragma once
// A boundary-surface file written as a 3D solid, checked before it goes
// out: the boundary of every exterior record (as kalvern builds its face
// from it) is welded to its neighbours at the file's tolerance, edges used
// by one face only are open, and the faces of each connected shell are
// turned to agree with each other and, where the shell closes, to face out
// of the volume it encloses (the right-hand rule of the boundary gives the
// outward normal). Records that must be turned are written turned over;
// what the check found is said through qem_warn (qemwarn.h).
#include <cstdio>
#include <string>

// Writes the boundary-surface file held in text (the tolerance line,
// records, "END   -1") to fd with every exterior face of a closed shell
// facing out and the faces of an open shell agreeing; says which faces
// were turned, which edges are open and which faces could not be made to
// agree. False on a write error.
bool qem_write_solid_file(FILE* fd, const std::string& text);
