// Plate model of the pile cap: its one data area.
//
// The control values of the plate data file, the sizes fixed for the
// flat-shell element, the title, the work arrays that hold the mesh, the
// supports, the loads, the pile points and the solution, the element geometry
// work tables, the Gauss rule, the counters of the data checks, and the plate
// files with their channels. Shared by the routines of the plate model and by
// nothing else; used on the caller's thread only (the plate model is never
// run inside a parallel loop).
//
// Every work array is one-dimensional and 1-based; where it holds m values
// per item, item k occupies entries (k - 1) m + 1 to k m. The arrays exist
// only during one plate analysis (obtain_plate_arrays / release_plate_arrays);
// their lengths follow from the control values, and a count of 0 or less
// gives an empty array.
#pragma once

#include <string>
#include <vector>

#include "model/farray.h"

namespace karvo {

// Channels of the plate files: each file has its own, used by no other file.
// Limits of the plate model, one set for the reader of the input data
// file's plate cap record, the generator and the plate analysis.
// Largest count of the plate data file's control line (nodes, supports,
// loads, pile points): beyond it the plate model is refused as malformed
// before any array is obtained.
inline constexpr int MAX_PLATE_COUNT = 100000;
// Largest number of elements (each keeps a matrix of up to 54 x 54 values).
inline constexpr int MAX_PLATE_ELEMENTS = 20000;
// Largest number of plate elements along the cap length or width of the
// mesh the plate cap generator builds.
inline constexpr int MAX_PLATE_DIVISIONS = 1000;

// Nodes of the generated mesh of nx by ny eight-node elements: 2 nx + 1 on
// each of the ny + 1 element edges across, nx + 1 on each of the ny rows of
// mid-side nodes between them.
inline long long generated_plate_nodes(int nx, int ny) {
  return (2LL * nx + 1) * (ny + 1LL) + static_cast<long long>(ny) * (nx + 1LL);
}
// Whether the plate analysis can take the generated mesh of nx by ny
// elements (each count within 1 to MAX_PLATE_DIVISIONS, at most
// MAX_PLATE_ELEMENTS elements and MAX_PLATE_COUNT nodes).
inline bool generated_plate_fits(int nx, int ny) {
  return nx >= 1 && ny >= 1 && nx <= MAX_PLATE_DIVISIONS && ny <= MAX_PLATE_DIVISIONS &&
         static_cast<long long>(nx) * ny <= MAX_PLATE_ELEMENTS && generated_plate_nodes(nx, ny) <= MAX_PLATE_COUNT;
}

inline constexpr int LUKSLB = 80;  // "Names.dat" read again, then "kslab.dat" written (branch)
inline constexpr int LUKSLR = 81;  // "kslab.dat" read back (driver)
inline constexpr int LUPDAT = 82;  // plate data file (read)
inline constexpr int LUPLST = 83;  // plate listing file
inline constexpr int LUSTEP = 84;  // step data file
inline constexpr int LUPLOG = 85;  // plate progress file
inline constexpr int LUSTRS = 86;  // element stress file "fort3" (unformatted)
inline constexpr int LURESL = 87;  // resolution load file "fort4" (unformatted)
inline constexpr int LUFRNT = 88;  // front equation file "fort2" (unformatted)
inline constexpr int LUPTRC = 89;  // plate trace file
inline constexpr int LUGDAT = 90;  // plate data file written by the model generator
inline constexpr int LUGKEY = 91;  // plate keyword file written by the model generator

// The plate file set: five names, always in this order, which is also the
// order of the records of the plate file list "kslab.dat".
enum plate_file : int {
  PF_KEYWORD = 0,   // plate keyword file (written by the generator, read by the host)
  PF_DATA = 1,      // plate data file
  PF_LISTING = 2,   // plate listing file
  PF_STEP = 3,      // step data file
  PF_PROGRESS = 4,  // plate progress file
};
inline constexpr int PLATE_FILES = 5;
inline constexpr int PLATE_NAME_LEN = 75;  // a record of "kslab.dat"

struct plate_file_set {
  std::string name[PLATE_FILES];  // trailing blanks removed
};

// Fixed sizes of the element work tables.
inline constexpr int MXNODE = 9;   // nodes of the largest element
inline constexpr int MXEVAB = 54;  // variables of the largest element
inline constexpr int MXGAUS = 3;   // Gauss points per direction
inline constexpr int NCHECK = 26;  // error counters of the data checks
// Values of one element stress record: STRMP (5 x 27 x 9), STRMM (3 x 18 x 9),
// GPTXY (2 x 9).
inline constexpr int STRREC = 5 * 27 * 9 + 3 * 18 * 9 + 2 * 9;

// The single-pile solution as the pile springs of the plate model see it:
// for pile group g and a head displacement u (three displacements, then
// three rotations, in the axes of the three-dimensional model, X vertical)
// the head forces F that the pile exerts on the cap and their tangent
// K(i, j) = dF_i / du_j. Each call may set the run status word (a failed
// pile solution) and sets no_closure when a lateral solution did not close.
struct plate_pile_service {
  virtual ~plate_pile_service() = default;
  virtual void forces(int g, const double (&u)[6], double (&F)[6], int& status, bool& no_closure) = 0;
  virtual void tangent(int g, const double (&u)[6], double (&K)[6][6], int& status, bool& no_closure) = 0;
  // Called on the main thread before the pile points of one pass are
  // evaluated (forces and tangent may then run on worker threads, one pile
  // point per call at a time).
  virtual void begin_pass() {}
};

// One pile point of the latest pile pass: the plate and head displacements,
// the head forces and tangent in the pile group's axes, and what the pile
// solution reported. used: the point lies in an element.
struct plate_pile_point {
  double up[6] = {}, ug[6] = {}, fg[6] = {}, kg[6][6] = {};
  int status = 0;
  bool no_closure = false;
  bool used = false;
};

struct plate_data {
  // Control values, from the control line of the plate data file (driver).
  int NPOIN = 0;   // nodes
  int NELEM = 0;   // elements
  int NMATS = 0;   // materials
  int NNODE = 0;   // nodes per element (4, 8 or 9 have shape functions)
  int NGAUS = 0;   // Gauss points per direction
  int NVFIX = 0;   // restrained nodes
  int NNLOD = 0;   // nodal loads
  int NNSTI = 0;   // nodal stiffnesses
  int NDLOD = 0;   // distributed loads
  int NDSTI = 0;   // distributed stiffnesses
  int NCLOD = 0;   // concentrated loads
  int NCSTI = 0;   // concentrated stiffnesses
  int NELOD = 0;   // edge loads
  int NESTI = 0;   // edge stiffnesses
  int NCTSTI = 0;  // concentrated total stiffnesses, that is pile points
  int KPILE = 0;   // > 0: the pile springs are active
  // Time line (driver); TOL is replaced by 1.0E-4 before the stepping.
  double DT = 0.0, TINI = 0.0, TEND = 0.0, DTMIN = 0.0;
  int MAXITER = 0;
  double TOL = 0.0;
  // Stepping state (plate_stepping): pseudo-time at the end of the step being
  // solved, the current increment, the number of that step (1 for the first)
  // and the iterations of its current attempt; TCONV is the pseudo-time of
  // the last accepted step (TINI before the first).
  double TCUR = 0.0, DTCUR = 0.0, TCONV = 0.0;
  int ISTEP = 0, ITER = 0;
  // Pile springs: the pile solution they call (nullptr: none available), and
  // what the latest element pass met: a lateral pile solution that did not
  // close (the iteration then fails), the first pile point whose head forces
  // or tangent were not finite (0: none; the iteration then fails too) and
  // the pile status word.
  plate_pile_service* PILES = nullptr;
  bool PNOCLS = false;
  int PNOFIN = 0;
  int PSTAT = 0;
  std::vector<plate_pile_point> PPOINT;  // (k - 1) pile point k of the latest pass
  // Sizes fixed by the driver (never read from the file).
  int NDOFN = 0;   // 6 freedoms per node: u, v, w, theta1, theta2, thetaz
  int NDIME = 0;   // 2 coordinates per node
  int NSTRE = 0;   // 8 stress resultants per point
  int NTYPE = 0;   // 0 problem type
  int NPROP = 0;   // 3 properties per material
  int NCASE = 0;   // 1 load case
  int KSOLMD = 0;  // resolution flag of the frontal solver (NCASE, before the stepping)
  int NEVAB = 0;   // 6 NNODE variables per element
  // Sub-sizes of the flat-shell element: membrane (2 freedoms, 3 stresses,
  // 2 NNODE variables), plate bending (3 freedoms, 5 stresses, 3 NNODE
  // variables) and the one rotation about the normal.
  int NDOFM = 0, NSTRM = 0, NEVABM = 0;
  int NDOFP = 0, NSTRP = 0, NEVABP = 0;
  int NDOFZ = 0;

