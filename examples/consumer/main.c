/* Calls the engine's entry as a host does. With a wrong first or second
 * guard value the entry must refuse at once (2, 1); given a run directory
 * holding Names.dat and the input, it runs the analysis there. */
#include <stdio.h>
#include <unistd.h>

#include <karvo.h>

int main(int argc, char** argv) {
  if (IKARVO(0, KARVO_GUARD2) != 2 || IKARVO(KARVO_GUARD1, 0) != 1) {
    fprintf(stderr, "karvo_consumer: the entry did not refuse wrong guard values\n");
    return 1;
  }
  if (argc < 2) {
    printf("karvo_consumer: engine linked, guard values checked\n");
    return 0;
  }
  if (chdir(argv[1]) != 0) {
    fprintf(stderr, "karvo_consumer: cannot enter %s\n", argv[1]);
    return 1;
  }
  const int32_t result = IKARVO(KARVO_GUARD1, KARVO_GUARD2);
  printf("karvo_consumer: engine result %d\n", (int)result);
  return result == 0 ? 0 : 1;
}
