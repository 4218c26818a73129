// A dialog box template built in memory (DLGTEMPLATEEX), so a dialog needs no resource file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Builds the bytes that DialogBoxIndirectParamW takes: the dialog, then its controls in tab
// order. Coordinates are dialog units, so the dialog scales with its font and the screen's
// DPI. Texts are UTF-8.
class DialogTemplate {
 public:
  // The dialog itself: style (DS_SETFONT is added), caption, size, and its font in points.
  DialogTemplate(DWORD style, const std::string& caption, short width, short height, const wchar_t* fontFace,
                 WORD fontPoints);

  // Predefined window classes of the dialog manager.
  enum class Kind : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kComboBox = 0x0085 };

  // Adds a control; WS_CHILD | WS_VISIBLE are added to style.
  void Add(Kind kind, WORD id, DWORD style, short x, short y, short width, short height,
           const std::string& text = std::string(), DWORD exStyle = 0);

  // The template, valid while this object lives and no control is added.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d);
  void Text(const std::string& utf8);  // a NUL-ended UTF-16 text
  void AlignToDword();

  std::vector<WORD> words_;
  std::size_t countAt_;  // index of the dialog's control count
};
