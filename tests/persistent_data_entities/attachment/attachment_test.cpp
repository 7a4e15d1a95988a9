/*
 * Tests for attachment records: the byte form of the properties blob and how leniently it is read
 * back, the null Attachment with its accessors and text form, comparison by ids only, the sorted
 * AttachmentSet that drops duplicates, and the upload and download task records. The helper
 * attachment() fixes every field except the id and the file name, so two records differ only where
 * a test wants them to. idsOf() lists a set's ids in iteration order. LogCapture gathers log
 * output within its scope, so tests can assert that reading logged nothing.
 */
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_properties.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Text message 100, room 200, state Initial, size 3 and times 1 and 2 stay fixed. Two records with
// the same id and name therefore compare equal, and the id checks vary only the id.
Attachment attachment(qint64 id, const QString &fileName = QStringLiteral("a.txt"))
{
    return Attachment(id, 100, 200, AttachmentState::Initial, fileName, 3, QByteArray(), AttachmentProperties(), 1,
                      2);
}

// Follows the set's iteration order, so comparing against a sorted list checks the ordering as
// well as the contents.
QList<qint64> idsOf(const AttachmentSet &set)
{
    QList<qint64> ids;
    for (const Attachment &a : set) {
        ids.append(a.attachmentId());
    }
    return ids;
}

TEST(AttachmentProperties, ByteForm)
{
    const QByteArray defaultBlob = AttachmentProperties().toByteArray();
    ArgMap map;
    // Parses the raw blob as a map, so the stored key is checked directly rather than through
    // AttachmentProperties' own reader.
    ASSERT_TRUE(ArgMap::fromByteArray(defaultBlob, &map));
    bool hasThumbnail = true;
    ASSERT_TRUE(map.getBool(1, &hasThumbnail)); // written also when false
    EXPECT_FALSE(hasThumbnail);

    // Round trip for both flag values.
    for (bool value : {false, true}) {
        EXPECT_EQ(AttachmentProperties::fromByteArray(AttachmentProperties(value).toByteArray()),
                  AttachmentProperties(value));
    }

    // Both blobs are well-formed maps, but neither holds a bool under key 1: one stores an Int8
    // there, the other uses only key 2.
    ArgMap int8Map;
    int8Map.setInt8(1, 1);
    ArgMap otherKey;
    otherKey.setBool(2, true);
    LogCapture log;
    // None of these inputs has a readable bool under key 1, so each must fall back to no
    // thumbnail.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\x01\x01", 2), QByteArray("junk"), int8Map.toByteArray(),
                                    otherKey.toByteArray()}) {
        EXPECT_FALSE(AttachmentProperties::fromByteArray(bytes).hasThumbnail());
    }
    // The fallback is silent: no input here may produce a log entry.
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(Attachment, NullRecordAndAccessors)
{
    const Attachment null;
    EXPECT_TRUE(null.isNull());
    // A null record reports UploadFromClientToServerInProgress, not Initial, so a state check
    // alone cannot tell a null record apart.
    EXPECT_EQ(null.attachmentState(), AttachmentState::UploadFromClientToServerInProgress);
    EXPECT_EQ(null.attachmentId(), 0);
    EXPECT_TRUE(null.fileName().isEmpty());
    EXPECT_TRUE(null.fileChecksum().isEmpty());
    EXPECT_FALSE(null.properties().hasThumbnail());
    EXPECT_EQ(null.toString().toStdString(), "Attachment[Null]");

    Attachment a(1, 2, 3, AttachmentState::ReadyForDownloadFromServerToClient, QStringLiteral("f.png"), 4,
                 QByteArray::fromHex("00ff10"), AttachmentProperties(true), 5, 6);
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a.roomId(), 3);
    EXPECT_EQ(a.fileSize(), 4);
    // The setter replaces the constructor's 6, and the text form below shows the new value 60.
    a.setLastModifiedUtcMillis(60);
    EXPECT_EQ(a.lastModifiedUtcMillis(), 60);
    EXPECT_EQ(a.createdUtcMillis(), 5);
    // The text form lists the fields in constructor order, prints the checksum as hex and nests
    // the properties' own text form.
    EXPECT_EQ(a.toString().toStdString(),
              "Attachment[m_attachmentId=1, m_textMessageId=2, m_roomId=3, "
              "m_attachmentState.name()=ReadyForDownloadFromServerToClient, m_fileName=f.png, m_fileSize=4, "
              "QString(m_fileChecksum.toHex())=00ff10, m_properties=AttachmentProperties[m_hasThumbnail=true], "
              "m_createdUtcMillis=5, m_lastModifiedUtcMillis=60]");
}

TEST(Attachment, HasSameIdsIgnoresEverythingButTheIds)
{
    const Attachment a = attachment(1);
    // Same three ids as attachment(1), but every other field differs.
    const Attachment b(1, 100, 200, AttachmentState::ChecksumVerificationOnServerSideFailed, QStringLiteral("b"), 9,
                       QByteArray(20, 'x'), AttachmentProperties(true), 7, 8);
    EXPECT_TRUE(a.hasSameIds(b));
    // hasSameIds is weaker than equality: the ids match while the records differ.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.hasSameIds(attachment(2)));
    // Changing only the text message id (101) or only the room id (201) breaks the match, so all
    // three ids take part in the comparison.
    EXPECT_FALSE(a.hasSameIds(Attachment(1, 101, 200, AttachmentState::Initial, QString(), 0, QByteArray(),
                                         AttachmentProperties(), 0, 0)));
    EXPECT_FALSE(a.hasSameIds(Attachment(1, 100, 201, AttachmentState::Initial, QString(), 0, QByteArray(),
                                         AttachmentProperties(), 0, 0)));
}

