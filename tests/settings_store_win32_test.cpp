// Tests of the registry settings store against the real registry key HKCU\LUP\DUZORUZU.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "sandbox.h"
#include "uGlobal.h"

namespace uGlobal {
namespace {

// Relative to HKEY_CURRENT_USER, which each registry call here passes separately.
constexpr const wchar_t* kKey = L"LUP\\DUZORUZU";

// Opens without creating, so asking does not change the answer. Any failure to open counts as "not
// there".
bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Puts a value of any type and data below the settings key, as an editing user could.
void PutRaw(const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  // Creates missing levels of the path as well, so a test can place values before any store has
  // been opened. A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kKey) + L"\\" + subkey).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // EXPECT and not ASSERT, so that the key is closed after a failure too.
  EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

void PutText(const std::wstring& subkey, const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
  // The size is in bytes and includes the NUL: L"4" gives (1 + 1) * 2 = 4.
  PutRaw(subkey, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// As constructed, REG_NONE without data, it is what GetRaw returns when the subkey cannot be
// opened.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

RawValue GetRaw(const std::wstring& subkey, const std::wstring& name) {
  RawValue value;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kKey) + L"\\" + subkey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return value;
  }
  DWORD size = 0;
  // Without a buffer the call only reports the type and the size in bytes; the second call then
  // fetches the data into a vector of that size.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.data.resize(size);
    RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
  }
  RegCloseKey(key);
  return value;
}

// The REG_SZ data of text: its UTF-16 code units and one NUL.
std::vector<BYTE> SzData(const std::wstring& text) {
  // c_str() guarantees a NUL after the last character, so reading one unit past size() is valid.
  const auto* p = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(p, p + (text.size() + 1) * sizeof(wchar_t));
}

// Every test starts without the settings key and with the program's initial globals, and
// leaves no key behind.
class RegistrySettingsTest : public zrtest::Sandbox {
 protected:
  RegistrySettingsTest() : Sandbox({.platformSettings = true, .settingsAsAtStart = true}) {
    // The result is not checked, because the key is usually missing at this point and that is no
    // error here.
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }
  ~RegistrySettingsTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
};

TEST_F(RegistrySettingsTest, FirstRunCreatesTheKeyAndEveryValueAsText) {
  ASSERT_FALSE(KeyExists(kKey));
  LoadSettings();
  EXPECT_TRUE(KeyExists(kKey)) << "opening the settings key creates it";
  EXPECT_FALSE(KeyExists(std::wstring(kKey) + L"\\COMPort")) << "reading creates no subkey";
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(DecimalChar, ".");

  // Differs from the default 1, so the table below can tell a saved global from a default.
  ComPortNr = 2;
  SaveSettings();
  const struct {
    const wchar_t* subkey;
    const wchar_t* name;
    const wchar_t* text;
  } expected[] = {
      {L"COMPort", L"Nr", L"2"},
      {L"COMPort", L"Baudrate", L"9600"},
      {L"SaveDialog", L"FilterIndex", L"1"},
      {L"SaveDialog", L"LastFile", L""},
      {L"Kommatabelle", L"D", L"100011200000000120000"},
      {L"Kommatabelle", L"ZR", L"100000000000000120000"},
      {L"Format", L"Trennzeichen", L";"},
      {L"Format", L"Dezimalzeichen", L"."},
      {L"Archiv", L"Anzahl", L"100"},
      {L"Spaltennamen", L"Geraet", L""},
      {L"Spaltennamen", L"Diagnose", L""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(e.subkey) + L"\\" + e.name));
    const RawValue raw = GetRaw(e.subkey, e.name);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    // Vectors compare by length and content, so a missing or doubled NUL fails as well. For Nr the
    // data is four bytes: '2', 0, 0, 0.
    EXPECT_EQ(raw.data, SzData(e.text)) << "the text and exactly one NUL";
  }

