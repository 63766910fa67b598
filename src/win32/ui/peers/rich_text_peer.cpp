// The rich text box's window, a rich edit: RTF streamed in, format runs, links, and
// positions translated between its one-character line breaks and the model's CR LF.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <utility>

#include "ui/controls.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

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

// The rich edit's character format that sets what the model's format sets.
CHARFORMAT2W CharFormatOf(const ui::CharFormat& format) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  if (format.bold) {
    cf.dwMask |= CFM_BOLD;
    cf.dwEffects |= *format.bold ? CFE_BOLD : 0;
  }
  if (format.italic) {
    cf.dwMask |= CFM_ITALIC;
    cf.dwEffects |= *format.italic ? CFE_ITALIC : 0;
  }
  if (format.underline) {
    cf.dwMask |= CFM_UNDERLINE;
    cf.dwEffects |= *format.underline ? CFE_UNDERLINE : 0;
  }
  if (format.color) {
    cf.dwMask |= CFM_COLOR;
    cf.crTextColor = format.color->value;
  }
  if (format.fontName) {
    cf.dwMask |= CFM_FACE;
    wcsncpy(cf.szFaceName, Wide(*format.fontName), LF_FACESIZE - 1);
  }
  if (format.fontSize) {
    cf.dwMask |= CFM_SIZE;
    cf.yHeight = static_cast<LONG>(*format.fontSize * 20);
  }
  return cf;
}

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
                 MAKELPARAM(PixelsX(Rich().LeftMargin()), PixelsX(Rich().RightMargin())));
    ApplyAlignment();
  }
  // The newest run that formats characters goes onto the window's text.
  void ApplyFont() {
    ApplyNewest([](const ui::FormatRun& run) { return !run.alignment; });
  }
  // The newest alignment goes onto the paragraphs it was given to.
  void ApplyAlignment() {
    ApplyNewest([](const ui::FormatRun& run) { return run.alignment.has_value(); });
  }
  template <typename Kind>
  void ApplyNewest(Kind kind) {
    const auto& runs = Rich().Runs();
    const auto newest = std::find_if(runs.rbegin(), runs.rend(), kind);
    if (newest == runs.rend()) return;
    // The window's selection moves and comes back: the model hears of neither.
    const bool wasPushing = std::exchange(pushing_, true);
    ApplyRun(*newest);
    pushing_ = wasPushing;
  }
  void ApplyRun(const ui::FormatRun& run) {
    const std::u16string& text = Rich().Text();
    CHARRANGE keep{};
    SendMessageW(hwnd_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
    CHARRANGE range{RichPositionOfTextIndex(text, run.start), RichPositionOfTextIndex(text, run.start + run.length)};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (run.alignment) {
      PARAFORMAT2 pf{};
      pf.cbSize = sizeof(pf);
      pf.dwMask = PFM_ALIGNMENT;
      pf.wAlignment = *run.alignment == ui::TextAlign::Center  ? PFA_CENTER
                      : *run.alignment == ui::TextAlign::Right ? PFA_RIGHT
                                                               : PFA_LEFT;
      SendMessageW(hwnd_, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    }
    const CHARFORMAT2W cf = CharFormatOf(run.format);
    if (cf.dwMask) SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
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
    const LRESULT got =
        SendMessageW(hwnd_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query), reinterpret_cast<LPARAM>(buffer.data()));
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
  void Clicked() {
    if (!pushing_) Rich().UserClick();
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
    if (TypedCharSwallowed("rich text key", wp, [&](WPARAM key) { return peer->KeyPress(key); })) return 0;
  } else if (msg == WM_LBUTTONUP) {
    // The box handles the release first (the caret and selection settle), then the click is told.
    const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    auto* peer = reinterpret_cast<RichTextPeerImpl*>(data);
    Guarded("rich text click", 0, [&] {
      peer->Clicked();
      return LRESULT{0};
    });
    return result;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, RichEditKeySubclass, 1);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

void ApplyRichTextFont(Win32ControlPeer& peer) {
  if (auto* rich = dynamic_cast<RichTextPeerImpl*>(&peer)) rich->ApplyFont();
}

void ApplyRichTextBackColour(Win32ControlPeer& peer) {
  if (auto* rich = dynamic_cast<RichTextPeerImpl*>(&peer)) rich->ApplyBackColour();
}

std::unique_ptr<Win32ControlPeer> MakeRichTextPeer(Win32FormPeer& form, ui::Control& box) {
  return std::make_unique<RichTextPeerImpl>(form, box);
}

}  // namespace kovira::win32
