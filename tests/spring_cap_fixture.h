// Shared set-up of the cap-equilibrium tests whose piles are stand-ins of
// known head springs: a clean three-dimensional model with one load case of
// one point, its load stepping and iteration limits, the status, trace and
// summary files and the scratch files by name, and the pile response
// replaced by the test's own (the library's again on tear-down). Header-only
// so that the group and plate-cap tests share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "group3d/group3d.h"
#include "model/casestate.h"
#include "model/files.h"
#include "model/input.h"
#include "model/pilestate.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "prep_fixture.h"
#include "runctl/channels.h"

namespace karvo::test {

class spring_cap_test : public prep_test {
 protected:
  // Unit system iu, cap tolerance tolcap, the piles' response; the files are
  // named prefix + "sta", "trc", "sum", "prg", "stp", "msg", "pre" in the
  // test's directory.
  void spring_setup(int iu, double tolcap, const pile_response& response, const std::string& prefix = "") {
    setup(iu, 3);
    CASEST.reset();
    PILEST.reset();
    PYST.reset();
    CASEST.ILC = 1;
    INPUT.NLCASE = 1;
    CASEST.NPOINT = CASEST.IPOINT = 1;
    CASEST.TOLCAP = tolcap;
    CASEST.DTINI = 1.0;
    CASEST.DTMINC = 0.1;
    CASEST.MAXCAP = 50;
    RUN.NTHMAX = 8;
    for (auto [lu, ext] : {std::pair{LUSTAT, "sta"}, {LUTRC, "trc"}, {LUSUM, "sum"}})
      chan_open(lu, (dir_ / (prefix + ext)).string(), open_kind::emptied);
    FILES.FNPROG = (dir_ / (prefix + "prg")).string();
    FILES.FNSTOP = (dir_ / (prefix + "stp")).string();
    FILES.FNMSG = (dir_ / (prefix + "msg")).string();
    FILES.FNPRES = (dir_ / (prefix + "pre")).string();
    PILE_RESPONSE = response;
  }
  void TearDown() override {
    PILE_RESPONSE = library_pile_response();
    for (int lu : {LUSTAT, LUTRC, LUSUM}) chan_close(lu);
    prep_test::TearDown();
  }

  // A vertical pile of group g with its head at (0, y, z) from the cap origin.
  void vertical_pile(int g, double y, double z) {
    OPT.NPILE = std::max(OPT.NPILE, g);
    WORK.XCOOR(g) = 0.0;
    WORK.YCOOR(g) = y;
    WORK.ZCOOR(g) = z;
    WORK.BETA(g) = 2.0 * std::atan(1.0);
    WORK.ALPHA(g) = 0.0;
    WORK.ANG4(g) = 0.0;
    WORK.NOPILE(g) = 1.0;
  }

  // The group analysis of the case under the cap loads P at the origin
  // (P as the analysis leaves it); its status.
  static int cap_analysis(cap_loads& P) {
    int kind = 0, last = 0, st = 0;
    cap_loads FC, UC, PL, PD, XP;
    cap_flags IDOF;
    CAPEQ(kind, last, st, FC, UC, P, PL, PD, XP, IDOF);
    return st;
  }
};

}  // namespace karvo::test
