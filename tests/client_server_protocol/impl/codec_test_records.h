/*
 * Builds fixed sample records for the codec tests and turns records and ArgList byte forms into
 * plain text, so tests can compare them as strings. The sample functions set most members away
 * from their defaults. Ids are folded into names and timestamps, so records built from different
 * ids differ in several members. elementTypes parses a byte form and names each element by the
 * first typed getter that accepts it. listOf builds a list byte form by hand, to set beside a
 * serializer's own, and the fieldsOf overloads and fieldsOfList give the texts that tests compare.
 */
#pragma once

// Sample records and field-by-field texts for the value-codec tests. Records
// without an equality operator are compared through fieldsOf(), which prints
// every member that travels, the ones their own toString leaves out included.

#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "client_server_protocol/impl/user_to_import.h"

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/entity_ids/entity_page.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "persistent_data_entities/health/kestro_server_health.h"
#include "persistent_data_entities/media/kestro_video_frame.h"
#include "persistent_data_entities/media/svc_video_frame.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/summary/users_to_rooms_chart.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

namespace codec_test_records {

// Both timestamps are offset by id: for id 3 they are 1700000000003 and 1700000000903, so two
// messages with different ids never share them.
inline TextMessage sampleTextMessage(qint64 id, const QString &text = QStringLiteral("Hello, room"))
{
    TextMessageProperties properties;
    properties.setIssueAssignees(FlatSet<qint64>{3, 9});
    properties.setLastEditedUtcMillis(1700000000500);
    return TextMessage(id, 7, 11, 0, TextMessageType::Issue, TextMarkupType::TextMarkdown, text, properties,
                       1700000000000 + id, 1700000000900 + id);
}

// The image-free byte member is 20 copies of one byte, and the file name holds a non-ASCII
// character, which a codec must carry through its string encoding both ways.
inline Attachment sampleAttachment(qint64 id)
{
    AttachmentProperties properties;
    properties.setHasThumbnail(true);
    return Attachment(id, 40, 11, AttachmentState::ReadyForDownloadFromServerToClient, QStringLiteral("plan ü.pdf"),
                      123456789, QByteArray(20, '\x5a'), properties, 1700000000000 + id, 1700000000100 + id);
}

// The hash is a parameter so tests can pass an empty QString and check that an empty hash travels
// too. Id 1 gives the user name "ada1" and the times 1600000000001 and 1600000000501.
inline User sampleUser(qint64 id, const QString &passwordHash = QStringLiteral("5bc321d213e91c51bdc9f308e3206873acf1293f"))
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Ada"));
    properties.setLastName(QStringLiteral("Lovelace"));
    properties.setDateOfBirth(QDate(1815, 12, 10));
    properties.setEmailAddresses({QStringLiteral("ada@example.org")});
    properties.setIsUserForcedToChangeItsPassword(true);
    return User(id, QStringLiteral("ada%1").arg(id), passwordHash, UserStatus::Suspended, true, properties,
                1600000000000 + id, 1600000000500 + id);
}

// Id 3 gives the name "Room 3". The properties hold a nested permissions value besides a flag.
inline Room sampleRoom(qint64 id)
{
    RoomProperties properties;
    properties.setCanUserSelfAddToThisRoom(true);
    RoomPermissions permissions;
    permissions.setCanShareScreen(PermissionState::Denied);
    properties.setSpecificRoomPermissions(permissions);
    return Room(id, RoomType::Public, QStringLiteral("Room %1").arg(id), properties, 1500000000000 + id,
                1500000000700 + id);
}

inline UserPicture sampleUserPicture()
{
    // The explicit length 16 sets how many bytes are copied from the literal, whatever they hold.
    return UserPicture(7, QByteArray("\xff\xd8\xff\xe0 jpeg bytes", 16), UserPictureProperties(), 1400000000000,
                       1400000000001);
}

inline UserSessionInfo sampleUserSessionInfo(qint64 createdUtcMillis = 1300000000000)
{
    // The creation time is a parameter so list tests can build entries that differ, such as
    // sampleUserSessionInfo(2) and sampleUserSessionInfo(1).
    return UserSessionInfo(QByteArray::fromHex("00112233445566778899aabbccddeeff"), createdUtcMillis, 0xC0A80001u,
                           ClientType::Android);
}

