#pragma once
// Tdg: the retained-mode 3-D graphics of a drawing area. A context holds a
// display list of segments (polylines, edge graphs and flat polygons in
// world coordinates), a camera and its transformation matrix; the renderer
// redraws the whole visible list through the camera whenever something
// changes, into an off-screen pixmap or the window, or into a PostScript
// page in hard-copy mode.
//
// Files: tdg_segment.cpp (display list, attribute blocks, batch mode),
// tdg_camera.cpp (camera, matrices, picks), tdg_traverse.cpp and
// tdg_clip.cpp (renderer), tdg_warnock.cpp (area-subdivision redraw),
// tdg_context.cpp (process-wide state shared by the files); the window
// binding, resources, colour ramps and asynchronous pick, and the
// PostScript hard copy live in their own files.
#include <X11/Intrinsic.h>

#include <cstdint>
#include <vector>

#include "Geo/geo.h"
#include "Tdg/tdg_pick.h"

// ---------------------------------------------------------------------------
// Basic types (all floats single precision)

typedef GeoPoint TdgVertex;  // world point {x, y, z}

typedef struct {
  float x, y, z, w;
} TdgHVertex;  // homogeneous (clip-space) point

typedef struct {
  float r, g, b;  // each 0..1
} TdgColor;

typedef struct {
  int16_t tail, head;  // 0-based indices into a vertex array
} TdgEdge;

typedef float TdgMatrix[4][4];  // row-major; points are row vectors
typedef float TdgShade;
typedef uint32_t TdgFlags;  // bit i: field i of a block comes from the client

typedef enum { TdgSrcDefault = 0, TdgSrcPolygon = 1, TdgSrcVector = 2, TdgSrcVertex = 3 } TdgColorSrc;

// Vector connection: pairs (move, draw, move, draw) or one polyline.
typedef enum { TdgMDMD = 0, TdgMDDD = 1 } TdgVecCon;

typedef enum { TdgXRefNode = 0, TdgXVectNode = 1, TdgXPolyNode = 2 } TdgXNodeType;

// ---------------------------------------------------------------------------
// Display-list nodes. Lists are doubly linked, null-terminated, appended at
// the tail. Primitive nodes keep their coordinates in the same allocation,
// directly behind the node.

typedef struct _TdgXStructNode {
  struct _TdgXStructNode* next;
  struct _TdgXStructNode* prev;
  TdgXNodeType type;
} TdgXStructNode;

typedef struct {
  TdgXStructNode hdr;         // type TdgXRefNode
  int on;                     // the structure is drawn
  TdgXStructNode* structure;  // first primitive, null when empty
} TdgXStructRef;

typedef struct {
  TdgXStructNode hdr;  // type TdgXVectNode
  uint32_t color;      // X pixel value
  TdgColor color_tdg;
  int num_vert;
  TdgVecCon draw_mode;
  TdgShade shade;
  TdgVertex* coords;  // num_vert vertices, inline
} TdgXStructVect;

typedef struct {
  TdgXStructNode hdr;   // type TdgXPolyNode
  uint32_t color_base;  // first cell of this colour's shade ramp in poly_colors
  TdgColor color_tdg;
  int num_vert;
  TdgVertex normal;  // unit length or zero
  TdgShade shade;
  TdgVertex* coords;  // num_vert vertices, inline
} TdgXStructPoly;

// A segment: its vector and polygon references.
typedef struct _TdgSegRec {
  TdgXStructRef* vect_ref;
  TdgXStructRef* poly_ref;
} TdgSegRec;
typedef TdgSegRec* TdgSegment;

// ---------------------------------------------------------------------------
// Attribute blocks: a client block plus a TdgFlags word; bit i set takes
// field i from the client block, clear from the default block.

typedef struct {
  TdgColorSrc color_src;  // bit 0
  TdgColor vect_color;    // bit 1
  TdgColor* v_colors;     // bit 2
  TdgVecCon vect_conn;    // bit 3
  TdgShade shade;         // bit 4
} TdgVectAtts;

