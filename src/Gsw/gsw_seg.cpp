// Display segments of the hierarchy levels (core views), and the start-up
// and reset of the model display.
#include "Gsw/gsw_seg.h"

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_local.h"
#include "Gsw/gsw_walk.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_update.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_gswres.h"
#include "Utl/utl_echo.h"

namespace {

// Fifteen records, three for each level in the order vertices, edges, faces: the edges of level 2
// are record 3 * 2 + 1 = 7.
gswSegData coreSegList[GSW_NUM_CORE_SEGS];
// The kinds wanted for each level. They say what is to be shown, not what has been built or is
// switched on; that is kept in the segment records.
int vertsOn[GSW_NUM_LEVELS], edgesOn[GSW_NUM_LEVELS], facesOn[GSW_NUM_LEVELS];
// The level last shown. gsw_PresentCoreView compares with it to skip a switch that would change
// nothing.
int curModel = 0;

// Maps a level out of range to 0, so the result can index the flag arrays: 3 stays 3, while 7 and
// -1 become 0.
int GetHchyModelIndex(int level) { return level >= 1 && level <= 4 ? level : 0; }

// Level 3 with kind 1 gives 10. A bad level or kind gives 0, which is the vertex segment of level
// 0.
int GetCoreSegmentIndex(int level, int kind) {
  if (level < 0 || level >= GSW_NUM_LEVELS || kind < 0 || kind > 2) return 0;
  return 3 * level + kind;
}

// A kind that is neither vertex nor edge selects the face flags.
int* WantedFlags(int kind) { return kind == gswVERTEX ? vertsOn : kind == gswEDGE ? edgesOn : facesOn; }

// Reopens the segment of a level and kind emptied and draws the kind into it.
void BuildCoreView(int level, int kind) {
  gswSegData* seg = &coreSegList[GetCoreSegmentIndex(level, kind)];
  // When the segment did not open there is nothing to close: CloseSeg acts on the context and not
  // on seg.
  if (!gsw_local::OpenSeg(seg)) return;
  gsw_GenerateCoreView(ctx, level, kind);
  gsw_local::CloseSeg();
}

// The display function an entity's attribute block holds, called with it.
template <class Dsp, class T>
void DrawEntity(T* x, Sas_word dsp_word) {
  // The attribute block hands the function over as a plain word. Dsp must be the function type
  // that belongs to T; a zero word means that there is nothing to draw.
  auto dsp = reinterpret_cast<Dsp>(dsp_word);
  if (dsp) dsp(x);
}

}  // namespace

namespace gsw_local {

// A null vertex, or one without an attribute block, gives the origin.
TdgVertex VertexXyz(Vertex* v) {
  float p[3] = {0, 0, 0};
  if (v && v->a_ptr) sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p));
  return TdgVertex{p[0], p[1], p[2]};
}

int NoModel() { return gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0) == 1; }

void DrawVertex(Vertex* v) {
  if (v && v->a_ptr) DrawEntity<Sas_vert_dsp>(v, sas_vertex(GET_DSPFUNC, sas_w(v->a_ptr)));
}

void DrawEdge(Edge* e) {
  if (e && e->a_ptr) DrawEntity<Sas_edge_dsp>(e, sas_edge(GET_DSPFUNC, sas_w(e->a_ptr)));
}

}  // namespace gsw_local

void gsw_Init() {
  if (batch_run || !ctx) return;
  for (gswSegData& seg : coreSegList) {
    // The record is cleared first so that MakeEmptySeg creates a new segment instead of reopening
    // a stale handle.
    seg = gswSegData{0, 0, nullptr};
    gsw_local::MakeEmptySeg(&seg);
  }
  curModel = 0;
  gsw_InitFeatures();
  gsw_InitDefaultSegment();
}

// Keeps the segments and empties them, which also marks them as off, then takes the wanted kinds
// from the resources again.
void gsw_Reset() {
  if (batch_run || !ctx) return;
  for (gswSegData& seg : coreSegList) gsw_local::MakeEmptySeg(&seg);
  gsw_ResetDefaultSegment();
  gsw_ResetFeatures();
  GswResources* res = GswGetResources();
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) {
    const gswTopFlag* f = GswLevelFlags(res, level);
    // Only kinds that change from off to on are drawn here. A kind wanted before the reset stays
    // empty until gsw_BuildCoreView.
    gsw_AlterCoreView(level, f->verts, f->edges, f->faces);
  }
}