inline KestroServerHealth sampleHealth()
{
    // The fifteen values include negatives, 3000000000000 (which needs more than 32 bits) and
    // 2147483647 (the largest qint32). A codec that narrowed a value or dropped a sign would
    // change the printed fields.
    return KestroServerHealth(1, -2, 3000000000000, 4, 5, 6, 7, 8, 12.5, 0.1, 99.99999, 11, -12, 13, 2147483647);
}

// The id sets are given out of order, {5, 2, 9}. The user name is a parameter so list tests can
// tell entries apart.
inline UserToImport sampleUserToImport(const QString &userName = QStringLiteral("grace"))
{
    UserProperties properties;
    properties.setNickname(QStringLiteral("Amazing Grace"));
    return UserToImport(userName, QStringLiteral("p@ss word"), UserStatus::Suspended, true, properties,
                        FlatSet<qint64>{5, 2, 9}, FlatSet<qint64>{2});
}

// isModerator defaults to true. sampleChart passes false for one relation, so its two relations
// differ in properties as well as in user id.
inline UserToRoomRelation sampleRelation(qint64 userId, qint64 roomId, bool isModerator = true)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    properties.setIsPinned(true);
    return UserToRoomRelation(userId, roomId, properties);
}

inline UsersToRoomsChart sampleChart()
{
    // The pairs include a negative id, -3. There are two relations to room 11 that differ in user
    // id and moderator flag.
    return UsersToRoomsChart(7, {{7, 100}, {8, 200}, {-3, 5}}, {{11, 1000}},
                             UserToRoomRelationSet({sampleRelation(8, 11), sampleRelation(7, 11, false)}));
}

inline SvcVideoFrame sampleSvcVideoFrame(int layerCount = 2)
{
    QList<SvcVideoFrameLayer> layers;
    // Layer k shifts both sides left by k. With the default of 2 layers this gives sizes 320x180
    // and 640x360, values 30 and 31, and data of ten 'a' bytes and eleven 'b' bytes.
    for (int k = 0; k < layerCount; ++k) {
        layers.append(SvcVideoFrameLayer(QSize(320 << k, 180 << k), 30 + k, QByteArray(10 + k, char('a' + k))));
    }
    return SvcVideoFrame(42, true, layers, QSize(1280, 720));
}

inline KestroVideoFrame sampleKestroVideoFrame()
{
    // The explicit length 4 keeps the leading zero bytes. The QByteArray constructor without a
    // size would stop at the first zero byte and give an empty array.
    return KestroVideoFrame(VideoCodingFormat::H265, QByteArray("\x00\x00\x01\x65", 4), 3, true, 3000, 90000, 87000,
                            QSize(1, 90000), QByteArray("aux"));
}

// The element types of an ArgList byte form by their tag names ("Int64",
// "ByteArray", ...), or {"no ArgList"}.
inline QStringList elementTypes(const QByteArray &bytes)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        return {QStringLiteral("no ArgList")};
    }
    QStringList types;
    // Each element is tried against the getters in the order listed and named by the first one
    // that accepts it. An element that no getter accepts is named "other".
    for (qsizetype i = 0; i < args.count(); ++i) {
        // The outputs are fresh on each pass and only each getter's return value is used, never
        // the value it read.
        bool b;
        qint8 i8;
        qint16 i16;
        qint32 i32;
        quint32 u32;
        qint64 i64;
        double d;
        QList<qint64> i64List;
        QByteArray bytesValue;
        QString s;
        QSize size;
        if (args.getBool(i, &b)) {
            types.append(QStringLiteral("Bool"));
        } else if (args.getInt8(i, &i8)) {
            types.append(QStringLiteral("Int8"));
        } else if (args.getInt16(i, &i16)) {
            types.append(QStringLiteral("Int16"));
        } else if (args.getInt32(i, &i32)) {
            types.append(QStringLiteral("Int32"));
        } else if (args.getUInt32(i, &u32)) {
            types.append(QStringLiteral("UInt32"));
        } else if (args.getInt64(i, &i64)) {
            types.append(QStringLiteral("Int64"));
        } else if (args.getDouble(i, &d)) {
            types.append(QStringLiteral("Double"));
        } else if (args.getInt64List(i, &i64List)) {
            types.append(QStringLiteral("Int64List"));
        } else if (args.getByteArray(i, &bytesValue)) {
            types.append(QStringLiteral("ByteArray"));
        } else if (args.getString(i, &s)) {
            types.append(QStringLiteral("String"));
        } else if (args.getSize(i, &size)) {
            types.append(QStringLiteral("Size"));
        } else {
            types.append(QStringLiteral("other"));
        }
    }
    return types;
}

