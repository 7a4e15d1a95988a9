#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The number of comments of each listed text message, as TextMessagesInRoomResponse
// carries it in a ByteArray argument: the bytes of an ArgList of Int32 count n,
// then n pairs of Int64 text message id and Int32 comment count, in ascending
// id order.
//
// Stateless; any thread.
class CommentCountMapCodec
{
public:
    CommentCountMapCodec() = delete;

    static QByteArray toByteArray(const QMap<qint64, int> &commentCountByMessageId);
    // False, *commentCountByMessageId unchanged, when the bytes are no ArgList
    // (empty bytes included: they hold no count), the count is missing,
    // negative or larger than the pairs present, or a pair is not (Int64,
    // Int32). Elements after the n pairs are ignored; a repeated id keeps the
    // later count. Logs nothing: the message that carries the map does.
    static bool fromByteArray(const QByteArray &bytes, QMap<qint64, int> *commentCountByMessageId);
};

} // namespace client_server_protocol_impl
