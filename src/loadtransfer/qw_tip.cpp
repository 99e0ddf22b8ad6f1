// Tip capacity and tip load-movement (q-w) curves of the axial curves.
#include <cmath>

#include "loadtransfer/axial_rules.h"
#include "loadtransfer/loadtransfer.h"
#include "model/options.h"
#include "model/prepared.h"
#include "soil/soil.h"

namespace karvo {

namespace {

constexpr double QT_GIVEN = 1.0e-10;      // a given tip capacity from this value on
constexpr double CU_CLAY = double(0.1f);  // a tip with more cohesion than this ...
constexpr double PHI_CLAY = 1.0e-4;       // ... and a smaller friction angle is clay
constexpr double CHECK_MIN = 1.0e-14;     // eps50 and Q_t of a driven clay tip must exceed this

// Drilled-shaft tips (O'Neill and Reese, 1999): movement as a fraction of D1.
constexpr double DS_GRID[NTZPT] = {0.0, double(0.005f), double(0.01f), double(0.015f),
                                   double(0.025f), double(0.03f), double(0.04f),
                                   double(0.05f), double(0.07f), double(0.1f)};
constexpr double DS_SAND_Q[NTZPT] = {0.0, double(0.175f), double(0.345f), double(0.485f),
                                     double(0.65f), double(0.73f), double(0.88f),
                                     double(1.015f), double(1.195f), double(1.46f)};
constexpr double DS_CLAY_Q[NTZPT] = {0.0, double(0.395f), double(0.56f), double(0.7f),
                                     double(0.865f), double(0.9f), double(0.95f),
                                     double(0.97f), double(0.98f), double(0.99f)};
// Driven tip in user-curve soil (API RP 2A): movement as a fraction of D1.
constexpr double API_GRID[NTZPT] = {0.0, double(0.002f), double(0.013f), double(0.042f),
                                    double(0.073f), double(0.1f), double(0.12f),
                                    double(0.15f), double(0.18f), double(0.2f)};
constexpr double API_Q[NTZPT] = {0.0, double(0.25f), double(0.5f), double(0.75f),
                                 double(0.9f), double(1.0f), double(1.0f), double(1.0f),
                                 double(1.0f), double(1.0f)};
// Driven tip in sand (Vijayvergiya, 1977): movements in inches and metres,
// load (w / (0.05 D1))^e x Q_t.
constexpr double SD_GRID_IN[NTZPT] = {0.0, double(0.0001f), double(0.005f), double(0.01f),
                                      double(0.05f), double(0.1f), double(0.2f),
                                      double(0.4f), double(0.8f), double(5.0f)};
constexpr double SD_GRID_M[NTZPT] = {0.0, double(0.00000254f), double(0.000127f),
                                     double(0.000254f), double(0.00127f), double(0.00254f),
                                     double(0.00508f), double(0.01016f), double(0.02032f),
                                     double(0.127f)};
constexpr double SD_WREF = double(0.05f);  // reference movement as a fraction of D1
constexpr double SD_E_LOOSE = double(0.5f), SD_E_MEDIUM = double(0.333f);
constexpr double SD_E_DENSE = double(0.25f);
constexpr double SD_PHI_LOOSE = double(31.0f), SD_PHI_MEDIUM = double(38.0f);
// Driven tip in clay (Skempton): the capacity is reached at wu = 8 Dt eps50.
constexpr double CL_WU = double(8.0f);
constexpr double CL_LAST = double(10.0f);  // the last point lies at 10 wu

bool clay_like_tip(int isoil) {
  return !(isoil == 4 || isoil == 7 || isoil == 8 || isoil == 9 || isoil == 11 || isoil == 12);
}

}  // namespace

// Tip soil code at the tip coordinate zt: the first layer whose bottom lies
// below zt, else the last layer; 0 without layers. Any thread.
int TIPSOIL(double zt) {
  const int n = PREP.NLAYER;
  if (n < 1) return 0;
  for (int i = 1; i <= n; ++i)
    if (PREP.XLBOT(i) > zt) return PREP.ISOIL(i);
  return PREP.ISOIL(n);
}

// Tip capacity Q_t and eps50 at the tip coordinate zt (see loadtransfer.h).
// Default unit tip resistances: 9 cu in clay and rock, Nq sv in sand for
// driven piles, the O'Neill and Reese (1999) values for drilled shafts.
// eps50 left at zero comes from the clay classes of the cohesion; the generic
// system takes the English classes (its stresses are psi). Any thread.
void QWCAP(double zt, int& isoil, double area, double elen, int iptype, double& qt, double& eps50,
           int& istat) {
  // Step 1: strain at the tip.
  eps50 = SE50(zt);
  const double cu = SCOHES(zt, istat);
  if (istat != 0) return;
  if (eps50 <= 0.0) E50AXL(cu, eps50, isoil, OPT.IUNITS == 2 ? 2 : 1);
  // Step 2: the given tip resistance.
  qt = SQTMAX(zt, istat) * area;
  if (istat != 0) return;
  const double phi = SPHI(zt, istat);
  if (istat != 0) return;
  // Step 3: a tip with cohesion and no friction angle is clay.
  if (cu > CU_CLAY && phi < PHI_CLAY) isoil = 3;
  // Step 4: default capacity.
  if (qt >= QT_GIVEN || isoil == 12) return;
  const bool sand = isoil == 4 || isoil == 8 || isoil == 7;
  if (!sand) {
    qt = axial::clay_tip(cu) * area;
    return;
  }
  if (iptype == 1) {
    const double gam = GAMAVG(zt, istat);
    if (istat != 0) return;
    qt = elen * gam * axial::bearing_nq(phi) * area;
  } else {
    qt = axial::drilled_tip_unit(phi) * area;
  }
  if (isoil == 7) qt += axial::clay_tip(cu) * area;
}

// Tip curve (see loadtransfer.h): drilled shafts after O'Neill and Reese
// (1999), driven tips in user-curve soil after API RP 2A, in sand after
// Vijayvergiya (1977), in clay after Skempton with wu = 8 Dt eps50. Any thread.
void QWCURVE(int isoil, int iptype, double qt, double d1, double dt, double eps50, double phit,
             qw_curve& c, int code_e50, int code_coh, int& istat) {
  const bool clay = clay_like_tip(isoil);
  c.w(1) = 0.0;
  c.q(1) = 0.0;
  if (iptype != 1) {  // drilled shaft
    const double* qf = clay ? DS_CLAY_Q : DS_SAND_Q;
    for (int k = 2; k <= NTZPT; ++k) {
      c.w(k) = DS_GRID[k - 1] * d1;
      c.q(k) = qf[k - 1] * qt;
    }
    return;
  }
  if (isoil == 5) {
    for (int k = 2; k <= NTZPT; ++k) {
      c.w(k) = API_GRID[k - 1] * d1;
      c.q(k) = API_Q[k - 1] * qt;
    }
    return;
  }
  if (!clay) {
    const double e = phit <= SD_PHI_LOOSE ? SD_E_LOOSE
                     : phit <= SD_PHI_MEDIUM ? SD_E_MEDIUM
                                             : SD_E_DENSE;
    const double wref = SD_WREF * d1;
    const bool si = axial::si_units();
    for (int k = 2; k <= NTZPT; ++k) {
      c.w(k) = si ? SD_GRID_M[k - 1] : SD_GRID_IN[k - 1];
      // A pile without a diameter has no reference movement: full capacity.
      c.q(k) = (wref > 0.0 ? std::pow(c.w(k) / wref, e) : 1.0) * qt;
    }
    return;
  }
  // Driven tip in clay-like soil: both values must be there.
  if (std::fabs(eps50) < CHECK_MIN) {
    istat = code_e50;
    return;
  }
  if (std::fabs(qt) < CHECK_MIN) {
    istat = code_coh;
    return;
  }
  const double wu = CL_WU * dt * eps50;
  for (int k = 2; k <= 8; ++k) {
    c.w(k) = (k - 1) * wu / CL_WU;
    c.q(k) = std::sqrt((k - 1) / CL_WU) * qt;  // sqrt(w_k / wu)
  }
  c.w(9) = wu;
  c.q(9) = qt;
  c.w(10) = CL_LAST * wu;
  c.q(10) = qt;
}

}  // namespace karvo
