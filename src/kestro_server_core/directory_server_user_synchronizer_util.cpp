/*
 * Turns the attributes of one directory entry into a stored user and that user's picture. sync()
 * checks the name and then runs createOrUpdateUser() before syncUserPicture(), because the picture
 * step looks the user up by name and a user created in the same call must already exist.
 * userProperties() and syncUserPicture() read the field mapping from the directory options when
 * they are called, and both reach the entry only through attribute(). Refused pictures are
 * remembered per user in the engine's RefusedDirectoryPictures, which stops a picture the engine
 * turned down from being offered again on every run. searchAttributes() builds the attribute list
 * that a search must request so that these steps find their values.
 */
#include "kestro_server_core/directory_server_user_synchronizer_util.h"

#include "engine/engine.h"
#include "engine/engine_refusal_watch.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/refused_directory_pictures.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace {

// Only the first value counts; an attribute with no values, such as the one attribute() returns
// for a missing name, gives an empty array.
QByteArray directoryFirstValueBytes(const LdapAttribute &attribute)
{
    return attribute.values().isEmpty() ? QByteArray() : attribute.values().first().toByteArray();
}

// Decoded as UTF-8, so an absent or empty attribute gives an empty string, and setting it empties
// the mapped field.
QString directoryFirstValueText(const LdapAttribute &attribute)
{
    return QString::fromUtf8(directoryFirstValueBytes(attribute));
}

// ISO 8601, else RFC 2822, else the leading "yyyyMMdd" of a generalized time.
QDate directoryDateOfBirth(const LdapAttribute &attribute)
{
    // The three formats are tried in order and the first valid result wins; the last attempt reads
    // only the first eight characters as year, month and day, which ignores a trailing time part.
    const QString text = directoryFirstValueText(attribute);
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        date = QDate::fromString(text, Qt::RFC2822Date);
    }
    if (!date.isValid()) {
        date = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
    }
    // An empty or unparseable value gives a null date, which clears any stored date of birth when
    // the attribute is mapped.
    return date.isValid() ? date : QDate();
}

} // namespace

// Holds copies of the name, the hash and the entry's attributes; nothing is looked up or written
// until sync() runs.
DirectoryServerUserSynchronizerUtil::DirectoryServerUserSynchronizerUtil(Engine *engine, const QString &userName,
                                                                         const QString &passwordHash,
                                                                         const QList<LdapAttribute> &attributes)
    : m_engine(engine)
    , m_userName(userName)
    , m_passwordHash(passwordHash)
    , m_attributes(attributes)
{
}

bool DirectoryServerUserSynchronizerUtil::sync()
{
    // The check comes before any engine call, so a refused name leaves the user and the picture
    // untouched.
    if (!UserNameInputValidator().validate(m_userName).isValid()) {
        qWarning() << "Can't synchronize User from Directory Server due to unsupported Kestro user name "
                      "(validation failure), userName: "
                   << m_userName;
        return false;
    }
    createOrUpdateUser();
    syncUserPicture();
    return true;
}

void DirectoryServerUserSynchronizerUtil::createOrUpdateUser()
{
    UserEngine *userEngine = m_engine->userEngine();
    // An exact lookup by the name as given; callers lower-case it, so the same directory name
    // always reaches the same user.
    const User stored = userEngine->findUserByUserName(m_userName);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // For a new user, userProperties() finds no stored user and starts from empty properties. The
    // directory flag is set only here, and the user gets the next id, Active status, no
    // administrator flag, and the same time for creation and update.
    if (stored.isNull()) {
        qInfo() << "Creating User from Directory Server, userName: " << m_userName;
        UserProperties properties = userProperties();
        properties.setIsUserFromDirectoryServer(true);
        userEngine->createUser(User(userEngine->nextUserId(), m_userName, m_passwordHash, UserStatus::Active, false,
                                    properties, now, now));
        return;
    }
    const UserProperties properties = userProperties();
    // The profile built above starts from the stored properties, so unmapped fields and the
    // directory flag compare equal. Only a changed hash or a changed mapped value causes a write,
    // and with it a user-updated event.
    if (stored.passwordHash() == m_passwordHash && stored.properties() == properties) {
        return;
    }
    // Keeps the id, name, status, administrator flag and creation time of the stored user; only
    // the hash, the properties and the update time change.
    userEngine->updateUser(User(stored.userId(), stored.userName(), m_passwordHash, stored.status(), stored.isAdmin(),
                                properties, stored.createdUtcMillis(), now));
}

