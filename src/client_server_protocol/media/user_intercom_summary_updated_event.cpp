/*
 * Carries one user's merged intercom summary as a single five-element group, read and written
 * through UserIntercomSummaryArgs. It therefore has the same layout as each entry of
 * UserIntercomSummariesResponse.
 */
#include "client_server_protocol/media/user_intercom_summary_updated_event.h"

#include "client_server_protocol/impl/user_intercom_summary_args.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passes true so that isNull() holds for the event given back on bad arguments.
UserIntercomSummaryUpdatedEvent::UserIntercomSummaryUpdatedEvent()
    : NetworkMessage(NetworkMessageType::UserIntercomSummaryUpdatedEvent, true)
{
}

UserIntercomSummaryUpdatedEvent::UserIntercomSummaryUpdatedEvent(const UserIntercomSummary &userIntercomSummary)
    : NetworkMessage(NetworkMessageType::UserIntercomSummaryUpdatedEvent, false)
    , m_userIntercomSummary(userIntercomSummary)
{
}

UserIntercomSummaryUpdatedEvent UserIntercomSummaryUpdatedEvent::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const UserIntercomSummary summary = client_server_protocol_impl::UserIntercomSummaryArgs::read(&reader);
    // One check after the whole group is enough, because any missing or mistyped element among the
    // five leaves the reader in error.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserIntercomSummaryUpdatedEvent();
    }
    return UserIntercomSummaryUpdatedEvent(summary);
}

ArgList UserIntercomSummaryUpdatedEvent::toArgs() const
{
    ArgList args;
    client_server_protocol_impl::UserIntercomSummaryArgs::append(&args, m_userIntercomSummary);
    return args;
}

QString UserIntercomSummaryUpdatedEvent::toString() const
{
    // Starts from the type name and adds the null flag itself, ahead of the summary's own text.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userIntercomSummary.toString()"), m_userIntercomSummary.toString());
    return builder.toString();
}

} // namespace client_server_protocol
