// The forms' windows and the peers of the standard controls.
#include "win32/ui/peers.h"

#include <commctrl.h>
#include <windowsx.h>
#include <richedit.h>

#include <algorithm>

#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "win32/ui/win32_internal.h"
#include "win32/ui/win32_ui.h"

namespace kovira::win32 {

void InstallWin32UiServices();

namespace {

constexpr UINT kFirstMenuId = 40000;
constexpr int kCheckBoxPixels = 16;
int g_exitCode = 0;

// ---------------------------------------------------------------- standard peers

class LabelPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::Label& Label() const { return static_cast<ui::Label&>(model_); }
  void Create() override {
    DWORD style = SS_NOTIFY;
    if (Label().Alignment() == ui::TextAlign::Center) style |= SS_CENTER;
    if (Label().Alignment() == ui::TextAlign::Right) style |= SS_RIGHT;
    MakeWindow(L"STATIC", style);
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Label().Caption())); }
  void OnCommand(WORD code) override {
    if (code == STN_CLICKED) Label().UserClick();
  }
  HCURSOR Cursor() const override {
    return model_.Kind() == ui::ControlKind::LinkLabel ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
  }
  void PushAll() override {
    Win32ControlPeer::PushAll();
    if (model_.Kind() == ui::ControlKind::LinkLabel) {
      ui::FontSpec f = model_.Font();
      f.underline = true;
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(f)), TRUE);
    }
  }
};

class ButtonPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  void Create() override {
    auto& button = static_cast<ui::CommandButton&>(model_);
    MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | (button.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(static_cast<ui::CommandButton&>(model_).Caption())); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) static_cast<ui::CommandButton&>(model_).UserClick();
  }
};

class CheckBoxPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::CheckBox& Box() const { return static_cast<ui::CheckBox&>(model_); }
  void Create() override { MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | BS_3STATE); }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Box().Caption())); }
  void ApplyValue() override { SendMessageW(hwnd_, BM_SETCHECK, static_cast<WPARAM>(Box().Value()), 0); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED && !pushing_) Box().UserClick();
  }
};

class OptionPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::OptionButton& Option() const { return static_cast<ui::OptionButton&>(model_); }
  void Create() override { MakeWindow(L"BUTTON", WS_TABSTOP | BS_NOTIFY | BS_RADIOBUTTON); }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Option().Caption())); }
  void ApplyValue() override { SendMessageW(hwnd_, BM_SETCHECK, Option().Value() ? BST_CHECKED : BST_UNCHECKED, 0); }
  void OnCommand(WORD code) override {
    if (code == BN_CLICKED && !pushing_) Option().UserClick();
  }
};

class FramePeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::Frame& Frame() const { return static_cast<ui::Frame&>(model_); }
  void Create() override {
    if (Frame().Border()) {
      MakeWindow(L"BUTTON", BS_GROUPBOX);
    } else {
      MakeWindow(L"STATIC", 0);
    }
    // The controls it contains are drawn over it.
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  void ApplyText() override { SetWindowTextW(hwnd_, Wide(Frame().Caption())); }
};

class TextPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::TextControl& Text() const { return static_cast<ui::TextControl&>(model_); }
  void Create() override {
    auto& box = static_cast<ui::TextBox&>(model_);
    DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
    if (box.MultiLine()) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    if (box.Locked()) style |= ES_READONLY;
    MakeWindow(L"EDIT", style, WS_EX_CLIENTEDGE);
  }
  void ApplyText() override {
    if (WindowTextOf(hwnd_) != Text().Text()) SetWindowTextW(hwnd_, Wide(Text().Text()));
  }
  void ApplySelection() override {
    SendMessageW(hwnd_, EM_SETSEL, Text().SelStart(), Text().SelStart() + Text().SelLength());
  }
  void ApplyOther() override {
    const bool multiLine = GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_MULTILINE;
    if (model_.Kind() == ui::ControlKind::TextBox && multiLine != static_cast<ui::TextBox&>(model_).MultiLine()) {
      Recreate();
      ApplyText();
    }
    SendMessageW(hwnd_, EM_SETREADONLY, Text().Locked(), 0);
  }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == EN_CHANGE) {
      DWORD start = 0, end = 0;
      SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      Text().UserEdited(WindowTextOf(hwnd_), static_cast<int>(start), static_cast<int>(end - start));
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      model_.PeerFocusChanged(code == EN_SETFOCUS);
    }
  }
};

