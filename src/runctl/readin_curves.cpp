// Moment-curvature data, reduction factors along depth, the soil-movement
// profile and the curve export settings of the input data file (sections 18
// to 23, the last ones of the file).
#include <string>

#include "model/input.h"
#include "model/options.h"
#include "model/status.h"
#include "runctl/readin_parts.h"

namespace karvo {

namespace {

// Points of the soil-movement profile that the working arrays hold.
constexpr int MXSMPT_USED = 25;
// Smallest export segment count: the block headers of the text export
// write it in 10 columns.
constexpr int MIN_EXPORT_SEGMENTS = -999999999;

void read_user_mphi(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "MOMENT-CURVATURE SETS");
  in.record("SET COUNT", t.NMCSET);
  const int n = in.count(t.NMCSET, MXMCSET, "MOMENT-CURVATURE SETS");
  for (int i = 1; i <= n; ++i) {
    in.at("SET", i);
    in.record("SET", t.MCSID(i), t.NMCCRV(i, 0));
    const int nc = in.count(t.NMCCRV(i, 0), MXMCCRV, "CURVES OF THE SET");
    for (int j = 1; j <= nc; ++j) {
      in.at2("CURVE", j);
      in.record("AXIAL LOAD", t.MCMOM(i, j, 0));
      in.record("POINT COUNT", t.NMCCRV(i, j), t.NMCCRV(i, j));
      const int np = in.count(t.NMCCRV(i, j), MXMCPT, "POINTS OF THE CURVE");
      for (int k = 1; k <= np; ++k) in.record("POINT", t.MCMOM(i, j, k), t.MCCUR(i, j, k));
    }
  }
}

// The tables of one bending axis of a set of sections 19 and 20. The branch
// tables are null for section 19.
struct mphi_axis {
  ftable<int, 1>& id;
  ftable<int, 2>& nc;
  ftable<double, 2>& a;
  ftable<double, 2>& b;
  ftable<int, 2>* branch1;
  ftable<int, 2>* branch2;
  ftable<double, 3>& p1;
  ftable<double, 3>& p2;
};

void read_axis(readin_state& st, int i, const mphi_axis& x) {
  free_reader& in = st.in;
  in.record("SET", x.id(i), x.nc(i, 0));
  const int nc = in.count(x.nc(i, 0), MXMCCRV, "CURVES OF THE SET");
  for (int j = 1; j <= nc; ++j) {
    in.at2("CURVE", j);
    in.record("AXIAL LOAD", x.a(i, j));
    in.record("SECOND VALUE", x.b(i, j));
    if (OPT.INSYMEI == 1) in.record("EXTRA VALUE", x.p1(i, j, 0));
    if (x.branch1) {
      in.record("FIRST BRANCH", (*x.branch1)(i, j));
      if (OPT.INSYMEI == 1) in.record("SECOND BRANCH", (*x.branch2)(i, j));
    }
    in.record("POINT COUNT", skip_int, x.nc(i, j));
    const int np = in.count(x.nc(i, j), MXMCPT, "POINTS OF THE CURVE");
    for (int k = 1; k <= np; ++k) in.record("POINT", x.p1(i, j, k), x.p2(i, j, k));
  }
  in.at2(nullptr, 0);
}

void read_section_mphi(readin_state& st, const char* section, int& nsets, const mphi_axis& first,
                       const mphi_axis& second) {
  free_reader& in = st.in;
  read_heading(st, section);
  in.record("SET COUNT", nsets);
  const int n = in.count(nsets, MXMCN, "MOMENT-CURVATURE SETS");
  for (int i = 1; i <= n; ++i) {
    in.at("SET", i);
    read_axis(st, i, first);
    second.id(i) = 0;
    second.nc(i, 0) = 0;
    if (OPT.NDIM == 3) {
      in.at("SET (SECOND AXIS)", i);
      read_axis(st, i, second);
    }
  }
}

// The lookups of the factors along depth and of the movement profile look
// for a depth between the first and the last point and then for the first
// point at or below it: the depths of a set or profile must not decrease.
// Two points at one depth are a step, which both lookups take.
void check_depth_order(free_reader& in, double before, double after) {
  if (after < before)
    in.fail(ST_INPUT_SET_ORDER, "DEPTHS OF A SET OR PROFILE MUST NOT DECREASE",
            real_text(before) + " THEN " + real_text(after));
}

void read_rf_sets(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "REDUCTION FACTORS ALONG DEPTH");
  in.record("SET COUNT", t.NRFSET);
  const int n = in.count(t.NRFSET, MXRFSET, "FACTOR SETS");
  for (int s = 1; s <= n; ++s) {
    in.at("SET", s);
    in.record("SET", t.RFSID(s), t.NRFPT(s));
    const int np = in.count(t.NRFPT(s), MXRFPT, "POINTS OF THE SET");
    for (int p = 1; p <= np; ++p) {
      in.at2("POINT", p);
      in.record("POINT", t.RFDEP(s, p), t.RFP(s, p), t.RFY(s, p));
      if (p > 1) check_depth_order(in, t.RFDEP(s, p - 1), t.RFDEP(s, p));
    }
    in.at2(nullptr, 0);
  }
}

