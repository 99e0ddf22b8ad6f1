// Report field writers: a report line is built field by field on its channel
// and ended by WREOL, which writes one blank and ends the line. BFREAL and
// BFBLNK build a line in memory. Every report number goes through these or
// through the format items they share (format_items.h).
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// The real x in exactly w columns, fixed or scientific by the report rule;
// nd significant digits after the first (see the rule in fieldwriters.cpp).
void WRREAL(int lu, int w, int nd, double x);
void WRINT(int lu, int w, int i);
void WRBLNK(int lu, int n);
void WRA10(int lu, std::string_view s);  // blank, 10 characters, blank
void WRA6(int lu, std::string_view s);   // blank, 6 characters, blank
void WRA1(int lu, std::string_view s);
void WRA2(int lu, std::string_view s);
void WRA3(int lu, std::string_view s);
void WRTRIM(int lu, std::string_view s);  // s without its trailing blanks
void WREOL(int lu);                       // one blank, then the end of the line

// Memory-line variants: the field goes to columns p+1..p+w of line (which
// grows as needed) and p grows by w.
void BFREAL(std::string& line, int w, int nd, double x, int& p);
void BFBLNK(std::string& line, int n, int& p);

// The text of a real field by the report rule; lower_exp is the exponent of
// the single-precision lower bound 10**(lower_exp - nd): 1 for WRREAL, 3 for BFREAL.
std::string real_field(int w, int nd, double x, int lower_exp = 1);

// Free-format line: one blank followed by the items.
void WRLIST(int lu, std::initializer_list<std::string_view> items);

}  // namespace karvo
