/*
 * These are the conversions of the error type. fromInt turns the integer carried by the task's
 * finished signal back into a value, and name gives each enumerator's own spelling.
 */
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator_error.h"

#include <QtCore/QDebug>

FileHashCalculatorError FileHashCalculatorError::fromInt(int intValue)
{
    // This relies on the enumerators running without gaps from NoError (0) to UnspecifiedError
    // (7). For example, 8 or -1 fail the test and reach the critical log.
    if (intValue >= NoError && intValue <= UnspecifiedError)
        return FileHashCalculatorError(static_cast<Value>(intValue));
    qCritical() << "Unexpected intValue:" << intValue;
    return FileHashCalculatorError(UnspecifiedError);
}

QString FileHashCalculatorError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case NoSuchFileError:
        return QStringLiteral("NoSuchFileError");
    case FileReadError:
        return QStringLiteral("FileReadError");
    case FileModifiedDuringProcessingError:
        return QStringLiteral("FileModifiedDuringProcessingError");
    case FileDeletedDuringProcessingError:
        return QStringLiteral("FileDeletedDuringProcessingError");
    case RangeIsOutOfBoundsError:
        return QStringLiteral("RangeIsOutOfBoundsError");
    case InterruptedError:
        return QStringLiteral("InterruptedError");
    case UnspecifiedError:
        return QStringLiteral("UnspecifiedError");
    }
    // Reached only when m_value holds a number outside the enumeration, such as one made by a
    // cast. There is no default case, so an enumerator left out of the switch also ends here.
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
