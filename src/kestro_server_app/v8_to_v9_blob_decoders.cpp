// The decoders of the previous format's record blobs, used while a database
// is converted.

#include "kestro_server_app/v8_to_v9_database_convertor.h"

#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/text_message/issue_status.h"
#include "persistent_data_entities/text_message/issue_type.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"
#include "persistent_data_entities/user/user_properties.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QDate>
#include <QtCore/QDebug>
#include <QtCore/QtEndian>

namespace v8_blob_decoders_impl {

// The Julian days QDate can hold.
constexpr qint64 kMinJulianDay = -784350574879;
constexpr qint64 kMaxJulianDay = 784354017364;

enum ProfileFieldKey : qint16 {
    Title = 1,
    FirstName = 2,
    MiddleName = 3,
    LastName = 4,
    Nickname = 5,
    DateOfBirth = 6,
    JobTitle = 7,
    JobDepartment = 8,
    JobDescription = 9,
    PhoneNumbers = 10,
    EmailAddresses = 11,
    SocialProfileUrls = 12,
    PostalAddresses = 13,
};

// What the profile fields held, before they are put into UserProperties.
struct ProfileFields
{
    QString texts[JobDescription + 1];
    QStringList lists[PostalAddresses + 1];
    qint64 dateOfBirthJulianDay = -1;
};

bool isTextKey(qint16 key)
{
    return (key >= Title && key <= Nickname) || (key >= JobTitle && key <= JobDescription);
}

// Reads the value of one profile field into fields; false when its element
// has another type than the key asks for.
bool readProfileFieldValue(const ArgList &field, qint16 key, ProfileFields *fields)
{
    if (key == DateOfBirth) {
        return field.getInt64(1, &fields->dateOfBirthJulianDay);
    }
    if (isTextKey(key)) {
        return field.getString(1, &fields->texts[key]);
    }
    return field.getStringList(1, &fields->lists[key]);
}

enum MetadataKey : qint8 {
    Type = 1,
    DateTimeDurationKey = 2,
    IssueStatusKey = 3,
    IssueTypeKey = 4,
    IssueAssignee = 5,
    MetadataProperties = 6,
};

// Applies the value at index of a metadata pair; false when the element has
// another type than the key asks for (or there is none).
bool applyMetadataValue(const ArgList &list, qsizetype index, qint8 key, TextMessageType *textMessageType,
                        TextMessageProperties *properties)
{
    switch (key) {
    case Type: {
        qint16 value = 0;
        if (!list.getInt16(index, &value)) {
            return false;
        }
        *textMessageType = TextMessageType::fromInt(value);
        return true;
    }
    case DateTimeDurationKey: {
        QByteArray value;
        if (!list.getByteArray(index, &value)) {
            return false;
        }
        const DateTimeDuration duration = DateTimeDuration::fromByteArray(value);
        if (!duration.isNull()) {
            properties->setDateTimeDuration(duration);
        }
        return true;
    }
    case IssueStatusKey:
    case IssueTypeKey: {
        qint8 value = 0;
        if (!list.getInt8(index, &value)) {
            return false;
        }
        if (key == IssueStatusKey) {
            properties->setIssueStatus(IssueStatus::fromInt(value));
        } else {
            properties->setIssueType(IssueType::fromInt(value));
        }
        return true;
    }
    case IssueAssignee: {
        qint64 value = 0;
        if (!list.getInt64(index, &value)) {
            return false;
        }
        properties->setIssueAssignees(FlatSet<qint64>{value});
        return true;
    }
    case MetadataProperties: {
        QByteArray value;
        if (!list.getByteArray(index, &value)) {
            return false;
        }
        V8ToV9DatabaseConvertor::processSerializedTextMessageMetadataProperties(value, properties);
        return true;
    }
    default:
        return false;
    }
}

} // namespace v8_blob_decoders_impl

