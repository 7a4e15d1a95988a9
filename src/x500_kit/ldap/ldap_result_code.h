/*
 * Defines the LDAP result codes as one X-macro list and a small value class that wraps them. The
 * list is expanded in three places from one source: into the enumerators of Value here, and into
 * the number-to-code and code-to-name switches of the implementation. All three therefore stay in
 * step. The protocol numbers have gaps (9, 15, 22 to 31 and others are absent), and fromInt
 * rejects those numbers.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The resultCode values of an LDAPResult, with the protocol's numbers. The
// one list below gives the enumerators, their names and the accepted numbers.
#define KESTRO_LDAP_RESULT_CODE_LIST(X)                                                                                \
    X(Success, 0)                                                                                                      \
    X(OperationsError, 1)                                                                                              \
    X(ProtocolError, 2)                                                                                                \
    X(TimeLimitExceeded, 3)                                                                                            \
    X(SizeLimitExceeded, 4)                                                                                            \
    X(CompareFalse, 5)                                                                                                 \
    X(CompareTrue, 6)                                                                                                  \
    X(AuthMethodNotSupported, 7)                                                                                       \
    X(StrongerAuthRequired, 8)                                                                                         \
    X(Referral, 10)                                                                                                    \
    X(AdminLimitExceeded, 11)                                                                                          \
    X(UnavailableCriticalExtension, 12)                                                                                \
    X(ConfidentialityRequired, 13)                                                                                     \
    X(SaslBindInProgress, 14)                                                                                          \
    X(NoSuchAttribute, 16)                                                                                             \
    X(UndefinedAttributeType, 17)                                                                                      \
    X(InappropriateMatching, 18)                                                                                       \
    X(ConstraintViolation, 19)                                                                                         \
    X(AttributeOrValueExists, 20)                                                                                      \
    X(InvalidAttributeSyntax, 21)                                                                                      \
    X(NoSuchObject, 32)                                                                                                \
    X(AliasProblem, 33)                                                                                                \
    X(InvalidDNSyntax, 34)                                                                                             \
    X(AliasDereferencingProblem, 36)                                                                                   \
    X(InappropriateAuthentication, 48)                                                                                 \
    X(InvalidCredentials, 49)                                                                                          \
    X(InsufficientAccessRights, 50)                                                                                    \
    X(Busy, 51)                                                                                                        \
    X(Unavailable, 52)                                                                                                 \
    X(UnwillingToPerform, 53)                                                                                          \
    X(LoopDetect, 54)                                                                                                  \
    X(NamingViolation, 64)                                                                                             \
    X(ObjectClassViolation, 65)                                                                                        \
    X(NotAllowedOnNonLeaf, 66)                                                                                         \
    X(NotAllowedOnRDN, 67)                                                                                             \
    X(EntryAlreadyExists, 68)                                                                                          \
    X(ObjectClassModsProhibited, 69)                                                                                   \
    X(AffectsMultipleDSAs, 71)                                                                                         \
    X(Other, 80)

// A value type over Value. Copies are cheap and comparison is by the stored enumerator. The
// default is Other (80), the same code that a null LdapResult carries.
class LdapResultCode
{
public:
// Each X(name, number) becomes "name = number,". The trailing comma after the last enumerator is
// legal in an enum.
#define KESTRO_LDAP_RESULT_CODE_ENUMERATOR(name, number) name = number,
    // quint8 holds every listed number, the largest being 80. A code above 255 could not be added
    // without widening this type.
    enum Value : quint8 { KESTRO_LDAP_RESULT_CODE_LIST(KESTRO_LDAP_RESULT_CODE_ENUMERATOR) };
#undef KESTRO_LDAP_RESULT_CODE_ENUMERATOR

    // Defaulted, so m_value keeps its initializer, Other.
    constexpr LdapResultCode() = default;
    // Not explicit, so an enumerator converts implicitly wherever an LdapResultCode is wanted, as
    // in code == LdapResultCode::Success.
    constexpr LdapResultCode(Value value) : m_value(value) {}

    // Sets *code and returns true for a number of the list; any other number
    // logs "Unexpected value:" at critical level, leaves *code unchanged and
    // returns false.
    static bool fromInt(int intValue, LdapResultCode *code);

    // value() suits a switch over Value.
    constexpr Value value() const { return m_value; }
    // Promotes the quint8 to int, so CompareTrue gives the number 6 when printed, not a character.
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a stored number outside the list logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;
    // "InvalidCredentials (49)".
    QString toString() const;

    // m_value is the whole state, so the defaulted comparison compares only that.
    friend constexpr bool operator==(LdapResultCode a, LdapResultCode b) = default;

private:
    // Other is the default here and in a null LdapResult. A code of Other alone therefore does not
    // tell a real Other result from a missing one; check the result's isNull().
    Value m_value = Other;
};
