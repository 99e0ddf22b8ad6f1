// Node arrays of the p-y evaluation: 1-based views on the caller's storage.
#include <cstdio>
#include <cstdlib>

#include "soil/soil.h"

namespace karvo {

double& node_view::operator()(int i) const {
#ifdef KARVO_BOUNDS_CHECK
  if (!base || i < 1 || i > n) {
    std::fprintf(stderr, "node array: index %d outside 1..%d\n", i, n);
    std::abort();
  }
#endif
  return base[i - 1];
}

}  // namespace karvo
