// The in-memory dialog template: DLGTEMPLATEEX and DLGITEMTEMPLATEEX laid out word by word.
#include "dialog_template.h"

#include "win32_text.h"

DialogTemplate::DialogTemplate(DWORD style, const std::string& caption, short width, short height,
                               const wchar_t* fontFace, WORD fontPoints) {
  Word(1);       // dlgVer
  Word(0xFFFF);  // signature: the extended template
  Dword(0);      // helpID
  Dword(0);      // exStyle
  Dword(style | DS_SETFONT);
  countAt_ = words_.size();
  Word(0);  // cDlgItems, counted by Add
  Word(0);  // x, y: DS_CENTER or the owner places it
  Word(0);
  Word(static_cast<WORD>(width));
  Word(static_cast<WORD>(height));
  Word(0);  // no menu
  Word(0);  // the dialog manager's own window class
  Text(caption);
  Word(fontPoints);
  Word(FW_NORMAL);
  Word(0);  // italic (low byte) 0, character set (high byte) ANSI_CHARSET 0
  for (const wchar_t* c = fontFace; *c; ++c) Word(static_cast<WORD>(*c));
  Word(0);
}

void DialogTemplate::Add(Kind kind, WORD id, DWORD style, short x, short y, short width, short height,
                         const std::string& text, DWORD exStyle) {
  AlignToDword();  // every item begins on a DWORD boundary
  Dword(0);        // helpID
  Dword(exStyle);
  Dword(style | WS_CHILD | WS_VISIBLE);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(width));
  Word(static_cast<WORD>(height));
  Dword(id);
  Word(0xFFFF);  // class by atom
  Word(static_cast<WORD>(kind));
  Text(text);
  Word(0);  // no creation data
  ++words_[countAt_];
}

void DialogTemplate::Dword(DWORD d) {
  Word(LOWORD(d));
  Word(HIWORD(d));
}

void DialogTemplate::Text(const std::string& utf8) {
  for (wchar_t c : uGlobal::Widen(utf8)) Word(static_cast<WORD>(c));
  Word(0);
}

void DialogTemplate::AlignToDword() {
  // The vector's storage is aligned for DWORDs, so an even word index is a DWORD boundary.
  if (words_.size() % 2 != 0) Word(0);
}
