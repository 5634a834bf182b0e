#pragma once
// The byte forms of a report: each line followed by CR LF, nothing else (no byte-order mark,
// no extra line), in one of the two encodings reports are written in. Which one applies is
// the front end's choice: the desktop writes its system's encoding, the web page the
// Windows build's bytes.
#include <string>
#include <string_view>

#include "report/report.h"

namespace sveltara {

// UTF-8, as the lines are (the desktop on Linux).
std::string ReportBytesUtf8(const ReportLines& lines);

// Code page 1252 (Western European Windows), one byte a character. A character the code page
// lacks becomes "?", one for each UTF-16 unit it takes (two for one beyond U+FFFF), and so
// does each byte of UTF-8 that is not part of a well-formed character.
std::string ReportBytesCp1252(const ReportLines& lines);

// The charset that names ReportBytesCp1252's bytes in a media type.
inline constexpr std::string_view kCp1252Charset = "windows-1252";

}  // namespace sveltara
