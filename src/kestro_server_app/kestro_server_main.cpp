#include "kestro_server_app/kestro_server_main.h"

#include "execution_monitor/core_crash_reporter.h"
#include "execution_monitor/execution_monitor.h"
#include "kestro_server_app/kestro_server_app.h"
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator.h"

int kestroServerMain(int argc, char **argv)
{
    ExecutionMonitor::setCrashReportHandler(&CoreCrashReporter::onCrashReport);
    FileHashCalculator::setWorkerThreadBodyRunner(&ExecutionMonitor::execute);
    QCoreApplication::setEventDispatcher(new EpollEventDispatcher);

    // Start-up and teardown run monitored too: a crash there is reported and
    // ends the process with the crash code, as one while serving does.
    int exitCode = 0;
    if (ExecutionMonitor::execute([&] {
            KestroServerApp application(argc, argv);
            exitCode = QCoreApplication::exec();
        })
        != 0) {
        exitCode = 1;
    }
    return exitCode;
}
