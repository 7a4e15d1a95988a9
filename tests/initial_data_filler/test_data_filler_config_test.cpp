// Reading the test data filler's configuration: defaults for what is missing
// or of another type, whole 32-bit numbers only, and folders relative to the
// configuration's own folder.

#include "initial_data_filler/test_data_filler_config.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

// One table row: a JSON text to write as the configuration file, and a function that sets on a
// default-constructed record only the fields the read is expected to fill, so every other field is
// expected to keep its default.
struct ConfigCase
{
    // Also becomes the generated test name, so it must be unique in the table and made only of
    // letters, digits and underscores.
    const char *name;
    const char *json;
    // Fills in the expected record; base is the configuration's folder.
    std::function<void(TestDataFillerConfig *, const QString &base)> expect;
};

// Test names print the case name.
void PrintTo(const ConfigCase &c, std::ostream *os)
{
    *os << c.name;
}

const ConfigCase kConfigCases[] = {
    {"EmptyObject", "{}", [](TestDataFillerConfig *, const QString &) {}},
    {"NotAnObject", "[1, 2]", [](TestDataFillerConfig *, const QString &) {}},
    {"AllKeys",
     R"({"characters_dirs": ["pics", "more/pics"], "public_room_names_dirs": ["names"], "texts_dirs": ["texts"],
         "attachments_dirs": ["files"], "total_number_of_users": 10, "min_users_in_public_room": 2,
         "max_users_in_public_room": 5, "number_of_private_rooms_per_user": 3, "total_number_of_public_rooms": 4,
         "total_number_of_text_messages": 1000, "total_number_of_attachments": 7})",
     [](TestDataFillerConfig *c, const QString &base) {
         // Each relative folder is expected joined to the configuration's folder with one slash,
         // e.g. "more/pics" becomes base + "/more/pics".
         c->m_charactersDirs = {base + "/pics", base + "/more/pics"};
         c->m_publicRoomNamesDirs = {base + "/names"};
         c->m_textsDirs = {base + "/texts"};
         c->m_attachmentsDirs = {base + "/files"};
         c->m_totalNumberOfUsers = 10;
         c->m_minUsersInPublicRoom = 2;
         c->m_maxUsersInPublicRoom = 5;
         c->m_numberOfPrivateRoomsPerUser = 3;
         c->m_totalNumberOfPublicRooms = 4;
         c->m_totalNumberOfTextMessages = 1000;
         c->m_totalNumberOfAttachments = 7;
     }},
    {"NumbersThatAreNotWhole32BitInts",
     R"({"total_number_of_users": "10", "min_users_in_public_room": 10.5, "max_users_in_public_room": 2147483648,
         "number_of_private_rooms_per_user": true, "total_number_of_public_rooms": -2147483648,
         "total_number_of_text_messages": 1e3})",
     [](TestDataFillerConfig *c, const QString &) {
         // Of the six values only these two are expected to be taken: -2147483648 is the smallest
         // 32-bit int and 1e3 is the whole number 1000. The string "10", 10.5, 2147483648 (one
         // past the largest) and true all leave their fields at the default.
         c->m_totalNumberOfPublicRooms = -2147483648;
         c->m_totalNumberOfTextMessages = 1000;
     }},
    // An absolute path is joined like any other; a non-string element is the
    // empty text, naming the folder itself.
    {"DirectoryElements", R"({"texts_dirs": ["/abs", "", 5], "attachments_dirs": "files"})",
     [](TestDataFillerConfig *c, const QString &base) {
         // "/abs" is appended after the slash, giving a double slash; "" and 5 both give base +
         // "/". attachments_dirs given as a plain string rather than an array leaves that list at
         // its default.
         c->m_textsDirs = {base + "//abs", base + "/", base + "/"};
     }},
};

class TestDataFillerConfigReading : public testing::TestWithParam<ConfigCase>
{
};

TEST_P(TestDataFillerConfigReading, Read)
{
    // A fresh folder per case, so dir.path() is the base the expected folders are built from.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("config.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().json);
    // Closing flushes the bytes before the reader opens the file by its name.
    file.close();

    // Created before the read so that the debug line the read writes is captured.
    LogCapture log;
    const TestDataFillerConfig config = TestDataFillerConfig::fromJsonConfigFile(file.fileName());
    TestDataFillerConfig expected;
    GetParam().expect(&expected, dir.path());
    // On a mismatch, the streamed text shows the record that was actually read.
    EXPECT_EQ(config, expected) << config.toString().toStdString();
    // The leading double quote matches a QString written to the debug stream with quoting.
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("\"TestDataFillerConfig[")));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestDataFillerConfigReading, testing::ValuesIn(kConfigCases),
                         [](const testing::TestParamInfo<ConfigCase> &info) { return info.param.name; });

TEST(TestDataFillerConfigText, ListsJoinedAndNumbersInDecimal)
{
    TestDataFillerConfig config;
    config.m_charactersDirs = {QStringLiteral("/a"), QStringLiteral("/b")};
    config.m_totalNumberOfUsers = 12;
    // Lists are joined with ", ", so "/a, /b" appears and an empty list leaves nothing after "=";
    // unset counts print as 0.
    EXPECT_EQ(config.toString(),
              QStringLiteral("TestDataFillerConfig[m_charactersDirs=/a, /b, m_publicRoomNamesDirs=, m_textsDirs=, "
                             "m_attachmentsDirs=, m_totalNumberOfUsers=12, m_minUsersInPublicRoom=0, "
                             "m_maxUsersInPublicRoom=0, m_numberOfPrivateRoomsPerUser=0, m_totalNumberOfPublicRooms=0, "
                             "m_totalNumberOfTextMessages=0, m_totalNumberOfAttachments=0]"));
}

} // namespace
