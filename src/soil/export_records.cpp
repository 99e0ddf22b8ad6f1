// Records of the curve export file and the sum of two half-segment curves
// at a station, shared by the export writers of the soil and load-transfer
// subsystems (see export_records.h).
#include "soil/export_records.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "model/files.h"
#include "runctl/runctl.h"

namespace karvo {

namespace {

// Asked anew for each record, so callers never pass the form and the text and binary branches
// follow the state of the channel LUCURV.
bool binary() { return chan_is_unformatted(LUCURV); }

// A real in the text form: one blank and 1PG15.8.
std::string gfield(double v) { return " " + fmt_g(15, 8, v, true); }

}  // namespace

void export_ints(int a, int b, int c) {
  if (binary()) {
    const std::int32_t v[3] = {a, b, c};
    chan_record(LUCURV, v, sizeof v);
  } else {
    chan_line(LUCURV, fmt_i(10, a) + fmt_i(10, b) + fmt_i(10, c));
  }
}

void export_count(int a, int b) {
  if (binary()) {
    const std::int32_t v[2] = {a, b};
    chan_record(LUCURV, v, sizeof v);
  } else {
    chan_line(LUCURV, fmt_i(10, a) + fmt_i(10, b));
  }
}

void export_values(const double* v, int n) {
  if (binary()) {
    chan_record(LUCURV, v, sizeof(double) * static_cast<std::size_t>(n));
    return;
  }
  std::string line = fmt_x(10);
  for (int i = 0; i < n; ++i) line += gfield(v[i]);
  chan_line(LUCURV, line);
}

void export_station(int i, double x) {
  if (binary()) {
    // Packed by hand into 12 contiguous bytes; writing a struct of an int and a double would
    // usually add 4 padding bytes before the real.
    unsigned char b[sizeof(std::int32_t) + sizeof(double)];
    const std::int32_t k = i;
    std::memcpy(b, &k, sizeof k);
    std::memcpy(b + sizeof k, &x, sizeof x);
    chan_record(LUCURV, b, sizeof b);
  } else {
    chan_line(LUCURV, fmt_i(10, i) + fmt_f(10, 4, x));
  }
}

void export_point(int k, double y, double p) {
  if (binary()) {
    unsigned char b[sizeof(std::int32_t) + 2 * sizeof(double)];
    const std::int32_t kk = k;
    std::memcpy(b, &kk, sizeof kk);
    std::memcpy(b + sizeof kk, &y, sizeof y);
    std::memcpy(b + sizeof kk + sizeof y, &p, sizeof p);
    chan_record(LUCURV, b, sizeof b);
  } else {
    chan_line(LUCURV, fmt_i(10, k) + gfield(y) + gfield(p));
  }
}

double export_curve_at(const export_curve& c, int n, double v) {
  // A single point has no segment to interpolate on, so its value holds for every v.
  if (n < 2) return c.p[1];
  // Starting at 2 keeps j - 1 on a real point; a v below the first abscissa therefore extends the
  // first segment backwards.
  int j = 2;
  while (j < n && c.y[j] < v) ++j;
  const double dy = c.y[j] - c.y[j - 1];
  // Coinciding abscissae would divide by zero; an all-zero curve passes here and yields 0.
  if (dy == 0.0) return c.p[j];
  // With points (1, 10) and (3, 30), v = 2 gives 10 + 20 * 1 / 2 = 20.
  return c.p[j - 1] + (c.p[j] - c.p[j - 1]) * (v - c.y[j - 1]) / dy;
}

export_curve export_sum(const export_curve& a, const export_curve& b, int n) {
  // With rising abscissae, ending at the smaller maximum keeps the other curve from being extended
  // past its last point: ends 4 for a and 3 for b select b.
  const bool on_b = b.y[n] <= a.y[n];
  const export_curve& base = on_b ? b : a;
  const export_curve& other = on_b ? a : b;
  // A separate result lets the caller assign the sum back to one of its operands; points above n
  // stay zero.
  export_curve s;
  for (int k = 1; k <= n; ++k) {
    s.y[k] = base.y[k];
    s.p[k] = base.p[k] + export_curve_at(other, n, base.y[k]);
  }
  return s;
}

}  // namespace karvo
