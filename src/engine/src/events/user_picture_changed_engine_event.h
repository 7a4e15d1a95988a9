#pragma once

#include "engine/src/events/engine_event.h"

#include <QtCore/QtGlobal>

// A user's picture was stored, the first one included.
class UserPictureChangedEngineEvent : public EngineEvent
{
public:
    explicit UserPictureChangedEngineEvent(qint64 userId);
    ~UserPictureChangedEngineEvent() override;

    qint64 userId() const { return m_userId; }

    QString toString() const override;

private:
    qint64 m_userId;
};
