#pragma once
// The symmetry-plane crack's own selectors, and stress intensity factors of
// a front from results evaluated at points: the J-integral over a rosette of
// points whose displacements the boundary-element solver evaluated, and the
// crack-closure integral (UCCI) of point stresses ahead of a front against
// the crack-face displacements behind it.
//
// The prompts of these selectors are written on standard output and their
// answers read as whole lines from standard input.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "CrkObj/crk_utl.h"
#include "Dgb/dgb_crkjint.h"
#include "Geo/geo.h"
#include "Odcp/odc.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Symmetry-plane crack (class SymCrk)
//
// Selectors: "free", "write"(FILE*, ascii) -> the ThreeDCrk write's result,
// "initiate"(CrkPickList* faces, CrkPickList* edges, CrkPickList* fronts),
// "deleteCrack"(Edge*), and "propagateFront", "showNewFront", "growCrack",
// "tearMoreFaces", "merge", which refuse with an echo line and answer 1 so
// that growth loops carry on with the other cracks.

// One picked entity (a GEO face or edge) and the collector's second word.
typedef struct _CrkPickItem {
  void* entity;
  void* extra;
} CrkPickItem;
// A pick list: count items.
typedef struct _CrkPickList {
  int count;
  CrkPickItem* items;
} CrkPickList;

// The selector table of SymCrk (used by the class record).
enum { CRK_SYM_NUM_SELECTORS = 11 };
extern const OdcSelEntry crk_sym_selectors[CRK_SYM_NUM_SELECTORS];

// ---------------------------------------------------------------------------
// Point command files for the solver program

// The number of ring points a front point for the angular increment dtheta
// (degrees): floor((360 - dtheta) / dtheta), 0 when dtheta is not positive
// or the count would exceed 360.
int crk_ring_count(float dtheta);
// Writes a point command file: the command, the count, one point a line in
// point_fmt (three %f conversions and a newline), then the result name
// (name followed by result_ext) without a line feed. 1, or 0 on an output
// error.
int crk_write_points_file(FILE* fp, const char* command, const std::vector<GeoPoint>& pts,
                          const char* point_fmt, const std::string& name,
                          const char* result_ext);

// The solver program's argument vector for a J-integral points file and a
// result file: "cge_zam" "dump" "jint" points result, a result name without
// '/' given as "./name" so that it is never read as a flag.
std::vector<std::string> crk_jint_zam_argv(const std::string& points, const std::string& result);
// Starts the solver on the two files and waits: 1 when it exited with status
// 0 ("Finished computing displacements!"), else 0 (a program that cannot be
// started prints the system error and "Failed trying to exec ZAM from
// KALVERN !").
int crk_run_jint_zam(const std::string& points, const std::string& result);

// "doJIntegralZAM": asks for the result name and the points file (its name
// without ".zam") and runs the solver on them.
ODC_METHOD(crk_m_doJIntegralZAM);

// Reads one line of any length from standard input and returns its first
// word ("" at end of input or for a blank line).
std::string crk_read_word(std::FILE* in);
// Prints the prompt on standard output and reads the answer's first word.
std::string crk_ask_word(const char* prompt, std::FILE* in);
// Asks for a name and opens the name followed by ext in mode: the file, or
// null (with "Error opening file <file>" when the open failed; *file holds
// the full name).
std::FILE* crk_ask_open(const char* prompt, const char* ext, const char* mode, std::FILE* in,
                        std::string* file);

// The orientation step of the point sets about a front: from front point 2
// on (up to the last point when test_last is set, else the one before it),
// the first point whose crack face (search tolerance 0.1 x the crack's
// tolerance) lies at P + d e1 decides that the bases stay; one whose face
// lies at P - d e1 reverses every basis of the front (e1 negated, e3 =
// e1 x e2), so that e1 points onto the crack behind the front. 1 when a
// point decided, 0 when none did (bases unchanged).
int crk_orient_front_bases(OdcObject crack, int front, float d, int test_last);
// The same step with the crack-face search tolerance given.
int crk_orient_front_bases_tol(OdcObject crack, int front, float d, float search_tol,
                               int test_last);
// The ring of crk_ring_count(dtheta) points at theta = dtheta, 2 dtheta, ...
// and distance rho about P (basis with e1 behind the front), appended.
void crk_ring_points(const float P[3], const _locbasis* b, float dtheta, float rho,
                     std::vector<GeoPoint>* out);