typedef struct {
  TdgColorSrc color_src;  // bit 0
  TdgColor poly_color;    // bit 1
  TdgColor* v_colors;     // bit 2
  TdgVertex* normals;     // bit 3
  TdgShade shade;         // bit 4
} TdgPolygonAtts;

typedef struct {
  TdgColorSrc color_src;  // bit 0
  TdgColor vect_color;    // bit 1
  TdgColor* v_colors;     // bit 2
  TdgShade shade;         // bit 3
} TdgGraphAtts;

// ---------------------------------------------------------------------------
// Camera

typedef struct {
  TdgVertex cam;  // eye
  TdgVertex ref;  // look-at point
  float front;    // eye to front clipping plane
  float back;     // eye to back clipping plane
  TdgVertex up;
  unsigned int perspective;
  float fov;  // full vertical field of view, degrees
} TdgCameraAtts;

enum {
  TdgCamCam = 0x01,
  TdgCamRef = 0x02,
  TdgCamFront = 0x04,
  TdgCamBack = 0x08,
  TdgCamUp = 0x10,
  TdgCamPerspective = 0x20,
  TdgCamFov = 0x40,
  TdgCamAll = 0x7f
};

// ---------------------------------------------------------------------------
// The graphics context of one drawing area.

typedef struct _TdgContext {
  int open_segment;  // a client segment is open
  TdgXStructNode* struct_head;
  int width, height;  // drawing size in pixels
  TdgMatrix ctm;
  TdgCameraAtts camera;
  int cur_shade;  // colour index last loaded into poly_gc, -1 when none
  int vect_on_off, poly_on_off;
  Widget widget;
  GC vect_gc, poly_gc, pixmap_gc;
  Pixmap pixmap;  // 0 when none
  Drawable drawable;
  int segment_open;
  TdgXStructNode* reference_last;
  TdgXStructNode* segment_vect_last;
  TdgXStructNode* segment_poly_last;
  TdgXStructNode* def_vect_last;
  TdgXStructNode* def_poly_last;
  TdgXStructRef* segment_vect;
  TdgXStructRef* segment_poly;
  TdgXStructRef* def_vect;
  TdgXStructRef* def_poly;
  // The display and window the context draws on (set at creation; the
  // renderer uses them, so a context works without a widget too).
  Display* display;
  Window window;
  // Depth of the window drawn on; on a one-bit window polygons are shaded
  // with the ten grey stipples (made for this context, 0 when none).
  int depth;
  Pixmap stipple[10];
} TdgContext;

// ---------------------------------------------------------------------------
// Process-wide state (tdg_context.cpp)

// Suppresses the automatic redraws of segment visibility changes.
extern int batch_mode;

// Hard copy: the renderer draws to the PostScript file.
extern int hardcopy_mode;
extern int hardcopy_in_color;
extern int hardcopy_poly_outline;

// Lighting: light positions in clip coordinates, their weights, ambient.
extern TdgVertex light[3];
extern float light_frac[3];
extern float ambient_frac;

// Colour tables shared by every context. Each distinct polygon colour owns
// a contiguous ramp of cells in poly_colors, brightest first. Both tables
// grow as colours are added.
typedef struct {
  TdgColor c;
  uint32_t base;  // start of its ramp in poly_colors
} TdgPolyColorRec;
extern std::vector<unsigned long> poly_colors;
extern std::vector<TdgPolyColorRec> poly_color_table;
extern int num_poly_colors;   // entries of poly_color_table used
extern int num_poly_alloced;  // cells of poly_colors used

typedef enum { TdgNotSpecified = 0, TdgPseudoColor = 1, TdgTrueColor = 2, TdgGrayScale = 3 } TdgColorModel;

// The graphics resources of the process, read once.
typedef struct {
  Boolean use_pixmap;
  TdgVertex light_0, light_1, light_2;
  Pixel def_vect_color, def_poly_color;
  TdgColorModel color_model;
  int num_levels;
  int cur_quantum;  // levels per ramp used for shading
  float min_threshold, max_threshold;
  float light_0frac, light_1frac, light_2frac;
  float ambient_frac;
  TdgVertex default_vect_color, default_poly_color;
  float diffuse_coeff, ambient_coeff;
  int num_lights;
  int hiddenline_code;
  Boolean hack_flipRB;
  Boolean depthcueing;
} TdgResources;

