#pragma once
// The help texts, links and hints of the main window's tab pages.
#include <string>
#include <string_view>
#include <vector>

namespace kovira::shell {

// Help files under the typing data folder.
inline constexpr std::u16string_view kEditorHelpFile = u"infs\\info1.rtf";
inline constexpr std::u16string_view kToolsHelpFile = u"infs\\Tools.rtf";
inline constexpr std::u16string_view kHotkeysHelpFile = u"tips\\Hotkeys.rtf";
inline constexpr std::u16string_view kTamilTabTextFile = u"infs\\tab-InTamil.txt";

// The caption of the last tab: "in Tamil", in Tamil.
inline constexpr std::u16string_view kTamilTabCaption = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BBF\u0BB2\u0BCD";

// The program's typing page on the maker's site, opened by the typing pictures.
inline constexpr std::u16string_view kTypingPagePath = u"kovira-pp/direct-typing";
// How long each frame of the animated logo shows.
inline constexpr int kLogoFrameMs = 200;

// The addresses the link label of that index (1..22) opens, in order; none outside.
std::vector<std::u16string> TabLinkPages(int index);

std::u16string AltMapsHintText();
std::u16string SmartEditingHintText();

}  // namespace kovira::shell
