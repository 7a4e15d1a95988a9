#pragma once

class QString;

// The crash-report handler of the server: hands a report to the application
// logger, which writes it into a crash-report file and logs it.
class CoreCrashReporter
{
public:
    CoreCrashReporter() = delete;

    // Logs the report at critical level in the category "crash", unquoted,
    // when critical messages of that category are enabled.
    static void onCrashReport(const QString &report);
};
