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
#endif

} // namespace

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // Before any thread starts: arenas are chosen when a thread first allocates.
    mallopt(M_ARENA_MAX, kMallocArenas);
#endif
    return kestroServerMain(argc, argv);
}