DWORD CALLBACK StreamRtfIn(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  auto* source = reinterpret_cast<std::pair<const std::string*, std::size_t>*>(cookie);
  const std::size_t left = source->first->size() - source->second;
  const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(size));
  std::copy_n(source->first->data() + source->second, n, buffer);
  source->second += n;
  *done = static_cast<LONG>(n);
  return 0;
}

// A rich edit keeps a line break as one character; its text read with CR LF
// has two. Position p of the window is text index TextIndexOfRichPosition(p).
LONG RichPositionOfTextIndex(std::u16string_view text, int index) {
  LONG position = 0;
  for (int i = 0; i < index; ++i, ++position) {
    if (static_cast<std::size_t>(i) + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
  }
  return position;
}

int TextIndexOfRichPosition(std::u16string_view text, LONG position) {
  if (position < 0) return static_cast<int>(text.size());  // -1: the end
  std::size_t index = 0;
  for (; position > 0 && index < text.size(); --position) {
    index += (index + 1 < text.size() && text[index] == u'\r' && text[index + 1] == u'\n') ? 2 : 1;
  }
  // Beyond the text the model knows yet (its change comes after the selection's), one each.
  return static_cast<int>(index + static_cast<std::size_t>(position));
}

LRESULT CALLBACK RichEditKeySubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

class RichTextPeerImpl : public Win32ControlPeer, public ui::RichTextPeer {
 public:
  RichTextPeerImpl(Win32FormPeer& form, ui::Control& model) : Win32ControlPeer(form, model) {}
  ui::RichTextBox& Rich() const { return static_cast<ui::RichTextBox&>(model_); }
  // Both bases are peers: the control's model talks to this one.
  void ModelChanged(ui::Change what) override { Win32ControlPeer::ModelChanged(what); }
  void FocusRequested() override { Win32ControlPeer::FocusRequested(); }
  ui::WindowHandle Handle() const override { return Win32ControlPeer::Handle(); }

  void Create() override {
    EnsureRichEdit();
    // Multi-line as the model always is: Enter breaks the line rather than pressing a default button.
    MakeWindow(MSFTEDIT_CLASS, WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL,
               WS_EX_CLIENTEDGE);
    SendMessageW(hwnd_, EM_AUTOURLDETECT, TRUE, 0);
    // Long texts (a font's whole character list) are not cut at the default 32K.
    SendMessageW(hwnd_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageW(hwnd_, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_LINK | ENM_SELCHANGE);
    SetWindowSubclass(hwnd_, RichEditKeySubclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  // A typed character goes to the model's key press first, with the model's
  // text and selection as the window has them now.
  WPARAM KeyPress(WPARAM key) {
    if (!Rich().onKeyPress || key > 0xFFFF) return key;
    Rich().UserEdited(CurrentText());
    CHARRANGE range{};
    SendMessageW(hwnd_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SelectionFromWindow(range);
    char16_t ch = static_cast<char16_t>(key);
    Rich().UserKeyPress(ch);
    return ch;
  }
  // The window counts a line break as one position, while the model's text
  // carries CR LF: positions are translated both ways.
  void SelectionFromWindow(const CHARRANGE& range) {
    const std::u16string& text = Rich().Text();
    const int start = TextIndexOfRichPosition(text, range.cpMin);
    Rich().UserSelected(start, TextIndexOfRichPosition(text, range.cpMax) - start);
  }
  void ApplyText() override {
    if (!Rich().Rtf().empty()) {
      std::pair<const std::string*, std::size_t> source{&Rich().Rtf(), 0};
      EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, StreamRtfIn};
      SendMessageW(hwnd_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    } else if (CurrentText() != Rich().Text()) {
      SetWindowTextW(hwnd_, Wide(Rich().Text()));
    }
  }
  void ApplySelection() override {
    const std::u16string& text = Rich().Text();
    CHARRANGE range{RichPositionOfTextIndex(text, Rich().SelStart()),
                    RichPositionOfTextIndex(text, Rich().SelStart() + Rich().SelLength())};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  }
  // A rich edit paints its own background: it takes no colour from its parent.
  void ApplyBackColour() {
    if (Rich().BackColor()) {
      SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, ToColorRef(*Rich().BackColor()));
    } else {
      SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 1, 0);
    }
  }
  void ApplyOther() override {
    ApplyBackColour();
    SendMessageW(hwnd_, EM_SETREADONLY, Rich().Locked(), 0);
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(ToPixelsX(Rich().LeftMargin()), ToPixelsX(Rich().RightMargin())));
  }
  // The newest format run goes onto the window's text.
  void ApplyFont() {
    if (Rich().Runs().empty()) return;
    const ui::FormatRun& run = Rich().Runs().back();
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    if (run.format.bold) { cf.dwMask |= CFM_BOLD; cf.dwEffects |= *run.format.bold ? CFE_BOLD : 0; }
    if (run.format.italic) { cf.dwMask |= CFM_ITALIC; cf.dwEffects |= *run.format.italic ? CFE_ITALIC : 0; }
    if (run.format.underline) { cf.dwMask |= CFM_UNDERLINE; cf.dwEffects |= *run.format.underline ? CFE_UNDERLINE : 0; }
    if (run.format.color) { cf.dwMask |= CFM_COLOR; cf.crTextColor = run.format.color->value; }
    if (run.format.fontName) { cf.dwMask |= CFM_FACE; wcsncpy(cf.szFaceName, Wide(*run.format.fontName), LF_FACESIZE - 1); }
    if (run.format.fontSize) { cf.dwMask |= CFM_SIZE; cf.yHeight = static_cast<LONG>(*run.format.fontSize * 20); }
    CHARRANGE keep{};
    SendMessageW(hwnd_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
    CHARRANGE range{run.start, run.start + run.length};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  }
  void PushAll() override {
    Win32ControlPeer::PushAll();
    pushing_ = true;
    ApplyFont();
    pushing_ = false;
  }
  std::optional<std::u16string> SelectionFontName() const override {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE;
    SendMessageW(hwnd_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return FromWide(cf.szFaceName, wcslen(cf.szFaceName));
  }
  std::vector<std::u16string> DisplayLines() const override {
    std::vector<std::u16string> lines;
    const int count = static_cast<int>(SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t buffer[4096];
      *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(std::size(buffer) - 1);
      const int n = static_cast<int>(SendMessageW(hwnd_, EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer)));
      std::u16string line = FromWide(buffer, static_cast<std::size_t>(n));
      while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) line.pop_back();
      lines.push_back(std::move(line));
    }
    return lines;
  }
  std::u16string CurrentText() const {
    GETTEXTLENGTHEX lengthQuery{GTL_USECRLF | GTL_NUMCHARS, 1200};
    const LRESULT length = SendMessageW(hwnd_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthQuery), 0);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(std::max<LRESULT>(0, length)) + 1);
    GETTEXTEX query{static_cast<DWORD>(buffer.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    const LRESULT got = SendMessageW(hwnd_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query), reinterpret_cast<LPARAM>(buffer.data()));
    return FromWide(buffer.data(), static_cast<std::size_t>(std::max<LRESULT>(0, got)));
  }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == EN_CHANGE) {
      Rich().UserEdited(CurrentText());
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      model_.PeerFocusChanged(code == EN_SETFOCUS);
    }
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == EN_LINK) {
      auto* link = reinterpret_cast<ENLINK*>(header);
      if (link->msg == WM_LBUTTONUP) Rich().UserLink(static_cast<int>(link->msg), link->chrg.cpMin, link->chrg.cpMax);
    } else if (header->code == EN_SELCHANGE && !pushing_) {
      SelectionFromWindow(reinterpret_cast<SELCHANGE*>(header)->chrg);
    }
    return 0;
  }
};

