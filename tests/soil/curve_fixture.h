// Set-up of the curve report and curve export tests: a clean model, the
// working tables, a soft-clay profile and one pile, and the report files in a
// fresh scratch directory.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "model/units.h"
#include "runctl/channels.h"
#include "scratch_dir.h"
#include "soil/soil_fixture.h"

namespace karvo::test {

// Soft clay of the tests (English internal units, inches and pounds):
// c = 3 psi, gamma' = 0.025 pci, e50 = 0.01, pile width 24 in, so that at
// depth z: Np = 3 + z/120 + z/48 (capped at 9), pu = 72 Np lb/in, y50 = 0.6 in.
inline constexpr double CLAY_C = 3.0, CLAY_GAMMA = 0.025, CLAY_E50 = 0.01, PILE_D = 24.0;

inline double clay_pu(double z, double c = CLAY_C, double gam = CLAY_GAMMA, double b = PILE_D) {
  const double np = std::fmin(3.0 + gam * z / c + 0.5 * z / b, 9.0);
  return np * c * b;
}
// Static soft-clay curve (Matlock 1970): cube-root rise to pu at 8 y50.
inline double clay_static(double v, double z, double c = CLAY_C, double gam = CLAY_GAMMA) {
  const double pu = clay_pu(z, c, gam), y50 = 2.5 * CLAY_E50 * PILE_D;
  if (v <= 0.0) return 0.0;
  return v > 8.0 * y50 ? pu : 0.5 * pu * std::cbrt(v / y50);
}
// Fractions of 8 y50 of the 17 default deflections of the soft clays.
inline const double CLAY_FRACTIONS[17] = {0,   0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                                          0.225, 0.3,   0.4,    0.5,    0.65, 0.8,  1.0,  1.2};

class curve_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    INPUT.reset();
    PREP.reset();
    PYST.reset();
    OPT.reset();
    RUN.reset();
    UNITS.reset();
    ensure_work_allocated();
    for (auto* a : {&WORK.XEQ, &WORK.PUINT, &WORK.XNODV, &WORK.XNODP}) a->zero();
    for (auto* a : {&WORK.NDLAY1, &WORK.NDLAY2}) a->zero();
    for (auto* a : {&WORK.XGSURF, &WORK.PCAP, &WORK.XHEAD, &WORK.GROUND, &WORK.XCOOR, &WORK.YCOOR,
                    &WORK.ZCOOR, &WORK.ALPHA, &WORK.BETA, &WORK.PANGLE})
      a->zero();
    for (auto* a : {&WORK.IPROP, &WORK.IRFLSET, &WORK.NSMNOD, &WORK.IPYCRV}) a->zero();
    for (auto* a : {&WORK.PFACY, &WORK.YFACY, &WORK.PFACZ, &WORK.YFACZ}) a->fill(1.0);
    RUN.YMIN = 1.0e-14;
    RUN.TOLDEP = 1.0e-6;
    RUN.PI = double(3.14159f);
    OPT.IUNITS = 1;
    OPT.NDIM = 3;
    OPT.KPYOP = 1;
    PYST.KLOAD = 1;
    UNITS.UNLNL2.set("FT");
    UNITS.UNLEN2.set("IN");
    UNITS.UNLNS2.set("IN");
    UNITS.UNFRK3.set("LBS");
    UNITS.UNSLSH.set("/");
    UNITS.UNPOW.set("**");
    UNITS.UNSQ.set("2");
    UNITS.UNCUB.set("3");
    dir_ = scratch_dir("karvo_curves").string();
    ASSERT_FALSE(dir_.empty());
    for (int lu : {LURUN, LURES, LUECHO, LUPLOT}) ASSERT_TRUE(chan_open(lu, path(lu), open_kind::emptied));
  }
  void TearDown() override {
    chan_close_all();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string path(int lu) const { return dir_ + "/ch" + std::to_string(lu); }
  // Opens the curve export file, text or unformatted.
  void open_export(bool unformatted) {
    ASSERT_TRUE(chan_open(LUCURV, path(LUCURV), unformatted ? open_kind::unformatted : open_kind::emptied));
  }
  std::string bytes(int lu) {
    chan_close(lu);
    std::ifstream in(path(lu), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> lines(int lu) {
    std::istringstream in(bytes(lu));
    std::vector<std::string> v;
    std::string s;
    while (std::getline(in, s)) v.push_back(s);
    return v;
  }

  // Layer L (1-based) of the working table and the input count: top, bottom,
  // code and uniform c, gamma', e50 (the soil tables get two points a layer).
  void set_layer(int L, double top, double bot, int code, double c = CLAY_C, double gam = CLAY_GAMMA,
                 double e50 = CLAY_E50, double phi = 0.0, double k = 0.0) {
    if (L > PREP.NLAYER) PREP.NLAYER = L;
    INPUT.NLAYIN = PREP.NLAYER;
    PREP.NSOILP = PREP.NGAMP = 2 * PREP.NLAYER;
    PREP.XLTOP(L) = top;
    PREP.XLBOT(L) = bot;
    PREP.ISOIL(L) = code;
    for (int j : {2 * L - 1, 2 * L}) {
      PREP.XSOIL(j) = PREP.XGAM(j) = j % 2 ? top : bot;
      PREP.SCOH(j) = c;
      PREP.GAMEFF(j) = gam;
      PREP.SE50A(j) = e50;
      PREP.SPHIA(j) = phi;
      PREP.SKMOD(j) = k;
    }
  }
  // Pile group g of property set p: head at xhead (also XCOOR), ground
  // distance ground, nninc increments of a pile of length len, width PILE_D.
  void set_pile(int g, int p, double xhead, double ground, int ninc = 60, double len = 720.0) {
    WORK.IPROP(g) = p;
    WORK.XHEAD(g) = WORK.XCOOR(g) = xhead;
    WORK.GROUND(g) = ground;
    WORK.BETA(g) = 0.5 * 3.141592653589793;
    PREP.NINC(p) = ninc;
    PREP.PLEN(p) = len;
    PREP.NSECP(p) = 1;
    PREP.SECTOP(p, 1) = 0.0;
    PREP.SECBOT(p, 1) = len;
    PREP.DIATOP(p, 1) = PREP.DIABOT(p, 1) = PILE_D;
    PREP.ARTOP(p, 1) = PREP.ARBOT(p, 1) = 452.389;
    PREP.PIZTOP(p, 1) = PREP.PIZBOT(p, 1) = 16286.0;
    PREP.PIYTOP(p, 1) = PREP.PIYBOT(p, 1) = 16287.0;
    PREP.GJTOP(p, 1) = PREP.GJBOT(p, 1) = 3.5e10;
    PREP.ESTOP(p, 1) = 4.0e6;
    PREP.set_section_sentinels();
    PREP.set_increment_lengths();
    if (g > OPT.NPILE) OPT.NPILE = g;
  }
  // Print request r of group g at depth x with the given user deflections.
  void add_request(int g, double x, std::vector<double> defl = {}) {
    const int r = ++INPUT.NPYPRT;
    INPUT.IPYPIL(r) = g;
    INPUT.PYPRT(r, 0) = x;
    INPUT.NPYDEF(r) = static_cast<int>(defl.size());
    for (std::size_t k = 0; k < defl.size(); ++k) INPUT.PYPRT(r, static_cast<int>(k) + 1) = defl[k];
  }

  std::string dir_;
};

}  // namespace karvo::test
