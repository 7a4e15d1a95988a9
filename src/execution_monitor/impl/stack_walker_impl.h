#pragma once

#include "execution_monitor/stack_frame.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

#include <ucontext.h>

namespace execution_monitor_impl {

// Walks a thread's call stack into StackFrame records.
class StackWalkerImpl
{
public:
    virtual ~StackWalkerImpl();

    // The frames with index firstFrameIndex up to (not including) maxFrames,
    // counted from 0 at the innermost frame.
    virtual QList<StackFrame> walk(int firstFrameIndex, int maxFrames) = 0;

    // The platform walker, on a copy of context. With a fault's context (in
    // the fault handler of the faulting thread) frame 0 is the faulting
    // instruction; without one, the walk starts in walk() of the calling thread.
    static std::unique_ptr<StackWalkerImpl> create(const ucontext_t *context);

    // The text of walk(): one StackFrame::toText() line per frame, joined by
    // "\n", no line break at the end.
    QString callStackText(int firstFrameIndex, int maxFrames);
};

} // namespace execution_monitor_impl
