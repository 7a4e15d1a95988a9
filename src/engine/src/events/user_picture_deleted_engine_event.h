#pragma once

#include "engine/src/events/engine_event.h"

#include <QtCore/QtGlobal>

// A user's picture was deleted (announced also when there was none).
class UserPictureDeletedEngineEvent : public EngineEvent
{
public:
    explicit UserPictureDeletedEngineEvent(qint64 userId);
    ~UserPictureDeletedEngineEvent() override;

    qint64 userId() const { return m_userId; }

    QString toString() const override;

private:
    qint64 m_userId;
};
