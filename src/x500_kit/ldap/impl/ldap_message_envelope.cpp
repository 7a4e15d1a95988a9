/*
 * Frames directory messages on the byte stream. The constructor stores a message's encoding as
 * contents, and toByteArray puts the SEQUENCE identifier and length in front of it. takeFromBuffer
 * works the other way on a receive buffer: each call cuts at most one whole message off the front.
 * The octets it takes are removed, so the next call starts at the next message.
 */
#include "x500_kit/ldap/impl/ldap_message_envelope.h"

#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/asn1/asn1_length.h"
#include "x500_kit/asn1/asn1_tag.h"
#include "x500_kit/ldap/impl/ldap_message.h"

namespace ldap_impl {

LDAPMessageEnvelope::LDAPMessageEnvelope(const LDAPMessage &message)
    : m_contents(message.toByteArray())
{
    m_isNull = m_contents.isEmpty();
}

QByteArray LDAPMessageEnvelope::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    return Asn1Tag::sequenceIdentifier() + Asn1Length(quint32(m_contents.size())).toByteArray() + m_contents;
}

LDAPMessageEnvelope LDAPMessageEnvelope::takeFromBuffer(QByteArray &buffer, TakeResult *result)
{
    TakeResult ignored = NeedMoreData;
    // With no result pointer, the outcome goes to a local, so the code below can assign it in
    // every case.
    TakeResult &outcome = result != nullptr ? *result : ignored;
    outcome = NeedMoreData;
    if (buffer.isEmpty())
        return LDAPMessageEnvelope();

    // The first octet equal to the SEQUENCE identifier counts as the start of a message;
    // everything before it is thrown away.
    const qsizetype start = buffer.indexOf(Asn1Tag::sequenceIdentifier().at(0));
    if (start < 0) {
        if (buffer.size() > MaxBufferWithoutSequence)
            buffer.clear();
        return LDAPMessageEnvelope();
    }
    if (start > 0)
        buffer.remove(0, start);

    // The identifier 30 is one octet; now the length.
    qsizetype lengthOctets = 0;
    // The length is read from just after the one-octet identifier; lengthOctets reports how many
    // octets it used.
    const Asn1Length length = Asn1Length::read(buffer.constData() + 1, buffer.size() - 1, &lengthOctets);
    if (length.isNull()) {
        // A long form whose octets are all there and still unreadable is
        // not a partial arrival.
        const quint8 first = buffer.size() > 1 ? quint8(buffer.at(1)) : 0;
        // needed is the number of length octets that the first one announces: 1 in short form,
        // otherwise 1 plus its low seven bits, so 0x82 needs 3. If all of them have arrived and
        // still cannot be read, the result is Malformed; otherwise it waits. A buffer holding only
        // the 30 octet also waits.
        const qsizetype needed = first < 0x80 ? 1 : 1 + (first & 0x7F);
        if (buffer.size() > 1 && buffer.size() - 1 >= needed)
            outcome = Malformed;
        return LDAPMessageEnvelope();
    }
    // Checked before completeness, so an oversized announcement fails at once and is not buffered
    // up to its length.
    if (qint64(length.value()) > MaxContentsLength) {
        outcome = TooLarge;
        return LDAPMessageEnvelope();
    }
    const qsizetype headerSize = 1 + lengthOctets;
    // Example: the octets 30 05 and then three content octets give headerSize 2; 5 - 2 = 3 is less
    // than 5, so it waits.
    if (buffer.size() - headerSize < qsizetype(length.value()))
        return LDAPMessageEnvelope();

    LDAPMessageEnvelope envelope;
    envelope.m_isNull = false;
    envelope.m_contents = buffer.mid(headerSize, qsizetype(length.value()));
    // Only this message's octets are removed; a message after it stays at the front for the next
    // call.
    buffer.remove(0, headerSize + qsizetype(length.value()));
    outcome = Taken;
    return envelope;
}

} // namespace ldap_impl
