// Clay parameter defaults: the initial modulus k and the strain e50 that a
// clay curve takes when the soil data leave them at zero, by the class of the
// undrained shear strength (in ksf) at the depth in question.
//
// Pure functions of their arguments: no model data, safe on any thread. The
// class bounds and values are single-precision constants widened to 64 bits,
// so that a cohesion of exactly 1000 psf, converted to psi (6.9444444...),
// falls just below the bound 6.9444447 and stays in the lowest class.
#include "soil/soil.h"

namespace karvo {

namespace {

// One ksf and half a ksf, in psi (English) and kPa (SI).
constexpr double KSF_PSI = double(6.9444447f);
constexpr double KSF_KPA = double(47.88026f);
constexpr double HALF_KSF_PSI = double(3.4722223f);
constexpr double HALF_KSF_KPA = double(23.94013f);

// Initial modulus of stiff clay by class: pci (English), kN/m3 (SI).
constexpr double K_CYCLIC_PCI[4] = {100.0, 200.0, 400.0, 800.0};
constexpr double K_STATIC_PCI[4] = {250.0, 500.0, 1000.0, 2000.0};
constexpr double K_CYCLIC_SI[4] = {double(27144.71f), double(54289.42f), double(108578.84f),
                                   double(217157.69f)};
constexpr double K_STATIC_SI[4] = {double(67861.78f), double(135723.56f), double(271447.12f),
                                   double(542894.25f)};

// e50 of stiff clay by class, and of clay in general by its five classes.
constexpr double E50_STIFF[4] = {double(0.011f), double(0.007f), double(0.005f), double(0.004f)};
constexpr double E50_CLAY[5] = {double(0.02f), double(0.01f), double(0.005f), double(0.005f),
                                double(0.004f)};
constexpr double E50_GENERIC = double(0.001f);

// Class of cu by the step s: 0 below s, 1 below 2s, 2 below 4s, 3 below 8s,
// 4 from 8s on (each bound belongs to the upper class), capped at top.
int strength_class(double cu, double s, int top) {
  int c = 0;
  if (cu >= s) c = 1;
  if (cu >= 2.0 * s) c = 2;
  if (cu >= 4.0 * s) c = 3;
  if (cu >= 8.0 * s) c = 4;
  return c > top ? top : c;
}

}  // namespace

// Default k of stiff clay (Reese and Welch / Reese, Cox and Koop). cu in psi
// (iu = 1) or kPa (iu = 2); kload 1 static, 0 cyclic. k is left unchanged for
// any other unit system or loading code.
void KSTCLAY(double cu, double& k, int iu, int kload) {
  if ((iu != 1 && iu != 2) || (kload != 0 && kload != 1)) return;
  const int c = strength_class(cu, iu == 1 ? KSF_PSI : KSF_KPA, 3);
  if (iu == 1) k = kload == 1 ? K_STATIC_PCI[c] : K_CYCLIC_PCI[c];
  else k = kload == 1 ? K_STATIC_SI[c] : K_CYCLIC_SI[c];
}

// Default e50 of stiff clay; left unchanged outside the English and SI systems.
void E50STCL(double cu, double& e50, int iu) {
  if (iu != 1 && iu != 2) return;
  e50 = E50_STIFF[strength_class(cu, iu == 1 ? KSF_PSI : KSF_KPA, 3)];
}

// Default e50 of clay in general (the soil code does not enter the choice);
// 0.001 in the generic unit system.
void E50CLAY(double cu, double& e50, int /*isoil*/, int iu) {
  if (iu != 1 && iu != 2) {
    e50 = E50_GENERIC;
    return;
  }
  e50 = E50_CLAY[strength_class(cu, iu == 1 ? HALF_KSF_PSI : HALF_KSF_KPA, 4)];
}

}  // namespace karvo
