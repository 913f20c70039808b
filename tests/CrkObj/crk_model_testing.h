#pragma once
// A test base over the crack blocks: a fresh database and crack table for
// every test, with the crack classes registered; byte-level helpers for the
// crack records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks.h"

class CrkModelTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_blocks_init();
    print_echo = 1;
    echo_file = nullptr;
  }
  void TearDown() override {
    kt::crk_blocks_clear();
    err_reset();
  }

  // The bytes a crack writes ("write"), and the result of the write.
  static std::string written(OdcObject crk, int ascii, int* result = nullptr) {
    FILE* fp = std::tmpfile();
    const int r = static_cast<int>(OdcSendMsg(crk, "write", OdcPtrArg(fp), ascii));
    if (result) *result = r;
    std::string out;
    std::rewind(fp);
    int c;
    while ((c = std::fgetc(fp)) != EOF) out.push_back(static_cast<char>(c));
    std::fclose(fp);
    return out;
  }

  // A crack read from bytes by the factory of cls (file version vers);
  // *ok receives the factory's flag.
  static OdcObject read_back(const std::string& bytes, int ascii, int* ok,
                             const int* vers = nullptr, OdcClassRec* cls = &ThreeDCrkClassRec) {
    FILE* fp = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::rewind(fp);
    static const int current[2] = {4, 0};
    *ok = -1;
    auto o = static_cast<OdcObject>(OdcSendFactoryMsg(cls, "read", OdcPtrArg(fp), ascii,
                                                      OdcPtrArg(ok),
                                                      OdcPtrArg(vers ? vers : current)));
    std::fclose(fp);
    return o;
  }

  // The two tip vertices of front 0 (null when it has none).
  static std::pair<Vertex*, Vertex*> tips(OdcObject crk) {
    Vertex* t0 = nullptr;
    Vertex* t1 = nullptr;
    OdcSendMsg(crk, "getTipVertices", 0, OdcPtrArg(&t0), OdcPtrArg(&t1));
    return {t0, t1};
  }

  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

// Little-endian words for hand-made records.
inline void put_i(std::string& s, int v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff));
}
inline void put_f(std::string& s, float f) {
  int v;
  static_assert(sizeof v == sizeof f);
  __builtin_memcpy(&v, &f, 4);
  put_i(s, v);
}
