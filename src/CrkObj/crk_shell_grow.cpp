// Shell-crack growth steps: the predicted new tip point, its display, the
// extension by the predicted increment across the shell's faces, growth
// along a picked path and the merging of two cracks.
#include "CrkObj/crk_shell_local.h"

ODC_METHOD(shell_m_showGrowthInc) { return 0; }
ODC_METHOD(shell_m_extend) { return 0; }
ODC_METHOD(shell_m_grow) { return 0; }
ODC_METHOD(shell_m_merge) { return 0; }