// The 2 nd stress points ahead of P on a line of length L: for each part j
// the points P - (j + 0.2113248) D e1 and P - (j + 0.7886751) D e1, D = L / nd.
void crk_ucci_stress_points(const float P[3], const _locbasis* b, int nd, float L,
                            std::vector<GeoPoint>* out);

// Largest number of front subdivisions (and of divisions of an integration
// line) that a file or an answer may ask for.
constexpr int CRK_MAX_POINT_COUNT = 10000;

// ---------------------------------------------------------------------------
// J-integral from evaluated point displacements
//
// Rosette of 27 points about a front point P, in a basis whose e1 points
// onto the crack surface (behind the front), r the outer radius: 0 P; 1-9
// at r/4 and 10-18 at r for theta = 360, 315, ..., 0 degrees (P + rho cos
// theta e1 + rho sin theta e2; 1, 10 and 9, 18 on the two crack faces);
// 19-26 at r for theta = 337.5 down to 22.5 in steps of 45. The solver
// evaluates points 11-17 and 19-26 in this order (crk_jint_eval_index).
extern const int crk_jint_eval_index[15];
void crk_jint_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]);
// e1 negated, e3 the unit vector of e1 x e2.
void crk_reverse_basis(_locbasis* b);

// The displacements of the two crack faces at pt from the analysis model's
// results (side-1 and side-2 elements of the crack element found within
// *tol): 1 when both were found; 0 with only disp1 set when the element is
// no crack element, 0 without analysis model, element or results.
int GetDisplacements(float* tol, float* pt, float* disp1, float* disp2);

// The displacements of both crack faces at a point: 1 when both were found.
struct CrkFaceLookup {
  int (*fn)(void* ctx, const float p[3], float face1[3], float face2[3]);
  void* ctx;
};

// Reads a point displacement results file: the header ("%s %s %d %s") and
// per point a word, an id, three coordinates, a word and three components.
// 1 with the displacements; 0 with a message in *err (nothing stored) when
// the count is 0, not a multiple of 15, above 15 (CRK_MAX_POINT_COUNT + 1),
// or the file is short or malformed.
int crk_read_point_disps(FILE* fp, std::vector<GeoPoint>* disp, std::string* err);
// The J-integral factors of one front point from the 15 evaluated
// displacements and the crack-face displacements that faces gives at P and
// at rosette point 10, with the normal strain along the front at P
// (crk_front_strains). basis (e1 behind the front) is reversed so that e1
// points ahead and stays so. 0 (K untouched) when a face lookup fails.
int crk_jint_point(const float P[3], _locbasis* basis, float r, const GeoPoint eval[15],
                   const CrkFaceLookup& faces, double E, double nu, double front_strain,
                   double K[3]);

// The normal strain along the front at each of its n points: the change of
// the front's displacement (the mean of the faces' that faces gives) between
// the point's neighbours, along the chord joining them; one-sided at the
// ends of an open front, across the join of a closed one (first and last
// point alike). A neighbour whose displacement is not found is replaced by
// the point itself; 0 where no difference is left.
std::vector<double> crk_front_strains(const GeoPoint* pts, int n, const CrkFaceLookup& faces);

// "computeJIntegral"(Edge*): reads "<name>.zam.pt_disp" (name read from in)
// and prints the factors of every front point. A file for another number of
// front points sets n_sdv to its count / 15 - 1 and fills the front points
// again; a count of 0 or not a multiple of 15 is refused with a message and
// changes nothing. A front point whose crack-face displacements are not
// found is reported as failed (result 0, the others still computed).
int crk_compute_jintegral(OdcObject crack, Edge* edge, FILE* in);
ODC_METHOD(crk_m_computeJIntegral);

// ---------------------------------------------------------------------------
// Crack closure of point stresses (UCCI)
//
// Tables of nd rows, six doubles a row: modes I, II, III at the first and
// second Gauss position of each part of the integration line (see
// crk_ucci.cpp for the mirrored displacement rows).

// Cosine of the angle between a and b, the components rounded to single
// precision first.
void direction_cosine(const double a[3], const double b[3], double* out);
// The components s'33, s'31, s'23 of A s A^T; s is (xx, yy, zz, xy, yz, xz).
void stress_transform(const double dc[3][3], const double s[6], double out[3]);
// The calibration integral of sqrt((x - s) / s) from x j / r to x k / r.
void get_mult1(int j, int k, int r, double x, double* out);
// The ideal stress at xi ahead and the face displacement at x - xi behind.
void field1(double xi, double K, double x, double c, double E, double* sigma, double* delta);
void get_sif(int j, int k, int r, int nd, double L, double nu, double E, double M,
             const double (*stress)[6], const double (*disp)[6], double K[3]);
