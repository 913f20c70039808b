// Growing the penny sample's crack by hand as a person does: the model
// read through the file box, its command file written with "Write ZAM
// file" and solved, the results read with "Read ZAM file", then on the "3D
// Fracture Analysis" page "compute DC SIF's for all cracks" with the
// dialog's values, "new front for all crack fronts" with an even extension
// of 0.2 (power of K_I with b = 0), "propagate all crack fronts", and the
// model written with "Write KALVERN ASCII File". The crack is drawn larger at
// once, and the written model's crack front lies at the radius of the new
// front. Real clicks and keys through XTest; the drawing is read back with
// XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::wait_until;

const std::string kPenny = std::string(KALV_DATA_DIR) + "/penny/";

// A dialog that is a new child of the manager since before, once its
// buttons are there.
bool new_dialog(Display* d, const Box& mgr, const std::vector<Window>& before, Box* dialog,
                std::vector<Box>* buttons) {
  return kt::new_child(d, mgr.win, before, dialog) && wait_until([&] {
           *buttons = kt::dialog_buttons(d, *dialog);
           return buttons->size() >= 2;
         });
}

// The text fields of a dialog: the right one of each row of two equal
// cells above its buttons, from the top.
std::vector<Box> dialog_fields(Display* d, const Box& dialog) {
  std::vector<Box> all, fields;
  kt::leaves(d, dialog.win, 0, 0, &all);
  int bottom = -1;
  for (const Box& b : all) bottom = std::max(bottom, b.y);
  for (const Box& a : all)
    for (const Box& b : all)
      if (a.y == b.y && a.y != bottom && a.w == b.w && a.h == b.h && b.x > a.x) fields.push_back(b);
  return kt::by_y(fields);
}

// A field's text replaced by the keys.
void type_into(Display* d, const Box& field, const std::vector<unsigned long>& keys) {
  kt::click(d, field.win, field.w - 3, field.h / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 12; ++i) kt::key(d, XK_BackSpace);
  for (unsigned long k : keys) kt::key(d, k);
}

// The distances from the z axis of the ends of the crack-front edges of the
// model in the file (the penny lies in the plane z = 0 about the origin).
std::vector<double> front_radii(const std::string& path) {
  print_echo = 0;
  utl_free(utl_malloc(8));
  batch_run = 1;
  gbl_kalvinit();
  int version[2] = {0, 0};
  std::vector<double> radii;
  if (gbl_read_fys(path.c_str(), version, 1) == 1) {
    red_setmodel(GEO_MODEL);
    for (Edge* e = curr_model->me_ptr; e;) {
      if (sas_GetDCedge(e) == eFrntBdry) {
        Vertex* ends[2] = {nullptr, nullptr};
        red_g_ve(e, &ends[0], &ends[1]);
        for (Vertex* v : ends) {
          GeoPoint p{0, 0, 0};
          red_vertex_xyz(v, &p);
          radii.push_back(std::hypot(double(p.x), double(p.y)));
        }
      }
      e = e->e_next;
      if (e == curr_model->me_ptr) break;
    }
  }
  batch_run = 0;
  return radii;
}

