#pragma once
// FacFrame: a faceted frame around exactly one child that sizes itself to
// the child; "facTranslations" are handed on to its children.
// FacMessage: a bevelled box with lines of text and a row of FacButtons.
#include <X11/Intrinsic.h>

extern WidgetClass facFrameWidgetClass;
extern WidgetClass facMessageWidgetClass;

// Shows a message box under the pointer on the parent, takes all input
// until one of its buttons is pressed and returns that button's index. The
// lines and labels are null-terminated; null labels give one "Acknowledge"
// button. Each box keeps its own result, so nested boxes answer separately.
int FacBlockingMessage(const char* const* lines, const char* const* labels, Widget parent);
int FacBlockingAcknowledge(const char* const* lines, Widget parent);
