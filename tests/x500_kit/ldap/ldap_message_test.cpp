/*
 * Checks the LDAP message layer against exact BER octets. Each request type is encoded through the
 * envelope and compared as spaced hex. Responses are built with the helper encoders, unwrapped
 * from the envelope and decoded through LDAPMessage::createFromByteArray. The decoding tests cover
 * every result-response kind, trailing controls, search entries with binary and empty values,
 * malformed contents that give a null message, unhandled operations that give no message and a log
 * line, and the text forms of result codes. Each LogCapture lives in its own block or loop pass,
 * so it only sees lines from its own decode.
 */
#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/impl/ldap_message_add_request.h"
#include "x500_kit/ldap/impl/ldap_message_bind_request.h"
#include "x500_kit/ldap/impl/ldap_message_compare_request.h"
#include "x500_kit/ldap/impl/ldap_message_delete_request.h"
#include "x500_kit/ldap/impl/ldap_message_modify_dn_request.h"
#include "x500_kit/ldap/impl/ldap_message_modify_request.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"
#include "x500_kit/ldap/impl/ldap_message_search_request.h"
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"
#include "x500_kit/ldap/impl/ldap_message_unbind_request.h"
#include "x500_kit/ldap/ldap_search_equality_match_filter.h"
#include "x500_kit/ldap/ldap_search_present_filter.h"