// ---------------------------------------------------------------------------
// Display list (tdg_segment.cpp)

void TdgSegInitialize(TdgContext* ctx);
TdgSegment TdgOpenSegment(TdgContext* ctx, TdgSegment handle);
void TdgCloseSegment(TdgContext* ctx);
void TdgOnSegment(TdgContext* ctx, TdgSegment handle);
void TdgOffSegment(TdgContext* ctx, TdgSegment handle);
void TdgFreeSegment(TdgContext* ctx, TdgSegment handle);
void TdgStartBatch(TdgContext* ctx, TdgSegment handle);
void TdgReleaseBatch(TdgContext* ctx, TdgSegment handle);
void TdgErase(TdgContext* ctx);
void TdgVector(TdgContext* ctx, int* num_vert, TdgVertex* vertices, void* att_block, TdgFlags* att_flags);
void TdgGraph(TdgContext* ctx, int* num_vert, int* num_edge, TdgEdge* edges, TdgVertex* vertices,
              void* att_block, TdgFlags* att_flags);
void TdgPolygon(TdgContext* ctx, int* num_vert, TdgVertex* vertices, void* att_block, TdgFlags* att_flags);

// Structure level
TdgXStructNode* TdgXStructInitialize(TdgContext* ctx);
TdgXStructRef* TdgXNewRef(TdgContext* ctx, TdgXStructNode* structure);
void TdgXNewSeg(TdgContext* ctx, TdgXStructRef** vect_ref, TdgXStructRef** poly_ref);
void TdgXOpenSegment(TdgContext* ctx, TdgXStructRef* vect_ref, TdgXStructRef* poly_ref);
void TdgXCloseSegment(TdgContext* ctx);
void TdgXOnSegment(TdgXStructRef* vect_ref, TdgXStructRef* poly_ref);
void TdgXOffSegment(TdgXStructRef* vect_ref, TdgXStructRef* poly_ref);
void TdgXFreeSegment(TdgContext* ctx, TdgXStructRef* vect_ref, TdgXStructRef* poly_ref);
void TdgXStructClear(TdgXStructRef* ref);
TdgXStructVect* TdgXNewVect(TdgContext* ctx, TdgColor* color, int num_verts, TdgVecCon draw_mode, TdgShade* shade);
TdgXStructPoly* TdgXNewPoly(TdgContext* ctx, TdgColor* color, int num_verts, TdgShade* shade);
void _TdgXLinkRef(TdgContext* ctx, TdgXStructNode* node);
void _TdgXUnlinkRef(TdgContext* ctx, TdgXStructNode* node);
void _TdgXLinkVect(TdgContext* ctx, TdgXStructNode* node);
void _TdgXLinkPoly(TdgContext* ctx, TdgXStructNode* node);
// Builds the effective block: field i from clientatts when bit i of
// *clientflags is set, else from defatts. sizevec gives the field sizes and
// offsetvec their offsets in the block (the blocks hold pointers, so the
// layout follows the record, padding included).
void bld_att_block(int fields, const int* sizevec, const int* offsetvec, const TdgFlags* clientflags,
                   const void* clientatts, const void* defatts, void* outatts);
void _TdgComputeNormal(int num_vert, const TdgVertex* verts, TdgVertex* normal);
void _TdgSetPolygonAttsDef(TdgColor* color);
void _TdgSetVectAttsDef(TdgColor* color);
// The current default blocks (read-only views, for tests and callers that
// want to know the defaults).
const TdgVectAtts* TdgVectAttsDefault();
const TdgPolygonAtts* TdgPolygonAttsDefault();
const TdgGraphAtts* TdgGraphAttsDefault();

// ---------------------------------------------------------------------------
// Camera and viewing transforms (tdg_camera.cpp)