  ftext<72> PTITLE;  // title: twelve fields of 6 characters

  // Work arrays (driver; lengths as named).
  farray<double, 1> XPOIN;   // NDIME NPOIN: x, y of each node (INPUTP)
  farray<double, 1> VMATS;   // NPROP NMATS: Young's modulus, Poisson's ratio, thickness
  farray<int, 1> IVFIX;      // NVFIX: restrained node
  farray<int, 1> KVFIX;      // NDOFN NVFIX: restraint codes
  farray<double, 1> VVFIX;   // NDOFN NVFIX: prescribed values
  farray<int, 1> INLOD;      // NNLOD: node of each nodal load
  farray<double, 1> VNLOD;   // NDOFN NNLOD
  farray<int, 1> INSTI;      // NNSTI: node of each nodal stiffness
  farray<double, 1> VNSTI;   // NDOFN NNSTI
  farray<int, 1> IDLOD;      // NDLOD: element of each distributed load
  farray<double, 1> VDLOD;   // NDOFN NDLOD, per unit area
  farray<int, 1> IDSTI;      // NDSTI: element of each distributed stiffness
  farray<double, 1> VDSTI;   // NDOFN NDSTI
  farray<int, 1> ICLOD;      // NCLOD: element holding each concentrated load (0 none)
  farray<double, 1> XCLOD;   // NDIME NCLOD: x, y as read; s, t once located
  farray<double, 1> VCLOD;   // NDOFN NCLOD
  farray<int, 1> ICSTI;      // NCSTI: element holding each concentrated stiffness
  farray<double, 1> XCSTI;   // NDIME NCSTI, as XCLOD
  farray<double, 1> VCSTI;   // NDOFN NCSTI
  farray<int, 1> ICTSTI;     // NCTSTI: element holding each pile point
  farray<double, 1> XCTSTI;  // NDIME NCTSTI, as XCLOD
  farray<int, 1> IELOD;      // 3 NELOD: element, side, freedom of each edge load
  farray<double, 1> VELOD;   // 3 NELOD
  farray<int, 1> IESTI;      // 3 NESTI: element, side, freedom of each edge stiffness
  farray<double, 1> VESTI;   // 3 NESTI
  farray<int, 1> IELNOD;     // NNODE NELEM: node numbers of each element
  farray<int, 1> IELMAT;     // NELEM: material of each element
  farray<int, 1> NODLAB;     // NPOIN: label of each node
  farray<int, 1> ELMLAB;     // NELEM: label of each element
  farray<double, 1> ASDIS;   // NDOFN NPOIN: displacements of the accepted steps
  farray<double, 1> TSDIS;   // NDOFN NPOIN: increment of the current step
  farray<double, 1> DSDIS;   // NDOFN NPOIN: increment of the current iteration
  farray<double, 1> ELFOR;   // NEVAB NELEM: element vectors
  farray<double, 1> ELSTF;   // NEVAB NEVAB NELEM: element matrices
  farray<double, 1> RNODE;   // NDOFN NPOIN: nodal residual, then reactions
  farray<double, 1> SPRFOR;  // NDOFN NPOIN: forces of the support springs on each node, k U
                             // summed over the springs (SHELSTF, latest pass; read by the
                             // stepping's balance test)
  farray<double, 1> STNOD;   // NSTRE NPOIN: stress output work space
  farray<double, 1> CTNOD;   // NPOIN: stress output work space
  farray<double, 1> ELSREC;  // STRREC NELEM: the element stress records of the latest pass

