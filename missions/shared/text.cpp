// text.cpp -- bounded text formatting, name tests and float truncation.
#include "text.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "safeguards.h"

// Text is formatted and copied into caller-sized buffers, cut to fit and terminated, while names
// are compared by prefix and floating values are narrowed to int with clamping. The functions
// share no state, and the variadic form passes its arguments on to this one.
int FormatBufferV(char* out, std::size_t size, const char* format, std::va_list args)
{
    if (out == nullptr || size == 0) return 0;
    const int wanted = std::vsnprintf(out, size, format, args);
    if (wanted < 0) {
        out[0] = '\0';
        return 0;
    }
    // The formatter reports the length it wanted, so 30 characters for a 24-byte buffer give 23
    // here.
    return static_cast<std::size_t>(wanted) < size ? wanted : static_cast<int>(size - 1);
}

int FormatBuffer(char* out, std::size_t size, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int length = FormatBufferV(out, size, format, args);
    va_end(args);
    return length;
}

void CopyBuffer(char* out, std::size_t size, const char* text)
{
    if (out == nullptr || size == 0) return;
    std::size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < size && text[n] != '\0') {
            out[n] = text[n];
            ++n;
        }
    }
    out[n] = '\0';
}

namespace {
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool NameStartsWith(const char* name, const char* prefix, NameFrom from)
{
    if (name == nullptr || prefix == nullptr) return false;
    if (from == NameFrom::Second) {
        // Stepping past the terminator of an empty name would start the comparison outside the
        // string.
        if (name[0] == '\0') return false;
        ++name;
    }
    for (std::size_t k = 0; prefix[k] != '\0'; ++k) {
        if (name[k] == '\0' || LowerAscii(name[k]) != LowerAscii(prefix[k])) return false;
    }
    return true;
}

int TruncateToInt(float value)
{
    // NaN fails both range comparisons below and would reach the cast, where its conversion is
    // undefined.
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable; every float below it truncates into range.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

int TruncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT_MAX;
    // This bound is one lower than the float version's because a double can hold -2147483648.5,
    // which still truncates to INT_MIN.
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}
