/*
 * Answers the shell, resource and font interfaces from containers that a test fills beforehand.
 * FakeShell also records its Execute calls in order, so that the test can check them afterwards.
 */
#pragma once
// Test fakes of the shell, the program's resources and the font system.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/fonts.h"
#include "shared/resource_text.h"
#include "shared/shell.h"
#include "shared/text_util.h"

namespace kovira::testing {

class FakeShell final : public ShellService {
 public:
  struct Call {
    std::u16string target;
    std::u16string verb;
  };
  std::vector<Call> calls;
  std::map<std::int32_t, std::u16string> special_folders;
  // Every Execute returns this, whatever its target and verb.
  std::int32_t result = 42;

  std::int32_t Execute(std::u16string_view target, std::u16string_view verb) override {
    calls.push_back({std::u16string(target), std::u16string(verb)});
    return result;
  }
  std::u16string SpecialFolder(std::int32_t csidl) override {
    const auto it = special_folders.find(csidl);
    // A folder the test has not set gives an empty path.
    return it == special_folders.end() ? std::u16string() : it->second;
  }
};

class FakeResources final : public ResourceSource {
 public:
  // Keyed by id and type together, so one id can hold a resource under several types. The type
  // must match exactly, letter case included.
  std::map<std::pair<std::int32_t, std::u16string>, std::vector<std::uint8_t>> resources;

  std::optional<std::vector<std::uint8_t>> Load(std::int32_t id, std::u16string_view type) override {
    const auto it = resources.find({id, std::u16string(type)});
    if (it == resources.end()) return std::nullopt;
    return it->second;
  }
};

// Knows the installed faces; any other name resolves to the fallback face.
class FakeFonts final : public FontService {
 public:
  std::vector<std::u16string> installed;
  std::u16string fallback = u"Tahoma";

  // A caller can tell that a face is not installed by getting another name back. The fallback is
  // returned even when it is not in the installed list.
  std::u16string ResolvedFaceName(std::u16string_view requested) override {
    for (const auto& face : installed) {
      if (EqualsIgnoringAsciiCase(face, requested)) return face;  // the stored spelling
    }
    return fallback;
  }
};

}  // namespace kovira::testing
