#pragma once

#include "persistent_data_entities/user/user_properties.h"
#include "persistent_data_entities/user/user_status.h"

#include <QtCore/QString>

// A user account. The null user (default constructor) stands for a user that
// was not found.
class User
{
public:
    User() = default;
    User(qint64 userId,
         const QString &userName,
         const QString &passwordHash,
         UserStatus status,
         bool isAdmin,
         const UserProperties &properties,
         qint64 createdUtcMillis,
         qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const QString &userName() const { return m_userName; }
    // Made by hashPassword; empty in users sent to clients.
    const QString &passwordHash() const { return m_passwordHash; }
    UserStatus status() const { return m_status; }
    bool isAdmin() const { return m_isAdmin; }
    const UserProperties &properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    // The trimmed nickname; else first and last name joined by a blank and
    // trimmed; else the user name as it is.
    QString displayName() const;

    // The password hash is never printed.
    QString toString() const;

    // SHA-1 of the password's UTF-8 bytes as 40 lower-case hexadecimal
    // characters, without salt. Every place that sets or checks a password
    // uses it.
    static QString hashPassword(const QString &password);

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    QString m_userName;
    QString m_passwordHash;
    UserStatus m_status = UserStatus::Active;
    bool m_isAdmin = false;
    UserProperties m_properties;
    qint64 m_createdUtcMillis = 0;
    qint64 m_lastModifiedUtcMillis = 0;
};