// The fit measure; 0 when no mode of K exceeds 0.01 (no candidate).
int deviation(int j, int k, int r, int nd, double L, double nu, double E, const double K[3],
              const double (*stress)[6], const double (*disp)[6], double dev[3], double* total);

// The calibration integrals of every candidate (r, j) for nd divisions of a
// line of length L; made once and shared by all front points.
struct CrkUcciCache {
  int nd = 0;
  double L = 0.0;
  std::vector<double> mult;  // index (r - 8) * (nd + 1) + j
};
void crk_ucci_cache(int nd, double L, CrkUcciCache* cache);

// The best candidate of one front point.
struct CrkUcciResult {
  int found = 0;  // 0: no candidate (nd < 8, or no mode above 0.01)
  int j = 0, k = 0, r = 0;
  double K[3] = {0, 0, 0};
  double dev[3] = {0, 0, 0};
  double total = 0.0;
};
void crk_ucci_point(const CrkUcciCache& cache, double nu, double E, const double (*stress)[6],
                    const double (*disp)[6], CrkUcciResult* out);

// The common start of "getUCCIPts" and "computeUCCI": GEO level, the front
// of edge, the crack's tolerance, the three answers read from in (sdv_prompt
// shows the current n_sdv first: front subdivisions and divisions of the
// line, each 1 .. CRK_MAX_POINT_COUNT, and a positive length), the front
// points. 1 with the front, nd and L.
int crk_ucci_start(OdcObject crack, Edge* edge, const char* sdv_prompt, FILE* in, int* front,
                   int* nd, float* L);
// "getUCCIPts"(Edge*): the stress points ahead of every front point written
// as a stress command file "<name>.zam" (name read from in). 1 when written.
int crk_get_ucci_pts(OdcObject crack, Edge* edge, FILE* in);
ODC_METHOD(crk_m_getUCCIPts);
// "computeUCCI"(Edge*): reads "<name>.zam.pt_stress" (name read from in),
// samples the crack-face displacements behind every front point and prints
// each point's factors (or that none were found). 1 when every point was
// done; 0 on a bad answer, a missing or mismatched results file (with a
// message), no orientation, or no material at a point.
int crk_compute_ucci(OdcObject crack, Edge* edge, FILE* in);
ODC_METHOD(crk_m_computeUCCI);

// Reads a point stress results file for count points: the header ("%s %s
// %d %s"), then per point its coordinates and six components (xx, xy, xz,
// yy, yz, zz). 1 with the rows in stress (count x 6, in the order xx, yy, zz, xy,
// yz, xz) and their points;
// 0 with a message in *err when the header's count is not count or the file
// is short or malformed (nothing stored then).
int crk_read_point_stresses(FILE* fp, int count, std::vector<double>* stress,
                            std::vector<GeoPoint>* pts, std::string* err);

// ---------------------------------------------------------------------------
// Dialogs of the J-integral selectors
//
// The integer, float and "J-Integral/QP-COD" option dialogs are reached
// through this record so that the program can bind its dialog boxes and a
// test its scripted answers. Each answers 1 when accepted (the value edited
// in place), 0 when cancelled. Unbound entries show the program's integer,
// float and option dialogs.

// The options of the finite-element J-integral.
typedef _DgbCrkJIntOpt DgbCrkJIntOpt;
// The point locations, in the order the dialog lists them.
enum { CRK_JINT_AT_MID_ELEM = 0, CRK_JINT_AT_GEOM_PTS = 1, CRK_JINT_AT_MESH_NODES = 2 };

struct CrkJIntDialogs {
  int (*int_value)(const char* label, int* value);
  int (*float_value)(const char* label, float* value);
  int (*jint_opt)(DgbCrkJIntOpt* opt);
};
extern CrkJIntDialogs crk_jint_dialogs;
// The bound dialogs, or the accepting defaults.
int crk_ask_int_value(const char* label, int* value);
int crk_ask_float_value(const char* label, float* value);
int crk_ask_jint_opt(DgbCrkJIntOpt* opt);

// ---------------------------------------------------------------------------
// Ring and J-integral point files for the boundary-element solver

