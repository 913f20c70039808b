#pragma once
// Mesh-response records for the tests and the benchmark, and a writer of
// file images value by value (for layouts mrpWrite does not write, and for
// exact expectations).
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Att/mrp.h"
#include "Utl/utl_mem.h"

namespace rect {

template <typename T>
T* mrp_array(int n) {
  return n > 0 ? static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T))) : nullptr;
}

// A record of nn nodes and ne elements with value arrays for nfvn values
// per node and crack arrays of ncrk entries; elements get their nodes and
// element values through set_element.
inline elcHandle* mrp_new(int nn, int ne, int nfvn, int nfve, int ncrk) {
  auto* m = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = nn;
  m->num_elems = ne;
  m->num_fvs_per_node = nfvn;
  m->num_fvs_per_elem = nfve;
  m->num_crk_elems = ncrk;
  m->node_info = mrp_array<elcNodeInfo>(nn);
  m->elem_info = mrp_array<elcElemInfo>(ne);
  if (nfvn > 0) {
    m->node_resp = mrp_array<elcNodeResp>(nn);
    m->node_resp_code = mrp_array<int>(nfvn);
    for (int i = 0; i < nn; ++i) m->node_resp[i].resp_value = mrp_array<float>(nfvn);
  }
  if (nfve > 0) {
    m->elem_resp = mrp_array<elcElemResp>(ne);
    m->elem_resp_code = mrp_array<int>(nfve);
  }
  m->crk_elems = mrp_array<int>(ncrk);
  m->crk_elem_flags = mrp_array<int>(ncrk);
  return m;
}

// Element i with its connectivity; with element values, its value group
// (same number, one value array per node, value k of node j = base + j + k/8).
inline void mrp_set_element(elcHandle* m, int i, int num, int type, int mat,
                            std::initializer_list<int> conn, float base = 0) {
  elcElemInfo& e = m->elem_info[i];
  e.elem_num = num;
  e.elem_type = type;
  e.mat_num = mat;
  e.num_nodes = static_cast<int>(conn.size());
  e.connectivity = mrp_array<int>(e.num_nodes);
  std::memcpy(e.connectivity, conn.begin(), conn.size() * sizeof(int));
  if (m->num_fvs_per_elem <= 0) return;
  elcElemResp& r = m->elem_resp[i];
  r.elem_num = num;
  r.num_nodes = e.num_nodes;
  r.real_resp = 1;
  r.resp_value = mrp_array<float*>(e.num_nodes);
  for (int j = 0; j < e.num_nodes; ++j) {
    r.resp_value[j] = mrp_array<float>(m->num_fvs_per_elem);
    for (int k = 0; k < m->num_fvs_per_elem; ++k) r.resp_value[j][k] = base + j + k / 8.0f;
  }
}

// Node i with its number and coordinates; with node values, value k is
// x * (k + 1) and real_resp is 1 for even i.
inline void mrp_set_node(elcHandle* m, int i, int num, float x, float y, float z) {
  m->node_info[i] = {num, {x, y, z}};
  if (m->num_fvs_per_node <= 0) return;
  elcNodeResp& r = m->node_resp[i];
  r.node_num = num;
  r.real_resp = i % 2 == 0;
  for (int k = 0; k < m->num_fvs_per_node; ++k) r.resp_value[k] = x * static_cast<float>(k + 1);
}

