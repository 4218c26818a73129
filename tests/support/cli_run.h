// Running zuzazo's command line in-process, as the CLI suites do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zrtest {

// What a command line did: its exit status and what it wrote to each stream.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs zuzazo with args (the command and what follows it) and catches its output.
CliRun RunCli(const std::vector<std::string>& args);

// A path as the UTF-8 text the command line takes.
std::string Utf8(const std::filesystem::path& path);

}  // namespace zrtest
