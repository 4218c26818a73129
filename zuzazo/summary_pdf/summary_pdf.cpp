// The summary as a PDF, drawn with libharu: each page of the summary on one A4 page, its texts
// as text (so a reader finds and copies them), its charts as lines.
#include "summary_pdf.h"

#include "dump_archive.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace uZRControl {

namespace {

// Turns a Summary into PDF bytes and writes them to a file. A Document first looks through the
// texts to choose between Helvetica in code page 1252 and a system TrueType font in UTF-8, then
// draws page by page, handing a falling y from block to block until the footer's zone stops it.
// libharu reports errors through a callback that only records them, so drawing runs on and the
// record is judged once, after the last page. Font, colour, line width and dash stay set on the
// current page, so each drawing step sets what it needs.
constexpr float kPageWidth = 595.276f;   // A4 in points
constexpr float kPageHeight = 841.89f;
constexpr float kMargin = 34.0f;         // 12 mm
constexpr float kWidth = kPageWidth - 2 * kMargin;
// Comes to 60 points above the sheet's lower edge, as PDF coordinates grow upwards from the bottom
// left corner. Wrapped and Table stop their lines and rows against it.
constexpr float kFooterTop = kMargin + 26.0f;  // nothing of the body below it
constexpr float kChartHeight = 204.0f;   // 72 mm, as the printed page has it

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// Takes seven characters, skips the first and reads three hex pairs: "#FF8000" gives 255, 128, 0
// and so 1.0, 0.502, 0. Another length or an unreadable pair gives black, the default of Rgb.
Rgb ColourOf(const std::string& hex) {
  unsigned r = 0, g = 0, b = 0;
  if (hex.size() != 7 || std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return {};
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

// The first error libharu reports; the drawing goes on and the document is thrown away.
struct Failure {
  // HPDF_OK here means that nothing has failed yet; OnError and Bytes both test for it.
  HPDF_STATUS error = HPDF_OK;
  HPDF_STATUS detail = 0;
};

// Called from inside libharu's C code, so it notes the error and returns instead of throwing.
// Later errors are often mere consequences of the first, so they do not overwrite it.
void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* failure = static_cast<Failure*>(data);
  if (failure->error == HPDF_OK) {
    failure->error = error;
    failure->detail = detail;
  }
}

// A text from outside with its control characters shown as \xNN, as the page shows them.
std::string Printable(const std::string& utf8) {
  std::string out;
  uGlobal::SplitControls(
      utf8, [&out](std::string_view text) { out += text; }, [&out](std::string_view control) { out += control; });
  return out;
}

class Document {
 public:
  explicit Document(const Summary& summary) : summary_(summary) {
    // libharu keeps the address of failure_ for the life of the document, which is one reason why
    // a Document must not be copied.
    pdf_ = HPDF_New(OnError, &failure_);
    if (pdf_ == nullptr) throw std::bad_alloc();
    HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
    bool beyond = false;
    // One text with a character beyond the code page switches the whole document to the TrueType
    // fonts; without one, the system's fonts are not even looked for.
    ForEachText([&beyond](const std::string& text) { beyond = beyond || !uGlobal::FitsCp1252(text); });
    const FontFiles files = beyond ? SystemFontFiles() : FontFiles{};
    if (!files.regular.empty()) {
      // libharu knows the encoder name "UTF-8" only after this call, so it precedes the encoder
      // and both HPDF_GetFont calls. HPDF_TRUE below embeds the fonts, so that a reader needs no
      // copy of them.
      HPDF_UseUTFEncodings(pdf_);
      HPDF_SetCurrentEncoder(pdf_, "UTF-8");
      const char* regular = HPDF_LoadTTFontFromFile(pdf_, files.regular.c_str(), HPDF_TRUE);
      // SystemFontFiles names the regular file twice when there is no bold one; the font already
      // loaded then serves for both.
      const char* bold = files.bold == files.regular ? regular : HPDF_LoadTTFontFromFile(pdf_, files.bold.c_str(), HPDF_TRUE);
      if (regular != nullptr && bold != nullptr) {
        regular_ = HPDF_GetFont(pdf_, regular, "UTF-8");
        bold_ = HPDF_GetFont(pdf_, bold, "UTF-8");
        // Set only when both fonts are there, because Encoded makes one kind of bytes for the two.
        // It must be settled before the first call of Encoded below.
        utf8_ = regular_ != nullptr && bold_ != nullptr;
      }
      // A font that cannot be read leaves the code page's fonts.
      if (!utf8_) failure_ = {};
    }
    if (!utf8_) {
      regular_ = HPDF_GetFont(pdf_, "Helvetica", "WinAnsiEncoding");
      bold_ = HPDF_GetFont(pdf_, "Helvetica-Bold", "WinAnsiEncoding");
    }
    const std::string title = Encoded(summary.title);
    HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, "Vazorevuviz OV");
    HPDF_SetInfoAttr(pdf_, HPDF_INFO_PRODUCER, "Vazorevuviz OV (libharu)");
    if (!utf8_) HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, title.c_str());
  }
  // Frees the pages and fonts along with the document; page_, regular_ and bold_ only point into
  // it.
  ~Document() { HPDF_Free(pdf_); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Appends the pages to the document as it goes, so it is meant for one call per Document: a
  // second would add every page again. The stream is written only if the drawing reported no
  // error, and memory failure passes on as bad_alloc, apart from libharu's other errors.
  std::string Bytes() {
    for (const SummaryPage& page : summary_.pages) Page(page);
    if (failure_.error == HPDF_OK) HPDF_SaveToStream(pdf_);
    if (failure_.error == HPDF_FAILD_TO_ALLOC_MEM) throw std::bad_alloc();
    if (failure_.error != HPDF_OK) {
      char text[96];
      std::snprintf(text, sizeof text, "PDF: Fehler 0x%04X (%u) der Bibliothek libharu", static_cast<unsigned>(failure_.error),
                    static_cast<unsigned>(failure_.detail));
      throw uGlobal::Error(text);
    }
    std::string bytes(HPDF_GetStreamSize(pdf_), '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes read, to which the
    // string is then cut.
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(pdf_);
    HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return bytes;
  }

 private:
  // Feeds the choice of font in the constructor. A text that is drawn but not passed on here has
  // no say in it, and its characters beyond the code page may come out as "?".
  void ForEachText(const std::function<void(const std::string&)>& f) const {
    f(summary_.title);
    for (const SummaryPage& p : summary_.pages) {
      f(p.title);
      f(p.heading);
      f(p.footer);
      f(p.pageText);
      for (const auto& [name, value] : p.facts) {
        f(name);
        f(value);
      }
      for (const std::string& note : p.notes) f(note);
      f(p.tableNote);
      f(p.limitsNote);
      if (p.chart) {
        for (const auto& s : p.chart->series) f(s.name);
      for (const auto& l : p.chart->levels) f(l.text);
        for (const auto& t : p.chart->time) f(t.text);
      }
      for (const auto& [caption, table] : p.tables) {
        f(caption);
        for (const std::string& h : table.head) f(h);
        for (const auto& row : table.rows) for (const std::string& cell : row) f(cell);
      }
    }
  }

  // Gives the bytes that the chosen fonts expect. Width and Fitting take this form, while Text and
  // Wrapped take UTF-8 and encode it themselves; encoding twice would spoil an umlaut, whose
  // single code page byte is not valid UTF-8.
  std::string Encoded(const std::string& utf8) const {
    const std::string shown = Printable(utf8);
    return utf8_ ? shown : uGlobal::Utf8ToCp1252(shown);
  }

  float Width(const std::string& encoded, HPDF_Font font, float size) const {
    // libharu measures with the page's current font, so the font is set first, and it stays set
    // afterwards. A page must therefore exist before anything is measured.
    HPDF_Page_SetFontAndSize(page_, font, size);
    return HPDF_Page_TextWidth(page_, encoded.c_str());
  }

  // The part of encoded that fits into width; with wrap, up to the last blank that does.
  std::size_t Fitting(const std::string& encoded, HPDF_Font font, float size, float width, bool wrap) const {
    HPDF_REAL real = 0;
    // Counts bytes, not characters, so in UTF-8 the callers step back to the start of a character
    // before they cut.
    const HPDF_UINT n = HPDF_Font_MeasureText(font, reinterpret_cast<const HPDF_BYTE*>(encoded.c_str()),
                                              static_cast<HPDF_UINT>(encoded.size()), width, size, 0, 0, wrap, &real);
    return n;
  }

  // One line of text at x, y (its baseline), cut with "…" to width.
  void Text(float x, float y, const std::string& utf8, HPDF_Font font, float size, float width, Rgb colour = {},
            bool right = false) {
    std::string encoded = Encoded(utf8);
    if (Width(encoded, font, size) > width) {
      const std::string ellipsis = utf8_ ? "…" : uGlobal::Utf8ToCp1252("…");
      // The ellipsis takes its room out of width. Where it alone is wider, room is 0 and only the
      // ellipsis remains.
      const float room = std::max(0.0f, width - Width(ellipsis, font, size));
      std::size_t n = Fitting(encoded, font, size, room, false);
      // Never half a UTF-8 character.
      while (utf8_ && n > 0 && n < encoded.size() && (static_cast<unsigned char>(encoded[n]) & 0xC0) == 0x80) --n;
      encoded = encoded.substr(0, n) + ellipsis;
    }
    // Measured after the cut, so the shortened text ends at the right edge too: 20 points of text
    // in a width of 37 move x by 17.
    if (right) x += width - Width(encoded, font, size);
    HPDF_Page_SetRGBFill(page_, colour.r, colour.g, colour.b);
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, font, size);
    HPDF_Page_TextOut(page_, x, y, encoded.c_str());
    HPDF_Page_EndText(page_);
  }

  // Text over as many lines as it needs within width; returns the y below it.
  float Wrapped(float x, float y, const std::string& utf8, HPDF_Font font, float size, float width, Rgb colour = {}) {
    std::string rest = Encoded(utf8);
    // Here y is the top edge of the next line, not a baseline as in Text. At size 9 a line takes
    // 11.7 points.
    const float line = size * 1.3f;
    // Text that would reach the footer's zone is dropped without a mark.
    while (!rest.empty() && y - line > kFooterTop) {
      std::size_t n = Fitting(rest, font, size, width, true);
      // A word longer than the line has no blank to break at, so it is cut between characters,
      // with at least one byte taken so that the loop moves on.
      if (n == 0) n = std::max<std::size_t>(1, Fitting(rest, font, size, width, false));
      while (utf8_ && n > 0 && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
      // Stepping back over a UTF-8 character can end at 0 when not even one character fits. Taking
      // all the rest then ends the loop, which would otherwise never finish.
      if (n == 0) n = rest.size();
      std::string piece = rest.substr(0, n);
      rest.erase(0, n);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      y -= line;
      HPDF_Page_SetRGBFill(page_, colour.r, colour.g, colour.b);
      HPDF_Page_BeginText(page_);
      HPDF_Page_SetFontAndSize(page_, font, size);
      // As y has already moved down, y + line - size is the old top less the type size: from 800
      // at size 9, y is 788.3 and the baseline 791, with 2.7 points below it for descenders.
      HPDF_Page_TextOut(page_, x, y + line - size, piece.c_str());
      HPDF_Page_EndText(page_);
    }
    return y;
  }

  // Leaves its colour and width on the page, so a stroke that follows must set its own.
  void Rule(float x0, float y0, float x1, float y1, Rgb colour, float width) {
    HPDF_Page_SetRGBStroke(page_, colour.r, colour.g, colour.b);
    HPDF_Page_SetLineWidth(page_, width);
    HPDF_Page_MoveTo(page_, x0, y0);
    HPDF_Page_LineTo(page_, x1, y1);
    HPDF_Page_Stroke(page_);
  }

  // Sets page_ before anything else, since all measuring and drawing goes through it. Each block
  // takes the y that the one above returned.
  void Page(const SummaryPage& page) {
    page_ = HPDF_AddPage(pdf_);
    HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    float y = kPageHeight - kMargin;
    y = Wrapped(kMargin, y, page.title, bold_, 13, kWidth) - 3;
    if (!page.heading.empty()) y = Wrapped(kMargin, y, page.heading, bold_, 10.5f, kWidth) - 3;
    if (!page.facts.empty()) {
      float names = 0;
      // The widest name sets one column for all, so that the values start at the same x. It is
      // measured in the font and size that the names are drawn in, so none is cut.
      for (const auto& fact : page.facts) names = std::max(names, Width(Encoded(fact.first), bold_, 9));
      for (const auto& [name, value] : page.facts) {
        Text(kMargin, y - 9, name, bold_, 9, names);
        // The value may take several lines and so decides where the next fact starts. Its first
        // baseline is y - 9, level with the name.
        y = Wrapped(kMargin + names + 12, y, value, regular_, 9, kWidth - names - 12);
      }
      y -= 4;
    }
    for (const std::string& note : page.notes) {
      y = Wrapped(kMargin, y, note, regular_, 9, kWidth, page.problem ? Rgb{0.63f, 0, 0} : Rgb{}) - 2;
    }
    const bool many = page.kind == SummaryPage::kRecord &&
                      std::any_of(page.tables.begin(), page.tables.end(), [](const auto& t) { return t.second.rows.size() > 8; });
    // Many columns take a lower chart and smaller type, so that the page still holds them all.
    if (page.chart) y = Chart(*page.chart, y - 2, many ? kChartHeight * 0.62f : kChartHeight) - 4;
    for (std::size_t t = 0; t < page.tables.size(); ++t) {
      // With less than 30 points above the footer's zone, this table and those after it are left
      // out.
      if (y - 30 < kFooterTop) break;
      y = Wrapped(kMargin, y - 4, page.tables[t].first, bold_, 10, kWidth) - 2;
      y = Table(page.tables[t].second, y, many ? 7.0f : 8.0f);
      // Should limitsTable be 0, the first table gets tableNote and limitsNote is not shown.
      const std::string& note = t == 0 ? page.tableNote : static_cast<int>(t) == page.limitsTable ? page.limitsNote : std::string();
      if (!note.empty()) y = Wrapped(kMargin, y, note, regular_, 7, kWidth, {0.33f, 0.33f, 0.33f});
    }
    Footer(page);
  }

  void Footer(const SummaryPage& page) {
    // The rule lies at 54 points and the baselines at 45 and 36, below the body's limit of 60 and
    // above the margin of 34.
    const float top = kFooterTop - 6;
    Rule(kMargin, top, kMargin + kWidth, top, {0.73f, 0.73f, 0.73f}, 0.6f);
    const Rgb grey{0.33f, 0.33f, 0.33f};
    const float number = Width(Encoded(page.pageText), regular_, 7) + 2;
    Text(kMargin + kWidth - number, top - 9, page.pageText, regular_, 7, number, grey, true);
    // The identity over two lines where it needs them: the page's bottom margin holds them.
    std::string rest = Encoded(page.footer);
    float y = top - 9;
    for (int line = 0; line < 2 && !rest.empty(); ++line) {
      std::size_t n = Fitting(rest, regular_, 7, kWidth - number - 12, true);
      // The second line takes all that is left, uncut, so that no part of the identity is lost;
      // the same holds for a first line without a blank to break at.
      if (n == 0 || line == 1) n = rest.size();
      const std::string piece = rest.substr(0, n);
      rest.erase(0, n);
      HPDF_Page_SetRGBFill(page_, grey.r, grey.g, grey.b);
      HPDF_Page_BeginText(page_);
      HPDF_Page_SetFontAndSize(page_, regular_, 7);
      HPDF_Page_TextOut(page_, kMargin, y, piece.c_str());
      HPDF_Page_EndText(page_);
      y -= 9;
    }
  }

  // The legend, the plot with its scales and the time; returns the y below them.
  float Chart(const SummaryChart& chart, float y, float height) {
    // The legend flows over as many lines as it needs.
    float x = kMargin;
    y -= 10;
    for (const auto& s : chart.series) {
      const std::string name = Encoded(s.name);
      const float w = 10 + Width(name, regular_, 8) + 10;
      // The test on x keeps an entry wider than the line from leaving an empty row above it.
      if (x + w > kMargin + kWidth && x > kMargin) {
        x = kMargin;
        y -= 10;
      }
      const Rgb c = ColourOf(s.colour);
      HPDF_Page_SetRGBFill(page_, c.r, c.g, c.b);
      HPDF_Page_Rectangle(page_, x, y, 6, 6);
      HPDF_Page_Fill(page_);
      Text(x + 8, y, s.name, regular_, 8, w);
      x += w;
    }
    y -= 6;
    const float left = kMargin + 40, right = kMargin + kWidth - 40;
    // Of height, 4 points go above the plot and 24 below it for the time labels: 204 leaves a plot
    // 176 high. The legend's rows come on top of height.
    const float top = y - 4, bottom = y - height + 24;
    const float pw = right - left, ph = top - bottom;
    const auto px = [&](double at) { return static_cast<float>(left + at * pw); };
    // Positions are fractions of the plot counted from its top, while PDF's y grows upwards, hence
    // the subtraction: 0.25 of a height of 176 lies 44 points below top.
    const auto py = [&](double at) { return static_cast<float>(top - at * ph); };
    // Marked spans, the grid, the series, the frame.
    for (const auto& b : chart.marks) {
      const Rgb c = ColourOf(b.colour);
      HPDF_Page_SetRGBFill(page_, c.r, c.g, c.b);
      // Half a point is added at either side, so that a span of no length still shows as a bar 1
      // point wide.
      HPDF_Page_Rectangle(page_, px(b.from) - 0.5f, b.top ? top - 3 : bottom, std::max(1.0f, static_cast<float>((b.to - b.from) * pw) + 1), 3);
      HPDF_Page_Fill(page_);
    }
    const Rgb grid{0.88f, 0.88f, 0.88f};
    for (const auto& t : chart.left.ticks) Rule(left, py(t.at), right, py(t.at), grid, 0.4f);
    for (const auto& t : chart.time) Rule(px(t.at), bottom, px(t.at), top, grid, 0.4f);
    // Set after the grid, because Rule has left its width of 0.4 on the page.
    HPDF_Page_SetLineWidth(page_, 0.8f);
    HPDF_Page_SetLineJoin(page_, HPDF_ROUND_JOIN);
    HPDF_Page_SetLineCap(page_, HPDF_ROUND_END);
    for (const auto& s : chart.series) {
      const Rgb c = ColourOf(s.colour);
      HPDF_Page_SetRGBStroke(page_, c.r, c.g, c.b);
      for (const auto& line : s.lines) {
        if (line.empty()) continue;
        HPDF_Page_MoveTo(page_, px(line[0].first), py(line[0].second));
        // A row on its own is a dot.
        if (line.size() == 1) HPDF_Page_LineTo(page_, px(line[0].first) + 0.6f, py(line[0].second));
        for (std::size_t i = 1; i < line.size(); ++i) HPDF_Page_LineTo(page_, px(line[i].first), py(line[i].second));
        HPDF_Page_Stroke(page_);
      }
    }
    // Round ends would lengthen the dashes below into their gaps, and the setting would last for
    // the later rules of the page.
    HPDF_Page_SetLineCap(page_, HPDF_BUTT_END);
    // The limits, dashed across the plot, their values at its right end.
    for (const auto& level : chart.levels) {
      const Rgb c = ColourOf(level.colour);
      const HPDF_UINT16 dash[] = {4, 3};
      HPDF_Page_SetDash(page_, dash, 2, 0);
      Rule(left, py(level.at), right, py(level.at), c, 0.7f);
      // An empty pattern means a solid line again; without this the frame and the tables' rules
      // would be dashed too.
      HPDF_Page_SetDash(page_, nullptr, 0, 0);
      const float w = Width(Encoded(level.text), regular_, 6.5f);
      Text(right - w - 2, py(level.at) + 2, level.text, regular_, 6.5f, w + 1, c);
    }
    HPDF_Page_SetRGBStroke(page_, 0.53f, 0.53f, 0.53f);
    HPDF_Page_SetLineWidth(page_, 0.6f);
    HPDF_Page_Rectangle(page_, left, bottom, pw, ph);
    HPDF_Page_Stroke(page_);
    const auto scale = [&](const SummaryChart::Axis& axis, bool onRight) {
      const Rgb c = axis.colour.empty() ? Rgb{0.2f, 0.2f, 0.2f} : ColourOf(axis.colour);
      for (const auto& t : axis.ticks) {
        if (onRight) {
          Text(right + 3, py(t.at) - 2.5f, t.text, regular_, 7, 37, c);
        } else {
          // Right-aligned in 37 of the 40 points beside the plot, so the labels end 3 points
          // before it, as those at the right start 3 points after it.
          Text(kMargin, py(t.at) - 2.5f, t.text, regular_, 7, 37, c, true);
        }
      }
    };
    scale(chart.left, false);
    scale(chart.right, true);
    for (const auto& t : chart.time) {
      std::size_t from = 0;
      float ty = bottom - 9;
      while (from <= t.text.size()) {
        // Without a further line break find gives npos, and min turns that into the text's end.
        // For "ab\ncd", from goes 0, 3, 6 and the loop ends, as 6 exceeds the size of 5.
        const std::size_t end = std::min(t.text.find('\n', from), t.text.size());
        const std::string line = t.text.substr(from, end - from);
        const float w = Width(Encoded(line), regular_, 7);
        Text(px(t.at) - w / 2, ty, line, regular_, 7, w + 1);
        ty -= 8;
        from = end + 1;
      }
    }
    return bottom - 24;
  }

  // A table: column widths by their longest texts, shrunk to the page's width where they need
  // more; rows that the page has no room for are left out. Returns the y below it.
  float Table(const SummaryTable& table, float y, float size) {
    // The head decides the number of columns: further cells of a row are ignored, and missing ones
    // leave their place blank.
    const std::size_t columns = table.head.size();
    std::vector<float> widths(columns, 0);
    for (std::size_t j = 0; j < columns; ++j) {
      widths[j] = Width(Encoded(table.head[j]), bold_, size);
      for (const auto& row : table.rows) {
        if (j < row.size()) widths[j] = std::max(widths[j], Width(Encoded(row[j]), regular_, size));
      }
      // Row gives a text 6 of these 8 points less than the column, so neighbours stay apart.
      widths[j] += 8;
    }
    float total = 0;
    for (const float w : widths) total += w;
    if (total > kWidth) {
      // The widest columns give up room first: each is capped at a share that makes them fit.
      std::vector<float> sorted = widths;
      std::sort(sorted.begin(), sorted.end());
      float cap = sorted.back(), rest = total;
      // Widths of 300, 200 and 100 make 600; the cap falls in steps of 2 to 226, where 226 + 200 +
      // 100 = 526 fits into 527.276 and only the widest has shrunk. The loop also ends once the
      // cap is down to 20, and texts too long for their column are cut by Text.
      while (rest > kWidth && cap > 20) {
        cap -= 2;
        rest = 0;
        for (const float w : widths) rest += std::min(w, cap);
      }
      for (float& w : widths) w = std::min(w, cap);
    } else if (total < kWidth) {
      // Spread over the page's width, as the printed page does.
      for (float& w : widths) w *= kWidth / total;
    }
    const float line = size * (size < 8 ? 1.3f : 1.45f);
    const Rgb rule{0.89f, 0.89f, 0.89f};
    const auto row = [&](const std::vector<std::string>& cells, HPDF_Font font) {
      // Moves the y of Table itself, so each call draws one row further down and the rule after it
      // lies at that row's lower edge.
      y -= line;
      float x = kMargin;
      for (std::size_t j = 0; j < columns; ++j) {
        const bool numeric = j < table.numeric.size() && table.numeric[j];
        if (j < cells.size()) Text(x, y + (line - size) / 2 + 0.5f, cells[j], font, size, widths[j] - 6, {}, numeric);
        x += widths[j];
      }
    };
    row(table.head, bold_);
    Rule(kMargin, y - 0.5f, kMargin + kWidth, y - 0.5f, {0.73f, 0.73f, 0.73f}, 1);
    for (const auto& cells : table.rows) {
      if (y - line < kFooterTop) break;
      row(cells, regular_);
      Rule(kMargin, y - 0.3f, kMargin + kWidth, y - 0.3f, rule, 0.5f);
    }
    return y - 2;
  }

  // Only a reference: the Summary must outlive the Document, as it does in SummaryPdf, where the
  // Document is a temporary.
  const Summary& summary_;
  Failure failure_;
  HPDF_Doc pdf_ = nullptr;
  HPDF_Page page_ = nullptr;
  HPDF_Font regular_ = nullptr;
  HPDF_Font bold_ = nullptr;
  bool utf8_ = false;
};

}  // namespace

std::string SummaryPdf(const Summary& summary) { return Document(summary).Bytes(); }

void WriteSummaryPdf(const Summary& summary, const std::string& path, const std::string& archiveFolder,
                     const std::string& jobFolders) {
  // As the report: never over a file of the archive or of a job folder; the user's name.
  RefuseReportTarget(path, archiveFolder, jobFolders);
  // The bytes are complete before the file is opened, so a PDF that fails leaves path untouched.
  const std::string bytes = SummaryPdf(summary);
  uGlobal::WriteFileWhole(
      path, 1 << 20, true, [&bytes](uGlobal::OutputFile& out) { out.Write(bytes); }, uGlobal::OutputName::kGiven);
}

void WriteReportPdf(const ReportInput& input, const std::string& path) {
  WriteSummaryPdf(MakeSummary(input), path, input.archiveFolder, input.jobFolders);
}

std::string PdfPathBeside(const std::string& name) { return uGlobal::StripExtension(name) + ".pdf"; }

}  // namespace uZRControl
