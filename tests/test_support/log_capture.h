#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtMessageHandler>

// Captures the messages logged through Qt's message handler while it lives,
// and restores the previous handler when destroyed. Not for use across threads
// that outlive it.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    QStringList messages() const;
    // True when some captured message contains the text.
    bool contains(const QString &text) const;
    // Number of captured messages that contain the text.
    int count(const QString &text) const;
    // True when some message of the given type contains the text.
    bool contains(QtMsgType type, const QString &text) const;
    void clear();

private:
    QtMessageHandler m_previous = nullptr;
};
