#include "client_server_protocol/core/network_message_type.h"

#include "log_capture.h"
#include "protocol_test_printers.h"
#include "type_list_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace client_server_protocol::network_message_type_test {

const std::set<int> kNeverCompressedIds{20, 51, 132, 161, 162, 163, 165, 176, 209, 245, 247, 378, 380};

TEST(NetworkMessageType, Rows)
{
    const struct
    {
        int id;
        const char *name;
        bool isCompressible;
    } rows[] = {
        {0, "Unknown", true},
        {1, "HandshakeRequest", true},
        {6, "InitConnectionResponse", true},
        {20, "UserPictureResponse", false},
        {69, "DataSyncRequiredEvent", true},
        {70, "ServerErrorEvent", true},
        {78, "InitConnectionRequest", true},
        {121, "TextMessagesResponse", true},
        {159, "LogoutRequest", true},
        {160, "LogoutResponse", true},
        {162, "AudioFrameEvent", false},
        {171, "RemoteUserInputEvent", true},
        {209, "UserThumbnailsResponse", false},
        {363, "ImportUsersResponse", true},
        {380, "VideoFrameEvent", false},
        {32512, "NetworkMessageWithCompressedArgsDataMark", true},
    };
    for (const auto &row : rows) {
        LogCapture log;
        const NetworkMessageType type = NetworkMessageType::fromInt(row.id);
        EXPECT_EQ(type.toInt(), row.id);
        EXPECT_EQ(type.name(), QString::fromLatin1(row.name)) << row.id;
        EXPECT_EQ(type.isCompressible(), row.isCompressible) << row.id;
        EXPECT_TRUE(log.messages().isEmpty()) << row.id;
    }
    EXPECT_EQ(NetworkMessageType(NetworkMessageType::LogoutRequest).toInt(), 159);
}

TEST(NetworkMessageType, AllValues)
{
    const QList<NetworkMessageType> &values = NetworkMessageType::allValues().values();
    ASSERT_EQ(values.size(), qsizetype(type_list_facts::kRegisteredCount));
    const int head[] = {0, 1, 2, 3, 4, 6, 7};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(values.at(i).toInt(), head[i]);
    // The three highest rows, then the mark.
    constexpr auto kRows = type_list_facts::sortedRowIds();
    const int tail[] = {kRows[kRows.size() - 3], kRows[kRows.size() - 2], kRows.back(), 32512};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values.at(values.size() - 4 + i).toInt(), tail[i]);
    EXPECT_TRUE(std::adjacent_find(values.cbegin(), values.cend(),
                                   [](NetworkMessageType a, NetworkMessageType b) { return !(a < b); })
                == values.cend());
    EXPECT_EQ(&NetworkMessageType::allValues(), &NetworkMessageType::allValues());
}

TEST(NetworkMessageType, EveryValueIsReadNamedAndClassifiedWithoutLogs)
{
    LogCapture log;
    std::set<QString> names;
    for (NetworkMessageType type : NetworkMessageType::allValues().values()) {
        EXPECT_EQ(NetworkMessageType::fromInt(type.toInt()), type);
        names.insert(type.name());
        EXPECT_EQ(type.isCompressible(), kNeverCompressedIds.count(type.toInt()) == 0) << type.toInt();
    }
    EXPECT_EQ(names.size(), type_list_facts::kRegisteredCount);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(NetworkMessageType, UnregisteredNumbers)
{
    constexpr int kAbove = type_list_facts::kFirstIdAboveTheTable;
    for (int value : {5, 11, kAbove, 32511, 32513, 65535, -1, -32768}) {
        LogCapture log;
        EXPECT_EQ(NetworkMessageType::fromInt(value), NetworkMessageType::Unknown) << value;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value: %1").arg(value))) << value;
    }
    for (qint16 value : {qint16(5), qint16(kAbove), qint16(-1)}) {
        LogCapture log;
        const NetworkMessageType type(value);
        EXPECT_EQ(type.name(), QString::number(value));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value:")));
        EXPECT_TRUE(type.isCompressible());
    }
}

} // namespace client_server_protocol::network_message_type_test
