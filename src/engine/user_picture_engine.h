#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QObject>

#include <functional>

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
    // a user's first picture). Refused, with a warning, when the
    // user does not exist, when the image is of another format than PNG,
    // JPEG, GIF or BMP, when its header cannot be read, or when the header
    // shows that decoding it would cost more than a thumbnail may (see
    // UserThumbnailMaker::refusal for the texts; only the header is read, in
    // a few milliseconds at worst). Bytes that are no image are stored: they
    // give no thumbnail.
    virtual void insertOrReplaceUserPicture(const UserPicture &userPicture) = 0;
    // Stores the image bytes as the user's picture, keeping the creation time
    // of an earlier picture; see insertOrReplaceUserPicture.
    virtual void setUserPicture(qint64 userId, const QByteArray &imageData,
                                const UserPictureProperties &properties) = 0;
    // UserPictureDeletedEngineEvent, also when the user had no picture.
    virtual void deleteUserPicture(qint64 userId) = 0;
    // The null picture when absent.
    virtual UserPicture findUserPictureByUserId(qint64 userId) = 0;
    // The user's picture scaled to 64 by 64 and encoded as JPEG; empty when
    // the user does not exist, has no picture, the picture is no readable
    // PNG, JPEG, GIF or BMP image or it is past a bound (a picture stored
    // before the bound was kept). Kept in memory until the user's picture changes. A
    // thumbnail not in memory is made in the calling thread: request
    // handlers use requestUserThumbnails.
    virtual QByteArray userThumbnail(qint64 userId) = 0;

    // Called with every asked user's thumbnail, as userThumbnail gives it.
    using UserThumbnailsAnswer = std::function<void(const QMap<qint64, QByteArray> &thumbnails)>;
    // The thumbnails of userIds without decoding in the main thread. Returns
    // true when each is in memory or needs no decoding (no user, no picture):
    // thumbnails then holds them all and answer is never called. Otherwise
    // returns false; the missing ones are made on the engine's worker
    // threads, at most one decode at a time per user however many ask, and
    // answer gets them all later in the main thread, unless receiver was
    // deleted first. A request made after a user's picture changed gets the
    // new picture's thumbnail. A StorageException leaves nothing pending.
    virtual bool requestUserThumbnails(const FlatSet<qint64> &userIds, QObject *receiver,
                                       QMap<qint64, QByteArray> *thumbnails, const UserThumbnailsAnswer &answer) = 0;
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) = 0;
    // -1 when the user has no picture.
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) = 0;
    virtual qint64 userPictureCount() = 0;
};
