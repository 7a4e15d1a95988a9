#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/server_options/user_self_registration_options.h"

namespace client_server_protocol {

// The stored UserSelfRegistrationOptions, or the default record when none was stored.
//
// Arguments: Int32 request id, ByteArray error, ByteArray the record.
class UserSelfRegistrationOptionsResponse : public Response
{
public:
    // The null response: no error, the null record.
    UserSelfRegistrationOptionsResponse();
    UserSelfRegistrationOptionsResponse(
        qint32 requestId, const ResponseError &error, const UserSelfRegistrationOptions &userSelfRegistrationOptions);

    const UserSelfRegistrationOptions &userSelfRegistrationOptions() const { return m_userSelfRegistrationOptions; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. Error bytes that do not read give NoError;
    // record bytes that do not read give the null record (with the record's
    // own log).
    static UserSelfRegistrationOptionsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

} // namespace client_server_protocol
