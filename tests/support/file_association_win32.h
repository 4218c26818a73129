// File types in the registry's classes for the tests of commands that start the program the
// shell finds registered for a file: keys of HKEY_CLASSES_ROOT, and a type registered to a
// class of the tests' own for as long as a suite runs.
#pragma once

#include <string>

namespace zrtest {

// Removes a key with its subkeys from the merged classes view and from the per-user classes,
// so no association of an earlier run shows through.
void DeleteClassesKey(const std::wstring& path);

// Sets the default value of a key under HKEY_CLASSES_ROOT to a text (UTF-8 here, stored as
// REG_SZ with its NUL), creating the key; fails the test when it cannot.
void SetDefaultText(const std::wstring& path, const std::string& text);

// The default text (UTF-8) of a key under HKEY_CLASSES_ROOT; empty when it has none.
std::string ReadDefaultText(const std::wstring& path);

// A file type (".PDF") opened by a class of the tests' own ("ZRTest.PdfFile") with the open
// command a test gives. What the prefix registers for the type is kept before a suite and put
// back after it, so other programs run in the same prefix find it as before.
class TestAssociation {
 public:
  TestAssociation(std::wstring type, std::wstring testClass);

  // Keeps what the prefix registers for the type: its class and its own open command.
  void Save();
  // Neither the type nor the tests' class registered.
  void Clear() const;
  // The type opened by the tests' class, whose open command is command.
  void Register(const std::string& command) const;
  // Clears, then puts back what Save kept.
  void Restore() const;

 private:
  std::wstring type_;
  std::wstring class_;
  std::string savedClass_;
  std::string savedCommand_;
};

}  // namespace zrtest
