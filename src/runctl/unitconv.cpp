/*
 * Scales quantities between input, internal and display units, testing the options anew at each
 * call, so a value must be converted back under the same OPT.IUNITS and OPT.IKIPS it was converted
 * with.
 */
#include "runctl/unitconv.h"

#include "model/options.h"

namespace karvo {

namespace {

constexpr double IN_PER_FT = 12.0;
constexpr double MM_PER_M = 1000.0;
constexpr double LB_PER_KIP = 1000.0;

bool english() { return OPT.IUNITS != 2; }
bool si() { return OPT.IUNITS == 2; }
// Narrower than english(): with IUNITS 0 and IKIPS 1 forces stay unscaled, though lengths still
// take the factor 12.
bool kips() { return OPT.IUNITS == 1 && OPT.IKIPS == 1; }

}  // namespace

double CVFT2IN(const double& x) { return english() ? x * IN_PER_FT : x; }
double CVPSF2PSI(const double& x) { return english() ? x / IN_PER_FT / IN_PER_FT : x; }
// Three divisions for the cubed length: 172.8 per cubic foot becomes 14.4, 1.2, then 0.1 per cubic
// inch.
double CVPCF2PCI(const double& x) { return english() ? x / IN_PER_FT / IN_PER_FT / IN_PER_FT : x; }
double CVMM2M(const double& x) { return si() ? x / MM_PER_M : x; }
double CVMM2M2(const double& x) { return si() ? x / MM_PER_M / MM_PER_M : x; }
double CVMM2M4(const double& x) { return si() ? x / MM_PER_M / MM_PER_M / MM_PER_M / MM_PER_M : x; }

double CVIN2FT(const double& x) { return english() ? x / IN_PER_FT : x; }
double CVPSI2PSF(const double& x) { return english() ? x * IN_PER_FT * IN_PER_FT : x; }
double CVPCI2PCF(const double& x) { return english() ? x * IN_PER_FT * IN_PER_FT * IN_PER_FT : x; }
double CVM2MM(const double& x) { return si() ? x * MM_PER_M : x; }
double CVM2MM2(const double& x) { return si() ? x * MM_PER_M * MM_PER_M : x; }
// Undoes CVMM2M4: 0.002 m^4 gives 2e9 mm^4.
double CVM2MM4(const double& x) { return si() ? x * MM_PER_M * MM_PER_M * MM_PER_M * MM_PER_M : x; }

double CVLB2K(const double& x) { return kips() ? x / LB_PER_KIP : x; }
double CVK2LB(const double& x) { return kips() ? x * LB_PER_KIP : x; }

}  // namespace karvo
