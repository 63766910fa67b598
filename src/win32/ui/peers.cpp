// The forms' windows, what every control's window shares, and the message loop.
// Each control's own peer is in peers/.
#include "win32/ui/peers.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/menu.h"
#include "ui/timer.h"
#include "win32/shared/always_on_top.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {

void InstallWin32UiServices();

namespace {

constexpr UINT kFirstMenuId = 40000;
// Posted to a form whose controls moved: its scroll range is brought up to date.
constexpr UINT kUpdateScrollMessage = WM_APP + 0x51;
constexpr UINT kDrawMenuBarMessage = WM_APP + 0x52;
// One step of a scroll arrow or a wheel notch, at 96 dots per inch.
constexpr int kScrollLinePixels = 24;
int g_exitCode = 0;

// The stall log (KOVIRA_STALL_LOG names its file): every stretch of over 50 ms in which
// the GUI thread fetched no message, and so answered none of its windows, with the
// message whose handling it was (a message box's own loop shows as one such stretch);
// and what the key side's thread did to keep its hooks in, and the key presses it held
// for a switch and dropped (their window had left the front). For finding the handlers
// that hold the thread too long.
class StallLog {
 public:
  static StallLog& Get() {
    static StallLog log;
    return log;
  }
  void BeforeFetch() {
    if (!file_) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const long long ms = (now.QuadPart - lastFetch_.QuadPart) * 1000 / frequency_.QuadPart;
    if (ms > kStallMs) {
      std::fprintf(file_, "%lld ms in %s\n", ms, (handling_.empty() ? lastHandled_ : handling_.back()).c_str());
      std::fflush(file_);
    }
  }
  void Fetched() {
    if (file_) QueryPerformanceCounter(&lastFetch_);
  }
  void Line(const char* line) {
    if (!file_) return;
    std::fprintf(file_, "%s\n", line);
    std::fflush(file_);
  }
  // Handles msg with handle, noting it as the message being handled meanwhile.
  template <typename Handle>
  void Handling(const MSG& msg, Handle handle) {
    if (!file_) {
      handle();
      return;
    }
    char cls[64] = "";
    if (msg.hwnd) GetClassNameA(msg.hwnd, cls, sizeof cls);
    char what[160];
    std::snprintf(what, sizeof what, "message 0x%04X wParam %lu of %s", msg.message,
                  static_cast<unsigned long>(msg.wParam), cls);
    handling_.emplace_back(what);
    handle();
    lastHandled_ = handling_.back();
    handling_.pop_back();
  }

 private:
  static constexpr long long kStallMs = 50;
  StallLog() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"KOVIRA_STALL_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    file_ = _wfopen(path, L"a");
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&lastFetch_);
  }
  std::FILE* file_ = nullptr;
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER lastFetch_{};
  std::vector<std::string> handling_;
  std::string lastHandled_ = "start-up";
};

