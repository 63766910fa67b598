#pragma once
// The native windows of the forms and their controls.
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"
#include "win32/ui/win32_internal.h"

namespace kovira::win32 {

class Win32FormPeer;

// A child window that shows one control model.
class Win32ControlPeer : public ui::ControlPeer {
 public:
  Win32ControlPeer(Win32FormPeer& form, ui::Control& model) : form_(form), model_(model) {}
  ~Win32ControlPeer() override;

  ui::WindowHandle Handle() const override { return reinterpret_cast<ui::WindowHandle>(hwnd_); }
  HWND Hwnd() const { return hwnd_; }
  ui::Control& Model() const { return model_; }

  void ModelChanged(ui::Change what) override;
  void FocusRequested() override;

  // Messages the form's window passes on.
  virtual void OnCommand(WORD code) {}
  virtual LRESULT OnNotify(NMHDR* header) { return 0; }
  virtual bool OnDrawItem(DRAWITEMSTRUCT*) { return false; }
  virtual bool OnMeasureItem(MEASUREITEMSTRUCT*) { return false; }
  // The brush for WM_CTLCOLOR..., or null for the default.
  HBRUSH OnColour(HDC dc);
  virtual HCURSOR Cursor() const { return nullptr; }

  // Creates the window (called once, after construction).
  virtual void Create() = 0;
  // Puts the whole model state on the window.
  virtual void PushAll();
  // The form's window moved to a screen of another DPI: geometry and font again.
  virtual void DpiChanged();
  // The form's window was shown or hidden.
  virtual void FormVisibilityChanged() {}
  // The form's content scrolled: the window goes to its place again.
  void Reposition();

  // The pixels of twips at the form's DPI.
  int PixelsX(int twips) const;
  int PixelsY(int twips) const;
  int TwipsX(int pixels) const;
  int TwipsY(int pixels) const;

 protected:
  // Makes the child window with the model's geometry, visibility and font.
  HWND MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle = 0, const wchar_t* text = L"");
  RECT PixelRect() const;
  // Makes the window again, for a style that only a new window takes.
  void Recreate();
  virtual void ApplyText() {}
  virtual void ApplyValue() {}
  virtual void ApplyItems() {}
  virtual void ApplySelection() {}
  virtual void ApplyOther() {}
  virtual void ApplyGeometry();
  // The caption whose letters choose the font (a label's, a button's), empty for
  // controls whose font the user's content does not choose.
  virtual std::u16string CaptionShown() const { return {}; }
  // The font the window shows: the model's, or one that draws its caption's script.
  virtual ui::FontSpec FontShown() const;
  HFONT ShownFont() const;
  void ApplyFont(bool redraw);

  Win32FormPeer& form_;
  ui::Control& model_;
  HWND hwnd_ = nullptr;
  // True while the peer writes model state to the window, so that the window's own
  // notifications of that change are not taken for the user's.
  bool pushing_ = false;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;  // the font last given to the window
};

class Win32FormPeer : public ui::FormPeer {
 public:
  explicit Win32FormPeer(ui::Form& form);
  ~Win32FormPeer() override;

  void ModelChanged(ui::Change what) override;
  void Show(ui::Form* owner) override;
  void Hide() override;
  void RunModal(ui::Form* owner) override;
  void BringToFront() override;
  void PopupMenu(ui::MenuItem& menu) override;
  ui::WindowHandle Handle() const override { return reinterpret_cast<ui::WindowHandle>(hwnd_); }

  HWND Hwnd() const { return hwnd_; }
  ui::Form& Model() const { return form_; }
  int Dpi() const { return dpi_; }
  int NextControlId() { return nextId_++; }
  // The control whose window is being made (it may be asked to measure its items
  // before it is listed), or none.
  void SetMakingControl(Win32ControlPeer* peer) { making_ = peer; }
  void SetToolTip(HWND control, const std::u16string& text);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void TimerChanged(ui::Control& timer);
  // The absolute client position of a control, from its container chain (twips).
  POINT ClientOrigin(const ui::Control& control) const;
  // How far the form's content is scrolled (pixels): a window too big for its screen
  // is made to fit and scrolls what it holds.
  POINT ScrollOffset() const { return scroll_; }
  // A control moved or changed size: the scroll range follows (once, on the next turn).
  void ContentMoved();

 private:
  Win32ControlPeer* making_ = nullptr;
  void CreateControls();
  // One shown item of the menu in the order it is built: with its parent, and whether
  // it is a separator or opens a submenu (what a change of the menu cannot make in place).
  struct MenuSlot {
    const ui::MenuItem* item;
    const ui::MenuItem* parent;
    bool separator;
    bool popup;
    bool operator==(const MenuSlot&) const = default;
  };
  std::vector<MenuSlot> MenuShape() const;
  void AddMenuShape(const ui::MenuItem* parent, std::vector<MenuSlot>& shape) const;
  void MenuChanged();
  void AskToDrawMenuBar();
  void RebuildMenu();
  void AddMenuItems(HMENU menu, ui::MenuItem* parent);
  void ApplyGeometry();
  void ApplyAllTimers();
  Win32ControlPeer* PeerOf(HWND child) const;
  void ReportSize();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void FitToWorkArea();
  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  void OnScroll(int bar, WORD request);
  // The size of what the controls cover, from the client's top-left corner unscrolled.
  SIZE ContentSize() const;
  int StatusBarHeight() const;

  ui::Form& form_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  HMENU menu_ = nullptr;
  HICON icon_ = nullptr;
  std::vector<std::unique_ptr<Win32ControlPeer>> controls_;
  std::map<UINT, ui::MenuItem*> menuIds_;
  std::vector<MenuSlot> menuShape_;  // the shape menu_ was built with
  std::map<UINT_PTR, ui::Control*> timerIds_;
  int nextId_ = 1000;
  int dpi_ = SystemDpi();
  bool applyingGeometry_ = false;
  bool shownOnce_ = false;
  POINT scroll_{0, 0};
  bool scrollUpdatePosted_ = false;
  bool menuBarDrawPosted_ = false;
  bool updatingScroll_ = false;
  bool scrolling_ = false;
};

}  // namespace kovira::win32
