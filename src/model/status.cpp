// Closing-message table of the run status codes.
#include "model/status.h"

namespace karvo {

namespace {

// Rows in ascending code order. The closing stage writes ERROR_LINE before the
// lines of every code but 0 and 4.
const status_row rows[] = {
    {0, {"    ANALYSIS COMPLETED", nullptr, nullptr}},
    {1, {"    1, UNKNOWN CODE", nullptr, nullptr}},
    {2, {"    2, UNKNOWN CODE", nullptr, nullptr}},
    {3, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE", nullptr}},
    {4, {"     *** ANALYSIS STOPPED BY USER ***", nullptr, nullptr}},
    {12, {"    12, UNKNOWN CODE", nullptr, nullptr}},
    {13, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D", nullptr}},
    {14, {"    DETERMINANT OF STIFFNESS MATRIX IS ZERO", nullptr, nullptr}},
    {21, {"    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO", nullptr, nullptr}},
    {22, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR UNIT WEIGHT", nullptr}},
    {23, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR COHESION", nullptr}},
    {24, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE", nullptr}},
    {25, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE FRICTION", nullptr}},
    {26, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE RESISTANCE", nullptr}},
    {27, {"    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE", nullptr}},
    {28, {"    SILT, THE FRICTION ANGLE IS ZERO", nullptr, nullptr}},
    {29, {"    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE", nullptr, nullptr}},
    {30, {"    SAND, THE FRICTION ANGLE IS ZERO", nullptr, nullptr}},
    {31, {"    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE", nullptr, nullptr}},
    {32, {"     LS CURVE, E50 VALUE IS ZERO", nullptr, nullptr}},
    {33, {"      LS CURVE, COHESION VALUE IS ZERO", nullptr, nullptr}},
    {34, {"     TORQUE CURVE, E50 VALUE IS ZERO", nullptr, nullptr}},
    {35, {"     TORQUE CURVE, COHESION VALUE IS ZERO", nullptr, nullptr}},
    {36, {"     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE", nullptr}},
    // Our own band.
    {901, {"    RUN FILE LIST Names.dat MISSING OR UNREADABLE", nullptr, nullptr}},
    {902, {"    RUN FILE LIST Names.dat HAS FEWER THAN 28 LINES", nullptr, nullptr}},
    {903, {"    A FILE NAME IN Names.dat IS LONGER THAN 256 CHARACTERS", nullptr, nullptr}},
    {904, {"    A RUN FILE CANNOT BE OPENED", nullptr, nullptr}},
    {905, {"    THE INPUT DATA FILE DOES NOT EXIST", nullptr, nullptr}},
    {906, {"    A FILE NAME IN Names.dat IS BLANK", nullptr, nullptr}},
    {907, {"    AN OUTPUT FILE IN Names.dat IS AN INPUT FILE", nullptr, nullptr}},
    {908, {"    INTERNAL FAULT, THE RUN WAS ABANDONED", nullptr, nullptr}},
    {909, {"    NOT ENOUGH MEMORY TO GO ON WITH THE ANALYSIS", nullptr, nullptr}},
    {910, {"    CANNOT WRITE FILE", nullptr, nullptr}},  // the file's name follows
    {911, {"    A RUN FILE IS NOT A REGULAR FILE", nullptr, nullptr}},
    {912, {"    INPUT DATA FILE: VALUE TOO LARGE IN INTERNAL UNITS", nullptr, nullptr}},
    {913, {"    TWO RUN FILES IN Names.dat ARE ONE FILE", nullptr, nullptr}},
    {914, {"    A FILE NAME IN Names.dat HOLDS A NUL CHARACTER", nullptr, nullptr}},
    {920, {"    INPUT DATA FILE: VALUE OF THE WRONG FORM", nullptr, nullptr}},
    {921, {"    INPUT DATA FILE: END OF FILE INSIDE A SECTION", nullptr, nullptr}},
    {922, {"    INPUT DATA FILE: COUNT OUTSIDE ITS TABLE", nullptr, nullptr}},
    {923, {"    INPUT DATA FILE: OPTION OUTSIDE ITS VALUES", nullptr, nullptr}},
    {924, {"    INPUT DATA FILE: REFERENCE TO A MISSING ITEM", nullptr, nullptr}},
    {925, {"    INPUT DATA FILE: USER CURVE ABSCISSAE NOT INCREASING", nullptr, nullptr}},
    {926, {"    INPUT DATA FILE: A TOLERANCE OUTSIDE ITS RANGE", nullptr, nullptr}},
    {927, {"    INPUT DATA FILE: A VALUE WITH NO PHYSICAL MEANING", nullptr, nullptr}},
    {928, {"    INPUT DATA FILE: LOADS TOO LARGE FOR THE ANALYSIS AND ITS REPORTS", nullptr, nullptr}},
    {930, {"    INPUT DATA FILE: ESTIMATION AND PUSHOVER IN ONE LOAD CASE", nullptr, nullptr}},
    {929, {"    INPUT DATA FILE: LOAD INCREMENTS TOO SMALL FOR THE LOAD TO BE REACHED", nullptr, nullptr}},
    {931, {"    INPUT DATA FILE: A LINE LONGER THAN 65536 CHARACTERS", nullptr, nullptr}},
    {935, {"    STIFFNESS ESTIMATION: A LEVEL DID NOT REACH ITS TARGET DEFLECTION", nullptr, nullptr}},
    {945, {"    PLATE MODEL: THE PLATE FILE NAMES CANNOT BE USED", nullptr, nullptr}},
    {946, {"    PLATE MODEL: A PLATE FILE CANNOT BE OPENED, READ OR WRITTEN", nullptr, nullptr}},
    {947, {"    PLATE MODEL: THE PLATE DATA FILE IS MALFORMED", nullptr, nullptr}},
    {948, {"    PLATE MODEL: THE DATA CHECKS REJECTED THE PLATE MODEL", nullptr, nullptr}},
    {949, {"    PLATE MODEL: AN ELEMENT HAS ZERO OR NEGATIVE AREA", nullptr, nullptr}},
    {950, {"    PLATE MODEL: NOT ENOUGH MEMORY FOR THE PLATE ARRAYS", nullptr, nullptr}},
    {951, {"    PLATE MODEL: ZERO PIVOT, THE PLATE IS NOT SUPPORTED", nullptr, nullptr}},
    {940, {"    INPUT DATA FILE: THE PASSIVE RESISTANCE NEEDS 1 TO 200 INCREMENTS", nullptr, nullptr}},
    {955, {"    INPUT DATA FILE: DISTANCES OR DEPTHS OF A SET DO NOT ASCEND", nullptr, nullptr}},
    {956, {"    INPUT DATA FILE: THE MODEL HAS NO PILE GROUP", nullptr, nullptr}},
    {969, {"    CLOSELY SPACED PILES: MORE THAN 2500 PILES IN THE MODEL", nullptr, nullptr}},
    // Model preparation.
    {970, {"    MODEL PREPARATION: A COUNT OR NUMBER OUTSIDE ITS TABLE", nullptr, nullptr}},
    {971, {"    PILE TYPE IS NEITHER 1 (DRIVEN PILE) NOR 2 (DRILLED SHAFT)", nullptr, nullptr}},
    {972, {"    PILE SECTION WITH A ZERO OR NEGATIVE STIFFNESS", nullptr, nullptr}},
    {973, {"    PILE GROUP WITHOUT A USABLE AXIAL OR TORQUE CURVE", nullptr, nullptr}},
    {974, {"    NO SOIL LAYERS FOR PILES THAT NEED THEM", nullptr, nullptr}},
    {975, {"    PILE PROPERTY WITH A LENGTH THAT IS NOT POSITIVE", nullptr, nullptr}},
    {976, {"    PILE GROUP WHOSE NODES DO NOT ADVANCE IN DEPTH", nullptr, nullptr}},
    {977, {"    PILE TIP BELOW THE BOTTOM OF THE SOIL PROFILE", nullptr, nullptr}},
    {978, {"    USER P-Y CURVES END ABOVE A PILE NODE THAT USES THEM", nullptr, nullptr}},
    {980, {"    PLATE MODEL: THE PSEUDO-TIME CONTROLS COULD NEVER END", nullptr, nullptr}},
    {981, {"    PLATE MODEL: A PILE SOLUTION OF THE PILE SPRINGS FAILED", nullptr, nullptr}},
    {982, {"    PLATE MODEL: NO PILE SOLUTION FOR THE PILE SPRINGS", nullptr, nullptr}},
    {983, {"    PLATE MODEL: NO STEP OF THE PLATE ANALYSIS CONVERGED", nullptr, nullptr}},
    {984, {"    PLATE MODEL: THE PLATE ANALYSIS ENDED SHORT OF ITS END TIME", nullptr, nullptr}},
    {990, {"    ANOTHER RUN IS IN PROGRESS IN THIS PROCESS", nullptr, nullptr}},
    // Three-dimensional group analysis and the load stepping of the cases.
    {991, {"    THE MESSAGE BUFFER FILE CANNOT BE OPENED OR READ", nullptr, nullptr}},
    {993, {"    INPUT DATA FILE: LOAD INCREMENTS OF A CASE NOT 0 < MINIMUM <= FIRST, FINITE", nullptr, nullptr}},
    {994, {"    INPUT DATA FILE: AN ITERATION LIMIT OUTSIDE 1 TO 10000", nullptr, nullptr}},
};

}  // namespace

// The span is a view of the static table, not a copy: it stays valid for the whole program, and
// its length follows from the array, so a new row needs no count to be updated. A reader that goes
// from text back to code must compare all the lines of a row. Rows 3 and 13 share their first line
// and differ only in the second, where "NODE" is also the beginning of "NODE2D". Rows 24 and 27
// hold the same text, so the lines alone do not tell these two apart.
std::span<const status_row> status_rows() { return rows; }

// The pointer leads into the static table, so the caller neither frees it nor has to copy the row.
// A row that is found does not by itself mean a failure or a known fault: code 0 has one, and the
// rows of 1, 2 and 12 carry an "UNKNOWN CODE" text of their own. The lines of a row are filled
// from the front, so a caller can stop at the first nullptr; code 13 gives two lines and then
// nullptr, code 14 one line and then two nullptr entries.
const status_row* find_status_row(int code) {
  // The scan compares codes one by one and relies neither on their order nor on their position.
  // The codes have gaps (4 is followed by 12), so a code cannot serve as an index, and 930 stands
  // before 929, so stopping at the first larger code would miss 929. The loop variable has to be a
  // reference: the address returned is that of the table element, whereas a copy would be gone
  // once the function returns. If two rows had the same code, the first would be returned and the
  // second never reached.
  for (const status_row& r : rows)
    if (r.code == code) return &r;
  // Reached only after every row has been compared, for instance with the allocator codes 41, 151
  // and 153, a negative value, or a number of the 900 band without a row, such as 900 or 915.
  // Callers have to test for nullptr before they read the lines. No substitute row is returned
  // because the fallback message contains the code itself, which a fixed row could not hold; the
  // caller still has that number and can build the text from it.
  return nullptr;
}

}  // namespace karvo
