/*
 * Platform-independent side of the stack walker: create() picks the Linux walker for every
 * context, and callStackText formats whatever walk() returns, one frame per line.
 */
#include "execution_monitor/impl/stack_walker_impl.h"

#include "execution_monitor/impl/stack_walker_impl_linux.h"

#include <QtCore/QStringList>

namespace execution_monitor_impl {

StackWalkerImpl::~StackWalkerImpl() = default;

std::unique_ptr<StackWalkerImpl> StackWalkerImpl::create(const ucontext_t *context)
{
    // The constructor copies the context, so the caller's ucontext_t need not outlive the walker.
    return std::make_unique<StackWalkerImplLinux>(context);
}

QString StackWalkerImpl::callStackText(int firstFrameIndex, int maxFrames)
{
    const QList<StackFrame> frames = walk(firstFrameIndex, maxFrames);
    QStringList lines;
    lines.reserve(frames.size());
    for (const StackFrame &frame : frames)
        lines.append(frame.toText());
    return lines.join(QLatin1Char('\n'));
}

} // namespace execution_monitor_impl
