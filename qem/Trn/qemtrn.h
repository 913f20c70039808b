#pragma once
// Translators of finite-element decks into the neutral mesh file, and the
// conversion of a neutral mesh into a binary model of its boundary faces.
// Each reads and writes the open files it is given and closes neither; it
// reports on standard output and answers 1 when it wrote its output, 0 when
// it could not (what it wrote is then of no use).
#include <cstdio>

// The STI translator asks which materials to keep through
// trn_sti_material_list (the modeller sets its material list dialog): 0
// for cancel, else the count and numbers filled (one number 0: every
// material). Unset, every material is kept. After a cancel the translator
// writes nothing, answers 0 and trn_sti_cancelled() is true.
extern int (*trn_sti_material_list)(int* count, int** numbers);
bool trn_sti_cancelled();
int Trn_StiToConn(FILE* in, FILE* out, const char* name = nullptr);
int Trn_UnivToConn(FILE* in, FILE* out, const char* name = nullptr);
int Trn_AnsysToConn(FILE* in, FILE* out, const char* name);
int Trn_NastranToConn(FILE* in, FILE* out, const char* name);
int Trn_PatranToConn(FILE* in, FILE* out, const char* name = nullptr);
int Trn_AbaqusToConn(FILE* in, FILE* out, const char* name = nullptr);
int Trn_MarcToConn(FILE* in, FILE* out, const char* name = nullptr);
int Trn_DianaToConn(FILE* in, FILE* out, const char* name = nullptr);
// The neutral mesh as a model of its boundary faces (Trn_ConnToShell, a
// volume mesh unless the header marks a shell) or of its elements
// (Trn_Conn2DToShell, a shell mesh unless the header marks a volume). The
// name is the one refusals give for the neutral mesh.
int Trn_ConnToShell(FILE* conn, FILE* model, const char* name = nullptr);
int Trn_Conn2DToShell(FILE* conn, FILE* model, const char* name = nullptr);
