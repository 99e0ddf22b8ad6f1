// Shared set-up of the pile tests: a clean model with working storage and
// report files (prep_test), and builders of a soil profile and of one pile.
#pragma once

#include <cmath>
#include <vector>

#include "prep_fixture.h"
#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/mcsets.h"
#include "model/pilestate.h"
#include "model/pystate.h"
#include "pile/pile.h"

namespace karvo::test {

// One soil layer: top, bottom (vertical coordinates), soil code and the
// top / bottom values of cohesion, unit weight, e50 and k.
struct soil_layer {
  double top, bot;
  int code;
  double c1, c2, g1, g2, e1, e2, k1, k2;
  double phi1 = 0.0, phi2 = 0.0;
};

class pile_test : public prep_test {
 protected:
  void SetUp() override {
    setup(2, 3);  // SI units, three-dimensional model
    CASEST.reset();
    PILEST.reset();
    PYST.reset();
    MCW.reset();
    CASEST.MAXLLP = 100;
    CASEST.TOLLLP = 1.0e-12;
    RUN.IPHASE = 0;
  }

  static constexpr double INERTIA = 0.05;  // moment of inertia of the test sections

  void profile(const std::vector<soil_layer>& L) {
    const int n = static_cast<int>(L.size());
    PREP.NLAYER = n;
    PREP.NSOILP = PREP.NGAMP = 2 * n;
    for (int i = 1; i <= n; ++i) {
      const soil_layer& s = L[i - 1];
      PREP.XLTOP(i) = s.top;
      PREP.XLBOT(i) = s.bot;
      PREP.ISOIL(i) = s.code;
      const int a = 2 * i - 1, b = 2 * i;
      PREP.XSOIL(a) = PREP.XGAM(a) = s.top;
      PREP.XSOIL(b) = PREP.XGAM(b) = s.bot;
      PREP.SCOH(a) = s.c1;
      PREP.SCOH(b) = s.c2;
      PREP.GAMEFF(a) = s.g1;
      PREP.GAMEFF(b) = s.g2;
      PREP.SE50A(a) = s.e1;
      PREP.SE50A(b) = s.e2;
      PREP.SKMOD(a) = s.k1;
      PREP.SKMOD(b) = s.k2;
      PREP.SPHIA(a) = s.phi1;
      PREP.SPHIA(b) = s.phi2;
    }
  }

  // Vertical pile of group g, property p: head at xhead, length L in n
  // increments, width b, bending stiffness EI about both axes, area A,
  // connection code con about both axes; ground at xhead + ground.
  void pile(int g, int p, double xhead, double L, int n, double b, double EI, int con,
            double ground = 0.0, double A = 1.0) {
    OPT.NPILE = g > OPT.NPILE ? g : OPT.NPILE;
    WORK.IPROP(g) = p;
    WORK.XCOOR(g) = WORK.XHEAD(g) = xhead;
    WORK.GROUND(g) = ground;
    WORK.BETA(g) = 2.0 * std::atan(1.0);
    WORK.ICONZ(g) = WORK.ICONY(g) = con;
    for (auto* a : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ}) (*a)(g) = 1.0;
    PREP.NINC(p) = n;
    PREP.PLEN(p) = L;
    PREP.NSECP(p) = 1;
    PREP.SECTOP(p, 1) = 0.0;
    PREP.SECBOT(p, 1) = L;
    PREP.DIATOP(p, 1) = PREP.DIABOT(p, 1) = b;
    PREP.ARTOP(p, 1) = PREP.ARBOT(p, 1) = A;
    PREP.EIZTOP(p, 1) = PREP.EIZBOT(p, 1) = EI;
    PREP.EIYTOP(p, 1) = PREP.EIYBOT(p, 1) = EI;
    PREP.PIZTOP(p, 1) = PREP.PIZBOT(p, 1) = PREP.PIYTOP(p, 1) = PREP.PIYBOT(p, 1) = INERTIA;
    PREP.set_section_sentinels();
    PREP.set_increment_lengths();
  }

  // Linear soil and head curves: an elastic subgrade without a limit of
  // constant modulus ks from 0 to 60 (code 12), and straight user curves 1,
  // axial slope ka and torsional slope kt.
  void linear_soil_and_curves(double ks, double ka, double kt) {
    profile({{0.0, 60.0, 12, 0, 0, 9, 9, 0, 0, ks, ks}});
    CURVT.NLSTAB(1) = CURVT.NTRTAB(1) = 3;
    for (int k = 1; k <= 3; ++k) {
      CURVT.LSDTAB(1, k) = k - 2.0;
      CURVT.LSLTAB(1, k) = ka * (k - 2.0);
      CURVT.TRATAB(1, k) = k - 2.0;
      CURVT.TRTTAB(1, k) = kt * (k - 2.0);
    }
  }
  // Group g on them: property 1 of length L in n increments, head at 0 a
  // millimetre below the ground, connection con, one pile, the straight
  // curves.
  void linear_group(int g, double L, int n, double b, double EI, int con) {
    pile(g, 1, 0.0, L, n, b, EI, con, -1.0e-3);
    WORK.NOPILE(g) = 1.0;
    WORK.FAXLD(g) = 1.0;
    WORK.ILSCRV(g) = WORK.ITRCRV(g) = 1;
  }

  // Lays out and solves pile g; the four head results and the status.
  struct head {
    double Vy = 0, Vz = 0, Mz = 0, My = 0;
    int status = 0;
  };
  head solve(int g, double yt, double ty, double zt, double tz, double P = 0.0, double T = 0.0) {
    head r;
    PILDISC(g, r.status);
    double u[6] = {0.0, yt, zt, 0.0, tz, -ty};
    double M3[36] = {};
    for (int i = 0; i < 6; ++i) M3[i + 6 * i] = 1.0;
    LLP3D(g, yt, ty, zt, tz, P, T, r.Vy, r.Vz, r.Mz, r.My, r.status, u, M3, dax_, pax_);
    return r;
  }

  double dax_[NSLOT + 1] = {}, pax_[NSLOT + 1] = {};
};

}  // namespace karvo::test
