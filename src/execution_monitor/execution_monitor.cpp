#include "execution_monitor/execution_monitor.h"

#include "execution_monitor/impl/crash_report_handler_slot.h"
#include "execution_monitor/impl/execution_monitor_crash_simulator_worker_thread.h"
#include "execution_monitor/impl/execution_monitor_impl_linux.h"
#include "execution_monitor/impl/fault_record.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

#include <exception>
#include <memory>

#include <cxxabi.h>

// Thread cancellation unwinds with an exception that has no object, so binding
// it to the catch clause's reference would trip the null-reference check.
__attribute__((no_sanitize("null"))) int ExecutionMonitor::execute(const std::function<void()> &body)
{
    thread_local std::unique_ptr<execution_monitor_impl::ExecutionMonitorImpl> t_monitor;
    if (!t_monitor)
        t_monitor = std::make_unique<execution_monitor_impl::ExecutionMonitorImplLinux>();
    // The thread may have been renamed since; a fault report uses the name taken here.
    execution_monitor_impl::FaultRecord::current()->refreshThreadName();

    try {
        if (!body)
            throw std::bad_function_call();
        body();
        return 0;
    } catch (const abi::__forced_unwind &) {
        // Thread cancellation unwinds through here and must go on.
        throw;
    } catch (const std::exception &exception) {
        qCritical() << "std::exception:" << exception.what();
        return 1;
    } catch (...) {
        qCritical() << "Unexpected exception";
        return 1;
    }
}

void ExecutionMonitor::setCrashReportHandler(const CrashReportHandler &handler)
{
    execution_monitor_impl::CrashReportHandlerSlot::set(handler);
}

void ExecutionMonitor::simulateCrashInCurrentThread()
{
    // The base comes from parsing, so the compiler cannot prove the read faults and drop it.
    const quintptr base = QStringLiteral("0").toULongLong();
    const volatile quintptr *pointer = reinterpret_cast<const volatile quintptr *>(base + 16);
    const quintptr value = *pointer;
    qDebug() << value;
}

void ExecutionMonitor::simulateCrashInWorkerThread()
{
    auto *thread = new execution_monitor_impl::ExecutionMonitorCrashSimulatorWorkerThread;
    thread->start(QThread::InheritPriority);
}
