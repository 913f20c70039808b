#pragma once
// The binary model file: one model description in XDR (big-endian): the
// version and four counts, then the group, point, curve and patch records.
// Patches of files above version 202 end in their extra points.
//
// The decoder checks every count against the bytes left before it
// allocates, names (at most 79 characters), coordinate counts by kind,
// curve and patch types and extra points; a file that fails builds nothing
// and prints nothing, its reason kept for qem_xdr_error.
#include <cstdio>

#include <rpc/xdr.h>

#include "qem/Gobj/qemdesc.h"

// Writes the model; 1 when the stream took every byte, else 0.
int qem_xdr_output(OdcObject model, FILE* fd);
// Reads a model file into the (empty) model: 1 built, 0 refused.
int qem_xdr_input(OdcObject model, FILE* fd);
// Encodes a description its caller filled and keeps; 1 or 0 as above.
int qem_trn_xdr_output(Qem_ClassDesc_* desc, FILE* fd);
// Frees a description with its arrays, the group array included.
void qem_free_desc(Qem_ClassDesc_* desc);
// Why the last decode failed ("" after a success).
const char* qem_xdr_error();

// Codecs in both directions; 1 or 0 in the manner of the XDR library.
bool_t xdr_Qem_ClassDesc(XDR* x, Qem_ClassDesc_** desc);
bool_t xdr_Qem_GroupClass(XDR* x, QemGroupClass_** arr, int n);
bool_t xdr_Qem_PointClass(XDR* x, QemPointClass_** arr, int n);
bool_t xdr_Qem_Curve_Class(XDR* x, QemCurveClass_** arr, int n);
bool_t xdr_Qem_Patch_Class(XDR* x, QemPatchClass_** arr, int n, int version);
bool_t __xdr_Qem_GroupClass(XDR* x, QemGroupClass_* r);
bool_t __xdr_Qem_PointClass(XDR* x, QemPointClass_* r);
bool_t __xdr_Qem_Curve_Class(XDR* x, QemCurveClass_* r);
bool_t __xdr_Qem_Patch_Class(XDR* x, QemPatchClass_* r, int version);
