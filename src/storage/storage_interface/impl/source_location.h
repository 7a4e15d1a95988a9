#pragma once

// The place of a call, taken as a default argument. std::source_location where
// the standard library has it; clang 14 over libstdc++ 12 lacks it, and there
// the compiler's builtins give the same facts (the function's name without its
// signature), so that fuzz builds with clang link the storage too.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace storage_impl {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation
{
public:
    static constexpr SourceLocation current(const char *fileName = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            const char *functionName = __builtin_FUNCTION()) noexcept
    {
        SourceLocation location;
        location.m_fileName = fileName;
        location.m_line = line;
        location.m_functionName = functionName;
        return location;
    }

    constexpr const char *file_name() const noexcept { return m_fileName; }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr const char *function_name() const noexcept { return m_functionName; }

private:
    const char *m_fileName = "";
    unsigned m_line = 0;
    const char *m_functionName = "";
};
#endif

} // namespace storage_impl
