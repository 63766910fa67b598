#pragma once
// ReverseLookupHolder: the hidden form that holds the reverse-lookup table for the typing
// engine. The main window loads it hidden at start-up, before typing can start;
// it builds the table once from the program's resource "MIRLAN" 105 and
// answers GetRT until the program ends.
#include <string>
#include <string_view>

#include "texttools/reverse_lookup_table.h"
#include "ui/form.h"

namespace kovira {

inline constexpr std::int32_t kReverseLookupResourceId = 105;
inline constexpr std::u16string_view kReverseLookupResourceType = u"MIRLAN";

class ReverseLookupHolder : public ui::Form {
 public:
  ReverseLookupHolder();

  // The keys that type exactly this Tamil text; empty when the table has none.
  // Callers write a zero-width non-joiner as "-". Never reports.
  std::u16string GetRT(std::u16string_view tamil) const;

  const ReverseLookupTable& Table() const { return table_; }

 protected:
  void OnLoad() override;

 private:
  // Builds the table anew; a line that cannot be added is reported with
  // "RT2-Srt " and its number, and ends the loading.
  void LoadRTTable();

  ReverseLookupTable table_;
};

// GetRT of the program's ReverseLookupHolder as the key dispatcher's host asks it: empty
// while the form is not loaded. Never throws.
std::u16string ProgramGetRT(std::u16string_view tamil);

}  // namespace kovira
