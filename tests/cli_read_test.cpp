// Tests of `zuzazo read` run in-process: its usage, and its ending when no logger answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace zuzazo {
namespace {

namespace fs = std::filesystem;

class ReadCommand : public zrtest::Sandbox {
 protected:
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    Console console{out_, err_};
    return RunCommandLine(args, console);
  }
  std::ostringstream out_, err_;
};

// The error box text of a file made in a folder that is not there, as this system gives
// it: "Datei nicht gefunden." on POSIX, "Ungültiger Dateiname." (path not found) on Windows.
std::string NoFolderText(const std::string& path) {
  return uGlobal::ErrorBoxText(zrtest::ErrorOf([&] { uGlobal::OutputFile file(path); }));
}

TEST_F(ReadCommand, BadUsage) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no output name", {"read"}},
      {"two output names", {"read", "a.txt", "b.txt"}},
      {"speed that is no number", {"read", "--baud", "fast", "a.txt"}},
      {"negative speed", {"read", "--baud", "-1", "a.txt"}},
      {"speed the logger does not offer", {"read", "--baud", "12345", "a.txt"}},
      {"empty output name", {"read", ""}},
      {"unknown option", {"read", "--parity", "even", "a.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), kExitUsage);
    EXPECT_NE(err_.str().find("zuzazo read --help"), std::string::npos) << err_.str();
  }
}

TEST_F(ReadCommand, NoLoggerEndsWithTheTimeoutStatus) {
  // A port that opens but where no logger sends; every reading of the clock moves it on a
  // second, so the 30 s for the first bytes pass at once.
  UseFakeClock();
  clock_.stepPerReading = 1000;
  zrtest::PortScript silent(clock_, {});
  silent.InstallOpener();
  const std::string output = folder_.File("Messung.txt");
  EXPECT_EQ(Run({"read", "--port", "COM250", "--lang", "en", output}), kExitTimeout);
  EXPECT_EQ(silent.openedPortNr, 250);
  EXPECT_EQ(out_.str(), "PC is ready to receive data... ESC to abort.\nTimeout error\n");
  EXPECT_NE(err_.str().find("no data came"), std::string::npos) << err_.str();
  // The empty dump stays as the reception left it; no table is written.
  EXPECT_TRUE(fs::exists(uGlobal::DumpFilePath()));
  EXPECT_EQ(fs::file_size(uGlobal::DumpFilePath()), 0u);
  EXPECT_FALSE(fs::exists(folder_.File("Messung000.TXT")));
  ASSERT_EQ(clock_.sleeps.size(), 1u);
  EXPECT_EQ(clock_.sleeps[0].ms, 1000u);
}

