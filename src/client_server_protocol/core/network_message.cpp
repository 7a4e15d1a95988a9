/*
 * Turns messages into byte forms and back, and copies them by their type id. toByteArray and
 * presetCompressedArgs fill the shared EncodedBytes under its once_flags, so each form is built
 * once for a message and all its copies. decode reads the optional compression mark, the type id
 * and the body, uncompresses a marked body, parses the ArgList and passes it to the class that
 * visitNetworkMessageClass picks for the id. clone and createErrorResponse use the same dispatch
 * to choose a concrete class.
 */
#include "client_server_protocol/core/network_message.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/network_message_class_dispatch.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/response.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QDebug>
#include <QtCore/QtEndian>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace client_server_protocol {

// The byte forms of one message, shared by the message and all its copies.
// Each form is written once, under its once_flag, and only read afterwards.
struct NetworkMessage::EncodedBytes
{
    std::once_flag plainOnce;
    QByteArray plain;
    std::once_flag compressedOnce;
    // This holds the whole frame (mark, type id, compressed arguments), not the arguments alone.
    QByteArray compressed;
    // Set once compressed holds a form given by presetCompressedArgs.
    std::atomic<bool> isCompressedPreset{false};
};

namespace network_message {

// The id is written little-endian: 0x0102 appends 0x02, then 0x01.
void appendTypeId(QByteArray *bytes, quint16 typeId)
{
    char word[2];
    qToLittleEndian(typeId, word);
    bytes->append(word, 2);
}

// The compressed byte form: the compression mark, the type id, then the
// compressed arguments, written in front of them in their own buffer when no
// one else holds it (a large answer's form is megabytes).
QByteArray compressedForm(quint16 typeId, QByteArray compressedArgs)
{
    // The header is 4 bytes: the mark, then the real type id, each little-endian.
    QByteArray header;
    appendTypeId(&header, NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);
    appendTypeId(&header, typeId);
    compressedArgs.prepend(header);
    return compressedArgs;
}

} // namespace network_message

// Each constructed message starts with its own empty cache; the defaulted copy constructor shares
// the pointer.
NetworkMessage::NetworkMessage(NetworkMessageType type, bool isNull)
    : m_type(type)
    , m_isNull(isNull)
    , m_encodedBytes(std::make_shared<EncodedBytes>())
{
}

NetworkMessage::~NetworkMessage() = default;

bool NetworkMessage::isRequest() const
{
    return false;
}

QString NetworkMessage::toLogString() const
{
    return m_type.isNotForLogs() ? m_type.name() : toString();
}

bool NetworkMessage::isResponse() const
{
    return false;
}

void NetworkMessage::dropEncodedBytes()
{
    // The shared pointer is replaced rather than cleared, because a once_flag cannot be reset and
    // the copies keep their built forms.
    m_encodedBytes = std::make_shared<EncodedBytes>();
}

NetworkMessage *NetworkMessage::clone() const
{
    NetworkMessage *copy = nullptr;
    // The visitor's result tells the two "Unhandled case:" logs apart when no copy was made.
    const bool isBuilt = visitNetworkMessageClass(m_type.toInt(), [&]<typename Message>() {
        // The type id names the class; an object of another class carrying
        // that id is refused instead of being copied as the wrong class.
        if (typeid(*this) == typeid(Message))
            copy = new Message(static_cast<const Message &>(*this));
    });
    if (copy)
        return copy;
    if (m_type == NetworkMessageType::Unknown)
        qCritical() << "Unknown is unexpected";
    else if (m_type == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark)
        qCritical() << "NetworkMessageWithCompressedArgsDataMark is unexpected";
    else if (isBuilt)
        qCritical() << "Unhandled case:" << m_type.toInt() << "carried by another class";
    else
        qCritical() << "Unhandled case:" << m_type.toInt();
    return nullptr;
}

