// Flat-shell element pass of the plate model.
//
// The shell is the node-by-node superposition of three uncoupled parts: a
// membrane in plane stress (u, v), a Mindlin plate with bending and
// transverse shear (w, theta1, theta2; shear factor 5/6), and a diagonal
// stiffness of the in-plane rotation thetaz (the drilling freedom). One
// NGAUS x NGAUS product rule integrates all of them. The element is linear
// elastic; the pass forms every element matrix, the element vectors as minus
// the internal and support-spring forces, and the element stress records.
#include <cmath>

#include "model/platedata.h"
#include "model/status.h"
#include "platecap/platecap.h"
#include "runctl/channels.h"

namespace karvo {

// side_shape: the one-dimensional functions of side m (1 to 4) of the
// element in ELXY at the local coordinate r along it (-1 at its first
// corner): n[0], n[1] of its corners and, for more than 4 nodes, n[2] of its
// middle node. Returns the side's length per unit of r at that point.
double side_shape(plate_data& p, int m, double r, int nnode, double (&n)[3]) {
  const int nf = nnode > 4 ? 8 : 4;
  QSHAPE(r, -1.0, nf);  // side 1-2 of the parent element: nodes 1, 2, 5
  n[0] = p.SHPVAL(1);
  n[1] = p.SHPVAL(2);
  n[2] = nf == 8 ? p.SHPVAL(5) : 0.0;
  const double dn[3] = {p.SHPDER(1, 1), p.SHPDER(1, 2), nf == 8 ? p.SHPDER(1, 5) : 0.0};
  const int node[3] = {m, m % 4 + 1, m + 4};
  double dx = 0.0, dy = 0.0;
  for (int c = 0; c < (nf == 8 ? 3 : 2); ++c) {
    dx += dn[c] * p.ELXY(1, node[c]);
    dy += dn[c] * p.ELXY(2, node[c]);
  }
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

constexpr double SHEAR_DIVISOR = 2.4;  // E t / (2.4 (1 + nu)) = G t 5/6
constexpr double TINY = 1.0E-30;       // smaller spring or load values add nothing

// The global variable of element variable r of element e.
int gvar(const plate_data& p, int e, int r) {
  const int a = (r - 1) / p.NDOFN + 1, f = (r - 1) % p.NDOFN + 1;
  return (p.IELNOD((e - 1) * p.NNODE + a) - 1) * p.NDOFN + f;
}

// Current displacement of element variable r of element e: ASDIS + TSDIS.
double udisp(const plate_data& p, int e, int r) {
  const int v = gvar(p, e, r);
  return p.ASDIS(v) + p.TSDIS(v);
}

// Adds the force f of a support spring on element variable r of element e:
// from the element vector, and to the springs' nodal forces SPRFOR.
void spring_force(plate_data& p, int e, int r, double f) {
  p.ELFOR((e - 1) * p.NEVAB + r) -= f;
  p.SPRFOR(gvar(p, e, r)) += f;
}

// Adds the spring k on element variable r: to the diagonal of Ke, and its
// force k U (spring_force).
void spring(plate_data& p, int e, int r, double k) {
  p.ESTIF(r, r) += k;
  spring_force(p, e, r, udisp(p, e, r) * k);
}

int pvar(int a, int i) { return 6 * (a - 1) + i; }

// Restores the nodal-stiffness marks of the pass.
void clear_marks(plate_data& p) {
  for (int k = 1; k <= p.NNSTI; ++k)
    if (p.INSTI(k) < 0) p.INSTI(k) = -p.INSTI(k);
}

// Support springs of element e (nodal, distributed, concentrated, edge).
int support_springs(plate_data& p, int e) {
  const int nn = p.NNODE;
  // Nodal: once per pass, in the lowest-numbered element holding the node.
  for (int a = 1; a <= nn; ++a) {
    const int n = p.IELNOD((e - 1) * nn + a);
    for (int k = 1; k <= p.NNSTI; ++k) {
      if (p.INSTI(k) != n) continue;
      for (int i = 1; i <= 6; ++i) spring(p, e, pvar(a, i), p.VNSTI(6 * (k - 1) + i));
      p.INSTI(k) = -n;
    }
  }
  // Distributed, per unit area: the integral of each node's shape function.
  for (int k = 1; k <= p.NDSTI; ++k) {
    if (p.IDSTI(k) != e) continue;
    int igpt = 0;
    for (int i = 1; i <= p.NGAUS; ++i)
      for (int j = 1; j <= p.NGAUS; ++j) {
        QSHAPE(p.GAUSPT(i), p.GAUSPT(j), nn);
        double det = 0.0;
        if (const int st = JACOB2(e, det, ++igpt); st != ST_OK) return st;
        const double dv = det * p.GAUSWT(i) * p.GAUSWT(j);
        for (int a = 1; a <= nn; ++a)
          for (int f = 1; f <= 6; ++f) {
            const double v = p.VDSTI(6 * (k - 1) + f);
            if (std::fabs(v) >= TINY) spring(p, e, pvar(a, f), p.SHPVAL(a) * dv * v);
          }
      }
  }
  // Concentrated, at the located point: the spring acts on the displacement
  // interpolated there, u_f = sum_b N_b U_b,f, and its force -k u_f is
  // shared out to the nodes by N_a; its tangent couples the nodes by
  // N_a N_b k. At a node's position it is a spring on that node alone.
  for (int k = 1; k <= p.NCSTI; ++k) {
    if (p.ICSTI(k) != e) continue;
    QSHAPE(p.XCSTI(2 * k - 1), p.XCSTI(2 * k), nn);
    const bool at_node = point_at_node(p);
    double kc[6][6] = {};
    for (int f = 1; f <= 6; ++f) {
      const double v = p.VCSTI(6 * (k - 1) + f);
      if (std::fabs(v) < TINY) continue;
      kc[f - 1][f - 1] = v;
      double u = 0.0;
      if (!at_node)
        for (int b = 1; b <= nn; ++b) u += p.SHPVAL(b) * udisp(p, e, pvar(b, f));
      for (int a = 1; a <= nn; ++a)
        spring_force(p, e, pvar(a, f), p.SHPVAL(a) * v * (at_node ? udisp(p, e, pvar(a, f)) : u));
    }
    point_spring(p, 1.0, kc);
  }
  // Edge, per unit length along side m on freedom f.
  for (int k = 1; k <= p.NESTI; ++k) {
    if (p.IESTI(3 * k - 2) != e) continue;
    const int m = p.IESTI(3 * k - 1), f = p.IESTI(3 * k);
    const int side[3] = {m, m % 4 + 1, m + 4};  // first corner, second corner, middle
    const int ns = nn > 4 ? 3 : 2;
    for (int g = 1; g <= p.NGAUS; ++g) {
      double n[3], w = 0.0;
      const double len = side_shape(p, m, p.GAUSPT(g), nn, n);
      for (int c = 0; c < ns; ++c) w += n[c] * p.VESTI(3 * (k - 1) + c + 1);
      w *= p.GAUSWT(g) * len;
      for (int c = 0; c < ns; ++c) spring(p, e, pvar(side[c], f), n[c] * w);
    }
  }
  return ST_OK;
}

}  // namespace

// DMATMP: plate rigidities of material lmat into DPLAT (bending Db and its
// Poisson and twisting terms, transverse shear E t / (2.4 (1 + nu))).
void DMATMP(int lmat) {
  plate_data& p = PLATE;
  const double e = p.VMATS(3 * (lmat - 1) + 1), nu = p.VMATS(3 * (lmat - 1) + 2), t = p.VMATS(3 * (lmat - 1) + 3);
  p.DPLAT.zero();
  const double db = t * (e * t) * t / ((1.0 - nu * nu) * 12.0);
  p.DPLAT(1, 1) = p.DPLAT(2, 2) = db;
  p.DPLAT(1, 2) = p.DPLAT(2, 1) = db * nu;
  p.DPLAT(3, 3) = 0.5 * db * (1.0 - nu);
  p.DPLAT(4, 4) = p.DPLAT(5, 5) = e * t / ((nu + 1.0) * SHEAR_DIVISOR);
}

// DMATM: plane-stress elasticity of material lmat into DMEMB (no thickness).
void DMATM(int lmat) {
  plate_data& p = PLATE;
  const double e = p.VMATS(3 * (lmat - 1) + 1), nu = p.VMATS(3 * (lmat - 1) + 2);
  p.DMEMB.zero();
  const double dm = e / (1.0 - nu * nu);
  p.DMEMB(1, 1) = p.DMEMB(2, 2) = dm;
  p.DMEMB(1, 2) = p.DMEMB(2, 1) = dm * nu;
  p.DMEMB(3, 3) = (1.0 - nu) * 0.5 * dm;
}

// BMATM / BMATP: strain matrices of the current point from SHPVAL, SHPDXY.
void BMATM() {
  plate_data& p = PLATE;
  p.BMEMB.zero();
  for (int a = 1; a <= p.NNODE; ++a) {
    p.BMEMB(1, 2 * a - 1) = p.SHPDXY(1, a);
    p.BMEMB(3, 2 * a - 1) = p.SHPDXY(2, a);
    p.BMEMB(2, 2 * a) = p.SHPDXY(2, a);
    p.BMEMB(3, 2 * a) = p.SHPDXY(1, a);
  }
}
void BMATP() {
  plate_data& p = PLATE;
  p.BPLAT.zero();
  for (int a = 1; a <= p.NNODE; ++a) {
    const double n = p.SHPVAL(a), nx = p.SHPDXY(1, a), ny = p.SHPDXY(2, a);
    p.BPLAT(4, 3 * a - 2) = nx;
    p.BPLAT(5, 3 * a - 2) = ny;
    p.BPLAT(1, 3 * a - 1) = -nx;
    p.BPLAT(3, 3 * a - 1) = -ny;
    p.BPLAT(4, 3 * a - 1) = -n;
    p.BPLAT(2, 3 * a) = -ny;
    p.BPLAT(3, 3 * a) = -nx;
    p.BPLAT(5, 3 * a) = -n;
  }
}
// DBMATM / DBMATP: stresses per displacement, D B.
void DBMATM() {
  plate_data& p = PLATE;
  p.DBM.zero();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2 * p.NNODE; ++j)
      for (int k = 1; k <= 3; ++k) p.DBM(i, j) += p.DMEMB(i, k) * p.BMEMB(k, j);
}
void DBMATP() {
  plate_data& p = PLATE;
  p.DBP.zero();
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 3 * p.NNODE; ++j)
      for (int k = 1; k <= 5; ++k) p.DBP(i, j) += p.DPLAT(i, k) * p.BPLAT(k, j);
}

