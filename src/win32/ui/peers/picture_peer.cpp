// The picture's window, a window class of ours ("KoviraPicture"): it paints its image
// over what lies under it, steps an animation on its own timer only while it is
// visible, reports the mouse to the model, and when it is a way to something takes the
// keyboard focus (a dotted frame shows it) and clicks on Enter or Space.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "ui/picture.h"
#include "win32/ui/peers.h"
#include "win32/ui/peers/control_peers.h"
#include "win32/ui/picture_images.h"
#include "win32/ui/picture_view.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {
namespace {

constexpr wchar_t kPictureClass[] = L"KoviraPicture";
constexpr UINT_PTR kAnimationTimer = 1;

ui::MouseButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return ui::MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return ui::MouseButton::Right;
    default:
      return ui::MouseButton::Middle;
  }
}

// The buttons held during a mouse move, as the models count them.
ui::MouseButton HeldButtons(WPARAM wp) {
  int held = 0;
  if (wp & MK_LBUTTON) held |= static_cast<int>(ui::MouseButton::Left);
  if (wp & MK_RBUTTON) held |= static_cast<int>(ui::MouseButton::Right);
  if (wp & MK_MBUTTON) held |= static_cast<int>(ui::MouseButton::Middle);
  return static_cast<ui::MouseButton>(held);
}

class PicturePeer : public Win32ControlPeer {
 public:
  using Win32ControlPeer::Win32ControlPeer;
  ~PicturePeer() override {
    if (hwnd_) KillTimer(hwnd_, kAnimationTimer);
  }
  ui::Picture& Picture() const { return static_cast<ui::Picture&>(model_); }

  void Create() override {
    RegisterControlClass(kPictureClass, WindowProc);
    MakeWindow(kPictureClass, Picture().Clickable() ? WS_TABSTOP : 0);
  }
  void PushAll() override {
    Win32ControlPeer::PushAll();
    UpdateClock();
  }
  void ModelChanged(ui::Change what) override {
    Win32ControlPeer::ModelChanged(what);
    if (what == ui::Change::Visibility || what == ui::Change::Items) UpdateClock();
  }
  // Handlers are connected by the time a form shows (its load handler may connect them
  // after its windows were made): the tab stop follows the click handler then.
  void FormVisibilityChanged() override {
    if (!hwnd_) return;
    ApplyOther();
    UpdateClock();
  }
  void DpiChanged() override {
    Win32ControlPeer::DpiChanged();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
  }
  HCURSOR Cursor() const override { return Picture().Clickable() ? LoadCursorW(nullptr, IDC_HAND) : nullptr; }

 protected:
  void ApplyItems() override { InvalidateRect(hwnd_, nullptr, FALSE); }
  void ApplyValue() override { InvalidateRect(hwnd_, nullptr, FALSE); }
  // A click handler connected after the window was made makes it a tab stop then.
  void ApplyOther() override {
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    const LONG_PTR wanted = Picture().Clickable() ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    if (wanted != style) SetWindowLongPtrW(hwnd_, GWL_STYLE, wanted);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* peer = reinterpret_cast<PicturePeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!peer || peer->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    return Guarded("picture", 0, [&] { return peer->HandleMessage(msg, wp, lp); });
  }