void read_movement_profile(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "SOIL-MOVEMENT PROFILE");
  in.record("POINT COUNT", t.NSMPT);
  const int n = in.count(t.NSMPT, MXSMPT_USED, "PROFILE POINTS");
  for (int j = 1; j <= n; ++j) {
    in.at("POINT", j);
    in.record("POINT", t.SMPDEP(j), t.SMPY(j), t.SMPZ(j));
    if (j > 1) check_depth_order(in, t.SMPDEP(j - 1), t.SMPDEP(j));
  }
  for (int j = 1; j <= n; ++j) {
    t.SMPBY(j) = t.SMPCY(j) = t.SMPY(j);
    t.SMPBZ(j) = t.SMPCZ(j) = t.SMPZ(j);
  }
}

void read_export_settings(readin_state& st) {
  free_reader& in = st.in;
  input_tables& t = INPUT;
  read_heading(st, "CURVE EXPORT SETTINGS");
  int second = 0;
  in.record("SETTINGS", t.NEXINC, t.KEXDEF, second);
  // Each pile is divided into NEXINC segments, at most MXEXSEG. A count of 0
  // exports one p-y station at the pile head and no section, a negative one
  // no station: the blocks announce exactly what they hold, in 10-column
  // fields that show no count below MIN_EXPORT_SEGMENTS.
  in.count(t.NEXINC, MXEXSEG, "EXPORT SEGMENTS");
  if (t.NEXINC < MIN_EXPORT_SEGMENTS)
    in.fail(ST_INPUT_COUNT, "AN EXPORT SEGMENT COUNT BELOW -999999999 DOES NOT FIT THE EXPORT FILE",
            in.written(t.NEXINC) + " (EXPORT SEGMENTS)");
  if (t.KEXDEF == 1) {
    in.record("DEFLECTION COUNT", t.NEXDEF);
    const int n = in.count(t.NEXDEF, MXEXDEF, "EXPORT DEFLECTIONS");
    for (int k = 1; k <= n; ++k) in.record("DEFLECTION", t.EXPDEF(k));
  }
  if (second == 1) {  // a second list, read and not used
    int m = 0;
    in.record("SECOND COUNT", m);
    for (int k = 0; k < m; ++k) in.record("SECOND VALUE", skip_real);
  }
}

}  // namespace

// Sections 18 to 23, each as its option asks: user moment-curvature sets,
// the curves of the cross sections (plain and with branch points, a second
// bending axis in 3-D), reduction factors along depth, the soil-movement
// profile (NSMPT is 0 when it is absent) and the curve export settings.
// Writes INPUT. Main thread.
void read_mphi_and_profiles(readin_state& st) {
  input_tables& t = INPUT;
  read_user_mphi(st);  // 18
  if (t.NSECT > 0) {   // 19, 20
    read_section_mphi(st, "MOMENT-CURVATURE CURVES OF THE CROSS SECTIONS", t.NMCN,
                      {t.MCNID, t.NMCNC, t.MCNA, t.MCNB, nullptr, nullptr, t.MCNP1, t.MCNP2},
                      {t.MCNID2, t.NMCNC2, t.MCNA2, t.MCNB2, nullptr, nullptr, t.MCNQ1, t.MCNQ2});
    read_section_mphi(st, "MOMENT-CURVATURE CURVES WITH BRANCH POINTS", t.NMCX,
                      {t.MCXID, t.NMCXC, t.MCXA, t.MCXB, &t.IMCXA, &t.IMCXB, t.MCXP1, t.MCXP2},
                      {t.MCXID2, t.NMCXC2, t.MCXA2, t.MCXB2, &t.IMCXA2, &t.IMCXB2, t.MCXQ1, t.MCXQ2});
  }
  if (OPT.KRFDEP == 1) read_rf_sets(st);  // 21
  t.NSMPT = 0;                            // 22
  if (OPT.ISMPROF == 1) read_movement_profile(st);
  if (OPT.IEXPRT == 1) read_export_settings(st);  // 23
}

}  // namespace karvo
