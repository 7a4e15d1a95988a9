#pragma once

#include "persistent_data_entities/intercom/intercom_peers.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A user's intercom choices: the rooms in which the user listens, talks,
// watches video and streams video.
class UserIntercomSummary
{
public:
    // The null record: user 0, four empty peer sets.
    UserIntercomSummary() = default;
    UserIntercomSummary(qint64 userId, const IntercomPeers &peersToReceiveAudioFrom,
                        const IntercomPeers &peersToStreamAudioTo, const IntercomPeers &peersToReceiveCameraFrom,
                        const IntercomPeers &peersToStreamCameraTo);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const IntercomPeers &peersToReceiveAudioFrom() const { return m_peersToReceiveAudioFrom; }
    const IntercomPeers &peersToStreamAudioTo() const { return m_peersToStreamAudioTo; }
    const IntercomPeers &peersToReceiveCameraFrom() const { return m_peersToReceiveCameraFrom; }
    const IntercomPeers &peersToStreamCameraTo() const { return m_peersToStreamCameraTo; }

    QString toString() const;

    // The null flag, the user and all four peer sets.
    friend bool operator==(const UserIntercomSummary &a, const UserIntercomSummary &b) = default;

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    IntercomPeers m_peersToReceiveAudioFrom;
    IntercomPeers m_peersToStreamAudioTo;
    IntercomPeers m_peersToReceiveCameraFrom;
    IntercomPeers m_peersToStreamCameraTo;
};
