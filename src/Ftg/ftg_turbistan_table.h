#pragma once
// The TURBISTAN cycle table (percent of the maximum load).
extern const short ftg_turbistan_counts[100];
extern const signed char ftg_turbistan_cycles[7826][2];
