// Plate finite-element model of the pile cap: what the other subsystems and
// the routines of the plate analysis call.
//
// Every routine here runs on the caller's thread and works on the plate data
// area PLATE (model/platedata.h). A routine that meets a fatal condition
// writes its message to the plate listing file (or, before that file exists,
// to the runtime file) and returns a status of the plate band (945-954,
// model/status.h); 0 is success.
#pragma once

#include <string>

#include "model/platedata.h"

namespace karvo {

// ---- Plate files (platefiles.cpp) ----

// The five names of the plate file set. Lines 29 to 33 of "Names.dat" in the
// current directory name, in this order, the plate data file, the plate
// listing file, the step data file, the plate progress file and the plate
// keyword file; a line that is missing or blank gives the name of the input
// data file with the extension .pdt, .pls, .pst, .ppg or .pky instead. A name
// longer than 75 characters, a name that is a file of the run (or "Names.dat",
// "kslab.dat" or a scratch file of the plate solver), or two plate files of
// one name are refused, and so is a set under which the files the plate
// branch names itself ("kslab.dat", "fort2" to "fort4", the trace file) would
// be a file of the run or a plate file: message on the runtime file, status
// ST_PLATE_NAMES. So is a set under which a file the branch writes on its
// road (NPLATE 2: the list, the data and keyword files; else the list, the
// listing, step data and progress files, "fort2" to "fort4" and the trace
// file) is a symbolic link or exists as other than a regular file or the
// null device: checked before anything of the plate is written. A line that
// holds a NUL character is refused with ST_NAME_NUL, as a name of lines 5
// to 28 is at start-up.
int plate_file_names(plate_file_set& set);
// Writes the plate file list "kslab.dat" in the current directory: five
// records of exactly 75 characters, keyword, data, listing, step and progress
// file. The names must have passed plate_file_names. Status 0 or ST_PLATE_FILE.
int write_plate_list(const plate_file_set& set);
// Reads "kslab.dat" back into set, each record as a 128-character field with
// its trailing blanks removed; record 1 is read and not used (the keyword
// name is left empty). Status 0 or ST_PLATE_FILE (message on the runtime file).
int read_plate_list(plate_file_set& set);
// Opens the plate files of set: the plate data file (must exist), the plate
// listing file, the step data file and the plate progress file, then "fort3",
// "fort4" and "fort2" in the current directory and the plate trace file
// (the progress file's name with the extension .ptr). Status 0 or
// ST_PLATE_FILE; on failure every plate file opened so far is closed again.
int open_plate_files(const plate_file_set& set);
// Closes every plate file (those not open: nothing happens).
void close_plate_files();
// The name with its extension (from the last '.' after the last '/')
// replaced by ext ("" when name is empty).
std::string with_extension(const std::string& name, const char* ext);

// ---- Control records of the plate data file (platectl.cpp) ----

// Reads the title, the control line and the time line of the open plate data
// file, writes the title as the first line of the plate listing file and
// fixes the element sizes. Status 0 or ST_PLATE_DATA (message in the plate
// listing file).
int read_plate_controls();

// ---- Shape functions and mapping (qshape.cpp) ----

// Shape functions N_a and their derivatives with respect to s and t of the
// 4-, 8- or 9-node element at (s, t) into SHPVAL and SHPDER. Any other node
// count has no shape functions: both tables are set to zero.
void QSHAPE(const double& s, const double& t, const int& nnode);
// At the point of the last QSHAPE call and for the element nodes in ELXY:
// its position into GPTXY(., kgasp), the Jacobian determinant into djacb and
// the Cartesian derivatives into SHPDXY. A determinant that is not positive
// writes the message for element ielem to the plate listing file and returns
// ST_PLATE_JACOBIAN (SHPDXY is then not computed); 0 otherwise.
int JACOB2(const int& ielem, double& djacb, const int& kgasp);

// ---- Point location and Gauss rule (locpnt.cpp) ----

// Locates the n points of one point section: pos (2 per point, x and y on
// entry) and elem (element of each point, 0 = in no element). A located point
// gets its element and its local coordinates s, t in place of x, y.
void LOCPNT(int n, farray<double, 1>& pos, farray<int, 1>& elem);
// Gauss positions and weights of the NGAUS-point rule into GAUSPT, GAUSWT.
void GAUSPW();

// ---- Data checks (checks.cpp) ----

// Checks the control values; 0 or ST_PLATE_CHECK.
int CHECK1();
// Checks the mesh, the materials and the restraints and fixes MAXFRT; 0 or
// ST_PLATE_CHECK.
int CHECK2();

// ---- Elimination order of the frontal solver (frorder.cpp) ----

// The largest front (variables) of the mesh of p when the elements are added in the given order (each element once).
int front_of_order(const plate_data& p, const std::vector<int>& order);
// Chooses the order in which the frontal solver adds the elements (of the
// number order and sweeps of the plan, the first with the smallest largest
// front) into PLATE.front_order; returns its largest front.
int choose_front_order();

// ---- Flat-shell element pass and support springs (shelstf.cpp) ----

// Elasticity of material lmat: plate rigidities into DPLAT, plane stress
// (without thickness) into DMEMB.
void DMATMP(int lmat);
void DMATM(int lmat);
// Strain matrices BPLAT, BMEMB of the current point, and DBP, DBM = D B.
void BMATP();
void BMATM();
void DBMATP();
void DBMATM();
// The one-dimensional shape functions of side m (1 to 4) of the element in
// ELXY at local coordinate r along the side: n[0], n[1] of its first and
// second corner, n[2] of its middle node (0 for 4-node elements). Returns
// the side's length per unit of r there.
double side_shape(plate_data& p, int m, double r, int nnode, double (&n)[3]);
// The element pass: every element matrix into ELSTF, minus the internal and
// support-spring forces into ELFOR (cleared by the caller), the element
// stress records into ELSREC and the element stress file. 0, or
// ST_PLATE_JACOBIAN.
int SHELSTF();

// ---- Pile springs (pilesprings.cpp) ----

// The pile points of one element pass: head forces and tangent from the pile
// solution PLATE.PILES at every pile point in an element (pile point k is the
// head of pile group k), on worker threads, one point per task, into
// PPOINT. Sets PNOCLS when a lateral pile solution did not close, PNOFIN
// to the first point whose forces or tangent are not finite. 0,
// ST_PLATE_NO_PILES (no pile solution to call) or ST_PLATE_PILE (a pile
// status that is not 0, first in point order, message in the listing).
int pile_point_pass();
// The pile springs of element e into ESTIF and ELFOR from PPOINT. 0.
int pile_springs(int e);
// True when the point of the last QSHAPE call is a local node's position
// (one shape function 1, the others 0, to 1.0E-10).
bool point_at_node(const plate_data& p);
// A spring of tangent sign * k (plate freedoms) at the point of the last
// QSHAPE call into the element matrix ESTIF: the block N_a N_b sign k for
// every pair of local nodes a, b; at a node's position the node's own block
// N_a sign k (entries below 1.0E-30 add nothing).
void point_spring(plate_data& p, double sign, const double (&k)[6][6]);
// A vector of the six plate freedoms of a point (u, v, w, then the three
// rotation freedoms) in the axes of the pile group model (X vertical, Y, Z,
// then the rotations about them); forces and displacements alike.
void plate_to_pile_axes(const double (&up)[6], double (&ug)[6]);
// The pile-head forces at ASDIS in the plate listing (accepted steps); a
// failed pile solution or forces that are not finite give ST_PLATE_PILE.
int pile_force_table();
// The final pile pass at the displacements asdis of the last accepted step.
void PILEFIN(const farray<double, 1>& asdis);

// ---- Frontal solver (frsolv.cpp) ----

// Solves the assembled element matrices and vectors for the iteration's
// increment DSDIS, with the restraints: code 1 prescribes the increment that
// brings the freedom to tfact times its value from the total ASDIS + TSDIS
// reached (RNODE then holds its reaction), code 2 is solved free with RNODE
// the value times the solution. 0, or ST_PLATE_PIVOT after the message in the
// listing when a free variable meets a zero pivot (at most 1.0E-12 of the
// diagonal of its own assembled equation) or one that is not a number, or
// ST_STOPPED when the cancel file, polled during the elimination, asks for a
// stop (nothing written; the caller tells it).
int FRSOLV(double tfact);
// Brings the front equation, element stress and resolution load files back
// to their start (the next write rewrites them).
void rewind_plate_scratch();

// ---- Load vector and vector routines (ploadv.cpp) ----

// Copies x and y of the nodes of element e into ELXY.
void element_xy(int e);
// Load factor of the pseudo-time tcur: (tcur - TINI) / (TEND - TINI), 1 when
// TEND equals TINI.
double plate_load_factor(double tcur);
// Adds the nodal, distributed, concentrated and edge loads at the pseudo-time
// tcur into ELFOR. 0, or ST_PLATE_JACOBIAN.
int PLOADV(double tcur);
// Norms of the translations (components 1 to 3 of every node) and of the
// rotations (4 to 6) of a nodal vector of n values.
void NORMNOD(const farray<double, 1>& v, double& tnorm, double& rnorm, int n);
void VADD(farray<double, 1>& a, const farray<double, 1>& b, int n);
void VFILL(farray<double, 1>& a, int n, double x);
// Adds the element vectors e into the nodal vector v.
void ASSEMV(const farray<double, 1>& e, farray<double, 1>& v);

// ---- Step output (stepout.cpp) ----

// Displacements and reactions of the accepted step ISTEP at TCUR into the
// plate listing file.
void DISOUT(const farray<double, 1>& asdis, const farray<double, 1>& rnode);
// Stress resultants of the accepted step: Gauss-point table and extremes in
// the listing, the step's block in the step data file. 0 or ST_PLATE_FILE.
int STROUT();

// ---- Pseudo-time stepping (stepping.cpp) ----

// Refuses a time line that could never end (DT or DTMIN not positive, TEND
// not after TINI, a value not finite or beyond 1.0E6 in size, more than
// 1.0E5 steps of DT or of DTMIN from TINI to TEND): messages in the
// listing, the progress file and on the standard error stream,
// ST_PLATE_TIME. 0 otherwise. Called when the time line is read, and again
// by the stepping for a model set up without its file.
int check_plate_time();
// The pseudo-time stepping with Newton iterations, halving and landing on
// TEND, with the step output of every accepted step; the cancel file is
// polled at every step and iteration and within every solution. 0 when it
// reached TEND; ST_PLATE_PARTIAL when it ended short of TEND after accepted
// steps (TCONV the time of the last), ST_PLATE_NO_STEP when it ended before
// any step was accepted (ST_PLATE_PIVOT when the last attempt failed on a
// zero pivot, or the unloaded plate is a mechanism), ST_STOPPED on a stop
// asked for, ST_WRITE_LOST after a lost write, otherwise the fatal status
// met.
int plate_stepping();

// ---- Plate analysis driver (platefe.cpp) ----

// One plate analysis from the plate file list "kslab.dat" to its closed
// files. Writes the status-file line of the plate analysis ("    1 ANALYSIS
// COMPLETED", the partial solution "    2 SOLUTION AT ..." or the failure
// code) and, when the analysis did not reach its end, a warning in the
// output results file. 0, ST_PLATE_PARTIAL, ST_STOPPED (no line, no
// warning), or the failure status.
int PLATEFE();
// The status-file line of a plate analysis that ended with status st and,
// when st is not 0, the warning in the output results file (nothing for
// ST_STOPPED). listed: whether the analysis opened (and so wrote) its plate
// listing file, which the warning then names; else it points to the runtime
// log, where the refusal is told.
void plate_report_status(int st, bool listed = true);

// ---- Plate-cap branch and model generator (capplate.cpp, plategen.cpp) ----

// The five plate file names, FNPDAT and FNPKEY, and the plate file list.
int SLABNAM(std::string& fnpdat, std::string& fnpkey);
// The plate data file and the plate keyword file of the rectangular cap for
// the cap loads P (forces, then moments, at the cap origin, X vertical).
int PLATEGEN(const double (&P)[6]);
// The plate-cap branch: generation (NPLATE 2) or plate analysis.
int CAPPLATE(const double (&P)[6]);

// ---- Plate data file input (inputp.cpp) ----

// Reads the rest of the plate data file (after the time line) into the work
// arrays with its echo in the plate listing file, checks it and locates its
// point items. 0, ST_PLATE_DATA (a record that cannot be read, a number out
// of its range) or ST_PLATE_CHECK.
int INPUTP();

}  // namespace karvo
