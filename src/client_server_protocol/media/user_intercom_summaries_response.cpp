/*
 * Carries the per-user intercom summaries as one flat argument list: the request id, then each
 * summary's elements in turn. Both directions go through UserIntercomSummaryArgs, so reading and
 * writing keep the same layout. fromArgs walks the list with a sequential ArgReader, and toString
 * joins each summary's own text inside braces.
 */
#include "client_server_protocol/media/user_intercom_summaries_response.h"

#include "client_server_protocol/impl/user_intercom_summary_args.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserIntercomSummariesResponse::UserIntercomSummariesResponse()
    : Response(NetworkMessageType::UserIntercomSummariesResponse)
{
}

UserIntercomSummariesResponse::UserIntercomSummariesResponse(qint32 requestId,
                                                             const QList<UserIntercomSummary> &userIntercomSummaries)
    : Response(NetworkMessageType::UserIntercomSummariesResponse, requestId, ResponseError())
    , m_userIntercomSummaries(userIntercomSummaries)
{
}

UserIntercomSummariesResponse UserIntercomSummariesResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    QList<UserIntercomSummary> summaries;
    // Runs while elements remain, so a list holding only the request id gives no summaries; for
    // example, 11 elements give 1 + 5×2, two summaries.
    while (reader.hasNext()) {
        UserIntercomSummary summary = client_server_protocol_impl::UserIntercomSummaryArgs::read(&reader);
        // Stops at the first failed summary so it is never appended; the check below then throws
        // away the whole list.
        if (reader.hasError())
            break;
        summaries.append(std::move(summary));
    }
    // This one check also covers the request id read before the loop.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserIntercomSummariesResponse();
    }
    return UserIntercomSummariesResponse(requestId, summaries);
}

ArgList UserIntercomSummariesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    for (const UserIntercomSummary &summary : m_userIntercomSummaries)
        client_server_protocol_impl::UserIntercomSummaryArgs::append(&args, summary);
    return args;
}

QString UserIntercomSummariesResponse::toString() const
{
    // An empty list prints as {}; two summaries print as {a, b}.
    QString summaries = QStringLiteral("{");
    for (qsizetype i = 0; i < m_userIntercomSummaries.size(); ++i) {
        if (i > 0)
            summaries += QStringLiteral(", ");
        summaries += m_userIntercomSummaries.at(i).toString();
    }
    summaries += QLatin1Char('}');
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userIntercomSummaries"), summaries);
    return builder.toString();
}

} // namespace client_server_protocol