  // Element geometry work tables (QSHAPE, JACOB2; callers fill ELXY).
  ftable<double, 2> ELXY{"ELXY", std::pair{1, 3}, std::pair{1, MXNODE}};
  ftable<double, 1> SHPVAL{"SHPVAL", std::pair{1, MXNODE}};
  ftable<double, 2> SHPDER{"SHPDER", std::pair{1, 2}, std::pair{1, MXNODE}};
  ftable<double, 2> SHPDXY{"SHPDXY", std::pair{1, 2}, std::pair{1, MXNODE}};
  ftable<double, 2> GPTXY{"GPTXY", std::pair{1, 2}, std::pair{1, MXGAUS * MXGAUS}};
  // Element pass (SHELSTF): elasticity matrices of the current material,
  // strain matrices and stresses per displacement at the current point, the
  // element matrices, and the stresses per displacement at every Gauss point
  // kept for the element stress record (indexed point, variable, component,
  // so that the component runs fastest in storage).
  ftable<double, 2> DMEMB{"DMEMB", std::pair{1, 3}, std::pair{1, 3}};
  ftable<double, 2> DPLAT{"DPLAT", std::pair{1, 5}, std::pair{1, 5}};
  ftable<double, 2> BMEMB{"BMEMB", std::pair{1, 3}, std::pair{1, 2 * MXNODE}};
  ftable<double, 2> BPLAT{"BPLAT", std::pair{1, 5}, std::pair{1, 3 * MXNODE}};
  ftable<double, 2> DBM{"DBM", std::pair{1, 3}, std::pair{1, 2 * MXNODE}};
  ftable<double, 2> DBP{"DBP", std::pair{1, 5}, std::pair{1, 3 * MXNODE}};
  ftable<double, 3> STRMP{"STRMP", std::pair{1, MXGAUS * MXGAUS}, std::pair{1, 3 * MXNODE}, std::pair{1, 5}};
  ftable<double, 3> STRMM{"STRMM", std::pair{1, MXGAUS * MXGAUS}, std::pair{1, 2 * MXNODE}, std::pair{1, 3}};
  ftable<double, 2> ESTIF{"ESTIF", std::pair{1, MXEVAB}, std::pair{1, MXEVAB}};         // Ke
  ftable<double, 2> ESTIFM{"ESTIFM", std::pair{1, 2 * MXNODE}, std::pair{1, 2 * MXNODE}};  // Km
  ftable<double, 2> ESTIFP{"ESTIFP", std::pair{1, 3 * MXNODE}, std::pair{1, 3 * MXNODE}};  // Kb
  // Gauss rule (GAUSPW).
  ftable<double, 1> GAUSPT{"GAUSPT", std::pair{1, MXGAUS}};
  ftable<double, 1> GAUSWT{"GAUSWT", std::pair{1, MXGAUS}};

