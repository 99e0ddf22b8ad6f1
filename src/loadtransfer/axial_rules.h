// Shared pieces of the default axial capacities: the unit-system choice, the
// adhesion factor, the bearing factor, the drilled-shaft beta and tip values;
// and the head-movement tolerances of the run-time axial model.
// Used by the t-z and tip rules and by the estimated values of the soil table,
// so that the echo shows exactly what the curves use. Internal to the subsystem.
#pragma once

namespace karvo::axial {

// True in the SI system (metres, kN, kPa). The generic system holds inches and
// pounds and takes every English grid, factor and depth conversion.
bool si_units();

// Numerical lengths of the load-transfer marches (settling tolerances,
// difference steps) are stated in inches and converted here, so that one
// physical pile gives the same answer in every unit system: the length x
// given in inches, in internal length units (metres in SI, exactly 0.0254 m
// per inch; inches otherwise). Any thread.
inline constexpr double M_PER_INCH = 0.0254;
double inches(double x);
// The area a given in square inches, in internal area units.
double square_inches(double a);
// Tip area of the pull-out march, so small that the tip carries practically
// nothing (square inches).
inline constexpr double PULL_TIP_AREA_IN2 = double(1.0e-4f);
// Change of a segment's middle movement below which the marches of the
// load-settlement table and of the run-time axial model accept it (inches).
inline constexpr double MID_MOVE_TOL_IN = 1.0e-4;

// Adhesion factor of driven piles in clay (API RP 2A, 1987 form):
// psi = cu / sv, alpha = 0.5 / sqrt(psi) for psi <= 1, 0.5 / psi^0.25 above;
// alpha = 1.0 in very soft clay (alpha < 0.5 and cu below 0.5 ksf).
//   cu: cohesion (psi / kPa); sv: effective vertical stress (same unit).
double adhesion_alpha(double cu, double sv);

// Bearing factor Nq of driven piles in sand from the friction angle (radians),
// linear between (20, 8), (25, 12), (30, 20), (35, 40), (40, 50) degrees.
double bearing_nq(double phi);

// Beta factor of drilled shafts in sand (O'Neill and Reese, 1999):
// 1.5 - 0.135 sqrt(z in feet), held between 0.25 and 1.2. zb: depth below
// ground in internal length units.
double drilled_beta(double zb);

// Unit tip resistance of drilled shafts in sand by the friction angle
// (radians): 0.1 below 30 degrees, 222.2 psi / 1530 kPa below 36, 555.56 psi /
// 3830 kPa from 36 on.
double drilled_tip_unit(double phi);

// Classes of soil codes for the capacities: clay-like (codes below 4, and 10,
// 11, 13, 14), rock (6, 9), sand (4, 8), silt (7), other (5, 12, above 14).
enum class cap_class { clay, rock, sand, silt, other };
cap_class side_class(int isoil);

// Default unit side friction of a driven pile (API RP 2A): alpha cu in clay,
// 0.1 cu in rock, 0.8 sv tan(phi - 5 deg) in sand (with batter: sv tan(delta)
// (0.8 cos(theta) + sin(theta)), theta = pangle), both parts in silt; other
// classes return fs (the given value). cu, sv stresses; phi radians.
double driven_side(cap_class c, double cu, double sv, double phi, bool batter, double pangle,
                   double fs);
// Default unit side friction of a drilled shaft (O'Neill and Reese, 1999):
// 0.55 cu in clay, 0.1 cu in rock, beta sv in sand, both parts in silt; other
// classes return fs. zb: depth below ground for beta.
double drilled_side(cap_class c, double cu, double sv, double zb, double fs);
// Unit side friction capacity at the coordinate z: the given value of the
// soil table when it is at least 1.0E-10, else the default of the pile type
// (driven_side, drilled_side) with zb the depth below ground of the effective
// stress and zbeta the depth of the drilled-shaft beta rule. Makes the
// lookups of the rules in their order; a failing lookup leaves its status in
// istat and returns 0.
double side_capacity(double z, double zb, double zbeta, int isoil, int iptype, double pangle,
                     int kbatter, int& istat);
// Unit tip resistance of clay and rock: 9 cu.
double clay_tip(double cu);

// Head-movement tolerances of the run-time axial model (the search for the
// tip movement whose march reproduces the head displacement uaxh): 1e-4 of
// |uaxh| (an absolute 1e-4 for a zero displacement), relaxed to 1e-3 after
// ten updates; the absolute tolerance and the zero displacement are lengths
// in inches (converted by `inches`). The cap iteration may ask for closer
// pile solutions (CASEST.TOLLLT, 1 or a power of ten below it): the
// tolerances in force are these times that part, never below round-off of
// the marches (1e-12 of |uaxh|). The user's tolerances are the untightened
// ones; an update limit reached within them is no failure.
inline constexpr double HEAD_TOL_REL = 1.0e-4;
inline constexpr double HEAD_TOL_RELAXED = 1.0e-3;
inline constexpr double HEAD_TOL_ABS_IN = 1.0e-4;   // inches
inline constexpr double HEAD_ZERO_IN = 1.0e-14;     // |uaxh| below it is zero (inches)
inline constexpr double HEAD_TOL_ROUNDOFF = 1.0e-12;
inline constexpr int HEAD_RELAX_AFTER = 10;        // updates before the relaxed tolerance
struct head_tolerance {
  double tight = 0.0, tight_relaxed = 0.0;  // in force (lengths)
  double user = 0.0, user_relaxed = 0.0;    // the user's (lengths)
};
// The tolerances of head displacement uaxh at the tightening part (a value
// outside (0, 1) counts as 1).
head_tolerance head_movement_tolerance(double uaxh, double part);
// The residual r (length) after `updates` updates settles the search.
bool head_settled(const head_tolerance& t, double r, int updates);
// The residual r meets the user's tolerances (at the update limit, where the
// relaxed one holds).
bool head_within_user(const head_tolerance& t, double r);

}  // namespace karvo::axial
