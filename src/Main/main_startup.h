#pragma once
// kalvern's start-up: the first-argument switch and the interactive path.

// Runs the program as main would; returns the exit status where main
// returns (the interactive path never returns).
int kalv_main(int ac, char** av);
