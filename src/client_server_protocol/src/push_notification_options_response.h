#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/server_options/push_notification_options.h"

namespace client_server_protocol {

// The stored PushNotificationOptions, or the default record when none was stored.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the record.
class PushNotificationOptionsResponse : public Response
{
public:
    // The null response: no error, the null record.
    PushNotificationOptionsResponse();
    PushNotificationOptionsResponse(
        qint32 requestId, const ResponseError &error, const PushNotificationOptions &pushNotificationOptions);

    const PushNotificationOptions &pushNotificationOptions() const { return m_pushNotificationOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. Error bytes that do not read give NoError;
    // record bytes that do not read give the null record (with the record's
    // own log).
    static PushNotificationOptionsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    PushNotificationOptions m_pushNotificationOptions;
};

} // namespace client_server_protocol
