#include "execution_monitor/impl/fault_record.h"

#include "execution_monitor/impl/fault_translator.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <cstring>
#include <memory>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace execution_monitor_impl {

namespace {

// Room for the fault handler, which after writing its report also symbolises
// the stack and logs through Qt. Only touched pages take memory.
constexpr std::size_t kAlternateStackSize = 1024 * 1024;
// How far below the lowest stack address a fault still counts as a used-up
// stack (the guard area of a thread, the guard gap of the main thread).
constexpr std::uintptr_t kStackGuardReach = 4 * 1024 * 1024;

// Read by the fault handler, so initial-exec: no lazy allocation on access.
thread_local FaultRecord *t_record __attribute__((tls_model("initial-exec"))) = nullptr;

struct FaultRecordOwner
{
    std::unique_ptr<FaultRecord> record;
    ~FaultRecordOwner() { t_record = nullptr; }
};

thread_local FaultRecordOwner t_owner;

std::size_t pageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

} // namespace

FaultRecord *FaultRecord::current()
{
    if (!t_record) {
        FaultTranslator::installOnce();
        t_owner.record.reset(new FaultRecord);
        t_record = t_owner.record.get();
    }
    return t_record;
}

FaultRecord *FaultRecord::currentIfAny()
{
    return t_record;
}

FaultRecord::FaultRecord()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void *address = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
            m_stackLow = reinterpret_cast<std::uintptr_t>(address);
            m_stackHigh = m_stackLow + size;
        }
        pthread_attr_destroy(&attributes);
    }

    // The alternate stack with a guard page below it.
    const std::size_t guard = pageSize();
    const std::size_t mapped = kAlternateStackSize + guard;
    void *memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory != MAP_FAILED) {
        mprotect(memory, guard, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char *>(memory) + guard;
        stack.ss_size = kAlternateStackSize;
        stack.ss_flags = 0;
        if (sigaltstack(&stack, &m_previousAlternateStack) == 0) {
            m_alternateStack = memory;
            m_alternateStackMapped = mapped;
            m_installedAlternateStack = true;
        } else {
            munmap(memory, mapped);
        }
    }
    refreshThreadName();
}

FaultRecord::~FaultRecord()
{
    if (m_installedAlternateStack) {
        stack_t current{};
        sigaltstack(nullptr, &current);
        // Reinstate the previous stack only when ours is still the installed one.
        if (current.ss_sp == static_cast<char *>(m_alternateStack) + (m_alternateStackMapped - kAlternateStackSize)) {
            if (m_previousAlternateStack.ss_flags & SS_DISABLE) {
                stack_t disable{};
                disable.ss_flags = SS_DISABLE;
                sigaltstack(&disable, nullptr);
            } else {
                sigaltstack(&m_previousAlternateStack, nullptr);
            }
            munmap(m_alternateStack, m_alternateStackMapped);
        }
        // Otherwise someone replaced it and may still use it: leave the memory mapped.
    }
}

void FaultRecord::storeFault(const siginfo_t *info, const ucontext_t *context)
{
    m_faultInfo = info;
    m_faultContext = context;
}

void FaultRecord::clearFault()
{
    m_faultInfo = nullptr;
    m_faultContext = nullptr;
}

void FaultRecord::refreshThreadName()
{
    QByteArray name;
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        name = QByteArrayLiteral("Main Thread");
    else
        name = QThread::currentThread()->objectName().toUtf8();
    const std::size_t size = std::min(static_cast<std::size_t>(name.size()), sizeof m_threadName - 1);
    // The terminator goes first, so a fault during the copy reads a shorter name, never an open one.
    m_threadName[size] = '\0';
    std::memcpy(m_threadName, name.constData(), size);
    m_threadName[size] = '\0';
}

bool FaultRecord::isStackExhausted(std::uintptr_t faultAddress, std::uintptr_t stackPointer) const
{
    if (m_stackLow == 0)
        return false;
    const std::uintptr_t reachLow = m_stackLow > kStackGuardReach ? m_stackLow - kStackGuardReach : 0;
    const std::uintptr_t page = pageSize();
    const bool addressAtEnd = faultAddress >= reachLow && faultAddress < m_stackLow + page;
    const bool pointerAtEnd = stackPointer >= reachLow && stackPointer < m_stackLow + page;
    return addressAtEnd || pointerAtEnd;
}

} // namespace execution_monitor_impl
