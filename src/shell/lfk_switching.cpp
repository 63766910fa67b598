/*
 * Plain lookups that keep no state: a script index and hooking type become a picture name and
 * index, and settings read through the prefNumber callback become a yes or no.
 */
#include "shell/lfk_switching.h"

namespace kovira::shell {

IndicatorPicture IndicatorPictureFor(int scriptIndex, int hookingType) {
  const bool single = hookingType == 1;
  if (scriptIndex == 0) return {single ? u"imgTamSingle" : u"imgTamGlobal", -1};
  if (scriptIndex >= 1 && scriptIndex <= 14) return {single ? u"imgSingles" : u"imgIndics", scriptIndex};
  return {single ? u"imgOLSingle" : u"imgOL", -1};
}

bool ShowsFloaterHookMessage(const std::function<int(int)>& prefNumber) {
  const int s = prefNumber(settings::kSettingFloaterHookMessage);
  // 0 and 1 decide alone; another value, such as 2, hands over to the notes setting, read only
  // then. There 1 or 3 shows the hook message, and 0 or 2 the unhook message.
  if (s == 0) return false;
  if (s == 1) return true;
  const int notes = prefNumber(settings::kSettingNotesOneApp);
  return notes == 1 || notes == 3;
}

bool ShowsFloaterUnhookMessage(const std::function<int(int)>& prefNumber) {
  const int s = prefNumber(settings::kSettingFloaterUnhookMessage);
  if (s == 0) return false;
  if (s == 1) return true;
  const int notes = prefNumber(settings::kSettingNotesOneApp);
  return notes == 0 || notes == 2;
}

}  // namespace kovira::shell
