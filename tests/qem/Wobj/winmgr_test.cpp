// The window manager over recording windows (every one answers
// "hasFocus" with 1, so the first window listed holds the focus).
#include <gtest/gtest.h>

#include "qem/Wobj/winmgr.h"
#include "support/rec_window.h"

namespace {

struct Manager {
  OdcObject h = OdcObject(OdcSendFactoryMsg(WinMgrClass, "new"));
  ~Manager() { OdcSendMsg(h, "free"); }
};

TEST(WinMgr, FocusDataAndRemoval) {
  Manager m;
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), -1);
  kt::RecWindow a, b, c;
  OdcSendMsg(m.h, "addWindow", a.handle, 0, 4);
  OdcSendMsg(m.h, "addWindow", b.handle, 0, 7);
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), 4);
  // The removed window's entry goes; the first window left gets the focus.
  OdcSendMsg(m.h, "removeWindow", a.handle);
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), 7);
  EXPECT_EQ(b.of("grabFocus").size(), 1u);
  // A window that is not listed removes nothing and still hands on the focus.
  OdcSendMsg(m.h, "removeWindow", c.handle);
  EXPECT_EQ(b.of("grabFocus").size(), 2u);
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), 7);
  // The freed slot is used again: the newest window is listed first.
  OdcSendMsg(m.h, "addWindow", c.handle, 0, 9);
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), 9);
  OdcSendMsg(m.h, "removeWindow", b.handle);
  OdcSendMsg(m.h, "removeWindow", c.handle);
  EXPECT_EQ(OdcSendMsg(m.h, "getFocusData"), -1);
}

}  // namespace
