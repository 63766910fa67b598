#include "kvlayout.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "win32/ui/grid_cell_view.h"
#include "win32/ui/picture_view.h"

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
  explicit Checker(HWND top) : top_(top) {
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
              Size(work.right - work.left, work.bottom - work.top) + L" at " + Num(work.left) + L"," +
              Num(work.top) + L"\n";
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
      CheckList(child, cls, client);
    }
  }

  // A closed combo box shows one entry beside its button: each entry must fit there.
  void CheckCombo(HWND combo, const std::wstring& cls, const RECT& client, LONG style, HFONT font) {
    if ((style & 3) == CBS_SIMPLE) return;
    FontDc dc(font);
    const long room = client.right - GetSystemMetrics(SM_CXVSCROLL) - Scaled(6);
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    int cut = 0;
    std::wstring first;
    long firstNeed = 0;
    for (int i = 0; i < count && i < 500; ++i) {
      const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
      if (length <= 0) continue;
      std::wstring item(static_cast<size_t>(length) + 1, L'\0');
      item.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
      const long need = dc.Extent(item).cx;
      if (need <= room) continue;
      if (cut++ == 0) {
        first = item;
        firstNeed = need;
      }
    }
    if (cut > 0) {
      Finding(L"CLIPPED", cls, first,
              L"entry needs " + Num(firstNeed) + L" beside the button, has " + Num(room) + L" (" + Num(cut) +
                  L" entries cut)");
    }
  }

  // A list box shows at least two whole rows, so that it reads as a list.
  void CheckList(HWND list, const std::wstring& cls, const RECT& client) {
    const LRESULT row = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    if (row <= 0 || row == LB_ERR) return;
    if (client.bottom < 2 * row) {
      Finding(L"CLIPPED", cls, TextOf(list),
              L"shows " + Num(client.bottom) + L" pixels of rows " + Num(static_cast<long>(row)) + L" high");
    }
  }

  void CheckTamilFont(const std::wstring& cls, const std::wstring& text, const FontDc& dc) {
    if (!HasTamil(text)) return;
    out_ += L"TAMIL " + cls + L" " + Quoted(text) + L" font " + dc.Face() + L"\n";
    if (!dc.DrawsTamilOf(text)) Finding(L"NOTAMIL", cls, text, L"font " + dc.Face() + L" has no Tamil glyphs");
  }

  void CheckStatic(HWND, const std::wstring& cls, const std::wstring& raw, LONG style, const RECT& client, HFONT font) {
    const LONG type = style & SS_TYPEMASK;
    const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const bool oneLine = type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
    if (raw.empty() || (!wraps && !oneLine)) return;
    const std::wstring text = Drawn((style & SS_NOPREFIX) ? raw : WithoutPrefixes(raw));
    FontDc dc(font);
    CheckTamilFont(cls, text, dc);
    const SIZE need = wraps ? dc.Wrapped(text, client.right, 0) : dc.Extent(text);
    if (need.cx > client.right || need.cy > client.bottom) {
      Finding(L"CLIPPED", cls, text,
              L"needs " + Size(need.cx, need.cy) + L", has " + Size(client.right, client.bottom));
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
      }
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
    out_ += L"PICTURE " + Quoted(name) + L" image " + Size(r.right - r.left, r.bottom - r.top) + L" at " +
            Num(r.left) + L"," + Num(r.top) + L" in " + Size(client.right, client.bottom) + L" made for " +
            Num(view.madeForDpi) + L" dpi" + (view.resampled ? L" resampled" : L"") +
            (view.stretched ? L" stretched" : L"") + L" clickable " + Num(view.clickable) + L" frame " +
            Num(view.frame) + L"/" + Num(view.frameCount) + L" stepped " + Num(view.framesStepped) + L" centre " +
            Num((onScreen.left + onScreen.right) / 2) + L"," + Num((onScreen.top + onScreen.bottom) / 2) + L"\n";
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
  RECT reach_{};
  int dpi_ = 96;
  int controls_ = 0;
  int cells_ = 0;
  int findings_ = 0;
  std::wstring out_;
};

}  // namespace

std::wstring CheckWindow(HWND top) { return Checker(top).Run(); }

}  // namespace kvlayout
