/* KARVO analysis engine: the one entry of the library.
 *
 * A host writes "Names.dat" and the input data file into its current
 * directory and calls IKARVO with the two guard values below. The whole
 * analysis runs inside the call. The result is 2 or 1 when a guard value is
 * refused, the allocator's code when the working storage cannot be had,
 * KARVO_BUSY when another run is in progress in the process, and otherwise
 * the result of releasing the working storage (0). How the analysis ended is
 * written to the runtime and status files. */
#ifndef KARVO_H
#define KARVO_H

#include <stdint.h>

#define KARVO_GUARD1 ((int32_t)0x4B415256) /* "KARV" */
#define KARVO_GUARD2 ((int32_t)20261214)
#define KARVO_BUSY ((int32_t)990)

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define KARVO_EXPORT __declspec(dllexport)
#define KARVO_CALL __stdcall
#else
#define KARVO_EXPORT __attribute__((visibility("default")))
#define KARVO_CALL
#endif

KARVO_EXPORT int32_t KARVO_CALL IKARVO(int32_t guard1, int32_t guard2);

typedef int32_t(KARVO_CALL* karvo_entry_fn)(int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif
