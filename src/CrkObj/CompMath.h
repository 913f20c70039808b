#pragma once
// Complex numbers passed by value, and the 6x6 elastic matrices of an
// orthotropic material turned into any Cartesian frame.
//
// Elastic matrices are double[6][6], row-major, in the component order
// xx, yy, zz, xy, yz, zx (0..5), with engineering shear strains. A compliance
// S maps stresses to strains, a stiffness C strains to stresses.
//
// Orthotropic constants: E = (E1, E2, E3), nu = (nu12, nu23, nu13) (23 before
// 13), G = (G12, G23, G31).
//
// An orientation t3[i][k] is the cosine between axis i of the target frame and
// axis k of the frame in which the input matrix is given: its rows are the
// target axes written in the source frame.

typedef struct fcomplex {
  double r;  // real part
  double i;  // imaginary part
} fcomplex;
typedef fcomplex FCOMPLEX;

// Pi as the stress-intensity kernels use it.
constexpr double CRK_PI = 3.14159265359;

FCOMPLEX Complex(double re, double im);
FCOMPLEX Cadd(FCOMPLEX a, FCOMPLEX b);
FCOMPLEX Csub(FCOMPLEX a, FCOMPLEX b);
FCOMPLEX Cmul(FCOMPLEX a, FCOMPLEX b);
// a / b by scaled division (no test for b = 0).
FCOMPLEX Cdiv(FCOMPLEX a, FCOMPLEX b);
FCOMPLEX Conjg(FCOMPLEX z);
// Modulus without overflow of the squares.
double Cabs(FCOMPLEX z);
// Principal square root; a negative real number with a zero imaginary part of
// either sign has the root +i sqrt(-re).
FCOMPLEX Csqrt(FCOMPLEX z);
FCOMPLEX RCmul(double x, FCOMPLEX a);  // x a
FCOMPLEX RCadd(double x, FCOMPLEX a);  // x + a
FCOMPLEX RCsub(double x, FCOMPLEX a);  // x - a
// Modulus as sqrt(re^2 + im^2), unscaled.
double CMag(FCOMPLEX z);

// Compliance of an orthotropic material given in its material axes, turned by
// t3 into the target frame. Returns 1, or 0 with a console echo line when the
// E, nu or G values are missing (exactly 0); S is then left untouched.
int OrthotropicComplianceMatrix(const double E[3], const double nu[3],
                                const double G[3], const double t3[3][3],
                                double S[6][6]);
// The same for the stiffness.
int OrthotropicStiffnessMatrix(const double E[3], const double nu[3],
                               const double G[3], const double t3[3][3],
                               double C[6][6]);

// rot_S = T' S T'^T with T' the strain transformation of t3 (engineering
// shears). S and rot_S must be different arrays.
void RotateOrthoComplianceMatrix(const double t3[3][3], const double S[6][6],
                                 double rot_S[6][6]);
// rot_C = T C T^T with T the stress transformation of t3. C and rot_C must be
// different arrays.
void RotateOrthoStiffnessMatrix(const double t3[3][3], const double C[6][6],
                                double rot_C[6][6]);

// Orientation from three angles in degrees: about z, then x, then y
// (t3 = Rz Rx Ry). Its columns are the material axes in global coordinates.
void FindTransformationMatrix(const double angles[3], double t3[3][3]);

// Compliance of the state with zero normal strain along z:
// Sp[i][j] = S[i][j] - S[i][2] S[j][2] / S[2][2]; row and column 2 become 0.
void ComputePlaneStrainCompliance(const double S[6][6], double Sp[6][6]);
