#pragma once
// WordByWordPad, the Diz Izozoravuruzid: Latin text typed into its one box turns
// into Tamil a word at a time; the character that ends a word converts the
// word just before the caret in place and then follows it.
#include "ui/controls.h"
#include "ui/form.h"

namespace kovira::pads {

class WordByWordPad : public ui::Form {
 public:
  WordByWordPad();

  ui::RichTextBox rtbnw{*this, u"rtbnw"};

  // A character typed into the box, before the box inserts it.
  void ConvertWordBeforeCaret(char16_t key);

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload(bool& cancel, ui::UnloadReason reason) override;

 private:
  void ReplaceWordBeforeCaret(bool enter);
};

// Letters, digits and the full stop belong to a word, and so does the
// engine's modifier character (0 for none).
bool IsWordCharacter(char16_t c, int modifierCode);

}  // namespace kovira::pads