LRESULT CALLBACK RichEditKeySubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_CHAR) {
    auto* peer = reinterpret_cast<RichTextPeerImpl*>(data);
    wp = static_cast<WPARAM>(Guarded("rich text key", static_cast<LRESULT>(wp),
                                     [&] { return static_cast<LRESULT>(peer->KeyPress(wp)); }));
    if (wp == 0) return 0;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, RichEditKeySubclass, 1);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

class ListPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ListBox& List() const { return static_cast<ui::ListBox&>(model_); }
  void Create() override;
  void ApplyItems() override {
    const bool ownerDrawn = GetWindowLongPtrW(hwnd_, GWL_STYLE) & LBS_OWNERDRAWFIXED;
    if (ownerDrawn != List().CheckBoxes()) Recreate();
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    SendMessageW(hwnd_, LB_INITSTORAGE, List().ListCount(), List().ListCount() * 32);
    for (const auto& item : List().Items()) SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item.text)));
    SendMessageW(hwnd_, LB_SETCURSEL, List().ListIndex(), 0);
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void ApplySelection() override { SendMessageW(hwnd_, LB_SETCURSEL, List().ListIndex(), 0); }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == LBN_SELCHANGE) List().UserSelect(static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)));
    if (code == LBN_DBLCLK) List().onDblClick();
    if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) model_.PeerFocusChanged(code == LBN_SETFOCUS);
  }
  bool OnMeasureItem(MEASUREITEMSTRUCT* m) override {
    m->itemHeight = std::max(kCheckBoxPixels + 2, ToPixelsY(static_cast<int>(model_.Font().size * 20 * 1.3)));
    return true;
  }
  bool OnDrawItem(DRAWITEMSTRUCT* d) override {
    if (d->itemID == static_cast<UINT>(-1) || static_cast<int>(d->itemID) >= List().ListCount()) return true;
    const bool selected = d->itemState & ODS_SELECTED;
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT box{d->rcItem.left + 2, d->rcItem.top + 1, d->rcItem.left + 2 + kCheckBoxPixels - 2,
             d->rcItem.top + 1 + kCheckBoxPixels - 2};
    DrawFrameControl(d->hDC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (List().Checked(d->itemID) ? DFCS_CHECKED : 0));
    RECT text = d->rcItem;
    text.left += kCheckBoxPixels + 4;
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const auto& s = List().List(d->itemID);
    DrawTextW(d->hDC, Wide(s), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
    return true;
  }
  void ToggleAt(int x, int y) {
    const LRESULT hit = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    if (HIWORD(hit) == 0 && x < kCheckBoxPixels + 2) List().UserToggleCheck(LOWORD(hit));
  }
};

