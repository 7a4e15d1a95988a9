#include "network_message_processor/impl/request_handler_declarations.h"

#include "application_logger/application_logger.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_response.h"

#include <QtCore/QFile>

namespace network_message_processor_impl {

// Answers the newest crash reports, at most the request's limit, newest first,
// each as "File: ", its path, a blank line and its content. Unreadable files
// are skipped.
client_server_protocol::Response *ServerCrashReportsRequestHandler::handle()
{
    QStringList crashReports;
    const qint32 limit = m_request.limit();
    if (limit > 0) {
        const QFileInfoList files = ApplicationLogger::instance()->crashReportFiles();
        for (auto it = files.crbegin(); it != files.crend() && crashReports.size() < limit; ++it) {
            QFile file(it->absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            crashReports.append(QStringLiteral("File: ") + it->absoluteFilePath() + QStringLiteral("\r\n\r\n")
                                + QString::fromUtf8(file.readAll()));
        }
    }
    return new client_server_protocol::ServerCrashReportsResponse(m_request.requestId(), crashReports);
}

} // namespace network_message_processor_impl
