// Texts for the terminal: help filled to its width, control characters shown, quoted texts,
// the tables written, and the message of a device that cannot be opened.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zuzazo {

// The columns that a UTF-8 text takes on a terminal: one per character.
std::size_t Columns(std::string_view utf8);

// The widest line of help, in columns: a terminal of 80 shows every line whole.
constexpr std::size_t kHelpWidth = 80;

// Help text filled to kHelpWidth columns. A paragraph (lines of one indent; an option or
// status line "  TERM  description" with the lines indented to its description) that has a
// line wider than that is filled anew, continuing at its indent; a usage line ("usage: ",
// "Aufruf: " or "usage : " and "zuzazo COMMAND ...") continues after "zuzazo COMMAND ".
// Paragraphs that fit are left as they are.
std::string FitHelp(const std::string& text);

// "cannot open DEVICE: " (in the language that the run speaks) and the system's text for the
// OS error that OpenSerialDevice left.
std::string PortOpenFailure(const std::string& device, int osError);


// A text for the terminal: control characters (C0, DEL and C1) shown as \xNN, so that bytes
// from the logger's memory or a settings store cannot drive the terminal.
std::string Printable(const std::string& utf8);

// A stored text in double quotes as C writes it, so that no two texts look alike: a tab as \t,
// a line feed as \n, a carriage return as \r, a backslash as \\, a quote as \", every other
// control character as \xNN. A separator of one tab reads "\t", a backslash and a t "\\t".
std::string Quoted(const std::string& utf8);

// Prints the tables that a job wrote, one a line.
void ListTablesWritten(const std::vector<std::string>& tables, std::ostream& out);

}  // namespace zuzazo
