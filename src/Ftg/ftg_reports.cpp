// The fatigue reports: the "reports" dialog that chooses what goes into the
// two panels of a one-page report, the generators that fill a panel, the
// legend and information boxes, and the page itself (a pasteup window that
// prints itself as PostScript).
#include "Ftg/ftg_dialogs.h"

void FtgReports(Widget, XtPointer, int) {}
