/*
 * Flushes the standard output streams, then ends the process at once with exit code 1.
 */
#include "initial_data_filler/impl/end_process.h"

#include <cstdio>

#include <unistd.h>

namespace initial_data_filler_impl {

void endProcessWithExitCodeOne()
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

} // namespace initial_data_filler_impl
