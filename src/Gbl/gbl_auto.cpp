// The record through which the growth loops' callers queue answers for the
// loop and remeshing entries in their tests.
#include "Gbl/gbl_auto.h"

GblAutoLayer gbl_auto_layer;