  // Neither the default 1 nor the stored 2, so only a real read can give the 2 expected below.
  ComPortNr = 0;
  LoadSettings();
  EXPECT_EQ(ComPortNr, 2);
}

TEST_F(RegistrySettingsTest, HowStoredDataReads) {
  const DWORD three = 3;
  const BYTE binary[] = {'5', 0};
  // An array with its own initialiser list has no hidden terminator: sizeof is 2 bytes, the digit
  // alone.
  const wchar_t noNul[] = {L'5'};                   // REG_SZ data without its NUL
  // Eight bytes, of which only the '7' counts as text.
  const wchar_t afterNul[] = {L'7', 0, L'9', 0};    // text ends at the first NUL
  const wchar_t multi[] = {L'4', 0, L'5', 0, 0};
  const struct {
    const char* label;
    DWORD type;
    const void* data;
    DWORD size;
    const char* error;  // nullptr: no error
    // The value of ComPortNr after loading. The cases that do read use numbers other than the
    // default 1, so the two cannot be confused.
    int32_t nr;
  } cases[] = {
      // A value that cannot be read takes its default, 1, and is named.
      {"REG_DWORD", REG_DWORD, &three, sizeof three, "COMPort/Nr: Ungültiger Datentyp für 'Nr'", 1},
      {"REG_BINARY", REG_BINARY, binary, sizeof binary, "COMPort/Nr: Ungültiger Datentyp für 'Nr'", 1},
      {"REG_MULTI_SZ", REG_MULTI_SZ, multi, sizeof multi, "COMPort/Nr: Ungültiger Datentyp für 'Nr'", 1},
      {"REG_DWORD without data", REG_DWORD, nullptr, 0, nullptr, 1},  // empty data reads as ""
      {"REG_SZ without data", REG_SZ, nullptr, 0, nullptr, 1},
      {"REG_SZ without NUL", REG_SZ, noNul, sizeof noNul, nullptr, 5},
      {"REG_SZ with text after a NUL", REG_SZ, afterNul, sizeof afterNul, nullptr, 7},
      {"REG_EXPAND_SZ", REG_EXPAND_SZ, L"6", 2 * sizeof(wchar_t), nullptr, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes the value of the case before, so each one is read from a key holding nothing but its
    // own value.
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    // Set to 0 so that the default 1 has to be assigned by LoadSettings and is not just left over.
    ComPortNr = 0;
    PutRaw(L"COMPort", L"Nr", c.type, c.data, c.size);
    if (c.error) {
      // A try block instead of EXPECT_THROW, because the message and the location of the exception
      // are checked too.
      try {
        LoadSettings();
        ADD_FAILURE() << "no error";
      } catch (const ESettingsError& e) {
        EXPECT_STREQ(e.what(), c.error);
        EXPECT_EQ(e.Location(), "HKEY_CURRENT_USER\\LUP\\DUZORUZU");
      }
    } else {
      EXPECT_NO_THROW(LoadSettings());
    }
    EXPECT_EQ(ComPortNr, c.nr);
  }
}

TEST_F(RegistrySettingsTest, ExpandableTextIsNotExpanded) {
  // TEMP is normally set on Windows, so an expansion would turn this into a folder path.
  PutText(L"Format", L"Trennzeichen", L"%TEMP%", REG_EXPAND_SZ);
  LoadSettings();
  EXPECT_EQ(FieldSeparator, "%TEMP%");
}

TEST_F(RegistrySettingsTest, NamesAreComparedWithoutCase) {
  PutText(L"comport", L"NR", L"4");
  PutText(L"FORMAT", L"dezimalzeichen", L",");
  LoadSettings();
  EXPECT_EQ(ComPortNr, 4);
  EXPECT_EQ(DecimalChar, ",");
  SaveSettings();
  // The registry itself ignores case in names, so this finds the value that was put there as
  // comport and NR.
  EXPECT_EQ(GetRaw(L"COMPort", L"Nr").data, SzData(L"4")) << "written over the same value";
}

TEST_F(RegistrySettingsTest, TextsPassAsUnicode) {
  auto store = OpenSettingsStore();
  store->Write("Format", "Trennzeichen", "Gerät € Ω");
  // The store takes UTF-8 and keeps UTF-16: the euro sign is three bytes in the text passed to
  // Write, but one code unit, 20AC, in the registry.
  EXPECT_EQ(GetRaw(L"Format", L"Trennzeichen").data, SzData(L"Ger\u00e4t \u20ac \u03a9"));
  EXPECT_EQ(store->Read("Format", "Trennzeichen"), "Gerät € Ω");
  EXPECT_EQ(store->Read("Format", "Fehlt"), std::nullopt);
  // A missing subkey reads just like a missing value, and the next line checks that the attempt
  // did not create it.
  EXPECT_EQ(store->Read("Fehlt", "Fehlt"), std::nullopt);
  EXPECT_FALSE(KeyExists(std::wstring(kKey) + L"\\Fehlt"));
  EXPECT_EQ(store->Location(), "HKEY_CURRENT_USER\\LUP\\DUZORUZU");
}

TEST_F(RegistrySettingsTest, AWrongTypeTakesItsDefaultAndKeepsTheUsersValuesAtExit) {
  const DWORD three = 3;
  PutRaw(L"COMPort", L"Nr", REG_DWORD, &three, sizeof three);
  PutText(L"COMPort", L"Baudrate", L"19200");
  // The first character is a small letter l, not the digit 1. The value has a valid type and can
  // be read, but its text cannot be converted.
  PutText(L"Kommatabelle", L"ZR", L"l00000000000000120000");
  PutText(L"Format", L"Trennzeichen", L",");
  try {
    LoadSettings();
    ADD_FAILURE() << "no error";
  } catch (const ESettingsError& e) {
    // Both kinds of fault, a wrong type and a bad text, end up in one exception, one to a line and
    // with no line break after the last.
    EXPECT_STREQ(e.what(),
                 "COMPort/Nr: Ungültiger Datentyp für 'Nr'\n"
                 "Kommatabelle/ZR: 'l' ist kein gültiger Integerwert");
  }
  // Every other setting is read; the broken ones stand at their defaults.
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(BaudRate, 19200);
  EXPECT_EQ(FieldSeparator, ",");
  EXPECT_EQ(DecimalChar, ".");
  // Each character of the text stands for one element. One bad character discards the whole text,
  // so the elements come from the default 100000000000000120000, with 1 at index 0 and 2 at index
  // 16.
  EXPECT_EQ(DecimalsDevice[0], 1);
  EXPECT_EQ(DecimalsDevice[16], 2);
  // The two faults are treated differently here: Nr, whose data was never read as text, is left
  // alone, while ZR keeps the text that was read, although the program runs with the default.
  SaveSettings();
  EXPECT_EQ(GetRaw(L"COMPort", L"Nr").type, static_cast<DWORD>(REG_DWORD)) << "not written over";
  EXPECT_EQ(GetRaw(L"COMPort", L"Baudrate").data, SzData(L"19200"));
  EXPECT_EQ(GetRaw(L"Kommatabelle", L"ZR").data, SzData(L"l00000000000000120000")) << "written back as it was";
  EXPECT_EQ(GetRaw(L"Format", L"Trennzeichen").data, SzData(L","));
  EXPECT_EQ(GetRaw(L"Format", L"Dezimalzeichen").data, SzData(L".")) << "read, if missing, and so created";
}

TEST_F(RegistrySettingsTest, ASubkeyThatCannotBeCreated) {
  // A subkey name longer than the registry allows (255 characters) cannot be created.
  auto store = OpenSettingsStore();
  const std::string longName(300, 'K');
  try {
    // Write creates the subkey on demand, so the failure comes here and not when the store is
    // opened. The message names only the subkey, without the path above it.
    store->Write(longName, "Nr", "1");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_EQ(std::string(e.what()), "Erzeugung von Schlüssel " + longName + " misslungen");
  }
}

}  // namespace
}  // namespace uGlobal
