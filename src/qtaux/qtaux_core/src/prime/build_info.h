#pragma once

#include <QtCore/QString>

// The server's own version text, as given to the build.
QString kestroVersionString();
