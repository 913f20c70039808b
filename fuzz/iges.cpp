// IGES files: read section by section, every delivered record's arrays
// walked to their counts; then converted into a model written to memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Utl/utl_echo.h"
#include "fuzz_input.h"
#include "qem/Iges/igesparse.h"
#include "qem/Iges/igestoqem.h"

namespace {

// Runs each input twice: through the section readers with Walk registered for entity types 0 to
// 599, then, with those handlers cleared, through IgesToQem into a memory stream. Walk casts a
// delivered record by its type number and reads its arrays as far as the record's own counts
// reach. What Walk and Progress are given is added into sum.
double sum = 0;

void Walk(int type, void*, void* record) {
  switch (type) {
    case 102: {
      auto* r = static_cast<IgesCompCrvDataRec*>(record);
      for (int i = 0; i < r->num_entities; ++i) sum += r->entities[i];
      break;
    }
    case 126: {
      auto* r = static_cast<IgesBSplCrvDataRec*>(record);
      // There are k + m + 2 knots but only k + 1 control points: k = 3 and m = 3 give 8 and 4.
      for (int i = 0; i < r->k + r->m + 2; ++i) sum += r->T[i];
      for (int i = 0; i <= r->k; ++i) sum += r->W[i] + r->X[i] + r->Y[i] + r->Z[i];
      break;
    }
    case 144: {
      auto* r = static_cast<IgesTrimParamSurfDataRec*>(record);
      // One bound more than num_in_bound is read, so a count of 0 still needs bounds[0].
      for (int i = 0; i <= r->num_in_bound; ++i) sum += r->bounds[i];
      break;
    }
    case 502: {
      auto* r = static_cast<IgesVertexDataRec*>(record);
      for (int i = 0; i < r->num_vert; ++i) sum += r->X[i] + r->Y[i] + r->Z[i];
      break;
    }
    case 128: {
      auto* r = static_cast<IgesBSplSurfDataRec*>(record);
      for (int i = 0; i < r->k1 + r->m1 + 2; ++i) sum += r->S[i];
      for (int i = 0; i < r->k2 + r->m2 + 2; ++i) sum += r->T[i];
      // A null W skips the whole net, X, Y and Z included; rows run over k2, columns over k1.
      for (int i = 0; r->W && i <= r->k2; ++i)
        for (int j = 0; j <= r->k1; ++j) sum += r->W[i][j] + r->X[i][j] + r->Y[i][j] + r->Z[i][j];
      break;
    }
    case 508: {
      auto* r = static_cast<IgesLoopDataRec*>(record);
      for (int i = 0; i < r->num_edges; ++i)
        for (int j = 0; j < r->num_space_curves[i]; ++j)
          sum += r->isoparam_flag[i][j] + r->space_curve_ptr[i][j];
      break;
    }
    case 322: {
      auto* r = static_cast<IgesAttTblDataRec*>(record);
      for (int i = 0; i < r->num_attributes; ++i)
        for (int j = 0; j < r->att_value_cnt[i]; ++j)
          if (r->att_data_type[i] == 3) sum += r->value[i][j].string[0];
      break;
    }
    default: break;
  }
}

void Progress(void*, int pct) { sum += pct; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  print_echo = 0;
  for (int t = 0; t < 600; ++t) IgesRegisterHandler(t, Walk, nullptr);
  IgesRegisterProgress(Progress, nullptr);
  FILE* fp = kf::open_bytes(data, size);
  if (!fp) return 0;
  IgesFileDataRec fd{};
  char line[81];
  IgesBeginFile("fuzz.igs");
  IgesReadLine(fp, line);
  IgesReadStartLines(fp, line, &fd);
  // The later sections are read only if the global one was, but fd is freed either way, hence its
  // zeroed start.
  if (IgesReadGlobalLines(fp, line, &fd)) {
    IgesReadDirectory(fp, line, &fd);
    IgesProcessParameters(fp, line, &fd);
  }
  IgesFreeFileData(&fd);
  std::fclose(fp);
  for (int t = 0; t < 600; ++t) IgesRegisterHandler(t, nullptr, nullptr);

  fp = kf::open_bytes(data, size);
  if (!fp) return 0;
  char* buf = nullptr;
  std::size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  if (out) {
    IgesToQem(fp, out, "fuzz.igs");
    std::fclose(out);
  }
  // The buffer of open_memstream belongs to the caller and is complete only after the fclose.
  std::free(buf);
  std::fclose(fp);
  return 0;
}
