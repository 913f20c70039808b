#pragma once
// The stress-intensity-factor history of the crack fronts, kept across the
// steps of the automatic growth loops. The loops that record it are not
// part of this build: the histories are those a caller stored with
// gbl_sif_hist_store.
#include <cstdint>
#include <vector>

// Frees the stored history, if any.
void gbl_clear_sif_hist();

// One crack front: the crack object and the tip edge and vertex of the
// front.
struct GblSifHistFront {
  std::intptr_t crack;
  void* tip_edge;
  void* tip_vertex;
};

// For each stored step of the front: K_I at its middle point and the
// distance from that point to the step before's (0 for the first step).
// 0 when the crack has no history.
int gbl_sif_hist_auto(const GblSifHistFront* front, int* count, std::vector<float>* k1,
                      std::vector<float>* delta_a);
// Stores a crack's history (its K_I values and distances, one per step).
void gbl_sif_hist_store(std::intptr_t crack, const std::vector<float>& k1,
                        const std::vector<float>& delta_a);