LRESULT CALLBACK CheckListSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* peer = reinterpret_cast<ListPeer*>(data);
  if (msg == WM_LBUTTONDOWN) {
    Guarded("check list", 0, [&] {
      peer->ToggleAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return LRESULT{0};
    });
  } else if (msg == WM_CHAR && wp == L' ') {
    return Guarded("check list", 0, [&] {
      peer->List().UserToggleCheck(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
      return LRESULT{0};
    });
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void ListPeer::Create() {
  DWORD style = WS_TABSTOP | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  if (List().CheckBoxes()) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  MakeWindow(L"LISTBOX", style, WS_EX_CLIENTEDGE);
  if (List().CheckBoxes()) SetWindowSubclass(hwnd_, CheckListSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK ComboEditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data);

class ComboPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ComboBox& Combo() const { return static_cast<ui::ComboBox&>(model_); }
  void Create() override {
    const DWORD kind = Combo().Style() == ui::ComboStyle::DropDownList ? CBS_DROPDOWNLIST
                       : Combo().Style() == ui::ComboStyle::Simple ? CBS_SIMPLE : CBS_DROPDOWN;
    MakeWindow(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | kind);
    COMBOBOXINFO info{sizeof(info)};
    if (GetComboBoxInfo(hwnd_, &info) && info.hwndItem && info.hwndItem != hwnd_) {
      SetWindowSubclass(info.hwndItem, ComboEditSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  // A typed character goes to the model first, with the edit line's selection;
  // true when the model swallowed it.
  bool KeyPressSwallowed(WPARAM& key) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Combo().UserEditSelected(static_cast<int>(start), static_cast<int>(end - start));
    char16_t ch = static_cast<char16_t>(key);
    Combo().UserKeyPress(ch);
    key = ch;
    return ch == 0;
  }
  void ApplyGeometry() override {
    // The window's height includes its drop-down list (a simple combo shows its list within it).
    RECT r = PixelRect();
    const int dropDown = Combo().Style() == ui::ComboStyle::Simple ? 0 : 200;
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top + dropDown, TRUE);
  }
  void ApplyItems() override {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const auto& item : Combo().Items()) SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item.text)));
    ApplySelection();
  }
  void ApplySelection() override {
    SendMessageW(hwnd_, CB_SETCURSEL, Combo().ListIndex(), 0);
    if (Combo().Style() != ui::ComboStyle::DropDownList && Combo().ListIndex() < 0) ApplyText();
  }
  void ApplyText() override {
    if (Combo().Style() != ui::ComboStyle::DropDownList && WindowTextOf(hwnd_) != Combo().Text()) {
      SetWindowTextW(hwnd_, Wide(Combo().Text()));
    }
  }
  void ApplyOther() override {
    if (Combo().DroppedWidth() > 0) SendMessageW(hwnd_, CB_SETDROPPEDWIDTH, Combo().DroppedWidth(), 0);
    if (Combo().Style() != ui::ComboStyle::DropDownList && (Combo().EditSelStart() > 0 || Combo().EditSelLength() > 0)) {
      const int start = Combo().EditSelStart();
      SendMessageW(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(start, start + Combo().EditSelLength()));
    }
  }
  void OnCommand(WORD code) override {
    if (pushing_) return;
    if (code == CBN_SELCHANGE) Combo().UserSelect(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
    if (code == CBN_EDITCHANGE) Combo().UserEdited(WindowTextOf(hwnd_));
    if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) model_.PeerFocusChanged(code == CBN_SETFOCUS);
  }
};

