/*
 * Encodes a map from message id to comment count as a counted ArgList of pairs and decodes it
 * back, checking the count against what arrived.
 */
#include "client_server_protocol/impl/comment_count_map_codec.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

namespace client_server_protocol_impl {

QByteArray CommentCountMapCodec::toByteArray(const QMap<qint64, int> &commentCountByMessageId)
{
    ArgList args;
    // QMap iterates by ascending key, so the pairs go out in ascending id order.
    args.appendInt32(qint32(commentCountByMessageId.size()));
    for (auto it = commentCountByMessageId.cbegin(); it != commentCountByMessageId.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt32(it.value());
    }
    return args.toByteArray();
}

bool CommentCountMapCodec::fromByteArray(const QByteArray &bytes, QMap<qint64, int> *commentCountByMessageId)
{
    ArgList args;
    qint32 count = 0;
    if (!ArgList::fromByteArray(bytes, &args) || !args.getInt32(0, &count) || count < 0)
        return false;
    // The count is the sender's word: it is checked against the elements that
    // arrived before anything is read for it.
    if (qint64(count) * 2 > qint64(args.count()) - 1)
        return false;
    // Filled locally, so a failure partway through leaves the caller's map untouched.
    QMap<qint64, int> result;
    for (qint32 i = 0; i < count; ++i) {
        qint64 textMessageId = 0;
        qint32 commentCount = 0;
        // Pair i sits at 1 + 2i and 2 + 2i: with count 2, at indexes 1, 2 and 3, 4, so at least 5
        // elements are needed.
        if (!args.getInt64(1 + 2 * qsizetype(i), &textMessageId) || !args.getInt32(2 + 2 * qsizetype(i), &commentCount))
            return false;
        result.insert(textMessageId, commentCount);
    }
    *commentCountByMessageId = result;
    return true;
}

} // namespace client_server_protocol_impl
