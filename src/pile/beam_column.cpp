// The beam-column kernel: rows, recursion, tip, back substitution, closure,
// forces along the pile and the no-closure warning (see beam_column.h).
#include "pile/beam_column.h"

#include <cmath>
#include <string>
#include <vector>

#include "model/files.h"
#include "runctl/format_items.h"
#include "soil/soil.h"

namespace karvo {

void bc_head_rows(bc_rows& c, int code, double yt, double t, double h, double R4, double K) {
  for (int m = 1; m <= 2; ++m) c.ra[m] = c.rb[m] = c.rc[m] = 0.0;
  // Slot 4: the imposed head deflection.
  c.ra[4] = c.rb[4] = 0.0;
  c.rc[4] = yt;
  // Slot 3, tied to slot 5.
  c.ra[3] = 0.0;
  if (code == HEAD_PINNED) {  // y(3) - 2 y(4) + y(5) = 0
    c.rb[3] = -1.0;
    c.rc[3] = 2.0 * yt;
  } else if (code == HEAD_FIXED) {  // (y(5) - y(3)) / 2h = -t
    c.rb[3] = 1.0;
    c.rc[3] = 2.0 * h * t;
  } else {  // R4 (y(3) - 2 y(4) + y(5)) / h^2 = -K ((y(3) - y(5)) / 2h - t)
    const double den = 2.0 * R4 + h * K;
    c.rb[3] = (h * K - 2.0 * R4) / den;
    c.rc[3] = (2.0 * K * h * h * t + 4.0 * R4 * yt) / den;
  }
}

int bc_forward(const bc_frame& f, bc_line& d, int last) {
  const double h2 = f.h * f.h, h4 = h2 * h2;
  const double* R = d.R;
  const double* Q = f.Q;
  double* ra = d.c->ra;
  double* rb = d.c->rb;
  double* rc = d.c->rc;
  int negatives = 0;
  for (int m = 5; m <= last; ++m) {
    const double bb = (ra[m - 2] - 2.0) * R[m - 1] - 2.0 * R[m] + Q[m] * h2;
    const double D = R[m - 1] + 4.0 * R[m] + R[m + 1] - 2.0 * Q[m] * h2 + f.k[m] * h4 +
                     ra[m - 1] * bb + rb[m - 2] * R[m - 1];
    // The last two nodes are counted with the free tip in their rows.
    if (m <= f.T - 2 && !(D > 0.0)) ++negatives;
    const double g = D == 0.0 ? 0.0 : -1.0 / D;
    rb[m] = g * R[m + 1];
    ra[m] = g * (-2.0 * R[m] - 2.0 * R[m + 1] + Q[m] * h2 + bb * rb[m - 1]);
    rc[m] = g * (R[m - 1] * rc[m - 2] - d.w[m] * h4 + bb * rc[m - 1]);
  }
  return negatives + bc_tip_negatives(f, d);
}

int bc_tip_negatives(const bc_frame& f, const bc_line& d) {
  const int T = f.T;
  if (T < 5) return 0;
  const double h2 = f.h * f.h, h4 = h2 * h2;
  const double* R = d.R;
  const double* Q = f.Q;
  const double* k = f.k;
  const double* ra = d.c->ra;
  const double* rb = d.c->rb;
  int negatives = 0;
  // Node T-1 with the ghost y(T+1) = 2 y(T) - y(T-1) of zero moment at the
  // tip: its diagonal loses R(T), its coupling to y(T) gains 2 R(T).
  double ra1 = 0.0;  // y(T-1) = ra1 y(T) + ...; the head row where T-1 is the head
  if (T - 1 >= 5) {
    const int m = T - 1;
    const double A = R[m - 1];
    const double B = -2.0 * R[m - 1] - 2.0 * R[m] + Q[m] * h2;
    const double C = R[m - 1] + 4.0 * R[m] + R[m + 1] - 2.0 * Q[m] * h2 + k[m] * h4 - R[T];
    const double Dn = -2.0 * R[m] + Q[m] * h2;
    const double bb = B + A * ra[m - 2];
    const double D = C + A * rb[m - 2] + bb * ra[m - 1];
    if (!(D > 0.0)) ++negatives;
    ra1 = D == 0.0 ? 0.0 : -(Dn + bb * rb[m - 1]) / D;
  }
  // Node T with both ghosts, y(T+2) = y(T-2) + 2 G (y(T-1) - y(T)) from
  // zero shear with the axial-force term, G = Q h^2 / R(T) - 2. The row is
  // twice the symmetric one (half a segment at the tip), so its pivot has
  // the sign of the symmetric system's.
  const double G = (R[T] != 0.0 ? Q[T] * h2 / R[T] : 0.0) - 2.0;
  const double Bt = -2.0 * R[T - 1] - 2.0 * R[T] + Q[T] * h2;
  const double Ct = R[T - 1] + 4.0 * R[T] + R[T + 1] - 2.0 * Q[T] * h2 + k[T] * h4;
  const double Dt = -2.0 * R[T] - 2.0 * R[T + 1] + Q[T] * h2;
  const double A = R[T - 1] + R[T + 1];
  const double B = Bt - Dt + 2.0 * G * R[T + 1];
  const double C = Ct + 2.0 * Dt - 2.0 * G * R[T + 1];
  const double D = C + A * rb[T - 2] + (B + A * ra[T - 2]) * ra1;
  if (!(D > 0.0)) ++negatives;
  return negatives;
}

void bc_tip_and_back(const bc_frame& f, bc_line& d) {
  const int T = f.T;
  const double* ra = d.c->ra;
  const double* rb = d.c->rb;
  const double* rc = d.c->rc;
  double* y = d.y;
  // Tip rows: zero moment and zero shear with the axial-force term, with
  // the rows of T, T-1 and T-2 substituted.
  const double a0 = ra[T], b0 = rb[T], c0 = rc[T];
  const double a1 = ra[T - 1], b1 = rb[T - 1], c1 = rc[T - 1];
  const double a2 = ra[T - 2], b2 = rb[T - 2], c2 = rc[T - 2];
  const double G = (f.Q[T] * f.h * f.h - 2.0 * d.R[T]) / d.R[T];
  const double e11 = a0 * (a1 - 2.0) + b1 + 1.0, e12 = b0 * (a1 - 2.0);
  const double F = c0 * (a1 - 2.0) + c1;
  const double e21 = a0 * b2 + (a1 * a0 + b1) * (a2 + G) - G;
  const double e22 = (b2 + (a2 + G) * a1) * b0 - 1.0;
  const double E = c0 * b2 + c2 + (a1 * c0 + c1) * (a2 + G);
  const double det = e11 * e22 - e12 * e21;
  y[T + 3] = 0.0;
  if (det == 0.0) {
    y[T + 1] = y[T + 2] = 0.0;
  } else {
    y[T + 1] = (e12 * E - e22 * F) / det;
    y[T + 2] = (e21 * F - e11 * E) / det;
  }
  // Back substitution.
  for (int m = T; m >= 1; --m) y[m] = ra[m] * y[m + 1] + rb[m] * y[m + 2] + rc[m];
}

void bc_forces(const bc_frame& f, const double* y, const double* R, double* S, double* M,
               double* V) {
  const int T = f.T;
  const double h = f.h, h2 = h * h;
  for (int m = HEAD; m <= T + 1; ++m) {
    S[m] = (y[m + 1] - y[m - 1]) / (2.0 * h);
    M[m] = -R[m] * (y[m - 1] - 2.0 * y[m] + y[m + 1]) / h2;
  }
  M[T + 2] = 0.0;
  V[HEAD] = f.Q[HEAD] * S[HEAD] - (M[HEAD + 1] - M[HEAD]) / h;
  for (int m = HEAD + 1; m <= T; ++m) V[m] = f.Q[m] * S[m] - (M[m + 1] - M[m - 1]) / (2.0 * h);
}

double bc_head_shear(const bc_frame& f, const double* p, const double* w) {
  const int T = f.T;
  if (T <= HEAD) return 0.5 * f.h * (p[HEAD] - w[HEAD]);
  double s = 0.5 * (p[HEAD] - w[HEAD]) + 0.5 * (p[T] - w[T]);
  for (int m = HEAD + 1; m <= T - 1; ++m) s += p[m] - w[m];
  return f.h * s;
}

void bc_no_closure_warning(int ig, int maxllp, bool to_results) {
  const std::vector<std::string> lines = {
      "", "",
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER " + fmt_i(5, maxllp) + "  ITERATIONS" +
          std::string(10, ' ') + "PILE GROUP" + fmt_i(5, ig)};
  if (to_results) attempt_block(lines);
  worker_block(LURUN, lines);
}

}  // namespace karvo
