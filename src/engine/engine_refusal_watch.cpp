#include "engine/engine_refusal_watch.h"

#include "engine/impl/engine_operation_scope.h"

namespace {

thread_local EngineRefusalWatch *innermostWatch = nullptr;

} // namespace

EngineRefusalWatch::EngineRefusalWatch()
    : m_outer(innermostWatch)
    , m_deliveryDepth(engine_impl::EngineOperationScope::deliveryDepth())
{
    innermostWatch = this;
}

EngineRefusalWatch::~EngineRefusalWatch()
{
    innermostWatch = m_outer;
}

void EngineRefusalWatch::hear(const QString &text)
{
    const int deliveryDepth = engine_impl::EngineOperationScope::deliveryDepth();
    for (EngineRefusalWatch *watch = innermostWatch; watch; watch = watch->m_outer) {
        // A refusal inside a listener is the listener's, whose watch (if it
        // has one) began at that depth.
        if (watch->m_deliveryDepth == deliveryDepth && watch->m_text.isEmpty()) {
            watch->m_text = text.isEmpty() ? QStringLiteral("The operation was refused.") : text;
        }
    }
}
