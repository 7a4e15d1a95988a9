#pragma once

#include "execution_monitor/stack_frame.h"

#include <cstdint>

struct Dwfl;

namespace execution_monitor_impl {

// Turns program counters of this process into StackFrame records: the
// module's file name (dladdr), the demangled function name from the module's
// symbol table and the source file and line from its debug information
// (libdw), each left empty where unknown. One symboliser serves one walk; all
// libdw work of the process is serialised by one mutex.
class Symbolizer
{
public:
    Symbolizer();
    ~Symbolizer();
    Symbolizer(const Symbolizer &) = delete;
    Symbolizer &operator=(const Symbolizer &) = delete;

    // isReturnAddress: the address follows a call, so its source line is
    // looked up at the call instruction before it.
    StackFrame frameAt(std::uintptr_t address, bool isReturnAddress);

    // The file name of a path: what follows its last "/".
    static const char *fileNameOf(const char *path);

private:
    Dwfl *m_dwfl = nullptr;
};

} // namespace execution_monitor_impl