QSharedPointer<Response> NetworkMessage::createErrorResponse(const Request &request, const ResponseError &error)
{
    QSharedPointer<Response> response;
    // errorResponseType gives Unknown for a type that has no error response.
    const NetworkMessageType responseType = request.type().errorResponseType();
    if (responseType == NetworkMessageType::Unknown)
        return response;
    // The if constexpr leaves response null, without a log, for a class that is not a Response or
    // has no (qint32, const ResponseError &) constructor.
    visitNetworkMessageClass(responseType.toInt(), [&]<typename Message>() {
        if constexpr (std::is_base_of_v<Response, Message>
                      && std::is_constructible_v<Message, qint32, const ResponseError &>)
            response = QSharedPointer<Response>(new Message(request.requestId(), error));
    });
    return response;
}

QByteArray NetworkMessage::toByteArray(bool allowCompression) const
{
    EncodedBytes &encoded = *m_encodedBytes;
    // A preset form wins only when compression is allowed; the acquire pairs with the release
    // store in presetCompressedArgs, so compressed is seen fully written.
    if (allowCompression && encoded.isCompressedPreset.load(std::memory_order_acquire))
        return encoded.compressed;
    // Threads that call this at once wait until the first has finished building the plain form.
    std::call_once(encoded.plainOnce, [&] {
        const QByteArray args = toArgs().toByteArray();
        QByteArray bytes;
        bytes.reserve(2 + args.size());
        network_message::appendTypeId(&bytes, quint16(m_type.toInt()));
        bytes.append(args);
        encoded.plain = std::move(bytes);
    });
    // The 2-byte type id is excluded: a 300-byte plain form has 298 argument bytes, which is at
    // least kMinCompressedArgsSize, so a compressible type is compressed.
    const qsizetype argsSize = encoded.plain.size() - 2;
    if (!allowCompression || !m_type.isCompressible() || argsSize < kMinCompressedArgsSize)
        return encoded.plain;
    // The compressed form is built from the plain form's argument bytes, so the plain form always
    // exists first on this path.
    std::call_once(encoded.compressedOnce, [&] {
        encoded.compressed = network_message::compressedForm(
            quint16(m_type.toInt()), MessageArgsCompression::compress(QByteArrayView(encoded.plain).sliced(2)));
    });
    return encoded.compressed;
}

bool NetworkMessage::presetCompressedArgs(QByteArray compressedArgs)
{
    // toByteArray never returns the compressed form of such a type, so it is refused.
    if (!m_type.isCompressible())
        return false;
    EncodedBytes &encoded = *m_encodedBytes;
    bool isTaken = false;
    // If toByteArray has already built a compressed form, this lambda does not run, that form is
    // kept and the call returns false.
    std::call_once(encoded.compressedOnce, [&] {
        encoded.compressed = network_message::compressedForm(quint16(m_type.toInt()), std::move(compressedArgs));
        isTaken = true;
    });
    // The flag is raised only after the form is written inside call_once.
    if (isTaken)
        encoded.isCompressedPreset.store(true, std::memory_order_release);
    return isTaken;
}

NetworkMessage *NetworkMessage::createFromByteArray(const QByteArray &serializedNetworkMessage)
{
    // With keepUnreadableRequests false, every unreadable message gives nullptr.
    return decode(serializedNetworkMessage, MessageArgsCompression::kMaxUncompressedSize, nullptr, false);
}

NetworkMessage *NetworkMessage::createFromByteArray(const QByteArray &serializedNetworkMessage, qsizetype maxArgsSize,
                                                    qsizetype *argsSize)
{
    return decode(serializedNetworkMessage, maxArgsSize, argsSize, true);
}

qint64 NetworkMessage::announcedArgsSize(const QByteArray &serializedNetworkMessage)
{
    const QByteArrayView input(serializedNetworkMessage);
    if (input.size() < 2)
        return -1;
    // An unmarked form: all bytes after the id, so a 10-byte form announces 8.
    if (qFromLittleEndian<quint16>(input.data()) != NetworkMessageType::NetworkMessageWithCompressedArgsDataMark)
        return input.size() - 2;
    // The mark, the type id, then the count of the qCompress form.
    if (input.size() < 8)
        return -1;
    // 8 bytes are needed: 2 for the mark, 2 for the type id and 4 for the big-endian count, which
    // is returned unchecked.
    return qFromBigEndian<quint32>(input.data() + 4);
}