LRESULT CALLBACK ComboEditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_CHAR) {
    auto* peer = reinterpret_cast<ComboPeer*>(data);
    const LRESULT swallowed = Guarded("combo key", 0, [&] { return LRESULT{peer->KeyPressSwallowed(wp)}; });
    if (swallowed) return 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

class TabPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::TabStrip& Tabs() const { return static_cast<ui::TabStrip&>(model_); }
  void Create() override { MakeWindow(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS); }
  void ApplyItems() override {
    SendMessageW(hwnd_, TCM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < Tabs().TabCount(); ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(Wide(Tabs().Tab(i).caption));
      SendMessageW(hwnd_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    ApplySelection();
  }
  void ApplySelection() override { SendMessageW(hwnd_, TCM_SETCURSEL, Tabs().SelectedIndex(), 0); }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == TCN_SELCHANGE && !pushing_) Tabs().UserSelect(static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)));
    return 0;
  }
};

class ProgressPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::ProgressBar& Bar() const { return static_cast<ui::ProgressBar&>(model_); }
  void Create() override { MakeWindow(PROGRESS_CLASSW, 0); }
  void ApplyValue() override {
    SendMessageW(hwnd_, PBM_SETRANGE32, Bar().Min(), Bar().Max());
    SendMessageW(hwnd_, PBM_SETPOS, Bar().Value(), 0);
  }
};

class StatusPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ui::StatusBar& Bar() const { return static_cast<ui::StatusBar&>(model_); }
  void Create() override { MakeWindow(STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_BOTTOM); }
  void ApplyGeometry() override { SendMessageW(hwnd_, WM_SIZE, 0, 0); ApplyItems(); }
  void ApplyItems() override {
    const int count = Bar().PanelCount();
    if (count == 0) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    int fixed = 0, springs = 0;
    std::vector<int> widths(count);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, FontFor(model_.Font()));
    for (int i = 0; i < count; ++i) {
      const auto& panel = Bar().Panel(i);
      widths[i] = ToPixelsX(panel.width);
      if (panel.autoSize == 2) {
        SIZE s{};
        GetTextExtentPoint32W(dc, Wide(panel.text), static_cast<int>(panel.text.size()), &s);
        widths[i] = s.cx + 12;
      }
      if (panel.autoSize == 1) ++springs; else fixed += widths[i];
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    const int spare = std::max(0, static_cast<int>(client.right) - fixed);
    std::vector<int> edges(count);
    int x = 0;
    for (int i = 0; i < count; ++i) {
      x += Bar().Panel(i).autoSize == 1 ? spare / std::max(1, springs) : widths[i];
      edges[i] = i == count - 1 ? -1 : x;
    }
    SendMessageW(hwnd_, SB_SETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < count; ++i) SendMessageW(hwnd_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(Wide(Bar().Panel(i).text)));
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == NM_CLICK) {
      const auto item = reinterpret_cast<NMMOUSE*>(header)->dwItemSpec;
      if (item < static_cast<DWORD_PTR>(Bar().PanelCount())) Bar().UserPanelClick(static_cast<int>(item));
    }
    return 0;
  }
};

// Timers have no window: the form's window runs them.
class TimerPeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  void Create() override {}
  void PushAll() override { form_.TimerChanged(model_); }
  void ModelChanged(ui::Change) override { form_.TimerChanged(model_); }
};

