/*
 * Holds the process-wide crash-report handler under a mutex, plus an atomic flag that a fault
 * handler can read without locking.
 */
#include "execution_monitor/impl/crash_report_handler_slot.h"

#include <QtCore/QMutex>

#include <atomic>

namespace execution_monitor_impl {

namespace {

QBasicMutex g_mutex;
ExecutionMonitor::CrashReportHandler g_handler;
std::atomic<bool> g_isSet{false};

} // namespace

void CrashReportHandlerSlot::set(const ExecutionMonitor::CrashReportHandler &handler)
{
    QMutexLocker locker(&g_mutex);
    g_handler = handler;
    // The release store pairs with the acquire load in isSet(), and an empty handler clears the
    // flag.
    g_isSet.store(static_cast<bool>(handler), std::memory_order_release);
}

ExecutionMonitor::CrashReportHandler CrashReportHandlerSlot::get()
{
    QMutexLocker locker(&g_mutex);
    return g_handler;
}

bool CrashReportHandlerSlot::isSet()
{
    return g_isSet.load(std::memory_order_acquire);
}

} // namespace execution_monitor_impl
