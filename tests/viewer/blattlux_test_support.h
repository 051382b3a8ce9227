// Running the real blattlux in tmux for the tests: the command line and the rows it draws.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace viewertest {

// The shell command that starts blattlux in the current directory with these arguments
// (each passed as one word), in a UTF-8 locale.
// `environment` adds NAME=value words before the program.
std::string BlattluxCommand(const std::vector<std::string>& arguments,
                            const std::string& environment = "");

// A row of the picture as capture-pane gives it (UTF-8, trailing blanks removed). The
// frame and the ground are full blocks in the colour of their ground, which the terminal
// is sent as blanks on that ground: the same to the eye, so a "█" of the picture is a blank.
std::string Seen(const std::string& picture);
// Rows of the picture as capture-pane gives them.
std::string TitleRow(const std::string& fileNameField);  // the field is 8 characters or more
std::string KeyRow();
// A TextArea row drawn over the cyan blocks (first page, after POS1 or END), as drawn and
// as seen.
std::string AreaPicture(const std::string& text);
std::string AreaRow(const std::string& text);
// A TextArea row that scrolled in: blanks around the text.
std::string ScrolledRow(const std::string& text);
// "Zeile 1" ... "Zeile n" with CR LF, the bytes of a report file.
std::string NumberedReport(int lines);

}  // namespace viewertest