std::unique_ptr<Win32ControlPeer> MakePeer(Win32FormPeer& form, ui::Control& control) {
  using K = ui::ControlKind;
  switch (control.Kind()) {
    case K::Label:
    case K::LinkLabel: return std::make_unique<LabelPeer>(form, control);
    case K::CommandButton: return std::make_unique<ButtonPeer>(form, control);
    case K::CheckBox: return std::make_unique<CheckBoxPeer>(form, control);
    case K::OptionButton: return std::make_unique<OptionPeer>(form, control);
    case K::Frame: return std::make_unique<FramePeer>(form, control);
    case K::TextBox: return std::make_unique<TextPeer>(form, control);
    case K::RichTextBox: return std::make_unique<RichTextPeerImpl>(form, control);
    case K::ListBox: return std::make_unique<ListPeer>(form, control);
    case K::ComboBox: return std::make_unique<ComboPeer>(form, control);
    case K::TabStrip: return std::make_unique<TabPeer>(form, control);
    case K::ProgressBar: return std::make_unique<ProgressPeer>(form, control);
    case K::StatusBar: return std::make_unique<StatusPeer>(form, control);
    case K::Timer: return std::make_unique<TimerPeer>(form, control);
    case K::Grid: return MakeGridPeer(form, control);
    case K::MenuItem: return nullptr;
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
    case ui::FormBorder::None: return WS_POPUP;
    case ui::FormBorder::FixedSingle: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case ui::FormBorder::FixedDialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case ui::FormBorder::ToolWindow: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case ui::FormBorder::SizableToolWindow: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case ui::FormBorder::Sizable: break;
  }
  return WS_OVERLAPPEDWINDOW;
}

class Win32FormBackend : public ui::FormBackend {
 public:
  std::unique_ptr<ui::FormPeer> CreatePeer(ui::Form& form) override { return std::make_unique<Win32FormPeer>(form); }
};

}  // namespace

// ---------------------------------------------------------------- Win32ControlPeer

Win32ControlPeer::~Win32ControlPeer() {
  model_.AttachPeer(nullptr);
  if (hwnd_) DestroyWindow(hwnd_);
  if (brush_) DeleteObject(brush_);
}

RECT Win32ControlPeer::PixelRect() const {
  const POINT origin = form_.ClientOrigin(model_);
  const int left = ToPixelsX(origin.x), top = ToPixelsY(origin.y);
  return RECT{left, top, left + ToPixelsX(model_.Width()), top + ToPixelsY(model_.Height())};
}

HWND Win32ControlPeer::MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle, const wchar_t* text) {
  const RECT r = PixelRect();
  hwnd_ = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, form_.Hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form_.NextControlId())), GetModuleHandleW(nullptr), nullptr);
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
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(model_.Font())), FALSE);
  EnableWindow(hwnd_, model_.Enabled());
  ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE);
  form_.SetToolTip(hwnd_, model_.ToolTipText());
}

void Win32ControlPeer::ApplyGeometry() {
  const RECT r = PixelRect();
  MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void Win32ControlPeer::PushAll() {
  if (!hwnd_) return;
  pushing_ = true;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(model_.Font())), FALSE);
  ApplyText();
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
    case C::Text: ApplyText(); break;
    case C::Value: ApplyValue(); break;
    case C::Items: ApplyItems(); break;
    case C::Selection:
    case C::Scroll: ApplySelection(); break;
    case C::Geometry: ApplyGeometry(); break;
    case C::Visibility: ShowWindow(hwnd_, model_.ShownInForm() ? SW_SHOWNA : SW_HIDE); break;
    case C::Enabled: EnableWindow(hwnd_, model_.Enabled()); break;
    case C::Font:
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(model_.Font())), TRUE);
      if (auto* rich = dynamic_cast<RichTextPeerImpl*>(this)) rich->ApplyFont();
      break;
    case C::Colours:
      if (brush_) DeleteObject(brush_);
      brush_ = nullptr;
      if (auto* rich = dynamic_cast<RichTextPeerImpl*>(this)) rich->ApplyBackColour();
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
  if (model_.ForeColor()) SetTextColor(dc, model_.ForeColor()->value);
  else if (model_.Kind() == ui::ControlKind::LinkLabel) SetTextColor(dc, RGB(0, 0, 255));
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
  hwnd_ = CreateWindowExW(0, Wide(form.WindowClassName()), Wide(form.Caption()), style,
                          ToPixelsX(form.Left()), ToPixelsY(form.Top()), ToPixelsX(form.Width()), ToPixelsY(form.Height()),
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) throw ui::UiError("Form: the window could not be created");
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  ModelChanged(ui::Change::Other);  // icon
  CreateControls();
  RebuildMenu();
  ReportSize();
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

