/*
 * Only glibc builds tune malloc, and only once per process, through a static initialiser.
 */
#include "MapLargeBlocks.h"

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void mapLargeBlocksOnTheirOwn()
{
#if defined(__GLIBC__)
    static const bool set = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) && mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    Q_UNUSED(set);
#endif
}