extern const TdgCameraAtts CameraAttsDef;

void TdgCamera(TdgContext* ctx, TdgCameraAtts* att_block, TdgFlags att_flags);
void _TdgCompCtm(const TdgCameraAtts* camera, TdgMatrix ctm);
void TdgInqCameraMatrix(TdgContext* ctx, TdgMatrix ctm);
void TdgInqInvCameraMatrix(TdgContext* ctx, TdgMatrix inv_ctm);
void inv_mat(TdgMatrix a, TdgMatrix b);
void TdgInqRotationMatrix(TdgContext* ctx, TdgMatrix rot_mat);
float TdgInqCharacteristicSize(TdgContext* ctx);
void TdgGetWindowSize(TdgContext* ctx, int* width, int* height);
void TdgPickTransform(TdgContext* ctx, int* p_data, TdgPickVector* pick);
void TdgPickTransformBox(TdgContext* ctx, int ll_x, int ll_y, int ur_x, int ur_y, TdgPickVector* pick_ll,
                         TdgPickVector* pick_lr, TdgPickVector* pick_ur, TdgPickVector* pick_ul);
// Row vector [x y z 1] times m.
void TdgTransformPoint(const TdgMatrix m, const TdgVertex* p, TdgHVertex* out);

// ---------------------------------------------------------------------------
// Renderer (tdg_traverse.cpp, tdg_clip.cpp)

// One projected polygon of the last rendered polygon structure.
typedef struct {
  uint32_t vert_ptr;  // first vertex in the screen-vertex list
  uint32_t num_vert;
  TdgShade hc_shade;  // the polygon's shade attribute
  float shade;        // computed lighting
  int16_t indx;       // colour index into poly_colors
  int16_t level;      // shade level within its ramp, 0 the brightest
  int16_t min_x, max_x, min_y, max_y;
  float min_z, max_z;  // range of Z/W, larger is nearer
  TdgColor color_tdg;
  // Not convex on the screen after clipping: filled Complex, even-odd.
  int complex;
} TdgPolyDescr;

void TdgXRequestTraversal(TdgContext* ctx);
void TdgXFlush(TdgContext* ctx);
void TdgVectOnOff(TdgContext* ctx, int on_off);
void TdgPolyOnOff(TdgContext* ctx, int on_off);
void TdgRenderInitialize(TdgContext* ctx);
// Makes ctx's ten grey stipples (one-bit pixmaps of 16 x 16) if it has none.
void _TdgMakeStipples(TdgContext* ctx);
// Frees what TdgRenderInitialize made for ctx (its stipples).
void TdgRenderRelease(TdgContext* ctx);
// The stipple (0 … 9, sparsest first) that shades level k of a ramp of q
// levels on a one-bit window.
int TdgStippleIndex(int level, int q);
// Loads the shade of polygon d into gc (its colour cell, or on a one-bit
// window its stipple) unless ctx's last loaded shade is already d's.
void _TdgSetPolyShade(TdgContext* ctx, GC gc, const TdgPolyDescr* d);
void _TdgXTraverse(TdgContext* ctx);
void _TdgRenderPoly(TdgContext* ctx, TdgXStructNode* first, TdgResources* resources, int hc_mode);
void _TdgRenderVect(TdgContext* ctx, TdgXStructNode* first, TdgResources* resources, int hc_mode);
// The CPU stage of _TdgRenderPoly: transforms, clips, projects and shades
// the polygons of one structure into the working lists and depth-sorts the
// buckets, drawing nothing. Returns the number of polygons kept.
int _TdgBuildPolyList(TdgContext* ctx, TdgXStructNode* first, TdgResources* resources, int hc_mode);
// The working lists as the last polygon structure left them: the
// descriptors, the screen points and the count; draw order is the bucket
// order (TdgDrawOrder).
const TdgPolyDescr* TdgPolyList(int* count);
const XPoint* TdgScreenVertList();
// Polygon indices in painting order after _TdgBuildPolyList.
void TdgDrawOrder(std::vector<uint32_t>* order);
// The depth sort of a bucket: list[i..j] (indices into the polygon list)
// ascending by (min_z, max_z). The pivot is the larger key of the first two
// that differ from i on, -1 when all keys of i..j are equal; the partition
// returns the first position of the part whose keys are not below the
// pivot's. Polygons of equal keys keep the order the partition passes leave.
int _TdgFindPivot(int i, int j, const uint32_t* list);
int _TdgPartition(int l, int r, float pivot_min_z, float pivot_max_z, uint32_t* list);
void _TdgQuickSort(int i, int j, uint32_t* list);

