/*
 * Looks at the message's type to pick the strings, lists or byte arrays the request would store,
 * and compares each with its bound from answer_size_limits. It returns the first refusal text
 * found, or an empty string. Each helper checks one kind of bound and returns empty when the bound
 * holds, so the callers stop at the first non-empty result. Text messages are bounded in UTF-8
 * bytes together with their properties; the other names are bounded in UTF-16 units.
 */
#include "network_message_processor/impl/oversized_record.h"

#include "client_server_protocol/administration_and_options/import_users_request.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/room/clone_public_room_request.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/rename_public_room_request.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/user/create_user_request.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_picture_request.h"
#include "client_server_protocol/user/set_user_profile_fields_request.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "persistent_data_entities/user/user_properties.h"

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <algorithm>

namespace network_message_processor_impl {

namespace oversized_record {

using namespace answer_size_limits;
using client_server_protocol::NetworkMessageType;

QString tooLong(const QString &what, qsizetype maxLength)
{
    // Example: ("room name", 100) gives "The room name is longer than 100 characters."
    return QStringLiteral("The %1 is longer than %2 characters.").arg(what).arg(maxLength);
}

QString nameText(const QString &name, const QString &what, qsizetype maxLength)
{
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    // A name exactly maxLength long passes.
    return name.size() > maxLength ? tooLong(what, maxLength) : QString();
}

QString userFieldText(const QString &value)
{
    return nameText(value, QStringLiteral("user field"), kMaxUserFieldLength);
}

QString userFieldListText(const QStringList &values)
{
    // The entry count is checked before any entry. A list that is both too long and holds an
    // oversized entry reports its count.
    if (values.size() > kMaxUserFieldListCount)
        return QStringLiteral("A user field lists more than %1 entries.").arg(kMaxUserFieldListCount);
    for (const QString &value : values) {
        if (QString text = userFieldText(value); !text.isEmpty())
            return text;
    }
    return QString();
}

QString userPropertiesText(const UserProperties &properties)
{
    // The single fields are checked in this order, and all of them before the list fields. Only
    // the first failing field is reported.
    for (const QString *value : {&properties.title(), &properties.firstName(), &properties.middleName(),
                                 &properties.lastName(), &properties.nickname(), &properties.jobTitle(),
                                 &properties.jobDepartment(), &properties.jobDescription()}) {
        if (QString text = userFieldText(*value); !text.isEmpty())
            return text;
    }
    for (const QStringList *values : {&properties.phoneNumbers(), &properties.emailAddresses(),
                                      &properties.socialProfileUrls(), &properties.postalAddresses()}) {
        if (QString text = userFieldListText(*values); !text.isEmpty())
            return text;
    }
    return QString();
}

// The UTF-8 length of a text without a lone surrogate; one counts three
// bytes, as much as any replacement the encoder may write for it.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Example: "a", "€" and one emoji written as a surrogate pair count 1 + 3 + 4 = 8 bytes.
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
                   && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            // This skips the low half, which was already counted with its pair.
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

QString textMessageText(const QString &text, const QByteArray &properties)
{
    // Texts travel as UTF-8, at most three bytes a UTF-16 unit. Long ones are
    // measured, not encoded: a copy of megabytes on the main thread for a
    // length. Only a text with lone surrogates past the bound is encoded.
    const qsizetype maxTextBytes = kMaxTextMessageBytes - properties.size();
    // The checks run from cheapest to most costly. Three bytes a unit is an upper bound: with 3000
    // bytes left, a text of 1000 units passes without being measured. The text is encoded only
    // when utf8Length, which overcounts lone surrogates, exceeds the room. If the properties alone
    // are larger than the limit, the room is negative and any text is refused, even an empty one.
    if (text.size() * 3 <= maxTextBytes || utf8Length(text) <= maxTextBytes || text.toUtf8().size() <= maxTextBytes)
        return QString();
    return QStringLiteral("The text message with its properties is larger than %1 bytes.").arg(kMaxTextMessageBytes);
}

QString countText(qsizetype count, const QString &what, qsizetype maxCount)
{
    // Example: 12 assignees against a bound of 10 give "More than 10 issue assignees."
    return count > maxCount ? QStringLiteral("More than %1 %2.").arg(maxCount).arg(what) : QString();
}

QString byteSizeText(qsizetype size, const QString &what, qsizetype maxSize)
{
    // This compares raw byte counts, not characters; a size equal to maxSize passes.
    return size > maxSize ? QStringLiteral("The %1 is larger than %2 bytes.").arg(what).arg(maxSize) : QString();
}

template<typename Message>
const Message &as(const client_server_protocol::NetworkMessage &message)
{
    // This is an unchecked downcast: the message's dynamic class must match the case of type()
    // that calls it.
    return static_cast<const Message &>(message);
}

} // namespace oversized_record

QString oversizedRecordText(const client_server_protocol::NetworkMessage &message)
{
    using namespace oversized_record;
    using namespace client_server_protocol;
    // These labels are shared by the refusal texts of several cases.
    const QString roomName = QStringLiteral("room name");
    const QString fileName = QStringLiteral("file name");
    const QString userName = QStringLiteral("user name");
    // Each case reads only the fields its request stores. A type not listed stores nothing bounded
    // here, and it passes.
    switch (message.type().value()) {
    case NetworkMessageType::CreatePublicRoomRequest:
        return nameText(as<CreatePublicRoomRequest>(message).roomName(), roomName, kMaxRoomNameLength);
    case NetworkMessageType::RenamePublicRoomRequest:
        return nameText(as<RenamePublicRoomRequest>(message).roomName(), roomName, kMaxRoomNameLength);
    case NetworkMessageType::ClonePublicRoomRequest:
        return nameText(as<ClonePublicRoomRequest>(message).clonedRoomName(), roomName, kMaxRoomNameLength);
    case NetworkMessageType::CreateAttachmentRequest:
        return nameText(as<CreateAttachmentRequest>(message).fileName(), fileName, kMaxFileNameLength);
    case NetworkMessageType::RenameAttachmentRequest:
        return nameText(as<RenameAttachmentRequest>(message).attachmentFileName(), fileName, kMaxFileNameLength);
    case NetworkMessageType::CreateTextMessageRequest: {
        const auto &request = as<CreateTextMessageRequest>(message);
        // Both create and update bound the text together with its properties.
        return textMessageText(request.text(), request.properties());
    }
    case NetworkMessageType::UpdateTextMessageRequest: {
        const auto &request = as<UpdateTextMessageRequest>(message);
        return textMessageText(request.text(), request.properties());
    }
    case NetworkMessageType::SetUserNameRequest:
        // A user name is bounded by the user-field length, not by a limit of its own.
        return nameText(as<SetUserNameRequest>(message).userName(), userName, kMaxUserFieldLength);
    case NetworkMessageType::SetUserProfileFieldsRequest:
        return userPropertiesText(as<SetUserProfileFieldsRequest>(message).userProfileFields());
    case NetworkMessageType::CreateUserRequest: {
        const auto &request = as<CreateUserRequest>(message);
        // The user name is reported before any profile field.
        if (QString text = nameText(request.userName(), userName, kMaxUserFieldLength); !text.isEmpty())
            return text;
        return userPropertiesText(request.userProperties());
    }
    case NetworkMessageType::UserSelfRegistrationRequest: {
        const auto &request = as<UserSelfRegistrationRequest>(message);
        // For self-registration, only the email address is bounded besides the name, as a single
        // user field.
        if (QString text = nameText(request.userName(), userName, kMaxUserFieldLength); !text.isEmpty())
            return text;
        return userFieldText(request.emailAddress());
    }
    case NetworkMessageType::ImportUsersRequest:
        // Users are checked in list order, and the first oversized one ends the check. An empty
        // list passes.
        for (const UserToImport &user : as<ImportUsersRequest>(message).usersToImport()) {
            if (QString text = nameText(user.userName(), userName, kMaxUserFieldLength); !text.isEmpty())
                return text;
            if (QString text = userPropertiesText(user.properties()); !text.isEmpty())
                return text;
        }
        return QString();
    case NetworkMessageType::SetTextMessageUserReactionRequest:
        return nameText(as<SetTextMessageUserReactionRequest>(message).reactionUnicodeText(), QStringLiteral("reaction"),
                        kMaxReactionTextLength);
    case NetworkMessageType::SetIssueAssigneesRequest:
        return countText(as<SetIssueAssigneesRequest>(message).issueAssigneesUserIds().values().size(),
                         QStringLiteral("issue assignees"), kMaxIssueAssigneeCount);
    case NetworkMessageType::SetAttachmentFileChecksumRequest:
        return byteSizeText(as<SetAttachmentFileChecksumRequest>(message).attachmentFileChecksum().size(),
                            QStringLiteral("file checksum"), kMaxFileChecksumSize);
    case NetworkMessageType::SetUserPictureRequest:
        // The picture is bounded by its byte size alone.
        return byteSizeText(as<SetUserPictureRequest>(message).userPictureData().size(), QStringLiteral("user picture"),
                            kMaxUserPictureSize);
    case NetworkMessageType::SetUserIntercomSummaryRequest: {
        const auto &request = as<SetUserIntercomSummaryRequest>(message);
        // All four room lists share one bound, so only the longest one needs comparing.
        const qsizetype largest = std::max({request.listenInRoomIds().values().size(), request.talkToRoomIds().values().size(),
                                            request.watchVideoInRoomIds().values().size(),
                                            request.streamVideoToRoomIds().values().size()});
        return countText(largest, QStringLiteral("rooms in an intercom list"), kMaxIntercomRoomCount);
    }
    default:
        return QString();
    }
}

} // namespace network_message_processor_impl
