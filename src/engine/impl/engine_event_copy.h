#pragma once

#include <memory>

class EngineEvent;

namespace engine_impl {

// A copy of the event as its own class, so that it can be delivered after the
// original has gone. Null for a type without an event class (or an event whose
// class does not match its type).
std::shared_ptr<const EngineEvent> copyEngineEvent(const EngineEvent &event);

} // namespace engine_impl
