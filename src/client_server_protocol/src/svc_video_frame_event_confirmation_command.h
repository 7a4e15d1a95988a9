#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A client confirms an SvcVideoFrameEvent; handed to the confirming session's
// video quality manager, never answered.
//
// Arguments: Int64 event id, Int64 the client's UTC time in milliseconds.
class SvcVideoFrameEventConfirmationCommand : public NetworkMessage
{
public:
    // The null command: both 0.
    SvcVideoFrameEventConfirmationCommand();
    SvcVideoFrameEventConfirmationCommand(qint64 svcVideoFrameEventId, qint64 clientUtcTimestampInMillis);

    qint64 svcVideoFrameEventId() const { return m_svcVideoFrameEventId; }
    qint64 clientUtcTimestampInMillis() const { return m_clientUtcTimestampInMillis; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null command. Further arguments are ignored.
    static SvcVideoFrameEventConfirmationCommand fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_svcVideoFrameEventId;
    qint64 m_clientUtcTimestampInMillis;
};

} // namespace client_server_protocol
