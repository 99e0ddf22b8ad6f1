// Run status codes.
//
// One 32-bit status word, ISTAT, is created by the entry and passed by
// reference through every stage: 0 success, 4 stopped by the user, 41 and 151
// from the allocator, the analysis codes of the closing-message table, and the
// codes of our own band 900 to 999 for faults that the original program did
// not detect (bad run files, malformed input, an unusable model). Every code
// has its closing-message row in status_rows (status.cpp).
#pragma once

#include <span>

namespace karvo {

// Codes of the allocator and of the release.
inline constexpr int ST_OK = 0;
inline constexpr int ST_STOPPED = 4;
inline constexpr int ST_NOMEM = 41;
inline constexpr int ST_ALREADY_ALLOCATED = 151;
inline constexpr int ST_NOT_ALLOCATED = 153;

// Analysis codes.
inline constexpr int ST_BELOW_DEEPEST_LAYER = 3;
inline constexpr int ST_BELOW_DEEPEST_LAYER_2D = 13;
inline constexpr int ST_SINGULAR_STIFFNESS = 14;
inline constexpr int ST_WEAK_ROCK_NO_STRENGTH = 21;
inline constexpr int ST_DEPTH_BEYOND_GAMMA = 22;
inline constexpr int ST_DEPTH_BEYOND_COHESION = 23;
inline constexpr int ST_DEPTH_BEYOND_PHI = 24;
inline constexpr int ST_DEPTH_BEYOND_SKIN = 25;
inline constexpr int ST_DEPTH_BEYOND_TIP = 26;
inline constexpr int ST_DEPTH_BEYOND_PHI_AVG = 27;
inline constexpr int ST_SILT_NO_PHI = 28;
inline constexpr int ST_SILT_SLOPE = 29;
inline constexpr int ST_SAND_NO_PHI = 30;
inline constexpr int ST_SAND_SLOPE = 31;
inline constexpr int ST_LS_NO_E50 = 32;
inline constexpr int ST_LS_NO_COHESION = 33;
inline constexpr int ST_TORQUE_NO_E50 = 34;
inline constexpr int ST_TORQUE_NO_COHESION = 35;
inline constexpr int ST_AXIAL_NO_CONVERGENCE = 36;

// Our own band, 900 to 999.
// 900-919 run files and entry
inline constexpr int ST_NAMES_MISSING = 901;     // "Names.dat" missing or unreadable
inline constexpr int ST_NAMES_SHORT = 902;       // "Names.dat" has fewer than 28 lines
inline constexpr int ST_NAME_TOO_LONG = 903;     // a file name longer than 256 characters
inline constexpr int ST_FILE_OPEN = 904;         // a run file cannot be opened
inline constexpr int ST_INPUT_MISSING = 905;     // the input data file does not exist
inline constexpr int ST_NAME_EMPTY = 906;        // a file name line is blank
inline constexpr int ST_NAME_CLASH = 907;        // an output file of the list is an input file
inline constexpr int ST_INTERNAL = 908;          // an internal fault ended the run
inline constexpr int ST_RUN_NOMEM = 909;         // memory ran out during the run (after allocation)
inline constexpr int ST_WRITE_LOST = 910;        // a write to a run file failed (full disk...)
inline constexpr int ST_NOT_REGULAR = 911;       // a run file is a pipe, a device or a directory
inline constexpr int ST_INPUT_OVERFLOW = 912;    // a value too large once in internal units
inline constexpr int ST_NAME_SAME = 913;         // two run files of the list are one file, or one is the list
inline constexpr int ST_NAME_NUL = 914;          // a file name of the list holds a NUL character
inline constexpr int ST_RUN_IN_PROGRESS = 990;   // IKARVO called while a run is going on
// 920-944 input data file (the reader)
inline constexpr int ST_INPUT_FORMAT = 920;      // a value of the wrong form
inline constexpr int ST_INPUT_EOF = 921;         // end of file inside a section
inline constexpr int ST_INPUT_COUNT = 922;       // a count outside its table
inline constexpr int ST_INPUT_OPTION = 923;      // an option outside its documented values
inline constexpr int ST_INPUT_REFERENCE = 924;   // a reference to something that does not exist
inline constexpr int ST_INPUT_CURVE_ORDER = 925; // user curve abscissae (p-y deflections, settlements, rotations) not increasing
inline constexpr int ST_INPUT_TOLERANCE = 926;   // a tolerance outside its range (negative; relative, 1 or more)
inline constexpr int ST_INPUT_MEANINGLESS = 927; // a value with no physical meaning (negative cohesion...)
inline constexpr int ST_INPUT_LOAD_SIZE = 928;   // loads whose resultant lies beyond MAX_LOAD_RESULTANT
inline constexpr int ST_INPUT_PLAN_MIX = 930;    // a case with both an estimation option and pushover points
inline constexpr int ST_INPUT_STEP_SIZE = 929;   // a first or minimum load increment below MIN_LOAD_INCREMENT
inline constexpr int ST_INPUT_LINE_LENGTH = 931; // a line of the input data file longer than MAX_LINE
// 945-954 plate model of the cap (returned by the plate analysis)
inline constexpr int ST_PLATE_NAMES = 945;     // the plate file names cannot be had or are unusable
inline constexpr int ST_PLATE_FILE = 946;      // a plate file cannot be opened, read or written
inline constexpr int ST_PLATE_DATA = 947;      // the plate data file is malformed
inline constexpr int ST_PLATE_CHECK = 948;     // the data checks rejected the plate model
inline constexpr int ST_PLATE_JACOBIAN = 949;  // an element with zero or negative area
inline constexpr int ST_PLATE_NOMEM = 950;     // a work array of the plate model cannot be had
inline constexpr int ST_PLATE_PIVOT = 951;     // a zero pivot in the plate equations
// 955-959 input data file, load cases and pile groups (the reader)
inline constexpr int ST_INPUT_PASSIVE_INCREMENTS = 940;  // cap member with NPASIN outside 1..200
inline constexpr int ST_INPUT_SET_ORDER = 955;   // distances or depths of a set or profile not ascending
inline constexpr int ST_INPUT_NO_PILES = 956;    // a model without pile groups
// 980-988 plate analysis: stepping, pile springs and generator
inline constexpr int ST_PLATE_TIME = 980;      // pseudo-time controls that could never end
inline constexpr int ST_PLATE_PILE = 981;      // a pile solution of the pile springs failed
inline constexpr int ST_PLATE_NO_PILES = 982;  // pile springs asked for, no pile solution available
inline constexpr int ST_PLATE_NO_STEP = 983;   // the stepping ended before any step converged
inline constexpr int ST_PLATE_PARTIAL = 984;   // the stepping ended short of TEND after accepted steps
// 960-969 soil services
inline constexpr int ST_CSFAC_TOO_MANY_PILES = 969;  // more individual piles than the group reduction allows
// 970-989 model preparation
inline constexpr int ST_PREP_LIMITS = 970;       // a count or number outside its table
inline constexpr int ST_PREP_PILE_TYPE = 971;    // a pile type other than 1 or 2
inline constexpr int ST_PREP_STIFFNESS = 972;    // a section stiffness zero or negative
inline constexpr int ST_PREP_NO_CURVE = 973;     // a group without a usable axial or torque curve
inline constexpr int ST_PREP_NO_SOIL = 974;      // piles that need soil layers and none given
inline constexpr int ST_PREP_PILE_LENGTH = 975;  // a pile length zero, negative or not finite
inline constexpr int ST_PREP_NODE_SPACING = 976; // a vertical node spacing that does not advance
inline constexpr int ST_PREP_PILE_TIP = 977;     // a pile that needs the soil reaches below the profile
inline constexpr int ST_PREP_USER_CURVES_SHORT = 978;  // user p-y curves end above a node that uses them

// 991-999 three-dimensional group analysis and the load stepping of the cases
inline constexpr int ST_MSG_BUFFER_FILE = 991;   // the message buffer file cannot be opened or read
inline constexpr int ST_INPUT_STEP_ORDER = 993;  // increments not finite with 0 < minimum <= first
inline constexpr int ST_INPUT_ITERATION_LIMIT = 994;  // an iteration limit of a case outside 1..10000
inline constexpr int ST_INPUT_CAP_ITERATIONS = ST_INPUT_ITERATION_LIMIT;  // the cap limit below 1, one such fault

// One row of the closing-message table: the status and its stored lines (each
// written as a free-format line, so with one more blank in front in the file).
struct status_row {
  int code;
  const char* lines[3];  // unused lines are nullptr
};

// The row for a code, or nullptr when the table has none (then the closing
// message is the error line and "<code>, UNKNOWN CODE").
const status_row* find_status_row(int code);

// Every row of the table, for a reader of the closing messages (the host
// runner tells the status of a run from its closing message).
std::span<const status_row> status_rows();

// Sets the run status istat to a failing code. Every status of the engine is
// set here (the fatal block, the soil lookups and models), so one place sees
// each fault.
inline void set_status(int& istat, int code) { istat = code; }

// The error line that opens every row but 0 and 4.
inline constexpr const char* ERROR_LINE = "    * ERROR IN ANALYSIS *";

}  // namespace karvo
