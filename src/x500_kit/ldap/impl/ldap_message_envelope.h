#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace ldap_impl {

class LDAPMessage;

// The outer SEQUENCE of a directory message on the byte stream. It holds the
// SEQUENCE's contents: the messageID element, the protocolOp element and any
// controls. The default value is null.
class LDAPMessageEnvelope
{
public:
    // Contents longer than this end the connection instead of being buffered.
    static constexpr qint64 MaxContentsLength = 16 * 1024 * 1024;
    // A buffer without any 30 octet is emptied once it holds more than this.
    static constexpr qsizetype MaxBufferWithoutSequence = 1024;

    enum TakeResult {
        Taken,
        // Nothing complete yet: the buffer keeps its octets.
        NeedMoreData,
        // The message at the front announces more than MaxContentsLength octets.
        TooLarge,
        // The message at the front has an unreadable length: the stream
        // cannot be followed any further.
        Malformed,
    };

    LDAPMessageEnvelope() = default;
    // The message's toByteArray() as contents; null when that is empty.
    explicit LDAPMessageEnvelope(const LDAPMessage &message);

    bool isNull() const { return m_isNull; }
    const QByteArray &contents() const { return m_contents; }

    // 30, the length octets and the contents; nothing for a null envelope.
    QByteArray toByteArray() const;

    // Takes the first complete message off the front of a receive buffer.
    // Octets before the first 30 are dropped; a buffer without any 30 is
    // emptied once it holds more than MaxBufferWithoutSequence octets. Only
    // the first message's identifier and length are read, so the time spent
    // does not grow with what follows it. Returns a null envelope unless
    // *result (when given) is Taken.
    static LDAPMessageEnvelope takeFromBuffer(QByteArray &buffer, TakeResult *result = nullptr);

private:
    bool m_isNull = true;
    QByteArray m_contents;
};

} // namespace ldap_impl
