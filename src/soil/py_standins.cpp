// STAND-INS for the generators whose soil models are not built yet. Each one
// leaves the moduli of its layer at zero (no lateral resistance) and writes
// nothing else. The file of each model replaces its block below: delete the
// block when the model's own file defines the generator.
#include "soil/pyframe.h"

namespace karvo {

namespace {
// Layer without resistance: nothing is written, ESNODE keeps the zero that
// the caller cleared.
void no_resistance(const py_call& /*c*/) {}
}  // namespace







// ---- user-defined curves of a layer (code 5) ----
void PYUSRL(const py_call& c) { no_resistance(c); }
// ---- end ----


// ---- vuggy limestone (code 6) ----
void PYVUGGY(const py_call& c) { no_resistance(c); }
// ---- end ----






// ---- weak rock (code 9) ----
void PYWROCK(const py_call& c) { no_resistance(c); }
// ---- end ----




// ---- liquefied sand (code 11) ----
void PYLIQSD(const py_call& c) { no_resistance(c); }
// ---- end ----

}  // namespace karvo
