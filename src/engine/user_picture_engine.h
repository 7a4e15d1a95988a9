#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class UserPicture;
class UserPictureProperties;

// The users' pictures and their 64 by 64 JPEG thumbnails. Reached through
// Engine::userPictureEngine; its changes reach listeners through
// Engine::engineEvent. Main thread only.
class UserPictureEngine : public QObject
{
public:
    explicit UserPictureEngine(QObject *parent);
    ~UserPictureEngine() override;

    // Stores the picture as passed; UserPictureChangedEngineEvent (also for
    // a user's first picture). Refused, with a critical log line, when the
    // user does not exist.
    virtual void insertOrReplaceUserPicture(const UserPicture &userPicture) = 0;
    // Stores the image bytes (not inspected) as the user's picture, keeping
    // the creation time of an earlier picture; see insertOrReplaceUserPicture.
    virtual void setUserPicture(qint64 userId, const QByteArray &imageData,
                                const UserPictureProperties &properties) = 0;
    // UserPictureDeletedEngineEvent, also when the user had no picture.
    virtual void deleteUserPicture(qint64 userId) = 0;
    // The null picture when absent.
    virtual UserPicture findUserPictureByUserId(qint64 userId) = 0;
    // The user's picture scaled to 64 by 64 and encoded as JPEG; empty when
    // the user does not exist, has no picture or the picture is no readable
    // image. Kept in memory until the user's picture changes.
    virtual QByteArray userThumbnail(qint64 userId) = 0;
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) = 0;
    // -1 when the user has no picture.
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) = 0;
    virtual qint64 userPictureCount() = 0;
};
