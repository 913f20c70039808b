/*
 * Gives the widget classes independent helpers that keep no state between calls. They cover X
 * lookups with a fallback, the size and stacking of a widget, text and fonts for PostScript
 * output, file names and number formats. What a helper needs from the display comes in through its
 * arguments, and results go back by value or through the caller's pointers.
 */
#include "Xtk/FacCommon.h"

#include <cmath>
#include <cstdio>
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
  // X channels have 16 bits, so 65535 becomes 1.0 and 32768 about 0.5.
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

void FacKeepGrabAbove(Widget top, const XEvent* ev) {
  if (!top || !ev || ev->type != Expose || !XtIsRealized(top)) return;
  Display* dpy = XtDisplay(top);
  // A window that belongs to no widget gives null here; the climb then ends at once and the window
  // counts as outside top.
  Widget w = XtWindowToWidget(dpy, ev->xexpose.window);
  while (w && w != top) w = XtParent(w);
  // The grab's own windows are drawn once it is raised: nothing more then.
  if (w == top && ev->xexpose.window != XtWindow(top)) return;
  XRaiseWindow(dpy, XtWindow(top));
}

void FacTakeSize(Widget w, int width, int height) {
  // The limit is applied before the cast because Dimension is unsigned: -3 would otherwise turn
  // into 65533.
  Dimension W = (Dimension)(width < 1 ? 1 : width), H = (Dimension)(height < 1 ? 1 : height);
  if (w->core.width == W && w->core.height == H) return;
  Dimension rw = 0, rh = 0;
  XtGeometryResult r = XtMakeResizeRequest(w, W, H, &rw, &rh);
  // The compromise has to be asked for again, since an "almost" answer changes nothing by itself.
  if (r == XtGeometryAlmost) r = XtMakeResizeRequest(w, rw, rh, nullptr, nullptr);
  if (r != XtGeometryYes && !XtIsRealized(w)) {
    w->core.width = W;
    w->core.height = H;
  }
}

std::string FacPsText(const char* s) {
  std::string out;
  // Bytes are read as unsigned so that those above 127 compare and print correctly: byte 233
  // becomes \351.
  for (const unsigned char* p = (const unsigned char*)(s ? s : ""); *p; ++p) {
    if (*p == '(' || *p == ')' || *p == '\\') {
      out += '\\';
      out += (char)*p;
    } else if (*p < 32 || *p > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", *p);
      out += buf;
    } else {
      out += (char)*p;
    }
  }
  return out;
}

const char* FacPsFontFamily(Display* dpy, XFontStruct* font, int* points) {
  const char* family = "Times-Roman";
  *points = 12;
  unsigned long value;
  if (font && XGetFontProperty(font, XInternAtom(dpy, "FAMILY_NAME", False), &value)) {
    char* name = XGetAtomName(dpy, (Atom)value);
    std::string fam = name ? name : "";
    if (name) XFree(name);
    if (fam == "Courier") family = "Courier";
    else if (fam == "Helvetica") family = "Helvetica";
    else if (fam == "New Century Schoolbook") family = "NewCenturySchlbk-Roman";
    // POINT_SIZE is in tenths of a point, so 120 gives 12.
    if (XGetFontProperty(font, XInternAtom(dpy, "POINT_SIZE", False), &value))
      *points = (int)(value / 10);
  }
  return family;
}

std::string FacWithExtension(const char* name, const char* ext) {
  std::string path = name ? name : "";
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot in a directory name does not count: "run.d/plot" has no extension and becomes
  // "run.d/plot.ps" for "ps".
  bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!has_ext || path.compare(dot + 1, std::string::npos, ext) != 0) path += std::string(".") + ext;
  return path;
}

const char* FacMagnitudeFormat(float v) {
  // The cast truncates towards zero, so 0.5 (log -0.3) counts as order 0 and 25 (log 1.4) as order
  // 1, which picks formats[3], "%6.2f".
  int m = v == 0 ? -2 : (int)std::log10(std::fabs(v));
  static const char* formats[] = {"%6.4f", "%5.3f", "%6.3f", "%6.2f", "%6.1f", "%7.1f"};
  return m >= -2 && m <= 3 ? formats[m + 2] : nullptr;
}
