#pragma once
// The number of cycles of each of the 100 flights of the TURBISTAN
// sequence; their cycles are read from the sequence's data file.
extern const short ftg_turbistan_counts[100];
