#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class Engine;

// Resolves the user mentions of a text message's text: a mark "@user#<id>"
// becomes "@" and the user's name. A run of "@" before "user#" doubles as an
// escape: each "@@" stands for one literal "@", so an even run is no mention,
// and every "@@" of the text becomes "@". A mention of a user who does not
// exist becomes "@unknown" and the digits; a mark whose id is no qint64
// stays as text. Built where it is used; main thread only.
class UserMentionParser
{
public:
    explicit UserMentionParser(Engine *engine);

    // The text with its mentions resolved. For each resolved mention, the
    // position of the user name in the result (UTF-16 units, in text order)
    // is appended to mentionPositions, and the user id to mentionedUserIds,
    // which is then sorted without duplicates. Either list may be null.
    QString parse(const QString &text, QList<int> *mentionPositions = nullptr,
                  QList<qint64> *mentionedUserIds = nullptr) const;

private:
    Engine *m_engine;
};
