#include "kvlayout.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <utility>
#include <vector>

#include "win32/ui/grid_cell_view.h"
#include "win32/ui/picture_view.h"
#include "win32/ui/status_panel_view.h"

namespace kvlayout {
namespace {

constexpr int kMaxGridCells = 20000;

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
  return s;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return Lower(buf);
}

std::wstring TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

// The text as a control with prefix processing shows it: "&&" is "&", a lone "&" underlines.
std::wstring WithoutPrefixes(const std::wstring& text) {
  std::wstring shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown.push_back(text[i]);
  }
  return shown;
}

bool HasTamil(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x0B80 && c <= 0x0BFF; });
}

// The text without the blanks and line breaks at its end, which draw nothing.
std::wstring Drawn(std::wstring text) {
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n' || text.back() == L'\t'))
    text.pop_back();
  return text;
}

std::wstring Quoted(const std::wstring& text) {
  std::wstring q = L"\"";
  for (wchar_t c : text.substr(0, 60)) q.push_back(c == L'\r' || c == L'\n' || c == L'\t' ? L' ' : c);
  return q + (text.size() > 60 ? L"...\"" : L"\"");
}

std::wstring Num(long v) { return std::to_wstring(v); }
std::wstring Size(long w, long h) { return Num(w) + L"x" + Num(h); }

// A text some controls show in their turn: ALSO, where a control shows a text beginning with SHOWN.
struct AlsoShown {
  std::wstring shown, also;
};

std::vector<AlsoShown> ParseAlsoShown(const std::wstring& rules) {
  std::vector<AlsoShown> parsed;
  size_t start = 0;
  while (start < rules.size()) {
    size_t end = rules.find(L'\n', start);
    if (end == std::wstring::npos) end = rules.size();
    const std::wstring line = rules.substr(start, end - start);
    const size_t tab = line.find(L'\t');
    if (tab != std::wstring::npos && tab > 0) parsed.push_back({line.substr(0, tab), line.substr(tab + 1)});
    start = end + 1;
  }
  return parsed;
}

