// The readers that turn the configured folders into test material: the walk
// over the folders, characters from picture names, public room names, message
// texts and attachment files.

#include "initial_data_filler/impl/attachment_file_list.h"
#include "initial_data_filler/impl/character_list.h"
#include "initial_data_filler/impl/file_tree_walker.h"
#include "initial_data_filler/impl/public_room_populator.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/impl/text_source.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace initial_data_filler_impl;

// Each test gets its own temporary folder; makeFile creates missing parent folders and writes "x"
// by default, so every file is non-empty.
class TestDataReadersTest : public testing::Test
{
protected:
    // Failing here stops the test before any file is made in a folder that does not exist.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void makeFile(const QString &relative, const QByteArray &content = QByteArray("x"))
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The paths relative to the temporary folder, in the order handed out.
    QStringList relativePaths(const QList<QFileInfo> &entries) const
    {
        QStringList paths;
        for (const QFileInfo &entry : entries) {
            // Paths are made relative to the temporary folder so the expectations do not depend on
            // where it lives.
            paths.append(QDir(m_dir.path()).relativeFilePath(entry.absoluteFilePath()));
        }
        return paths;
    }

    QTemporaryDir m_dir;
};

TEST_F(TestDataReadersTest, WalkIsDepthFirstSortedWithoutRegardToCaseAndSkipsWhatIsMissingOrHidden)
{
    makeFile(QStringLiteral("root/b.txt"));
    makeFile(QStringLiteral("root/A/z.txt"));
    makeFile(QStringLiteral("root/A/.hidden"));
    makeFile(QStringLiteral("root/c.TXT"));
    makeFile(QStringLiteral("single.txt"));

    // Three roots: a folder, a path that does not exist, and a plain file. The missing one is
    // expected to give no entry, and the file is handed out as itself.
    FileTreeWalker walker({path(QStringLiteral("root")), path(QStringLiteral("missing")), path(QStringLiteral("single.txt"))});
    QList<QFileInfo> entries;
    // The walk marks its end with an entry whose path is empty, which stops the loop.
    for (QFileInfo entry = walker.next(); !entry.filePath().isEmpty(); entry = walker.next()) {
        entries.append(entry);
    }
    // A folder comes before its contents ("root", then "root/A"), "A" sorts before "b.txt" and
    // "b.txt" before "c.TXT" regardless of case, and ".hidden" is left out.
    EXPECT_EQ(relativePaths(entries), QStringList({"root", "root/A", "root/A/z.txt", "root/b.txt", "root/c.TXT",
                                                   "single.txt"}));
    // Once the walk is exhausted, further calls keep returning an empty entry.
    EXPECT_TRUE(walker.next().fileName().isEmpty());

    // After reset the walk starts again from the first root.
    walker.reset();
    EXPECT_EQ(relativePaths({walker.next(), walker.next()}), QStringList({"root", "root/A"}));
}

TEST_F(TestDataReadersTest, CharactersComeFromJpgNamesAndRepeatInOneOrder)
{
    // The three Maria files give a single maria entry, and "J.R._Doe.jpg" gives j/J, so the name
    // ends at the first dot. The user name is the first word in lower case, and the display name
    // is the words joined by spaces. The nested folder is walked as well.
    for (const char *name : {"pics/Maria.JPG", "pics/Maria.jpeg", "pics/Maria.png", "pics/J.R._Doe.jpg",
                             "pics/deeper/Anna_Maria_Lopez.jpg", "pics/Admin_Smith.jpg"}) {
        makeFile(QString::fromLatin1(name));
    }
    TestDataFillerConfig config;
    config.m_charactersDirs = {path(QStringLiteral("pics"))};
    CharacterList characters(config);

    QStringList found;
    for (const CharacterEntry &entry : characters.entries()) {
        EXPECT_FALSE(entry.isNull);
        EXPECT_TRUE(QFileInfo(entry.picturePath).isAbsolute()) << entry.picturePath.toStdString();
        found.append(entry.userName + QLatin1Char('/') + entry.displayName);
    }
    // Sorted because the test does not fix the order in which entries() lists characters.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, QStringList({"admin/Admin Smith", "anna/Anna Maria Lopez", "j/J", "maria/Maria"}));

    QStringList firstRound;
    QStringList secondRound;
    // Four calls cover the four characters; the next four repeating them shows that next() cycles
    // in one fixed order.
    for (int i = 0; i < 4; ++i) {
        firstRound.append(characters.next().userName);
    }
    for (int i = 0; i < 4; ++i) {
        secondRound.append(characters.next().userName);
    }
    EXPECT_EQ(firstRound, secondRound);

    // With no folders configured, next() gives a null entry with all fields empty rather than
    // failing.
    CharacterList none(TestDataFillerConfig{});
    const CharacterEntry nullEntry = none.next();
    EXPECT_TRUE(nullEntry.isNull);
    EXPECT_TRUE(nullEntry.userName.isEmpty() && nullEntry.displayName.isEmpty() && nullEntry.picturePath.isEmpty());
}

