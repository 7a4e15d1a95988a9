#include "kestro_server_app/kestro_server_main.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Large answers are built and freed on the pool threads and the socket
// workers. glibc gives each such thread an arena of its own and keeps what is
// freed there for that arena, so every thread that once built a large answer
// held tens of MiB for good; two arenas shared by all threads keep that memory
// reusable, at no cost measured in a storm of 5,000 TLS logins.
constexpr int kMallocArenas = 2;

// A window of large texts is read, decoded and answered through buffers of a
// few MiB each. By default glibc maps each such buffer afresh and unmaps it
// when freed, and hands the free top of a heap back past a threshold it
// adjusts itself, so every such answer paid a page fault per 4 KiB it
// touched: on the main thread that was most of the cost of reading the
// window. Buffers up to this size come from the heaps instead...
constexpr int kMallocMmapThreshold = 32 * 1024 * 1024;
// ...and this much free memory at a heap's top is kept for the next ones.
constexpr int kMallocTrimThreshold = 64 * 1024 * 1024;
#endif

} // namespace

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // Before any thread starts: arenas are chosen when a thread first allocates.
    mallopt(M_ARENA_MAX, kMallocArenas);
    mallopt(M_MMAP_THRESHOLD, kMallocMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kMallocTrimThreshold);
#endif
    return kestroServerMain(argc, argv);
}
