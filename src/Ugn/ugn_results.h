#pragma once
// The blocking scroll list and the result windows (deformation and
// contour, surface line plots).

// Shows the num names and answers the chosen index, negative when nothing
// was chosen. A test sets the answer of the next list; in a batch run the
// list answers -1 at once.
int BlockingScrollList(const char* const* names, int num);
void UgnSetScrollListAnswer(int index);
// How many lists were shown, and the names of the last one.
int UgnScrollListCount();
int UgnScrollListLastSize();
const char* UgnScrollListLastName(int index);

// The deformation and contour window for this magnification factor, and
// one line-plot window of values along the collected surface lines for a
// shell layer. Neither window is built yet: each says so through the
// message hook (and counts the request).
void UgnCreateDefConWidget(float* magnification);
void UgnCreateNLinePlotWidget(void* lines, int layer);
int UgnResultWindowRequests();
