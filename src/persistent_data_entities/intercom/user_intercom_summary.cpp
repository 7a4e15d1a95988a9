/*
 * Bundles one user's four intercom peer sets (audio in, audio out, camera in, camera out) with the
 * user id and a null flag. toString prints them by nesting each set's own text.
 */
#include "persistent_data_entities/intercom/user_intercom_summary.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// The null flag is cleared even for user 0 with four empty sets. Since equality compares the flag,
// such a record still differs from the default one.
UserIntercomSummary::UserIntercomSummary(qint64 userId, const IntercomPeers &peersToReceiveAudioFrom,
                                         const IntercomPeers &peersToStreamAudioTo,
                                         const IntercomPeers &peersToReceiveCameraFrom,
                                         const IntercomPeers &peersToStreamCameraTo)
    : m_isNull(false)
    , m_userId(userId)
    , m_peersToReceiveAudioFrom(peersToReceiveAudioFrom)
    , m_peersToStreamAudioTo(peersToStreamAudioTo)
    , m_peersToReceiveCameraFrom(peersToReceiveCameraFrom)
    , m_peersToStreamCameraTo(peersToStreamCameraTo)
{
}

QString UserIntercomSummary::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserIntercomSummary::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // Each peer set's text is embedded whole, so the output nests one IntercomPeers block per
    // direction.
    builder.add(QStringLiteral("m_peersToReceiveAudioFrom.toString()"), m_peersToReceiveAudioFrom.toString());
    builder.add(QStringLiteral("m_peersToStreamAudioTo.toString()"), m_peersToStreamAudioTo.toString());
    builder.add(QStringLiteral("m_peersToReceiveCameraFrom.toString()"), m_peersToReceiveCameraFrom.toString());
    builder.add(QStringLiteral("m_peersToStreamCameraTo.toString()"), m_peersToStreamCameraTo.toString());
    return builder.toString();
}
