// The estimated soil parameters of the soil services that the axial curves
// and the echo call (the same declarations as the soil services' header,
// repeated here until that header carries them).
#pragma once

namespace karvo {

// k for the echo: k1 = k2 = kin when kin > 0 (kest = 0); otherwise kest = 1
// and k1 (and, with ktwo = 1, the cyclic k2) are estimated by the code.
void KECHO(double cu, double phi, double gam, double kin, double& k1, double& k2, int iu,
           int code, int& kest, int& ktwo);
// e50 for the echo: e50in when positive (eest = 0); otherwise eest = 1 and
// the clay table of the code.
void E50EST(double cu, double e50in, double& e50, int iu, int code, int& eest);
// e50 at a pile tip by the clay table of the code (unchanged for other codes).
void E50AXL(double cu, double& e50, int code, int iu);

}  // namespace karvo