// Clipping (clip space; aspect = width / height).
int _TdgClassifyPt(const TdgHVertex* p, float aspect);
void _TdgClipEdge(const TdgHVertex* a, const TdgHVertex* b, TdgHVertex* p, int plane, float aspect);
int _TdgVectClipper(TdgHVertex* a, TdgHVertex* b, float aspect);
int _TdgInside(const TdgHVertex* p, int plane, float aspect);
// Clips n points of in against the six planes into out (grown as needed);
// returns the number of points left.
int _TdgClipPolygon(const TdgHVertex* in, int n, std::vector<TdgHVertex>* out, float aspect);

// ---------------------------------------------------------------------------
// Warnock redraw (tdg_warnock.cpp)

typedef struct {
  int16_t x, y;
  uint16_t w, h;
} TdgWarnStackEntry;

void TdgWarnock(TdgContext* ctx);
// The subdivision on the given polygon and vertex lists; fills through
// fill (window-clipped outline, polygon index) when one is given, else
// with XFillPolygon on drawable.
typedef void (*TdgWarnFillFunc)(const XPoint* pts, int n, int poly, void* data);
void _TdgWarnock(TdgContext* ctx, Display* dpy, Drawable drawable, GC gc, const TdgPolyDescr* polys,
                 const XPoint* verts, int num_polys, TdgWarnFillFunc fill, void* fill_data);

// ---------------------------------------------------------------------------
// Window binding, resources, colour ramps, expose, asynchronous pick

typedef void (*TdgPickFunc)(TdgPickVector* pick, void* data);

typedef struct {
  TdgPickFunc func;
  void* data;
  TdgContext* ctx;
} TdgContinData;

TdgContext* TdgMakeTDGWindow(Display* dpy, Window win, Widget widget, int x, int y, int w, int h, Pixel back_c);
void TdgDestroyCtx(TdgContext* ctx);
void TdgSetWindowSize(TdgContext* ctx, int x, int y, int width, int height);
void TdgRedraw(TdgContext* ctx);
void TdgResize(TdgContext* ctx);
void TdgSetWidget(TdgContext* ctx, Widget widget);
// Resource converter from a String "x y z" to "3DCoord" (a TdgVertex).
void CvtStringTo3DCoord(XrmValuePtr args, Cardinal* num_args, XrmValuePtr from, XrmValuePtr to);
void TdgXRedrawAxis(TdgContext* ctx);
TdgResources* _TdgGetResources();
uint32_t _TdgXBaseColor(TdgContext* ctx, TdgColor* color);
void TdgGetAsyncPick(TdgContext* ctx, TdgPickFunc func, void* data);
void TdgDisarmAsyncPick(TdgContext* ctx);
void TdgGetAsyncContin(Widget widget, XtPointer continuation, XtPointer call_data);

// ---------------------------------------------------------------------------
// PostScript hard copy

void TdgHardCopy(TdgContext* ctx);
void TdgHardCopyInColor(TdgContext* ctx);
void TdgHardCopyPolyOutline(TdgContext* ctx);
int TdgHardCopyOn(TdgContext* ctx);
void TdgHardCopyOff();
void TdgHCWriteHead(TdgContext* ctx);
void TdgHCWriteTail();
void TdgHCVector(int x0, int y0, int x1, int y1, TdgColor* color);
void TdgHCPolygon(int num_vert, XPoint* verts, float* shade, TdgColor* color);
