// A straight drilled shaft in one soft clay layer for the axial model and
// head-response tests, and the closed form of an elastic bar on linear side
// springs that its first t-z segment makes of it.
//
// Pile (English units): length 600 in, 50 increments, one section of
// diameter 24 in, E A = 4.0E6 psi x 452.39 in2, perimeter 75.4 in. Layer
// 0..1000 in, soft clay (code 1) with a given unit side friction of 2 psi and
// a given unit tip resistance of 50 psi. Drilled clay t-z curves rise
// linearly to 0.51 t_max at 0.001 D = 0.024 in, the clay tip curve to
// 0.395 Q_t at 0.005 D = 0.12 in: below those movements every spring is
// linear. Header-only so that each test folder can use it.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "echo/echo_stages.h"
#include "loadtransfer/loadtransfer.h"
#include "model/casestate.h"
#include "model/curvetab.h"
#include "model/pilestate.h"
#include "model/pystate.h"
#include "prep_fixture.h"
#include "soil/soil.h"

namespace karvo::test {

struct shaft {
  static constexpr double L = 600.0, D = 24.0, E = 4.0e6, FS = 2.0, QT = 50.0;
  static constexpr int N = 50;
  static double area() { return 3.141592653589793 * D * D / 4.0; }
  static double per() { return 3.141592653589793 * D; }
  static double ea() { return E * area(); }
  // Side spring per unit length of pile (first segment of the drilled clay
  // t-z curve: 0.51 t_max at 0.001 D) and the tip spring (0.395 Q_t at 0.005 D).
  static double c() { return double(0.51f) * FS / (double(0.001f) * D) * per(); }
  static double kt(double a) { return double(0.395f) * QT * a / (double(0.005f) * D); }
};

// Head state of an elastic bar built from the tip up: zones (length, side
// spring per unit length), tip first; the tip moves 1 against the spring kt.
// Returns the head force per unit tip movement and, in uhead, the head movement.
inline double bar_head_force(const std::vector<std::pair<double, double>>& zones, double ea,
                             double kt, double& uhead) {
  double u = 1.0, n = kt;
  for (const auto& [len, c] : zones) {
    if (c == 0.0) {
      u += n * len / ea;
      continue;
    }
    const double lam = std::sqrt(c / ea), ch = std::cosh(lam * len), sh = std::sinh(lam * len);
    const double u2 = u * ch + n / (ea * lam) * sh;
    const double n2 = n * ch + ea * lam * u * sh;
    u = u2;
    n = n2;
  }
  uhead = u;
  return n;
}

class axial_test : public prep_test {
 protected:
  void SetUp() override {
    prep_test::SetUp();
    OPT.NPILE = 8;
    layer(1, 1, 0.0, 1000.0, {0.05, 3.0, 0.0, 0, 0, 0.01, 0, shaft::FS, shaft::QT},
          {0.05, 3.0, 0.0, 0, 0, 0.01, 0, shaft::FS, shaft::QT});
    build_soil_profile();
    prepared_model& p = PREP;
    p.PLEN(1) = shaft::L;
    p.NINC(1) = shaft::N;
    p.NSECP(1) = 1;
    p.IPTYPE(1) = 2;
    p.SECTOP(1, 1) = 0.0;
    p.SECBOT(1, 1) = shaft::L;
    p.DIATOP(1, 1) = p.DIABOT(1, 1) = shaft::D;
    p.ARTOP(1, 1) = p.ARBOT(1, 1) = shaft::area();
    p.ESTOP(1, 1) = p.ESBOT(1, 1) = shaft::E;
    p.PERTOP(1, 1) = p.PERBOT(1, 1) = shaft::per();
    p.set_increment_lengths();
    for (int g = 1; g <= OPT.NPILE; ++g) {
      WORK.IPROP(g) = 1;
      WORK.ILSCRV(g) = -1;
      WORK.FAXLD(g) = 1.0;
    }
    linear_table(1.0);
    msg_ = (dir_ / "msg").string();
    chan_open(LUMSG, msg_, open_kind::emptied);
    work_ = std::make_unique<axial_work>();
  }
  void TearDown() override {
    chan_close(LUMSG);
    prep_test::TearDown();
  }

  // 19-point table of property 1 for the tip movements of the generation,
  // with the head movement `ratio` x the linear bar's head/tip ratio.
  void linear_table(double ratio) {
    const double tw[9] = {1e-4, 1e-3, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
    double uh = 0.0;
    bar_head_force(zoned(), shaft::ea(), shaft::kt(shaft::area()), uh);
    for (int m = 1; m <= 9; ++m) {
      WORK.LSTIPW(1, 10 + m) = tw[m - 1];
      WORK.LSTOPW(1, 10 + m) = ratio * uh * tw[m - 1];
      WORK.LSTIPW(1, 10 - m) = -tw[m - 1];
      WORK.LSTOPW(1, 10 - m) = -ratio * uh * tw[m - 1];
    }
    WORK.LSTIPW(1, 10) = WORK.LSTOPW(1, 10) = 0.0;
  }

  // Zones of the shaft, tip first: with the two head nodes of (practically)
  // no friction, the first segment has none and the second half of it.
  static std::vector<std::pair<double, double>> zoned() {
    const double h = shaft::L / shaft::N, c = shaft::c();
    return {{shaft::L - 2.0 * h, c}, {h, 0.5 * c}, {h, 0.0}};
  }

  std::string msg_text() {
    chan_flush(LUMSG);
    std::ifstream in(msg_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string msg_;
  std::unique_ptr<axial_work> work_;
  int st = 0;
};

}  // namespace karvo::test
