#pragma once

#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// Tells a client that a message it sent was not processed, and why.
// Arguments: the explanation (String).
class ServerErrorEvent : public NetworkMessage
{
public:
    // The null event, with an empty explanation.
    ServerErrorEvent();
    explicit ServerErrorEvent(const QString &explanation);

    const QString &explanation() const { return m_explanation; }

    // A String at index 0; anything else logs "Wrong args:" at critical level
    // and gives the null event. Further arguments are ignored.
    static ServerErrorEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QString m_explanation;
};

} // namespace client_server_protocol
