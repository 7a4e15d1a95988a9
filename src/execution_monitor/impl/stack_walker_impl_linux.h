#pragma once

#include "execution_monitor/impl/stack_walker_impl.h"

#include <cstdint>

#include <ucontext.h>

namespace execution_monitor_impl {

class SignalSafeText;

// Walks the calling thread's stack with the C++ runtime's unwinder (which
// follows signal frames). With a fault's context the walk starts at the
// faulting instruction; frames are symbolised with libdw (function, source
// file and line) and dladdr.
class StackWalkerImplLinux : public StackWalkerImpl
{
public:
    explicit StackWalkerImplLinux(const ucontext_t *context);

    QList<StackFrame> walk(int firstFrameIndex, int maxFrames) override;

    // Readies the unwinder, so that a later walk in a fault handler finds it set up.
    // Ordinary code only.
    static void prepareForFaults();

    // Async-signal-safe once prepareForFaults() has run: the program counters
    // of the calling thread's stack from the fault's context outwards, at
    // most maxFrames. Returns how many were stored.
    static int captureFaultFrames(const ucontext_t *context, std::uintptr_t *addresses, int maxFrames);

    // Appends the frame text of an address with what a fault handler can learn
    // without allocating: the module's file name and, for exported symbols,
    // the (mangled) symbol name.
    static void appendFaultFrameText(SignalSafeText &text, std::uintptr_t address);

    // The program counter of a context, 0 when there is none.
    static std::uintptr_t instructionPointerOf(const ucontext_t *context);

private:
    bool m_hasContext = false;
    ucontext_t m_context{};
};

} // namespace execution_monitor_impl