// "getPtsAroundCrkFrt"(Edge*): rings of points about every front point, a
// report "<name>.pts" of the front, its bases and the rings, and next to it
// the stress command file "<name>.pts.zam". 1 when both were written.
ODC_METHOD(crk_m_getPtsAroundCrkFrt);
// "getJIntegralPts"(Edge*): the fifteen evaluated rosette points of every
// front point (end points moved into the model until they fit) in the
// displacement command file "<name>.zam". 1 when written; 0 when an end
// point does not fit after CRK_MAX_END_MOVES moves.
ODC_METHOD(crk_m_getJIntegralPts);

// Writes the report of a ring of m points about each of the n front points:
// the crack name and front number, the front points, their bases and the
// rings (ring holds n m points, front point by front point). 1, or 0 on an
// output error.
int crk_write_ring_report(FILE* fp, const char* crack_name, int front, int n,
                          const GeoPoint* pts, const _locbasis* bases,
                          const std::vector<GeoPoint>& ring, int m);

// Most moves of an end point along its edge before its rosette is given up.
constexpr int CRK_MAX_END_MOVES = 50;
// Repeats move() until fits() holds: 1 when it holds (at once or after a
// move), 0 when it still fails after CRK_MAX_END_MOVES moves or a move
// fails. *moves (may be null) counts the moves made.
int crk_move_until_fit(const std::function<bool()>& fits, const std::function<bool()>& move,
                       int* moves);

// The fifteen solver-evaluated points of the rosette about P (radius r) in
// the order of the points file.
void crk_jint_eval_points(const float P[3], const _locbasis* b, float r, GeoPoint out[15]);

// ---------------------------------------------------------------------------
// J-integral from finite-element results

// One front point's rosette: radius, positions (global; local after the
// evaluation), mpts (left zero), the point's basis and the displacements.
typedef struct _JPts {
  float radius;
  GeoPoint pts[27];
  GeoPoint mpts[27];
  _locbasis triad;
  GeoPoint dsp[27];
} JPts;

// Full rosette about P (basis with e1 behind the front): 0 P; 1-9 at r/4 and
// 10-18 at r for theta = 360, 315, ..., 0; 19-26 the midpoints of the chords
// 10 + i .. 11 + i.
void crk_fem_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]);
// Half rosette (entries 15-26 zero): 0 P; 1-5 at r/4 and 6-10 at r for
// theta = 360, 315, 270, 225, 180; 11-14 the midpoints of 6 + i .. 7 + i.
void crk_fem_half_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]);

// The factors of one rosette.
struct CrkFemJIntResult {
  int missing = 0;              // rosette points not found in the mesh
  double G[2] = {0, 0};         // J of the opening and sliding parts
  double K[3] = {0, 0, 0};      // from the J-integral
  double DC[3] = {0, 0, 0};     // quarter-point displacement correlation
};
// Reverses jp's triad (e1 then points ahead), interpolates the displacement
// at every rosette point from the response set mrp (search tolerance tol;
// a full rosette takes points 1, 10 from the first crack face's elements
// and 9, 18 from the second's), turns positions and displacements into the
// triad and evaluates the kernel (half: the symmetric one). A rosette with
// a point not found gives all factors 0. Returns out->missing == 0.
int crk_fem_jint_point(JPts* jp, int half, elcHandle* mrp, float tol, double E, double nu,
                       CrkFemJIntResult* out);

// Positions of the points along the front: the distance from start to the
// first, then the running sum of the distances, over length (1 when not
// positive); the last limited to 1 when limit is set.
void crk_front_positions(const GeoPoint* pts, int n, GeoPoint start, float length, int limit,
                         float* csi);
// Unit front tangents of a point list: central differences inside, one-sided
// at the two ends.
void crk_front_tangents(const GeoPoint* pts, int n, GeoPoint* e3);

// "getFEMJIntegralPts"(Edge*, int* n, JPts** pts) of ThreeDCrk and SymCrk,
// and "computeFEMJIntegral"(Edge*, n, JPts* pts) of both. The array is
// allocated on the program heap and belongs to the caller.
ODC_METHOD(crk_m_getFEMJIntegralPts);
// The rosettes of getFEMJIntegralPts at the front's mesh locations (the
// mid-element points, or the mesh nodes when opt asks for them): 1 with
// *n_out records in *out, 0 (nothing made) when the front, its mesh points
// or their orientation cannot be found.
int GetFEMJIntegralPts_MidElem(OdcObject crack, Edge* edge, int* n_out, JPts** out,
                               const DgbCrkJIntOpt* opt);
ODC_METHOD(crk_m_computeFEMJIntegral);
ODC_METHOD(crk_m_sym_getFEMJIntegralPts);
ODC_METHOD(crk_m_sym_computeFEMJIntegral);