// "Int64 x3, Double" style shorthand expanded: repeat(type, n).
inline QStringList repeated(const QString &type, int count)
{
    QStringList types;
    // A count of zero or less gives an empty list. repeated("Int64", 3) gives three "Int64"
    // entries.
    for (int i = 0; i < count; ++i) {
        types.append(type);
    }
    return types;
}

inline QString sizeText(const QSize &size)
{
    // A 1280 by 720 size prints as "1280x720".
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

inline QString fieldsOf(const User &user)
{
    // The null flag goes in first through the single-argument arg and prints as 0 or 1. The three
    // texts then fill %2 to %4 in one pass, so a '%' inside the toString output is not read as a
    // placeholder. Properties are shown as hex of their byte form.
    return QStringLiteral("null=%1 %2 hash=%3 props=%4")
            .arg(user.isNull())
            .arg(user.toString(), user.passwordHash(), QString::fromLatin1(user.properties().toByteArray().toHex()));
}

inline QString fieldsOf(const Room &room)
{
    // Same layout as the User text, without the hash member.
    return QStringLiteral("null=%1 %2 props=%3")
            .arg(room.isNull())
            .arg(room.toString(), QString::fromLatin1(room.properties().toByteArray().toHex()));
}

inline QString fieldsOf(const UserPicture &picture)
{
    // The image bytes are printed as hex, so every byte value shows and takes part in the
    // comparison.
    return QStringLiteral("null=%1 %2 image=%3")
            .arg(picture.isNull())
            .arg(picture.toString(), QString::fromLatin1(picture.imageData().toHex()));
}

inline QString fieldsOf(const UserSessionInfo &info)
{
    // Only the null flag is added in front of the record's own toString output.
    return QStringLiteral("null=%1 %2").arg(info.isNull()).arg(info.toString());
}

inline QString fieldsOf(const KestroServerHealth &h)
{
    // Doubles use 'g' with 17 significant digits, enough to tell any two finite doubles apart. So
    // 0.1 prints as 0.10000000000000001, and a value changed by one bit prints differently.
    // Integers print in full.
    QStringList values{QString::number(h.serverUptimeInMillis()),
                       QString::number(h.samplingTimestampInMillis()),
                       QString::number(h.totalDiskSpaceInBytes()),
                       QString::number(h.diskSpaceUsedByDatabaseInBytes()),
                       QString::number(h.diskSpaceUsedByAttachmentsInBytes()),
                       QString::number(h.totalRamInBytes()),
                       QString::number(h.freeRamInBytes()),
                       QString::number(h.ramUsedByCurrentProcessInBytes()),
                       QString::number(h.totalCpuUsageInPercents(), 'g', 17),
                       QString::number(h.cpuUsageByCurrentProcessInPercents(), 'g', 17),
                       QString::number(h.cpuUsageByMainThreadInPercents(), 'g', 17),
                       QString::number(h.tcpDataInputInBytesPerSecond()),
                       QString::number(h.tcpDataOutputInBytesPerSecond()),
                       QString::number(h.udpDataInputInBytesPerSecond()),
                       QString::number(h.udpDataOutputInBytesPerSecond())};
    // The flag comes first, then the fifteen values in the order listed above, separated by single
    // spaces.
    return QStringLiteral("null=%1 ").arg(h.isNull()) + values.join(QLatin1Char(' '));
}

inline QString idsText(const FlatSet<qint64> &ids)
{
    // Ids print in the order values() returns them, joined by commas. An empty set gives an empty
    // string.
    QStringList texts;
    for (qint64 id : ids.values()) {
        texts.append(QString::number(id));
    }
    return texts.join(QLatin1Char(','));
}

inline QString fieldsOf(const UserToImport &u)
{
    // The status prints as its integer value and both id sets go through idsText, so a reordered,
    // lost or added id shows in the text.
    return QStringLiteral("null=%1 name=%2 password=%3 status=%4 admin=%5 props=%6 rooms=%7 moderated=%8")
            .arg(u.isNull())
            .arg(u.userName(), u.password())
            .arg(u.status().toInt())
            .arg(u.isAdmin())
            .arg(QString::fromLatin1(u.properties().toByteArray().toHex()), idsText(u.roomIds()),
                 idsText(u.moderatedRoomIds()));
}

inline QString fieldsOf(const UserToRoomRelation &r)
{
    // The ids print as user:room, so sampleRelation(8, 11) shows "8:11".
    return QStringLiteral("null=%1 %2:%3 props=%4")
            .arg(r.isNull())
            .arg(r.userId())
            .arg(r.roomId())
            .arg(QString::fromLatin1(r.properties().toByteArray().toHex()));
}

inline QString fieldsOf(const EntityPage &page)
{
    // There is no null flag. A page is shown as its first id, a dash, its last id, a colon and the
    // checksum in hex.
    return QStringLiteral("%1-%2:%3")
            .arg(page.firstEntityId())
            .arg(page.lastEntityId())
            .arg(QString::fromLatin1(page.checksum().toHex()));
}

inline QString fieldsOf(const UsersToRoomsChart &chart)
{
    // The checksum is printed as hex next to the chart's own toString output, so a chart that
    // differs only in checksum still compares unequal.
    return QStringLiteral("null=%1 target=%2 checksum=%3 %4")
            .arg(chart.isNull())
            .arg(chart.targetUserId())
            .arg(QString::fromLatin1(chart.checksum().toHex()), chart.toString());
}

inline QString fieldsOf(const SvcVideoFrame &frame)
{
    // Layers print in list order, each in brackets as size, value and data hex. Layer 0 of the
    // default sample prints "[320x180 30 61616161616161616161]".
    QString text = QStringLiteral("null=%1 seq=%2 key=%3 original=%4 layers:")
                           .arg(frame.isNull())
                           .arg(frame.sequenceNumber())
                           .arg(frame.isKeyFrame())
                           .arg(sizeText(frame.originalSize()));
    for (const SvcVideoFrameLayer &layer : frame.layers()) {
        text += QStringLiteral(" [%1 %2 %3]")
                        .arg(sizeText(layer.frameSize()))
                        .arg(layer.value())
                        .arg(QString::fromLatin1(layer.encodedData().toHex()));
    }
    return text;
}

inline QString fieldsOf(const KestroVideoFrame &f)
{
    // The format prints as its integer and the time base as a size text, so the sample's QSize(1,
    // 90000) shows "1x90000".
    return QStringLiteral("null=%1 format=%2 data=%3 stream=%4 key=%5 times=%6/%7/%8 base=%9 aux=%10")
            .arg(f.isNull())
            .arg(f.videoCodingFormat().toInt())
            .arg(QString::fromLatin1(f.encodedData().toHex()))
            .arg(f.streamIndex())
            .arg(f.isKeyFrame())
            .arg(f.duration())
            .arg(f.presentationTimestamp())
            .arg(f.decompressionTimestamp())
            .arg(sizeText(f.timestampsTimeBase()))
            .arg(QString::fromLatin1(f.auxiliaryData().toHex()));
}

template<typename List>
QString fieldsOfList(const List &records)
{
    QStringList texts;
    // Each element goes to the fieldsOf overload for its type, so any container of records that
    // has such an overload works. An empty container gives "{}" and two records give "{a | b}".
    for (const auto &record : records) {
        texts.append(fieldsOf(record));
    }
    return QStringLiteral("{") + texts.join(QStringLiteral(" | ")) + QStringLiteral("}");
}

// A ByteArray-element list of the given record byte forms.
inline QByteArray listOf(const QList<QByteArray> &recordBytes)
{
    ArgList args;
    // Each record byte form becomes one ByteArray element, in order. The result is a list form
    // built apart from any serializer's list writer, so a serializer's container output can be
    // compared against it.
    for (const QByteArray &bytes : recordBytes) {
        args.appendByteArray(bytes);
    }
    return args.toByteArray();
}

} // namespace codec_test_records
