#pragma once
// The blocking scroll list and the deformation and contour window (the
// surface line plot: Ugn/ugn_lineplot.h).

// Shows the num names and answers the chosen index, negative when nothing
// was chosen. A test sets the answer of the next list; in a batch run the
// list answers -1 at once.
int BlockingScrollList(const char* const* names, int num);
void UgnSetScrollListAnswer(int index);
// How many lists were shown, and the names of the last one.
int UgnScrollListCount();
int UgnScrollListLastSize();
const char* UgnScrollListLastName(int index);

// The deformation and contour window for this magnification factor. Not
// built yet: it says so through the message hook (and counts the
// request).
void UgnCreateDefConWidget(float* magnification);
int UgnResultWindowRequests();