// A message fetched by a loop: the dialog keys of its top-level window, or translated and dispatched.
void DispatchToWindow(MSG& msg) {
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  if (!top || !IsDialogMessageW(top, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::unique_ptr<Win32ControlPeer> MakePeer(Win32FormPeer& form, ui::Control& control) {
  using K = ui::ControlKind;
  switch (control.Kind()) {
    case K::Label:
    case K::LinkLabel:
      return MakeLabelPeer(form, control);
    case K::CommandButton:
      return MakeButtonPeer(form, control);
    case K::CheckBox:
      return MakeCheckBoxPeer(form, control);
    case K::OptionButton:
      return MakeOptionButtonPeer(form, control);
    case K::Frame:
      return MakeFramePeer(form, control);
    case K::TextBox:
      return MakeTextBoxPeer(form, control);
    case K::RichTextBox:
      return MakeRichTextPeer(form, control);
    case K::ListBox:
      return MakeListBoxPeer(form, control);
    case K::ComboBox:
      return MakeComboBoxPeer(form, control);
    case K::TabStrip:
      return MakeTabStripPeer(form, control);
    case K::ProgressBar:
      return MakeProgressBarPeer(form, control);
    case K::StatusBar:
      return MakeStatusBarPeer(form, control);
    case K::Timer:
      return MakeTimerPeer(form, control);
    case K::Grid:
      return MakeGridPeer(form, control);
    case K::Picture:
      return MakePicturePeer(form, control);
    case K::MenuItem:
      return nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------- form windows

LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* peer = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!peer || peer->Hwnd() != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  return Guarded("form", 0, [&] { return peer->HandleMessage(msg, wp, lp); });
}

void RegisterFormClass(const std::u16string& name) {
  WNDCLASSEXW existing{sizeof(existing)};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), Wide(name), &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = FormWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = Wide(name);
  RegisterClassExW(&wc);
}

DWORD FormStyle(ui::FormBorder border) {
  switch (border) {
    case ui::FormBorder::None:
      return WS_POPUP;
    case ui::FormBorder::FixedSingle:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case ui::FormBorder::FixedDialog:
      return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case ui::FormBorder::ToolWindow:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case ui::FormBorder::SizableToolWindow:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case ui::FormBorder::Sizable:
      break;
  }
  return WS_OVERLAPPEDWINDOW;
}

// A dialog opens centred on the window it belongs to, as the system centres its own:
// on its owner, else on the window of the program in front, else on the work area;
// wholly inside the work area. So it never opens in a corner, under an always-on-top
// window of the program (the floater) that keeps to its corner.
void CentreDialog(HWND dialog, HWND over) {
  if (over && (!IsWindowVisible(over) || IsIconic(over))) over = nullptr;
  RECT own{};
  GetWindowRect(dialog, &own);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(over ? over : dialog, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  RECT base = work;
  if (over) GetWindowRect(over, &base);
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  const LONG left =
      std::clamp((base.left + base.right - width) / 2, work.left, std::max(work.left, work.right - width));
  const LONG top =
      std::clamp((base.top + base.bottom - height) / 2, work.top, std::max(work.top, work.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Where even so it would lie under an always-on-top window of the program (the
  // floater fills much of a small screen at a large scale), it opens above it.
  const RECT placed{left, top, left + width, top + height};
  if (ShowsAlwaysOnTopWindow(dialog, &placed)) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

class Win32FormBackend : public ui::FormBackend {
 public:
  std::unique_ptr<ui::FormPeer> CreatePeer(ui::Form& form) override { return std::make_unique<Win32FormPeer>(form); }
};

}  // namespace

// ---------------------------------------------------------------- Win32ControlPeer

void RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT style) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

Win32ControlPeer::~Win32ControlPeer() {
  model_.AttachPeer(nullptr);
  if (hwnd_) DestroyWindow(hwnd_);
  if (brush_) DeleteObject(brush_);
}

int Win32ControlPeer::PixelsX(int twips) const { return ToPixels(twips, form_.Dpi()); }
int Win32ControlPeer::PixelsY(int twips) const { return ToPixels(twips, form_.Dpi()); }
int Win32ControlPeer::TwipsX(int pixels) const { return ToTwips(pixels, form_.Dpi()); }
int Win32ControlPeer::TwipsY(int pixels) const { return ToTwips(pixels, form_.Dpi()); }

RECT Win32ControlPeer::PixelRect() const {
  const POINT origin = form_.ClientOrigin(model_);
  const POINT scroll = form_.ScrollOffset();
  // Both edges from twips, so that neighbours that meet in twips meet in pixels.
  return RECT{PixelsX(origin.x) - scroll.x, PixelsY(origin.y) - scroll.y, PixelsX(origin.x + model_.Width()) - scroll.x,
              PixelsY(origin.y + model_.Height()) - scroll.y};
}

ui::FontSpec Win32ControlPeer::FontShown() const { return FontShowing(model_.Font(), CaptionShown()); }

HFONT Win32ControlPeer::ShownFont() const { return FontFor(FontShown(), form_.Dpi()); }

void Win32ControlPeer::ApplyFont(bool redraw) {
  font_ = ShownFont();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), redraw);
}

void Win32ControlPeer::DpiChanged() {
  if (!hwnd_) return;
  pushing_ = true;
  ApplyFont(FALSE);
  ApplyRichTextFont(*this);
  ApplyGeometry();
  pushing_ = false;
}

void Win32ControlPeer::Reposition() {
  if (!hwnd_) return;
  pushing_ = true;
  ApplyGeometry();
  pushing_ = false;
}

HWND Win32ControlPeer::MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle, const wchar_t* text) {
  const RECT r = PixelRect();
  form_.SetMakingControl(this);
  hwnd_ = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, form_.Hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form_.NextControlId())),
                          GetModuleHandleW(nullptr), nullptr);
  form_.SetMakingControl(nullptr);
  if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return hwnd_;
}

