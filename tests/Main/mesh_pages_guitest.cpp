// Meshing the cube's surfaces, as a person does it: the cube (written here
// with four segments on every edge) is read through the file box, "Develop Model" and "Mesh Surfaces" open the
// surface page with its status list at the right edge; "Automatic", "mesh
// all unretained" (Ok) draws the mesh; "Hilight...", "unmeshed surfaces"
// then finds none and says so in a box. Leaving the page takes the list
// away, entering again shows one list. On a cube whose x = 0 face has a
// distorted mesh, "low quality mesh" (cutoff 80 accepted) prints the
// statistics and highlights part of the picture. Real clicks through
// XTest; the screen is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Gbl/gbl_map.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_mshpage.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_state.h"
#include "Red/red_delmanif.h"
#include "Sas/sas.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::press;
using kt::viewable_children;
using kt::leaves;
using kt::wait_until;

// Options of the surface page, by row from the top.
enum SurfRow { kAutomatic = 5, kHilight = 8, kSurfRows = 11 };
// Entries of the "Hilight..." list.
enum HilightEntry { kUnmeshed = 0, kLowQuality = 1 };


// Pixels that differ between two reads of a window, their extent (the
// image calls of Xutil.h through the image itself: its Region clashes with
// the topology's).
struct Change {
  int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Change changed(Display* d, const Box& area, XImage* before) {
  Change c;
  XImage* now = XGetImage(d, area.win, 0, 0, unsigned(area.w), unsigned(area.h), AllPlanes,
                          ZPixmap);
  if (!now) return c;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x)
      if (now->f.get_pixel(now, x, y) != before->f.get_pixel(before, x, y)) {
        ++c.count;
        c.x0 = std::min(c.x0, x);
        c.y0 = std::min(c.y0, y);
        c.x1 = std::max(c.x1, x);
        c.y1 = std::max(c.y1, y);
      }
  now->f.destroy_image(now);
  return c;
}

// The drawing area's picture.
XImage* grab(Display* d, const Box& area) {
  return XGetImage(d, area.win, 0, 0, unsigned(area.w), unsigned(area.h), AllPlanes, ZPixmap);
}
// Two reads 300 ms apart agree.
bool settled(Display* d, const Box& area) {
  XImage* a = grab(d, area);
  if (!a) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Change c = changed(d, area, a);
  a->f.destroy_image(a);
  return c.count == 0;
}

class Kalvern {
 public:
  Kalvern() : screen(KALVERN_EXE) {}
  kt::KalvernScreen screen;
  Box mgr;

  std::string err() { return kt::read_file(screen.dir.file("err.txt")); }
  std::string out() { return kt::read_file(screen.dir.file("out.txt")); }

  // A new child of the manager that is not among before.
  bool appeared(const std::vector<Window>& before, Box* found) {
    return kt::new_child(screen.d, mgr.win, before, found);
  }
  // The child of the manager at (x, y), if any.
  Box at(int x, int y) {
    for (const Box& b : viewable_children(screen.d, mgr.win))
      if (b.x == x && b.y == y) return b;
    return Box{};
  }
  // Entry k of an option's pop-up list, chosen with the pointer.
  bool choose(const Box& option, int k) {
    Display* d = screen.d;
    std::vector<Window> before = kt::child_windows(d, mgr.win);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    press(d, option);
    Box list;
    if (!appeared(before, &list)) return false;
    std::vector<std::pair<int, int>> bands;
    if (!wait_until([&] {
          bands = kt::text_bands(d, list);
          return bands.size() > size_t(k);
        }))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kt::click(d, list.win, list.w / 2, (bands[size_t(k)].first + bands[size_t(k)].second) / 2);
    return kt::child_gone(d, mgr.win, list.win);
  }
  // "low quality mesh" of the option's list, its cutoff dialog accepted as
  // it stands; true once the statistics block is on standard output.
  bool low_quality(const Box& hilight) {
    Display* d = screen.d;
    std::vector<Window> before = kt::child_windows(d, mgr.win);
    if (!choose(hilight, kLowQuality)) return false;
    Box dialog;
    if (!appeared(before, &dialog)) return false;
    std::vector<Box> row;
    if (!wait_until([&] { return (row = kt::dialog_buttons(d, dialog)).size() >= 2; }))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    press(d, row[0]);
    if (!kt::child_gone(d, mgr.win, dialog.win)) return false;
    return wait_until(
        [&] { return out().find("Surface Mesh Statistics:") != std::string::npos; });
  }
};