  // The image for the window's screen and where it goes: its own size centred, or
  // filling the window.
  struct Placement {
    std::shared_ptr<const PictureImage> image;
    RECT at{};
  };
  Placement Place() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    Placement p;
    const std::u16string name = Picture().ImageShown();
    if (Picture().Stretch()) {
      p.image = PictureFilling(name, form_.Dpi(), client.right, client.bottom);
      p.at = client;
    } else if ((p.image = PictureAtDpi(name, form_.Dpi()))) {
      const SIZE s = p.image->Size();
      p.at.left = (client.right - s.cx) / 2;
      p.at.top = (client.bottom - s.cy) / 2;
      p.at.right = p.at.left + s.cx;
      p.at.bottom = p.at.top + s.cy;
    }
    return p;
  }

  // What shows through the artwork's transparent parts: the nearest back colour of the
  // picture and the controls it sits in, else the form's face.
  COLORREF Underneath() const {
    for (const ui::Control* c = &model_; c; c = c->Container()) {
      if (c->BackColor()) return ToColorRef(*c->BackColor());
    }
    return GetSysColor(COLOR_BTNFACE);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Drawn off screen first, so that an animation's frames do not flicker.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP surface = CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ oldSurface = SelectObject(buffer, surface);
    HBRUSH back = CreateSolidBrush(Underneath());
    FillRect(buffer, &client, back);
    DeleteObject(back);
    const Placement p = Place();
    if (p.image) {
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ oldSource = SelectObject(source, p.image->Bitmap());
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      const SIZE s = p.image->Size();
      AlphaBlend(buffer, p.at.left, p.at.top, p.at.right - p.at.left, p.at.bottom - p.at.top, source, 0, 0, s.cx, s.cy,
                 blend);
      SelectObject(source, oldSource);
      DeleteDC(source);
    }
    if (GetFocus() == hwnd_ && !(SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
      DrawFocusRect(buffer, &client);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, oldSurface);
    DeleteObject(surface);
    DeleteDC(buffer);
    EndPaint(hwnd_, &ps);
  }

  // The animation's timer runs only while the window can be seen.
  void UpdateClock() {
    if (!hwnd_) return;
    const bool run = Picture().Animated() && Picture().ShownNow() && IsWindowVisible(hwnd_);
    if (run && clockInterval_ != Picture().FrameInterval()) {
      clockInterval_ = Picture().FrameInterval();
      SetTimer(hwnd_, kAnimationTimer, static_cast<UINT>(clockInterval_), nullptr);
    } else if (!run && clockInterval_) {
      KillTimer(hwnd_, kAnimationTimer);
      clockInterval_ = 0;
    }
  }

  void Step() {
    if (!IsWindowVisible(hwnd_)) {
      UpdateClock();
      return;
    }
    const int before = Picture().FrameIndex();
    Picture().AdvanceFrame();
    if (Picture().FrameIndex() != before) ++framesStepped_;
    UpdateClock();
  }

  void Mouse(UINT msg, WPARAM wp, LPARAM lp) {
    const int x = TwipsX(GET_X_LPARAM(lp)), y = TwipsY(GET_Y_LPARAM(lp));
    const int shift = HeldShiftState();
    switch (msg) {
      case WM_MOUSEMOVE:
        if (!tracking_) {
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
          tracking_ = TrackMouseEvent(&track) != FALSE;
          Picture().UserMouseEnter();
        }
        Picture().UserMouseMove(HeldButtons(wp), shift, x, y);
        break;
      case WM_LBUTTONDOWN:
        SetCapture(hwnd_);
        pressed_ = true;
        Picture().UserMouseDown(ButtonOf(msg), shift, x, y);
        break;
      case WM_LBUTTONUP: {
        const bool click = pressed_;
        pressed_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
        Picture().UserMouseUp(ButtonOf(msg), shift, x, y);
        RECT client{};
        GetClientRect(hwnd_, &client);
        const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (click && PtInRect(&client, at)) Picture().UserClick();
        break;
      }
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        Picture().UserMouseDown(ButtonOf(msg), shift, x, y);
        break;
      default:
        Picture().UserMouseUp(ButtonOf(msg), shift, x, y);
        break;
    }
  }

  LRESULT FillView(PictureView* view) const {
    *view = PictureView{};
    const Placement p = Place();
    if (p.image) {
      view->image = p.at;
      view->source = p.image->Size();
      view->madeForDpi = p.image->MadeForDpi();
      view->resampled = p.image->Resampled();
    }
    view->windowDpi = form_.Dpi();
    view->stretched = Picture().Stretch();
    view->clickable = Picture().Clickable();
    view->frame = Picture().FrameIndex();
    view->frameCount = static_cast<int>(Picture().Frames().size());
    view->framesStepped = framesStepped_;
    const std::u16string name = Picture().ImageShown();
    lstrcpynW(view->resource, Wide(name), static_cast<int>(std::size(view->resource)));
    return 1;
  }

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT viewMessage = RegisterWindowMessageW(kPictureViewMessage);
    if (msg == viewMessage && viewMessage) return FillView(reinterpret_cast<PictureView*>(lp));
    switch (msg) {
      case WM_PAINT:
        Paint();
        return 0;
      case WM_ERASEBKGND:
        return 1;  // the painting covers all of it
      case WM_TIMER:
        if (wp == kAnimationTimer) Step();
        return 0;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        Mouse(msg, wp, lp);
        return 0;
      case WM_MOUSELEAVE:
        tracking_ = false;
        Picture().UserMouseLeave();
        return 0;
      case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
      case WM_GETDLGCODE: {
        // Enter and Space are the picture's own, not the dialog's, while it has the focus.
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (Picture().Clickable() && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_SPACE))
          return DLGC_WANTMESSAGE;
        return 0;
      }
      case WM_KEYDOWN:
        // Once per press, not again while the key repeats.
        if ((wp == VK_RETURN || wp == VK_SPACE) && !(lp & (1L << 30)) && Picture().Clickable()) Picture().UserClick();
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateRect(hwnd_, nullptr, FALSE);
        model_.PeerFocusChanged(msg == WM_SETFOCUS);
        return 0;
      case WM_UPDATEUISTATE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        break;
      default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
  }

  int clockInterval_ = 0;  // the animation timer's interval while it runs
  int framesStepped_ = 0;
  bool tracking_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<Win32ControlPeer> MakePicturePeer(Win32FormPeer& form, ui::Control& picture) {
  return std::make_unique<PicturePeer>(form, picture);
}

}  // namespace kovira::win32
