// Reductions for closely spaced piles: the p-multiplier of every pile group
// estimated from the layout of the individual piles, for lateral movement in
// the Y direction (CSFACY) or the Z direction (CSFACZ).
//
// Criterion: the spacing-dependent p-multipliers of piles side by side, in
// line (leading and trailing) and skewed, as fitted to group load tests (the
// skewed pair combines the side-by-side and in-line factors by the angle
// between the line of the two piles and the direction of loading). The factor of a pile is the
// product of the factors of every other pile of the model; the p-multiplier
// of a group is the mean over its piles; the y-multiplier is 1.
//
// The list of individual piles is walked, not stored: a pile is the pair
// (group, index within the group) and its coordinates follow from the group
// row, so every pile the model allows takes part, with no buffer to overflow.
//
// Main thread only: the preparation calls it once, the three-dimensional
// group analysis at its perturbed cap states, both outside the parallel sums.
#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/status.h"
#include "model/storage.h"
#include "runctl/runctl.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Coefficients and exponents of the criterion (single precision).
const double SIDE_A = double(0.64f);    // side by side: f = 0.64 (s/b)^0.34
const double SIDE_E = double(0.34f);
const double LEAD_A = double(0.70f);    // in line, leading pile: f = 0.70 (s/b)^0.26
const double LEAD_E = double(0.26f);
const double TRAIL_A = double(0.48f);   // in line, trailing pile: f = 0.48 (s/b)^0.38
const double TRAIL_E = double(0.38f);
const double TOL_ALONG = double(1.0e-5f);   // |u| below: side by side
const double TOL_ACROSS = double(1.0e-6f);  // |v| below: in line
const double SIDE_CUT = 5.0;            // side by side beyond 5 diameters: no reduction
const double LINE_CUT = 8.0;            // in line or skewed beyond 8 diameters: no reduction

// Largest number of individual piles in the estimate (the model's pile limit).
constexpr int MXCSP = MXGI;

// Whole pile count of group g (NOPILE truncated towards zero; 0 when below 1).
int piles_of(int g) {
  const double n = WORK.NOPILE(g);
  if (!(n >= 1.0)) return 0;
  return n >= double(MXCSP) + 1.0 ? MXCSP + 1 : int(n);
}

// Offset of pile k (1..n) of a row of n piles at spacing sp, centred on 0 and
// filled from the centre outwards, positive side first.
double row_offset(int k, int n, double sp) {
  if (n % 2 == 1) {
    const int m = k / 2;  // k = 1: 0; 2: +1; 3: -1; 4: +2 ...
    return (k % 2 == 0 ? 1.0 : -1.0) * m * sp;
  }
  const int m = (k + 1) / 2;  // k = 1: +1/2; 2: -1/2; 3: +3/2 ...
  return (k % 2 == 1 ? 1.0 : -1.0) * (m - 0.5) * sp;
}

// Top diameter of the first section of the property set of group g (0 when
// the group names no property set).
double top_diameter(int g) {
  const int p = WORK.IPROP(g);
  if (p < 1 || p > MXPRP) return 0.0;
  return PREP.DIATOP(p, 1);
}

// One individual pile: coordinates along and across the direction of loading.
struct pile_pos {
  int g;
  double along, across;
};

// Coordinates of pile k of group g. dir 1: loading along Y; dir 2: along Z.
// Three-dimensional model: the group's head; two-dimensional model: the group's
// Y and a row offset across the plane of the model.
pile_pos position(int g, int k, int n, int dir) {
  const double y = WORK.YCOOR(g);
  const double z = OPT.NDIM == 3 ? WORK.ZCOOR(g) : row_offset(k, n, WORK.SPACING(g));
  return dir == 1 ? pile_pos{g, y, z} : pile_pos{g, z, y};
}

