#pragma once
// Where an expression stands in the source (file, line, function), taken as
// a default argument, so that it names the caller's place:
//
//     void Log(const QString& aText, TSourceLocation aWhere = TSourceLocation::current());
//
// It is std::source_location where the standard library offers it to the
// compiler at hand. Clang 14 with GCC 12's library (the test build) has no
// std::source_location; there the compilers' builtins give the same three
// values (the function by its plain name, "operator()" for a lambda) and
// the column reads 0.
#include <cstdint>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#if defined(__cpp_lib_source_location)
using TSourceLocation = std::source_location;
#else
class TSourceLocation
{
public:
    static constexpr TSourceLocation current(const char* aFile = __builtin_FILE(),
                                             const char* aFunction = __builtin_FUNCTION(),
                                             std::uint_least32_t aLine = __builtin_LINE()) noexcept
    {
        TSourceLocation where;
        where.FFile = aFile;
        where.FFunction = aFunction;
        where.FLine = aLine;
        return where;
    }

    constexpr const char* file_name() const noexcept { return FFile; }
    constexpr const char* function_name() const noexcept { return FFunction; }
    constexpr std::uint_least32_t line() const noexcept { return FLine; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }

private:
    const char* FFile = "";
    const char* FFunction = "";
    std::uint_least32_t FLine = 0;
};
#endif
