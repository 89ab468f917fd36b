/*
 * Wraps two glibc malloc calls that compile to nothing without glibc.
 */
#include "app/heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void TrimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
