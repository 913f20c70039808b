#pragma once
// The element filter of the result windows: sets of materials, geometric
// properties and shell layers, each four 32-bit words. A set holds entries
// 0 to 63, sixteen per word: entry k is bit (k mod 32) of word k / 16
// (entries 0-15 bits 0-15 of word 0, 16-31 bits 16-31 of word 1, 32-47 bits
// 0-15 of word 2, 48-63 bits 16-31 of word 3). Material i and geometric
// property i (from 1) are entry i - 1; shell layer l is entry l. A set of
// four zero words is empty.
#include <cstdint>

typedef uint32_t GswFilterSet[4];

// Whether entry k is in the set; entries outside 0 to 63 are in no set.
int gsw_FilterHas(const uint32_t set[4], int k);
// Puts entry k into the set (entries outside 0 to 63 are ignored).
void gsw_FilterAdd(uint32_t set[4], int k);
int gsw_FilterEmpty(const uint32_t set[4]);

// 1 when element e passes the filter: with all sets empty every element;
// else an element whose material is in a non-empty material set; else by
// the property and layer sets (both must hold when both are given); an
// element with only a non-matching material set given does not pass.
int gsw_ChkElement(int e, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                   const uint32_t ly_chk[4]);