// Factor of pile i for the neighbour j at offsets u (along) and v (across)
// in diameters; s the sign of the movement.
double pair_factor(double u, double v, double s) {
  const double au = std::fabs(u), av = std::fabs(v);
  if (au < TOL_ALONG) {  // side by side
    if (av > SIDE_CUT) return 1.0;
    return std::fmin(1.0, SIDE_A * std::pow(av, SIDE_E));
  }
  if (av < TOL_ACROSS) {  // in line: leading when i is ahead of j
    if (au > LINE_CUT) return 1.0;
    return u * s > 0.0 ? std::fmin(1.0, LEAD_A * std::pow(au, LEAD_E))
                       : std::fmin(1.0, TRAIL_A * std::pow(au, TRAIL_E));
  }
  const double r = std::sqrt(u * u + v * v);  // skewed
  if (r > LINE_CUT) return 1.0;
  const double th = std::atan(av / au);
  const double fs = std::fmin(1.0, SIDE_A * std::pow(r, SIDE_E));
  const double fl = u * s >= 0.0 ? std::fmin(1.0, LEAD_A * std::pow(r, LEAD_E))
                                 : std::fmin(1.0, TRAIL_A * std::pow(r, TRAIL_E));
  const double a = fs * std::sin(th), c = fl * std::cos(th);
  return std::fmin(1.0, std::sqrt(a * a + c * c));
}

// Warning lines on the results report and the runtime log.
void warn(const std::vector<std::string>& lines) {
  chan_block(LURES, lines.data(), lines.size());
  chan_block(LURUN, lines.data(), lines.size());
}

// The estimate in direction dir (1 Y, 2 Z); writes pf(g) and yf(g).
int csfac(int dir, double s, farray<double, 1>& pf, farray<double, 1>& yf, bool kwarn) {
  const int ng = OPT.NPILE;
  const double sgn = s < 0.0 ? -1.0 : 1.0;

  // Step 1: the number of individual piles, against the model's limit.
  long total = 0;
  for (int g = 1; g <= ng; ++g) total += piles_of(g);
  for (int g = 1; g <= ng; ++g) {
    pf(g) = 1.0;
    yf(g) = 1.0;
    if (piles_of(g) > 0) WORK.YHEAD(g) = WORK.YCOOR(g);
  }
  if (total > MXCSP) {
    warn({"", fmt_x(29) + "**** WARNING ****",
          fmt_x(5) + "THE MODEL HAS " + std::to_string(total) + " INDIVIDUAL PILES; THE REDUCTIONS",
          fmt_x(5) + "FOR CLOSELY SPACED PILES ALLOW AT MOST " + std::to_string(MXCSP) + "."});
    return ST_CSFAC_TOO_MANY_PILES;
  }

  // Step 2: the diameter of the pairs when one diameter serves all of them.
  const bool mean_dia = OPT.KAVDIA == 1;
  const double b_all = ng >= 1 ? top_diameter(1) : 0.0;

  // Steps 3 to 5: the factor of every pile, the mean per group.
  long coincident = 0;
  for (int gi = 1; gi <= ng; ++gi) {
    const int ni = piles_of(gi);
    if (ni < 1) continue;  // a group without piles keeps 1
    const double di = top_diameter(gi);
    double sum = 0.0;
    for (int ki = 1; ki <= ni; ++ki) {
      const pile_pos pi = position(gi, ki, ni, dir);
      double fi = 1.0;
      for (int gj = 1; gj <= ng; ++gj) {
        const int nj = piles_of(gj);
        const double b = mean_dia ? (di + top_diameter(gj)) / 2.0 : b_all;
        if (!(b > 0.0)) continue;  // no diameter: the pair is not reduced
        for (int kj = 1; kj <= nj; ++kj) {
          if (gj == gi && kj == ki) continue;
          const pile_pos pj = position(gj, kj, nj, dir);
          const double u = (pi.along - pj.along) / b;
          const double v = (pi.across - pj.across) / b;
          if (std::fabs(u) < TOL_ALONG && std::fabs(v) < TOL_ACROSS) {
            ++coincident;  // two piles at one place: warned, not reduced
            continue;
          }
          fi *= pair_factor(u, v, sgn);
        }
      }
      sum += fi;
    }
    pf(gi) = sum / ni;
  }

  if (coincident > 0 && kwarn)
    warn({"", fmt_x(29) + "**** WARNING ****",
          fmt_x(5) + "TWO OR MORE PILES STAND AT THE SAME POSITION (" +
              std::to_string(coincident / 2) + " PAIRS);",
          fmt_x(5) + "THEY ARE NOT REDUCED FOR EACH OTHER'S SPACING."});
  return ST_OK;
}

}  // namespace

int CSFACY(const double& s, bool kwarn) { return csfac(1, s, WORK.PFACY, WORK.YFACY, kwarn); }

int CSFACZ(const double& s, bool kwarn) { return csfac(2, s, WORK.PFACZ, WORK.YFACZ, kwarn); }

}  // namespace karvo