void Win32ControlPeer::Recreate() {
  HWND old = hwnd_;
  form_.SetToolTip(old, u"");
  Create();
  if (!hwnd_) {
    hwnd_ = old;
    return;
  }
  SetWindowPos(hwnd_, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  DestroyWindow(old);
  ApplyFont(FALSE);
  EnableWindow(hwnd_, model_.Enabled());
  ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE);
  form_.SetToolTip(hwnd_, model_.ToolTipText());
}

void Win32ControlPeer::ApplyGeometry() {
  const RECT r = PixelRect();
  MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  form_.ContentMoved();
}

void Win32ControlPeer::PushAll() {
  if (!hwnd_) return;
  pushing_ = true;
  ApplyText();
  ApplyFont(FALSE);
  ApplyItems();
  ApplyValue();
  ApplySelection();
  ApplyOther();
  EnableWindow(hwnd_, model_.Enabled());
  ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE);
  form_.SetToolTip(hwnd_, model_.ToolTipText());
  pushing_ = false;
}

void Win32ControlPeer::ModelChanged(ui::Change what) {
  if (!hwnd_) return;
  pushing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{pushing_};
  using C = ui::Change;
  switch (what) {
    case C::Text:
      ApplyText();
      // A caption that comes to hold another script may need another font.
      if (ShownFont() != font_) ApplyFont(TRUE);
      break;
    case C::Value:
      ApplyValue();
      break;
    case C::Items:
      ApplyItems();
      break;
    case C::Selection:
    case C::Scroll:
      ApplySelection();
      break;
    case C::Geometry:
      ApplyGeometry();
      break;
    case C::Visibility:
      ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE);
      form_.ContentMoved();
      break;
    case C::Enabled:
      EnableWindow(hwnd_, model_.Enabled());
      break;
    case C::Font:
      ApplyFont(TRUE);
      ApplyRichTextFont(*this);
      break;
    case C::Colours:
      if (brush_) DeleteObject(brush_);
      brush_ = nullptr;
      ApplyRichTextBackColour(*this);
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    default:
      ApplyOther();
      form_.SetToolTip(hwnd_, model_.ToolTipText());
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
  }
}

void Win32ControlPeer::FocusRequested() {
  if (hwnd_) SetFocus(hwnd_);
}

