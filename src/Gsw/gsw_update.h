#pragma once
// Bringing a displayable object up to date.

// Displayable objects 0 .. 4 are the hierarchy levels geometry to mesh, 5
// and 6 the feature views. The model display keeps no segments yet: this
// counts the calls (for tests) and does nothing else; it returns at once in
// batch runs.
void gsw_UpdateDisplayableObject(int object);
// How many updates were asked for outside batch runs.
int gsw_UpdateCount();
