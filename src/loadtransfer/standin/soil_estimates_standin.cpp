// Stand-in for the estimated soil parameters of the soil services, linked
// only while the soil subsystem does not provide them (see CMakeLists.txt):
// every value is returned as entered and nothing is marked as estimated.
#include "loadtransfer/soil_estimates.h"

namespace karvo {

void KECHO(double, double, double, double kin, double& k1, double& k2, int, int, int& kest,
           int& ktwo) {
  k1 = k2 = kin;
  kest = ktwo = 0;
}

void E50EST(double, double e50in, double& e50, int, int, int& eest) {
  e50 = e50in;
  eest = 0;
}

void E50AXL(double, double&, int, int) {}

}  // namespace karvo
