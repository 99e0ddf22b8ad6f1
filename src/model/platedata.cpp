/*
 * Holds the single plate data area and ties the life of its work arrays to the control values. One
 * table pairs each array with a length derived from the counts, and both obtaining and releasing
 * walk it, so the two cannot drift apart. Order matters: NNODE and the counts come first, then
 * fix_plate_sizes, which supplies factors such as NDOFN, then obtain_plate_arrays. A count changed
 * after that leaves the arrays at their old lengths.
 */
#include "model/platedata.h"

#include <algorithm>
#include <cstddef>

namespace karvo {

plate_data PLATE;

namespace {

// Every work array of the area with the length it takes from the controls.
template <class F>
void each_array(plate_data& p, F f) {
  // Lengths computed in 64 bits; a count of 0 or less gives an empty array.
  auto n = [](long long a) { return a > 0 ? a : 0LL; };
  // Held as long long so that the products below are formed in 64 bits and can be compared with
  // MAX_ENTRIES before any narrowing.
  const long long dof = p.NDOFN, dim = p.NDIME;
  const long long npoin = n(p.NPOIN), nelem = n(p.NELEM);
  f(p.XPOIN, "XPOIN", dim * npoin);
  f(p.VMATS, "VMATS", p.NPROP * n(p.NMATS));
  f(p.IVFIX, "IVFIX", n(p.NVFIX));
  f(p.KVFIX, "KVFIX", dof * n(p.NVFIX));
  f(p.VVFIX, "VVFIX", dof * n(p.NVFIX));
  f(p.INLOD, "INLOD", n(p.NNLOD));
  f(p.VNLOD, "VNLOD", dof * n(p.NNLOD));
  f(p.INSTI, "INSTI", n(p.NNSTI));
  f(p.VNSTI, "VNSTI", dof * n(p.NNSTI));
  f(p.IDLOD, "IDLOD", n(p.NDLOD));
  f(p.VDLOD, "VDLOD", dof * n(p.NDLOD));
  f(p.IDSTI, "IDSTI", n(p.NDSTI));
  f(p.VDSTI, "VDSTI", dof * n(p.NDSTI));
  f(p.ICLOD, "ICLOD", n(p.NCLOD));
  f(p.XCLOD, "XCLOD", dim * n(p.NCLOD));
  f(p.VCLOD, "VCLOD", dof * n(p.NCLOD));
  f(p.ICSTI, "ICSTI", n(p.NCSTI));
  f(p.XCSTI, "XCSTI", dim * n(p.NCSTI));
  f(p.VCSTI, "VCSTI", dof * n(p.NCSTI));
  f(p.ICTSTI, "ICTSTI", n(p.NCTSTI));
  f(p.XCTSTI, "XCTSTI", dim * n(p.NCTSTI));
  f(p.IELOD, "IELOD", 3 * n(p.NELOD));
  f(p.VELOD, "VELOD", 3 * n(p.NELOD));
  f(p.IESTI, "IESTI", 3 * n(p.NESTI));
  f(p.VESTI, "VESTI", 3 * n(p.NESTI));
  f(p.IELNOD, "IELNOD", n(p.NNODE) * nelem);
  f(p.IELMAT, "IELMAT", nelem);
  f(p.NODLAB, "NODLAB", npoin);
  f(p.ELMLAB, "ELMLAB", nelem);
  f(p.ASDIS, "ASDIS", dof * npoin);
  f(p.TSDIS, "TSDIS", dof * npoin);
  f(p.DSDIS, "DSDIS", dof * npoin);
  f(p.ELFOR, "ELFOR", n(p.NEVAB) * nelem);
  // Grows with the square of NEVAB: nine nodes give 54 x 54 = 2916 entries per element, so 20000
  // elements take 58,320,000.
  f(p.ELSTF, "ELSTF", n(p.NEVAB) * n(p.NEVAB) * nelem);
  f(p.RNODE, "RNODE", dof * npoin);
  f(p.SPRFOR, "SPRFOR", dof * npoin);
  f(p.STNOD, "STNOD", p.NSTRE * npoin);
  f(p.CTNOD, "CTNOD", npoin);
  // The stride is STRREC = 1215 + 486 + 18 = 1719 whatever NNODE is, because a record has the size
  // of the largest element's tables.
  f(p.ELSREC, "ELSREC", STRREC * nelem);
}

// Largest length a work array may have (entries); beyond it the array is
// not obtained.
constexpr long long MAX_ENTRIES = 2147483647LL;

}  // namespace

// NNODE must already be set. With NNODE = 8, NEVAB is 48, which splits into 16 membrane, 24
// bending and 8 normal-rotation variables. KSOLMD is left alone.
void fix_plate_sizes() {
  plate_data& p = PLATE;
  p.NDOFN = 6;
  p.NDIME = 2;
  p.NSTRE = 8;
  p.NTYPE = 0;
  p.NPROP = 3;
  p.NCASE = 1;
  p.NEVAB = p.NDOFN * p.NNODE;
  p.NDOFM = 2;
  p.NSTRM = 3;
  p.NEVABM = 2 * p.NNODE;
  p.NDOFP = 3;
  p.NSTRP = 5;
  p.NEVABP = 3 * p.NNODE;
  p.NDOFZ = 1;
}

bool obtain_plate_arrays() {
  bool ok = true;
  each_array(PLATE, [&ok](auto& a, const char* name, long long len) {
    // Released before the test of ok, so arrays of an earlier analysis go even after a failure;
    // the walk cannot stop early.
    a.release();
    if (!ok) return;
    if (len > MAX_ENTRIES) {
      ok = false;
      return;
    }
    // The cast is exact because of the limit above. A length of 0 gives the bounds 1 to 0.
    a.declare(name, std::pair{1, static_cast<int>(len)});
    if (!a.allocate()) ok = false;
  });
  if (!ok) release_plate_arrays();
  return ok;
}

// The lengths are ignored here, so this works even after the controls have been changed or
// cleared.
void release_plate_arrays() {
  each_array(PLATE, [](auto& a, const char*, long long) { a.release(); });
  // The swap also gives back the outer vector's storage, which clear() would keep.
  std::vector<std::vector<double>>().swap(PLATE.front_store);
}

void plate_data::reset() {
  release_plate_arrays();
  clear_controls();
  PTITLE = ftext<72>();
  ELXY.zero();
  SHPVAL.zero();
  SHPDER.zero();
  SHPDXY.zero();
  GPTXY.zero();
  // The braced list deduces a single pointer type, so only two-dimensional tables of double can
  // join it.
  for (auto* t : {&DMEMB, &DPLAT, &BMEMB, &BPLAT, &DBM, &DBP, &ESTIF, &ESTIFM, &ESTIFP}) t->zero();
  STRMP.zero();
  STRMM.zero();
  GAUSPT.zero();
  GAUSWT.zero();
  NERROR.zero();
  MAXFRT = 0;
  // Only the pointer is dropped; the pile service is not deleted here.
  PILES = nullptr;
  PFILES = plate_file_set();
  FNPDAT.clear();
  FNPKEY.clear();
}

// The fixed sizes go to zero too, so fix_plate_sizes must run again before arrays are obtained, or
// every length with the factor NDOFN would be 0.
void plate_data::clear_controls() {
  NPOIN = NELEM = NMATS = NNODE = NGAUS = NVFIX = 0;
  NNLOD = NNSTI = NDLOD = NDSTI = NCLOD = NCSTI = NELOD = NESTI = NCTSTI = KPILE = 0;
  DT = TINI = TEND = DTMIN = TOL = 0.0;
  MAXITER = 0;
  TCUR = DTCUR = TCONV = 0.0;
  ISTEP = ITER = 0;
  PNOCLS = false;
  PNOFIN = 0;
  PPOINT.clear();
  PSTAT = 0;
  front_order.clear();
  NDOFN = NDIME = NSTRE = NTYPE = NPROP = NCASE = KSOLMD = NEVAB = 0;
  NDOFM = NSTRM = NEVABM = NDOFP = NSTRP = NEVABP = NDOFZ = 0;
}

}  // namespace karvo
