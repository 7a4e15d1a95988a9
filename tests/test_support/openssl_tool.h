#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Runs the openssl command-line tool with the arguments (for making test keys
// and certificates) and waits up to two minutes. False when it did not start,
// failed or timed out; *error then holds the command and its output.
bool runOpenSslTool(const QStringList &arguments, QString *error);
