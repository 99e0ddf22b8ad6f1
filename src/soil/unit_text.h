// Unit labels as text pieces for the report lines of the soil curves.
#pragma once

#include <string>

#include "model/farray.h"

namespace karvo {

// The whole fixed-length label, blanks included (an An item of its length).
template <int N>
std::string utext(const ftext<N>& t) {
  return std::string(t.c, std::size_t(N));
}

}  // namespace karvo
