#pragma once
// A real modelling window for the model display's screenshot tests: a
// drawing area of 400 x 300 on the tests' X server with a black background,
// its context made the model display's ctx. Declared without the X headers.
namespace gt {

struct Rgb8 {
  int r, g, b;  // 0 .. 255
};

class WindowScope {
public:
  WindowScope();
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

private:
  Rgb8 AtPixelOffset(float x, float y, float z, int dx, int dy);
};

}  // namespace gt
