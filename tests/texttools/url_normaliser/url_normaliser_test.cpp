/*
 * Checks the decoding of percent escapes, first through free functions, then through the window
 * that applies them to typed text. The window tests write the settings, open the form, and act as
 * the user would by editing the input box or clicking. Results are read from the second text box
 * and from the fixture's records of the clipboard, the shell and the message boxes. The settings
 * must be stored before the form is opened, because its option boxes take their values at that
 * point.
 */
#include <gtest/gtest.h>

#include "texttools/url_normaliser/url_normaliser_window.h"
#include "texttools/url_normaliser/url_decode.h"
#include "texttools/tool_fixture.h"

namespace kovira::texttools {
namespace {

using testing::ToolTest;

struct DecodeCase {
  std::u16string input;
  std::u16string expected;
};

TEST(UrlDecode, TableOfInputs) {
  // Escaped bytes are joined as UTF-8 before they become text: E0 AE 95 gives the single unit
  // U+0B95. In "%%41" the first "%" has no two digits after it, so it stays and the scan goes on
  // at the next character, where "%41" gives "A".
  const DecodeCase cases[] = {
      {u"caf%C3%A9", u"café"},
      {u"%E0%AE%95", u"\u0B95"},
      {u"a%2Fb", u"a/b"},
      {u"%c3%a9", u"é"},               // lower-case escapes are escapes too
      {u"hello%20ABC", u"hello ABC"},  // an escape is two digits, the rest is text
      {u"%0041", u"%0041"},            // an escaped NUL stays as written: no control character in the result
      {u"a%00b%41", u"a%00bA"},
      {u"%09%0A%0D%1F%7F", u"%09%0A%0D%1F%7F"},
      {u"%C2%85%C2%9F", u"%C2%85%C2%9F"},  // C1 controls
      {u"%C2%A0%C2%80x", u"\u00A0%C2%80x"},
      {u"%C2%7F", u"\uFFFD%7F"},  // C2 without its continuation byte
      {u"%20%21%7E", u" !~"},
      {u"100%", u"100%"},  // a "%" without two digits stays
      {u"%%41", u"%A"},
      {u"50%-off", u"50%-off"},
      {u"%C3", u"\uFFFD"},  // an incomplete sequence
      {u"%FF%FE", u"\uFFFD\uFFFD"},
      {u"é", u"é"},                           // readable text passes through
      {u"\u0B95%E0%AE%BE", u"\u0B95\u0BBE"},  // already decoded Tamil is kept
      {u"a\r\nb%41", u"a\r\nbA"},
      {u"https://ta.example/wiki/%E0%AE%A4", u"https://ta.example/wiki/\u0BA4"},
      {u"\U0001F600%21", u"\U0001F600!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodePercentEscapes(c.input), c.expected) << std::string(c.input.begin(), c.input.end());
  }
}

TEST(UrlDecode, BlankInputLeavesTheResult) {
  EXPECT_FALSE(NormalizeUrlText(u"   ").has_value());
  EXPECT_FALSE(NormalizeUrlText(u"").has_value());
  // Blankness only decides whether there is a result; the spaces around real text are kept.
  EXPECT_EQ(NormalizeUrlText(u" %41 "), u" A ");
}

TEST(UrlDecode, AddressToOpenTakesTheFirstAddressOnly) {
  EXPECT_FALSE(AddressToOpen(u"no address here").has_value());
  // A lone carriage return ends the address, so the second one is not part of the result.
  EXPECT_EQ(AddressToOpen(u"https://a.example/x\rhttps://b.example/"), u"https://a.example/x");
  EXPECT_EQ(AddressToOpen(u"see  http://a.example/ "), u"http://a.example/");
  EXPECT_EQ(AddressToOpen(u"HTTP://a.example/"), std::nullopt);  // the scheme is matched in lower case
}

class UrlNormaliserWindowTest : public ToolTest {
 protected:
  void PutOptions(std::u16string normalize, std::u16string copy, std::u16string open) {
    // The stored form is a title followed by pairs, a marked key and then its value.
    PutSettings(u"URL Normalizer", {u"URL Normalizer", u"`````Auto Normalize", normalize, u"`````Auto Copy", copy,
                                    u"`````Auto Open", open});
  }
  UrlNormaliserWindow& Open() {
    auto& form = ui::FormRuntime::Get().Instance<UrlNormaliserWindow>();
    form.Load();
    return form;
  }
};

TEST_F(UrlNormaliserWindowTest, LoadsTheOptionsAndDecodesAsTheUserTypes) {
  PutOptions(u"1", u"1", u"0");
  UrlNormaliserWindow& form = Open();
  // The index follows the order of the stored keys: 0 is Auto Normalize, 1 Auto Copy, 2 Auto Open.
  EXPECT_EQ(form.chbOptions(0).Value(), 1);
  EXPECT_EQ(form.chbOptions(2).Value(), 0);
  EXPECT_NE(form.Caption().find(u"URL Normalizer | "), std::u16string::npos);
  form.rtbPerc.UserEdited(u"caf%C3%A9");
  EXPECT_EQ(form.rtbUni.Text(), u"café");
  EXPECT_EQ(clipboard.Last(), u"café");
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UrlNormaliserWindowTest, WithoutAutoNormalizeOnlyTheButtonDecodes) {
  PutOptions(u"0", u"0", u"0");
  UrlNormaliserWindow& form = Open();
  form.rtbPerc.UserEdited(u"%41");
  EXPECT_EQ(form.rtbUni.Text(), u"");
  form.cmdNormalize.UserClick();
  EXPECT_EQ(form.rtbUni.Text(), u"A");
  EXPECT_TRUE(clipboard.texts.empty());
  form.rtbPerc.UserEdited(u"   ");
  form.cmdNormalize.UserClick();
  EXPECT_EQ(form.rtbUni.Text(), u"A");  // a blank input leaves the result
}

TEST_F(UrlNormaliserWindowTest, AutoOpenOpensTheFirstAddress) {
  PutOptions(u"1", u"0", u"1");
  UrlNormaliserWindow& form = Open();
  form.rtbPerc.UserEdited(u"https://a.example/%E0%AE%95\r\nhttps://b.example/");
  // Stops the test here on a wrong count, since the next line reads element 0.
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, u"https://a.example/\u0B95");
}

TEST_F(UrlNormaliserWindowTest, ClickingAnOptionStoresIt) {
  PutOptions(u"1", u"1", u"1");
  UrlNormaliserWindow& form = Open();
  // The click turns 1 into 0 and stores it at once, leaving the other keys as they were.
  form.chbOptions(1).UserClick();
  EXPECT_EQ(form.chbOptions(1).Value(), 0);
  EXPECT_EQ(GetNormalizerSetting(u"Auto Copy"), u"0");
  EXPECT_EQ(GetNormalizerSetting(u"Auto Open"), u"1");
  EXPECT_NE(SettingsText(u"URL Normalizer").find(u"`````Auto Copy\r\n0\r\n"), std::u16string::npos);
}

TEST_F(UrlNormaliserWindowTest, AMissingKeyIsReportedAndTheRestStillLoads) {
  PutSettings(u"URL Normalizer", {u"URL Normalizer", u"`````Auto Normalize", u"0", u"`````Auto Open", u"0"});
  UrlNormaliserWindow& form = Open();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(u"urln-load"), std::u16string::npos);
  // Options 0 and 2 lie on either side of the missing key, so both reading 0 shows that loading
  // went on past it.
  EXPECT_EQ(form.chbOptions(0).Value(), 0);
  EXPECT_EQ(form.chbOptions(1).Value(), 1);  // as designed
  EXPECT_EQ(form.chbOptions(2).Value(), 0);
  EXPECT_NE(form.Caption().find(u" | "), std::u16string::npos);
  // The missing key is never added by a click.
  form.chbOptions(1).UserClick();
  EXPECT_EQ(SettingsText(u"URL Normalizer").find(u"Auto Copy"), std::u16string::npos);
}

TEST_F(UrlNormaliserWindowTest, TheWindowKeepsItsLeastSize) {
  PutOptions(u"1", u"1", u"0");
  UrlNormaliserWindow& form = Open();
  // 3000 is below the least width of 900 * 15 = 13500, so the form takes 13500 instead of refusing
  // the call.
  form.SetWidth(3000);
  EXPECT_EQ(form.Width(), 900 * 15);
  form.SetHeight(3000);
  EXPECT_EQ(form.Height(), 600 * 15);
  // 12000 is above the least height of 9000; the layout must then keep the result box below the
  // input box.
  form.SetHeight(12000);
  EXPECT_GT(form.rtbUni.Top(), form.rtbPerc.Top() + form.rtbPerc.Height());
}

}  // namespace
}  // namespace kovira::texttools