UserProperties DirectoryServerUserSynchronizerUtil::userProperties() const
{
    // Looked up again here rather than passed in, so the method also works on its own, for a user
    // that does not exist yet.
    const User stored = m_engine->userEngine()->findUserByUserName(m_userName);
    UserProperties properties = stored.isNull() ? UserProperties() : stored.properties();
    const DirectoryFieldMapping mapping = m_engine->serverPropertyEngine()->directoryServerOptions().fieldMapping();
    for (const UserPropertyKey &key : UserPropertyKey::allValues()) {
        const QString name = mapping.attributeName(key);
        // A key without a mapped attribute keeps its stored value and is not cleared.
        if (name.isEmpty()) {
            continue;
        }
        const LdapAttribute found = attribute(name);
        switch (key.value()) {
        case UserPropertyKey::Title:
            properties.setTitle(directoryFirstValueText(found));
            break;
        case UserPropertyKey::FirstName:
            properties.setFirstName(directoryFirstValueText(found));
            break;
        case UserPropertyKey::MiddleName:
            properties.setMiddleName(directoryFirstValueText(found));
            break;
        case UserPropertyKey::LastName:
            properties.setLastName(directoryFirstValueText(found));
            break;
        case UserPropertyKey::Nickname:
            properties.setNickname(directoryFirstValueText(found));
            break;
        case UserPropertyKey::DateOfBirth:
            properties.setDateOfBirth(directoryDateOfBirth(found));
            break;
        case UserPropertyKey::JobTitle:
            properties.setJobTitle(directoryFirstValueText(found));
            break;
        case UserPropertyKey::JobDepartment:
            properties.setJobDepartment(directoryFirstValueText(found));
            break;
        case UserPropertyKey::JobDescription:
            properties.setJobDescription(directoryFirstValueText(found));
            break;
        case UserPropertyKey::PhoneNumbers:
            // Phone numbers, social profile URLs and postal addresses take every value of the
            // attribute. Email addresses take only the first value, as a one-element list.
            properties.setPhoneNumbers(ldapValuesToStringList(found.values()));
            break;
        case UserPropertyKey::EmailAddresses:
            properties.setEmailAddresses({directoryFirstValueText(found)});
            break;
        case UserPropertyKey::SocialProfileUrls:
            properties.setSocialProfileUrls(ldapValuesToStringList(found.values()));
            break;
        case UserPropertyKey::PostalAddresses:
            properties.setPostalAddresses(ldapValuesToStringList(found.values()));
            break;
        // These keys are never filled from the entry. The picture is handled by syncUserPicture(),
        // and the directory flag is set only at creation.
        case UserPropertyKey::Undefined:
        case UserPropertyKey::PersonalGlobalPermissions:
        case UserPropertyKey::IsUserForcedToChangeItsPassword:
        case UserPropertyKey::IsUserFromDirectoryServer:
        case UserPropertyKey::UserAvatar:
            break;
        }
    }
    return properties;
}

void DirectoryServerUserSynchronizerUtil::syncUserPicture()
{
    const QString name = m_engine->serverPropertyEngine()->directoryServerOptions().fieldMapping().attributeName(
        UserPropertyKey::UserAvatar);
    // With no attribute mapped to the picture, an existing picture is left as it is, even one that
    // came from the directory earlier.
    if (name.isEmpty()) {
        return;
    }
    const User user = m_engine->userEngine()->findUserByUserName(m_userName);
    if (user.isNull()) {
        return;
    }
    UserPictureEngine *pictures = m_engine->userPictureEngine();
    RefusedDirectoryPictures *refused = RefusedDirectoryPictures::of(m_engine);
    const QByteArray imageData = directoryFirstValueBytes(attribute(name));
    // A mapped attribute that is missing or empty removes the user's picture and clears any
    // remembered refusal. The delete runs only when a picture exists, so a user without one causes
    // no write.
    if (imageData.isEmpty()) {
        refused->forget(user.userId());
        if (!pictures->findUserPictureByUserId(user.userId()).isNull()) {
            pictures->deleteUserPicture(user.userId());
        }
        return;
    }
    // Identical bytes mean nothing to write; the refusal memory is cleared because the stored
    // picture already matches the directory.
    if (pictures->findUserPictureByUserId(user.userId()).imageData() == imageData) {
        refused->forget(user.userId());
        return;
    }
    // The engine logged its refusal (past the pixel bound) the first time;
    // the same picture is not offered again until the directory changes it.
    if (refused->isRefused(user.userId(), imageData)) {
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The watch is set up before the insert so that it sees a refusal raised by that call. The
    // refused bytes are remembered, so the next run with the same bytes stops at the isRefused
    // check above.
    const EngineRefusalWatch refusals;
    pictures->insertOrReplaceUserPicture(UserPicture(user.userId(), imageData, UserPictureProperties(), now, now));
    if (refusals.isRefused()) {
        refused->remember(user.userId(), imageData);
    } else {
        refused->forget(user.userId());
    }
}

LdapAttribute DirectoryServerUserSynchronizerUtil::attribute(const QString &name) const
{
    // A linear scan with a case-sensitive name comparison, so the mapping must spell the attribute
    // exactly as the search returns it.
    for (const LdapAttribute &candidate : m_attributes) {
        if (candidate.name() == name) {
            return candidate;
        }
    }
    return LdapAttribute();
}

// The options are read once. The result is not deduplicated, so an attribute mapped to the naming
// attribute, or to two keys, appears more than once. The picture attribute is included because the
// loop covers every key.
QStringList DirectoryServerUserSynchronizerUtil::searchAttributes(Engine *engine)
{
    const DirectoryServerOptions options = engine->serverPropertyEngine()->directoryServerOptions();
    QStringList attributes{options.attrNameForUserAuth()};
    for (const UserPropertyKey &key : UserPropertyKey::allValues()) {
        const QString name = options.fieldMapping().attributeName(key);
        if (!name.isEmpty()) {
            attributes.append(name);
        }
    }
    return attributes;
}
