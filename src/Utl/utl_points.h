#pragma once
// Point files: text, one point a line as three numbers ("%f %f %f").
#include <string>
#include <vector>

// Reads the points of a file into xyz (three floats a point, appended).
// Lines may be of any length. A line whose start does not read as three
// numbers is skipped, or with stop_at_bad ends the reading there (and
// *stopped, when given, is set; it is cleared otherwise). Returns the
// number of points read, -1 (with *err naming the file) when the file
// cannot be opened or read.
int utl_read_points(const char* path, bool stop_at_bad, std::vector<float>* xyz,
                    std::string* err, bool* stopped = nullptr);