void Win32FormPeer::AddMenuItems(HMENU menu, ui::MenuItem* parent) {
  for (ui::MenuItem* item : form_.MenuItems()) {
    if (item->Parent() != parent || !item->Visible()) continue;
    const auto children = item->Children();
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.fType = item->IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    if (item->RightJustified()) info.fType |= MFT_RIGHTJUSTIFY;
    info.fState = (item->Enabled() ? MFS_ENABLED : MFS_DISABLED) | (item->Checked() ? MFS_CHECKED : 0) |
                  (item->IsDefault() ? MFS_DEFAULT : 0);
    const UINT id = kFirstMenuId + static_cast<UINT>(menuIds_.size());
    menuIds_[id] = item;
    info.wID = id;
    info.dwTypeData = const_cast<wchar_t*>(Wide(item->Caption()));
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
  const ui::WindowState state = IsIconic(hwnd_) ? ui::WindowState::Minimized
                                : IsZoomed(hwnd_) ? ui::WindowState::Maximized : ui::WindowState::Normal;
  if (state == ui::WindowState::Minimized) return;
  form_.PeerResized(ToTwipsX(outer.right - outer.left), ToTwipsY(outer.bottom - outer.top),
                    ToTwipsX(client.right), ToTwipsY(client.bottom), state);
}

void Win32FormPeer::ApplyGeometry() {
  applyingGeometry_ = true;
  if (form_.State() == ui::WindowState::Normal && (IsZoomed(hwnd_) || IsIconic(hwnd_))) ShowWindow(hwnd_, SW_RESTORE);
  if (form_.State() == ui::WindowState::Maximized) {
    ShowWindow(hwnd_, SW_MAXIMIZE);
  } else if (form_.State() == ui::WindowState::Minimized) {
    ShowWindow(hwnd_, SW_MINIMIZE);
  } else {
    SetWindowPos(hwnd_, nullptr, ToPixelsX(form_.Left()), ToPixelsY(form_.Top()), ToPixelsX(form_.Width()),
                 ToPixelsY(form_.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  applyingGeometry_ = false;
  ReportSize();
}

void Win32FormPeer::ModelChanged(ui::Change what) {
  switch (what) {
    case ui::Change::Text: SetWindowTextW(hwnd_, Wide(form_.Caption())); break;
    case ui::Change::Geometry: ApplyGeometry(); break;
    case ui::Change::Items: RebuildMenu(); break;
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
  if (owner && owner->Handle()) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, static_cast<LONG_PTR>(owner->Handle()));
  ShowWindow(hwnd_, form_.State() == ui::WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  SetForegroundWindow(hwnd_);
  shownOnce_ = true;
}

void Win32FormPeer::Hide() { ShowWindow(hwnd_, SW_HIDE); }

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
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (!top || !IsDialogMessageW(top, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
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
        form_.PeerActivated();
      }
      break;
    case WM_SIZE:
      for (auto& peer : controls_) {
        if (peer->Model().Kind() == ui::ControlKind::StatusBar) peer->ModelChanged(ui::Change::Geometry);
      }
      if (!applyingGeometry_) ReportSize();
      return 0;
    case WM_MOVE: {
      RECT outer{};
      GetWindowRect(hwnd_, &outer);
      form_.PeerMoved(ToTwipsX(outer.left), ToTwipsY(outer.top));
      return 0;
    }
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
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  InstallWin32UiServices();
  static Win32FormBackend backend;
  ui::FormRuntime::Get().SetBackend(&backend);
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (!top || !IsDialogMessageW(top, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    ui::FormRuntime::Get().ReleaseUnloaded();
  }
  return g_exitCode ? g_exitCode : static_cast<int>(msg.wParam);
}

void QuitMessageLoop(int exitCode) {
  g_exitCode = exitCode;
  PostQuitMessage(exitCode);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (!top || !IsDialogMessageW(top, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace kovira::win32
