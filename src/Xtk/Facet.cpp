#include "Xtk/FacetP.h"

#include "Xtk/FacCommon.h"

GC FacetColorGC(Widget w, FacetPart* f, Pixel color) {
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = color;
  v.background = w->core.background_pixel;
  if (f->font) {
    v.font = f->font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

void FacetInit(Widget w, FacetPart* f, const char* font_name) {
  f->font = FacLoadFont(XtDisplay(w), font_name ? font_name : f->font_name);
  f->gc = FacetColorGC(w, f, f->writing_color);
}

void FacetFree(Widget w, FacetPart* f) {
  if (f->gc) XtReleaseGC(w, f->gc);
  if (f->font) XFreeFont(XtDisplay(w), f->font);
  f->gc = nullptr;
  f->font = nullptr;
}

void FacetDrawBorder(Widget w, FacetPart* f, bool sunken) {
  if (!XtIsRealized(w)) return;
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  Screen* scr = XtScreen(w);
  GC light = FacetColorGC(w, f, sunken ? BlackPixelOfScreen(scr) : WhitePixelOfScreen(scr));
  GC dark = f->gc;
  int n = f->facet_width;
  int wd = w->core.width, ht = w->core.height;
  for (int i = 0; i < n; ++i) {
    XDrawLine(dpy, win, light, i, i, wd - 1 - i, i);
    XDrawLine(dpy, win, light, i, i, i, ht - 1 - i);
    XDrawLine(dpy, win, dark, i, ht - 1 - i, wd - 1 - i, ht - 1 - i);
    XDrawLine(dpy, win, dark, wd - 1 - i, i, wd - 1 - i, ht - 1 - i);
  }
  XtReleaseGC(w, light);
}
