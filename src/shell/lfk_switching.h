#pragma once
// The captions, messages and pictures that show the typing state (the choice
// itself is LfkChoice's, in lfk_choice.h).
#include <functional>
#include <string>
#include <string_view>

#include "shared/settings/setting_numbers.h"
#include "shell/shell_services.h"

namespace kovira::shell {

inline constexpr std::u16string_view kBuiltInLfk = kBuiltInLfkName;
inline constexpr std::u16string_view kStartGlobalTypingCaption = u"'Start' Global Typing";
inline constexpr std::u16string_view kStopGlobalTypingCaption = u"'Stop' Global Typing";
inline constexpr std::u16string_view kMenuToggleNeedsGlobalMode =
    u"If you wish to utilise this facility, then you need to necessarily select the option "
    u"'Enable typing in all applications'";

// The language indicator in the notification area, by the loaded LFK's script
// index and the hooking type (1 one application, 2 all applications).
IndicatorPicture IndicatorPictureFor(int scriptIndex, int hookingType);

// Whether the floater shows its message when it hooks (17) / unhooks (18) a
// window, from the numbered settings.
bool ShowsFloaterHookMessage(const std::function<int(int)>& prefNumber);
bool ShowsFloaterUnhookMessage(const std::function<int(int)>& prefNumber);

}  // namespace kovira::shell
