#pragma once
// The set-up each window runs first in its load handler: visual styles, the main
// window's icon, and the version suffix of the caption.
#include <string>

namespace kovira::ui {

class Form;

// " | major.minor.revision, " and the release text, e.g. " | 1.2.3, Nov 2023".
std::u16string VersionCaptionSuffix();

// Visual styles, then the icon and the caption suffix when asked for. The suffix is
// appended each time: a form set up twice carries it twice. Errors: report "b-Ssie".
void SetupFormIconCaption(Form& form, bool setIcon, bool setCaption);
// The caption suffix without the icon. Errors: report "b-Ssie1".
void AppendVersionToCaption(Form& form);
// Icon and caption suffix. Errors: report "b-Ssie2".
void SetupFormWithVersion(Form& form);

}  // namespace kovira::ui
