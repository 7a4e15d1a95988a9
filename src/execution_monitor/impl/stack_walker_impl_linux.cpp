#include "execution_monitor/impl/stack_walker_impl_linux.h"

#include "execution_monitor/impl/signal_safe_text.h"
#include "execution_monitor/impl/symbolizer.h"

#include <cstring>

#include <dlfcn.h>
#include <unistd.h>
#include <unwind.h>

namespace execution_monitor_impl {

namespace {

// Room for the frames of the fault handler itself besides the ones reported.
constexpr int kCaptureCapacity = 512;

struct CaptureState
{
    void **frames;
    int capacity;
    int count;
};

_Unwind_Reason_Code captureOne(_Unwind_Context *context, void *argument)
{
    auto *state = static_cast<CaptureState *>(argument);
    if (state->count >= state->capacity)
        return _URC_END_OF_STACK;
    state->frames[state->count++] = reinterpret_cast<void *>(_Unwind_GetIP(context));
    return _URC_NO_REASON;
}

// The program counters from the calling function outwards, with the C++
// runtime's unwinder, which follows signal frames (and, unlike backtrace(),
// is not replaced by sanitizers). Inlined, so that the first frame is the
// caller's own.
__attribute__((always_inline)) inline int captureStack(void **frames, int capacity)
{
    CaptureState state{frames, capacity, 0};
    _Unwind_Backtrace(&captureOne, &state);
    return state.count;
}

// The executable's file name, for frames whose module dladdr names by an empty string.
char g_executableName[256] = {};

// The captured frames from the one that holds the context's program counter
// outwards; only that frame when it is not among them (a jump to an address
// without unwind information ends the unwinder's walk there).
int framesFromContext(void *const *frames, int count, std::uintptr_t instructionPointer, std::uintptr_t *addresses,
    int maxFrames)
{
    if (maxFrames <= 0)
        return 0;
    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<std::uintptr_t>(frames[i]) == instructionPointer) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        addresses[0] = instructionPointer;
        return 1;
    }
    int stored = 0;
    for (int i = start; i < count && stored < maxFrames; ++i)
        addresses[stored++] = reinterpret_cast<std::uintptr_t>(frames[i]);
    return stored;
}

} // namespace

StackWalkerImplLinux::StackWalkerImplLinux(const ucontext_t *context)
{
    if (context) {
        std::memcpy(&m_context, context, sizeof m_context);
        m_hasContext = true;
    }
}

void StackWalkerImplLinux::prepareForFaults()
{
    // The first walk sets up the unwinder's tables; do it here, not in a fault handler.
    void *frames[4];
    captureStack(frames, 4);
    const ssize_t size = readlink("/proc/self/exe", g_executableName, sizeof g_executableName - 1);
    g_executableName[size > 0 ? size : 0] = '\0';
    const char *name = Symbolizer::fileNameOf(g_executableName);
    std::memmove(g_executableName, name, std::strlen(name) + 1);
}

std::uintptr_t StackWalkerImplLinux::instructionPointerOf(const ucontext_t *context)
{
    if (!context)
        return 0;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#else
#error "No program counter of a signal context for this processor"
#endif
}

int StackWalkerImplLinux::captureFaultFrames(const ucontext_t *context, std::uintptr_t *addresses, int maxFrames)
{
    void *frames[kCaptureCapacity];
    const int count = captureStack(frames, kCaptureCapacity);
    return framesFromContext(frames, count, instructionPointerOf(context), addresses, maxFrames);
}

void StackWalkerImplLinux::appendFaultFrameText(SignalSafeText &text, std::uintptr_t address)
{
    Dl_info info{};
    const bool known = dladdr(reinterpret_cast<void *>(address), &info) != 0;
    const char *module = known && info.dli_fname ? Symbolizer::fileNameOf(info.dli_fname) : nullptr;
    if (known && (!module || !module[0]))
        module = g_executableName;
    if (module && module[0]) {
        text.appendCut(module, 200);
        text.append(" - ");
    }
    if (known && info.dli_sname && info.dli_sname[0]) {
        text.appendCut(info.dli_sname, 400);
    } else {
        text.append("0x");
        text.appendHex(address, address < (std::uint64_t(1) << 32) ? 8 : 16);
        text.append("()");
    }
}

QList<StackFrame> StackWalkerImplLinux::walk(int firstFrameIndex, int maxFrames)
{
    QList<StackFrame> result;
    if (maxFrames <= 0)
        return result;
    void *frames[kCaptureCapacity];
    const int count = captureStack(frames, kCaptureCapacity);
    std::uintptr_t addresses[kCaptureCapacity];
    int stored = 0;
    if (m_hasContext) {
        stored = framesFromContext(frames, count, instructionPointerOf(&m_context), addresses, maxFrames);
    } else {
        for (; stored < count && stored < maxFrames; ++stored)
            addresses[stored] = reinterpret_cast<std::uintptr_t>(frames[stored]);
    }

    Symbolizer symbolizer;
    for (int i = qMax(0, firstFrameIndex); i < stored; ++i) {
        // Frame 0 of a fault is the faulting instruction itself; all others are return addresses.
        const bool isReturnAddress = !(m_hasContext && i == 0);
        result.append(symbolizer.frameAt(addresses[i], isReturnAddress));
    }
    return result;
}

} // namespace execution_monitor_impl
