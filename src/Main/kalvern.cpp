/*
 * Program entry: passes the arguments to kalv_main and returns its status.
 */
#include "Main/main_startup.h"

int main(int ac, char** av) { return kalv_main(ac, av); }
