#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A text message was deleted.
//
// Argument: Int64 text message id.
class TextMessageDeletedEvent : public NetworkMessage
{
public:
    // The null event: message 0.
    TextMessageDeletedEvent();
    explicit TextMessageDeletedEvent(qint64 textMessageId);

    qint64 textMessageId() const { return m_textMessageId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static TextMessageDeletedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_textMessageId;
};

} // namespace client_server_protocol
