// text.h -- bounded text formatting, the host's name tests and float-to-int truncation.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into out[0..size), always terminated, never past the end; returns the length written.
int FormatBuffer(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int FormatBufferV(char* out, std::size_t size, const char* format, std::va_list args)
    __attribute__((format(printf, 3, 0)));

// Formats into a fixed character array; the compiler checks the format against the arguments.
template <std::size_t N>
__attribute__((format(printf, 2, 3))) int FormatText(char (&out)[N], const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int length = FormatBufferV(out, N, format, args);
    va_end(args);
    return length;
}

// Copies at most N - 1 characters of text (null counts as empty) and terminates the copy.
void CopyBuffer(char* out, std::size_t size, const char* text);
template <std::size_t N>
void CopyText(char (&out)[N], const char* text)
{
    CopyBuffer(out, N, text);
}

// Where an ODF name test starts: at the race letter, or just after it.
enum class NameFrom { First = 0, Second = 1 };

// True when name, from the given character on, begins with prefix, ignoring case. A missing or
// too short name never matches.
bool NameStartsWith(const char* name, const char* prefix, NameFrom from = NameFrom::First);

// Float to int, truncating toward zero; NaN gives 0 and values beyond the int range clamp to it.
int TruncateToInt(float value);
// The same for a value worked out in double precision.
int TruncateToInt(double value);
