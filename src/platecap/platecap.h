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
// one name are refused: message on the runtime file, status ST_PLATE_NAMES.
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

// ---- Plate data file input (inputp.cpp) ----

// Reads the rest of the plate data file (after the time line) into the work
// arrays with its echo in the plate listing file, checks it and locates its
// point items. 0, ST_PLATE_DATA (a record that cannot be read, a number out
// of its range) or ST_PLATE_CHECK.
int INPUTP();

}  // namespace karvo
