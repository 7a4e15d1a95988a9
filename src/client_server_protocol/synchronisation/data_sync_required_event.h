#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"

namespace client_server_protocol {

// Tells a client that data it holds has changed and must be synchronised
// again. No arguments.
class DataSyncRequiredEvent : public NetworkMessage
{
public:
    // The server always sends a non-null event: DataSyncRequiredEvent(false).
    explicit DataSyncRequiredEvent(bool isNull = true);

    // Ignores its arguments and never fails: always a non-null event.
    static DataSyncRequiredEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;
};

} // namespace client_server_protocol