// A memory device context with a font selected.
class FontDc {
 public:
  explicit FontDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  }
  ~FontDc() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC Get() const { return dc_; }

  // One line's extent (GetTextExtentPoint32); several lines: the widest and their heights.
  SIZE Extent(const std::wstring& text) const {
    SIZE total{0, 0};
    size_t start = 0;
    do {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line = text.substr(start, end - start);
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      SIZE s{};
      GetTextExtentPoint32W(dc_, line.c_str(), static_cast<int>(line.size()), &s);
      if (line.empty()) s.cy = LineHeight();
      total.cx = std::max(total.cx, s.cx);
      total.cy += s.cy;
      start = end + 1;
    } while (start <= text.size() && text.find(L'\n', start - 1) != std::wstring::npos);
    return total;
  }
  // The wrapped text's extent in that width (DrawText measuring, as statics draw).
  SIZE Wrapped(const std::wstring& text, long width, UINT extraFlags) const {
    RECT r{0, 0, width, 0};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | extraFlags);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // How far the ink of a line's last letter reaches past its advance (pixels).
  long Overhang(const std::wstring& text) const {
    long most = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find_first_of(L"\r\n", start);
      if (end == std::wstring::npos) end = text.size();
      ABC abc{};
      if (end > start && GetCharABCWidthsW(dc_, text[end - 1], text[end - 1], &abc) && abc.abcC < 0) {
        most = std::max<long>(most, -abc.abcC);
      }
      start = end + 1;
    }
    return most;
  }
  // Where the text's ink lies, drawn as a grid draws it into area (width x height)
  // but unclipped, relative to that area: what the screen would show beyond the cell.
  RECT Ink(const std::wstring& text, long width, long height, UINT flags, long room) const {
    const long padX = room + LineHeight(), padY = LineHeight();
    const long w = width + 2 * padX, h = height + 2 * padY;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    RECT ink{width, height, 0, 0};  // empty: no ink
    if (!bitmap) return ink;
    HGDIOBJ old = SelectObject(dc_, bitmap);
    auto* pixels = static_cast<DWORD*>(bits);
    std::fill(pixels, pixels + w * h, 0x00FFFFFF);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    RECT area{padX, padY, padX + width, padY + height};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &area, flags | DT_NOCLIP);
    GdiFlush();
    for (long y = 0; y < h; ++y) {
      for (long x = 0; x < w; ++x) {
        const DWORD p = pixels[y * w + x];
        // Ink a reader sees: a pixel at least half-way dark, not the faint edge of smoothing.
        if (std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}) >= 128) continue;
        ink.left = std::min(ink.left, x - padX);
        ink.top = std::min(ink.top, y - padY);
        ink.right = std::max(ink.right, x - padX + 1);
        ink.bottom = std::max(ink.bottom, y - padY + 1);
      }
    }
    SelectObject(dc_, old);
    DeleteObject(bitmap);
    return ink;
  }
  long LineHeight() const {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    return tm.tmHeight;
  }
  std::wstring Face() const {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc_, LF_FACESIZE, face);
    return face;
  }
  // True when the font has a glyph for every Tamil character of the text.
  bool DrawsTamilOf(const std::wstring& text) const {
    std::wstring tamil;
    for (wchar_t c : text)
      if (c >= 0x0B80 && c <= 0x0BFF) tamil.push_back(c);
    std::vector<WORD> glyphs(tamil.size());
    if (GetGlyphIndicesW(dc_, tamil.c_str(), static_cast<int>(tamil.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
      return false;
    return std::none_of(glyphs.begin(), glyphs.end(), [](WORD g) { return g == 0xFFFF; });
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

class Checker {
 public:
  Checker(HWND top, std::vector<AlsoShown> alsoShown) : top_(top), alsoShown_(std::move(alsoShown)) {
    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }

  std::wstring Run() {
    RECT client{};
    GetClientRect(top_, &client);
    reach_ = Reachable();
    out_ += L"window " + Quoted(TextOf(top_)) + L" client " + Size(client.right, client.bottom) + L" reach " +
            Size(reach_.right - reach_.left, reach_.bottom - reach_.top) + L" dpi " + Num(dpi_) + L"\n";
    CheckOnScreen();
    EnumChildWindows(top_, Visit, reinterpret_cast<LPARAM>(this));
    CheckFramesAndOverlaps();
    CheckUncovered();
    out_ += L"checked " + Num(controls_) + L" controls, " + Num(cells_) + L" grid cells, " + Num(findings_) +
            L" findings\n";
    return out_;
  }

 private:
  static BOOL CALLBACK Visit(HWND child, LPARAM lp) {
    auto* self = reinterpret_cast<Checker*>(lp);
    if (GetParent(child) != self->top_) return TRUE;
    if (IsWindowVisible(child)) {
      self->Check(child);
    } else if (ClassOf(child) == L"kovirapicture") {
      self->HiddenPicture(child);
    }
    return TRUE;
  }

  int Scaled(int pixelsAt96) const { return MulDiv(pixelsAt96, dpi_, 96); }

  // The texts a control shows: the one it shows now, and those it shows in its turn.
  std::vector<std::wstring> TextsOf(const std::wstring& shown) const {
    std::vector<std::wstring> texts{shown};
    for (const AlsoShown& rule : alsoShown_) {
      if (shown.compare(0, rule.shown.size(), rule.shown) == 0) texts.push_back(rule.also);
    }
    return texts;
  }

  // What the window lets the user reach, in client coordinates: its client area, or
  // along a shown scroll bar the whole range that bar scrolls through.
  RECT Reachable() const {
    RECT reach{};
    GetClientRect(top_, &reach);
    const LONG style = GetWindowLongW(top_, GWL_STYLE);
    const auto along = [&](int bar, LONG& from, LONG& to) {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
      if (!GetScrollInfo(top_, bar, &info) || info.nMax <= info.nMin) return;
      from = -(info.nPos - info.nMin);
      to = std::max(to, from + (info.nMax - info.nMin + 1));
    };
    if (style & WS_HSCROLL) along(SB_HORZ, reach.left, reach.right);
    if (style & WS_VSCROLL) along(SB_VERT, reach.top, reach.bottom);
    return reach;
  }

  // A window whose frame reaches past its screen's work area has parts the user cannot reach.
  void CheckOnScreen() {
    RECT outer{};
    GetWindowRect(top_, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(top_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    if (outer.left < work.left || outer.top < work.top || outer.right > work.right || outer.bottom > work.bottom) {
      ++findings_;
      out_ += L"OFFSCREEN window " + Quoted(TextOf(top_)) + L" at " + Num(outer.left) + L"," + Num(outer.top) + L" " +
              Size(outer.right - outer.left, outer.bottom - outer.top) + L" in a work area of " +
              Size(work.right - work.left, work.bottom - work.top) + L" at " + Num(work.left) + L"," + Num(work.top) +
              L"\n";
    }
  }

  void Finding(const std::wstring& kind, const std::wstring& cls, const std::wstring& text, const std::wstring& what) {
    ++findings_;
    out_ += kind + L" " + cls + L" " + Quoted(text) + L" " + what + L"\n";
  }

  void Check(HWND child) {
    ++controls_;
    const std::wstring cls = ClassOf(child);
    const std::wstring text = TextOf(child);
    const RECT parent = reach_;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&r), 2);
    // A plain static without text (a container) draws nothing that could be cut.
    const bool drawsNothing = cls == L"static" && text.empty() && !(GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK);
    if (!drawsNothing) shown_.push_back(Shown{cls, text, r, GetWindowLongW(child, GWL_STYLE)});
    if (!drawsNothing &&
        (r.left < parent.left || r.top < parent.top || r.right > parent.right || r.bottom > parent.bottom)) {
      Finding(L"OUTSIDE", cls, text,
              L"at " + Num(r.left) + L"," + Num(r.top) + L" " + Size(r.right - r.left, r.bottom - r.top) +
                  L" in a reach of " + Size(parent.right - parent.left, parent.bottom - parent.top) + L" from " +
                  Num(parent.left) + L"," + Num(parent.top));
    }
    RECT client{};
    GetClientRect(child, &client);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (cls == L"static") {
      CheckStatic(child, cls, text, style, client, font);
    } else if (cls == L"button") {
      CheckButton(cls, text, style, client, font);
    } else if (cls == Lower(WC_TABCONTROLW)) {
      CheckTabs(child, cls, client, font);
    } else if (cls == L"koviragrid") {
      CheckGrid(child, cls, client, style);
    } else if (cls == L"kovirapicture") {
      CheckPicture(child, cls, client);
    } else if (cls == L"combobox") {
      CheckCombo(child, cls, client, style, font);
    } else if (cls == L"listbox") {
      CheckList(child, cls, client, font);
    } else if (cls == L"edit") {
      CheckEdit(child, cls, text, style, client, font);
    } else if (cls == Lower(STATUSCLASSNAMEW)) {
      CheckStatusBar(child, cls, client, style, font);
    }
  }

  struct Shown {
    std::wstring cls, text;
    RECT rect;  // in the window's client coordinates
    LONG style;
    bool IsButtonOfType(std::initializer_list<LONG> types) const {
      return cls == L"button" && std::find(types.begin(), types.end(), style & BS_TYPEMASK) != types.end();
    }
  };

  static bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }

  static bool Intersect(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  // A control that a frame's border crosses is cut by the frame's line (or pokes out
  // of the panel it belongs to), and two controls that lie over each other hide a part
  // of one (an option's circle, a list's row).
  void CheckFramesAndOverlaps() {
    const int border = Scaled(2);
    for (const Shown& frame : shown_) {
      if (!frame.IsButtonOfType({BS_GROUPBOX})) continue;
      const RECT& f = frame.rect;
      const RECT inner{f.left + border, f.top, f.right - border, f.bottom - border};
      for (const Shown& c : shown_) {
        if (&c == &frame || !Intersect(c.rect, f)) continue;
        const RECT& r = c.rect;
        if (r.left >= inner.left && r.top >= inner.top && r.right <= inner.right && r.bottom <= inner.bottom) continue;
        if (r.left <= f.left && r.top <= f.top && r.right >= f.right && r.bottom >= f.bottom)
          continue;  // a panel behind
        Finding(L"OUTSIDE", c.cls, c.text,
                L"at " + Num(r.left) + L"," + Num(r.top) + L" " + Size(r.right - r.left, r.bottom - r.top) +
                    L" crosses the frame " + Quoted(frame.text) + L" at " + Num(f.left) + L"," + Num(f.top) + L" " +
                    Size(f.right - f.left, f.bottom - f.top));
      }
    }
    // Frames and the tab strip hold other controls: they lie under them by design, as
    // does a control wholly under or over another (a helper behind a grid, two lists
    // shown in turn at one place).
    const auto holds = [](const Shown& c) { return c.IsButtonOfType({BS_GROUPBOX}) || c.cls == Lower(WC_TABCONTROLW); };
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      for (std::size_t j = i + 1; j < shown_.size(); ++j) {
        const Shown& a = shown_[i];
        const Shown& b = shown_[j];
        if (holds(a) || holds(b) || !Intersect(a.rect, b.rect) || Contains(a.rect, b.rect) || Contains(b.rect, a.rect))
          continue;
        // More than the rounding of two neighbours' edges, across and down.
        const long across = std::min(a.rect.right, b.rect.right) - std::max(a.rect.left, b.rect.left);
        const long down = std::min(a.rect.bottom, b.rect.bottom) - std::max(a.rect.top, b.rect.top);
        if (across <= Scaled(1) || down <= Scaled(1)) continue;
        Finding(L"OVERLAP", a.cls, a.text,
                L"at " + Num(a.rect.left) + L"," + Num(a.rect.top) + L" " +
                    Size(a.rect.right - a.rect.left, a.rect.bottom - a.rect.top) + L" and " + b.cls + L" " +
                    Quoted(b.text) + L" at " + Num(b.rect.left) + L"," + Num(b.rect.top) + L" " +
                    Size(b.rect.right - b.rect.left, b.rect.bottom - b.rect.top) + L" lie over each other");
      }
    }
  }

  static std::wstring At(const RECT& r) {
    return L"at " + Num(r.left) + L"," + Num(r.top) + L" " + Size(r.right - r.left, r.bottom - r.top);
  }

  // The parts of the window the user must see to use it, in screen coordinates: the
  // whole of a dialog; else its caption's buttons, its menu bar and its push buttons
  // (as far as its client area shows them).
  struct Part {
    std::wstring what;
    RECT rect;
  };
  std::vector<Part> PartsToSee() const {
    std::vector<Part> parts;
    RECT outer{};
    GetWindowRect(top_, &outer);
    const LONG style = GetWindowLongW(top_, GWL_STYLE);
    if ((style & DS_MODALFRAME) || ClassOf(top_) == L"#32770") {
      parts.push_back({L"dialog", outer});
      return parts;
    }
    TITLEBARINFO title{};
    title.cbSize = sizeof(title);
    if ((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && GetTitleBarInfo(top_, &title)) {
      const bool small = GetWindowLongW(top_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
      const int buttons = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) ? 3 : 1;
      const int width = buttons * GetSystemMetrics(small ? SM_CXSMSIZE : SM_CXSIZE);
      const RECT& bar = title.rcTitleBar;
      parts.push_back(
          {L"caption buttons", RECT{std::max(bar.left, bar.right - width), bar.top, bar.right, bar.bottom}});
    }
    MENUBARINFO menu{};
    menu.cbSize = sizeof(menu);
    if (GetMenu(top_) && GetMenuBarInfo(top_, OBJID_MENU, 0, &menu) && !IsRectEmpty(&menu.rcBar)) {
      parts.push_back({L"menu bar", menu.rcBar});
    }
    RECT client{};
    GetClientRect(top_, &client);
    for (const Shown& c : shown_) {
      if (!c.IsButtonOfType({BS_PUSHBUTTON, BS_DEFPUSHBUTTON})) continue;
      RECT seen{};
      if (!IntersectRect(&seen, &c.rect, &client)) continue;
      MapWindowPoints(top_, nullptr, reinterpret_cast<POINT*>(&seen), 2);
      parts.push_back({L"button " + Quoted(WithoutPrefixes(c.text)), seen});
    }
    return parts;
  }

  // A window in front that counts as covering: shown, not the window's own (its
  // tooltips, its dialogs) and not a tooltip of another.
  bool Covers(HWND other) const {
    if (!IsWindowVisible(other) || IsIconic(other) || GetWindow(other, GW_OWNER) == top_) return false;
    const std::wstring cls = ClassOf(other);
    if (cls == Lower(TOOLTIPS_CLASSW) || cls == L"#32768") return false;  // tooltips, menus
    RECT r{};
    GetWindowRect(other, &r);
    return !IsRectEmpty(&r);
  }

  // Each part the user must see lies under no window in front of the window: a dialog
  // under an always-on-top window is a dialog the user never sees, and a menu bar,
  // close box or button under one cannot be clicked.
  void CheckUncovered() {
    const std::vector<Part> parts = PartsToSee();
    for (const Part& part : parts) out_ += L"PART " + part.what + L" " + At(part.rect) + L"\n";
    for (HWND other = GetWindow(top_, GW_HWNDPREV); other; other = GetWindow(other, GW_HWNDPREV)) {
      if (!Covers(other)) continue;
      RECT over{};
      GetWindowRect(other, &over);
      for (const Part& part : parts) {
        RECT hidden{};
        if (!IntersectRect(&hidden, &part.rect, &over)) continue;
        ++findings_;
        out_ += L"COVERED " + part.what + L" of " + Quoted(TextOf(top_)) + L" " + At(part.rect) + L": " +
                Size(hidden.right - hidden.left, hidden.bottom - hidden.top) + L" of it under " +
                Quoted(TextOf(other)) + L" " + At(over) + L"\n";
      }
    }
  }

  // A closed combo box shows one entry beside its button: each entry must fit there.
  void CheckCombo(HWND combo, const std::wstring& cls, const RECT& client, LONG style, HFONT font) {
    if ((style & 3) == CBS_SIMPLE) return;
    FontDc dc(font);
    const long room = client.right - GetSystemMetrics(SM_CXVSCROLL) - Scaled(6);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const CutItems cut = ItemsWiderThan(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, count, room, dc);
    if (cut.count > 0) {
      Finding(L"CLIPPED", cls, cut.widest,
              L"entry needs " + Num(cut.need) + L" beside the button, has " + Num(room) + L" (" + Num(cut.count) +
                  L" entries cut, the widest named)");
    }
  }

  // The items of a list (a list box's rows, a combo box's entries) that need more than
  // room: how many, and the widest of them.
  struct CutItems {
    int count = 0;
    std::wstring widest;
    long need = 0;
  };
  static CutItems ItemsWiderThan(HWND control, UINT lengthMessage, UINT textMessage, int count, long room,
                                 const FontDc& dc) {
    CutItems cut;
    for (int i = 0; i < count && i < 5000; ++i) {
      const LRESULT length = SendMessageW(control, lengthMessage, i, 0);
      if (length <= 0) continue;
      std::wstring item(static_cast<size_t>(length) + 1, L'\0');
      item.resize(static_cast<size_t>(
          std::max<LRESULT>(0, SendMessageW(control, textMessage, i, reinterpret_cast<LPARAM>(item.data())))));
      const long need = dc.Extent(Drawn(item)).cx;
      if (need <= room) continue;
      ++cut.count;
      if (need > cut.need) {
        cut.widest = item;
        cut.need = need;
      }
    }
    return cut;
  }

  // A list box shows at least two whole rows, so that it reads as a list, and each
  // row's text whole (or within the width its horizontal scroll bar reaches).
  void CheckList(HWND list, const std::wstring& cls, const RECT& client, HFONT font) {
    const LRESULT row = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    if (row <= 0 || row == LB_ERR) return;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    std::wstring first;
    if (count > 0) {
      first.resize(static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(list, LB_GETTEXTLEN, 0, 0))) + 1);
      first.resize(static_cast<size_t>(
          std::max<LRESULT>(0, SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first.data())))));
    }
    out_ += L"LIST " + Quoted(first) + L" rows " + Num(static_cast<long>(count)) + L" shows " +
            Num(client.bottom / static_cast<long>(row)) + L" whole\n";
    if (client.bottom < 2 * row) {
      Finding(L"CLIPPED", cls, TextOf(list),
              L"shows " + Num(client.bottom) + L" pixels of rows " + Num(static_cast<long>(row)) + L" high");
    }
    CheckListRows(list, cls, client, font, static_cast<long>(row), static_cast<int>(count));
  }

  void CheckListRows(HWND list, const std::wstring& cls, const RECT& client, HFONT font, long row, int count) {
    const LONG style = GetWindowLongW(list, GWL_STYLE);
    const bool ownerDrawn = style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    if (ownerDrawn && !(style & LBS_HASSTRINGS)) return;  // no texts to read
    // A row's text starts a pixel or two in; an owner-drawn row with texts (a check
    // list) draws its box first, about a row high.
    const long lead = ownerDrawn ? row + Scaled(4) : Scaled(2);
    long room = client.right - lead;
    if (style & WS_HSCROLL) {
      room = std::max(room, static_cast<long>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0)) - lead);
    }
    FontDc dc(font);
    const CutItems cut = ItemsWiderThan(list, LB_GETTEXTLEN, LB_GETTEXT, count, room, dc);
    if (cut.count > 0) {
      Finding(L"CLIPPED", cls, cut.widest,
              L"row needs " + Num(cut.need) + L", has " + Num(room) + L" (" + Num(cut.count) +
                  L" rows cut, the widest named)");
    }
  }

  // A one-line edit that shows a text (a status box, a filled-in field) shows it whole
  // in its formatting rectangle, and each text it shows in its turn.
  void CheckEdit(HWND edit, const std::wstring& cls, const std::wstring& shown, LONG style, const RECT& client,
                 HFONT font) {
    if (style & (ES_MULTILINE | ES_PASSWORD)) return;
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const long room = format.right - format.left;
    FontDc dc(font);
    for (const std::wstring& text : TextsOf(shown)) {
      if (text.empty()) continue;
      CheckTamilFont(cls, text, dc);
      const SIZE need = dc.Extent(text);
      out_ += L"TEXT " + cls + L" " + Quoted(text) + L" needs " + Num(need.cx) + L", has " + Num(room) + L"\n";
      if (need.cx > room || need.cy > client.bottom) {
        Finding(L"CLIPPED", cls, text,
                L"needs " + Size(need.cx, need.cy) + L", has " + Size(room, client.bottom) + L" within its edges");
      }
    }
  }

  // Each status panel drawn as text shows it whole between its edge and the next
  // panel's, or the size grip; a panel its owner draws (bold, centred, or in lines) is
  // measured as it tells it is drawn (status_panel_view.h), within its own room.
  void CheckStatusBar(HWND bar, const std::wstring& cls, const RECT& client, LONG style, HFONT font) {
    static const UINT viewMessage = RegisterWindowMessageW(kovira::win32::kStatusPanelViewMessage);
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    const long gripLeft = (style & SBARS_SIZEGRIP) ? client.right - GetSystemMetrics(SM_CXVSCROLL) : client.right;
    for (int i = 0; i < parts && i < 256; ++i) {
      RECT r{};
      SendMessageW(bar, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
      std::wstring shown;
      HFONT panelFont = font;
      UINT flags = DT_SINGLELINE;
      // The panel's sunken edge and the gap before its text, and its edge after it.
      long room = std::min<long>(r.right, gripLeft) - r.left - Scaled(4) - Scaled(1);
      long height = r.bottom - r.top;
      const LRESULT lengthAndType = SendMessageW(bar, SB_GETTEXTLENGTHW, i, 0);
      if (HIWORD(lengthAndType) & SBT_OWNERDRAW) {
        kovira::win32::StatusPanelView view{};
        if (!SendMessageW(bar, viewMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&view))) continue;
        shown = view.text;
        panelFont = view.font;
        flags = view.drawFlags;
        room = std::min<long>(view.textArea.right, gripLeft) - view.textArea.left;
        height = view.textArea.bottom - view.textArea.top;
      } else {
        const size_t length = LOWORD(lengthAndType);
        shown.assign(length + 1, L'\0');
        if (length > 0) SendMessageW(bar, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(shown.data()));
        shown.resize(wcsnlen(shown.c_str(), length));
      }
      FontDc dc(panelFont);
      for (std::wstring text : TextsOf(shown)) {
        while (!text.empty() && text.front() == L'\t') text.erase(0, 1);  // the tabs that centre or right-align it
        text = Drawn(text);
        if (text.empty()) continue;
        CheckTamilFont(cls, text, dc);
        const SIZE need = (flags & DT_WORDBREAK) ? dc.Wrapped(text, room, 0) : dc.Extent(text);
        out_ += L"TEXT " + cls + L" " + Quoted(text) + L" needs " + Size(need.cx, need.cy) + L", has " +
                Size(room, height) + L"\n";
        if (need.cx > room || need.cy > height) {
          Finding(L"CLIPPED", cls, text,
                  L"panel " + Num(i + 1) + L" of " + Num(parts) + L" needs " + Size(need.cx, need.cy) + L", has " +
                      Size(room, height));
        }
      }
    }
  }

  void CheckTamilFont(const std::wstring& cls, const std::wstring& text, const FontDc& dc) {
    if (!HasTamil(text)) return;
    out_ += L"TAMIL " + cls + L" " + Quoted(text) + L" font " + dc.Face() + L"\n";
    if (!dc.DrawsTamilOf(text)) Finding(L"NOTAMIL", cls, text, L"font " + dc.Face() + L" has no Tamil glyphs");
  }

  void CheckStatic(HWND, const std::wstring& cls, const std::wstring& shown, LONG style, const RECT& client,
                   HFONT font) {
    const LONG type = style & SS_TYPEMASK;
    const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const bool oneLine = type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
    if (!wraps && !oneLine) return;
    FontDc dc(font);
    for (const std::wstring& raw : TextsOf(shown)) {
      if (raw.empty()) continue;
      const std::wstring text = Drawn((style & SS_NOPREFIX) ? raw : WithoutPrefixes(raw));
      CheckTamilFont(cls, text, dc);
      const SIZE need = wraps ? dc.Wrapped(text, client.right, 0) : dc.Extent(text);
      if (need.cx > client.right || need.cy > client.bottom) {
        Finding(L"CLIPPED", cls, text,
                L"needs " + Size(need.cx, need.cy) + L", has " + Size(client.right, client.bottom));
      }
    }
  }

  void CheckButton(const std::wstring& cls, const std::wstring& raw, LONG style, const RECT& client, HFONT font) {
    const LONG type = style & BS_TYPEMASK;
    if (raw.empty() || type == BS_OWNERDRAW) return;
    const std::wstring text = Drawn(WithoutPrefixes(raw));
    FontDc dc(font);
    CheckTamilFont(cls, text, dc);
    SIZE need{};
    if (type == BS_GROUPBOX) {
      // The caption sits in the top border, after a short stretch of it.
      need = dc.Extent(text);
      need.cx += Scaled(10);
      need.cy = 0;
    } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      need = (style & BS_MULTILINE) ? dc.Wrapped(text, client.right - Scaled(4), 0) : dc.Extent(text);
      need.cx += Scaled(4);  // the button's edges
      need.cy += Scaled(4);
    } else {
      // Check boxes and option buttons: the box, a gap, then the caption.
      const int box = Scaled(13) + Scaled(4);
      need = (style & BS_MULTILINE) ? dc.Wrapped(text, client.right - box, 0) : dc.Extent(text);
      need.cx += box;
    }
    if (need.cx > client.right || need.cy > client.bottom) {
      Finding(L"CLIPPED", cls, text,
              L"needs " + Size(need.cx, need.cy) + L", has " + Size(client.right, client.bottom));
    }
  }

  void CheckTabs(HWND tabs, const std::wstring& cls, const RECT& client, HFONT font) {
    FontDc dc(font);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t caption[256] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption;
      item.cchTextMax = 255;
      SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      const std::wstring text = Drawn(WithoutPrefixes(caption));
      CheckTamilFont(cls, text, dc);
      RECT r{};
      SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      const SIZE need = dc.Extent(text);
      if (r.right > client.right) {
        Finding(L"CLIPPED", cls, text, L"tab reaches " + Num(r.right) + L" of " + Num(client.right));
      } else if (need.cx > r.right - r.left || need.cy > r.bottom - r.top) {
        Finding(L"CLIPPED", cls, text,
                L"needs " + Size(need.cx, need.cy) + L", has " + Size(r.right - r.left, r.bottom - r.top));
      }
    }
  }

  void CheckGrid(HWND grid, const std::wstring& cls, const RECT& client, LONG style) {
    static const UINT message = RegisterWindowMessageW(kovira::win32::kGridCellViewMessage);
    std::wstring lastFace;
    for (int n = 0; n < kMaxGridCells; ++n) {
      kovira::win32::GridCellView view{};
      if (!SendMessageW(grid, message, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&view))) break;
      if (view.drawingHeld) {
        out_ += L"HELD " + cls + L"\n";
        return;
      }
      ++cells_;
      const std::wstring text = Drawn(view.text);
      if (text.empty()) continue;
      FontDc dc(view.font);
      CheckTamilFont(cls, text, dc);
      // The text has its cell's room, less what the grid's edge cuts off where no
      // scroll bar brings the rest in.
      RECT area = view.textArea;
      if (!(style & WS_VSCROLL)) area.bottom = std::min(area.bottom, client.bottom);
      if (!(style & WS_HSCROLL)) area.right = std::min(area.right, client.right);
      const long width = area.right - area.left, height = area.bottom - area.top;
      SIZE need = (view.drawFlags & DT_WORDBREAK) ? dc.Wrapped(text, width, 0) : dc.Extent(text);
      need.cx += dc.Overhang(text);  // the grid draws its text clipped to its cell's text area
      // A pixel of height is the rounding of row heights kept in twips.
      if (need.cx > width || need.cy > height + 1) {
        Finding(L"CLIPPED", cls, text, L"cell text needs " + Size(need.cx, need.cy) + L", has " + Size(width, height));
        continue;
      }
      // What is drawn, not what is measured: a letter's ink may lean out past the
      // measure, and what leaves the cell (as far as the grid's edge shows it) is cut.
      const RECT ink = dc.Ink(text, width, height, view.drawFlags, need.cx);
      RECT cell = view.cell;
      if (!(style & WS_HSCROLL)) cell.right = std::min(cell.right, client.right);
      const long inkLeft = area.left + ink.left, inkRight = area.left + ink.right;
      if (inkRight > inkLeft && (inkRight > cell.right || inkLeft < cell.left)) {
        Finding(L"CLIPPED", cls, text,
                L"cell ink reaches " + Num(inkLeft - cell.left) + L" to " + Num(inkRight - cell.left) + L" of a cell " +
                    Num(cell.right - cell.left) + L" wide (measured " + Num(need.cx) + L" in " + dc.Face() + L")");
      }
      lastFace = dc.Face();
    }
    if (!lastFace.empty()) {
      RECT at{};
      GetWindowRect(grid, &at);
      MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&at), 2);
      out_ += L"GRID at " + Num(at.left) + L"," + Num(at.top) + L" last cell in " + lastFace + L"\n";
    }
  }

  // A hidden picture is not checked; what it says shows whether its animation runs.
  void HiddenPicture(HWND picture) {
    static const UINT message = RegisterWindowMessageW(kovira::win32::kPictureViewMessage);
    kovira::win32::PictureView view{};
    if (!SendMessageW(picture, message, 0, reinterpret_cast<LPARAM>(&view))) return;
    out_ += L"HIDDENPICTURE " + Quoted(view.resource) + L" frame " + Num(view.frame) + L"/" + Num(view.frameCount) +
            L" stepped " + Num(view.framesStepped) + L"\n";
  }

  // A picture's image lies inside its window, and on a screen its artwork was drawn
  // for it is shown pixel for pixel (unless the picture is stretched to its window).
  void CheckPicture(HWND picture, const std::wstring& cls, const RECT& client) {
    static const UINT message = RegisterWindowMessageW(kovira::win32::kPictureViewMessage);
    kovira::win32::PictureView view{};
    if (!SendMessageW(picture, message, 0, reinterpret_cast<LPARAM>(&view))) {
      Finding(L"NOIMAGE", cls, L"", L"the picture does not say what it shows");
      return;
    }
    const std::wstring name = view.resource;
    const RECT& r = view.image;
    if (!view.madeForDpi) {
      if (!name.empty()) Finding(L"NOIMAGE", cls, name, L"no image for the resource");
      return;
    }
    RECT onScreen = r;
    MapWindowPoints(picture, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    out_ += L"PICTURE " + Quoted(name) + L" image " + Size(r.right - r.left, r.bottom - r.top) + L" at " + Num(r.left) +
            L"," + Num(r.top) + L" in " + Size(client.right, client.bottom) + L" made for " + Num(view.madeForDpi) +
            L" dpi" + (view.resampled ? L" resampled" : L"") + (view.stretched ? L" stretched" : L"") + L" clickable " +
            Num(view.clickable) + L" frame " + Num(view.frame) + L"/" + Num(view.frameCount) + L" stepped " +
            Num(view.framesStepped) + L" centre " + Num((onScreen.left + onScreen.right) / 2) + L"," +
            Num((onScreen.top + onScreen.bottom) / 2) + L"\n";
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
      Finding(L"CUT", cls, name,
              L"image " + Size(r.right - r.left, r.bottom - r.top) + L" at " + Num(r.left) + L"," + Num(r.top) +
                  L" in a picture of " + Size(client.right, client.bottom));
    }
    const bool artworkForThisScreen = view.windowDpi == 96 || view.windowDpi == 144 || view.windowDpi == 192;
    if (artworkForThisScreen && !view.stretched && (view.resampled || view.madeForDpi != view.windowDpi)) {
      Finding(L"BLURRY", cls, name,
              L"drawn for " + Num(view.madeForDpi) + L" dpi, shown at " + Num(view.windowDpi) + L" dpi");
    }
  }

  HWND top_;
  std::vector<AlsoShown> alsoShown_;
  RECT reach_{};
  std::vector<Shown> shown_;
  int dpi_ = 96;
  int controls_ = 0;
  int cells_ = 0;
  int findings_ = 0;
  std::wstring out_;
};

}  // namespace

std::wstring CheckWindow(HWND top, const std::wstring& alsoShown) {
  return Checker(top, ParseAlsoShown(alsoShown)).Run();
}

}  // namespace kvlayout
