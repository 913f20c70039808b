// ABAQUS shell input written from the analysis model of a thin-shell model.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_props.h"
#include "Ait/ait_query.h"
#include "Gbl/gbl_abaqus.h"
#include "Sas/sas_hierarchy.h"

namespace {

// One distinct combination of thickness, eccentricity and material. Its position in the sections
// vector is the number in SHELL_SECTION_n, so the order must not change once elements are written.
struct ShellSection {
  float thickness;
  float eccentricity;
  int mat_num;
  int layer_num;
};

// The condition on one element edge. A force_flag of 1 makes the matching bc_val a load, used
// under DSLOAD; 0 makes it a displacement, used under BOUNDARY. top_edge is the number of the
// geometry edge and groups element edges into surfaces.
struct EdgeBC {
  int elem_num;
  int coord_sys;
  int top_edge;
  int edge_num_on_elem;
  int nodes[2];
  int force_flag[6];
  float bc_val[6];
};

// The label of the edge at 1-based position p of an element, -1 when the
// position has none.
int edge_label(int quad_flag, AitCoreTopologyType top, int p) {
  if (quad_flag == 0) return p;
  // A quadratic side consists of two half edges, so two positions share a label: 1 and 2 give 1, 3
  // and 4 give 2, 5 and 6 give 3.
  if (top == aitTRIANGLE) return p >= 1 && p <= 6 ? (p + 1) / 2 : -1;
  // The S8R5 element line starts at c[2], so its first side runs from c[2] to c[4]: positions 3
  // and 4 carry label 1, while 1 and 2, which lead up to c[2], carry label 4.
  static const int quad[9] = {-1, 4, 4, 1, 1, 2, 2, 3, 3};
  return p >= 1 && p <= 8 ? quad[p] : -1;
}

}  // namespace

