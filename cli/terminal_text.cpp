// Texts for the terminal: help filled to its width, control characters shown, quoted texts,
// the tables written, and the message of a device that cannot be opened.
#include "terminal_text.h"

#include <algorithm>
#include <string_view>

#include "cli_texts.h"
#include "say.h"
#include "uGlobal.h"

namespace zuzazo {

std::string PortOpenFailure(const std::string& device, int osError) {
  return Say(cli_words::kCannotOpen,
             {device, uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::InOutCodeFromOs(osError)).what())});
}

std::string Printable(const std::string& utf8) {
  std::string shown;
  const auto append = [&shown](std::string_view piece) { shown += piece; };
  uGlobal::SplitControls(utf8, append, append);
  return shown;
}

std::size_t Columns(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {

std::size_t Indent(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

// The head of a usage line in the three languages of the run, "usage: zuzazo read ...", or
// none.
std::size_t UsageHead(std::string_view text) {
  for (const std::string_view head : {"usage: ", "Aufruf: ", "usage : "}) {
    if (text.rfind(head, 0) == 0) return head.size();
  }
  return 0;
}

// Where the text of a help line begins after its head: after "zuzazo COMMAND " on a usage
// line, at the description of "  TERM  description", else at its indent.
std::size_t TextColumn(std::string_view line) {
  const std::size_t indent = Indent(line);
  std::string_view rest = line.substr(indent);
  rest.remove_prefix(UsageHead(rest));
  if (rest.rfind("zuzazo ", 0) == 0) {
    const std::size_t command = rest.find(' ', 7);
    return command == std::string_view::npos ? line.size() : line.size() - rest.size() + command + 1;
  }
  if (indent == 0) return 0;
  const std::size_t gap = line.find("  ", indent);
  if (gap == std::string_view::npos) return indent;
  const std::size_t text = line.find_first_not_of(' ', gap);
  return text == std::string_view::npos ? indent : text;
}

}  // namespace

std::string FitHelp(const std::string& text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  std::string fitted;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string_view head = lines[i];
    const std::size_t column = TextColumn(head);
    const std::string_view headText = head.substr(Indent(head));
    const bool usage = UsageHead(headText) > 0 || headText.rfind("zuzazo ", 0) == 0;
    // A paragraph: its head and the lines that go on at its text's column.
    std::size_t end = i + 1;
    while (!usage && !head.empty() && end < lines.size() && !lines[end].empty() && Indent(lines[end]) == column &&
           TextColumn(lines[end]) == column) {
      ++end;
    }
    const bool fits = std::all_of(lines.begin() + i, lines.begin() + end,
                                  [](std::string_view line) { return Columns(line) <= kHelpWidth; });
    if (fits || column >= kHelpWidth / 2) {
      for (std::size_t k = i; k < end; ++k) fitted.append(lines[k]).append("\n");
    } else {
      std::string line(head.substr(0, column));
      bool empty = true;
      for (std::size_t k = i; k < end; ++k) {
        std::string_view words = lines[k].substr(std::min(column, lines[k].size()));
        while (!words.empty()) {
          const std::size_t start = words.find_first_not_of(' ');
          if (start == std::string_view::npos) break;
          words.remove_prefix(start);
          // "[--baud B]" stays on one line.
          std::size_t stop = 0;
          for (int depth = 0; stop < words.size() && (depth > 0 || words[stop] != ' '); ++stop) {
            if (words[stop] == '[') ++depth;
            if (words[stop] == ']' && depth > 0) --depth;
          }
          // A French " :" or " ;" stays on the line of the word before it.
          const bool mark = stop + 1 < words.size() && words[stop] == ' ' &&
                            std::string_view(":;!?").find(words[stop + 1]) != std::string_view::npos;
          if (mark && (stop + 2 == words.size() || words[stop + 2] == ' ')) stop += 2;
          const std::string_view word = words.substr(0, stop);
          words.remove_prefix(stop);
          const bool wide = Columns(line) + (empty ? 0 : 1) + Columns(word) > kHelpWidth;
          // A term too long to share its line with the first word keeps its line alone.
          const bool term = empty && line.find_first_not_of(' ') != std::string::npos;
          if (wide && (!empty || term)) {
            fitted.append(line.substr(0, line.find_last_not_of(' ') + 1)).append("\n");
            line.assign(column, ' ');
            empty = true;
          }
          if (!empty) line += ' ';
          line.append(word);
          empty = false;
        }
      }
      fitted.append(line).append("\n");
    }
    i = end;
  }
  // The text's own end: without a final line feed it gets none.
  if (!text.empty() && text.back() != '\n' && !fitted.empty()) fitted.pop_back();
  if (text.empty()) fitted.clear();
  return fitted;
}

std::string Quoted(const std::string& utf8) {
  std::string shown = "\"";
  uGlobal::SplitControls(
      utf8,
      [&shown](std::string_view text) {
        for (const char c : text) {
          if (c == '\\' || c == '"') shown += '\\';
          shown += c;
        }
      },
      [&shown](std::string_view control) {
        if (control == "\\x09") shown += "\\t";
        else if (control == "\\x0A") shown += "\\n";
        else if (control == "\\x0D") shown += "\\r";
        else shown += control;
      });
  return shown + '"';
}

void ListTablesWritten(const std::vector<std::string>& tables, std::ostream& out) {
  for (const std::string& table : tables) out << table << '\n';
}

}  // namespace zuzazo