// SHELSTF: the element pass.
// Reads the mesh, materials, springs and the displacements ASDIS + TSDIS of
// PLATE; adds into ELFOR (cleared by the caller), overwrites ELSTF and
// SPRFOR (the support springs' nodal forces k U, for the balance test),
// writes ELSREC and one record per element to the element stress file. Returns 0,
// or ST_PLATE_JACOBIAN (after JACOB2's message) when an element has a
// determinant that is not positive; the nodal-stiffness marks are cleared
// either way.
//
// The drilling stiffness Kt = Ip G / t (Ip the polar moment of the element's
// area about its centre) is shared among the nodes in proportion to the
// integrals of N_a squared over the element: every share is positive and
// they sum to 1. A thickness of 0 takes 1 in the membrane and the drilling
// stiffness, as the bending and shear rigidities are then 0.
int SHELSTF() {
  plate_data& p = PLATE;
  const int nn = p.NNODE, nev = p.NEVAB;
  p.PNOCLS = false;
  p.PNOFIN = 0;
  p.PSTAT = 0;
  // The pile points first (the pile springs of step 9 take their values).
  if (const int st = pile_point_pass(); st != ST_OK) return st;
  p.SPRFOR.zero();
  for (int e = 1; e <= p.NELEM; ++e) {
    // Step 1: geometry and material.
    QSHAPE(0.0, 0.0, nn);
    element_xy(e);
    double xc = 0.0, yc = 0.0;
    for (int a = 1; a <= nn; ++a) {
      xc += p.SHPVAL(a) * p.ELXY(1, a);
      yc += p.SHPVAL(a) * p.ELXY(2, a);
    }
    const int m = p.IELMAT(e);
    const double young = p.VMATS(3 * (m - 1) + 1), nu = p.VMATS(3 * (m - 1) + 2);
    const double t = p.VMATS(3 * (m - 1) + 3), tm = t == 0.0 ? 1.0 : t;
    // Step 2.
    p.ESTIF.zero();
    p.ESTIFM.zero();
    p.ESTIFP.zero();
    DMATMP(m);
    DMATM(m);
    int igpt = 0;
    double ip = 0.0, lump[MXNODE] = {}, lsum = 0.0;
    // Step 3: integration loop.
    for (int i = 1; i <= p.NGAUS; ++i)
      for (int j = 1; j <= p.NGAUS; ++j) {
        ++igpt;
        QSHAPE(p.GAUSPT(i), p.GAUSPT(j), nn);
        double det = 0.0;
        if (const int st = JACOB2(e, det, igpt); st != ST_OK) {
          clear_marks(p);
          return st;
        }
        const double dv = det * p.GAUSWT(i) * p.GAUSWT(j);
        // Plate.
        BMATP();
        DBMATP();
        for (int c = 1; c <= 3 * nn; ++c)
          for (int r = 1; r <= c; ++r) {
            double s = 0.0;
            for (int k = 1; k <= 5; ++k) s += p.BPLAT(k, r) * dv * p.DBP(k, c);
            p.ESTIFP(r, c) += s;
          }
        for (int c = 1; c <= 3 * nn; ++c)
          for (int k = 1; k <= 5; ++k) p.STRMP(igpt, c, k) = p.DBP(k, c);
        // Membrane.
        const double dvm = tm * dv;
        BMATM();
        DBMATM();
        for (int c = 1; c <= 2 * nn; ++c)
          for (int r = 1; r <= c; ++r) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += p.BMEMB(k, r) * dvm * p.DBM(k, c);
            p.ESTIFM(r, c) += s;
          }
        for (int c = 1; c <= 2 * nn; ++c)
          for (int k = 1; k <= 3; ++k) p.STRMM(igpt, c, k) = p.DBM(k, c);
        // Drilling: polar moment, and the shares of the nodes.
        const double dx = p.GPTXY(1, igpt) - xc, dy = p.GPTXY(2, igpt) - yc;
        ip += dv * (dx * dx + dy * dy);
        for (int a = 1; a <= nn; ++a) {
          lump[a - 1] += p.SHPVAL(a) * p.SHPVAL(a) * dv;
          lsum += p.SHPVAL(a) * p.SHPVAL(a) * dv;
        }
      }
    // Step 4: symmetry.
    for (int c = 1; c <= 3 * nn; ++c)
      for (int r = 1; r < c; ++r) p.ESTIFP(c, r) = p.ESTIFP(r, c);
    for (int c = 1; c <= 2 * nn; ++c)
      for (int r = 1; r < c; ++r) p.ESTIFM(c, r) = p.ESTIFM(r, c);
    // Step 5: drilling stiffness.
    const double g = (young * 0.5) / (nu + 1.0);
    const double kt = ip * g / tm;
    // Step 6: assembly of Ke.
    for (int a = 1; a <= nn; ++a)
      for (int b = 1; b <= nn; ++b) {
        for (int r = 1; r <= 2; ++r)
          for (int c = 1; c <= 2; ++c) p.ESTIF(pvar(a, r), pvar(b, c)) = p.ESTIFM(2 * (a - 1) + r, 2 * (b - 1) + c);
        for (int r = 1; r <= 3; ++r)
          for (int c = 1; c <= 3; ++c)
            p.ESTIF(pvar(a, 2 + r), pvar(b, 2 + c)) = p.ESTIFP(3 * (a - 1) + r, 3 * (b - 1) + c);
      }
    for (int a = 1; a <= nn; ++a) p.ESTIF(6 * a, 6 * a) = lsum > 0.0 ? lump[a - 1] / lsum * kt : 0.0;
    // Step 7: internal force.
    for (int r = 1; r <= nev; ++r) {
      double s = 0.0;
      for (int q = 1; q <= nev; ++q) s += p.ESTIF(r, q) * udisp(p, e, q);
      p.ELFOR((e - 1) * nev + r) -= s;
    }
    // Step 8: support springs.
    if (const int st = support_springs(p, e); st != ST_OK) {
      clear_marks(p);
      return st;
    }
    // Step 9: the pile springs (when KPILE > 0 and NCTSTI > 0).
    if (const int st = pile_springs(e); st != ST_OK) {
      clear_marks(p);
      return st;
    }
    // Step 10: store Ke row by row.
    const long long base = static_cast<long long>(e - 1) * nev * nev;
    for (int r = 1; r <= nev; ++r)
      for (int c = 1; c <= nev; ++c) p.ELSTF(static_cast<int>(base + (r - 1) * nev + c)) = p.ESTIF(r, c);
    // Step 11: the element stress record.
    const int rec = (e - 1) * STRREC;
    int k = 0;
    for (std::size_t i = 0; i < p.STRMP.size(); ++i) p.ELSREC(rec + ++k) = p.STRMP.data()[i];
    for (std::size_t i = 0; i < p.STRMM.size(); ++i) p.ELSREC(rec + ++k) = p.STRMM.data()[i];
    for (int g9 = 1; g9 <= MXGAUS * MXGAUS; ++g9)
      for (int d = 1; d <= 2; ++d) p.ELSREC(rec + ++k) = p.GPTXY(d, g9);
    chan_record(LUSTRS, &p.ELSREC(rec + 1), sizeof(double) * STRREC);
  }
  clear_marks(p);
  return ST_OK;
}

}  // namespace karvo