#include "ldap_test_util.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ldap_impl {
namespace {

// Every search parameter except the filter and the attribute list is fixed here, so the search
// rows differ only in those two. The base "dc=x", the scope, the deref setting, the numbers 0 and
// 8 and the false flag all appear in each search row's expected octets.
LdapSearchParameters ldapMessageTestSearch(std::shared_ptr<const LdapSearchFilter> filter, const QStringList &attributes)
{
    return LdapSearchParameters(QStringLiteral("dc=x"), LdapSearchParameters::WholeSubtree,
                                LdapSearchParameters::DerefAlways, 0, 8, false, std::move(filter), attributes);
}

// A table row holds three things: a label that is streamed into the failure message, a lambda that
// builds and encodes the message when the test runs rather than during static initialisation, and
// the whole expected wire form as spaced hex.
struct LdapRequestCase
{
    const char *name;
    std::function<QByteArray()> wire;
    const char *expected;
};

// Each expected string covers the full envelope, message id included, so a change to envelope
// framing breaks every row. The message-id-128 row checks the two-octet INTEGER form. BER integers
// are two's complement, so 128 in a single octet would read as negative.
const LdapRequestCase kLdapRequestCases[] = {
    {"unbind", [] { return ldapWire(LDAPMessageUnbindRequest(5)); }, "30 05 02 01 05 42 00"},
    {"delete", [] { return ldapWire(LDAPMessageDeleteRequest(3, QStringLiteral("cn=x"))); },
     "30 09 02 01 03 4A 04 63 6E 3D 78"},
    {"bind",
     [] { return ldapWire(LDAPMessageBindRequest(1, QStringLiteral("cn=admin"), QStringLiteral("pw"))); },
     "30 16 02 01 01 60 11 02 01 03 04 08 63 6E 3D 61 64 6D 69 6E 80 02 70 77"},
    {"bind with message id 128",
     [] { return ldapWire(LDAPMessageBindRequest(128, QString(), QString())); },
     "30 0D 02 02 00 80 60 07 02 01 03 04 00 80 00"},
    {"search with an equality filter",
     [] {
         return ldapWire(LDAPMessageSearchRequest(
             2, ldapMessageTestSearch(std::make_shared<LdapSearchEqualityMatchFilter>(
                                          QStringLiteral("uid"), LdapAttributeValue(QStringLiteral("alice"))),
                                      {QStringLiteral("mail")})));
     },
     "30 33 02 01 02 63 2E 04 04 64 63 3D 78 0A 01 02 0A 01 03 02 04 00 00 00 00 02 01 08 01 01 00 "
     "A3 0C 04 03 75 69 64 04 05 61 6C 69 63 65 30 06 04 04 6D 61 69 6C"},
    {"search with a present filter and no attributes",
     [] {
         // An empty attribute list is still expected to be written as an empty SEQUENCE at the end
         // of the request body.
         return ldapWire(LDAPMessageSearchRequest(
             2, ldapMessageTestSearch(std::make_shared<LdapSearchPresentFilter>(QStringLiteral("uid")), {})));
     },
     "30 24 02 01 02 63 1F 04 04 64 63 3D 78 0A 01 02 0A 01 03 02 04 00 00 00 00 02 01 08 01 01 00 "
     "87 03 75 69 64 30 00"},
    {"search without a filter", [] { return ldapWire(LDAPMessageSearchRequest(2, ldapMessageTestSearch({}, {}))); },
     "30 05 02 01 02 63 00"},
    {"compare",
     [] {
         return ldapWire(LDAPMessageCompareRequest(4, QStringLiteral("cn=x"), QStringLiteral("cn"),
                                                   LdapAttributeValue(QStringLiteral("x"))));
     },
     "30 14 02 01 04 6E 0F 04 04 63 6E 3D 78 30 07 04 02 63 6E 04 01 78"},
    {"add",
     [] {
         return ldapWire(LDAPMessageAddRequest(
             6, QStringLiteral("cn=x"), {LdapAttribute(QStringLiteral("cn"), QList<QByteArray>{QByteArray("x")})}));
     },
     "30 18 02 01 06 68 13 04 04 63 6E 3D 78 30 0B 30 09 04 02 63 6E 31 03 04 01 78"},
    {"modify",
     [] {
         return ldapWire(LDAPMessageModifyRequest(
             7, QStringLiteral("cn=x"),
             {LdapModifyOption(LdapModifyOption::Replace,
                               LdapAttribute(QStringLiteral("cn"), QList<QByteArray>{QByteArray("y")}))}));
     },
     "30 1D 02 01 07 66 18 04 04 63 6E 3D 78 30 10 30 0E 0A 01 02 30 09 04 02 63 6E 31 03 04 01 79"},
    {"modify DN without a new superior",
     [] {
         // An empty QString for the new superior leaves that optional field out. The next row
         // passes one and expects one more trailing field after the deleteOldRdn BOOLEAN.
         return ldapWire(
             LDAPMessageModifyDNRequest(8, QStringLiteral("cn=x"), QStringLiteral("cn=y"), true, QString()));
     },
     "30 14 02 01 08 6C 0F 04 04 63 6E 3D 78 04 04 63 6E 3D 79 01 01 FF"},
    {"modify DN with a new superior",
     [] {
         return ldapWire(
             LDAPMessageModifyDNRequest(8, QStringLiteral("cn=x"), QStringLiteral("cn=y"), false, QStringLiteral("o=z")));
     },
     "30 19 02 01 08 6C 14 04 04 63 6E 3D 78 04 04 63 6E 3D 79 01 01 00 80 03 6F 3D 7A"},
};

TEST(LdapMessageTest, RequestsAreWrittenOctetForOctet)
{
    // Both sides go through ldapHexText, so case and spacing in the table do not matter. A
    // mismatch is also printed as readable octets next to the row's name.
    for (const LdapRequestCase &c : kLdapRequestCases)
        EXPECT_EQ(ldapHexText(c.wire()), ldapHexText(ldapHex(c.expected))) << c.name;
}

// The two rows share framing and differ only in the result code. This shows that a non-success
// code still decodes into a normal, non-null BindResponse.
TEST(LdapMessageTest, BindResponseDecodesItsResult)
{
    const struct
    {
        const char *wire;
        LdapResultCode code;
    } cases[] = {
        {"30 0C 02 01 01 61 07 0A 01 00 04 00 04 00", LdapResultCode::Success},
        {"30 0C 02 01 01 61 07 0A 01 31 04 00 04 00", LdapResultCode::InvalidCredentials},
    };
    for (const auto &c : cases) {
        QByteArray buffer = ldapHex(c.wire);
        // takeFromBuffer takes a modifiable buffer, which is why ldapHex's result is first stored
        // in a local.
        const LDAPMessageEnvelope envelope = LDAPMessageEnvelope::takeFromBuffer(buffer);
        ASSERT_FALSE(envelope.isNull());
        const std::unique_ptr<LDAPMessage> message = LDAPMessage::createFromByteArray(envelope.contents());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->type(), LDAPMessage::BindResponse);
        EXPECT_EQ(message->messageId(), 1);
        const auto *response = dynamic_cast<const LDAPMessageBindResponse *>(message.get());
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->result().code(), c.code);
        EXPECT_FALSE(response->result().isNull());
    }
}

