// The value codecs that read the ByteArray arguments of protocol messages:
// every input goes to every reader. Whatever a reader accepts must write back
// into a form that reads again and writes the same bytes; the set writer with
// a byte budget must keep to its budget and report what it wrote.
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"
#include "client_server_protocol/impl/server_health_serializer.h"
#include "client_server_protocol/impl/svc_video_frame_serializer.h"
#include "client_server_protocol/impl/text_message_serializer.h"
#include "client_server_protocol/impl/user_picture_serializer.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "client_server_protocol/impl/user_session_info_serializer.h"
#include "client_server_protocol/impl/user_to_import_serializer.h"
#include "client_server_protocol/impl/video_frame_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace value_codecs_fuzz {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// read(bytes, T *) and write(const T &) of one codec.
template<typename T, typename Read, typename Write>
void checkCanonical(const QByteArray &input, Read read, Write write)
{
    T first;
    if (!read(input, &first)) {
        return;
    }
    const QByteArray once = write(first);
    T second;
    if (!read(once, &second)) {
        std::abort();
    }
    if (write(second) != once) {
        std::abort();
    }
}

template<typename Codec, typename T>
void checkCodec(const QByteArray &input)
{
    checkCanonical<T>(
            input, [](const QByteArray &bytes, T *value) { return Codec::fromByteArray(bytes, value); },
            [](const T &value) { return Codec::toByteArray(value); });
}

void checkTextMessageSetBudget(const QByteArray &input)
{
    using client_server_protocol::TextMessageSerializer;
    TextMessageSet set;
    if (!TextMessageSerializer::fromByteArray(input, &set)) {
        return;
    }
    const QByteArray whole = TextMessageSerializer::toByteArray(set, 0x7fffffff);
    TextMessageSet reread;
    if (!TextMessageSerializer::fromByteArray(whole, &reread)
        || TextMessageSerializer::toByteArray(reread, 0x7fffffff) != whole) {
        std::abort();
    }
    const int budget = int(whole.size() / 2);
    int count = -1;
    const QByteArray cut = TextMessageSerializer::toByteArray(set, budget, &count);
    TextMessageSet cutSet;
    if (cut.size() > budget || count < 0 || count > set.size() || !TextMessageSerializer::fromByteArray(cut, &cutSet)
        || cutSet.size() != count || !whole.startsWith(cut)) {
        std::abort();
    }
}

} // namespace value_codecs_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace client_server_protocol;
    using namespace client_server_protocol_impl;
    using value_codecs_fuzz::checkCodec;

    static const QtMessageHandler previous = qInstallMessageHandler(value_codecs_fuzz::silence);
    (void)previous;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    checkCodec<TextMessageSerializer, TextMessage>(input);
    value_codecs_fuzz::checkTextMessageSetBudget(input);
    checkCodec<AttachmentSerializer, Attachment>(input);
    checkCodec<AttachmentSerializer, AttachmentSet>(input);
    checkCodec<UserSerializer, User>(input);
    checkCodec<UserSerializer, QList<User>>(input);
    checkCodec<RoomSerializer, Room>(input);
    checkCodec<RoomSerializer, RoomSet>(input);
    checkCodec<UserPictureSerializer, UserPicture>(input);
    checkCodec<UserSessionInfoSerializer, UserSessionInfo>(input);
    checkCodec<UserSessionInfoSerializer, UserSessionInfoList>(input);
    checkCodec<ServerHealthSerializer, KestroServerHealth>(input);
    checkCodec<UserToImportSerializer, UserToImport>(input);
    checkCodec<UserToImportSerializer, QList<UserToImport>>(input);
    checkCodec<NetworkMessageUtil, QMap<qint64, QByteArray>>(input);
    checkCodec<NetworkMessageUtil, QMap<qint64, qint64>>(input);
    checkCodec<NetworkMessageUtil, QMap<qint64, PresenceStatus>>(input);
    checkCodec<NetworkMessageUtil, UserToRoomRelation>(input);
    checkCodec<NetworkMessageUtil, QList<UserToRoomRelation>>(input);
    checkCodec<NetworkMessageUtil, EntityPage>(input);
    checkCodec<NetworkMessageUtil, EntityPageList>(input);
    checkCodec<NetworkMessageUtil, UsersToRoomsChart>(input);
    checkCodec<SvcVideoFrameSerializer, SvcVideoFrame>(input);
    checkCodec<VideoFrameSerializer, KestroVideoFrame>(input);
    return 0;
}
