// The modeller program.
#include "qem/Main/qemapp.h"

// Sets the modeller up through QemStartup, then stays in the Xt event loop.
int main(int argc, char** argv) {
  XtAppContext app = QemStartup(&argc, argv);
  XtAppMainLoop(app);
  return 0;
}