NetworkMessage *NetworkMessage::decode(const QByteArray &serializedNetworkMessage, qsizetype maxArgsSize,
                                       qsizetype *argsSize, bool keepUnreadableRequests)
{
    const QByteArrayView input(serializedNetworkMessage);
    if (input.size() < 2) {
        qCritical() << "Cannot read quint16 from serializedNetworkMessage";
        return nullptr;
    }
    quint16 typeValue = qFromLittleEndian<quint16>(input.data());
    qsizetype bodyOffset = 2;
    // In a compressed form the real type id sits at offset 2 and the body at offset 4.
    const bool isCompressed = typeValue == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
    if (isCompressed) {
        if (input.size() < 4) {
            qCritical() << "Cannot read quint16 from serializedNetworkMessage";
            return nullptr;
        }
        typeValue = qFromLittleEndian<quint16>(input.data() + 2);
        bodyOffset = 4;
    }

    const NetworkMessageType type = NetworkMessageType::fromInt(typeValue);
    if (type == NetworkMessageType::Unknown) {
        qCritical() << "Unexpected typeValue=" << typeValue;
        return nullptr;
    }
    // The mark cannot also stand as the inner type id.
    if (type == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) {
        qCritical() << "NetworkMessageWithCompressedArgsDataMark is unexpected";
        return nullptr;
    }

    // A body that does not uncompress is read on as an empty one.
    QByteArray body;
    bool argsRead = true;
    if (isCompressed) {
        // The budget applies to the inflated size here, not to the compressed bytes; uncompress
        // leaves body empty on failure.
        MessageArgsCompression::uncompress(input.sliced(bodyOffset), &body, maxArgsSize);
    } else if (input.size() - bodyOffset > maxArgsSize) {
        qCritical() << "Cannot create args:" << (input.size() - bodyOffset) << "bytes exceed" << maxArgsSize;
        if (!keepUnreadableRequests)
            return nullptr;
        // Parsing is skipped, but a request can still be kept below, with id 0.
        argsRead = false;
    } else {
        body = serializedNetworkMessage.sliced(bodyOffset);
    }
    // This is 0 when the plain body was over budget or the compressed one did not uncompress.
    if (argsSize)
        *argsSize = body.size();

    ArgList args;
    if (argsRead && !ArgList::fromByteArray(body, &args)) {
        qCritical() << "Cannot create args";
        if (!keepUnreadableRequests)
            return nullptr;
        argsRead = false;
    }

    NetworkMessage *message = nullptr;
    visitNetworkMessageClass(type.toInt(), [&]<typename Message>() {
        if (argsRead) {
            // The fromArgs shown here give the null message on a wrong list, so a null result
            // counts as unreadable.
            const Message read = Message::fromArgs(args);
            if (!read.isNull()) {
                message = new Message(read);
                return;
            }
        }
        // Only requests are kept; for any other class message stays null.
        if constexpr (std::is_base_of_v<Request, Message>) {
            if (keepUnreadableRequests) {
                Message *unreadable = nullptr;
                if constexpr (std::is_default_constructible_v<Message>)
                    unreadable = new Message();
                else // no request reads from an empty list: its id comes first
                    unreadable = new Message(Message::fromArgs(ArgList()));
                // The id is taken from the first argument when that is an Int32: arguments [7,
                // "x"] where an Int64 is needed at index 1 give the null request with id 7.
                qint32 requestId = 0;
                if (argsRead && args.getInt32(0, &requestId))
                    static_cast<Request *>(unreadable)->m_requestId = requestId;
                message = unreadable;
            }
        }
    });
    // The log also fires for a kept unreadable request, since that request is null.
    if (!message || message->isNull())
        qCritical().noquote() << "Cannot create" << type.name() << "from QByteArray";
    return message;
}

} // namespace client_server_protocol
