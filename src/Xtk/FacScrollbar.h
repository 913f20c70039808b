#pragma once
// FacScrollbar: a sunken trough with an arrow at each end and a raised
// slider whose length and position are percentages. It scrolls nothing
// itself: it reports the region the first button pressed (1 first arrow,
// 2 trough before the slider, 3 slider, 4 trough after it, 5 second arrow),
// repeats the report while the button is held, and reports slider drags
// with the new position percentage.
#include <X11/Intrinsic.h>

extern WidgetClass facScrollbarWidgetClass;

typedef struct {
  int mouse_region;
  int scroll_position;
} FacScrollbarCallbackRec;

void FacScrollbarSetSlider(Widget bar, int size_prcnt, int position_prcnt);
void FacScrollbarSetPos(Widget bar, int position_prcnt);
