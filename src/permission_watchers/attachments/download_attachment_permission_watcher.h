#pragma once

#include "permission_watchers/permission_watcher.h"

#include <QtCore/QList>

// Whether the requester may read the attachments (their chunks, thumbnails or
// records): every one must exist and lie in a room of which the requester is
// a member. The first id that fails decides; an empty list is granted.
class DownloadAttachmentPermissionWatcher : public PermissionWatcher {
public:
    DownloadAttachmentPermissionWatcher(const QList<qint64> &attachmentIds, qint64 requesterUserId, Engine *engine,
                                        QObject *parent);
    DownloadAttachmentPermissionWatcher(qint64 attachmentId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    QList<qint64> m_attachmentIds;
};
