#pragma once

#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/asn1/asn1_tag.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <memory>

namespace ldap_impl {

// The base of the directory messages: the message id and the protocol
// operation, whose application tag number is the message type. Requests are
// built by the client and written; responses are decoded by
// createFromByteArray(). A null message (type and id -1) stands for a
// response whose contents were malformed.
class LDAPMessage
{
public:
    enum Type : qint32 {
        BindRequest = 0,
        BindResponse = 1,
        UnbindRequest = 2,
        SearchRequest = 3,
        SearchResultEntry = 4,
        SearchResultDone = 5,
        ModifyRequest = 6,
        ModifyResponse = 7,
        AddRequest = 8,
        AddResponse = 9,
        DelRequest = 10,
        DelResponse = 11,
        ModifyDNRequest = 12,
        ModifyDNResponse = 13,
        CompareRequest = 14,
        CompareResponse = 15,
    };

    virtual ~LDAPMessage() = default;

    // The messageID element followed by the protocolOp element; nothing for
    // a null message.
    virtual QByteArray toByteArray() const;
    // The protocolOp's identifier: application class, constructed, number = type.
    virtual Asn1Tag tag() const;
    // The protocolOp's contents.
    virtual Asn1ArgList toAsn1ArgList() const = 0;

    bool isNull() const { return m_isNull; }
    qint32 type() const { return m_type; }
    qint32 messageId() const { return m_messageId; }

    // Decodes the contents of a message envelope (messageID, protocolOp and
    // optional controls, which are ignored) into a response. No message when
    // the framing is malformed or the operation is not a handled response
    // (logged as "Unhandled LDAPMessage: "); a null message when the
    // response's own elements are malformed.
    static std::unique_ptr<LDAPMessage> createFromByteArray(const QByteArray &contents);

protected:
    LDAPMessage() = default;
    LDAPMessage(qint32 type, qint32 messageId);

    void makeNull();

private:
    bool m_isNull = true;
    qint32 m_type = -1;
    qint32 m_messageId = -1;
};

} // namespace ldap_impl
