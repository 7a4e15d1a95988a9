#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/server_options/user_self_registration_options.h"

namespace client_server_protocol {

// An administrator replaces the stored UserSelfRegistrationOptions (whether users may register themselves). The
// response carries only the error; the change is announced separately.
//
// Arguments: Int32 request id, ByteArray the record.
class SetUserSelfRegistrationOptionsRequest : public Request
{
public:
    // The null request: the null record.
    SetUserSelfRegistrationOptionsRequest();
    SetUserSelfRegistrationOptionsRequest(
        qint32 requestId, const UserSelfRegistrationOptions &userSelfRegistrationOptions);

    const UserSelfRegistrationOptions &userSelfRegistrationOptions() const { return m_userSelfRegistrationOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Record bytes that do not read give the null
    // record (with the record's own log) and the request is accepted.
    static SetUserSelfRegistrationOptionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null; the record prints its own text.
    QString toString() const override;

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

class SetUserSelfRegistrationOptionsResponse : public FieldlessResponse<SetUserSelfRegistrationOptionsResponse,
                                                   NetworkMessageType::SetUserSelfRegistrationOptionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
