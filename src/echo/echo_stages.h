// Stages of the echo report and the model preparation, in the order in which
// ECHOINP runs them, and the helpers the stages share. Internal to the echo
// subsystem. Every stage runs once per run on the caller's thread.
#pragma once

#include <string>
#include <string_view>

#include "model/farray.h"

namespace karvo {

// Full double-precision pi that the preparation stores and uses.
inline constexpr double PREP_PI = 3.141592653589793;

// --- Stages -----------------------------------------------------------------
// Report header, Table B (pile cap options) and the effective cap width.
void echo_header();
void echo_cap_options();
void effective_cap_width();
// Table C: load cases, combinations and their load sets.
void echo_load_cases();
// Table D: NPILE, the per-group working arrays and the cap member NPILE+1.
void echo_pile_groups();
// Table E: property and section tables with the cap member; the lists, then
// the cross-section details and property tables, then the section rows.
void echo_pile_properties();
void echo_cross_section_details();
void echo_cross_section_tables();
void build_section_rows();
// Working soil profile and the cap member's ground distance; Table F with its
// estimates (istat from the estimated side friction and tip resistance).
void build_soil_profile();
void echo_soil_data(int& istat);
// p-y print list, Tables G, H, I with the generated curves.
void echo_curve_tables(int& istat);
// Working moment-curvature sets, Tables J, J1, J2.
void echo_moment_curvature();
// Table K: group reduction factors (istat from their estimate).
void echo_reduction_factors(int& istat);

// --- Checks that end the run with a fatal message (our status band) -------
// Counts and references the tables are indexed with.
void check_model_limits(int& istat);
// Pile types and the stiffnesses the pile solutions divide by.
void check_pile_sections(int& istat);
// Soil layers and axial (and torque) curves of the groups.
void check_soil_and_curves(int& istat);
// Pile lengths and the vertical node spacing of every group's pile.
void check_pile_lengths(int& istat);
// Heads below the soil top within reach of the imaginary nodes.
void check_pile_heads(int& istat);
// Pile tips within the soil profile where the soil is read there.
void check_pile_tips(int& istat);
// User p-y curves down to every node that uses them.
void check_user_curve_reach(int& istat);

// --- Line helpers of the echo file -------------------------------------------
// n empty lines.
void echo_blank(int n);
// One whole line exactly as given.
void echo_line(std::string_view s);
// Text of a fixed-length label.
template <int N>
std::string label(const ftext<N>& t) {
  return std::string(t.c, N);
}
// An A-field of width w: the first w characters of s, or s right-aligned
// after leading blanks when it is shorter (a 2-character label in A3 prints
// one blank and the label).
std::string a_right(std::string_view s, int w);
// Connection word of a head connection code ("PIN", "FIX", "RES"; the code
// itself for any other value).
std::string connection_word(int code);

}  // namespace karvo
