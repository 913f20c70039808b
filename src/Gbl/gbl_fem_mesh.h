#pragma once
// Nodes, elements, faces, edges, incidence, groups and the shell mesh of
// the finite-element export data.
