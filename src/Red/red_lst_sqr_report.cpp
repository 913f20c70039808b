// A sample of a least-squares plane that could not be evaluated is left
// out without a word.
#include "Red/red_variant.h"

void red_lst_sqr_sample_failed(float, float) {}
