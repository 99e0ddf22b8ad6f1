// The input tables of the model and their reset.
#include "model/input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace karvo {

namespace {

using P = std::pair<int, int>;

// Tables above this size are cleared by handing their whole pages back to
// the system (they read as zero again and cost nothing until written), so
// that a reset does not touch the pages of the large moment-curvature tables
// that most models leave unused.
constexpr std::size_t RELEASE_BYTES = std::size_t(1) << 20;

// Zeroes n bytes at p: whole pages by release where the system allows it,
// the partial pages at both ends by writing.
void zero_bytes(void* p, std::size_t n) {
#if defined(__linux__)
  // sysconf returns -1 on failure; the test on page below then leads to the plain memset.
  const long page = sysconf(_SC_PAGESIZE);
  // The threshold is 1048576 bytes, which is 131072 entries of a double table. Smaller tables are
  // simply written, which spares a system call for each of them.
  if (n >= RELEASE_BYTES && page > 0) {
    // The release must start on a page boundary and must not take in a page shared with other
    // data, so lo is rounded up and hi down: only pages wholly inside the table go back. With
    // 4096-byte pages, a = 41060 and n = 2097152, lo is 45056 and hi is 2138112, which makes 511
    // pages.
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t lo = (a + page - 1) / page * page;
    const std::uintptr_t hi = (a + n) / page * page;
    // Private anonymous memory reads as zero again after MADV_DONTNEED. Shared or file-backed
    // memory would not, so p has to point into storage of that kind, as the tables' own storage
    // is. If the system refuses the call, control falls through to the memset of the full range
    // and the result is the same.
    if (hi > lo && madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED) == 0) {
      // The two ends share their pages with other data and are written by hand. In the example
      // above they are 3996 bytes at the head and 100 at the tail, which with the 2093056 released
      // add up to n.
      std::memset(p, 0, lo - a);
      std::memset(reinterpret_cast<void*>(hi), 0, a + n - hi);
      return;
    }
  }
#endif
  // Reached for small tables, on systems other than Linux, and when the release was not possible.
  std::memset(p, 0, n);
}

// Sets every entry of a numeric table to zero.
template <class T, int R>
void clear(farray<T, R>& a) {
  // size() is the product of the extents, so slot 0 of a table that starts at 0 is cleared as
  // well. A table without storage is skipped. The text80 tables of rank 1 go to the overload below
  // instead, because zero bytes are not the blanks that ftext pads with and that trimmed_length
  // looks for.
  if (a.allocated()) zero_bytes(a.data(), a.size() * sizeof(T));
}

// Sets every entry of a text table to blanks.
void clear(farray<text80, 1>& a) { a.fill(text80()); }

}  // namespace

// Its tables are allocated during static initialization. The order of that between source files is
// not fixed, so a static initializer elsewhere must not rely on INPUT.
input_tables INPUT;

