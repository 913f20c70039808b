#pragma once
// What the crack definition collectors (part-through, penny-shaped and
// surface-loop cracks) share: their working state, the collection of the
// crack-edge line, the normal line, the pick test against the normal line
// and the proposed front, the "Key In Coordinates" and "Crack Front File"
// buttons, the crack front point file, the result and its tear-down.
#include <string>
#include <vector>

#include "Col/col.h"
#include "Col/col_work.h"
#include "CrkObj/crk_intern.h"  // CrkNclDsc
#include "Gbl/gbl_map.h"

struct ColCrkNclData;

// What differs between the three collectors where the shared steps call
// back: the FINISH step, the front step, the working display and the
// texts of the edge step and of "Key In Coordinates".
struct ColCrkKind {
  ColButtonFunc finish;               // the FINISH step
  ColPickFunc front_step;             // the front step
  void (*draw)(ColCrkNclData* st);    // the working display, into the open segment
  const char* duplicate;              // an edge picked twice
  const char* miss;                   // no edge under the pick
  const char* key_in;                 // shown by "Key In Coordinates" (null: two lines below)
  const char* key_in2;
};

struct ColCrkNclData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  const ColCrkKind* kind;
  unsigned alloc_size;      // capacity of the edge list
  int v_extra;              // vertex slots: alloc_size + v_extra (-1, or +1 for loops)
  unsigned n_colpts;        // corners collected (part-through)
  CrkNclDsc crkdata;        // the definition being built
  TdgVertex tip_line[2];
  TdgVertex norm_line[2];
  int has_norm;             // the normal line was computed
  EdgPnt midcrkept;         // where the normal line starts
  Intrp_pts frntpts;        // the proposed front (points null while there is none)
  int loop_state;           // surface loop: 1 open chain, 2 closed loop
  TdgSegment segment;
  void* finish_data;
  unsigned keycoords_flag;
  void* keycoord_button;
  unsigned keycoords_setup;
  void* front_file_button;
  unsigned file_button_setup;
  unsigned file_button_flag;
  std::vector<float>* file_pts;  // the front read from the file (x, y, z each)
  CrkNclDsc* result;             // made at delivery, freed by Destroy
};

// A new state with room for 20 edges and 20 + v_extra vertices (and two
// corners when with_corners); shows the two set-up lines, makes FINISH and
// arms the edge step.
ColCrkNclData* ColCrkNew(ColContinFunc contin, ColClosure* closure, const ColCrkKind* kind,
                         int v_extra, bool with_corners, const char* first_line);
// The edge step (one pick).
void ColCrkEdgeStep(TdgPickVector* pick, void* data);
// The working segment rebuilt by the kind's draw.
void ColCrkRedraw(ColCrkNclData* st);
// A rejected edge set: the lines shown, the working segment removed, no
// edge left, a new FINISH and the edge step armed again.
void ColCrkRestartEdges(ColCrkNclData* st, const std::vector<const char*>& lines);
// The two front buttons ("Key In Coordinates", "Crack Front File"), the
// file button calling file_cb.
void ColCrkFrontButtons(ColCrkNclData* st, ColButtonFunc file_cb);

// The normal line of an open chain: from the first crack edge the plane
// through the tips' middle (normal to the tip direction) cuts, or else
// (penny) the nearest model edge within tip distance / 50 of that middle,
// or else the middle crack edge's parametric middle; into the body along
// the surface normal, twice the tip distance long. Sets `toler` to tip
// distance / 50. 0 (nothing computed) with fewer than 3 edges.
int ColCrkNormLine(ColCrkNclData* st, bool nearest_edge_first);
// The tolerance of the circular fronts, set with the normal line.
extern float col_crk_toler;
// The proposed front made the straight segment a -> b.
void ColCrkStraightFront(ColCrkNclData* st, const GeoPoint& a, const GeoPoint& b);
// A circular front from v_end through mid to v_begin; 0 (front left
// empty) when the point is too close to the tip line.
int ColCrkCircFront(ColCrkNclData* st, const GeoPoint& mid);
void ColCrkDropFront(ColCrkNclData* st);

// The pick against segment a-b: 1 with the foot on the segment in *pt.
int ColCrkSegHit(const GeoPoint& a, const GeoPoint& b, const TdgPickVector* pick, GeoPoint* pt);
// The pick against the normal line (1) and then the count segments of the
// polyline pts (0; closed adds the segment back to point 0); -1 for no hit.
int ColCrkFrontHit(ColCrkNclData* st, const TdgPickVector* pick, int count, const float* pts,
                   bool closed, GeoPoint* pt);
// The front step of the open-chain collectors: a pick on the proposed front
// finishes; one on the normal line makes the circular front through the
// point, or, when it is too close to the tip line, the straight front from
// v_end to v_begin (straight_back) or none; no hit shows miss and the two
// normal-line prompts.
void ColCrkOpenFrontPick(ColCrkNclData* st, const TdgPickVector* pick,
                         const std::vector<const char*>& miss, bool straight_back);
// With keycoords_flag set: the coordinate dialog opened with *pt, its
// answer replacing *pt; the flag is cleared.
void ColCrkKeyIn(ColCrkNclData* st, GeoPoint* pt);

// The crack front point file ("frt" files, asked for with the file box):
// its points (three floats each) up to the first line that does not read
// as three numbers, the number of its lines and whether such a line ended
// the reading. 0 when no file was chosen or it cannot be opened ("Could
// not open the selected file").
int ColCrkFileFront(std::vector<float>* xyz, int* lines, bool* stopped);
// The front of an open chain from the file: at least two points (up to a
// bad line, "Error reading the file" then shown), oriented to end at
// v_begin, finish the collection; otherwise the front step goes on.
void ColCrkOpenFrontFile(ColCrkNclData* st);
// The finishing function of the open-chain collectors: the front from the
// file, else the proposed front (nothing before there is one).
void ColCrkOpenContin(void* arg_data);
// The points reversed when the last lies farther from p than the first.
void ColCrkOrient(std::vector<float>* xyz, const GeoPoint& p);

// Builds the result (own copies of the edges, of n_vts vertices and of the
// corners when there are any; the ends, midcrkept) with the npts front
// points of pts and n_frntseg as given, and hands it over; the pick is
// disarmed and the working segment removed first. The front buttons stay
// until Destroy; a collector that delivered ignores them.
void ColCrkDeliver(ColCrkNclData* st, int n_vts, int n_frntseg, const float* pts, int npts);

// The hooks every crack collector uses.
int ColCrkDisarm(void* argument, void* arg_data);
void ColCrkDestroy(void* argument, void* arg_data);
void ColCrkOffEcho(void* argument, void** echo_data);
// The echo of an open-chain definition: its edges, its front as a green
// polyline and green markers at v_begin and v_end.
void ColCrkEcho(void* argument, void** echo_data);

// Drawing into the open segment.
void ColCrkLine(const GeoPoint& a, const GeoPoint& b, const float rgb[3]);
void ColCrkPolyline(int npts, const float* pts, const float rgb[3]);
void ColCrkEdges(const CrkNclDsc& d);
// Green marker cubes at v_begin and v_end.
void ColCrkTipMarkers(const CrkNclDsc& d);
extern const float COL_CRK_RED[3];
extern const float COL_CRK_GREEN[3];

inline GeoPoint ColCrkXyz(const VtxPnt& v) { return GeoPoint{v.x, v.y, v.z}; }
inline GeoPoint ColCrkPt(const float* p) { return GeoPoint{p[0], p[1], p[2]}; }
