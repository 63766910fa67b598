#pragma once
// The peers of the standard controls, one file each. The form peer makes them through
// these and knows nothing more of them.
#include <memory>

#include "win32/ui/peers.h"

namespace kovira::win32 {

std::unique_ptr<Win32ControlPeer> MakeLabelPeer(Win32FormPeer& form, ui::Control& label);
std::unique_ptr<Win32ControlPeer> MakeButtonPeer(Win32FormPeer& form, ui::Control& button);
std::unique_ptr<Win32ControlPeer> MakeCheckBoxPeer(Win32FormPeer& form, ui::Control& box);
std::unique_ptr<Win32ControlPeer> MakeOptionButtonPeer(Win32FormPeer& form, ui::Control& option);
std::unique_ptr<Win32ControlPeer> MakeFramePeer(Win32FormPeer& form, ui::Control& frame);
std::unique_ptr<Win32ControlPeer> MakeTextBoxPeer(Win32FormPeer& form, ui::Control& box);
std::unique_ptr<Win32ControlPeer> MakeRichTextPeer(Win32FormPeer& form, ui::Control& box);
std::unique_ptr<Win32ControlPeer> MakeListBoxPeer(Win32FormPeer& form, ui::Control& list);
std::unique_ptr<Win32ControlPeer> MakeComboBoxPeer(Win32FormPeer& form, ui::Control& combo);
std::unique_ptr<Win32ControlPeer> MakeTabStripPeer(Win32FormPeer& form, ui::Control& tabs);
std::unique_ptr<Win32ControlPeer> MakeProgressBarPeer(Win32FormPeer& form, ui::Control& bar);
std::unique_ptr<Win32ControlPeer> MakeStatusBarPeer(Win32FormPeer& form, ui::Control& bar);
std::unique_ptr<Win32ControlPeer> MakeTimerPeer(Win32FormPeer& form, ui::Control& timer);
std::unique_ptr<Win32ControlPeer> MakeGridPeer(Win32FormPeer& form, ui::Control& grid);
std::unique_ptr<Win32ControlPeer> MakePicturePeer(Win32FormPeer& form, ui::Control& picture);

// A rich edit takes its font runs and its background colour itself, not from the
// common font and WM_CTLCOLOR...; for any other peer these do nothing.
void ApplyRichTextFont(Win32ControlPeer& peer);
void ApplyRichTextBackColour(Win32ControlPeer& peer);

}  // namespace kovira::win32
