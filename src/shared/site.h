#pragma once
// The addresses of the maker's web site, opened by help menus and links.
#include <string>
#include <string_view>

namespace kovira {

inline constexpr std::u16string_view kMakerSite = u"https://www.kovira.example/";
inline constexpr std::u16string_view kUserGroupPage = u"https://groups.kovira.example/kovira-users";

// The page of the maker's site at path ("contacts", "motto#pond-is-light").
inline std::u16string MakerPageUrl(std::u16string_view path) {
  return std::u16string(kMakerSite) + std::u16string(path);
}

}  // namespace kovira
