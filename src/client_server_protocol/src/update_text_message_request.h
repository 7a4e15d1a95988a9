#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/text_message/text_markup_type.h"
#include "persistent_data_entities/src/text_message/text_message_type.h"

namespace client_server_protocol {

// Replaces the type, markup, text and properties of an existing text message.
// Answered by UpdateTextMessageResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int16 text message type,
// Int8 markup type, String text, ByteArray properties (a TextMessageProperties
// blob, carried unparsed).
class UpdateTextMessageRequest : public Request
{
public:
    // The null request: message 0, Regular, TextPlain, empty text and
    // properties.
    UpdateTextMessageRequest();
    UpdateTextMessageRequest(qint32 requestId, qint64 textMessageId, TextMessageType textMessageType,
                             TextMarkupType textMarkupType, const QString &text, const QByteArray &properties);

    qint64 textMessageId() const { return m_textMessageId; }
    TextMessageType textMessageType() const { return m_textMessageType; }
    TextMarkupType textMarkupType() const { return m_textMarkupType; }
    const QString &text() const { return m_text; }
    const QByteArray &properties() const { return m_properties; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. An unknown type or markup reads as
    // Regular or TextPlain, with the enumeration's own log. Further arguments
    // are ignored.
    static UpdateTextMessageRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The properties only as their size.
    QString toString() const override;

private:
    qint64 m_textMessageId;
    TextMessageType m_textMessageType;
    TextMarkupType m_textMarkupType;
    QString m_text;
    QByteArray m_properties;
};

} // namespace client_server_protocol
