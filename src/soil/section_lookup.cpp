// Pile section properties at a point along the pile.
//
// A property set is a pile cut into NSECP sections along its axis; most
// properties vary linearly from the top of a section to its bottom. Every
// lookup takes the pile group g, its property set p and a coordinate x along
// the pile axis (of the kind of XHEAD), and reads the prepared section tables
// only. They run on any thread, many at a time on the same property set: the
// sentinel top of the section after the last one is written once, before any
// loop, by PREP.set_section_sentinels; the lookups use the same value without
// storing it.
#include "model/prepared.h"
#include "model/storage.h"
#include "soil/soil.h"

namespace karvo {

namespace {

// Smallest diameter taken from the tables; below it PDIAM falls back to the
// top diameter of the last section (single precision, 9.999999747378752E-06).
constexpr double MIN_DIAMETER = double(1.0e-5f);

using tab2 = ftable<double, 2>;

// Number of sections of p, held to the table's 20 slots; 0 for an empty set.
int sections(int p) {
  const int n = PREP.NSECP(p);
  return n < 0 ? 0 : (n > MXSEC ? MXSEC : n);
}

// Linear rule between the top value T and the bottom value B of the section
// containing s = x - XHEAD(g): the top value of section 1 above the first
// section, the bottom value of the last below it, the upper section at a
// boundary. A section of zero length gives its top value.
double linear(const tab2& T, const tab2& B, int g, int p, double x) {
  const int n = sections(p);
  if (n < 1) return 0.0;
  const double s = x - WORK.XHEAD(g);
  if (PREP.SECTOP(p, 1) > s) return T(p, 1);
  if (s > PREP.SECBOT(p, n)) return B(p, n);
  for (int j = 1; j <= n; ++j) {
    if (PREP.SECBOT(p, j) >= s) {
      const double len = PREP.SECBOT(p, j) - PREP.SECTOP(p, j);
      if (len == 0.0) return T(p, j);
      return T(p, j) + (s - PREP.SECTOP(p, j)) * (B(p, j) - T(p, j)) / len;
    }
  }
  return B(p, n);  // not reached: s <= SECBOT(p, n)
}

// Section found by its bottom (upper section at a boundary).
template <class V>
auto by_bottoms(const V& tab, int g, int p, double x) -> decltype(tab(1, 1) + 0) {
  const int n = sections(p);
  if (n < 1) return 0;
  const double s = x - WORK.XHEAD(g);
  if (PREP.SECTOP(p, 1) > s) return tab(p, 1);
  if (s > PREP.SECBOT(p, n)) return tab(p, n);
  for (int j = 1; j <= n; ++j)
    if (PREP.SECBOT(p, j) >= s) return tab(p, j);
  return tab(p, n);
}

// Section found by its top (the lower section at a boundary): the first
// section j whose successor starts below s; the successor of the last section
// starts at the sentinel 1.2 PLEN. A point at or beyond the sentinel gets the
// last section.
template <class V>
auto by_tops(const V& tab, int g, int p, double x) -> decltype(tab(1, 1) + 0) {
  const int n = sections(p);
  if (n < 1) return 0;
  const double s = x - WORK.XHEAD(g);
  for (int j = 1; j < n; ++j)
    if (PREP.SECTOP(p, j + 1) > s) return tab(p, j);
  return tab(p, n);
}

}  // namespace

double PDIAM(int g, int p, double x) {
  const double d = linear(PREP.DIATOP, PREP.DIABOT, g, p, x);
  const int n = sections(p);
  if (d < MIN_DIAMETER && n >= 1) return PREP.DIATOP(p, n);
  return d;
}
double PINERZ(int g, int p, double x) { return linear(PREP.PIZTOP, PREP.PIZBOT, g, p, x); }
double PINERY(int g, int p, double x) { return linear(PREP.PIYTOP, PREP.PIYBOT, g, p, x); }
double PAREA(int g, int p, double x) { return linear(PREP.ARTOP, PREP.ARBOT, g, p, x); }
double PGJ(int g, int p, double x) { return linear(PREP.GJTOP, PREP.GJBOT, g, p, x); }
double PMN(int g, int p, double x) { return linear(PREP.MNTOP, PREP.MNBOT, g, p, x); }
double PVN(int g, int p, double x) { return linear(PREP.VNTOP, PREP.VNBOT, g, p, x); }
double PMNZ(int g, int p, double x) { return linear(PREP.MNZTOP, PREP.MNZBOT, g, p, x); }
double PPROP10(int g, int p, double x) { return linear(PREP.PP10TOP, PREP.PP10BOT, g, p, x); }
double PMNY(int g, int p, double x) { return linear(PREP.MNYTOP, PREP.MNYBOT, g, p, x); }
double PPROP12(int g, int p, double x) { return linear(PREP.PP12TOP, PREP.PP12BOT, g, p, x); }
double PPHZ(int g, int p, double x) { return linear(PREP.PHZTOP, PREP.PHZBOT, g, p, x); }
double PPHY(int g, int p, double x) { return linear(PREP.PHYTOP, PREP.PHYBOT, g, p, x); }
double PEIZ(int g, int p, double x) { return linear(PREP.EIZTOP, PREP.EIZBOT, g, p, x); }
double PEIY(int g, int p, double x) { return linear(PREP.EIYTOP, PREP.EIYBOT, g, p, x); }

double PCFIBZ(int g, int p, double x) { return by_bottoms(PREP.FIBZ, g, p, x); }
double PCFIBY(int g, int p, double x) { return by_bottoms(PREP.FIBY, g, p, x); }
int PSHAPE(int g, int p, double x) { return by_bottoms(PREP.ISHAPE, g, p, x); }
int PNONL(int g, int p, double x) { return by_bottoms(PREP.ISNONL, g, p, x); }

double PEMOD(int g, int p, double x) { return by_tops(PREP.ESTOP, g, p, x); }
int PIMPHZ(int g, int p, double x) { return by_tops(PREP.IMPHZ, g, p, x); }
int PIMPHY(int g, int p, double x) { return by_tops(PREP.IMPHY, g, p, x); }
int PIMNDAT(int g, int p, double x) { return by_tops(PREP.IMNDAT, g, p, x); }

}  // namespace karvo
