// kovira-convert: see convert.h.
#include <iostream>
#include <string>
#include <vector>

#include "convert.h"

// The program name in argv[0] is left out, so args[0] is the first real argument.
int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kovira::convert::RunConvert(args, KOVIRA_DATA_DIR, KOVIRA_TABLES_DIR, std::cin, std::cout, std::cerr);
}
