#pragma once
// The blocking scroll list (the result windows: Ugn/ugn_defcon.h,
// Ugn/ugn_lineplot.h).

// Shows the num names and answers the chosen index, negative when nothing
// was chosen. A test sets the answer of the next list; in a batch run the
// list answers -1 at once.
int BlockingScrollList(const char* const* names, int num);
void UgnSetScrollListAnswer(int index);
// How many lists were shown, and the names of the last one.
int UgnScrollListCount();
int UgnScrollListLastSize();
const char* UgnScrollListLastName(int index);