TEST(AttachmentSet, BuildingSortsAndKeepsTheFirstOfEqualIds)
{
    // Id 5 appears twice. The earlier record carries a distinct file name, so the test can tell
    // which of the two survived.
    const QList<Attachment> list{attachment(5, QStringLiteral("first five")), attachment(3), attachment(5),
                                 attachment(1)};
    const AttachmentSet set(list);
    EXPECT_EQ(idsOf(set), (QList<qint64>{1, 3, 5}));
    // After sorting, index 2 holds id 5. Its name shows that the earlier duplicate was kept.
    EXPECT_EQ(set.at(2).fileName(), QStringLiteral("first five"));
    EXPECT_EQ(set.attachmentIds().values(), (QList<qint64>{1, 3, 5}));
    // Building the set leaves the caller's list in its original order.
    EXPECT_EQ(list.first().attachmentId(), 5); // the caller's list is untouched
    EXPECT_TRUE(AttachmentSet(QList<Attachment>()).isEmpty());

    // Enough records for the sort to partition: the first of each id still survives.
    QList<Attachment> many;
    // 200 records spread over at most 13 ids by the modulo, each named after its position. Every
    // id therefore repeats many times in scattered order.
    for (int i = 0; i < 200; ++i) {
        many.append(attachment((i * 7919) % 13, QString::number(i)));
    }
    const AttachmentSet manySet(many);
    ASSERT_EQ(manySet.size(), 13);
    for (const Attachment &kept : manySet) {
        // Linear search for the first input record with that id, which is the one the set must
        // have kept.
        const auto first = std::find_if(many.cbegin(), many.cend(), [&](const Attachment &a) {
            return a.attachmentId() == kept.attachmentId();
        });
        EXPECT_EQ(kept.fileName(), first->fileName()) << kept.attachmentId();
    }
}

TEST(AttachmentSet, InsertPlacesOrReplaces)
{
    AttachmentSet set;
    // Ascending ids appended to an empty set.
    for (qint64 id : {2, 4, 6}) {
        set.insert(attachment(id));
    }
    EXPECT_EQ(idsOf(set), (QList<qint64>{2, 4, 6}));

    // Inserting an id already present replaces that record in place and the size stays at 3. Id 6
    // covers replacing the last element.
    set.insert(attachment(4, QStringLiteral("replaced")));
    set.insert(attachment(6, QStringLiteral("last replaced")));
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.at(1).fileName(), QStringLiteral("replaced"));
    EXPECT_EQ(set.at(2).fileName(), QStringLiteral("last replaced"));

    // New ids 1 and 5 go to the front and between 4 and 6, so the set stays ascending.
    set.insert(attachment(1));
    set.insert(attachment(5));
    EXPECT_EQ(idsOf(set), (QList<qint64>{1, 2, 4, 5, 6}));
    EXPECT_EQ(set.attachmentIds().values(), (QList<qint64>{1, 2, 4, 5, 6}));
}

TEST(AttachmentTasks, NullRecordsValuesAndText)
{
    EXPECT_TRUE(AttachmentUploadTask().isNull());
    // As with Attachment, a null task reports a real state, Active, rather than a separate null
    // state.
    EXPECT_EQ(AttachmentUploadTask().state(), AttachmentUploadTaskState::Active);
    EXPECT_EQ(AttachmentUploadTask().toString().toStdString(), "AttachmentUploadTask[Null]");
    EXPECT_TRUE(AttachmentDownloadTask().isNull());
    EXPECT_EQ(AttachmentDownloadTask().state(), AttachmentDownloadTaskState::Active);
    EXPECT_EQ(AttachmentDownloadTask().toString().toStdString(), "AttachmentDownloadTask[Null]");

    const AttachmentUploadTask upload(7, QStringLiteral("/tmp/up.bin"), AttachmentUploadTaskState::Paused);
    EXPECT_FALSE(upload.isNull());
    EXPECT_EQ(upload.attachmentId(), 7);
    EXPECT_EQ(upload.filePathName(), QStringLiteral("/tmp/up.bin"));
    EXPECT_EQ(upload.toString().toStdString(),
              "AttachmentUploadTask[m_attachmentId=7, m_filePathName=/tmp/up.bin, m_state.name()=Paused]");

    // A download task built with an explicit state keeps it, and the text form names it.
    const AttachmentDownloadTask download(8, QStringLiteral("/tmp/down.bin"), AttachmentDownloadTaskState::Completed);
    EXPECT_EQ(download.state(), AttachmentDownloadTaskState::Completed);
    EXPECT_EQ(download.toString().toStdString(),
              "AttachmentDownloadTask[m_attachmentId=8, m_filePathName=/tmp/down.bin, m_state.name()=Completed]");
}

} // namespace