// Each pair is (lower bound, extent), not (lower, upper). For P{1, n} the two readings agree, but
// a table that starts at 0 needs one more: PSFROM with P{0, MXPSEG + 1} takes indices 0 to MXPSEG
// in its second place. Every ftable allocates its storage here and throws std::bad_alloc if it
// cannot. A table added here also needs its clear in reset(), or values of an earlier input would
// survive into the next one.
input_tables::input_tables()
    : PSWENC("PSWENC", P{1, NPSW}),
      LCICTL("LCICTL", P{1, MXCASE}, P{1, 7}),
      LCRCTL("LCRCTL", P{1, MXCASE}, P{1, 4}),
      LCNAME("LCNAME", P{1, MXCASE}),
      LCTYPE("LCTYPE", P{1, MXCASE}, P{1, 7}),
      LCSPEC("LCSPEC", P{1, MXCASE}),
      LCPRTO("LCPRTO", P{1, MXCASE}),
      LCPRTN("LCPRTN", P{1, MXCASE}),
      LCSCALE("LCSCALE", P{1, MXCASE}),
      LCALTT("LCALTT", P{1, MXCASE}),
      LCATOD("LCATOD", P{1, MXCASE}),
      LCATOR("LCATOR", P{1, MXCASE}),
      LCAXVR("LCAXVR", P{1, MXCASE}),
      LCSKIP("LCSKIP", P{1, MXCASE}),
      LCEIPR("LCEIPR", P{1, MXCASE}),
      LCPUSH("LCPUSH", P{1, MXCASE}),
      LCNPP("LCNPP", P{1, MXCASE}),
      LCPRSW("LCPRSW", P{1, MXCASE}, P{1, NPRSW}),
      NCLOAD("NCLOAD", P{1, MXCASE}),
      CLOAD("CLOAD", P{1, MXCASE}, P{1, MXCLD}, P{1, 9}),
      NDLOAD("NDLOAD", P{1, MXCASE}),
      IDLOAD("IDLOAD", P{1, MXCASE}, P{1, MXCLD}, P{1, 7}),
      RDLOAD("RDLOAD", P{1, MXCASE}, P{1, MXCLD}, P{1, 2}),
      NSMOVE("NSMOVE", P{1, MXCASE}),
      ISMOVE("ISMOVE", P{1, MXCASE}, P{1, MXCLD}, P{1, 7}),
      RSMOVE("RSMOVE", P{1, MXCASE}, P{1, MXCLD}, P{1, 2}),
      NFACT("NFACT", P{1, MXCASE}),
      FACT("FACT", P{1, MXCASE}, P{1, MXFACT}),
      ISPEC("ISPEC", P{1, MXCASE}, P{1, 6}),
      SPECV("SPECV", P{1, MXCASE}, P{1, 15}),
      PFACT("PFACT", P{1, MXCASE}, P{1, MXFACT}),
      IPHOLD("IPHOLD", P{1, MXCASE}, P{1, 8}),
      PSWENB("PSWENB", P{1, NPSW}),
      CBICTL("CBICTL", P{1, MXCOMB}, P{1, 7}),
      CBRCTL("CBRCTL", P{1, MXCOMB}, P{1, 4}),
      CBNAME("CBNAME", P{1, MXCOMB}),
      CBRF("CBRF", P{1, MXCOMB}, P{1, 2}),
      NCBMEM("NCBMEM", P{1, MXCOMB}),
      CBIPRT("CBIPRT", P{1, MXCOMB}, P{1, 3}),
      CBATOD("CBATOD", P{1, MXCOMB}),
      CBATOR("CBATOR", P{1, MXCOMB}),
      CBAXVR("CBAXVR", P{1, MXCOMB}),
      CBSKIP("CBSKIP", P{1, MXCOMB}),
      CBEIPR("CBEIPR", P{1, MXCOMB}),
      CBPRSW("CBPRSW", P{1, MXCOMB}, P{1, NPRSW}),
      CBCASE("CBCASE", P{1, MXCOMB}, P{1, MXCBM}),
      CBFACT("CBFACT", P{1, MXCOMB}, P{1, MXCBM}),
      PPNUM("PPNUM", P{1, MXPROP}),
      NPSEG("NPSEG", P{1, MXPROP}),
      NPINC("NPINC", P{1, MXPROP}),
      PPLEN("PPLEN", P{1, MXPROP}),
      PPTYPE("PPTYPE", P{1, MXPROP}),
      PSFROM("PSFROM", P{1, MXPROP}, P{0, MXPSEG + 1}),
      PSTO("PSTO", P{1, MXPROP}, P{1, MXPSEG}),
      IPSECT("IPSECT", P{1, MXPROP}, P{1, MXPSEG}),
      SECI("SECI", P{1, MXSECT}, P{1, 10}),
      SECNAM("SECNAM", P{1, MXSECT}),
      SECA("SECA", P{1, MXSECT}, P{1, 43}),
      SECAIS("SECAIS", P{1, MXSECT}),
      ISEC("ISEC", P{1, MXSECT}, P{1, 36}),
      SECB("SECB", P{1, MXSECT}, P{1, 38}),
      SECEMB("SECEMB", P{1, MXSECT}),
      IREB("IREB", P{1, MXSECT}, P{1, MXREB}),
      REBA("REBA", P{1, MXSECT}, P{1, MXREB}),
      REBD("REBD", P{1, MXSECT}, P{1, MXREB}),
      REBC("REBC", P{1, MXSECT}, P{1, 2}, P{1, MXREB}),
      ISTR("ISTR", P{1, MXSECT}, P{1, MXREB}),
      STRA("STRA", P{1, MXSECT}, P{1, MXREB}),
      STRD("STRD", P{1, MXSECT}, P{1, MXREB}),
      STRC("STRC", P{1, MXSECT}, P{1, 2}, P{1, MXREB}),
      SECLST("SECLST", P{1, MXSECT}, P{1, MXREB}),
      LYSOIL("LYSOIL", P{1, MXLAYIN}),
      LYTOP("LYTOP", P{1, MXLAYIN}),
      LYBOT("LYBOT", P{1, MXLAYIN}),
      NLYREC("NLYREC", P{1, MXLAYIN}),
      NLYVAL("NLYVAL", P{1, MXLAYIN}),
      LYPROP("LYPROP", P{1, MXLAYIN}, P{1, MXLYREC}, P{1, MXLYVAL}),
      IPYPIL("IPYPIL", P{1, MXPYPR}),
      PYPRT("PYPRT", P{1, MXPYPR}, P{0, MXPYDEF + 1}),
      NPYDEF("NPYDEF", P{1, MXPYPR}),
      PYSID("PYSID", P{1, MXPYSET}),
      NPYRAW("NPYRAW", P{1, MXPYSET}, P{0, MXPYCRV + 1}),
      PYRAW1("PYRAW1", P{1, MXPYSET}, P{1, MXPYCRV}, P{0, MXPYPT + 1}),
      PYRAW2("PYRAW2", P{1, MXPYSET}, P{1, MXPYCRV}, P{0, MXPYPT + 1}),
      LSUNP("LSUNP", P{1, MXUCRV}),
      LSUL("LSUL", P{1, MXUCRV}, P{1, MXUPT}),
      LSUD("LSUD", P{1, MXUCRV}, P{1, MXUPT}),
      TRUNP("TRUNP", P{1, MXUCRV}),
      TRUT("TRUT", P{1, MXUCRV}, P{1, MXUPT}),
      TRUA("TRUA", P{1, MXUCRV}, P{1, MXUPT}),
      MCSID("MCSID", P{1, MXMCSET}),
      NMCCRV("NMCCRV", P{1, MXMCSET}, P{0, MXMCCRV + 1}),
      MCMOM("MCMOM", P{1, MXMCSET}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCCUR("MCCUR", P{1, MXMCSET}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCNID("MCNID", P{1, MXMCN}),
      MCNID2("MCNID2", P{1, MXMCN}),
      NMCNC("NMCNC", P{1, MXMCN}, P{0, MXMCCRV + 1}),
      NMCNC2("NMCNC2", P{1, MXMCN}, P{0, MXMCCRV + 1}),
      MCNA("MCNA", P{1, MXMCN}, P{1, MXMCCRV}),
      MCNB("MCNB", P{1, MXMCN}, P{1, MXMCCRV}),
      MCNA2("MCNA2", P{1, MXMCN}, P{1, MXMCCRV}),
      MCNB2("MCNB2", P{1, MXMCN}, P{1, MXMCCRV}),
      MCNP1("MCNP1", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCNP2("MCNP2", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCNQ1("MCNQ1", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCNQ2("MCNQ2", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCXID("MCXID", P{1, MXMCN}),
      MCXID2("MCXID2", P{1, MXMCN}),
      NMCXC("NMCXC", P{1, MXMCN}, P{0, MXMCCRV + 1}),
      NMCXC2("NMCXC2", P{1, MXMCN}, P{0, MXMCCRV + 1}),
      MCXA("MCXA", P{1, MXMCN}, P{1, MXMCCRV}),
      MCXB("MCXB", P{1, MXMCN}, P{1, MXMCCRV}),
      MCXA2("MCXA2", P{1, MXMCN}, P{1, MXMCCRV}),
      MCXB2("MCXB2", P{1, MXMCN}, P{1, MXMCCRV}),
      IMCXA("IMCXA", P{1, MXMCN}, P{1, MXMCCRV}),
      IMCXB("IMCXB", P{1, MXMCN}, P{1, MXMCCRV}),
      IMCXA2("IMCXA2", P{1, MXMCN}, P{1, MXMCCRV}),
      IMCXB2("IMCXB2", P{1, MXMCN}, P{1, MXMCCRV}),
      MCXP1("MCXP1", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCXP2("MCXP2", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCXQ1("MCXQ1", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      MCXQ2("MCXQ2", P{1, MXMCN}, P{1, MXMCCRV}, P{0, MXMCPT + 1}),
      RFSID("RFSID", P{1, MXRFSET}),
      NRFPT("NRFPT", P{1, MXRFSET}),
      RFDEP("RFDEP", P{1, MXRFSET}, P{1, MXRFPT}),
      RFP("RFP", P{1, MXRFSET}, P{1, MXRFPT}),
      RFY("RFY", P{1, MXRFSET}, P{1, MXRFPT}),
      SMPDEP("SMPDEP", P{1, MXSMPT}),
      SMPY("SMPY", P{1, MXSMPT}),
      SMPZ("SMPZ", P{1, MXSMPT}),
      SMPBY("SMPBY", P{1, MXSMPT}),
      SMPBZ("SMPBZ", P{1, MXSMPT}),
      SMPCY("SMPCY", P{1, MXSMPT}),
      SMPCZ("SMPCZ", P{1, MXSMPT}),
      EXPDEF("EXPDEF", P{1, MXEXDEF}) {
  // The numeric tables come zeroed from their allocation, but the text tables hold zero bytes
  // until this call fills them with blanks.
  reset();
}

// Works in place: the tables keep their storage and nothing is allocated, so a reset cannot run
// out of memory and pointers to table data stay valid. No other thread may be reading the tables
// meanwhile.
void input_tables::reset() {
  // A default text80 is all blanks, so the titles have a trimmed length of 0.
  TITLE = text80();
  TITLE2 = text80();
  CAPLEN = CAPWID = CAPTHK = CAPDEQ = CAPWRD = 0.0;
  IPASM = NPASIN = IPASMD = 0;
  K50 = FULT = YMAX = 0.0;
  PLX0 = PLY0 = PLE = PLNU = 0.0;
  PLNX = PLNY = 0;
  // The counts go back to 0 together with the tables they belong to; a count left over would send
  // a loop over 1..NLCASE or 1..NLCOMB through cleared records.
  NLCASE = KENVC = KPRENC = NPRENC = 0;
  NLCOMB = KENVB = KPRENB = NPRENB = 0;
  NDLSET = NSMSET = NTBD2 = NTBD3 = 0;
  NPPROP = NSECT = NLAYIN = NPYPRT = NPYSET = 0;
  NGENAX = NGENTR = NLSUSR = NTRUSR = 0;
  NMCSET = NMCN = NMCX = NRFSET = NSMPT = 0;
  NEXINC = KEXDEF = NEXDEF = 0;

  // Section 4.
  clear(PSWENC); clear(LCICTL); clear(LCRCTL); clear(LCNAME); clear(LCTYPE); clear(LCSPEC);
  // case_state::copy_case reads these per-case controls without any default of its own, so after a
  // reset it hands on zeros until the records are filled again.
  clear(LCPRTO); clear(LCPRTN); clear(LCSCALE); clear(LCALTT); clear(LCATOD); clear(LCATOR);
  clear(LCAXVR); clear(LCSKIP); clear(LCEIPR); clear(LCPUSH); clear(LCNPP); clear(LCPRSW);
  clear(NCLOAD); clear(CLOAD); clear(NDLOAD); clear(IDLOAD); clear(RDLOAD); clear(NSMOVE);
  clear(ISMOVE); clear(RSMOVE); clear(NFACT); clear(FACT); clear(ISPEC); clear(SPECV);
  clear(PFACT); clear(IPHOLD);
  // Section 5.
  clear(PSWENB); clear(CBICTL); clear(CBRCTL); clear(CBNAME); clear(CBRF); clear(NCBMEM);
  clear(CBIPRT); clear(CBATOD); clear(CBATOR); clear(CBAXVR); clear(CBSKIP); clear(CBEIPR);
  clear(CBPRSW); clear(CBCASE); clear(CBFACT);
  // Section 9.
  clear(PPNUM); clear(NPSEG); clear(NPINC); clear(PPLEN); clear(PPTYPE); clear(PSFROM);
  // PSFROM and PSTO differ in their lower bound, yet both are cleared whole, since clear goes by
  // storage and not by index.
  clear(PSTO); clear(IPSECT);
  // Section 10.
  clear(SECI); clear(SECNAM); clear(SECA); clear(SECAIS); clear(ISEC); clear(SECB);
  clear(SECEMB); clear(IREB); clear(REBA); clear(REBD); clear(REBC); clear(ISTR); clear(STRA);
  clear(STRD); clear(STRC); clear(SECLST);
  // Sections 11 to 13.
  clear(LYSOIL); clear(LYTOP); clear(LYBOT); clear(NLYREC); clear(NLYVAL); clear(LYPROP);
  clear(IPYPIL); clear(PYPRT); clear(NPYDEF);
  clear(PYSID); clear(NPYRAW); clear(PYRAW1); clear(PYRAW2);
  // Sections 16, 17.
  clear(LSUNP); clear(LSUL); clear(LSUD); clear(TRUNP); clear(TRUT); clear(TRUA);
  // Sections 18 to 20.
  clear(MCSID); clear(NMCCRV); clear(MCMOM); clear(MCCUR);
  // Rank-3 tables such as MCNP1 multiply three extents. Those that reach the release threshold
  // give their whole pages back, so a model that leaves them unused does not pay for them at each
  // reset.
  clear(MCNID); clear(MCNID2); clear(NMCNC); clear(NMCNC2); clear(MCNA); clear(MCNB);
  clear(MCNA2); clear(MCNB2); clear(MCNP1); clear(MCNP2); clear(MCNQ1); clear(MCNQ2);
  clear(MCXID); clear(MCXID2); clear(NMCXC); clear(NMCXC2); clear(MCXA); clear(MCXB);
  clear(MCXA2); clear(MCXB2); clear(IMCXA); clear(IMCXB); clear(IMCXA2); clear(IMCXB2);
  clear(MCXP1); clear(MCXP2); clear(MCXQ1); clear(MCXQ2);
  // Sections 21 to 23.
  clear(RFSID); clear(NRFPT); clear(RFDEP); clear(RFP); clear(RFY);
  clear(SMPDEP); clear(SMPY); clear(SMPZ); clear(SMPBY); clear(SMPBZ); clear(SMPCY); clear(SMPCZ);
  clear(EXPDEF);
}

}  // namespace karvo
