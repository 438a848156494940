#include "workspace/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velumbra {

std::string Copy(const std::string& s, int pos, int count)
{
  // Like Pascal's Copy: a start before the first character counts as 1.
  if (count <= 0) return {};
  const long long first = std::max(pos, 1) - 1LL;
  if (first >= static_cast<long long>(s.size())) return {};
  return s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

std::string RightAligned(long long value, int width)
{
  return RightAligned(std::to_string(value), width);
}

std::string RightAligned(const std::string& text, int width)
{
  if (width <= 0 || static_cast<std::size_t>(width) <= text.size()) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string FixedDecimals(double value, int width, int decimals)
{
  // Pascal's Str(x:width:decimals).
  width = std::max(width, 0);
  decimals = std::clamp(decimals, 0, 100);
  const int length = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%*.*f", width, decimals, value);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string ZeroPadded(long long value, int digits)
{
  if (digits <= 0) return {};
  // Adding 10^digits and dropping the first character keeps the last
  // `digits` digits. A negative value would come out garbled that way, so its
  // magnitude is padded and the sign put in front.
  const bool negative = value < 0;
  std::string text = std::to_string(value);
  if (negative) text.erase(0, 1);
  const auto wanted = static_cast<std::size_t>(digits);
  if (text.size() < wanted) text.insert(0, wanted - text.size(), '0');
  text.erase(0, text.size() - wanted);
  return negative ? "-" + text : text;
}

namespace {

// The Latin-1 umlauts: \xE4 \xF6 \xFC (small) and \xC4 \xD6 \xDC (capital); the
// sharp s \xDF has no capital form here and stays.
char UpperOf(char c)
{
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u == 0xE4 || u == 0xF6 || u == 0xFC) return static_cast<char>(u - 0x20);
  return c;
}

char LowerOf(char c)
{
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u == 0xC4 || u == 0xD6 || u == 0xDC) return static_cast<char>(u + 0x20);
  return c;
}

}  // namespace

std::string UpperCase(const std::string& latin1)
{
  std::string result = latin1;
  std::transform(result.begin(), result.end(), result.begin(), UpperOf);
  return result;
}

std::string LowerCase(const std::string& latin1)
{
  std::string result = latin1;
  std::transform(result.begin(), result.end(), result.begin(), LowerOf);
  return result;
}

std::string Trim(const std::string& s)
{
  // Blanks and control characters go, as with Pascal's Trim.
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(s.begin(), s.end(), keep);
  const auto last = std::find_if(s.rbegin(), s.rend(), keep).base();
  return first < last ? std::string(first, last) : std::string();
}

// The degree sign, Latin-1 byte 176.
constexpr char DegreeSign[] = "\xB0";

std::string FormatDegrees(double angle)
{
  // The degrees are written as characters 2..4 of the text of d + 1000, which
  // only works for d >= 0: a western longitude or southern latitude would come
  // out as nonsense ("913..." for -87). The magnitude is formatted instead and
  // the sign put in front.
  if (!std::isfinite(angle)) return std::string("000") + DegreeSign + "00m00s";
  const bool negative = angle < 0;
  // The fraction of a degree is not a quotient of whole numbers; it is
  // taken in double like the angle itself.
  const double magnitude = std::min(std::fabs(angle), 1.0e15);
  const double wholeDegrees = std::trunc(magnitude);
  const double minutesExact = (magnitude - wholeDegrees) * 60;
  const double wholeMinutes = std::trunc(minutesExact);
  const double wholeSeconds = std::trunc((minutesExact - wholeMinutes) * 60);

  const auto d = static_cast<long long>(wholeDegrees);
  const auto m = static_cast<long long>(wholeMinutes);
  const auto s = static_cast<long long>(wholeSeconds);
  std::string text = Copy(std::to_string(d + 1000), 2, 3) + DegreeSign +
                     Copy(std::to_string(m + 100), 2, 2) + "m" +
                     Copy(std::to_string(s + 100), 2, 2) + "s";
  return negative ? "-" + text : text;
}

}  // namespace velumbra