HBRUSH Win32ControlPeer::OnColour(HDC dc) {
  if (model_.ForeColor())
    SetTextColor(dc, model_.ForeColor()->value);
  else if (model_.Kind() == ui::ControlKind::LinkLabel)
    SetTextColor(dc, RGB(0, 0, 255));
  if (!model_.BackColor()) {
    if (model_.ForeColor() || model_.Kind() == ui::ControlKind::LinkLabel) {
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
  }
  SetBkColor(dc, model_.BackColor()->value);
  if (!brush_) brush_ = CreateSolidBrush(model_.BackColor()->value);
  return brush_;
}

// ---------------------------------------------------------------- Win32FormPeer

Win32FormPeer::Win32FormPeer(ui::Form& form) : form_(form) {
  RegisterFormClass(form.WindowClassName());
  // No WS_CLIPCHILDREN: the form erases under its frames, which do not fill themselves.
  const DWORD style = FormStyle(form.BorderStyle());
  hwnd_ = CreateWindowExW(0, Wide(form.WindowClassName()), Wide(form.Caption()), style, ToPixels(form.Left(), dpi_),
                          ToPixels(form.Top(), dpi_), ToPixels(form.Width(), dpi_), ToPixels(form.Height(), dpi_),
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) {
    throw ui::UiError("Form: the window could not be created (system error " + std::to_string(GetLastError()) + ")");
  }
  // A window placed on a screen of another DPI than the system's lays out for that screen.
  if (const int dpi = WindowDpi(hwnd_); dpi != dpi_) {
    dpi_ = dpi;
    ApplyGeometry();
  }
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  ModelChanged(ui::Change::Other);  // icon
  CreateControls();
  RebuildMenu();
  ReportSize();
  FitToWorkArea();
}

Win32FormPeer::~Win32FormPeer() {
  for (auto& [id, timer] : timerIds_) KillTimer(hwnd_, id);
  controls_.clear();
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;  // the window procedure ignores the messages of the destruction
  if (hwnd) DestroyWindow(hwnd);
  if (menu_) DestroyMenu(menu_);
}

void Win32FormPeer::CreateControls() {
  for (ui::Control* control : form_.Controls()) {
    auto peer = MakePeer(*this, *control);
    if (!peer) continue;
    peer->Create();
    control->AttachPeer(peer.get());
    peer->PushAll();
    controls_.push_back(std::move(peer));
  }
  // Frames go below every other control, so that what they contain is drawn over them.
  for (auto& peer : controls_) {
    if (peer->Model().Kind() == ui::ControlKind::Frame) {
      SetWindowPos(peer->Hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

POINT Win32FormPeer::ClientOrigin(const ui::Control& control) const {
  POINT p{control.Left(), control.Top()};
  for (const ui::Control* c = control.Container(); c; c = c->Container()) {
    p.x += c->Left();
    p.y += c->Top();
  }
  return p;
}

Win32ControlPeer* Win32FormPeer::PeerOf(HWND child) const {
  for (const auto& peer : controls_) {
    if (peer->Hwnd() == child) return peer.get();
  }
  return nullptr;
}

void Win32FormPeer::SetToolTip(HWND control, const std::u16string& text) {
  if (!tooltip_ || !control) return;
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = hwnd_;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  if (text.empty()) return;
  info.lpszText = const_cast<wchar_t*>(Wide(text));
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

namespace {

// The item's type, state and caption as a menu takes them.
MENUITEMINFOW MenuItemLook(const ui::MenuItem& item) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
  info.fType = item.IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
  if (item.RightJustified()) info.fType |= MFT_RIGHTJUSTIFY;
  info.fState = (item.Enabled() ? MFS_ENABLED : MFS_DISABLED) | (item.Checked() ? MFS_CHECKED : 0) |
                (item.IsDefault() ? MFS_DEFAULT : 0);
  info.dwTypeData = const_cast<wchar_t*>(Wide(item.Caption()));
  return info;
}

// Gives the item ID of MENU the model's look where it differs; false when it did not.
// Only what differs is touched: the menu open at that moment keeps its highlighted item.
bool UpdateMenuItem(HMENU menu, UINT id, const ui::MenuItem& item) {
  constexpr UINT kModelStates = MFS_DISABLED | MFS_CHECKED | MFS_DEFAULT;
  constexpr UINT kModelTypes = MFT_SEPARATOR | MFT_RIGHTJUSTIFY;
  wchar_t text[512] = {};
  MENUITEMINFOW now{};
  now.cbSize = sizeof(now);
  now.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
  now.dwTypeData = text;
  now.cch = 511;
  if (!GetMenuItemInfoW(menu, id, FALSE, &now)) return false;
  MENUITEMINFOW want = MenuItemLook(item);
  const bool same = (now.fState & kModelStates) == (want.fState & kModelStates) &&
                    (now.fType & kModelTypes) == (want.fType & kModelTypes) &&
                    std::wstring_view(text) == std::wstring_view(want.dwTypeData);
  if (same) return false;
  want.fState |= now.fState & ~kModelStates;
  want.fType |= now.fType & ~(kModelTypes | MFT_STRING);
  return SetMenuItemInfoW(menu, id, FALSE, &want) != FALSE;
}

}  // namespace

void Win32FormPeer::AddMenuShape(const ui::MenuItem* parent, std::vector<MenuSlot>& shape) const {
  for (const ui::MenuItem* item : form_.MenuItems()) {
    if (item->Parent() != parent || !item->Visible()) continue;
    const bool popup = !item->Children().empty();
    shape.push_back(MenuSlot{item, parent, item->IsSeparator(), popup});
    if (popup) AddMenuShape(item, shape);
  }
}

std::vector<Win32FormPeer::MenuSlot> Win32FormPeer::MenuShape() const {
  std::vector<MenuSlot> shape;
  AddMenuShape(nullptr, shape);
  return shape;
}

// A change that keeps the menu's shape (a caption, a tick: the main window's version
// item changes its caption every few seconds) is made on the items in place. A new menu
// bar would close the menu the user has open at that moment, or is opening.
void Win32FormPeer::MenuChanged() {
  if (!menu_ || MenuShape() != menuShape_) {
    RebuildMenu();
    return;
  }
  bool barChanged = false;
  for (const auto& [id, item] : menuIds_) {
    if (UpdateMenuItem(menu_, id, *item)) barChanged = barChanged || !item->Parent();
  }
  if (barChanged) AskToDrawMenuBar();
}

// Drawing the bar frames the whole window anew (under Wine a round of requests to its
// server and the X server each time), and a handler often changes several items of the
// bar at once, or changes one and back: the bar is drawn once, after the handler.
void Win32FormPeer::AskToDrawMenuBar() {
  if (menuBarDrawPosted_ || !hwnd_) return;
  menuBarDrawPosted_ = PostMessageW(hwnd_, kDrawMenuBarMessage, 0, 0) != FALSE;
  if (!menuBarDrawPosted_) DrawMenuBar(hwnd_);
}

void Win32FormPeer::AddMenuItems(HMENU menu, ui::MenuItem* parent) {
  for (ui::MenuItem* item : form_.MenuItems()) {
    if (item->Parent() != parent || !item->Visible()) continue;
    const auto children = item->Children();
    MENUITEMINFOW info = MenuItemLook(*item);
    info.fMask |= MIIM_ID;
    const UINT id = kFirstMenuId + static_cast<UINT>(menuIds_.size());
    menuIds_[id] = item;
    info.wID = id;
    if (!children.empty()) {
      HMENU sub = CreatePopupMenu();
      AddMenuItems(sub, item);
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = sub;
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
  }
}

void Win32FormPeer::RebuildMenu() {
  bool any = false;
  for (ui::MenuItem* item : form_.MenuItems()) any = any || (!item->Parent() && item->Visible());
  HMENU old = menu_;
  menuIds_.clear();
  menu_ = nullptr;
  if (any) {
    menu_ = CreateMenu();
    AddMenuItems(menu_, nullptr);
  }
  menuShape_ = MenuShape();
  SetMenu(hwnd_, menu_);
  if (old) DestroyMenu(old);
  DrawMenuBar(hwnd_);
}

void Win32FormPeer::PopupMenu(ui::MenuItem& menu) {
  HMENU popup = CreatePopupMenu();
  AddMenuItems(popup, &menu);
  POINT p{};
  GetCursorPos(&p);
  SetForegroundWindow(hwnd_);
  const UINT id = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd_, nullptr);
  // A menu of a window that was not in front (the tray's) closes properly only after
  // its window has had a message.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(popup);
  auto it = menuIds_.find(id);
  if (it != menuIds_.end()) it->second->UserClick();
  RebuildMenu();
}

void Win32FormPeer::TimerChanged(ui::Control& control) {
  auto& timer = static_cast<ui::Timer&>(control);
  UINT_PTR id = 0;
  for (auto& [key, t] : timerIds_) {
    if (t == &control) id = key;
  }
  if (!id) {
    id = 1 + timerIds_.size();
    timerIds_[id] = &control;
  }
  if (timer.Running()) {
    SetTimer(hwnd_, id, static_cast<UINT>(timer.Interval()), nullptr);
  } else {
    KillTimer(hwnd_, id);
  }
}

void Win32FormPeer::ReportSize() {
  RECT outer{}, client{};
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &client);
  ui::WindowState state = IsIconic(hwnd_)   ? ui::WindowState::Minimized
                          : IsZoomed(hwnd_) ? ui::WindowState::Maximized
                                            : ui::WindowState::Normal;
  // A hidden window is neither: the form's maximized state waits for Show.
  if (!IsWindowVisible(hwnd_) && form_.State() == ui::WindowState::Maximized) state = ui::WindowState::Maximized;
  // A minimised window's size is its icon's: the form keeps its own.
  if (state == ui::WindowState::Minimized) {
    form_.PeerMinimized();
    return;
  }
  form_.PeerResized(ToTwips(outer.right - outer.left, dpi_), ToTwips(outer.bottom - outer.top, dpi_),
                    ToTwips(client.right, dpi_), ToTwips(client.bottom, dpi_), state);
}

// The window came onto a screen of another DPI: it takes the size the system
// suggests, its controls lay out again from their twips, and the form's twips stay.
void Win32FormPeer::OnDpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == dpi_) return;
  dpi_ = dpi;
  applyingGeometry_ = true;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  applyingGeometry_ = false;
  for (auto& peer : controls_) peer->DpiChanged();
  ReportSize();
  FitToWorkArea();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// As the system does with a window bigger than its screen: the window is made as big
// as the work area at most and moved inside it; what it holds then scrolls. A window
// without a frame (a note, the floater) places itself and is left alone.
void Win32FormPeer::FitToWorkArea() {
  if (form_.BorderStyle() == ui::FormBorder::None || IsIconic(hwnd_) || IsZoomed(hwnd_)) {
    UpdateScrollBars();
    return;
  }
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) {
    UpdateScrollBars();
    return;
  }
  const RECT& work = monitor.rcWork;
  const LONG width = std::min(outer.right - outer.left, work.right - work.left);
  const LONG height = std::min(outer.bottom - outer.top, work.bottom - work.top);
  const LONG left = std::clamp(outer.left, work.left, work.right - width);
  const LONG top = std::clamp(outer.top, work.top, work.bottom - height);
  if (left != outer.left || top != outer.top || width != outer.right - outer.left ||
      height != outer.bottom - outer.top) {
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateScrollBars();
}

int Win32FormPeer::StatusBarHeight() const {
  for (const auto& peer : controls_) {
    if (peer->Model().Kind() != ui::ControlKind::StatusBar || !IsWindowVisible(peer->Hwnd())) continue;
    RECT r{};
    GetWindowRect(peer->Hwnd(), &r);
    return r.bottom - r.top;
  }
  return 0;
}

SIZE Win32FormPeer::ContentSize() const {
  SIZE size{0, 0};
  for (const auto& peer : controls_) {
    const ui::Control& control = peer->Model();
    if (!peer->Hwnd() || control.Kind() == ui::ControlKind::StatusBar || control.Kind() == ui::ControlKind::Timer ||
        !control.ShownInForm()) {
      continue;
    }
    const POINT origin = ClientOrigin(control);
    size.cx = std::max<LONG>(size.cx, ToPixels(origin.x + control.Width(), dpi_));
    size.cy = std::max<LONG>(size.cy, ToPixels(origin.y + control.Height(), dpi_));
  }
  return size;
}

void Win32FormPeer::ContentMoved() {
  if (scrollUpdatePosted_ || scrolling_ || !hwnd_) return;
  scrollUpdatePosted_ = PostMessageW(hwnd_, kUpdateScrollMessage, 0, 0) != FALSE;
}

// Scroll bars where the content is bigger than the client area, with the ranges of
// the content; none once it fits again (the window made bigger, or laid out anew).
void Win32FormPeer::UpdateScrollBars() {
  if (updatingScroll_ || IsIconic(hwnd_)) return;
  updatingScroll_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updatingScroll_};
  const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  const int barWidth = SystemMetricForDpi(SM_CXVSCROLL, dpi_), barHeight = SystemMetricForDpi(SM_CYHSCROLL, dpi_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  // The client area as it would be without our scroll bars.
  const int fullWidth = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  const int fullHeight = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0) - StatusBarHeight();
  const SIZE content = ContentSize();
  bool needH = content.cx > fullWidth;
  const bool needV = content.cy > fullHeight - (needH ? barHeight : 0);
  needH = content.cx > fullWidth - (needV ? barWidth : 0);
  const int pageWidth = std::max(1, fullWidth - (needV ? barWidth : 0));
  const int pageHeight = std::max(1, fullHeight - (needH ? barHeight : 0));
  if (needH != ((style & WS_HSCROLL) != 0)) ShowScrollBar(hwnd_, SB_HORZ, needH);
  if (needV != ((style & WS_VSCROLL) != 0)) ShowScrollBar(hwnd_, SB_VERT, needV);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = needH ? content.cx - 1 : 0;
  info.nPage = needH ? static_cast<UINT>(pageWidth) : 0;
  const int x = needH ? std::clamp<int>(scroll_.x, 0, content.cx - pageWidth) : 0;
  info.nPos = x;
  SetScrollInfo(hwnd_, SB_HORZ, &info, needH);
  info.nMax = needV ? content.cy - 1 : 0;
  info.nPage = needV ? static_cast<UINT>(pageHeight) : 0;
  const int y = needV ? std::clamp<int>(scroll_.y, 0, content.cy - pageHeight) : 0;
  info.nPos = y;
  SetScrollInfo(hwnd_, SB_VERT, &info, needV);
  ScrollTo(x, y);
}

void Win32FormPeer::ScrollTo(int x, int y) {
  if (x == scroll_.x && y == scroll_.y) return;
  scroll_ = POINT{x, y};
  SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
  SetScrollPos(hwnd_, SB_VERT, y, TRUE);
  scrolling_ = true;  // the controls' moves need no new scroll range
  for (auto& peer : controls_) {
    if (peer->Model().Kind() != ui::ControlKind::Timer) peer->Reposition();
  }
  scrolling_ = false;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32FormPeer::OnScroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(hwnd_, bar, &info)) return;
  const int line = ToPixels(kScrollLinePixels * 15, dpi_);
  const int page = std::max<int>(line, static_cast<int>(info.nPage) - line);
  int pos = info.nPos;
  switch (request) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = info.nTrackPos;
      break;
    case SB_TOP:
      pos = info.nMin;
      break;
    case SB_BOTTOM:
      pos = info.nMax;
      break;
    default:
      return;
  }
  pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
  if (bar == SB_HORZ) {
    ScrollTo(pos, scroll_.y);
  } else {
    ScrollTo(scroll_.x, pos);
  }
}

