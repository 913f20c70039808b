#pragma once
// Crack-growth rate laws (Paris, Sinh, Forman-Newman-de Koning) and the
// Willenborg retardation model.
//
// Unit systems, one int everywhere in the fatigue code: 0 ksi and inches,
// 1 psi and inches, 2 MPa and millimetres, 3 MPa and metres. FNK properties
// are always given in the base system of their family (ksi-in for 0 and 1,
// MPa-mm for 2 and 3); the operations below convert to the caller's system.

struct _FtgParisDataRec {
  float C;
  float n;
  float ys;  // yield stress, used only by Willenborg retardation
  char* mat_ptr;
  char material[40];
};

struct _FtgSinhDataRec {
  float A, B, C, D;
  float Kc;  // fracture toughness; 0 means none
  float ys;
  char* mat_ptr;
  char material[40];
};

struct _FtgLookUpDataRec {
  int n_pts;
  float da_dN[10];
  float dK[10];
  char material[40];
};

// Number of FNK properties and their names in file and table order
// ("uts" … "S_ratio").
enum { FTG_FNK_NPROPS = 14 };
extern const char* const ftg_fnk_prop_names[FTG_FNK_NPROPS];

struct _FtgFNKPropsRec {
  double uts, ys, K_Ie, K_Ic, A_k, B_k, C, n, p, q, DK_0, R_cl, alpha, S_ratio;
  char mat_code[11];
  char name[120];
  char condition[120];
  // Which of the fourteen properties a history file has given for a user
  // material (same order as ftg_fnk_prop_names).
  int present[FTG_FNK_NPROPS];
};

// The k-th property (0 … 13, order of ftg_fnk_prop_names) of a record.
double* FtgFNKProp(_FtgFNKPropsRec* rec, int k);

// Paris and Sinh rates.
double FtgParisRate(const _FtgParisDataRec* p, double DK);
double FtgSinhRate(const _FtgSinhDataRec* s, double DK);

void FtgFNKGrowthRate(double DK, double a, double R, double t, int units, int prob_type,
                      const _FtgFNKPropsRec* mat_props, double* dadN);
void CritToughness(double t, int units, int prob_type, const _FtgFNKPropsRec* mat_props,
                   double* K_c);
void ThresholdDK(double a, double R, int units, const _FtgFNKPropsRec* mat_props,
                 double* DK_th);
void FtgWillenborg(double Kmax, double Kmin, double a, double ys, int anal_type,
                   double* a_recover, double* DK, double* R);
void FtgFNKLimits(const _FtgFNKPropsRec* fnk_data, int units, double R, double thickness,
                  float* x0, float* y0, float* x1, float* y1);
void FtgFNKData(const _FtgFNKPropsRec* fnk_data, int units, double R, double thickness,
                double miny, double maxy, float* xdata, float* ydata, int* num_pts);