// Works on a copy because takeFromBuffer changes its argument. It checks that the envelope
// consumed the whole buffer, so a framing length error shows up here. EXPECT is used instead of
// ASSERT because gtest's ASSERT macros only work in functions returning void. The result may be
// nullptr, and callers check for that.
std::unique_ptr<LDAPMessage> ldapDecodeWire(const QByteArray &wire)
{
    QByteArray buffer = wire;
    const LDAPMessageEnvelope envelope = LDAPMessageEnvelope::takeFromBuffer(buffer);
    EXPECT_FALSE(envelope.isNull()) << ldapHexText(wire).toStdString();
    EXPECT_TRUE(buffer.isEmpty());
    return LDAPMessage::createFromByteArray(envelope.contents());
}

// Message id 65536 needs a three-octet INTEGER, which exercises multi-octet ids. The dynamic_cast
// to LDAPMessageResultResponse checks that every listed kind decodes to that common base and
// carries the same result.
TEST(LdapMessageTest, ResponsesOfEveryHandledKindDecode)
{
    const qint32 kinds[] = {LDAPMessage::BindResponse,    LDAPMessage::SearchResultDone, LDAPMessage::ModifyResponse,
                            LDAPMessage::AddResponse,     LDAPMessage::DelResponse,      LDAPMessage::ModifyDNResponse,
                            LDAPMessage::CompareResponse};
    for (qint32 kind : kinds) {
        const auto message = ldapDecodeWire(
            ldapResponseWire(65536, kind, ldapResultContents(LdapResultCode::NoSuchObject, "dc=x", "gone")));
        ASSERT_NE(message, nullptr) << kind;
        EXPECT_EQ(message->type(), kind);
        EXPECT_EQ(message->messageId(), 65536);
        const auto *response = dynamic_cast<const LDAPMessageResultResponse *>(message.get());
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->result(), LdapResult(LdapResultCode::NoSuchObject, "dc=x", "gone"));
    }
}

// The controls are passed as trailing bytes after the protocolOp inside the envelope. Decoding
// must skip them and still yield the SearchResultDone.
TEST(LdapMessageTest, ControlsAfterTheResponseAreIgnored)
{
    // A paged-results style control: [0] SEQUENCE { SEQUENCE { OID } }.
    const QByteArray controls = ldapHex("A0 07 30 05 04 03 31 2E 32");
    const auto message = ldapDecodeWire(
        ldapResponseWire(2, LDAPMessage::SearchResultDone, ldapResultContents(LdapResultCode::Success), controls));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type(), LDAPMessage::SearchResultDone);
    EXPECT_EQ(message->messageId(), 2);
}

// The three attributes check order preservation, multiple values, raw binary bytes and an empty
// value SET. Message id 300 takes two octets, and the DN contains a non-ASCII UTF-8 character to
// check string decoding.
TEST(LdapMessageTest, SearchResultEntryDecodesAttributesInOrder)
{
    // The explicit length of 3 keeps the embedded zero byte, which would otherwise end the C
    // string.
    const QByteArray binary("\x00\xFF\x10", 3);
    const auto message = ldapDecodeWire(ldapResponseWire(
        300, LDAPMessage::SearchResultEntry,
        ldapEntryContents(QString::fromUtf8("uid=j\xC3\xBC,dc=x"),
                          {{QStringLiteral("mail"), {QByteArray("a@x"), QByteArray("b@x")}},
                           {QStringLiteral("jpegPhoto"), {binary}},
                           {QStringLiteral("description"), {}}})));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageId(), 300);
    const auto *entryMessage = dynamic_cast<const LDAPMessageSearchResultEntry *>(message.get());
    ASSERT_NE(entryMessage, nullptr);
    const LdapSearchResultEntry &entry = entryMessage->entry();
    EXPECT_EQ(entry.objectName(), QString::fromUtf8("uid=j\xC3\xBC,dc=x"));
    ASSERT_EQ(entry.attributes().size(), 3);
    EXPECT_EQ(entry.attributes().at(0).name(), QStringLiteral("mail"));
    EXPECT_EQ(ldapValuesToStringList(entry.attributes().at(0).values()),
              QStringList({QStringLiteral("a@x"), QStringLiteral("b@x")}));
    EXPECT_EQ(ldapValuesToByteArrayList(entry.attributes().at(1).values()), QList<QByteArray>{binary});
    EXPECT_TRUE(entry.attributes().at(2).values().isEmpty());
}

