#pragma once
// Texts inside the program are Latin-1 byte strings (the German letters are
// single bytes, as in the classroom files made on Windows). Widgets and the
// file system get them converted here, at the boundary.
#include <QString>
#include <string>

namespace velumbra {

inline QString ToQt(const std::string& latin1)
{
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string FromQt(const QString& text)
{
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// True when every character of text can be written as Latin-1.
bool IsLatin1(const QString& text);

}  // namespace velumbra
