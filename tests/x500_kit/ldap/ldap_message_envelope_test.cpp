/*
 * Checks how LDAPMessageEnvelope cuts complete messages off the front of a receive buffer. Each
 * takeFromBuffer call removes at most one whole message, and its TakeResult says why nothing was
 * taken. Incomplete or rejected input stays in the buffer. An envelope's contents are the encoding
 * without its first two octets, as the mid(2) comparisons show. toByteArray wraps a message back
 * into its encoding.
 */
#include "x500_kit/ldap/impl/ldap_message_envelope.h"
#include "x500_kit/ldap/impl/ldap_message_unbind_request.h"

#include "ldap_test_util.h"
#include "log_capture.h"

#include <gtest/gtest.h>

namespace ldap_impl {
namespace {

// Two short complete messages, placed back to back to show that one is taken per call.
const char *const kEnvelopeBindOk = "30 0C 02 01 01 61 07 0A 01 00 04 00 04 00";
const char *const kEnvelopeDone = "30 0C 02 01 02 65 07 0A 01 00 04 00 04 00";

TEST(LdapMessageEnvelopeTest, TakesOneMessageAtATime)
{
    QByteArray buffer = ldapHex(kEnvelopeBindOk) + ldapHex(kEnvelopeDone);
    // Starts at a value other than the expected one, so the call must set it.
    LDAPMessageEnvelope::TakeResult result = LDAPMessageEnvelope::NeedMoreData;
    LDAPMessageEnvelope first = LDAPMessageEnvelope::takeFromBuffer(buffer, &result);
    EXPECT_EQ(result, LDAPMessageEnvelope::Taken);
    EXPECT_EQ(ldapHexText(first.contents()), ldapHexText(ldapHex(kEnvelopeBindOk).mid(2)));
    EXPECT_EQ(buffer, ldapHex(kEnvelopeDone));
    LDAPMessageEnvelope second = LDAPMessageEnvelope::takeFromBuffer(buffer, &result);
    EXPECT_EQ(result, LDAPMessageEnvelope::Taken);
    EXPECT_EQ(second.contents(), ldapHex(kEnvelopeDone).mid(2));
    EXPECT_TRUE(buffer.isEmpty());
    // An empty buffer gives a null envelope and NeedMoreData.
    EXPECT_TRUE(LDAPMessageEnvelope::takeFromBuffer(buffer, &result).isNull());
    EXPECT_EQ(result, LDAPMessageEnvelope::NeedMoreData);
}

TEST(LdapMessageEnvelopeTest, AMessageArrivingInPiecesIsTakenWhenComplete)
{
    const QByteArray done = ldapHex(kEnvelopeDone);
    // A complete message does not wait for the half that follows it.
    QByteArray buffer = ldapHex(kEnvelopeBindOk) + done.left(5);
    EXPECT_FALSE(LDAPMessageEnvelope::takeFromBuffer(buffer).isNull());
    EXPECT_EQ(buffer, done.left(5));
    // Adds the rest one octet at a time; each partial state gives a null envelope and leaves the
    // buffer as it was.
    for (qsizetype i = 5; i < done.size(); ++i) {
        EXPECT_TRUE(LDAPMessageEnvelope::takeFromBuffer(buffer).isNull()) << i;
        EXPECT_EQ(buffer.size(), i) << "nothing is dropped while waiting";
        buffer.append(done.at(i));
    }
    EXPECT_EQ(LDAPMessageEnvelope::takeFromBuffer(buffer).contents(), done.mid(2));
}

TEST(LdapMessageEnvelopeTest, StrayOctetsAreDropped)
{
    // Octets in front that cannot start a message are dropped, up to the next message.
    QByteArray buffer = ldapHex("01 02 FF") + ldapHex(kEnvelopeDone);
    EXPECT_EQ(LDAPMessageEnvelope::takeFromBuffer(buffer).contents(), ldapHex(kEnvelopeDone).mid(2));
    EXPECT_TRUE(buffer.isEmpty());

    QByteArray small(1000, 'a');
    EXPECT_TRUE(LDAPMessageEnvelope::takeFromBuffer(small).isNull());
    EXPECT_EQ(small.size(), 1000) << "kept while it may still be the start of something";
    // 1000 junk octets are kept but 2000 are cleared, so junk is dropped only past a size
    // somewhere between the two.
    QByteArray large(2000, 'a');
    EXPECT_TRUE(LDAPMessageEnvelope::takeFromBuffer(large).isNull());
    EXPECT_TRUE(large.isEmpty());
}

TEST(LdapMessageEnvelopeTest, OversizedAndUnreadableLengthsAreReported)
{
    const struct
    {
        const char *bytes;
        LDAPMessageEnvelope::TakeResult result;
    } cases[] = {
        {"30 84 01 00 00 01", LDAPMessageEnvelope::TooLarge},          // 16 MiB + 1
        {"30 84 01 00 00 00", LDAPMessageEnvelope::NeedMoreData},      // 16 MiB exactly, not yet there
        {"30 84 FF FF FF FF 00", LDAPMessageEnvelope::TooLarge},
        {"30 80 02 01 01", LDAPMessageEnvelope::Malformed},            // indefinite
        {"30 85 00 00 00 00 05", LDAPMessageEnvelope::Malformed},
        {"30 83 01 00 00 02 01", LDAPMessageEnvelope::NeedMoreData},
        {"30 84 00 00", LDAPMessageEnvelope::NeedMoreData},
        {"30", LDAPMessageEnvelope::NeedMoreData},
    };
    for (const auto &c : cases) {
        QByteArray buffer = ldapHex(c.bytes);
        // Taken is the one result no case expects, so matching c.result proves the call set it.
        LDAPMessageEnvelope::TakeResult result = LDAPMessageEnvelope::Taken;
        EXPECT_TRUE(LDAPMessageEnvelope::takeFromBuffer(buffer, &result).isNull()) << c.bytes;
        EXPECT_EQ(result, c.result) << c.bytes;
        // The buffer is untouched in every case: rejected or incomplete headers are reported, not
        // consumed.
        EXPECT_EQ(buffer, ldapHex(c.bytes)) << c.bytes;
    }
}

TEST(LdapMessageEnvelopeTest, EnvelopeOfAMessage)
{
    EXPECT_EQ(ldapHexText(LDAPMessageEnvelope(LDAPMessageUnbindRequest(5)).toByteArray()), "30 05 02 01 05 42 00");
    // A default envelope holds no message and encodes to nothing.
    EXPECT_TRUE(LDAPMessageEnvelope().toByteArray().isEmpty());
}

} // namespace
} // namespace ldap_impl
