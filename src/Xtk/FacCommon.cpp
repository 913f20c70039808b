#include "Xtk/FacCommon.h"

#include <cstring>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Utl/utl_mem.h"

XFontStruct* FacLoadFont(Display* dpy, const char* name) {
  XFontStruct* font = name ? XLoadQueryFont(dpy, name) : nullptr;
  if (!font) font = XLoadQueryFont(dpy, "fixed");
  return font;
}

int FacParseColor(Widget w, const char* text, float rgb[3]) {
  if (!w || !text) return 0;
  Colormap cmap = 0;
  XtVaGetValues(w, XtNcolormap, &cmap, nullptr);
  Display* dpy = XtDisplay(w);
  if (!cmap) cmap = DefaultColormap(dpy, DefaultScreen(dpy));
  XColor c;
  if (!XParseColor(dpy, cmap, text, &c)) return 0;
  rgb[0] = c.red / 65535.0f;
  rgb[1] = c.green / 65535.0f;
  rgb[2] = c.blue / 65535.0f;
  return 1;
}

char* FacStrDup(const char* text) {
  if (!text) return nullptr;
  unsigned n = (unsigned)std::strlen(text) + 1;
  char* copy = (char*)utl_malloc(n);
  std::memcpy(copy, text, n);
  return copy;
}

int FacTextWidth(XFontStruct* font, const char* text) {
  if (!font || !text) return 0;
  return XTextWidth(font, text, (int)std::strlen(text));
}

void FacTakeSize(Widget w, int width, int height) {
  Dimension W = (Dimension)(width < 1 ? 1 : width), H = (Dimension)(height < 1 ? 1 : height);
  if (w->core.width == W && w->core.height == H) return;
  Dimension rw = 0, rh = 0;
  XtGeometryResult r = XtMakeResizeRequest(w, W, H, &rw, &rh);
  if (r == XtGeometryAlmost) r = XtMakeResizeRequest(w, rw, rh, nullptr, nullptr);
  if (r != XtGeometryYes && !XtIsRealized(w)) {
    w->core.width = W;
    w->core.height = H;
  }
}
