#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// One frame of a walked call stack.
struct StackFrame
{
    // The program counter of the frame.
    quint64 address = 0;
    // The demangled symbol name at the address, or empty.
    QString function;
    // The file name of the module (executable or shared library) that holds
    // the address, or empty.
    QString module;
    // The source file of the address, or empty.
    QString file;
    // The source line, 0 when unknown.
    qint32 line = 0;
    qint32 reserved = 0;

    // "module - function, line: N"; the address as "0x%08x()" or "0x%016x()"
    // when the function is unknown. Parts that are unknown are left out; the
    // file name itself is not printed.
    QString toText() const;
};
