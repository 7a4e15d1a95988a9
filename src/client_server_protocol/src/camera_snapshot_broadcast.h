#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A still image of a user's camera, sent by that user's client and relayed
// unchanged to the users who share a room with them. Never compressed.
//
// Arguments: Int64 user id (the sender's own), ByteArray coded image.
class CameraSnapshotBroadcast : public NetworkMessage
{
public:
    // The null broadcast: user 0, no image.
    CameraSnapshotBroadcast();
    CameraSnapshotBroadcast(qint64 userId, const QByteArray &cameraSnapshotImageData);

    qint64 userId() const { return m_userId; }
    const QByteArray &cameraSnapshotImageData() const { return m_cameraSnapshotImageData; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null broadcast. Further arguments are ignored.
    static CameraSnapshotBroadcast fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The image's byte count, never its bytes.
    QString toString() const override;

private:
    qint64 m_userId;
    QByteArray m_cameraSnapshotImageData;
};

} // namespace client_server_protocol
