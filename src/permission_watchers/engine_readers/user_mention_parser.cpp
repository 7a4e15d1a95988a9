#include "permission_watchers/engine_readers/user_mention_parser.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace user_mention_parser_detail {

// Group 1: the run of "@"; group 2: the user id in ASCII digits. A match
// starts only where a run of "@" starts: the matches are the same as without
// the look-behind (one inside a run would fail like the one at its start),
// but a long run of "@" costs linear time instead of quadratic.
const QRegularExpression &mentionMark()
{
    static const QRegularExpression expression(QStringLiteral("(?<!@)(@+)user#(\\d+)"));
    return expression;
}

QString unescapedAtSigns(QStringView text)
{
    return text.toString().replace(QLatin1String("@@"), QLatin1String("@"));
}

} // namespace user_mention_parser_detail

UserMentionParser::UserMentionParser(Engine *engine)
    : m_engine(engine)
{
}

QString UserMentionParser::parse(const QString &text, QList<int> *mentionPositions,
                                 QList<qint64> *mentionedUserIds) const
{
    using user_mention_parser_detail::unescapedAtSigns;

    QString result;
    qsizetype copyPosition = 0;
    QRegularExpressionMatchIterator matches = user_mention_parser_detail::mentionMark().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedLength(1) % 2 == 0) {
            continue;
        }
        bool isNumber = false;
        const qint64 userId = match.capturedView(2).toLongLong(&isNumber);
        if (!isNumber) {
            continue;
        }
        result += unescapedAtSigns(QStringView(text).mid(copyPosition, match.capturedEnd(1) - copyPosition));
        const User user = m_engine->userEngine()->findUserByUserId(userId);
        if (user.isNull()) {
            result += QLatin1String("unknown");
            result += match.capturedView(2);
        } else {
            if (mentionPositions) {
                mentionPositions->append(int(result.size()));
            }
            if (mentionedUserIds) {
                mentionedUserIds->append(userId);
            }
            result += user.userName();
        }
        copyPosition = match.capturedEnd(0);
    }
    result += unescapedAtSigns(QStringView(text).mid(copyPosition));
    if (mentionedUserIds) {
        std::sort(mentionedUserIds->begin(), mentionedUserIds->end());
        mentionedUserIds->erase(std::unique(mentionedUserIds->begin(), mentionedUserIds->end()),
                                mentionedUserIds->end());
    }
    return result;
}
