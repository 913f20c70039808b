#pragma once
// Boundary conditions, loads and the neutral-file writers of the
// finite-element export.
