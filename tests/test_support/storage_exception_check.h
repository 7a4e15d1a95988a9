#pragma once

#include "storage/storage_interface/storage_exception.h"

#include "qstring_printer.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

// Calls f, which must throw StorageException, and checks it: its where text is
// whereName, ":" and a line number (the line is left open), and its what text
// is what. A call that throws nothing is a test failure.
template<typename F>
void expectStorageException(F f, const QString &whereName, const QString &what)
{
    try {
        f();
        ADD_FAILURE() << "no StorageException";
    } catch (const StorageException &exception) {
        EXPECT_TRUE(exception.where().startsWith(whereName + QLatin1Char(':'))) << exception.where().toStdString();
        bool isNumber = false;
        exception.where().mid(whereName.size() + 1).toInt(&isNumber);
        EXPECT_TRUE(isNumber) << exception.where().toStdString();
        EXPECT_EQ(exception.what(), what);
    }
}
