// kovira-replay: see replay.h.
#include <iostream>
#include <string>
#include <vector>

#include "replay.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Results go to standard output and complaints to standard error, so redirected output holds
  // only results.
  return kovira::RunReplay(args, KOVIRA_DATA_DIR, std::cout, std::cerr);
}
