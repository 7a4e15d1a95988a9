// The decoders of the previous database format's blobs, which read bytes from
// a file the server did not write. The first byte picks the decoder: 0 the
// user profile fields, 1 the message metadata, 2 the metadata properties; the
// rest is the blob. Whatever a decoder makes must have a canonical byte form
// that reads back to itself.
#include "kestro_server_app/v8_to_v9_database_convertor.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user_properties.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

template<typename T>
void checkCanonical(const T &record)
{
    const QByteArray once = record.toByteArray();
    if (T::fromByteArray(once).toByteArray() != once) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(silence);
    (void)previous;
    if (size == 0) {
        return 0;
    }
    const QByteArray blob(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0:
        checkCanonical(V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(blob));
        break;
    case 1: {
        TextMessageType type = TextMessageType::Regular;
        TextMessageProperties properties;
        V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(blob, &type, &properties);
        if (type != TextMessageType::Regular && type != TextMessageType::Issue && type != TextMessageType::Meeting) {
            std::abort();
        }
        checkCanonical(properties);
        break;
    }
    default: {
        TextMessageProperties properties;
        V8ToV9DatabaseConvertor::processSerializedTextMessageMetadataProperties(blob, &properties);
        checkCanonical(properties);
        break;
    }
    }
    return 0;
}
