#pragma once

// A private slapd with a small people directory, the options that point the
// server at it, and changes to the directory while a test runs.

#include "persistent_data_entities/server_options/directory_field_mapping.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "slapd_server.h"
#include "x500_kit/ldap/ldap_client.h"
#include "x500_kit/ldap/ldap_operation_result.h"

#include <QtCore/QObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace directory_test {

// Upper bound in milliseconds on each wait for the directory or for a run.
constexpr int kDirectoryWaitMs = 30000;

inline QByteArray peopleDn()
{
    // Person entries sit directly under this DN, which is also the default search base in options.
    return "ou=people," + QByteArray(SlapdServer::BaseDn);
}

// A tiny JPEG-like blob: the picture attribute is taken as bytes, unchecked.
inline QByteArray alexPicture()
{
    // The explicit length keeps the embedded zero byte; the constructor without a length would end
    // the data at that byte.
    return QByteArray("\xFF\xD8\xFF\xE0picture-of-alex\x00\x01\xFF\xD9", 23);
}

// people: "Alex" and "alex" (two entries, one lower-cased name; the directory
// returns "Alex" first, in DN order), bob with a
// password, carol, and a name of 129 characters.
inline QByteArray peopleLdif()
{
    const QByteArray base = SlapdServer::BaseDn;
    const QByteArray people = peopleDn();
    // Entries are separated by blank lines, and the base and the people unit come first so every
    // person has an existing parent.
    return "dn: " + base + "\nobjectClass: dcObject\nobjectClass: organization\no: Example\ndc: example\n\n"
           "dn: " + people + "\nobjectClass: organizationalUnit\nou: people\n\n"
           "dn: cn=Alex A," + people + "\nobjectClass: inetOrgPerson\ncn: Alex A\nuid: Alex\n"
           "givenName: Alex\nsn: Upper\ntitle: Engineer\nmail: alex@example.com\nmail: a.upper@example.com\n"
           "telephoneNumber: +1 555 0100\ntelephoneNumber: +1 555 0101\njpegPhoto:: " + alexPicture().toBase64() + "\n"
           "userPassword: alex-secret\n\n"
           "dn: cn=alex b," + people + "\nobjectClass: inetOrgPerson\ncn: alex b\nuid: alex\nsn: Lower\n\n"
           "dn: cn=Bob," + people + "\nobjectClass: inetOrgPerson\ncn: Bob\nuid: bob\nsn: Builder\n"
           "mail: bob@example.com\nuserPassword: bob-secret\n\n"
           "dn: cn=Carol," + people + "\nobjectClass: inetOrgPerson\ncn: Carol\nuid: Carol\nsn: Singer\n"
           "userPassword: carol-secret\n\n"
           "dn: cn=Long," + people + "\nobjectClass: inetOrgPerson\ncn: Long\nuid: " + QByteArray(129, 'l') + "\n"
           "sn: Long\nuserPassword: long-secret\n\n";
}

// The default mapping with the picture taken from jpegPhoto (the directory's
// schema has no thumbnailPhoto).
inline DirectoryFieldMapping fieldMapping()
{
    ArgList args;
    const DirectoryFieldMapping defaults = DirectoryFieldMapping::defaultMapping();
    // Writes every default key and attribute pair back into the serialized form and changes only
    // the avatar's attribute, because a mapping is built from that byte form.
    for (auto it = defaults.map().cbegin(); it != defaults.map().cend(); ++it) {
        args.appendInt16(qint16(it.key().toInt()));
        args.appendString(it.key() == UserPropertyKey::UserAvatar ? QStringLiteral("jpegPhoto") : it.value());
    }
    return DirectoryFieldMapping::fromByteArray(args.toByteArray());
}

inline DirectoryServerOptions options(quint16 port, bool isEnabled = true, bool isUserSyncEnabled = true,
                                      qint64 intervalMs = 3600000, const QString &baseDn = QString::fromLatin1(peopleDn()),
                                      const QString &adminPassword = QString::fromLatin1(SlapdServer::RootPassword),
                                      bool isSslEnabled = false)
{
    // The naming attribute is uid and the bind uses the root DN; passing a baseDn that does not
    // exist makes the run's search fail.
    return DirectoryServerOptions(isEnabled, HostPort(QStringLiteral("127.0.0.1"), port), isSslEnabled,
                                  QString::fromLatin1(SlapdServer::RootDn), adminPassword, baseDn,
                                  QStringLiteral("uid"), isUserSyncEnabled, intervalMs, fieldMapping());
}

// One slapd with the people directory for a whole test suite.
class SlapdSuite
{
public:
    static void start()
    {
        s_server = new SlapdServer;
        QString error;
        // The directory is loaded only if slapd started; either failure keeps its error, or a
        // generic message when none was given.
        if (!s_server->start(&error) || !s_server->load(peopleLdif(), &error)) {
            s_startError = error.isEmpty() ? QStringLiteral("slapd did not start") : error;
        }
    }

    static void stop()
    {
        delete s_server;
        s_server = nullptr;
    }

    static SlapdServer *server() { return s_server; }
    static const QString &startError() { return s_startError; }

    // Applies one change as the root DN; true when the directory took it.
    static bool change(const std::function<LdapOperationResult *(LdapClient *)> &operation)
    {
        QObject owner;
        // Owned by a local QObject, so the client is destroyed when change returns.
        LdapClient *client = LdapClient::create(&owner);
        client->connect(QStringLiteral("127.0.0.1"), s_server->port(), false);
        // Any state other than Disconnected ends this wait; a connection that did not come up is
        // caught by the Bound check after binding.
        if (!QTest::qWaitFor([&] { return client->state() != LdapClient::Disconnected; }, kDirectoryWaitMs)) {
            return false;
        }
        client->bind(QString::fromLatin1(SlapdServer::RootDn), QString::fromLatin1(SlapdServer::RootPassword));
        // Binding is over once the state leaves Connected, and only Bound counts as success.
        if (!QTest::qWaitFor([&] { return client->state() != LdapClient::Connected; }, kDirectoryWaitMs)
            || client->state() != LdapClient::Bound) {
            return false;
        }
        LdapOperationResult *result = operation(client);
        // A null result, a time-out or any final state other than Done gives false.
        return result
               && QTest::qWaitFor([&] { return result->state() != LdapOperationResult::InProgress; }, kDirectoryWaitMs)
               && result->state() == LdapOperationResult::Done;
    }

    static bool addPerson(const QString &cn, const QString &uid)
    {
        return change([&](LdapClient *client) {
            // A minimal inetOrgPerson whose sn is the same as its cn.
            return client->add(QStringLiteral("cn=%1,%2").arg(cn, QString::fromLatin1(peopleDn())),
                               {LdapAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"inetOrgPerson"}),
                                LdapAttribute(QStringLiteral("cn"), QList<QByteArray>{cn.toUtf8()}),
                                LdapAttribute(QStringLiteral("sn"), QList<QByteArray>{cn.toUtf8()}),
                                LdapAttribute(QStringLiteral("uid"), QList<QByteArray>{uid.toUtf8()})});
        });
    }

    static bool deletePerson(const QString &cn)
    {
        return change([&](LdapClient *client) {
            return client->deleteEntry(QStringLiteral("cn=%1,%2").arg(cn, QString::fromLatin1(peopleDn())));
        });
    }

private:
    static inline SlapdServer *s_server = nullptr;
    static inline QString s_startError;
};

} // namespace directory_test
