/*
 * Carries the session's UserSessionSettings as a byte array after the request id. fromArgs reads
 * both in sequence and checks the reader once. Only then are the bytes turned into settings, so a
 * bad list gives the null request while bad bytes still give a request.
 */
#include "client_server_protocol/src/set_user_session_settings_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserSessionSettingsRequest::SetUserSessionSettingsRequest()
    : Request(NetworkMessageType::SetUserSessionSettingsRequest)
{
}

SetUserSessionSettingsRequest::SetUserSessionSettingsRequest(qint32 requestId,
                                                             const UserSessionSettings &userSessionSettings)
    : Request(NetworkMessageType::SetUserSessionSettingsRequest, requestId)
    , m_userSessionSettings(userSessionSettings)
{
}

SetUserSessionSettingsRequest SetUserSessionSettingsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // Taken as raw bytes here; their content is judged only by UserSessionSettings::fromByteArray
    // below.
    const QByteArray settingsBytes = reader.readByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserSessionSettingsRequest();
    }
    // Reached only when both reads succeeded, so the settings decoder always sees a real
    // byte-array argument.
    return SetUserSessionSettingsRequest(requestId, UserSessionSettings::fromByteArray(settingsBytes));
}

ArgList SetUserSessionSettingsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The encoded bytes go after the id, the order in which fromArgs reads them.
    args.appendByteArray(m_userSessionSettings.toByteArray());
    return args;
}

QString SetUserSessionSettingsRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userSessionSettings.toString()"), m_userSessionSettings.toString());
    return builder.toString();
}

} // namespace client_server_protocol
