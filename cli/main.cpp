// Entry of the zuzazo command-line tool.
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zuzazo::RunCommandLine(args);
}
