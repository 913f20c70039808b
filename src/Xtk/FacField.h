#pragma once
// FacField: a one-line text field, bevelled and sunken; editable fields take
// a cursor, a mouse selection and typed characters, and report the arrow
// keys (Tab acts as Right, Return as Down) to their owner. FacIntField
// accepts only digits, FacFloatField only keys that keep its text a valid,
// possibly unfinished, floating-point number.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass facFieldWidgetClass;
extern WidgetClass facIntFieldWidgetClass;
extern WidgetClass facFloatFieldWidgetClass;

void FacFieldSetText(Widget field, const char* text);
// The field's text (null before it ever had one). A handed-out text is
// never changed or freed while the field lives: later edits work on a fresh
// buffer.
char* FacFieldGetText(Widget field);
void FacFieldInsertChar(Widget field, int c);
void FacFieldDeleteChar(Widget field);
void FacFieldMinWidth(Widget field, int* width);
void FacFieldMinHeight(Widget field, int* height);
// Writes the text as PostScript in the field's pixel coordinates.
void FacFieldPostscript(Widget field, FILE* file, double x_scale, double y_scale);

void FacIntFieldSetValue(Widget field, int value);
int FacIntFieldGetValue(Widget field);  // 0 for an empty or non-numeric text
void FacFloatFieldSetValue(Widget field, float* value);
void FacFloatFieldGetValue(Widget field, float* value);  // unchanged when it does not parse
void FacFloatFieldInsertChar(Widget field, int c);
void FacFloatFieldDeleteChar(Widget field);

// The float check: true when the text is a float or the start of one.
int ValidFloat(const char* text);

// The longest text a float field takes.
constexpr int FAC_FLOAT_FIELD_MAX = 110;
