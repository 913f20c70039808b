#pragma once
// The ten contour band colours, band 0 (lowest values) to band 9.

// Sets a band's colour from an X colour specification, parsed with the
// colormap of toplevel. Bands outside 0 to 9 and texts that do not parse
// change nothing.
void ConSetColor(int band, const char* text);
// A band's colour as floats 0 to 1; 0 (rgb unchanged) for a band outside 0 to 9.
int ConGetColor(int band, float rgb[3]);
