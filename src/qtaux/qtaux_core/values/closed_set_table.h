#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstddef>

namespace qtaux {

// One member of a closed set: its number and its name (Latin-1).
struct ClosedSetMember
{
    int value;
    const char *name;
};

// Where a log line comes from. A helper that logs on behalf of its caller takes
// the caller's site (QTAUX_LOG_SITE), so that the line names the caller's file,
// line and function exactly as if the caller had logged it.
struct LogSite
{
    const char *file;
    int line;
    const char *function;
};

// Logs "<text> <value>" at critical level from site.
void logUnexpectedValue(const char *text, int value, const LogSite &site);

// The members of a closed set of numbers (an enumeration whose numbers are
// stored or sent), built at compile time from the set's one list. A number
// listed twice does not compile. Adding a member is one row of the list:
//
//     #define ROOM_TYPE_MEMBERS(X) X(0, Private) X(1, Public)
//     enum Value : qint8 { ROOM_TYPE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };
//     constexpr qtaux::ClosedSetTable kRoomTypes{{ROOM_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
//
// Constant: safe to use from any thread.
template<std::size_t N>
class ClosedSetTable
{
public:
    consteval ClosedSetTable(const ClosedSetMember (&members)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (members[j].value == members[i].value) {
                    throw "a closed set lists a number twice";
                }
            }
            m_members[i] = members[i];
        }
    }

    constexpr std::size_t size() const { return N; }
    constexpr const ClosedSetMember *begin() const { return m_members; }
    constexpr const ClosedSetMember *end() const { return m_members + N; }

    // The member of that number, or null.
    constexpr const ClosedSetMember *find(int value) const
    {
        for (const ClosedSetMember &member : m_members) {
            if (member.value == value) {
                return &member;
            }
        }
        return nullptr;
    }

    constexpr bool contains(int value) const { return find(value) != nullptr; }

    // Every member as a T (a class with a Value enumeration), in the order of the list.
    template<typename T>
    QList<T> valuesAs() const
    {
        QList<T> values;
        values.reserve(qsizetype(N));
        for (const ClosedSetMember &member : m_members) {
            values.append(T(static_cast<typename T::Value>(member.value)));
        }
        return values;
    }

    // value when it is a member; any other number logs "<unexpectedText> <value>"
    // at critical level from site and gives fallback.
    int fromInt(int value, int fallback, const char *unexpectedText, const LogSite &site) const
    {
        if (contains(value)) {
            return value;
        }
        logUnexpectedValue(unexpectedText, value, site);
        return fallback;
    }

    // The member's name; any other number logs "<unexpectedText> <value>" at
    // critical level from site and is named by its number in decimal.
    QString name(int value, const char *unexpectedText, const LogSite &site) const
    {
        if (const ClosedSetMember *member = find(value)) {
            return QString::fromLatin1(member->name);
        }
        logUnexpectedValue(unexpectedText, value, site);
        return QString::number(value);
    }

private:
    ClosedSetMember m_members[N]{};
};

} // namespace qtaux

// The site of the current line, as qCritical() and its kin record it.
#define QTAUX_LOG_SITE (::qtaux::LogSite{QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC})

// Row macros for a list X(value, Name): an enumerator, and a member of the table.
#define QTAUX_CLOSED_SET_ENUMERATOR(value, Name) Name = value,
#define QTAUX_CLOSED_SET_MEMBER(value, Name) ::qtaux::ClosedSetMember{value, #Name},