// The names come from ".txt" files below the configured folders, through a
// context read from a configuration file.
TEST_F(TestDataReadersTest, PublicRoomNamesRepeatToFillTheTotal)
{
    // The blank line and the "\r" of "\r\n" are expected to disappear; notes.md is not a ".txt"
    // file, so "Delta" must never appear.
    makeFile(QStringLiteral("names/rooms.txt"), "Alpha\n\nBeta\r\nGamma\n");
    makeFile(QStringLiteral("names/notes.md"), "Delta\n");
    const auto namesFor = [&](int total, const char *dirs) {
        makeFile(QStringLiteral("config.json"),
                 QStringLiteral(R"({"public_room_names_dirs": %1, "total_number_of_public_rooms": %2})")
                     .arg(QLatin1String(dirs))
                     .arg(total)
                     .toUtf8());
        // No server is given: reading the names needs only the configuration.
        TestDataFillerContext context(path(QStringLiteral("config.json")), nullptr);
        return PublicRoomPopulator(&context).readPublicRoomNames();
    };

    // Seven rooms from three names: each name must appear at least twice, and no other name may
    // appear.
    const QStringList seven = namesFor(7, R"(["names"])");
    EXPECT_EQ(seven.size(), 7);
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        EXPECT_GE(seven.count(QString::fromLatin1(name)), 2) << name;
    }
    EXPECT_EQ(QSet<QString>(seven.cbegin(), seven.cend()), QSet<QString>({"Alpha", "Beta", "Gamma"}));

    // With fewer rooms than names, the two picks are expected to differ.
    const QStringList two = namesFor(2, R"(["names"])");
    EXPECT_EQ(two.size(), 2);
    EXPECT_NE(two[0], two[1]);

    // Rooms asked for without any name: a critical line and no rooms, rather
    // than a list that can never be filled.
    LogCapture log;
    // The folder holds no names while three rooms are wanted, so the result is an empty list.
    EXPECT_EQ(namesFor(3, R"(["nothing-here"])"), QStringList());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No public room names found")));
}

TEST_F(TestDataReadersTest, TextsAreTrimmedNonEmptyLinesOfTheFilesInTurn)
{
    // a.txt has blank and whitespace-only lines to skip and trailing spaces to trim; b.txt has no
    // text at all; c.TXT counts despite its upper-case extension; d.md is never read.
    makeFile(QStringLiteral("texts/a.txt"), "\n  \nHello world  \n");
    makeFile(QStringLiteral("texts/b.txt"), "\n\n \n");
    makeFile(QStringLiteral("texts/c.TXT"), "Second\nThird\n");
    makeFile(QStringLiteral("texts/d.md"), "never\n");

    TextSource source({path(QStringLiteral("texts"))});
    QStringList texts;
    for (int i = 0; i < 5; ++i) {
        texts.append(source.nextText());
    }
    // After "Third" the source wraps around to the first file's line.
    EXPECT_EQ(texts, QStringList({"Hello world", "Second", "Third", "Hello world", "Second"}));
}

TEST_F(TestDataReadersTest, WithoutTextFilesEveryTextIsEmpty)
{
    LogCapture log;
    TextSource source({path(QStringLiteral("no-texts"))});
    // With no text file found, the logged path is empty.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot open file for reading: \"\"")));
    // Every call then gives an empty text instead of blocking or failing.
    EXPECT_EQ(source.nextText(), QString());
    EXPECT_EQ(source.nextText(), QString());
}

TEST_F(TestDataReadersTest, AttachmentListWalksFoldersAndRepeatsItsFiles)
{
    makeFile(QStringLiteral("files/b"));
    makeFile(QStringLiteral("files/a"));
    makeFile(QStringLiteral("files/sub/c"));
    makeFile(QStringLiteral("more/d"));

    // Folders are walked, never handed out.
    AttachmentFileList list({path(QStringLiteral("files")), path(QStringLiteral("more"))});
    // Files are listed sorted by name within a folder, a subfolder's files after the folder's own,
    // and the second root after the first.
    EXPECT_EQ(relativePaths(list.entries()), QStringList({"files/a", "files/b", "files/sub/c", "more/d"}));
    QList<QFileInfo> handedOut;
    for (int i = 0; i < 5; ++i) {
        handedOut.append(list.next());
    }
    // The fifth call wraps back to the first file.
    EXPECT_EQ(relativePaths(handedOut), QStringList({"files/a", "files/b", "files/sub/c", "more/d", "files/a"}));
    // A missing folder gives an empty entry from the very first call.
    EXPECT_TRUE(AttachmentFileList({path(QStringLiteral("no-such-folder"))}).next().filePath().isEmpty());
}

} // namespace