// Three elements (4, 20 and 2 nodes) over six nodes with three values per
// node, two per element node, two crack elements and the switch set.
inline elcHandle* mrp_sample() {
  elcHandle* m = mrp_new(6, 3, 3, 2, 2);
  const int codes[] = {1, 2, 3};
  std::memcpy(m->node_resp_code, codes, sizeof codes);
  m->elem_resp_code[0] = 20;
  m->elem_resp_code[1] = 47;
  mrp_set_element(m, 0, 11, 18, 1, {1, 2, 3, 4}, -1.5f);
  mrp_set_element(m, 1, 12, 10, 2, {1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 1, 3, 5, 2, 4, 6, 1, 6},
                  1e-7f);
  mrp_set_element(m, 2, 14, 1, -3, {6, 1}, 3.25e6f);
  const float xyz[6][3] = {{0, 0, 0},          {1.5f, -2.25e-3f, 3.1415927f}, {1e-30f, -1e30f, 7},
                           {0.1f, 0.2f, 0.3f}, {-0.0f, 123456.78f, 2e-8f},    {1, 1, 1}};
  for (int i = 0; i < 6; ++i) mrp_set_node(m, i, i + 1, xyz[i][0], xyz[i][1], xyz[i][2]);
  m->crk_elems[0] = 2;
  m->crk_elem_flags[0] = 3;
  m->crk_elems[1] = 0;
  m->crk_elem_flags[1] = 4;
  m->extrapolate = 1;
  return m;
}

// A file image built value by value: binary (32-bit little-endian) or
// ASCII (one value per line, "%d" and "%14.8e").
struct Image {
  int ascii;
  std::string bytes;

  Image& header(const std::string& text) {
    if (ascii) {
      bytes += text + "\n";
    } else {
      word(static_cast<unsigned>(text.size()));
      bytes += text;
    }
    return *this;
  }
  Image& i(std::initializer_list<int> values) {
    for (int v : values) {
      if (ascii)
        bytes += std::to_string(v) + "\n";
      else
        word(static_cast<unsigned>(v));
    }
    return *this;
  }
  Image& f(std::initializer_list<float> values) {
    for (float v : values) {
      if (ascii) {
        char text[32];
        std::snprintf(text, sizeof text, "%14.8e\n", static_cast<double>(v));
        bytes += text;
      } else {
        unsigned u;
        std::memcpy(&u, &v, 4);
        word(u);
      }
    }
    return *this;
  }
  void word(unsigned v) {
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(v >> (8 * k));
  }
};

// A version-2.1 image of the sample: four counts, node values as
// (code, value) pairs, per element its codes in place of real_resp. The
// last node and the last element carry other codes than the rest.
inline std::string v21_image(const elcHandle* m, int ascii) {
  Image x{ascii, {}};
  x.header("%+ Creator: mrpWrite() [tol=0.000000]");
  x.i({m->num_elems, m->num_nodes, m->num_fvs_per_node, m->num_fvs_per_elem});
  for (int i = 0; i < m->num_elems; ++i) {
    const elcElemInfo& e = m->elem_info[i];
    x.i({e.elem_num, e.mat_num, e.elem_type, e.num_nodes});
    for (int k = 0; k < e.num_nodes; ++k) x.i({e.connectivity[k]});
  }
  for (int i = 0; i < m->num_nodes; ++i) {
    const elcNodeInfo& p = m->node_info[i];
    x.i({p.node_num}).f({p.coords.x, p.coords.y, p.coords.z});
  }
  for (int i = 0; i < m->num_nodes; ++i) {
    const elcNodeResp& r = m->node_resp[i];
    x.i({r.node_num, r.real_resp});
    for (int k = 0; k < m->num_fvs_per_node; ++k)
      x.i({i + 1 < m->num_nodes ? 90 + k : m->node_resp_code[k]}).f({r.resp_value[k]});
  }
  for (int i = 0; i < m->num_elems; ++i) {
    const elcElemResp& r = m->elem_resp[i];
    x.i({r.elem_num, r.num_nodes});
    for (int k = 0; k < m->num_fvs_per_elem; ++k)
      x.i({i + 1 < m->num_elems ? -5 : m->elem_resp_code[k]});
    for (int j = 0; j < r.num_nodes; ++j)
      for (int k = 0; k < m->num_fvs_per_elem; ++k) x.f({r.resp_value[j][k]});
  }
  return x.bytes;
}

}  // namespace rect