// The cube with four segments on every edge written as a model file; with
// distort, meshed with quadrilaterals and the middle vertex of its x = 0
// face moved towards the corner (0, 1, 1), the poor vertices checked in
// this process first.
bool write_cube(const std::string& fys, bool distort, std::string* why) {
  print_echo = 0;
  utl_free(utl_malloc(8));
  batch_run = 1;
  gbl_kalvinit();
  UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
  if (gbl_read_geom() != 1) return *why = "cube not read", false;
  for (Edge* e : gbl_msh_level<Edge>(GEO_MODEL, EDGE))
    if (gbl_sdv_se(e, 4) != 1) return *why = "edge not subdivided", false;
  if (!distort) {
    batch_run = 0;
    return gbl_write_fys(fys.c_str(), "", 0) == 1 || (*why = "model not written", false);
  }
  gbl_kalvcurr(SET_ELEM_TYPE, 3, 0);
  std::vector<Face*> srg = gbl_msh_level<Face>(SRG_MODEL, FACE);
  std::vector<Map_pnt> pts(srg.size());
  for (size_t i = 0; i < srg.size(); ++i) gbl_mappt_face(SRG, srg[i], &pts[i]);
  gblPtCollection col{static_cast<int>(pts.size()), pts.data()};
  if (gbl_msh_bimap(&col) != 1) return *why = "cube not meshed", false;
  float tol = 1e-4f;
  GeoPoint mid{0.0f, 0.5f, 0.5f}, to{0.0f, 0.7f, 0.72f};
  Map_pnt from{}, dest{};
  if (gbl_clstpt_face(SRG, &tol, &mid, &from, 0) != 1 ||
      gbl_clstpt_face(SRG, &tol, &to, &dest, 0) != 1)
    return *why = "x = 0 face not found", false;
  if (red_move_mv(from, dest) != 1) return *why = "mesh vertex not moved", false;
  gbl_msh_quality(0, 80.0f);
  if (gbl_msh_poor_vertices().empty()) return *why = "no poor vertex", false;
  if (gbl_write_fys(fys.c_str(), "", 0) != 1) return *why = "model not written", false;
  batch_run = 0;
  return true;
}