int gsw_QueryCoreViewModel() { return curModel; }

// Each of the three pointers may be null when that flag is not needed.
void gsw_QueryCoreView(int level, int* verts, int* edges, int* faces) {
  const int i = GetHchyModelIndex(level);
  if (verts) *verts = vertsOn[i];
  if (edges) *edges = edgesOn[i];
  if (faces) *faces = facesOn[i];
}

void gsw_AlterCoreView(int level, int verts, int edges, int faces) {
  const int i = GetHchyModelIndex(level);
  const int wanted[3] = {verts, edges, faces};
  for (int kind = 0; kind < 3; ++kind) {
    int* flags = WantedFlags(kind);
    // A kind switched off keeps its drawn segment, which is hidden the next time
    // gsw_PresentCoreView switches segments.
    if (!flags[i] && wanted[kind] && !batch_run && ctx) BuildCoreView(i, kind);
    flags[i] = wanted[kind];
  }
}

void gsw_BuildCoreView(int level) {
  if (batch_run || !ctx || gsw_local::NoModel()) return;
  const int i = GetHchyModelIndex(level);
  for (int kind = 0; kind < 3; ++kind)
    if (WantedFlags(kind)[i]) BuildCoreView(i, kind);
}

void gsw_PresentCoreView(int level, int force) {
  if (batch_run || !ctx) return;
  const int i = GetHchyModelIndex(level);
  if (!force && i == curModel) return;
  if (gsw_local::NoModel()) return;
  // Everything goes off first, so that no segment of the former level, or of a kind no longer
  // wanted, stays visible.
  for (gswSegData& seg : coreSegList) gsw_local::SegOff(&seg);
  for (int kind = 0; kind < 3; ++kind)
    if (WantedFlags(kind)[i]) gsw_local::SegOn(&coreSegList[GetCoreSegmentIndex(i, kind)]);
  curModel = i;
}

void gsw_GenerateCoreView(TdgContext* context, int level, int kind) {
  if (batch_run || !context || red_i_emptydb()) return;
  if (kind < 0 || kind > 2) return;
  // The walk needs the level as the current model. The push here and the pop at the end give the
  // caller its own model back, so no return may be added between them.
  redPushModel();
  red_setmodel(static_cast<M_sub_type>(gblGetModelType(GetHchyModelIndex(level))));
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(context);
  switch (kind) {
    case gswVERTEX:
      red_each<Vertex>(VERTEX, [](Vertex* v) {
        if (sas_GetDSvt(v) == 2) return;
        // Vertices that share a branch are drawn once, through the first of them.
        if (sas_VtHasBranchMate(v) && !sas_VtIsFirstBranch(v)) return;
        if (v->a_ptr) DrawEntity<Sas_vert_dsp>(v, sas_vertex(GET_DSPFUNC, sas_w(v->a_ptr)));
      });
      break;
    case gswEDGE:
      red_each<Edge>(EDGE, [](Edge* e) {
        if (sas_GetDSedge(e) == 2) return;
        if (sas_EdgeHasBranchMate(e) && !sas_EdgeIsFirstBranch(e)) return;
        if (e->a_ptr) DrawEntity<Sas_edge_dsp>(e, sas_edge(GET_DSPFUNC, sas_w(e->a_ptr)));
      });
      break;
    default:
      red_each<Face>(FACE, [](Face* f) {
        if (sas_GetDSface(f) == 2) return;
        if (f->a_ptr) DrawEntity<Sas_face_dsp>(f, sas_face(GET_DSPFUNC, sas_w(f->a_ptr)));
      });
      break;
  }
  // Hands over the points still buffered, so it has to run before the caller closes the segment.
  gsw_close_vecbuff();
  redPopModel();
}

const gswSegData* gsw_CoreSegment(int level, int kind) { return &coreSegList[GetCoreSegmentIndex(level, kind)]; }
