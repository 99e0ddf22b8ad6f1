// Texts of the end of a cap's load path: what the warning of a step that
// failed at the iteration limit tells, by the path's stiffness parameter
// (the work per unit of load of its first step over that of its last) and
// the load fractions between which it ended; the warning of a step that ran
// away; the count of the verdict line at the limit; the limits' texts of
// the plane and the spatial model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/casestate.h"
#include "model/reportstate.h"
#include "pile/cap_path.h"

namespace karvo {
namespace {

class cap_messages_test : public ::testing::Test {
 protected:
  void SetUp() override {
    CASEST.reset();
    CASEST.MAXCAP = 100;
  }
  void TearDown() override { CASEST.reset(); }
  // A path measured from rest: a first step of stiffness 1 for P = 100 over
  // 0.1 of the load, then a last step moving the cap `soft` times as far.
  static cap_path path(double soft) {
    const double P[3] = {0.0, 100.0, 0.0};
    const double d1[3] = {0.0, 0.01, 0.0}, d2[3] = {0.0, 0.01 * soft, 0.0};
    cap_path p;
    cap_path_kept(p, 3, d1, 1.0, 0.1, 0.1, P, d1);
    cap_path_kept(p, 3, d2, 1.0, 0.1, 0.1, P, d2);
    p.t0 = 0.4375;
    p.t1 = 0.45;
    return p;
  }
  static std::string text(const std::vector<std::string>& t) {
    std::string s;
    for (const std::string& l : t) s += l + "\n";
    return s;
  }
};

// The warning of a swing unresolved at rest says the load is too small to
// move the cap beyond the difference length only where the whole cap
// stands within it; where the cap has moved far beyond (a vertical load
// with a lateral load a millionth of it), only the load across the swing
// is, and the cap's movement is given.
TEST_F(cap_messages_test, UnresolvedAtRestSaysWhatStandsWithinTheLength) {
  for (const bool steep : {true, false}) {
    SCOPED_TRACE(steep);
    const std::string at_rest = text(cap_unresolved_warning(1e-9, 0.5, 2e-9, steep, 3e-9, 1e-8));
    EXPECT_NE(at_rest.find("THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT; SMALLER STEPS CANNOT MEND IT"),
              std::string::npos)
        << at_rest;
    EXPECT_EQ(at_rest.find("WHILE THE CAP HAS MOVED"), std::string::npos) << at_rest;
    const std::string moved = text(cap_unresolved_warning(1e-9, 0.5, 2e-9, steep, 8.3333e-4, 1e-8));
    EXPECT_EQ(moved.find("THE LOAD IS TOO SMALL TO MOVE THE CAP BEYOND IT;"), std::string::npos) << moved;
    EXPECT_NE(moved.find("THE LOAD ACROSS THE SWING IS TOO SMALL TO MOVE THE CAP BEYOND IT THERE, WHILE THE CAP HAS MOVED"),
              std::string::npos)
        << moved;
    EXPECT_NE(moved.find("0.83333E-03"), std::string::npos) << moved;
  }
}

// The first line stays the limit's, with the limit as the case gives it; the
// lines after it tell the capacity where the path's stiffness fell to a
// tenth or less of its first step's, with its value and the fractions, and
// otherwise that more iterations or smaller steps may go on.
TEST_F(cap_messages_test, IterationLimitTellsCapacityOrMoreIterations) {
  const struct {
    double soft;     // the last step's movement over the first's
    bool capacity;   // the warning names the capacity
  } rows[] = {
      {1.0, false},    // a linear path: the parameter is 1 and not printed
      {3.0, false},    // a third: still stiff
      {10.0, true},    // a tenth: the capacity
      {30.0, true},
  };
  for (const auto& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 101;
    w.end = cap_end::limit;
    const std::vector<std::string> t = cap_failure_warning(w, path(r.soft), 20.0);
    const std::string s = text(t);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS");
    EXPECT_NE(s.find("BETWEEN LOAD FRACTIONS  0.4375 AND  0.4500"), std::string::npos) << s;
    EXPECT_EQ(s.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS") != std::string::npos, r.capacity) << s;
    EXPECT_EQ(s.find("MORE CAP ITERATIONS") != std::string::npos, !r.capacity) << s;
    if (r.capacity) {
      // the parameter by hand: the first step's work per load over the last's
      const std::size_t at = s.find("HAD FALLEN TO");
      ASSERT_NE(at, std::string::npos) << s;
      EXPECT_NEAR(std::atof(s.c_str() + at + 13), 1.0 / r.soft, 1e-6) << s;
      EXPECT_NE(s.find("MORE ITERATIONS OR SMALLER STEPS WILL NOT CARRY THE LOAD"), std::string::npos) << s;
    }
  }
  // A path gone soft on piles whose axial curves still carry more than the
  // failed step asks of them (a curve that creeps and rises again) has not
  // reached the capacity: the limit, and more iterations or a smaller
  // increment. Below twice what the step asks, the capacity.
  for (const auto& r : {std::pair{50.0, false}, std::pair{2.0, false}, std::pair{1.9, true}, std::pair{-1.0, true}}) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 101;
    w.end = cap_end::limit;
    cap_path p = path(30.0);
    p.spare = r.first;
    const std::string s = text(cap_failure_warning(w, p, 20.0));
    EXPECT_EQ(s.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS") != std::string::npos, r.second) << r.first;
    EXPECT_EQ(s.find("MORE CAP ITERATIONS") != std::string::npos, !r.second) << r.first;
  }
  // Piles whose axial curves cannot carry the failed step's load at all
  // (less than once what it asks): the capacity lies within the step however
  // stiff the path was, at the iteration limit and where cutting the
  // increment back found no descent; at once or more, on a stiff path, the
  // limit and more iterations.
  for (const cap_end end : {cap_end::limit, cap_end::no_descent}) {
    for (const auto& r : {std::pair{0.9, true}, std::pair{0.05, true}, std::pair{1.0, false}, std::pair{-1.0, false}}) {
      cap_newton w = cap_newton_start(3, 1.0);
      w.iter = 101;
      w.end = end;
      cap_path p = path(1.0);
      p.spare = r.first;
      const std::string s = text(cap_failure_warning(w, p, 20.0));
      EXPECT_EQ(s.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS  0.4375 AND  0.4500") != std::string::npos,
                r.second)
          << r.first << s;
      EXPECT_EQ(s.find("THE PILES CANNOT CARRY IT") != std::string::npos, r.second) << r.first << s;
      if (end == cap_end::limit) {
        EXPECT_EQ(s.find("MORE CAP ITERATIONS") != std::string::npos, !r.second) << r.first;
      }
    }
  }
  // No state reached: the fractions of the failed first step, no capacity
  // (nothing was measured).
  cap_newton w = cap_newton_start(3, 1.0);
  w.end = cap_end::limit;
  cap_path none;
  none.t0 = 0.0;
  none.t1 = 0.01;
  const std::string s = text(cap_failure_warning(w, none, 20.0));
  EXPECT_EQ(s.find("CAPACITY"), std::string::npos) << s;
  EXPECT_NE(s.find("MORE CAP ITERATIONS"), std::string::npos) << s;
}

// One row of piles done while the others have room is the group's
// capacity: its curve cannot carry its own share of the failed step, however
// much the other rows could (the plane pier under four times D + L + W, its
// outer row past its axial curves). And a limit the cap's tangent counts
// where the piles stand at the peaks of their axial curves is that
// capacity, not a buckling; below them, still the buckling.
TEST_F(cap_messages_test, ARowDoneOrPilesAtTheirPeaksAreTheGroupsCapacity) {
  const struct {
    const char* what;
    cap_end end;
    double spare, least, least_utilised, utilised;
    const char* says;  // nullptr: no capacity
  } rows[] = {
      {"a row done, the others with room", cap_end::no_descent, 5.0, 0.13, 0.9995, 0.6,
       "WHERE THE AXIAL CURVE OF PILE GROUP    3, TO THE HIGHEST FORCE AHEAD ON IT, CARRIES 0.13000E+00 TIMES ITS SHARE"},
      {"every row with room", cap_end::no_descent, 5.0, 2.5, 0.9995, 0.6, nullptr},
      // A large step asks more of a pile below its peak than its curve
      // carries; the others take it over.
      {"a row short of a large step, below its peak", cap_end::no_descent, 5.0, 0.64, 0.82, 0.6, nullptr},
      {"a row done at the iteration limit", cap_end::limit, 5.0, 0.5, 0.999, 0.6,
       "WHERE THE AXIAL CURVE OF PILE GROUP    3"},
      {"the sum short names the piles, not a row", cap_end::no_descent, 0.5, 0.1, 0.999, 0.6,
       "WHERE THE PILES' AXIAL CURVES, TO THE HIGHEST FORCES AHEAD ON THEM, CARRY 0.50000E+00"},
      {"a pivot at the peaks", cap_end::flipped, 3.0, 3.0, 0.999, 0.9971,
       "TURNS A PIVOT NEGATIVE WHERE THE PILES CARRY 0.99710E+00 OF THE HIGHEST FORCES AHEAD ON THEIR AXIAL"},
      {"a pivot below them: a buckling", cap_end::flipped, 3.0, 3.0, 0.9, 0.9, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = 16;
    w.end = r.end;
    cap_path p = path(1.0);
    p.spare = r.spare;
    p.spare_least = r.least;
    p.least_group = 3;
    p.least_utilised = r.least_utilised;
    p.utilised = r.utilised;
    const std::string s = text(cap_failure_warning(w, p, 20.0));
    EXPECT_EQ(s.find("THE GROUP'S CAPACITY: BETWEEN LOAD FRACTIONS  0.4375 AND  0.4500") != std::string::npos,
              r.says != nullptr)
        << s;
    if (r.says) {
      EXPECT_NE(s.find(r.says), std::string::npos) << s;
      EXPECT_NE(s.find("CHECK IT AGAINST THE AXIAL CAPACITY OF THE PILES"), std::string::npos) << s;
      EXPECT_EQ(s.find("A BUCKLING"), std::string::npos) << s;
    }
  }
}

// More cap iterations are advised only where the iterates were still
// closing: the second half of the iteration limit came at least half again
// nearer balance than the first. Iterates that wander about a load that no
// state near them carries (six pipes at their lateral limit, the same end
// with 100 and with 1000 iterations) are told as the group's capacity where
// the path had gone soft, across the piles where their axial curves have
// room, and otherwise without that advice.
TEST_F(cap_messages_test, MoreIterationsOnlyWhereTheIteratesWereClosing) {
  // the balance ratios of the step's evaluations, iteration by iteration
  auto iterate = [](const std::vector<double>& ratios) {
    cap_newton w = cap_newton_start(6, 1.0);
    for (std::size_t i = 0; i < ratios.size(); ++i) {
      w.iter = int(i) + 1;
      cap_newton_verify(w, ratios[i]);
    }
    w.end = cap_end::limit;
    return w;
  };
  std::vector<double> wander(101), close(101);
  for (int i = 0; i < 101; ++i) {
    wander[i] = 0.3 + 0.2 * ((i * 7) % 5);  // 0.3 to 1.1 and back, all along
    close[i] = 50.0 * std::pow(0.96, i);     // a slow linear closing
  }
  EXPECT_FALSE(cap_newton_closing(iterate(wander)));
  EXPECT_TRUE(cap_newton_closing(iterate(close)));
  EXPECT_TRUE(cap_newton_closing(iterate({5.0, 4.0})));  // the second half not reached: nothing known
  CASEST.MAXCAP = 8;  // four iterations a half tell nothing either
  EXPECT_TRUE(cap_newton_closing(iterate(std::vector<double>(wander.begin(), wander.begin() + 9))));
  CASEST.MAXCAP = 100;
  // sway: the last step moved the heads `growth` times as far per unit of
  // load as the first, the load doing `along` of its work along it.
  const struct {
    bool closing, soft;
    double spare;
    const char* says;      // in the warning
    const char* not_says;  // nor this
    double growth = 0.0, along = 1.0;
  } rows[] = {
      {true, true, 50.0, "MORE CAP ITERATIONS (VALUE 6", "CAPACITY"},  // a soft stretch, still closing
      {false, true, 50.0, "CHECK IT AGAINST THE LATERAL CAPACITY", "MORE CAP ITERATIONS (VALUE 6"},
      {false, true, 1.5, "CHECK IT AGAINST THE AXIAL CAPACITY", "LATERAL"},
      {false, false, 50.0, "MORE CAP ITERATIONS WILL NOT CARRY THE PATH FARTHER", "CAPACITY"},
      {true, false, 50.0, "MORE CAP ITERATIONS (VALUE 6", "HAD STOPPED CLOSING"},
      // A sway across the load: a limit of the path, on a stiff path and on
      // one gone soft whose axial curves have room; the axial capacity and
      // iterates still closing stay as they were, and so does a last step
      // along the load or one that grew less than tenfold.
      {false, false, 50.0, "THE PILE CAP SWAYS ACROSS THE LOAD", "MORE CAP ITERATIONS", 20.0, 0.01},
      {false, true, 50.0, "RAISE THE LIMIT", "CAPACITY", 20.0, 0.01},
      {false, true, 1.5, "CHECK IT AGAINST THE AXIAL CAPACITY", "SWAYS", 20.0, 0.01},
      {true, false, 50.0, "MORE CAP ITERATIONS (VALUE 6", "SWAYS", 20.0, 0.01},
      {false, false, 50.0, "MORE CAP ITERATIONS WILL NOT CARRY THE PATH FARTHER", "SWAYS", 20.0, 0.2},
      {false, false, 50.0, "MORE CAP ITERATIONS WILL NOT CARRY THE PATH FARTHER", "SWAYS", 9.0, 0.01},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.says) + " growth " + std::to_string(r.growth));
    const cap_newton w = iterate(r.closing ? close : wander);
    cap_path p = path(r.soft ? 30.0 : 1.0);
    p.spare = r.spare;
    if (r.growth > 0.0) {
      p.m_first = 0.5;
      p.m_last = 0.5 * r.growth;
      p.along_last = r.along;
    }
    const std::string s = text(cap_failure_warning(w, p, 20.0));
    EXPECT_NE(s.find(r.says), std::string::npos) << s;
    EXPECT_EQ(s.find(r.not_says), std::string::npos) << s;
    if (r.growth >= 10.0 && r.along < 0.1 && !r.closing && r.spare > 2.0) {
      // the figures measured, as written
      const std::size_t at = s.find("MOVED THE PILE HEADS");
      ASSERT_NE(at, std::string::npos) << s;
      EXPECT_NEAR(std::atof(s.c_str() + at + 20), r.growth, 1e-4 * r.growth) << s;
      const std::size_t did = s.find("WHERE THE LOAD DID");
      ASSERT_NE(did, std::string::npos) << s;
      EXPECT_NEAR(std::atof(s.c_str() + did + 18), r.along, 1e-6) << s;
    }
  }
}

// The fractions a limit lies between: four decimals, and more where four
// would print them alike (a smallest increment below 1e-4).
TEST_F(cap_messages_test, LoadFractionsPrintApart) {
  const struct {
    double t0, t1;
    const char* text;
  } rows[] = {
      {0.3, 0.4, "BETWEEN LOAD FRACTIONS  0.3000 AND  0.4000"},
      {0.66, 0.66001, "BETWEEN LOAD FRACTIONS  0.66000 AND  0.66001"},
      {0.5, 0.5000005, "BETWEEN LOAD FRACTIONS  0.5000000 AND  0.5000005"},
      {0.25, 0.25, "BETWEEN LOAD FRACTIONS  0.25000000 AND  0.25000000"},
  };
  for (const auto& r : rows) EXPECT_EQ(cap_fractions_between(r.t0, r.t1), r.text);
}

// A step that ran away: the warning names the bound its iterate passed (the
// translation bound is the longest pile, by the larger part of its bound)
// and the movement of the last step kept, as continuity measures it (the
// largest pile-head movement), never the iterate, which is no state of the
// cap.
TEST_F(cap_messages_test, RunAwayNamesTheBoundAndTheLastStepKept) {
  const struct {
    double tr, rot;        // the iterate's translation and rotation
    const char* bound;     // what the warning names
  } rows[] = {
      {1.4833e10, 1.7768e7, "THE BOUND OF ITS TRANSLATION, 0.40000E+01"},  // 3.7e9 pile lengths over 1.8e7 rad
      {0.5, 2.0, "THE BOUND OF ITS ROTATION, 0.10000E+01 RAD"},            // an eighth of a pile, two radians
  };
  for (const auto& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.end = cap_end::runaway;
    w.run_t = r.tr;
    w.run_r = r.rot;
    cap_path p;
    p.len = 0.046;  // translation plus the model length times the rotation: not told
    p.head_len = 0.012;
    const std::string s = text(cap_failure_warning(w, p, 4.0));
    EXPECT_EQ(s.rfind("PILE CAP RUNS AWAY: AN ITERATE OF THE STEP PASSED ", 0), 0u) << s;
    EXPECT_NE(s.find(r.bound), std::string::npos) << s;
    EXPECT_NE(s.find("THE LAST STEP KEPT MOVED THE PILE HEADS BY UP TO 0.12000E-01"), std::string::npos) << s;
    EXPECT_EQ(s.find("E+11"), std::string::npos) << s;
    EXPECT_EQ(s.find("E+08"), std::string::npos) << s;
  }
  // No step kept: no movement to tell.
  cap_newton w = cap_newton_start(3, 1.0);
  w.end = cap_end::runaway;
  w.run_t = 10.0;
  EXPECT_EQ(text(cap_failure_warning(w, cap_path(), 4.0)).find("LAST STEP KEPT"), std::string::npos);
}

// The verdict line of a step stopped at the limit counts the iterations the
// log shows: at most the limit and the one more that verifies an increment
// taken at it.
TEST_F(cap_messages_test, LimitLineCountsTheIterationsTheLogShows) {
  const struct {
    int iter;
    const char* says;
  } rows[] = {{13, "   13"}, {101, "  101"}, {102, "  101"}};
  for (const auto& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.iter = r.iter;
    w.end = cap_end::limit;
    EXPECT_EQ(cap_attempt_line(4, w, 0),
              std::string("     STEP     4 NOT ACCEPTED: NO CONVERGENCE OF THE PILE CAP IN") + r.says + " ITERATIONS");
  }
}

// The limits of the path: the second load fraction is followed by a comma,
// and the plane model (three freedoms), which has no torque curves, names
// only the axial curves.
TEST_F(cap_messages_test, LimitTextsOfBothModels) {
  for (int n : {3, 6}) {
    for (cap_end end : {cap_end::crossed, cap_end::flipped, cap_end::jump}) {
      cap_newton w = cap_newton_start(n, 1.0);
      w.end = end;
      cap_path p;
      p.t0 = 0.5;
      p.t1 = 0.5625;
      p.crossed = 2;
      p.moved_len = 0.3;
      p.probe_len = 0.31;
      const std::string s = text(cap_failure_warning(w, p, 20.0)) + cap_verdict_line(3, w, p, cap_accept::converged, 0.5);
      EXPECT_NE(s.find("BETWEEN LOAD FRACTIONS  0.5000 AND  0.5625,"), std::string::npos) << s;
      EXPECT_EQ(s.find("TORQUE") != std::string::npos, n == 6 && end == cap_end::crossed) << s;
    }
  }
}

// The summary report's reason of an end is its whole sentence, up to the
// state reported, whatever lines the warning wraps it over; the advice
// stands on its own line. A sentence cut at the warning's first line once
// read "... 2 PILE(S) PASS THE END OF THEIR".
TEST_F(cap_messages_test, SummaryReasonIsTheWholeSentence) {
  const std::string at = "THE LOAD PATH REACHES A LIMIT: BETWEEN LOAD FRACTIONS  0.5000 AND  0.5625,";
  const struct {
    cap_end end;
    double twice;  // the step twice as large that a jump was compared with (0: none)
    const char* reason;
    const char* advice;  // the start of the second line
  } rows[] = {
      {cap_end::crossed, 0.0,
       "    2 PILE(S) PASS THE END OF THEIR AXIAL CURVES, WHERE THEIR FORCE FALLS TO ZERO", "EXTEND THE CURVES"},
      {cap_end::flipped, 0.0,
       " THE PILE CAP'S TANGENT STIFFNESS TURNS A PIVOT NEGATIVE: A LIMIT OR A BIFURCATION POINT (A BUCKLING) OF "
       "THE PATH",
       "SMALLER STEPS WILL NOT CARRY"},
      {cap_end::jump, 0.0, " THE PILE CAP MOVES 0.30000E+00, BEYOND THE STEP'S REACH OF 0.10000E+00: A JUMP OF THE PATH",
       "A SMALLER SMALLEST INCREMENT"},
      {cap_end::jump, 0.31,
       " THE PILE CAP MOVES 0.30000E+00, AND THE STEP TWICE AS LARGE MOVED IT 0.31000E+00: THE MOVEMENT DOES NOT "
       "SHRINK WITH THE STEP, A JUMP OF THE PATH",
       "A SMALLER SMALLEST INCREMENT"},
      {cap_end::no_descent, 0.0, nullptr, "THE ITERATION STOPPED BEFORE ITS LIMIT: MORE CAP ITERATIONS WILL NOT"},
  };
  for (const auto& r : rows) {
    cap_newton w = cap_newton_start(3, 1.0);
    w.end = r.end;
    w.iter = 16;
    cap_path p;
    p.t0 = 0.5;
    p.t1 = 0.5625;
    p.ended = r.end;
    p.crossed = 2;
    p.moved_len = 0.3;
    p.moved_reach = 0.1;
    p.probe_len = 0.3;  // the jump's own movement, kept for a half step that was never compared
    p.twice_len = r.twice;
    FAILED_STEP.reset();
    cap_path_end_warning(w, p, 0, 20.0, true);
    ASSERT_EQ(FAILED_STEP.summary.size(), 2u);
    const std::string reason = FAILED_STEP.summary[0], advice = FAILED_STEP.summary[1];
    // (lengths without a unit: the model has none set here)
    const std::string expected = r.reason ? at + r.reason
                                          : "PILE CAP EQUILIBRIUM NOT FOUND: AT ITERATION   16 CUTTING THE INCREMENT "
                                            "BACK ALONG ITS LINE DID NOT REDUCE THE OUT-OF-BALANCE";
    EXPECT_EQ(reason, expected);
    EXPECT_EQ(advice.rfind(r.advice, 0), 0u) << advice;
    EXPECT_EQ(reason.find(';'), std::string::npos);
  }
  FAILED_STEP.reset();
}

// The path's stiffness in the warning of a determinant that changes sign:
// printed only where two steps of different work per unit of load were
// measured (one step kept gives 1 by construction), with what it means.
TEST_F(cap_messages_test, StiffnessParameterOnlyWhereItTellsSomething) {
  cap_newton w = cap_newton_start(6, 1.0);
  w.end = cap_end::flipped;
  cap_path one = path(1.0);
  one.w_last = one.w_first;  // one step kept
  EXPECT_EQ(text(cap_failure_warning(w, one, 20.0)).find("PATH'S STIFFNESS"), std::string::npos);
  const std::string s = text(cap_failure_warning(w, path(4.0), 20.0));
  const std::size_t at = s.find("STOOD AT");
  ASSERT_NE(at, std::string::npos) << s;
  EXPECT_NEAR(std::atof(s.c_str() + at + 8), 0.25, 1e-6) << s;
  EXPECT_NE(s.find("(1 AT REST; NEAR 0 AT A LIMIT POINT, NEAR 1 AT A BIFURCATION)"), std::string::npos) << s;
}

}  // namespace
}  // namespace karvo
