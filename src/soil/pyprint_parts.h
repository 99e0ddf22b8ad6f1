// Classification of the p-y print requests (pyprint.cpp), shared with its tests.
#pragma once

namespace karvo {

// Classification codes of a print request.
inline constexpr int PY_ORDINARY = 0;     // curve at an ordinary depth
inline constexpr int PY_AT_CAP = 1;       // curve at pile-cap level (embedded cap)
inline constexpr int PY_SECOND_CAP = 2;   // further cap-level curve when only one is allowed
inline constexpr int PY_AT_GROUND = 3;    // depth at or above the ground surface of the pile
inline constexpr int PY_BELOW_TIP = 4;    // depth below the pile tip
inline constexpr int PY_ABOVE_CAP = 5;    // depth above the top of the embedded cap
inline constexpr int PY_ABOVE_HEAD = 6;   // depth at or above the pile head (no embedded cap)

// code[r], r = 1..NPYPRT: the classification of every print request (a later
// rule overwrites an earlier one; cap-level requests counted in input order).
void classify_py_requests(int* code);

// Writes the refusal of request r (group g, depth x, classification code,
// generating layer lay or 0) and returns true, or returns false when the
// curve can be generated.
bool write_py_refusal(int r, int g, double x, int code, int lay);

}  // namespace karvo
