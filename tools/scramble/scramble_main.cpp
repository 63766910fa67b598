// kovira_scramble: turns the readable source of a rule table into the stored
// (scrambled) form that the program carries as a resource.
//
//   kovira_scramble --with-mark|--after-mark SOURCE.txt OUTPUT.bin
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "shared/resource_text.h"
#include "table_source.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kovira_scramble: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: kovira_scramble --with-mark|--after-mark SOURCE OUTPUT");
  const std::string counting_arg = argv[1];
  kovira::TableCounting counting;
  if (counting_arg == "--with-mark") {
    counting = kovira::TableCounting::kWithMark;
  } else if (counting_arg == "--after-mark") {
    counting = kovira::TableCounting::kAfterMark;
  } else {
    return Fail("the first argument must be --with-mark or --after-mark");
  }

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[2]);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto table = kovira::TableTextFromSource(source);
  if (!table) return Fail(std::string(argv[2]) + " is not well-formed UTF-8");

  const auto stored = kovira::ScrambleTable(*table, counting);
  if (kovira::UnscrambleTable(stored, counting) != *table) return Fail("the scramble does not reverse");
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
