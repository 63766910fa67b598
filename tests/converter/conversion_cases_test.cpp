// The conversion cases on the in-memory document (the same cases run through
// the automation client against the stand-in word processor under Wine).
#include "conversion_cases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shared/testing/fake_msgbox.h"
#include "shared/testing/fake_services.h"
#include "shared/utf.h"
#include "table_source.h"

namespace kovira::converter::cases {
namespace {

std::vector<std::uint8_t> StoredTable(const std::string& relative, TableCounting counting) {
  std::ifstream in(std::string(KOVIRA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return ScrambleTable(*TableTextFromSource(s.str()), counting);
}

// Each parameter is one conversion case. The fixture installs a fake message box and a fake
// resource source, which hands out the encoded tables 101, 254 and 211 under the type name CUSTOM.
class CaseConversion : public ::testing::TestWithParam<ConversionCase> {
 protected:
  CaseConversion() : useBoxes_(boxes_), useResources_(resources_) {
    for (int id : {101, 254, 211})
      resources_.resources[{id, u"CUSTOM"}] =
          StoredTable("resources/converter/table-" + std::to_string(id) + ".txt", TableCounting::kWithMark);
  }
  // The fakes are declared before the scoped services that refer to them, so they are built first
  // and outlive the registrations.
  testing::FakeMessageBox boxes_;
  testing::FakeResources resources_;
  ScopedService<MessageBoxService> useBoxes_;
  ScopedService<ResourceSource> useResources_;
};

TEST_P(CaseConversion, GiveTheExpectedDocument) {
  const ConversionCase& c = GetParam();
  word::MemoryWord app;
  word::MemoryDocument& doc = OpenCaseDocument(app, c);
  boxes_.answers.assign(c.answers.begin(), c.answers.end());
  QuietProgress progress;
  RunConversionCase(app, c, progress);
  // One prepared answer belongs to each expected box, so an unexpected or a missing box shows up
  // as a count mismatch; the failure message then prints the last prompt.
  EXPECT_EQ(boxes_.shown.size(), c.answers.size())
      << (boxes_.shown.empty() ? "" : Utf16ToUtf8(boxes_.shown.back().prompt));
  EXPECT_EQ(Utf16ToUtf8(doc.Text()), Utf16ToUtf8(c.expectedText));
  for (const FormatAt& f : c.expectedFormats) {
    EXPECT_EQ(Utf16ToUtf8(doc.FormatAt(f.position).font), Utf16ToUtf8(f.font)) << "at " << f.position;
    EXPECT_EQ(doc.FormatAt(f.position).bold, f.bold) << "at " << f.position;
  }
  // A conversion that succeeds leaves nothing to undo, and it must turn screen updating back on.
  EXPECT_EQ(doc.UndoCount(), 0u);
  EXPECT_TRUE(app.ScreenUpdating());
}

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(InMemory, CaseConversion, ::testing::ValuesIn(ConversionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kovira::converter::cases
