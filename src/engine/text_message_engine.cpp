/*
 * Only hands the parent to QObject; windowReader alone has a body, which gives null unless a
 * subclass overrides it.
 */
#include "engine/text_message_engine.h"

#include "storage/storage_interface/text_message_window_reader.h"

TextMessageEngine::TextMessageEngine(QObject *parent)
    : QObject(parent)
{
}

TextMessageEngine::~TextMessageEngine() = default;

std::shared_ptr<const TextMessageWindowReader> TextMessageEngine::windowReader() const
{
    return nullptr;
}
