/*
 * Splits a file dialog filter on '|' and pairs the parts as description and mask.
 */
#include "platform/dialogs.h"

namespace velumbra {

std::vector<FilterPair> ParseFilter(const std::string& filter)
{
  std::vector<std::string> parts;
  std::string current;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  std::vector<FilterPair> pairs;
  // An odd last part is dropped: "IMG|*.img|LAN" gives one pair, and an empty string gives none.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.push_back({parts[i], parts[i + 1]});
  return pairs;
}

}  // namespace velumbra
