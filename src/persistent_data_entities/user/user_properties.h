#pragma once

#include "persistent_data_entities/permissions/global_permissions.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A user's profile. No null state; a default-constructed profile is empty,
// without a date of birth, with all personal permissions Inherited and both
// flags false.
//
// Byte form: an ArgMap that always holds keys 1 to 16 (see UserPropertyKey):
// Strings, the date of birth as an Int32 Julian day (-1 for none),
// StringLists, the personal permissions as the ByteArray of their own blob,
// and two Bools. Reading takes each key's default when the key is missing or
// holds another element type, and ignores keys it does not know.
class UserProperties
{
public:
    UserProperties() = default;

    const QString &title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }
    const QString &firstName() const { return m_firstName; }
    void setFirstName(const QString &value) { m_firstName = value; }
    const QString &middleName() const { return m_middleName; }
    void setMiddleName(const QString &value) { m_middleName = value; }
    const QString &lastName() const { return m_lastName; }
    void setLastName(const QString &value) { m_lastName = value; }
    const QString &nickname() const { return m_nickname; }
    void setNickname(const QString &value) { m_nickname = value; }
    // A null date when there is none.
    const QDate &dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(const QDate &value) { m_dateOfBirth = value; }
    const QString &jobTitle() const { return m_jobTitle; }
    void setJobTitle(const QString &value) { m_jobTitle = value; }
    const QString &jobDepartment() const { return m_jobDepartment; }
    void setJobDepartment(const QString &value) { m_jobDepartment = value; }
    const QString &jobDescription() const { return m_jobDescription; }
    void setJobDescription(const QString &value) { m_jobDescription = value; }
    const QStringList &phoneNumbers() const { return m_phoneNumbers; }
    void setPhoneNumbers(const QStringList &value) { m_phoneNumbers = value; }
    const QStringList &emailAddresses() const { return m_emailAddresses; }
    void setEmailAddresses(const QStringList &value) { m_emailAddresses = value; }
    const QStringList &socialProfileUrls() const { return m_socialProfileUrls; }
    void setSocialProfileUrls(const QStringList &value) { m_socialProfileUrls = value; }
    const QStringList &postalAddresses() const { return m_postalAddresses; }
    void setPostalAddresses(const QStringList &value) { m_postalAddresses = value; }
    const GlobalPermissions &personalGlobalPermissions() const { return m_personalGlobalPermissions; }
    void setPersonalGlobalPermissions(const GlobalPermissions &value) { m_personalGlobalPermissions = value; }
    bool isUserForcedToChangeItsPassword() const { return m_isUserForcedToChangeItsPassword; }
    void setIsUserForcedToChangeItsPassword(bool value) { m_isUserForcedToChangeItsPassword = value; }
    bool isUserFromDirectoryServer() const { return m_isUserFromDirectoryServer; }
    void setIsUserFromDirectoryServer(bool value) { m_isUserFromDirectoryServer = value; }

    // The first e-mail address, or an empty text when there is none.
    QString firstEmailAddress() const;
    // Makes the given address the only one.
    void setEmailAddress(const QString &emailAddress);

    QByteArray toByteArray() const;
    // Bytes that are not an ArgMap give the default profile, without a log line.
    [[nodiscard]] static UserProperties fromByteArray(const QByteArray &bytes);

    QString toString() const;

    // All sixteen members equal: texts exactly, lists in order.
    friend bool operator==(const UserProperties &a, const UserProperties &b) = default;

private:
    QString m_title;
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_nickname;
    QDate m_dateOfBirth;
    QString m_jobTitle;
    QString m_jobDepartment;
    QString m_jobDescription;
    QStringList m_phoneNumbers;
    QStringList m_emailAddresses;
    QStringList m_socialProfileUrls;
    QStringList m_postalAddresses;
    GlobalPermissions m_personalGlobalPermissions;
    bool m_isUserForcedToChangeItsPassword = false;
    bool m_isUserFromDirectoryServer = false;
};
