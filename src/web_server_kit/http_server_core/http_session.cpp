/*
 * Creates sessions with a random id and their creation time, and announces each destruction.
 */
#include "web_server_kit/http_server_core/http_session.h"

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>

HttpSession::HttpSession(QObject *parent)
    : QObject(parent)
    , m_lastAccessTime(QDateTime::currentMSecsSinceEpoch())
{
    QByteArray bytes(20, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->generate() & 0xff);
    m_id = QString::fromLatin1(bytes.toHex());
}

HttpSession::~HttpSession()
{
    // Sent while id() still holds, so a pool can find the entry.
    emit isAboutToBeDestroyed(this);
}
