#pragma once
// The part every widget of the set shares: writing colour, font, facet width
// and the graphics context they make; with the resources that fill it.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

typedef struct {
  Pixel writing_color;
  String font_name;
  int facet_width;
  XFontStruct* font;  // loaded from font_name, "fixed" when no font matches
  GC gc;              // writing colour on the background, with the font
} FacetPart;

// The resources of the shared part, for a widget record type Rec whose field
// part is its FacetPart; the background colour goes to the Core background.
#define FACET_RESOURCES(Rec, part, facet_default)                                            \
  {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,          \
   sizeof(Pixel), XtOffsetOf(Rec, core.background_pixel), (String)XtRString,                 \
   (XtPointer) "#262626"},                                                                   \
      {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel,            \
       sizeof(Pixel), XtOffsetOf(Rec, part.writing_color), (String)XtRString,                \
       (XtPointer) "#ff7200"},                                                               \
      {(String) "facFont", (String) "FacFont", (String)XtRString, sizeof(String),           \
       XtOffsetOf(Rec, part.font_name), (String)XtRString,                                   \
       (XtPointer) "*helvetica-medium-r-*-100*"},                                            \
  {                                                                                          \
    (String) "facFacetWidth", (String) "FacFacetWidth", (String)XtRInt, sizeof(int),        \
        XtOffsetOf(Rec, part.facet_width), (String)XtRImmediate, (XtPointer)facet_default    \
  }

// Loads the font (or one given in place of the facFont one) and makes the GC.
void FacetInit(Widget w, FacetPart* f, const char* font_name);
void FacetFree(Widget w, FacetPart* f);
// Draws the facet border of the widget, raised or sunken.
void FacetDrawBorder(Widget w, FacetPart* f, bool sunken);
// A GC drawing in the given colour with the part's font (release with XtReleaseGC).
GC FacetColorGC(Widget w, FacetPart* f, Pixel color);
