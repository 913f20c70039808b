// The global-table section of a model file: bit 0 of the first byte picks
// ASCII, bits 1-2 the file version (2.3, 2.2, 2.1, 2.0). What reads is
// written back; a refused section must leave the tables as they were.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Gas/gas.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"
#include "records.h"

namespace {

std::string section(int ascii) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  gas_write(fp, ascii ? gasTrue : gasFalse);
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

template <class T>
T* make(Desc_type kind) {
  auto* d = static_cast<T*>(red_make(kind));
  d->a_ptr = att_instance(kind, d);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  sas_init();
  // A geometry-level model for group and cohesive-surface ids to meet.
  Model* m = make<Model>(MODEL);
  sas_model(MAKE_GEO_MODEL, sas_w(m->a_ptr));
  red_setup_model(m);
  for (int i = 0; i < 3; ++i) {
    sas_face(MAKE_GEO_FACE, sas_w(make<Face>(FACE)->a_ptr));
    sas_edge(MAKE_GEO_EDGE, sas_w(make<Edge>(EDGE)->a_ptr));
    sas_vertex(MAKE_GEO_VERTEX, sas_w(make<Vertex>(VERTEX)->a_ptr));
  }
  gas_init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  static const int minors[4] = {3, 2, 1, 0};
  int vers[2] = {2, minors[size > 0 ? (data[0] >> 1) & 3 : 0]};
  int cur[2] = {2, 3};
  gas_init();
  const std::string before = section(ascii);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  if (gas_read(fp, ascii ? gasTrue : gasFalse, cur, vers, "fuzz input")) {
    FILE* out = kf::open_sink();
    gas_write(out, ascii ? gasTrue : gasFalse);
    std::fclose(out);
  } else if (section(ascii) != before) {
    std::abort();  // a refused read changed the tables
  }
  std::fclose(fp);
  return 0;
}