TEST_F(ReadCommand, StatusAndMessagesTellHowTheJobEnded) {
  uZRControl::Bytes rejected = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  rejected[0] = 0;  // header byte 0
  uZRControl::Bytes cut = uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)});
  cut.pop_back();  // the line ends inside record 001
  const std::string dump = uGlobal::DumpFilePath();
  const std::string nowhere = folder_.File("nicht da") + uGlobal::PathSeparator();
  const struct {
    const char* what;
    uZRControl::Bytes dump;
    std::string output;
    int status;
    std::string outEnd;  // the end of stdout
    std::string err;     // in stderr; "" for nothing at all
  } cases[] = {
      {"accepted", uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)}), folder_.File("M.txt"),
       kExitOk, "Übertragung beendet.\n" + folder_.File("M000.TXT") + "\n" + folder_.File("M001.TXT") + "\n", ""},
      {"not accepted", rejected, folder_.File("M.txt"), kExitNotAccepted, "",
       "the dump's header is not accepted: header byte 0 is 0; the dump stays in " + dump},
      {"no record", uZRControl::BuildDump({}), folder_.File("M.txt"), kExitNotAccepted,
       "Der Dump enthält keinen Datensatz; es wurde keine Tabelle geschrieben.\n",
       "names no record, so no table was written; the dump stays in " + dump},
      {"cut by the line", cut, folder_.File("M.txt"), kExitCut,
       "Der Dump bricht in Datensatz 001 ab. Die Tabellen der ganzen Datensätze 000 bis 000 davor sind geschrieben. "
       "Der Dump bleibt in " + dump + ".\n" + folder_.File("M000.TXT") + "\n",
       "zuzazo read: the dump ends inside record 001; the tables of the whole records before it were written; "
       "the dump stays in " + dump + "\n"},
      {"output folder missing", uZRControl::BuildDump({zrtest::SmallRecord(1)}), nowhere + "M.txt", kExitError, "",
       "zuzazo read: record 000, " + nowhere + "M000: " + NoFolderText(nowhere + "M000") +
           "\nzuzazo read: the dump stays in " + dump},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseFakeClock();
    zrtest::PortScript logger(clock_, {{100, c.dump}});
    logger.InstallOpener();
    EXPECT_EQ(Run({"read", "--port", "COM3", "--format", "txt", c.output}), c.status);
    EXPECT_EQ(logger.openedPortNr, 3);
    const std::string out = out_.str();
    ASSERT_GE(out.size(), c.outEnd.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.outEnd.size()), c.outEnd);
    EXPECT_EQ(out.find("Übertragung beendet.") != std::string::npos, c.status == kExitOk) << out;
    if (c.err.empty()) {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
    }
  }
}

TEST_F(ReadCommand, StoredSettingsThatCannotBeUsedStopItBeforeThePortIsOpened) {
  settings_->Set("COMPort", "Nr", "3");
  settings_->Set("COMPort", "Baudrate", "9600");
  settings_->Set("Format", "Trennzeichen", ";");
  settings_->wrongType = {"Nr", "Baudrate", "Trennzeichen"};
  UseFakeClock();
  clock_.stepPerReading = 1000;
  // A port that opens but where no logger sends.
  zrtest::PortScript silent(clock_, {});
  silent.InstallOpener();
  const std::string output = folder_.File("Messung.txt");
  const struct {
    const char* label;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> named;  // in this order on stderr
  } cases[] = {
      {"nothing given", {}, kExitError,
       {"stored settings that cannot be used", "  COMPort/Nr: Ungültiger Datentyp für 'Nr'",
        "or give --port for one run", "  COMPort/Baudrate: ", "or give --baud for one run",
        "  Format/Trennzeichen: ", "zuzazo settings set Format/Trennzeichen \";\""}},
      {"the port given", {"--port", "COM250", "--baud", "9600"}, kExitError,
       {"COMPort/Nr: Ungültiger Datentyp für 'Nr' (--port stands in for it in this run)",
        "COMPort/Baudrate: Ungültiger Datentyp für 'Baudrate' (--baud stands in for it in this run)",
        "nothing was done:\n  Format/Trennzeichen: "}},
      // With every broken setting given, the run goes on and waits for the logger.
      {"all given", {"--port", "COM250", "--baud", "9600", "--separator", ";"}, kExitTimeout,
       {"(--separator stands in for it in this run)", "no data came"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ignored;
    fs::remove(uGlobal::DumpFilePath(), ignored);
    silent.openedPortNr = -1;
    std::vector<std::string> args = {"read"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(output);
    EXPECT_EQ(Run(args), c.status);
    std::size_t at = 0;
    for (const std::string& text : c.named) {
      at = err_.str().find(text, at);
      EXPECT_NE(at, std::string::npos) << text << "\n" << err_.str();
    }
    if (c.status == kExitError) {
      // Nothing began: no ready line, no dump.
      EXPECT_EQ(out_.str(), "");
      EXPECT_FALSE(fs::exists(uGlobal::DumpFilePath()));
      EXPECT_EQ(silent.openedPortNr, -1);
    } else {
      EXPECT_EQ(silent.openedPortNr, 250);
    }
  }
  EXPECT_TRUE(settings_->writes.empty());
}

}  // namespace
}  // namespace zuzazo
