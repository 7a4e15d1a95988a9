/*
 * Converts the presence-statuses request between its object form and the argument list. Reading
 * uses a sequential ArgReader, and IdSetArgs reads and writes the id set. Only the request id is
 * strictly required; the id list may be absent.
 */
#include "client_server_protocol/src/presence_statuses_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

PresenceStatusesRequest::PresenceStatusesRequest()
    : Request(NetworkMessageType::PresenceStatusesRequest)
{
}

PresenceStatusesRequest::PresenceStatusesRequest(qint32 requestId, const FlatSet<qint64> &userIds)
    : Request(NetworkMessageType::PresenceStatusesRequest, requestId)
    , m_userIds(userIds)
{
}

PresenceStatusesRequest PresenceStatusesRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    // The reader's error is checked once, after both reads, so a failure here still lets the next
    // line run before the request is rejected.
    const qint32 requestId = reader.readInt32();
    const FlatSet<qint64> userIds =
        reader.hasNext() ? client_server_protocol_impl::IdSetArgs::read(&reader) : FlatSet<qint64>();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return PresenceStatusesRequest();
    }
    return PresenceStatusesRequest(requestId, userIds);
}

ArgList PresenceStatusesRequest::toArgs() const
{
    // The base starts the list with the request id. The id set is then always appended, even when
    // empty, so the optional part is never left out on writing.
    ArgList args = requestIdArgs();
    client_server_protocol_impl::IdSetArgs::append(&args, m_userIds);
    return args;
}

QString PresenceStatusesRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.addInt64List(QStringLiteral("m_userIds"), m_userIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