int abaqus_write_shell_inp(FILE* fp, int quad_flag) {
  // read_abaqusSHELLfil reads the interpolation order back from this line, so it must stay first
  // and keep its form.
  std::fprintf(fp, "** %d\n*HEADING\nKALVERN Generated Abaqus .inp file\n", quad_flag);
  // The order has to be set before AitInitialize, which builds the model with it.
  AitSetGblAnalParams(quad_flag, 4);
  if (AitInitialize(aitSET) != AIT_OK) {
    std::printf("abaqus_write_shell_inp: the analysis model cannot be built\n");
    std::fflush(stdout);
    std::fclose(fp);
    return 0;
  }
  int n_nodes = 0, n_elems = 0, n_tri = 0, n_quad = 0;
  AitGetNumNodes(&n_nodes);
  AitGetNumElements(&n_elems);
  AitGetNumShellElements(&n_tri, &n_quad);
  std::fprintf(fp, "**Total number of nodes: %4d\n**Total number of elements: %4d\n", n_nodes,
               n_tri + n_quad);
  std::fputs("**Node List\n*NODE, NSET = ALL_NODES\n", fp);
  for (int n = 1; n <= n_nodes; ++n) {
    int num = n;
    AitGetNodeNum(n, &num);
    Ait3DVect c = {0, 0, 0};
    AitGetDiscreteCoord(n, &c);
    std::fprintf(fp, "%4d, %f, %f, %f\n", num, double(c.x), double(c.y), double(c.z));
  }

  // Sections: equal thickness, eccentricity and material share one.
  std::vector<ShellSection> sections;
  // Element indices run from 1, hence the extra entry; slot 0 stays unused here and in tops and
  // conns.
  std::vector<int> elset(std::size_t(n_elems + 1), 0);
  for (int o = 1; o <= n_elems; ++o) {
    float t = 0, ecc = 0;
    int mat = 0, conn = 0, geo = 0;
    AitGetGeomProps(o, &t, &ecc, &mat, &conn, &geo);
    const int layer = AitElemLayer(o);
    int s = -1;
    // Values are compared exactly. Three elements of thickness 1.0, 1.0 and 2.0, otherwise alike,
    // get sections 0, 0 and 1.
    for (std::size_t k = 0; k < sections.size() && s < 0; ++k)
      if (sections[k].thickness == t && sections[k].eccentricity == ecc && sections[k].mat_num == mat)
        s = int(k);
    if (s < 0) {
      s = int(sections.size());
      sections.push_back({t, ecc, mat, layer});
    }
    elset[std::size_t(o)] = s;
  }

  std::fputs("**Element List\n", fp);
  std::vector<AitCoreTopologyType> tops(std::size_t(n_elems + 1), aitTRIANGLE);
  std::vector<std::vector<int>> conns(std::size_t(n_elems + 1));
  for (int o = 1; o <= n_elems; ++o) {
    AitCoreTopologyType top = aitTRIANGLE;
    AitGetCoreTopology(o, &top);
    int n = 0;
    int c[20] = {};
    if (AitGetConnectivity(o, &n, c) != AIT_OK) {
      std::printf("abaqus_write_shell_inp: element %d has no connectivity\n", o);
      std::fflush(stdout);
      std::fclose(fp);
      return 0;
    }
    tops[std::size_t(o)] = top;
    conns[std::size_t(o)].assign(c, c + n);
    const int s = elset[std::size_t(o)];
    if (top == aitTRIANGLE && quad_flag == 0) {
      std::fprintf(fp, "*ELEMENT, TYPE=S3, ELSET=SHELL_SECTION_%d\n", s);
      std::fprintf(fp, "%4d, %4d, %4d, %4d\n", o, c[0], c[1], c[2]);
    } else if (top == aitTRIANGLE) {
      std::fprintf(fp, "*ELEMENT, TYPE=STRI65, ELSET=SHELL_SECTION_%d\n", s);
      // The connectivity goes around the outline with corners and midsides in turn, whereas ABAQUS
      // wants the corners first: c[0], c[2], c[4], then the midsides.
      std::fprintf(fp, "%4d, %4d, %4d, %4d, %4d, %4d, %4d\n", o, c[0], c[2], c[4], c[1], c[3], c[5]);
    } else if (quad_flag == 0) {
      std::fprintf(fp, "*ELEMENT, TYPE=S4, ELSET=SHELL_SECTION_%d\n", s);
      std::fprintf(fp, "%4d, %4d, %4d, %4d, %4d\n", o, c[0], c[1], c[2], c[3]);
    } else {
      std::fprintf(fp, "*ELEMENT, TYPE=S8R5, ELSET=SHELL_SECTION_%d\n", s);
      // Corners c[2], c[4], c[6], c[0], then the midside that follows each of them. edge_label
      // relies on this starting corner.
      std::fprintf(fp, "%4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d, %4d\n", o, c[2], c[4], c[6], c[0],
                   c[3], c[5], c[7], c[1]);
    }
  }

  std::fputs("**Define Shell Section\n", fp);
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const ShellSection& sec = sections[s];
    // ABAQUS takes the offset as a fraction of the thickness: eccentricity 0.5 on thickness 2
    // gives 0.25. A zero thickness gives 0 to avoid the division.
    std::fprintf(fp, "*SHELL SECTION, ELSET=SHELL_SECTION_%d, OFFSET=%f, MATERIAL=Mat_%d\n", int(s),
                 double(sec.thickness != 0 ? sec.eccentricity / sec.thickness : 0.0f), sec.mat_num);
    std::fprintf(fp, "%f, 5\n", double(sec.thickness));
  }

  // Edge conditions of every element edge, and the geometry edges they lie on.
  std::vector<EdgeBC> ebc;
  std::vector<int> topo_edges;
  for (int o = 1; o <= n_elems; ++o) {
    const std::vector<int>& c = conns[std::size_t(o)];
    const int n = int(c.size());
    int elem_num = 0;
    if (AitGetElemNum(o, &elem_num) != AIT_OK) continue;
    for (int i = 0; i < n; ++i) {
      const int p = i + 1;
      // The modulo closes the outline: with four nodes, position 4 joins c[3] to c[0].
      aitEdge edge = {c[std::size_t(i)], c[std::size_t((i + 1) % n)]};
      aitBC bc = {};
      if (AitGetElemEdgeBC(o, edge, &bc) != AIT_OK) continue;
      const int label = edge_label(quad_flag, tops[std::size_t(o)], p);
      if (label < 0) {
        std::printf("abaqus_write_shell_inp: invalid element edge number %d of element %d\n", p, o);
        std::fflush(stdout);
        continue;
      }
      EdgeBC e = {};
      e.elem_num = elem_num;
      e.coord_sys = bc.local;
      sasTopEntity top = {};
      top.type = MODEL;
      if (Edge* me = MshEdge(edge)) sas_GetMshEdgeParentEntity(me, 0, &top);
      // -1 marks an edge whose parent is not a geometry edge, or for which no mesh edge was found.
      e.top_edge = top.type == EDGE && top.top.e ? top.top.e->cnt : -1;
      e.edge_num_on_elem = label;
      e.nodes[0] = edge.nd0;
      e.nodes[1] = edge.nd1;
      for (int k = 0; k < 6; ++k) {
        e.force_flag[k] = bc.force[k] ? 1 : 0;
        e.bc_val[k] = bc.bc_val[k];
      }
      ebc.push_back(e);
      bool seen = false;
      for (int t : topo_edges) seen = seen || t == e.top_edge;
      if (!seen) topo_edges.push_back(e.top_edge);
    }
  }
  for (int t : topo_edges) {
    bool first = true;
    for (const EdgeBC& e : ebc) {
      if (e.top_edge != t || e.edge_num_on_elem > 4) continue;
      // The heading waits for the first matching edge, so a number without usable edges gets no
      // empty surface.
      if (first) std::fprintf(fp, "*Surface, type=ELEMENT, name=Surf-%d\n", t);
      first = false;
      std::fprintf(fp, "%d, E%d\n", e.elem_num, e.edge_num_on_elem);
    }
  }

  std::fputs("**Define Material\n", fp);
  int n_mats = 0;
  AitGetNumMatPropEntries(&n_mats);
  for (int m = 1; m <= n_mats; ++m) {
    float E = 0, nu = 0, ro = 0;
    AitGetMatProps(m, &E, &nu, &ro);
    std::fprintf(fp, "*MATERIAL, NAME=MAT_%d\n*ELASTIC, TYPE=ISOTROPIC\n%f, %f\n", m, double(E),
                 double(nu));
  }

  std::fputs("*STEP, PERTURBATION\n*STATIC\n**Define Boundary Conditions\n"
             "*BOUNDARY, TYPE = DISPLACEMENT\n",
             fp);
  for (int nd = 1; nd <= n_nodes; ++nd) {
    int n = nd;
    AitGetNodeNum(nd, &n);
    aitBC bc = {};
    if (AitGetPointBC(nd, &bc) == AIT_OK) {
      // fix counts from 1 and the bc arrays from 0, hence d - 1. A fixed component is written
      // without a value, a non-zero one with its value, and one with neither flag stays free and
      // gets no line.
      int fix[7] = {};
      AitGetFixity(nd, fix);
      for (int d = 1; d <= 6; ++d) {
        if (fix[d] && !bc.non_zero[d - 1])
          std::fprintf(fp, "%4d, %4d\n", n, d);
        else if (!fix[d] && bc.non_zero[d - 1])
          std::fprintf(fp, "%4d, %4d, %4d, %f\n", n, d, d, double(bc.bc_val[d - 1]));
      }
    } else {
      for (const EdgeBC& e : ebc) {
        if (e.nodes[0] != n) continue;
        for (int k = 0; k < 6; ++k)
          if (e.force_flag[k] == 0)
            std::fprintf(fp, "%4d, %4d, %4d, %f\n", n, k + 1, k + 1, double(e.bc_val[k]));
      }
    }
  }

  std::fputs("**Define Loads\n*DSLOAD\n", fp);
  for (int t : topo_edges) {
    // The first element edge with a non-zero load speaks for the whole surface, and the break ends
    // the search. A line for each element edge would apply the load to the same surface
    // repeatedly.
    for (const EdgeBC& e : ebc) {
      if (e.top_edge != t || e.edge_num_on_elem > 4) continue;
      float L[3];
      for (int k = 0; k < 3; ++k) L[k] = e.force_flag[k] == 1 ? e.bc_val[k] : 0.0f;
      if (L[0] == 0 && L[1] == 0 && L[2] == 0) continue;
      if (e.coord_sys == 0) {
        // Magnitude and direction go out separately: a load of (3, 4, 0) becomes 5 followed by 3,
        // 4, 0.
        const float mag = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        std::fprintf(fp, "Surf-%d, EDLD, %f", t, double(mag));
        std::fprintf(fp, ", %f, %f, %f\n", double(L[0]), double(L[1]), double(L[2]));
      } else if (e.coord_sys == 1) {
        if (L[0] != 0) std::fprintf(fp, "Surf-%d, EDTRA, %f\n", t, double(L[0]));
        if (L[1] != 0) std::fprintf(fp, "Surf-%d, EDSHR, %f\n", t, double(L[1]));
        // The third component changes sign on its way out: a stored 2.5 is written as -2.5.
        if (L[2] != 0) std::fprintf(fp, "Surf-%d, EDNOR, %f\n", t, double(-L[2]));
      } else {
        continue;
      }
      break;
    }
  }

  std::fputs("*DLOAD\n", fp);
  for (int o = 1; o <= n_elems; ++o) {
    aitBC bc = {};
    // The test for an empty list must come first, as the lookup uses the element's first node.
    if (conns[std::size_t(o)].empty() || AitGetSurfaceBC(o, conns[std::size_t(o)][0], &bc) != AIT_OK) continue;
    if (bc.local == 0) {
      const float* V = bc.bc_val;
      if (V[0] == 0 && V[1] == 0 && V[2] == 0) continue;
      const float mag = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
      std::fprintf(fp, "%d, SPOS, TRVEC, %f, %f, %f, %f\n", o, double(mag), double(V[0]),
                   double(V[1]), double(V[2]));
    } else if (bc.local == 1) {
      if (bc.bc_val[0] != 0) std::fprintf(fp, "%d, P, %f\n", o, double(bc.bc_val[0]));
      if (bc.bc_val[1] != 0) std::fprintf(fp, "%d, TRSHR, %f\n", o, double(bc.bc_val[1]));
    }
  }

  // Displacements and nodal forces are requested in an ASCII results file, the .fil that
  // read_abaqusSHELLfil translates.
  std::fputs("*FILE FORMAT, ASCII\n*NODE FILE, FREQUENCY=1\nU\n*EL FILE, FREQUENCY=1\nNFORC, \n"
             "*RESTART,WRITE, FREQUENCY=1\n*NODE PRINT, FREQUENCY=1\n*EL PRINT, FREQUENCY=1\n"
             "*END STEP\n",
             fp);
  // The error flag of a stream stays set, so one test covers the earlier writes. It must come
  // before fclose, after which the stream can no longer be used.
  const bool bad = std::ferror(fp) != 0;
  std::fclose(fp);
  return bad ? 0 : 1;
}