void Win32FormPeer::ApplyGeometry() {
  // ShowWindow would also show a hidden window, whose size then reads back as a normal
  // window's: a hidden form keeps its maximized or minimized state for Show.
  if (form_.State() != ui::WindowState::Normal && !IsWindowVisible(hwnd_)) return;
  applyingGeometry_ = true;
  if (form_.State() == ui::WindowState::Normal && (IsZoomed(hwnd_) || IsIconic(hwnd_))) ShowWindow(hwnd_, SW_RESTORE);
  if (form_.State() == ui::WindowState::Maximized) {
    ShowWindow(hwnd_, SW_MAXIMIZE);
  } else if (form_.State() == ui::WindowState::Minimized) {
    ShowWindow(hwnd_, SW_MINIMIZE);
  } else {
    SetWindowPos(hwnd_, nullptr, ToPixels(form_.Left(), dpi_), ToPixels(form_.Top(), dpi_),
                 ToPixels(form_.Width(), dpi_), ToPixels(form_.Height(), dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  applyingGeometry_ = false;
  ReportSize();
  if (form_.State() == ui::WindowState::Normal) FitToWorkArea();
}

void Win32FormPeer::ModelChanged(ui::Change what) {
  switch (what) {
    case ui::Change::Text:
      SetWindowTextW(hwnd_, Wide(form_.Caption()));
      break;
    case ui::Change::Geometry:
      ApplyGeometry();
      break;
    case ui::Change::Items:
      MenuChanged();
      break;
    default: {
      if (form_.Icon() == ui::FormIcon::Main && !icon_) {
        // The program's icon is resource 1 of the executable, when it has one.
        icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        if (icon_) {
          SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
          SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
        }
      }
      break;
    }
  }
}

void Win32FormPeer::Show(ui::Form* owner) {
  const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->Handle()) : nullptr;
  if (ownerWindow) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
  FitToWorkArea();
  if (form_.BorderStyle() == ui::FormBorder::FixedDialog && !IsWindowVisible(hwnd_) && !IsIconic(hwnd_) &&
      !IsZoomed(hwnd_)) {
    CentreDialog(hwnd_, ownerWindow ? ownerWindow : GetActiveWindow());
  }
  ShowWindow(hwnd_, form_.State() == ui::WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(hwnd_);
  shownOnce_ = true;
  for (auto& peer : controls_) peer->FormVisibilityChanged();
}

void Win32FormPeer::Hide() {
  ShowWindow(hwnd_, SW_HIDE);
  // A dialog is above the others only while it is shown (CentreDialog).
  if (form_.BorderStyle() == ui::FormBorder::FixedDialog) {
    SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (auto& peer : controls_) peer->FormVisibilityChanged();
}

void Win32FormPeer::RunModal(ui::Form* owner) {
  HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->Handle()) : nullptr;
  if (ownerWindow) EnableWindow(ownerWindow, FALSE);
  Show(owner);
  ui::Form& form = form_;  // this peer may go away with the form's unload
  MSG msg;
  bool quit = false;
  while (form.Loaded() && form.Visible()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = true;
      break;
    }
    DispatchToWindow(msg);
  }
  if (ownerWindow) {
    EnableWindow(ownerWindow, TRUE);
    SetForegroundWindow(ownerWindow);
  }
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
}

void Win32FormPeer::BringToFront() {
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(hwnd_);
}

LRESULT Win32FormPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      if (lp) {
        if (auto* peer = PeerOf(reinterpret_cast<HWND>(lp))) peer->OnCommand(HIWORD(wp));
        return 0;
      }
      // Escape, as the dialog keys hand it on (DispatchToWindow): no control has this id.
      if (LOWORD(wp) == IDCANCEL) {
        form_.UserPressedEscape();
        return 0;
      }
      auto it = menuIds_.find(LOWORD(wp));
      if (it != menuIds_.end()) it->second->UserClick();
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (auto* peer = PeerOf(header->hwndFrom)) return peer->OnNotify(header);
      break;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (auto* peer = PeerOf(d->hwndItem)) return peer->OnDrawItem(d);
      break;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      for (auto& peer : controls_) {
        if (GetDlgCtrlID(peer->Hwnd()) == static_cast<int>(m->CtlID)) return peer->OnMeasureItem(m);
      }
      // Owner-drawn lists ask while they are being made, before their peer is listed.
      if (making_ && making_->OnMeasureItem(m)) return TRUE;
      m->itemHeight = 20;
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      if (auto* peer = PeerOf(reinterpret_cast<HWND>(lp))) {
        if (HBRUSH brush = peer->OnColour(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(brush);
      }
      break;
    }
    case WM_SETCURSOR: {
      // A long operation's wait pointer stands over the form and all its controls.
      if (WaitPointerShown() && LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      if (auto* peer = PeerOf(reinterpret_cast<HWND>(wp))) {
        if (HCURSOR cursor = peer->Cursor()) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      break;
    }
    case WM_TIMER: {
      auto it = timerIds_.find(wp);
      if (it != timerIds_.end()) static_cast<ui::Timer*>(it->second)->Tick();
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        form_.PeerDeactivated();
      } else {
        form_.PeerActivated(LOWORD(wp) == WA_CLICKACTIVE);
      }
      break;
    case WM_SIZE:
      for (auto& peer : controls_) {
        if (peer->Model().Kind() == ui::ControlKind::StatusBar) peer->ModelChanged(ui::Change::Geometry);
      }
      if (!applyingGeometry_) ReportSize();
      UpdateScrollBars();
      return 0;
    case kUpdateScrollMessage:
      scrollUpdatePosted_ = false;
      UpdateScrollBars();
      return 0;
    case kDrawMenuBarMessage:
      menuBarDrawPosted_ = false;
      DrawMenuBar(hwnd_);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // Only the form's own bars: a scroll bar control reports through its handle.
      if (lp == 0) {
        OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wp));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      // A wheel turned over a control that does not scroll comes up to the form.
      if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) {
        const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(notches) * 3; ++i) OnScroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
      }
      break;
    case WM_MOVE: {
      RECT outer{};
      GetWindowRect(hwnd_, &outer);
      form_.PeerMoved(ToTwips(outer.left, dpi_), ToTwips(outer.top, dpi_));
      return 0;
    }
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_CLOSE:
      // The form decides: it may hide, stay, or unload (which destroys this peer).
      form_.PeerCloseRequested();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// ---------------------------------------------------------------- installation and loop

void InstallWin32Ui() {
  INITCOMMONCONTROLSEX icc{
      sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  InstallWin32UiServices();
  static Win32FormBackend backend;
  ui::FormRuntime::Get().SetBackend(&backend);
}

int RunMessageLoop() {
  MSG msg;
  StallLog& stalls = StallLog::Get();
  for (;;) {
    stalls.BeforeFetch();
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    stalls.Fetched();
    stalls.Handling(msg, [&msg] { DispatchToWindow(msg); });
    ui::FormRuntime::Get().ReleaseUnloaded();
  }
  return g_exitCode ? g_exitCode : static_cast<int>(msg.wParam);
}

void QuitMessageLoop(int exitCode) {
  g_exitCode = exitCode;
  PostQuitMessage(exitCode);
}

void AppendToStallLog(const char* line) { StallLog::Get().Line(line); }

void PumpMessages() {
  MSG msg;
  StallLog& stalls = StallLog::Get();
  for (;;) {
    stalls.BeforeFetch();
    const BOOL got = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    stalls.Fetched();
    if (!got) return;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    stalls.Handling(msg, [&msg] { DispatchToWindow(msg); });
  }
}

}  // namespace kovira::win32