TEST(LdapMessageTest, MalformedResponsesGiveANullMessageOrNone)
{
    {
        // Result code 9 is outside the enumerated set (ResultTexts shows fromInt rejecting it).
        // Decoding still returns an object, but it is null with type and message id -1, and two
        // critical lines are logged.
        LogCapture log;
        const auto message = ldapDecodeWire(
            ldapResponseWire(3, LDAPMessage::SearchResultDone, ldapResultContents(9)));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isNull());
        EXPECT_EQ(message->type(), -1);
        EXPECT_EQ(message->messageId(), -1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:")));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args.")));
    }
    {
        // Attribute values in a SEQUENCE instead of a SET.
        Asn1ArgList values;
        values.appendOctetString(QByteArray("v"));
        Asn1ArgList attribute;
        attribute.appendOctetString(QStringLiteral("cn"));
        attribute.appendSequence(values);
        Asn1ArgList attributes;
        attributes.appendSequence(attribute);
        Asn1ArgList contents;
        contents.appendOctetString(QStringLiteral("cn=v"));
        contents.appendSequence(attributes);
        // Only the SET-versus-SEQUENCE difference makes this entry malformed. The outcome checked
        // is a null message, with no log expectation.
        const auto message = ldapDecodeWire(ldapResponseWire(4, LDAPMessage::SearchResultEntry, contents));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isNull());
    }
    {
        LogCapture log;
        // A result with only a code and a DN, lacking the diagnostic message, is expected to be
        // rejected as wrong arguments.
        Asn1ArgList missingMessage;
        missingMessage.appendEnumerated(0);
        missingMessage.appendOctetString(QString());
        const auto message = ldapDecodeWire(ldapResponseWire(5, LDAPMessage::BindResponse, missingMessage));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isNull());
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args.")));
    }
}

// Application numbers 19 and 24 are passed as raw numbers, and the third row puts a request kind
// where a response is decoded. Every row must give nullptr together with the "Unhandled
// LDAPMessage" critical line.
TEST(LdapMessageTest, UnhandledOperationsAreLoggedAndGiveNoMessage)
{
    Asn1ArgList referral;
    referral.appendOctetString(QStringLiteral("ldap://other/dc=x"));
    const struct
    {
        const char *name;
        QByteArray wire;
    } cases[] = {
        {"search result reference", ldapResponseWire(2, 19, referral)},
        {"extended response", ldapResponseWire(0, 24, ldapResultContents(LdapResultCode::Unavailable))},
        {"a request", ldapResponseWire(2, LDAPMessage::SearchRequest, Asn1ArgList())},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(ldapDecodeWire(c.wire), nullptr) << c.name;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled LDAPMessage: "))) << c.name;
    }

    // Broken framing inside the envelope gives no message and no such line.
    const char *broken[] = {"04 01 01 61 00", "02 01 01", "02 01 01 61 05 0A 01 00", ""};
    // These bytes skip the envelope and go straight to createFromByteArray. The empty string is
    // one of the inputs. A nullptr without the unhandled-operation line tells framing failures
    // apart from unknown operations.
    for (const char *contents : broken) {
        LogCapture log;
        EXPECT_EQ(LDAPMessage::createFromByteArray(ldapHex(contents)), nullptr) << contents;
        EXPECT_FALSE(log.contains(QStringLiteral("Unhandled LDAPMessage: "))) << contents;
    }
}

TEST(LdapMessageTest, ResultTexts)
{
    EXPECT_EQ(LdapResultCode(LdapResultCode::InvalidCredentials).toString(), QStringLiteral("InvalidCredentials (49)"));
    EXPECT_EQ(LdapResultCode(LdapResultCode::AffectsMultipleDSAs).name(), QStringLiteral("AffectsMultipleDSAs"));
    // A default-constructed LdapResult has code Other (80).
    EXPECT_TRUE(LdapResult().toString().startsWith(QStringLiteral("m_code=Other (80)")));
    EXPECT_EQ(LdapResult(LdapResultCode::Success, "dc=x", "ok").toString(),
              QStringLiteral("m_code=Success (0), m_dn=dc=x, m_diagnosticMessage=ok"));

    // The code starts as Busy, so a successful fromInt is visible as a change to
    // EntryAlreadyExists (68).
    LdapResultCode code = LdapResultCode::Busy;
    EXPECT_TRUE(LdapResultCode::fromInt(68, &code));
    EXPECT_EQ(code, LdapResultCode::EntryAlreadyExists);
    // The capture starts after the successful call, so the count of 2 covers only the two rejected
    // values. Those leave the output code unchanged.
    LogCapture log;
    EXPECT_FALSE(LdapResultCode::fromInt(9, &code));
    EXPECT_FALSE(LdapResultCode::fromInt(81, &code));
    EXPECT_EQ(code, LdapResultCode::EntryAlreadyExists);
    EXPECT_EQ(log.count(QStringLiteral("Unexpected value:")), 2);
}

} // namespace
} // namespace ldap_impl
