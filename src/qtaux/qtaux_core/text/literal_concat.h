#pragma once

#include <array>
#include <cstddef>

namespace qtaux {

// The concatenation of string literals (or constexpr char arrays), made at
// compile time: a null-terminated char array. Held in a static constexpr
// variable, its data() lives as long as a literal does:
//
//     static constexpr auto kSelectAll = qtaux::concatLiterals("SELECT * FROM ", Kind::table);
template<std::size_t... N>
consteval auto concatLiterals(const char (&...parts)[N])
{
    std::array<char, (N + ... + 0) - sizeof...(N) + 1> text{};
    std::size_t at = 0;
    const auto append = [&](const char *part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            text[at++] = part[i];
        }
    };
    (append(parts, N), ...);
    text[at] = '\0';
    return text;
}

} // namespace qtaux
