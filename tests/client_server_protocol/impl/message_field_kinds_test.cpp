/*
 * Tests the field kinds that message code uses to read, write and print request arguments, by
 * calling each kind's static members directly. readField follows a generated read: K::read fills a
 * default wire value and K::fromWire turns it into the member's type, with std::nullopt meaning
 * the field was refused. requestWith puts an Int32 first, so the fields under test start at index
 * 1.
 */
#include "client_server_protocol/impl/message_fields.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace message_field_kinds_test {

using namespace client_server_protocol_impl::message_field;

// Reads one field as a generated fromArgs does: the wire value first, the
// member's value once it read.
template<typename K>
std::optional<typename K::Type> readField(const ArgList &args, qsizetype index)
{
    typename K::Wire wire{};
    if (!K::read(args, index, &wire))
        return std::nullopt;
    return K::fromWire(std::move(wire));
}

ArgList requestWith(const std::function<void(ArgList *)> &fill)
{
    ArgList args;
    args.appendInt32(5);
    fill(&args);
    return args;
}

TEST(MessageFieldKinds, WrongArgsTextLeavesOutOnlyTheSecretKindsArguments)
{
    const ArgList login = requestWith([](ArgList *a) {
        a->appendString(QStringLiteral("ada"));
        a->appendString(QStringLiteral("hunter2"));
        a->appendString(QStringLiteral("a@example.org"));
        a->appendString(QStringLiteral("493817"));
    });
    // With no secret kinds, the text is the list's own toString.
    const QString plain = wrongArgsText<void, String, String, String, String>(login, 1);
    EXPECT_EQ(plain, login.toString());

    // A Password field hides its argument while the later plain fields still show. The text ends
    // with a note naming the hidden argument.
    const QString onePassword = wrongArgsText<void, String, Password, String, String>(login, 1);
    EXPECT_FALSE(onePassword.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(onePassword.contains(QStringLiteral("493817")));
    EXPECT_TRUE(onePassword.endsWith(QStringLiteral("(argument 2 hidden)"))) << onePassword.toStdString();

    const QString two = wrongArgsText<void, String, PasswordShownBySize, String, SecretString>(login, 1);
    EXPECT_FALSE(two.contains(QStringLiteral("hunter2")) || two.contains(QStringLiteral("493817")));
    EXPECT_TRUE(two.endsWith(QStringLiteral("(arguments 2, 4 hidden)"))) << two.toStdString();

    // A secret field the list never reached leaves nothing out.
    const ArgList shortList = requestWith([](ArgList *a) { a->appendString(QStringLiteral("ada")); });
    // The extra parentheses keep the commas in the template arguments from splitting the macro
    // arguments.
    EXPECT_EQ((wrongArgsText<void, String, Password>(shortList, 1)), shortList.toString());
}

TEST(MessageFieldKinds, SecretTextsShowNoValue)
{
    DebugStringBuilder builder(QStringLiteral("M"));
    Password::addText(&builder, "m_password", QStringLiteral("hunter2"));
    PasswordShownBySize::addText(&builder, "m_code", QStringLiteral("1234"));
    PasswordNotShown::addText(&builder, "m_hidden", QStringLiteral("hunter2"));
    SecretBytesShownAsSize::addText(&builder, "m_key", QByteArray("abc"));
    // Password prints the length of the value, while PasswordShownBySize and
    // SecretBytesShownAsSize print its size: 7, 4 and 3 here. PasswordNotShown adds nothing, and
    // no value text appears.
    EXPECT_EQ(builder.toString(), QStringLiteral("M[m_password.length()=7, m_code.size()=4, m_key.size()=3]"));
}

TEST(MessageFieldKinds, TrailingArgumentsMissingOrMistyped)
{
    const ArgList missing = requestWith([](ArgList *) {});
    const ArgList present = requestWith([](ArgList *a) { a->appendInt16(7); });
    const ArgList mistyped = requestWith([](ArgList *a) { a->appendString(QStringLiteral("7")); });

    // Optional: missing gives the null value (or the stated one), mistyped refuses.
    EXPECT_EQ(readField<OptionalInt16>(missing, 1), qint16(0));
    EXPECT_EQ(readField<OptionalInt16>(present, 1), qint16(7));
    EXPECT_EQ(readField<OptionalInt16>(mistyped, 1), std::nullopt);
    // A missing argument takes the template's stated value, 1024000.
    EXPECT_EQ(readField<OptionalInt32Or<1024000>>(missing, 1), 1024000);
    EXPECT_EQ(readField<OptionalInt32Or<1024000>>(mistyped, 1), std::nullopt);

    // Tolerant: mistyped gives the null value too.
    EXPECT_EQ(readField<Tolerant<Int16>>(mistyped, 1), qint16(0));
    EXPECT_EQ(readField<Tolerant<Int16>>(present, 1), qint16(7));

    // A required field still refuses a missing argument.
    EXPECT_EQ(readField<Int16>(missing, 1), std::nullopt);
}

TEST(MessageFieldKinds, OmittableLeavesTheMissingValueOffTheWire)
{
    ArgList args;
    // Writing the omit value -1 appends nothing, so a reader that finds no argument gives -1 back,
    // as the last check shows.
    OmittableInt64<-1>::write(&args, -1);
    EXPECT_EQ(args.count(), 0);
    OmittableInt64<-1>::write(&args, 41);
    ASSERT_EQ(args.count(), 1);
    EXPECT_EQ(readField<OmittableInt64<-1>>(args, 0), 41);
    EXPECT_EQ(readField<OmittableInt64<-1>>(ArgList(), 0), -1);
}

} // namespace message_field_kinds_test
