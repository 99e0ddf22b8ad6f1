// Unit conversions between the units of the input, the internal units and
// the display units of the reports.
//
// Internal units: inches and pounds in the English and generic systems
// (IUNITS other than 2), metres and kilonewtons in SI (IUNITS = 2). Each
// function returns its argument converted when its condition holds and
// unchanged otherwise; the factors are applied one operation at a time so
// that results agree to the last bit (/12/12 is not /144). They read
// OPT.IUNITS and OPT.IKIPS only and may run inside the parallel loops.
#pragma once

namespace karvo {

// Input to internal units.
double CVFT2IN(const double& x);    // feet to inches            (IUNITS /= 2)
double CVPSF2PSI(const double& x);  // per ft^2 to per in^2      (IUNITS /= 2)
double CVPCF2PCI(const double& x);  // per ft^3 to per in^3      (IUNITS /= 2)
double CVMM2M(const double& x);     // mm to m                   (IUNITS = 2)
double CVMM2M2(const double& x);    // mm^2 to m^2               (IUNITS = 2)
double CVMM2M4(const double& x);    // mm^4 to m^4               (IUNITS = 2)
// Internal to display units.
double CVIN2FT(const double& x);    // inches to feet            (IUNITS /= 2)
double CVPSI2PSF(const double& x);  // per in^2 to per ft^2      (IUNITS /= 2)
double CVPCI2PCF(const double& x);  // per in^3 to per ft^3      (IUNITS /= 2)
double CVM2MM(const double& x);     // m to mm                   (IUNITS = 2)
double CVM2MM2(const double& x);    // m^2 to mm^2               (IUNITS = 2)
double CVM2MM4(const double& x);    // m^4 to mm^4               (IUNITS = 2)
// Pounds and kips (IUNITS = 1 and IKIPS = 1).
double CVLB2K(const double& x);     // pounds to kips
double CVK2LB(const double& x);     // kips to pounds

}  // namespace karvo
