/*
 * Converts the intercom-summary request to and from its flat argument list and to debug text.
 * fromArgs and toArgs must walk the same order: the request id, then the listen, talk, watch-video
 * and stream-video room sets, each through IdSetArgs. A malformed list gives the null request
 * rather than a partly filled one.
 */
#include "client_server_protocol/src/set_user_intercom_summary_request.h"

#include "client_server_protocol/src/impl/id_set_args.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// fromArgs returns this object on any read failure, so it must stay the null request with four
// empty sets.
SetUserIntercomSummaryRequest::SetUserIntercomSummaryRequest()
    : Request(NetworkMessageType::SetUserIntercomSummaryRequest)
{
}

SetUserIntercomSummaryRequest::SetUserIntercomSummaryRequest(qint32 requestId, const FlatSet<qint64> &listenInRoomIds,
                                                             const FlatSet<qint64> &talkToRoomIds,
                                                             const FlatSet<qint64> &watchVideoInRoomIds,
                                                             const FlatSet<qint64> &streamVideoToRoomIds)
    : Request(NetworkMessageType::SetUserIntercomSummaryRequest, requestId)
    , m_listenInRoomIds(listenInRoomIds)
    , m_talkToRoomIds(talkToRoomIds)
    , m_watchVideoInRoomIds(watchVideoInRoomIds)
    , m_streamVideoToRoomIds(streamVideoToRoomIds)
{
}

SetUserIntercomSummaryRequest SetUserIntercomSummaryRequest::fromArgs(const ArgList &args)
{
    // The reader walks the list by position, so each read takes the next element. Swapping two of
    // the set reads would silently swap two room sets, because all four have the same type.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const FlatSet<qint64> listenInRoomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    const FlatSet<qint64> talkToRoomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    const FlatSet<qint64> watchVideoInRoomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    const FlatSet<qint64> streamVideoToRoomIds = client_server_protocol_impl::IdSetArgs::read(&reader);
    // Checked once, after all five reads. A failure anywhere discards every value read so far. For
    // example, a list holding only the request id fails here, and that id is dropped too.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserIntercomSummaryRequest();
    }
    return SetUserIntercomSummaryRequest(requestId, listenInRoomIds, talkToRoomIds, watchVideoInRoomIds,
                                         streamVideoToRoomIds);
}

ArgList SetUserIntercomSummaryRequest::toArgs() const
{
    // fromArgs reads the request id as the first Int32, so the list started here must hold just
    // that id before the sets follow.
    ArgList args = requestIdArgs();
    // The four sets go in exactly the order fromArgs reads them. Reordering these appends breaks
    // decoding on the receiving side.
    client_server_protocol_impl::IdSetArgs::append(&args, m_listenInRoomIds);
    client_server_protocol_impl::IdSetArgs::append(&args, m_talkToRoomIds);
    client_server_protocol_impl::IdSetArgs::append(&args, m_watchVideoInRoomIds);
    client_server_protocol_impl::IdSetArgs::append(&args, m_streamVideoToRoomIds);
    return args;
}

QString SetUserIntercomSummaryRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Each set is printed through its values() list, so ids appear in the set's own order.
    builder.addInt64List(QStringLiteral("m_listenInRoomIds"), m_listenInRoomIds.values());
    builder.addInt64List(QStringLiteral("m_talkToRoomIds"), m_talkToRoomIds.values());
    builder.addInt64List(QStringLiteral("m_watchVideoInRoomIds"), m_watchVideoInRoomIds.values());
    builder.addInt64List(QStringLiteral("m_streamVideoToRoomIds"), m_streamVideoToRoomIds.values());
    return builder.toString();
}

} // namespace client_server_protocol
