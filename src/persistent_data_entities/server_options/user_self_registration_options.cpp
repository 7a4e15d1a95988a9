/*
 * Holds the two self-registration switches as a value and converts them to and from an ArgList of
 * two Bools. Reading and writing use the same order: enabled first, then e-mail verification. The
 * null flag is never written, so any record that is written and read back comes out as a value
 * record.
 */
#include "persistent_data_entities/server_options/user_self_registration_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

// Clears m_isNull, so even two false arguments make a value record.
UserSelfRegistrationOptions::UserSelfRegistrationOptions(bool isUserSelfRegistrationEnabled,
                                                         bool isEmailVerificationRequired)
    : m_isNull(false)
    , m_isUserSelfRegistrationEnabled(isUserSelfRegistrationEnabled)
    , m_isEmailVerificationRequired(isEmailVerificationRequired)
{
}

const UserSelfRegistrationOptions &UserSelfRegistrationOptions::defaultOptions()
{
    // A function-local static built on first use; both switches off, the same contents as the null
    // record, but isNull is false.
    static const UserSelfRegistrationOptions options(false, false);
    return options;
}

UserSelfRegistrationOptions UserSelfRegistrationOptions::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    const bool isUserSelfRegistrationEnabled = reader.readBool();
    const bool isEmailVerificationRequired = reader.readBool();
    // Checked once after both reads, so a failure at the second Bool also drops the first.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return UserSelfRegistrationOptions();
    }
    return UserSelfRegistrationOptions(isUserSelfRegistrationEnabled, isEmailVerificationRequired);
}

QByteArray UserSelfRegistrationOptions::toByteArray() const
{
    ArgList args;
    // Must stay in the order fromByteArray reads.
    args.appendBool(m_isUserSelfRegistrationEnabled);
    args.appendBool(m_isEmailVerificationRequired);
    return args.toByteArray();
}

QString UserSelfRegistrationOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserSelfRegistrationOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addBool(QStringLiteral("m_isUserSelfRegistrationEnabled"), m_isUserSelfRegistrationEnabled);
    builder.addBool(QStringLiteral("m_isEmailVerificationRequired"), m_isEmailVerificationRequired);
    return builder.toString();
}
