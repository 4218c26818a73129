// Entry of the zuzazo command-line tool on Linux and macOS: the arguments are UTF-8 already.
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zuzazo::RunCommandLine(args);
}
