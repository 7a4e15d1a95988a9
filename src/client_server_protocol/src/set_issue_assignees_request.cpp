/*
 * Converts the request that replaces an issue's assignees to and from an argument list: a request
 * id, a text message id and a set of user ids. Both directions hand the set to IdSetArgs, so the
 * list form of the set is defined in one place. fromArgs checks the reader once, after all three
 * reads, and gives the null request on any failure.
 */
#include "client_server_protocol/src/set_issue_assignees_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetIssueAssigneesRequest::SetIssueAssigneesRequest()
    : Request(NetworkMessageType::SetIssueAssigneesRequest)
    , m_textMessageId(0)
{
}

SetIssueAssigneesRequest::SetIssueAssigneesRequest(qint32 requestId, qint64 textMessageId,
                                                   const FlatSet<qint64> &issueAssigneesUserIds)
    : Request(NetworkMessageType::SetIssueAssigneesRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_issueAssigneesUserIds(issueAssigneesUserIds)
{
}

SetIssueAssigneesRequest SetIssueAssigneesRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 textMessageId = reader.readInt64();
    // IdSetArgs reads through the same reader, so a failure inside it is caught by the reader's
    // single check below.
    const FlatSet<qint64> issueAssigneesUserIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        // The message id read before a failure is dropped as well; the null request carries
        // message 0.
        return SetIssueAssigneesRequest();
    }
    return SetIssueAssigneesRequest(requestId, textMessageId, issueAssigneesUserIds);
}

ArgList SetIssueAssigneesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // Written through IdSetArgs so the format matches what its read expects.
    client_server_protocol_impl::IdSetArgs::append(&args, m_issueAssigneesUserIds);
    return args;
}

QString SetIssueAssigneesRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    // values() gives the set's elements so they can be printed as a list.
    builder.addInt64List(QStringLiteral("m_issueAssigneesUserIds"), m_issueAssigneesUserIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
