/*
 * Defines the four global field blocks, whose static storage starts zeroed.
 */
#include "field.h"

FieldInt1 field_int1;
FieldInt2 field_int2;
FieldReal field_real;
FieldLaplaceReal field_laplace_real;
