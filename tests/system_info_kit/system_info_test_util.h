#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtTest/QTest>

