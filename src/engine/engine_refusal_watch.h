#pragma once

#include <QtCore/QString>

// Hears why the engine refused the operations that its owner calls while it
// lives. An operation whose rules refuse it (a missing room, a parent message
// that is itself a comment) returns normally, stores nothing and announces
// nothing; it only logs its reason. A caller that must answer a refusal as
// one, a request handler above all, watches its call:
//
//     const EngineRefusalWatch refusals;
//     engine->textMessageEngine()->deleteTextMessage(textMessageId);
//     if (refusals.isRefused())
//         return errorResponse(refusals.text());
//
// Refusals of operations that listeners start while the call's events are
// delivered belong to those listeners and are not heard. Watches nest; each
// hears what the engine refuses while it lives. Main thread only, like the
// engine.
class EngineRefusalWatch
{
public:
    EngineRefusalWatch();
    ~EngineRefusalWatch();

    EngineRefusalWatch(const EngineRefusalWatch &) = delete;
    EngineRefusalWatch &operator=(const EngineRefusalWatch &) = delete;

    bool isRefused() const { return !m_text.isEmpty(); }
    // The reason of the first refusal heard; empty when none.
    const QString &text() const { return m_text; }

    // Called by the engine when an operation refuses; the text names the
    // reason in the engine's own words and is never empty.
    static void hear(const QString &text);

private:
    EngineRefusalWatch *m_outer;
    // How deep in event deliveries the engine was when the watch began.
    int m_deliveryDepth;
    QString m_text;
};
