#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <memory>

#include "client_server_protocol/core/network_message_type.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

namespace client_server_protocol {

class Request;
class Response;
class ResponseError;

// The base of every message of the client-server protocol. Requests derive from
// Request, responses from Response, events, broadcasts and commands from this
// class directly.
//
// A message is an immutable value: constructors set every field and there are
// no setters. Copies (and clones) share the implicitly shared payload and also
// the encoded bytes: each byte form (plain, compressed) is built at most once
// for a message and all its copies, the first time any of them is encoded.
// A setter, should one ever be added, must call dropEncodedBytes().
//
// Threads: one message object is used by one thread at a time, except that
// toByteArray may run on one message from several threads at once while
// nothing else touches it (the server shares one message among its socket
// workers); copies of one message may live and be encoded on different
// threads at once.
class NetworkMessage
{
public:
    virtual ~NetworkMessage();

    virtual bool isRequest() const;
    virtual bool isResponse() const;
    // A new heap copy of the same concrete class, owned by the caller, sharing
    // this message's payload and encoded bytes. The class is chosen by the type
    // id alone; Unknown logs "Unknown is unexpected", the mark
    // "NetworkMessageWithCompressedArgsDataMark is unexpected", any other id
    // without a built class "Unhandled case:" with the id (all critical) and
    // give nullptr.
    virtual NetworkMessage *clone() const final;
    // The fields in wire order.
    virtual ArgList toArgs() const = 0;
    virtual QString toString() const = 0;
    // The one text of a message that may go to a log: toString(), or the type
    // name alone for a type marked NotForLogs in the type list. Code that logs
    // a message uses this, never toString().
    QString toLogString() const;

    NetworkMessageType type() const { return m_type; }
    bool isNull() const { return m_isNull; }

    // The byte form: the little-endian type id and the argument bytes, or, when
    // allowCompression is true, the type is compressible and the argument bytes
    // are more than 256, the mark 0x7F00, the type id and the arguments in
    // qCompress form. Cached (see above); safe to call on copies from several
    // threads at once. Never fails.
    QByteArray toByteArray(bool allowCompression) const;

    // Gives this message and its copies a compressed form made elsewhere (in
    // pieces, or at another zlib level), so that no one compresses it again:
    // compressedArgs must be the qCompress form of exactly toArgs()'s bytes.
    // toByteArray(true) then returns it without building the plain form. For
    // a compressible type, before the message is shared; a compressed form
    // already built is kept. Returns whether the form was taken.
    // The bytes are taken over, not copied, when the caller holds no other copy.
    bool presetCompressedArgs(QByteArray compressedArgs);

    // Reads one message from its byte form. Returns a new heap message of the
    // class the type id names, owned by the caller, or nullptr after a critical
    // log when the bytes cannot be read. Reentrant.
    static NetworkMessage *createFromByteArray(const QByteArray &serializedNetworkMessage);
    // The same for bytes from a client whose messages are held to a smaller
    // budget: argument bytes beyond maxArgsSize are refused, a compressed body
    // without inflating more than that. *argsSize, when given, receives the
    // size of the argument bytes read (what the decoded message weighs).
    // A request whose arguments cannot be read is not dropped, so that its
    // sender can be answered: the result is then the null request of its
    // class (isNull()) carrying the request id, or 0 when even that cannot
    // be read. Other messages that cannot be read give nullptr as above.
    static NetworkMessage *createFromByteArray(const QByteArray &serializedNetworkMessage, qsizetype maxArgsSize,
                                               qsizetype *argsSize = nullptr);
    // What the argument bytes of a byte form claim to weigh, read without
    // decoding anything: the bytes after the type id, or for a compressed
    // message the count in front of its compressed arguments. -1 when the
    // bytes are too short to tell. Reentrant.
    static qint64 announcedArgsSize(const QByteArray &serializedNetworkMessage);

    // The answer to a refused request: a new response of the class that the
    // type list names for the request's type (ErrorResponse), with the
    // request's id and the error, every other field at its error default.
    // Null, without a log, for a type without such a response or whose
    // response class is not built yet; the caller then answers with a
    // ServerErrorEvent. Reads only the request's type and id. Reentrant.
    static QSharedPointer<Response> createErrorResponse(const Request &request, const ResponseError &error);

    // Argument bytes from which compression begins.
    static constexpr qsizetype kMinCompressedArgsSize = 257;

protected:
    NetworkMessage(NetworkMessageType type, bool isNull);
    NetworkMessage(const NetworkMessage &other) = default;
    NetworkMessage &operator=(const NetworkMessage &other) = default;

    // Gives this object an empty cache of its own, leaving its copies theirs.
    void dropEncodedBytes();

private:
    struct EncodedBytes;

    static NetworkMessage *decode(const QByteArray &serializedNetworkMessage, qsizetype maxArgsSize,
                                  qsizetype *argsSize, bool keepUnreadableRequests);

    NetworkMessageType m_type;
    bool m_isNull;
    // Shared with every copy; never null.
    std::shared_ptr<EncodedBytes> m_encodedBytes;
};

} // namespace client_server_protocol
