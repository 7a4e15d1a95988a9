/*
 * Binds the shared task engine to the upload kind and declares the engineEvent signal here,
 * because Q_OBJECT signals cannot be declared in a class template.
 */
#pragma once

#include "engine/impl/attachment_task_engine_impl.h"

namespace engine_impl {

// The upload task engine over the storage.
class AttachmentUploadTaskEngineImpl : public AttachmentTaskEngineImpl<AttachmentUploadTaskEngineKind>
{
    Q_OBJECT

public:
    using AttachmentTaskEngineImpl::AttachmentTaskEngineImpl;

signals:
    void engineEvent(const EngineEvent &event);

private:
    void emitEngineEvent(const EngineEvent &event) override { emit engineEvent(event); }
};

} // namespace engine_impl