TEST(KalvernCrackGrowth, PropagateAllGrowsThePennyToItsNewFront) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("block.afys", kt::read_file(kPenny + "block.afys"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  auto out = [&] { return kt::read_file(dir.file("out.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 3, &mgr, &buttons, &area)) << err();  // the ASCII file
  const double before = front_radii(dir.file("block.afys")).front();
  ASSERT_NEAR(before, 1.0, 0.01);

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box anal, zam;
  std::vector<Box> anal_rows, zam_rows;
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();  // "Read/Write Analysis Files"
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();  // "ZAM I/O"
  // "Write ZAM file" → "Linear", the proposed name accepted.
  std::vector<Window> windows = kt::child_windows(d, mgr.win);
  ASSERT_TRUE(kt::choose_popup_entry(d, zam_rows[1], 3, 0)) << err();
  ASSERT_TRUE(kt::accept_file_box(d, mgr, windows)) << err();
  ASSERT_TRUE(wait_until([&] {
    return std::filesystem::exists(dir.file("block.zam")) &&
           kt::read_file(dir.file("block.zam")).find("cd_finish_domain") != std::string::npos;
  })) << out() << err();
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 900;
  const kt::RunResult solved = kt::run_program({CGE_ZAM_EXE, "-file", "block"}, opt);
  ASSERT_EQ(solved.exit_code, 0) << solved.out << solved.err;
  // "Read ZAM file": the one results file of the folder.
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, zam_rows[2])) << err();

  Box pos, frac;
  std::vector<Box> pos_rows, frac_rows;
  ASSERT_TRUE(open_page(buttons[8], 8, &pos, &pos_rows)) << err();  // "Visualize/Analyze Results"
  ASSERT_TRUE(open_page(pos_rows[4], 9, &frac, &frac_rows)) << err();  // "3D Fracture Analysis"

  // "LEFM DC SIF's" → "compute DC SIF's for all cracks", the options as
  // they come.
  windows = kt::child_windows(d, mgr.win);
  ASSERT_TRUE(kt::choose_popup_entry(d, frac_rows[1], 5, 0)) << err();
  Box dialog;
  std::vector<Box> row;
  ASSERT_TRUE(new_dialog(d, mgr, windows, &dialog, &row)) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, row[0]);  // "Accept"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, dialog.win)) << err();

  // "Propagate Crack" → "new front for all crack fronts": the models as
  // they come, then the power of K_I with a maximum extension of 0.2 and
  // b = 0.
  windows = kt::child_windows(d, mgr.win);
  ASSERT_TRUE(kt::choose_popup_entry(d, frac_rows[3], 7, 1)) << err();
  ASSERT_TRUE(new_dialog(d, mgr, windows, &dialog, &row)) << err();
  windows = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, row[0]);  // "Accept"
  Box power;
  ASSERT_TRUE(new_dialog(d, mgr, windows, &power, &row)) << err();
  std::vector<Box> fields;
  ASSERT_TRUE(wait_until([&] { return (fields = dialog_fields(d, power)).size() == 2; }))
      << fields.size() << "\n" << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  type_into(d, fields[0], {XK_0, XK_period, XK_2});
  type_into(d, fields[1], {XK_0});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kt::press(d, row[0]);  // "Accept"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, power.win)) << err();
  ASSERT_TRUE(kt::child_gone(d, mgr.win, dialog.win)) << err();

  // "propagate all crack fronts": the crack is drawn larger at once (its
  // area by 1.2 squared).
  int small = 0, large = 0;
  ASSERT_TRUE(wait_until([&] { return (small = kt::crack_face_pixels(d, area)) > 100; }))
      << small << "\n" << err();
  ASSERT_TRUE(kt::choose_popup_entry(d, frac_rows[3], 7, 5)) << err();
  EXPECT_TRUE(wait_until([&] {
    return (large = kt::crack_face_pixels(d, area)) > 1.3 * small;
  }, 120)) << small << " then " << large << " pixels of the crack faces\n" << out() << err();

  // "Write KALVERN ASCII File", the proposed name accepted: the model's
  // crack front lies at radius 1.2.
  const auto written = std::filesystem::last_write_time(dir.file("block.afys"));
  windows = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, buttons[5]);
  ASSERT_TRUE(kt::accept_file_box(d, mgr, windows)) << err();
  ASSERT_TRUE(wait_until([&] {
    return std::filesystem::exists(dir.file("block.afys.bck")) &&
           std::filesystem::last_write_time(dir.file("block.afys")) != written;
  })) << err();
  EXPECT_TRUE(kalvern.process().running()) << err();
  const std::vector<double> radii = front_radii(dir.file("block.afys"));
  ASSERT_FALSE(radii.empty());
  for (double r : radii) EXPECT_NEAR(r, 1.2, 0.012);
}

}  // namespace
