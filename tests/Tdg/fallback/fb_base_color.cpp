// Stand-in used by the Tdg tests only while the window binding and hard
// copy are not linked into kalv_Tdg: the linker takes it only for a symbol
// the library leaves undefined.
#include "Tdg/tdg.h"

// One ramp of 20 cells per distinct colour, brightest first.
uint32_t _TdgXBaseColor(TdgContext* ctx, TdgColor* color) {
  for (const TdgPolyColorRec& e : poly_color_table)
    if (e.c.r == color->r && e.c.g == color->g && e.c.b == color->b) return e.base;
  uint32_t base = static_cast<uint32_t>(num_poly_alloced);
  poly_color_table.push_back({*color, base});
  num_poly_colors++;
  for (int i = 0; i < 20; i++) {
    float f = 1.0f - 0.8f * static_cast<float>(i) / 20.0f;
    unsigned long pixel = base + static_cast<unsigned>(i);
    if (ctx->display) {
      XColor xc{};
      xc.red = static_cast<unsigned short>(color->r * f * 65535);
      xc.green = static_cast<unsigned short>(color->g * f * 65535);
      xc.blue = static_cast<unsigned short>(color->b * f * 65535);
      xc.flags = DoRed | DoGreen | DoBlue;
      XAllocColor(ctx->display, DefaultColormap(ctx->display, 0), &xc);
      pixel = xc.pixel;
    }
    poly_colors.push_back(pixel);
  }
  num_poly_alloced += 20;
  return base;
}
