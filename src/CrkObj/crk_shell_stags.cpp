// The shell crack's records in STAGS input decks and coupler files.
#include "CrkObj/crk_shell_local.h"

ODC_METHOD(shell_m_writeCplrDesc) { return 0; }
ODC_METHOD(shell_m_writeSTAGSDesc) { return 0; }
ODC_METHOD(shell_m_writeSTAGSPartDesc) { return 0; }
ODC_METHOD(shell_m_getNumSTAGSPartDesc) { return 0; }
