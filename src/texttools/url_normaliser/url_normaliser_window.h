#pragma once
// UrlNormaliserWindow: the URL normaliser. The user types or pastes percent-encoded web
// addresses into the upper box and reads them decoded in the lower one; three
// options, kept in the tool's "Settings.txt", decode on every change, copy every
// result to the clipboard and open it in the web browser.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

namespace kovira::texttools {

inline constexpr std::u16string_view kUrlNormaliserFolder = u"URL Normalizer";
// The settings keys of chbOptions (0), (1) and (2).
inline constexpr std::array<std::u16string_view, 3> kNormaliserOptionKeys = {u"Auto Normalize", u"Auto Copy",
                                                                             u"Auto Open"};

// The tool's "Settings.txt".
std::u16string NormaliserSettingsPath();
// The trimmed value of key; empty when the key (or the file) is missing.
std::u16string GetNormalizerSetting(std::u16string_view key);
// Replaces the value of key and rewrites the file; a key not in the file is not
// added. Returns whether the file was written.
bool SaveNormalizerSetting(std::u16string_view key, std::u16string_view value);

class UrlNormaliserWindow : public ui::Form {
 public:
  UrlNormaliserWindow();

  ui::RichTextBox rtbPerc{*this, u"rtbPerc"};
  ui::CommandButton cmdNormalize{*this, u"cmdNormalize", u"Normalize URL"};
  ui::Frame fra1{*this, u"fra1"};
  ui::CheckBox chbAutoNormalize{*this, u"chbOptions", u"Auto Normalize", 0};
  ui::CheckBox chbAutoCopy{*this, u"chbOptions", u"Auto Copy to Clipboard", 1};
  ui::CheckBox chbAutoOpen{*this, u"chbOptions", u"Auto Open in Browser", 2};
  ui::Picture picKovira{*this, u"picKovira"};
  ui::LinkLabel txt1{*this, u"txt1"};
  ui::RichTextBox rtbUni{*this, u"rtbUni"};

  ui::CheckBox& chbOptions(int index);

  void cmdNormalize_Click();
  void chbOptions_Click(int index);

 protected:
  void OnLoad() override;
  void OnResize() override;

 private:
  void Layout();
  void ConnectHandlers();
  void rtbPerc_Change();
  void rtbUni_Change();
  void LoadOptions();
};

// Shows the normaliser (loading it first when needed) and brings it forward.
void OpenUrlNormaliser();

}  // namespace kovira::texttools
