/*
 * Relays a user's camera still as user id and image bytes. toArgs writes them at indexes 0 and 1,
 * and fromArgs reads them back at those indexes. The default constructor marks the broadcast null
 * and the full one does not. toString reports the image only by size.
 */
#include "client_server_protocol/src/camera_snapshot_broadcast.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CameraSnapshotBroadcast::CameraSnapshotBroadcast()
    : NetworkMessage(NetworkMessageType::CameraSnapshotBroadcast, true)
    , m_userId(0)
{
}

// Passes false even for an empty image, so a broadcast read from valid arguments is never null.
CameraSnapshotBroadcast::CameraSnapshotBroadcast(qint64 userId, const QByteArray &cameraSnapshotImageData)
    : NetworkMessage(NetworkMessageType::CameraSnapshotBroadcast, false)
    , m_userId(userId)
    , m_cameraSnapshotImageData(cameraSnapshotImageData)
{
}

CameraSnapshotBroadcast CameraSnapshotBroadcast::fromArgs(const ArgList &args)
{
    qint64 userId = 0;
    QByteArray cameraSnapshotImageData;
    // The || chain stops at the first failed get. A user id with no image argument gives the null
    // broadcast, not one with an empty image.
    if (!args.getInt64(0, &userId) || !args.getByteArray(1, &cameraSnapshotImageData)) {
        qCritical() << "Wrong args:" << args.toString();
        return CameraSnapshotBroadcast();
    }
    return CameraSnapshotBroadcast(userId, cameraSnapshotImageData);
}

ArgList CameraSnapshotBroadcast::toArgs() const
{
    ArgList args;
    args.appendInt64(m_userId);
    args.appendByteArray(m_cameraSnapshotImageData);
    return args;
}

QString CameraSnapshotBroadcast::toString() const
{
    // The text starts from the type's name, then the null flag and the fields follow.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_cameraSnapshotImageData.size()"), QString::number(m_cameraSnapshotImageData.size()));
    return builder.toString();
}

} // namespace client_server_protocol
