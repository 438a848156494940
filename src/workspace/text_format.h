#pragma once
// Small text helpers for the fixed layouts of the program's texts and files.
#include <string>

namespace velumbra {

// Characters pos..pos+count-1 of s, counted from 1; tolerates short strings
// (what lies outside s is simply missing).
std::string Copy(const std::string& s, int pos, int count);
// The decimal text of value right-aligned in width (longer texts grow).
std::string RightAligned(long long value, int width);
// A text right-aligned in width (longer texts stay whole).
std::string RightAligned(const std::string& text, int width);
// value with the given decimals (rounded as printf does), right-aligned in width.
std::string FixedDecimals(double value, int width, int decimals);
// value with leading zeros to digits places: the system's "add 1000 and drop
// the first character" (ZeroPadded(7, 3) == "007").
std::string ZeroPadded(long long value, int digits);
std::string UpperCase(const std::string& latin1);  // ASCII and German letters
std::string LowerCase(const std::string& latin1);
std::string Trim(const std::string& s);
// Degrees as "ddd°mmmss": "009°30m00s" (° is the Latin-1 byte 176); a
// negative angle gets "-" in front of its magnitude: "-087°15m00s".
std::string FormatDegrees(double angle);

}  // namespace velumbra
