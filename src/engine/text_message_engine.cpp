#include "engine/text_message_engine.h"

TextMessageEngine::TextMessageEngine(QObject *parent)
    : QObject(parent)
{
}

TextMessageEngine::~TextMessageEngine() = default;
