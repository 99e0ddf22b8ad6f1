// Exported entry of the library.
#include "karvo.h"
#include "runctl/runctl.h"

// Starts the run only if both guards match, else returns 2 or 1.
extern "C" KARVO_EXPORT int32_t KARVO_CALL IKARVO(int32_t guard1, int32_t guard2) {
  if (guard1 != KARVO_GUARD1) return 2;
  if (guard2 != KARVO_GUARD2) return 1;
  // Stays 0 unless ANLDRV changes it.
  int istat = 0;
  karvo::ANLDRV(istat);
  return istat;
}
