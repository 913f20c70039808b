#include "zam_build.h"

// Until a main installs its own record, the library behaves as the
// in-memory iterative build.
ZamBuild zam_build = {"cit_zam", ZAM_IN_MEMORY, ZAM_ITERATIVE, 3e-7, 12.0, 100.0, 0.0, 3,
                      false, " mmf Error: Attempt to zeo a null array "};