  // Data checks: error counters 1 to 24 (CHECK1 1 to 12, CHECK2 13 to 24),
  // and 25 for more pile points than pile groups; the front size.
  ftable<int, 1> NERROR{"NERROR", std::pair{1, NCHECK}};
  int MAXFRT = 0;
  // The NELEM element numbers in the order in which the frontal solver adds
  // them (the mesh check chooses it); empty before the mesh check.
  std::vector<int> front_order;
  // Blocks of the equations the frontal solver eliminates (FRSOLV), kept
  // from one solution to the next; released with the work arrays.
  std::vector<std::vector<double>> front_store;

  // Plate files: names of the current analysis (plate file list) and the
  // names the plate-cap branch hands to the model generator.
  plate_file_set PFILES;
  std::string FNPDAT, FNPKEY;

  // Restores the load-time state: control values zero, arrays released, work
  // tables zero.
  void reset();
  // Sets the control values, the time line and the fixed sizes to zero.
  void clear_controls();
};

extern plate_data PLATE;

// Fixes the sizes of the flat-shell element (NDOFN ... NEVAB and the sub-sizes)
// from NNODE.
void fix_plate_sizes();
// Obtains every work array with its length from the control values, zeroed.
// Returns false when one cannot be had; those obtained are then released.
bool obtain_plate_arrays();
// Releases every work array.
void release_plate_arrays();

}  // namespace karvo
