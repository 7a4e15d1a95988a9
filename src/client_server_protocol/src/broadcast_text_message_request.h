#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/broadcast/text_message_broadcast_recipients.h"
#include "persistent_data_entities/src/text_message/text_markup_type.h"
#include "persistent_data_entities/src/text_message/text_message_type.h"

namespace client_server_protocol {

// Posts one text to many users or rooms at once. Answered by
// BroadcastTextMessageResponse.
//
// Arguments: Int32 request id, ByteArray recipients (TextMessageBroadcastRecipients
// bytes), Int16 text message type, Int8 markup type, String text, ByteArray
// properties (a TextMessageProperties blob, carried unparsed).
class BroadcastTextMessageRequest : public Request
{
public:
    // The null request: null recipients, Regular, TextPlain, empty text and
    // properties.
    BroadcastTextMessageRequest();
    BroadcastTextMessageRequest(qint32 requestId, const TextMessageBroadcastRecipients &recipients,
                                TextMessageType textMessageType, TextMarkupType textMarkupType, const QString &text,
                                const QByteArray &properties);

    const TextMessageBroadcastRecipients &recipients() const { return m_recipients; }
    TextMessageType textMessageType() const { return m_textMessageType; }
    TextMarkupType textMarkupType() const { return m_textMarkupType; }
    const QString &text() const { return m_text; }
    const QByteArray &properties() const { return m_properties; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Recipient bytes that do not decode give null
    // recipients (with the record's own log) in a valid request, as do empty
    // ones. An unknown type or markup reads as Regular or TextPlain, with the
    // enumeration's own log. Further arguments are ignored.
    static BroadcastTextMessageRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The properties only as their length.
    QString toString() const override;

private:
    TextMessageBroadcastRecipients m_recipients;
    TextMessageType m_textMessageType;
    TextMarkupType m_textMarkupType;
    QString m_text;
    QByteArray m_properties;
};

class BroadcastTextMessageResponse
    : public FieldlessResponse<BroadcastTextMessageResponse, NetworkMessageType::BroadcastTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
