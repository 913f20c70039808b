#pragma once
// The stress-intensity-factor history of the crack fronts, kept across the
// steps of the automatic growth loops. No history is recorded yet.

// Frees the stored history, if any.
void gbl_clear_sif_hist();
