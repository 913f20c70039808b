#pragma once
// Helpers of the neutral mesh tests: a conversion run in a fresh folder,
// its console lines and its model read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "qem/Gobj/qemxdr.h"
#include "qem/Trn/qemtrn.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace qt {

// What a model file holds, decoded.
struct Model {
  Qem_ClassDesc_* d = nullptr;
  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  ~Model() { qem_free_desc(d); }
  bool read(const std::string& bytes) {
    if (bytes.empty()) return false;
    std::vector<char> buf(bytes.begin(), bytes.end());
    XDR x;
    xdrmem_create(&x, buf.data(), static_cast<u_int>(buf.size()), XDR_DECODE);
    const bool ok = xdr_Qem_ClassDesc(&x, &d);
    xdr_destroy(&x);
    return ok;
  }
  std::vector<std::string> patch_names() const {
    std::vector<std::string> v;
    for (int i = 0; d && i < d->num_patches; ++i) v.push_back(d->patches[i].name);
    return v;
  }
  // The volume the patches enclose: each patch in its face's node order
  // (a triangle was stored N1 N3 N2, a quadrilateral as the net N1 N2 / N4
  // N3), summed as tetrahedra from the origin.
  double volume() const {
    double v = 0;
    auto tri = [&](const GeoCoord& a, const GeoCoord& b, const GeoCoord& c) {
      v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
            double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
            double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    };
    for (int i = 0; d && i < d->num_patches; ++i) {
      const QemPatchClass_& p = d->patches[i];
      if (p.num_coord == 3) tri(p.coords[0], p.coords[2], p.coords[1]);
      if (p.num_coord == 4) {
        tri(p.coords[0], p.coords[1], p.coords[3]);
        tri(p.coords[0], p.coords[3], p.coords[2]);
      }
    }
    return v;
  }
};

// One conversion of a neutral mesh's text in a fresh current folder.
struct Conversion {
  kt::TempDir dir;
  std::string out;       // console lines
  std::string model;     // the model file's bytes
  int result = -1;
  bool tmp_mod = false;  // tmp_conn.mod was left in the folder
  std::string tmp_text;

  int run(const std::string& conn, bool shell_reader = false) {
    const std::string in_name = dir.write("part.conn", conn);
    const std::string out_name = dir.file("part.qem");
    kt::ScopedChdir here(dir.path());
    FILE* in = std::fopen(in_name.c_str(), "r");
    FILE* mo = std::fopen(out_name.c_str(), "w");
    EXPECT_TRUE(in && mo);
    out = kt::echoed([&] {
      result = shell_reader ? Trn_Conn2DToShell(in, mo, "part.conn") : Trn_ConnToShell(in, mo, "part.conn");
    });
    std::fclose(in);
    std::fclose(mo);
    model = kt::read_file(out_name);
    FILE* t = std::fopen("tmp_conn.mod", "r");
    tmp_mod = t != nullptr;
    if (t) {
      std::fclose(t);
      tmp_text = kt::read_file(dir.file("tmp_conn.mod"));
    }
    return result;
  }
  bool said(const std::string& s) const { return out.find(s) != std::string::npos; }
};

}  // namespace qt
