/*
 * One helper applies visual styles, icon and caption suffix in that order. The three public set-up
 * functions differ only in the flags and the tag they pass, so an error report tells which of them
 * was called.
 */
#include "ui/form_setup.h"

#include <exception>

#include "kovira/version.h"
#include "shared/error_report.h"
#include "shared/utf.h"
#include "ui/form.h"
#include "ui/text_compare.h"

namespace kovira::ui {
namespace {

void SetUp(Form& form, bool setIcon, bool setCaption, std::u16string_view tag) {
  try {
    form.SetVisualStyles(true);
    if (setIcon) form.SetIcon(FormIcon::Main);
    if (setCaption) form.SetCaption(form.Caption() + VersionCaptionSuffix());
  } catch (const std::exception& e) {
    // The exception ends here and the caller carries on; steps done before the failure stay done.
    ShowErrorReport(tag, ErrorInfo{0, u"Kovira++", Utf8ToUtf16(e.what())});
  }
}

}  // namespace

std::u16string VersionCaptionSuffix() {
  return u" | " + NumberText(version::kMajor) + u"." + NumberText(version::kMinor) + u"." +
         NumberText(version::kRevision) + u", " + version::kReleaseText;
}

void SetupFormIconCaption(Form& form, bool setIcon, bool setCaption) { SetUp(form, setIcon, setCaption, u"b-Ssie"); }

void AppendVersionToCaption(Form& form) { SetUp(form, false, true, u"b-Ssie1"); }

void SetupFormWithVersion(Form& form) { SetUp(form, true, true, u"b-Ssie2"); }

}  // namespace kovira::ui
