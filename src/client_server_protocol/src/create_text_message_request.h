#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/text_message/text_markup_type.h"
#include "persistent_data_entities/src/text_message/text_message_type.h"

namespace client_server_protocol {

// Posts a text message into a room, top-level or into the discussion of a
// top-level message. Answered by CreateTextMessageResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 parent text message id
// (0 for a top-level message), Int16 text message type, Int8 markup type,
// String text, ByteArray properties (a TextMessageProperties blob, carried
// unparsed: the receiver parses it).
class CreateTextMessageRequest : public Request
{
public:
    // The null request: room and parent 0, Regular, TextPlain, empty text and
    // properties.
    CreateTextMessageRequest();
    CreateTextMessageRequest(qint32 requestId, qint64 roomId, qint64 parentTextMessageId,
                             TextMessageType textMessageType, TextMarkupType textMarkupType, const QString &text,
                             const QByteArray &properties);

    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    TextMessageType textMessageType() const { return m_textMessageType; }
    TextMarkupType textMarkupType() const { return m_textMarkupType; }
    const QString &text() const { return m_text; }
    const QByteArray &properties() const { return m_properties; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. An unknown type or markup reads as
    // Regular or TextPlain, with the enumeration's own log. Further arguments
    // are ignored.
    static CreateTextMessageRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The properties only as their length.
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_parentTextMessageId;
    TextMessageType m_textMessageType;
    TextMarkupType m_textMarkupType;
    QString m_text;
    QByteArray m_properties;
};

} // namespace client_server_protocol
