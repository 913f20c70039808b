#pragma once
// Small services shared by the widget classes of the set: font loading with
// a fallback, colour parsing and a copy of a text in the program heap.
#include <X11/Intrinsic.h>

// A window that holds the input grab stays above every other: called with
// each event its loop dispatches, it raises `top` when another window of
// the display was drawn (an Expose outside `top`, as a window newly mapped
// or raised over it gets), and when `top` itself is first drawn.
void FacKeepGrabAbove(Widget top, const XEvent* ev);

// Loads the font named by a pattern; when no font matches (or the name is
// null) loads "fixed" instead. Null only when not even "fixed" exists.
XFontStruct* FacLoadFont(Display* dpy, const char* name);

// Parses an X colour specification with the colormap of the widget;
// on success stores red, green and blue as floats 0 to 1 and returns 1,
// otherwise returns 0 and leaves rgb unchanged.
int FacParseColor(Widget w, const char* text, float rgb[3]);

// A copy of the text in the program heap (null for null); free with utl_free.
char* FacStrDup(const char* text);

// Width in pixels of a text drawn with the font (0 without a font).
int FacTextWidth(XFontStruct* font, const char* text);

// A widget without a window takes a new size: asked of its parent (a
// compromise is taken), else set directly, as parents that lay out their
// children themselves refuse requests. Sizes below 1 count as 1.
void FacTakeSize(Widget w, int width, int height);

#ifdef __cplusplus
#include <string>

// A text as the body of a PostScript string: parentheses and backslashes
// escaped, other non-printing bytes as octal escapes.
std::string FacPsText(const char* text);
#endif

// The PostScript font family for an X font ("Courier" and "Helvetica" as
// they are, "New Century Schoolbook" as "NewCenturySchlbk-Roman", anything
// else "Times-Roman") and its size in points in *points (12 when the font
// has no family name).
const char* FacPsFontFamily(Display* dpy, XFontStruct* font, int* points);

#ifdef __cplusplus
// A file name with the extension: name + "." + ext unless the name's last
// dot (after its last slash) is already followed by exactly ext.
std::string FacWithExtension(const char* name, const char* ext);
#endif

// The printf format of a number on an axis or a colour key, chosen by its
// order of magnitude trunc(log10 |v|) (-2 for 0): "%6.4f", "%5.3f",
// "%6.3f", "%6.2f", "%6.1f", "%7.1f" for -2 to 3; null outside that range.
const char* FacMagnitudeFormat(float v);
