#pragma once
// Fixture and small models for the attribute schema tests: entities made
// with the real schema installed, a recording program-state dispatcher and
// the attribute section written to and read from memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

namespace st {

inline std::vector<int> messages;  // what the dispatcher was told

inline int recording_dispatcher(int message, intptr_t, intptr_t) {
  messages.push_back(message);
  return 1;
}

template <class T>
T* make(Desc_type kind) {
  auto* d = static_cast<T*>(red_make(kind));
  d->a_ptr = att_instance(kind, d);
  return d;
}

inline Model* model() { return make<Model>(MODEL); }
inline Region* region() { return make<Region>(REGION); }
inline Face* face() { return make<Face>(FACE); }
inline Edge* edge() { return make<Edge>(EDGE); }
inline Vertex* vertex() { return make<Vertex>(VERTEX); }

// The entity block of a descriptor.
template <class T>
Sas_word b(T* d) {
  return sas_w(d->a_ptr);
}

// The level block of an entity of a kind.
template <class T>
T* data(Face* f) {
  return static_cast<T*>(static_cast<F_attrib*>(f->a_ptr)->data);
}
template <class T>
T* data(Edge* e) {
  return static_cast<T*>(static_cast<E_attrib*>(e->a_ptr)->data);
}
template <class T>
T* data(Vertex* v) {
  return static_cast<T*>(static_cast<V_attrib*>(v->a_ptr)->data);
}
template <class T>
T* data(Region* r) {
  return static_cast<T*>(static_cast<R_attrib*>(r->a_ptr)->data);
}

inline F_attrib* fa(Face* f) { return static_cast<F_attrib*>(f->a_ptr); }
inline E_attrib* ea(Edge* e) { return static_cast<E_attrib*>(e->a_ptr); }
inline V_attrib* va(Vertex* v) { return static_cast<V_attrib*>(v->a_ptr); }

// The topology and attribute sections as written.
inline std::string write_model(int ascii) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  att_mark();
  EXPECT_EQ(red_mem_write(fp, ascii), 1);
  EXPECT_EQ(att_write(fp, ascii), 1);
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// Reads both sections; the attribute section through the schema's checked
// read.
inline int read_model(const std::string& text, int ascii) {
  FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  int ok = red_mem_read(fp, ascii);
  if (ok) ok = sas_read_section(fp, ascii);
  std::fclose(fp);
  return ok;
}

}  // namespace st

class SasTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    sas_init();
    red_kalvcurr = st::recording_dispatcher;
    st::messages.clear();
    red_model_stack.stack_ptr = 0;
    red_set_qlevel(0);
    print_echo = 1;
    echo_file = nullptr;
  }
  void TearDown() override {
    red_mm_delete();
    att_mm_delete();
    sas_surf_reset();
    err_reset();
  }
  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};
