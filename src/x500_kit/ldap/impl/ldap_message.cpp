/*
 * Encodes directory requests and decodes directory responses. toByteArray() writes the message id
 * as an INTEGER, followed by the protocol operation's tag, its length and the contents the
 * subclass supplies. createFromByteArray() parses an envelope's contents back, picks the response
 * class from the operation's application tag number, and hands that class the operation's
 * elements. A failure at the framing level gives no message; reading the response's own elements
 * is left to the response classes.
 */
#include "x500_kit/ldap/impl/ldap_message.h"

#include "x500_kit/asn1/asn1_length.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"

#include <QtCore/QDebug>

namespace ldap_impl {

namespace {

// Octets of an unhandled operation put into its log line; the rest is counted only.
constexpr qsizetype kLdapMessageLoggedOctets = 256;

QString ldapMessageOctetsForLog(const QByteArray &octets)
{
    // For a 300-octet operation, the first 256 octets appear as space-separated hex pairs followed
    // by " ... (300 octets)".
    QString text = QString::fromLatin1(octets.left(kLdapMessageLoggedOctets).toHex(' '));
    if (octets.size() > kLdapMessageLoggedOctets)
        text += QStringLiteral(" ... (%1 octets)").arg(octets.size());
    return text;
}

} // namespace

LDAPMessage::LDAPMessage(qint32 type, qint32 messageId)
    : m_isNull(false)
    , m_type(type)
    , m_messageId(messageId)
{
}

void LDAPMessage::makeNull()
{
    // Leaves the object in the default-constructed state, so isNull(), type() and messageId() all
    // report it as null.
    m_isNull = true;
    m_type = -1;
    m_messageId = -1;
}

Asn1Tag LDAPMessage::tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, m_type);
}

QByteArray LDAPMessage::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    Asn1ArgList id;
    id.appendInteger(m_messageId);
    const QByteArray data = toAsn1ArgList().toByteArray();
    // The length is taken from the actual contents size; 200 octets of contents give 81 C8. The
    // outer SEQUENCE header is not written here, only the envelope's contents.
    return id.toByteArray() + tag().toByteArray() + Asn1Length(quint32(data.size())).toByteArray() + data;
}

std::unique_ptr<LDAPMessage> LDAPMessage::createFromByteArray(const QByteArray &contents)
{
    Asn1ArgList envelope;
    qint32 messageId = 0;
    QByteArray protocolOp;
    // Elements from index 2 onward, such as controls, are never read.
    if (!Asn1ArgList::fromByteArray(contents, &envelope) || !envelope.getInteger(0, &messageId)
        || !envelope.getElement(1, true, &protocolOp))
        return nullptr;

    // A copy is taken, so protocolOp stays whole for the log line below.
    QByteArray rest = protocolOp;
    const Asn1Tag opTag = Asn1Tag::takeFromByteArray(rest);
    if (opTag.isNull())
        return nullptr;
    const Asn1Length opLength = Asn1Length::takeFromByteArray(rest);
    Asn1ArgList args;
    // getElement() returned exactly one element, so what remains after the tag and length octets
    // is its contents, which are parsed as the operation's elements.
    if (opLength.isNull() || !Asn1ArgList::fromByteArray(rest, &args))
        return nullptr;

    // Requests and operations outside the application class fall through to the log line.
    if (opTag.tagClass() == Asn1Tag::Application) {
        switch (opTag.number()) {
        case BindResponse:
            return std::make_unique<LDAPMessageBindResponse>(messageId, args);
        case SearchResultEntry:
            return std::make_unique<LDAPMessageSearchResultEntry>(messageId, args);
        case SearchResultDone:
            return std::make_unique<LDAPMessageSearchResultDone>(messageId, args);
        case ModifyResponse:
            return std::make_unique<LDAPMessageModifyResponse>(messageId, args);
        case AddResponse:
            return std::make_unique<LDAPMessageAddResponse>(messageId, args);
        case DelResponse:
            return std::make_unique<LDAPMessageDeleteResponse>(messageId, args);
        case ModifyDNResponse:
            return std::make_unique<LDAPMessageModifyDNResponse>(messageId, args);
        case CompareResponse:
            return std::make_unique<LDAPMessageCompareResponse>(messageId, args);
        default:
            break;
        }
    }
    qCritical().noquote() << "Unhandled LDAPMessage: " + ldapMessageOctetsForLog(protocolOp);
    return nullptr;
}

} // namespace ldap_impl