UserProperties V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(const QByteArray &profileFields)
{
    using namespace v8_blob_decoders_impl;
    ArgList list;
    if (!ArgList::fromByteArray(profileFields, &list)) {
        qWarning() << "Invalid serialized profile fields data";
        return UserProperties();
    }

    ProfileFields fields;
    for (qsizetype i = 0; i < list.count(); ++i) {
        QByteArray fieldBytes;
        if (!list.getByteArray(i, &fieldBytes)) {
            qWarning() << "Serialized profile field at" << i << "has incorrect type";
            continue;
        }
        ArgList field;
        if (!ArgList::fromByteArray(fieldBytes, &field)) {
            qWarning() << "Failed to deserialize profile field at" << i;
            continue;
        }
        qint16 key = 0;
        if (!field.getInt16(0, &key) || key < Title || key > PostalAddresses) {
            qWarning() << "Invalid type of profile field at" << i;
            continue;
        }
        if (!readProfileFieldValue(field, key, &fields)) {
            qWarning() << "Invalid value of profile field at" << i;
        }
    }

    UserProperties properties;
    properties.setTitle(fields.texts[Title]);
    properties.setFirstName(fields.texts[FirstName]);
    properties.setMiddleName(fields.texts[MiddleName]);
    properties.setLastName(fields.texts[LastName]);
    properties.setNickname(fields.texts[Nickname]);
    properties.setJobTitle(fields.texts[JobTitle]);
    properties.setJobDepartment(fields.texts[JobDepartment]);
    properties.setJobDescription(fields.texts[JobDescription]);
    properties.setPhoneNumbers(fields.lists[PhoneNumbers]);
    properties.setSocialProfileUrls(fields.lists[SocialProfileUrls]);
    properties.setPostalAddresses(fields.lists[PostalAddresses]);
    const qint64 julianDay = fields.dateOfBirthJulianDay;
    if (julianDay != -1 && julianDay >= kMinJulianDay && julianDay <= kMaxJulianDay) {
        properties.setDateOfBirth(QDate::fromJulianDay(julianDay));
    }
    const QStringList &emailAddresses = fields.lists[EmailAddresses];
    properties.setEmailAddress(emailAddresses.isEmpty() ? QString() : emailAddresses.first());
    return properties;
}

void V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(const QByteArray &metadata,
                                                                  TextMessageType *textMessageType,
                                                                  TextMessageProperties *properties)
{
    using namespace v8_blob_decoders_impl;
    ArgList list;
    if (!ArgList::fromByteArray(metadata, &list)) {
        qWarning() << "Incorrect serialized message metadata data";
        return;
    }
    for (qsizetype k = 0; k < list.count(); k += 2) {
        qint8 key = 0;
        if (!list.getInt8(k, &key) || key < Type || key > MetadataProperties) {
            qWarning() << "Incorrect metadata type at" << k;
            continue;
        }
        if (!applyMetadataValue(list, k + 1, key, textMessageType, properties)) {
            qWarning() << "Incorrect metadata value type at" << k + 1;
        }
    }
}

void V8ToV9DatabaseConvertor::processSerializedTextMessageMetadataProperties(const QByteArray &metadataProperties,
                                                                            TextMessageProperties *properties)
{
    ArgList list;
    if (!ArgList::fromByteArray(metadataProperties, &list)) {
        qWarning() << "Incorrect metadata properties data";
        return;
    }
    for (qsizetype k = 0; k < list.count(); k += 2) {
        qint16 key = 0;
        if (!list.getInt16(k, &key) || key < 1 || key > 3) {
            qWarning() << "Incorrect property key type at" << k;
            continue;
        }
        QByteArray value;
        if (!list.getByteArray(k + 1, &value)) {
            qWarning() << "Incorrect property data type at" << k;
            continue;
        }
        if (key == 1) {
            if (value.size() < 8) {
                qWarning() << "Failed to read last edited timestamp";
                continue;
            }
            properties->setLastEditedUtcMillis(qFromLittleEndian<qint64>(value.constData()));
        } else if (key == 2) {
            const TextMessageReadTimestamps readTimestamps = TextMessageReadTimestamps::fromByteArray(value);
            if (!readTimestamps.isEmpty()) {
                properties->setTextMessageReadTimestamps(readTimestamps);
            }
        }
    }
}
