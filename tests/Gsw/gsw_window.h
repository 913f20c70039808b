#pragma once
// A real modelling window for the screen tests, 400 x 300 on the tests' X
// server, its context made the model display's ctx. Two kinds:
// - a plain drawing area with a black background, drawn only on Redraw
//   (the model display's screenshots);
// - the modelling window's own 3D graphics area, which delivers picks and
//   draws as the program does (the collectors' clicks and highlights).
// Declared without the X headers, so that tests walking the topology can
// use it.
#include <functional>

namespace gt {

struct Rgb8 {
  int r, g, b;  // 0 .. 255
};

class WindowScope {
public:
  enum Kind { kDrawingArea, kPickArea };
  explicit WindowScope(Kind kind = kDrawingArea);
  ~WindowScope();
  WindowScope(const WindowScope&) = delete;
  WindowScope& operator=(const WindowScope&) = delete;
  // Redraws the window and waits for the server.
  void Redraw();
  // The pixel of the window where the world point (z = 0) lands.
  Rgb8 AtWorld(float x, float y);
  bool IsBackground(Rgb8 p) const { return p.r == 0 && p.g == 0 && p.b == 0; }
  // Whether a pixel within r pixels of the world point has the colour test.
  template <class Test>
  bool NearWorld(float x, float y, int r, Test test) {
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (test(AtPixelOffset(x, y, 0, dx, dy))) return true;
    return false;
  }
  // The same about a world point off the plane z = 0.
  template <class Test>
  bool NearPoint(const float p[3], int r, Test test) {
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (test(AtPixelOffset(p[0], p[1], p[2], dx, dy))) return true;
    return false;
  }
  // A left click (through XTest) where the world point shows; a pick area
  // hands it to the armed pick.
  void ClickAt(float x, float y, float z);
  // Handles events until the condition holds; false after the time limit.
  bool WaitFor(const std::function<bool()>& cond);

private:
  void PixelOf(float x, float y, float z, int* px, int* py) const;
  Rgb8 AtPixelOffset(float x, float y, float z, int dx, int dy);
  Kind kind_;
};

}  // namespace gt
