// The report's text as a text view shows it: the control keeps Windows-1252 with CR LF
// line ends, FLTK draws UTF-8 with LF.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 with LF line ends: an edit control shows CR LF as one line break, and a CR alone
// is not drawn.
std::string DisplayText(std::string_view cp1252);

// The byte offset in the shown text of a byte offset in the Windows-1252 text; an offset
// outside the text counts as its nearer end.
int DisplayOffset(std::string_view cp1252, int nOffset);

// The other way: the byte offset in the Windows-1252 text of a byte offset in the shown
// text. A line break maps to its CR, so the offset stays before the line's end there too.
int ControlOffset(std::string_view cp1252, int nDisplayOffset);

}  // namespace platform