TEST(KalvernMeshing, AutomaticSurfaceMeshLeavesNoUnmeshedFaceAndTheListComesOnce) {
  Kalvern k;
  ASSERT_TRUE(k.screen.started());
  Display* d = k.screen.d;
  std::string why;
  ASSERT_TRUE(write_cube(k.screen.dir.file("cube.fys"), false, &why)) << why;

  std::vector<Box> buttons;
  Box area;
  ASSERT_TRUE(kt::kalvern_read_file(d, 2, &k.mgr, &buttons, &area)) << k.err();  // "Read KALVERN File"

  Box develop, surf;
  std::vector<Box> develop_rows, surf_rows;
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, buttons[6], 10, &develop, &develop_rows))
      << k.err();
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, develop_rows[6], kSurfRows, &surf, &surf_rows))
      << k.err();
  ASSERT_TRUE(wait_until([&] { return settled(d, area); })) << k.err();
  XImage* plain = grab(d, area);
  ASSERT_NE(plain, nullptr);
  const int list_x = k.mgr.w - 300, list_y = 620;
  ASSERT_TRUE(wait_until([&] { return k.at(list_x, list_y).win != 0; })) << k.err();

  // "Automatic", "mesh all unretained"; a question is answered "Ok".
  std::vector<Window> before = kt::child_windows(d, k.mgr.win);
  ASSERT_TRUE(k.choose(surf_rows[kAutomatic], 0)) << k.err();
  Change mesh;
  ASSERT_TRUE(wait_until([&] {
    Box question;
    for (const Box& b : viewable_children(d, k.mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() &&
          kt::dialog_buttons(d, b).size() == 2)
        question = b;
    if (question.win) {
      before = kt::child_windows(d, k.mgr.win);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      press(d, kt::dialog_buttons(d, question)[0]);
      kt::child_gone(d, k.mgr.win, question.win);
      return false;
    }
    mesh = changed(d, area, plain);
    return mesh.count > 100 && settled(d, area);
  })) << mesh.count << "\n" << k.err();
  plain->f.destroy_image(plain);
  XImage* meshed = grab(d, area);
  ASSERT_NE(meshed, nullptr);

  // "Hilight...", "unmeshed surfaces": every face is meshed, a box says so.
  before = kt::child_windows(d, k.mgr.win);
  ASSERT_TRUE(k.choose(surf_rows[kHilight], kUnmeshed)) << k.err();
  Box box;
  std::vector<Box> ack;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, k.mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() &&
          (ack = kt::dialog_buttons(d, b)).size() == 1 && ack[0].y > 0) {
        box = b;
        return true;
      }
    return false;
  })) << k.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  press(d, ack[0]);
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, box.win)) << k.err();
  ASSERT_TRUE(wait_until([&] { return settled(d, area); }));
  EXPECT_EQ(changed(d, area, meshed).count, 0) << "no highlight left";
  meshed->f.destroy_image(meshed);

  // "return" takes the page and its list away; entering again shows one.
  Box list = k.at(list_x, list_y);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, surf_rows.back());
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, surf.win)) << k.err();
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, list.win)) << k.err();
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, develop_rows[6], kSurfRows, &surf, &surf_rows))
      << k.err();
  ASSERT_TRUE(wait_until([&] { return k.at(list_x, list_y).win != 0; })) << k.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int lists = 0;
  for (const Box& b : viewable_children(d, k.mgr.win))
    if (b.x == list_x && b.y == list_y) ++lists;
  EXPECT_EQ(lists, 1);

  // The statistics of the mesh just made.
  ASSERT_TRUE(k.low_quality(surf_rows[kHilight])) << k.out() << k.err();
  EXPECT_TRUE(k.screen.process().running()) << k.err();
}

TEST(KalvernMeshing, LowQualityHighlightOnADistortedFacePrintsTheStatistics) {
  Kalvern k;
  ASSERT_TRUE(k.screen.started());
  Display* d = k.screen.d;
  std::string why;
  ASSERT_TRUE(write_cube(k.screen.dir.file("cube.fys"), true, &why)) << why;

  std::vector<Box> buttons;
  Box area;
  ASSERT_TRUE(kt::kalvern_read_file(d, 2, &k.mgr, &buttons, &area)) << k.err();  // "Read KALVERN File"

  Box develop, surf;
  std::vector<Box> develop_rows, surf_rows;
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, buttons[6], 10, &develop, &develop_rows))
      << k.err();
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, develop_rows[6], kSurfRows, &surf, &surf_rows))
      << k.err();
  ASSERT_TRUE(wait_until([&] { return settled(d, area); })) << k.err();
  XImage* before_image = grab(d, area);
  ASSERT_NE(before_image, nullptr);

  // "Hilight...", "low quality mesh": the cutoff dialog (80) is accepted;
  // the statistics block on standard output.
  ASSERT_TRUE(k.low_quality(surf_rows[kHilight])) << k.err();
  EXPECT_NE(k.out().find("avgerage"), std::string::npos) << k.out();

  // The highlight: drawn inside the cube's picture, not over all of it.
  Change c;
  ASSERT_TRUE(wait_until([&] {
    c = changed(d, area, before_image);
    return c.count > 50;
  })) << c.count << "\n" << k.err();
  before_image->f.destroy_image(before_image);
  EXPECT_GT(c.x1, c.x0);
  EXPECT_GT(c.y1, c.y0);
  EXPECT_LT((c.x1 - c.x0) * (c.y1 - c.y0), area.w * area.h / 2);

  if (const char* keep = std::getenv("KALV_PICTURE_DIR")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kt::RunResult r = kt::run_program(
        {"xwd", "-root", "-silent", "-out", std::string(keep) + "/mesh-quality.xwd"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
  EXPECT_TRUE(k.screen.process().running()) << k.err();
}

}  // namespace


