/*
 * Puts the global model areas into a known state for one test and captures the report channels as
 * text files in a scratch folder. A test calls soil_setup first, then set_profile, then set_pile,
 * because the pile's node ranges are worked out from the layer table already in PREP. The folder
 * path is shared by set-up, file_text and teardown, so report text has to be read before teardown
 * removes the folder.
 */
#include "soil/soil_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "model/files.h"
#include "model/input.h"
#include "model/options.h"
#include "model/prepared.h"
#include "model/pystate.h"
#include "model/runstate.h"
#include "model/storage.h"
#include "runctl/channels.h"
#include "model/units.h"
#include "scratch_dir.h"
#include "soil/soil.h"

namespace karvo::test {

namespace {
std::string scratch_folder;  // the folder of the running test's channel files
const int channels[] = {LURUN, LURES, LUECHO, LUPLOT};
std::string path_of(int lu) { return scratch_folder + "/ch" + std::to_string(lu) + ".txt"; }
}  // namespace

void soil_setup() {
  PREP.reset();
  PYST.reset();
  OPT.reset();
  INPUT.reset();
  ensure_work_allocated();
  // The working tables stay allocated from one test to the next, so values left by an earlier test
  // have to be cleared here.
  for (auto* a : {&WORK.XEQ, &WORK.PUINT, &WORK.XNODV, &WORK.XNODP}) a->zero();
  for (auto* a : {&WORK.NDLAY1, &WORK.NDLAY2}) a->zero();
  for (auto* a : {&WORK.PFACY, &WORK.YFACY}) a->fill(1.0);
  for (auto* a : {&WORK.XGSURF, &WORK.PCAP, &WORK.XHEAD, &WORK.GROUND}) a->zero();
  WORK.IPROP.zero();
  WORK.IRFLSET.zero();
  WORK.NSMNOD.zero();
  RUN.YMIN = 1.0e-14;
  RUN.TOLDEP = 1.0e-6;
  RUN.TOLPRF = 1.0e-5;
  // Pi is a single-precision value widened to double, so expected results computed with full pi
  // differ from about the sixth decimal.
  RUN.PI = double(3.14159f);
  OPT.IUNITS = 1;
  OPT.NDIM = 3;
  // A fresh folder for each set-up, removed when the test ends even when
  // the test skips soil_teardown.
  scratch_folder = scratch_dir("karvo_soil").string();
  for (int lu : channels) chan_open(lu, path_of(lu), open_kind::emptied);
}

void soil_teardown() {
  for (int lu : channels) chan_close(lu);
  // With the error code, a failed removal is ignored instead of throwing out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(scratch_folder, ec);
}

std::string file_text(int lu) {
  // The file is read through a separate stream, which sees only what the channel has already
  // written out.
  chan_flush(lu);
  std::ifstream in(path_of(lu));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void set_profile(const layer_spec* L, int n) {
  PREP.NLAYER = n;
  PREP.NSOILP = PREP.NGAMP = 2 * n;
  for (int i = 1; i <= n; ++i) {
    const layer_spec& s = L[i - 1];
    PREP.XLTOP(i) = s.top;
    PREP.XLBOT(i) = s.bot;
    PREP.ISOIL(i) = s.code;
    // Layer i fills points 2i-1 and 2i, so layer 2 owns points 3 and 4. A shared boundary depth is
    // stored twice, which lets values jump there.
    const int a = 2 * i - 1, b = 2 * i;
    PREP.XSOIL(a) = PREP.XGAM(a) = s.top;
    PREP.XSOIL(b) = PREP.XGAM(b) = s.bot;
    PREP.SCOH(a) = s.c1;
    PREP.SCOH(b) = s.c2;
    PREP.GAMEFF(a) = s.g1;
    PREP.GAMEFF(b) = s.g2;
    PREP.SPHIA(a) = s.phi1;
    PREP.SPHIA(b) = s.phi2;
    PREP.SE50A(a) = s.e501;
    PREP.SE50A(b) = s.e502;
    PREP.SKMOD(a) = s.k1;
    PREP.SKMOD(b) = s.k2;
    PREP.SJKRM(a) = s.j1;
    PREP.SJKRM(b) = s.j2;
  }
}

void set_pile(int g, int p, double xhead, double ground, int nnod, double h, double d) {
  WORK.IPROP(g) = p;
  WORK.XHEAD(g) = xhead;
  WORK.GROUND(g) = ground;
  PREP.NINC(p) = nnod - 1;
  PREP.PLEN(p) = (nnod - 1) * h;
  PREP.NSECP(p) = 1;
  PREP.SECTOP(p, 1) = 0.0;
  PREP.SECBOT(p, 1) = PREP.PLEN(p);
  PREP.DIATOP(p, 1) = PREP.DIABOT(p, 1) = d;
  PREP.set_section_sentinels();
  PREP.set_increment_lengths();
  for (int i = 1; i <= nnod; ++i) {
    WORK.XNODV(g, i) = xhead + (i - 1) * h;
    WORK.XNODP(g, i) = xhead + (i - 1) * h;
  }
  // With layers 0-120 and 120-240 and nodes at 0, 60, 120, 180 and 240, layer 1 gets nodes 1-3 and
  // layer 2 gets 4-5. Layer 1 also takes nodes above its top; nodes below the last layer belong to
  // none.
  for (int L = 1; L <= PREP.NLAYER; ++L) {
    int first = 0, last = 0;
    for (int i = 1; i <= nnod; ++i) {
      const double x = WORK.XNODV(g, i);
      // a node on a boundary belongs to the upper layer
      const bool in = x <= PREP.XLBOT(L) && (L == 1 ? x >= PREP.XLTOP(L) - 1e30 : x > PREP.XLTOP(L));
      if (in) {
        if (!first) first = i;
        last = i;
      }
    }
    // A layer that holds no node keeps 0 for both ends of its range.
    WORK.NDLAY1(g, L) = first;
    WORK.NDLAY2(g, L) = last;
  }
}

void set_english_labels() {
  UNITS.UNLNL2.set("FT");
  UNITS.UNLNS2.set("IN");
  UNITS.UNLEN2.set("IN");
  UNITS.UNFRK3.set("LBS");
  UNITS.UNSLSH.set("/");
  UNITS.UNPOW.set("**");
  UNITS.UNSQ.set("2");
  UNITS.UNCUB.set("3");
}

}  // namespace karvo::test
