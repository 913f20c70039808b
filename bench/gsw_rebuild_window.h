#pragma once
// The modelling window of the model display bench on a private Xvfb,
// declared without the X headers (the bench also walks the topology).
namespace kb {

// Makes the window once and sets the model display's ctx to its context.
void gsw_bench_window();
// One full redraw of the window, timed to the server's answer.
void gsw_bench_redraw();

}  // namespace kb
