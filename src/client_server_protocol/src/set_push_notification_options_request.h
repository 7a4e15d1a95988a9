#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/server_options/push_notification_options.h"

namespace client_server_protocol {

// An administrator replaces the stored PushNotificationOptions (whether mobile push notifications are sent). The
// response carries only the error; the change is announced separately.
//
// Arguments: Int32 request id, ByteArray the record.
class SetPushNotificationOptionsRequest : public Request
{
public:
    // The null request: the null record.
    SetPushNotificationOptionsRequest();
    SetPushNotificationOptionsRequest(qint32 requestId, const PushNotificationOptions &pushNotificationOptions);

    const PushNotificationOptions &pushNotificationOptions() const { return m_pushNotificationOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Record bytes that do not read give the null
    // record (with the record's own log) and the request is accepted.
    static SetPushNotificationOptionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the record prints its own text.
    QString toString() const override;

private:
    PushNotificationOptions m_pushNotificationOptions;
};

class SetPushNotificationOptionsResponse : public FieldlessResponse<SetPushNotificationOptionsResponse,
                                               NetworkMessageType::SetPushNotificationOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
