#pragma once

#include "kestro_server_control_executor/control_protocol/network_message.h"

namespace kestro_server_control_protocol {

// The control server's report of an error, as a text. Arguments: explanation (String).
class ServerErrorEvent : public NetworkMessage
{
public:
    // The null event.
    ServerErrorEvent();
    explicit ServerErrorEvent(const QString &explanation);

    // The null event after a "Wrong args:" critical line when the list does not fit.
    static ServerErrorEvent fromArgs(const ArgList &args);

    const QString &explanation() const { return m_explanation; }

    ArgList toArgs() const override;
    // "ServerErrorEvent[m_explanation=<text>]".
    QString toString() const override;

private:
    QString m_explanation;
};

} // namespace kestro_server_control_protocol
