// The stand-in word processor's object model, called in-process by name as the
// program's late-bound client calls it across processes.
#include "automation.h"

#include <gtest/gtest.h>

#include <functional>

#include "dispatch_client.h"
#include "shared/utf.h"
#include "shared/word/document_text.h"

namespace kovira::standin {
namespace {

// Two runs that differ in font and bold, so formatting mixes over the whole text. The text is
// abcdef: positions run from 0 to 6, abc lies at 0 to 3 and def at 3 to 6. The expected positions
// below rest on this.
constexpr char16_t kDocument[] = u"run\tfont=TSC\tbold=1\ttext=abc\nrun\tfont=Arial\ttext=def\n";

// An omitted optional argument as Automation passes it: an error value with this code. It keeps
// the place of a positional argument, so that later ones still land on their parameters.
Variant Missing() {
  Variant v;
  v.Raw().vt = VT_ERROR;
  v.Raw().scode = DISP_E_PARAMNOTFOUND;
  return v;
}

class StandInAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Load(kDocument);
    app_ = MakeApplication(server_);
  }

  // Each name on the way is a real automation call on the server, so a planted fault can strike
  // here before the member under test is reached.
  ComRef<IDispatch> At(const std::u16string& path) { return ObjectAt(app_.Get(), path); }
  // The value at a path of names, as text.
  std::u16string Text(const std::u16string& path) {
    // Only the last name is read as a value; the names before it must give objects.
    // "ActiveDocument.Content.Font.Bold" walks to Font and reads Bold there, while a path without
    // a dot is read from the application itself.
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos) return AsText(Get(app_.Get(), path));
    return AsText(Get(At(path.substr(0, dot)).Get(), path.substr(dot + 1)));
  }
  // Reduces a call to one code, so a table can list both kinds of failure alike: the exception's
  // own code when the member threw, otherwise what the lookup or Invoke answered. A call that
  // succeeds gives S_OK; exceptions other than CallFailure pass through.
  HRESULT Failure(const std::function<void()>& call) {
    try {
      call();
    } catch (const CallFailure& e) {
      return e.Result() == DISP_E_EXCEPTION ? e.ExceptionCode() : e.Result();
    }
    return S_OK;
  }
  std::u16string Dump() { return server_.Dump(); }

  // Must stay declared before app_: members are destroyed in reverse order, so the application
  // reference is released while the server it was made from still exists.
  Server server_;
  ComRef<IDispatch> app_;
};

TEST_F(StandInAutomation, HasEveryMemberTheClientCallsByAnyCase) {
  struct Case {
    std::u16string path;
    std::vector<std::u16string> members;
  };
  const Case cases[] = {
      {u"", {u"Application", u"Documents", u"ActiveDocument", u"ActiveWindow", u"Selection", u"ScreenUpdating"}},
      {u"Documents", {u"Count"}},
      {u"ActiveWindow", {u"Selection", u"Application"}},
      {u"ActiveWindow.Selection", {u"Range", u"Previous", u"Application"}},
      {u"ActiveDocument", {u"Range", u"Content", u"UndoClear", u"Application"}},
      {u"ActiveDocument.Content",
       {u"Text", u"Start", u"End", u"Duplicate", u"Find", u"Font", u"Collapse", u"Characters", u"MoveStart",
        u"Application"}},
      {u"ActiveDocument.Content.Font", {u"Name", u"NameBi", u"Bold", u"BoldBi", u"Color"}},
      {u"ActiveDocument.Content.Characters", {u"Count", u"Item"}},
      {u"ActiveDocument.Content.Find",
       {u"ClearFormatting", u"Forward", u"Wrap", u"MatchCase", u"MatchWholeWord", u"MatchWildcards", u"MatchSoundsLike",
        u"MatchAllWordForms", u"Format", u"Text", u"Font", u"Replacement", u"Execute"}},
      {u"ActiveDocument.Content.Find.Font", {u"Name", u"NameBi"}},
      {u"ActiveDocument.Content.Find.Replacement", {u"ClearFormatting", u"Text", u"Font", u"LanguageID"}},
      {u"ActiveDocument.Content.Find.Replacement.Font", {u"Name"}},
  };
  for (const Case& c : cases) {
    const ComRef<IDispatch> object = At(c.path);
    // A copy of the name, because CharLowerW changes its buffer in place on the second pass.
    for (std::u16string name : c.members) {
      for (int spelling = 0; spelling < 2; ++spelling) {
        if (spelling == 1) CharLowerW(reinterpret_cast<wchar_t*>(name.data()));
        LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(name.data())};
        DISPID id = DISPID_UNKNOWN;
        // Only looks the name up and does not invoke it, so members such as UndoClear and Execute
        // are checked without running them.
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK)
            << Utf16ToUtf8(c.path) << "." << Utf16ToUtf8(name);
      }
    }
  }
}

TEST_F(StandInAutomation, GivesTheCaretContextAsTheTimerReadsIt) {
  // Puts the caret between e and f: five characters lie before it, and the one just before it is
  // e.
  server_.Select(5, 5);
  Arguments previous;
  previous.named.emplace_back(u"unit", Variant::Long(1));
  previous.named.emplace_back(u"Count", Variant::Long(1));
  // The character before the caret, read through the range's default member.
  EXPECT_EQ(AsText(CallByName(At(u"ActiveWindow.Selection").Get(), u"Previous", kGet, std::move(previous))), u"e");
  const ComRef<IDispatch> range = At(u"ActiveWindow.Selection.Range");
  Arguments widen;
  widen.named.emplace_back(u"unit", Variant::Long(1));
  // Asks for six characters back where only five exist. The start stops at 0 and the answer is the
  // distance really moved, -5, which leaves the range over abcde.
  widen.named.emplace_back(u"Count", Variant::Long(-6));
  EXPECT_EQ(AsText(CallByName(range.Get(), u"MoveStart", kGet, std::move(widen))), u"-5");
  EXPECT_EQ(AsText(Get(range.Get(), u"Text")), u"abcde");

  server_.Select(0, 0);
  EXPECT_EQ(Text(u"ActiveWindow.Selection.Range.Start"), u"0");
  // With the caret at 0 there is no character before it. The call still succeeds and gives an
  // object value with a null pointer, so the raw value is checked instead of its text.
  const Variant nothing = Get(At(u"ActiveWindow.Selection").Get(), u"Previous");
  EXPECT_EQ(nothing.Raw().vt, VT_DISPATCH);
  EXPECT_EQ(nothing.Raw().pdispVal, nullptr);
}

TEST_F(StandInAutomation, KeepsFindSettingsWithTheirRangeAndSearchesDuplicatesApart) {
  const ComRef<IDispatch> content = At(u"ActiveDocument.Content");
  // This Find reference is dropped at the end of the statement. Reading the text back through a
  // newly fetched Find shows that the setting lives with the range, not with the one Find object.
  Put(AsObject(Get(content.Get(), u"Find"), u"Find").Get(), u"Text", Variant::String(u"e"));
  const ComRef<IDispatch> find = AsObject(Get(content.Get(), u"Find"), u"Find");
  EXPECT_EQ(AsText(Get(find.Get(), u"Text")), u"e");
  EXPECT_EQ(AsText(Get(find.Get(), u"Execute")), u"True");
  EXPECT_EQ(AsText(Get(content.Get(), u"Start")), u"4");  // the range is now the match
  EXPECT_EQ(AsText(Get(content.Get(), u"End")), u"5");

  // Fetched anew because the search above shrank content to its match. Searching the duplicate
  // moves only the duplicate to b; the range it came from must still cover all six letters.
  const ComRef<IDispatch> whole = At(u"ActiveDocument.Content");
  const ComRef<IDispatch> duplicate = AsObject(Get(whole.Get(), u"Duplicate"), u"Duplicate");
  const ComRef<IDispatch> duplicateFind = AsObject(Get(duplicate.Get(), u"Find"), u"Find");
  Put(duplicateFind.Get(), u"Text", Variant::String(u"b"));
  EXPECT_EQ(AsText(Get(duplicateFind.Get(), u"Execute")), u"True");
  EXPECT_EQ(AsText(Get(duplicate.Get(), u"Text")), u"b");
  EXPECT_EQ(AsText(Get(whole.Get(), u"Text")), u"abcdef");
}

TEST_F(StandInAutomation, ReplacesAllWithNamedOrPositionalArgumentsAlike) {
  for (bool named : {true, false}) {
    // Each round needs the original text, since the round before replaced abc.
    server_.Load(kDocument);
    const ComRef<IDispatch> find = At(u"ActiveDocument.Content.Find");
    Put(find.Get(), u"MatchWildcards", Variant::Bool(true));
    // The pattern alone matches all six letters. The font condition below limits it to the TSC
    // run, so abc becomes XXX and def stays as it was.
    Put(find.Get(), u"Text", Variant::String(u"[a-f]"));
    Put(AsObject(Get(find.Get(), u"Font"), u"Font").Get(), u"Name", Variant::String(u"TSC"));
    const ComRef<IDispatch> replacement = AsObject(Get(find.Get(), u"Replacement"), u"Replacement");
    Put(replacement.Get(), u"Text", Variant::String(u"X"));
    Put(replacement.Get(), u"LanguageID", Variant::Long(1033));
    Put(AsObject(Get(replacement.Get(), u"Font"), u"Font").Get(), u"Name", Variant::String(u"Latha"));
    Arguments args;
    if (named) {
      args.named.emplace_back(u"Replace", Variant::Long(2));
    } else {
      // Replace is the eleventh parameter of Execute, so ten omitted arguments hold the places
      // before it. The value 2 is wdReplaceAll.
      for (int i = 0; i < 10; ++i) args.positional.push_back(Missing());
      args.positional.push_back(Variant::Long(2));
    }
    EXPECT_EQ(AsText(CallByName(find.Get(), u"Execute", DISPATCH_METHOD, std::move(args))), u"True");
    // The new text takes the font and language of the replacement but keeps bold from the text it
    // replaced, as the replacement did not set it.
    EXPECT_EQ(Dump(),
              u"run\tfont=Latha\tfontbi=\tbold=1\tboldbi=0\titalic=0\tcolor=0\tlanguage=1033\ttext=XXX\n"
              u"run\tfont=Arial\tfontbi=\tbold=0\tboldbi=0\titalic=0\tcolor=0\tlanguage=0\ttext=def\n")
        << (named ? "named" : "positional");
  }
}

TEST_F(StandInAutomation, SetsAndReadsCharacterFormatting) {
  EXPECT_EQ(Text(u"ActiveDocument.Content.Characters.Count"), u"6");
  Arguments sixth;
  // Characters count from 1 while document positions count from 0, so index 6 is the letter at
  // position 5.
  sixth.positional.push_back(Variant::Long(6));
  EXPECT_EQ(AsText(CallByName(At(u"ActiveDocument.Content").Get(), u"Characters", kGet, std::move(sixth))), u"f");
  EXPECT_EQ(Text(u"ActiveDocument.Content.Font.Bold"), u"9999999");  // mixed: wdUndefined
  Put(At(u"ActiveDocument.Content.Font").Get(), u"Color", Variant::Long(255));
  Put(At(u"ActiveDocument.Content.Font").Get(), u"BoldBi", Variant::Bool(true));
  EXPECT_EQ(Text(u"ActiveDocument.Content.Font.Color"), u"255");
  // Position 5 lies in the second run, which shows that the put reached past the first run to the
  // end of the range.
  EXPECT_EQ(server_.Document().FormatAt(5).boldBi, true);
  const ComRef<IDispatch> range = At(u"ActiveDocument.Content");
  Arguments toEnd;
  toEnd.positional.push_back(Variant::Long(0));  // wdCollapseEnd
  CallByName(range.Get(), u"Collapse", DISPATCH_METHOD, std::move(toEnd));
  EXPECT_EQ(AsText(Get(range.Get(), u"Start")), u"6");
  EXPECT_EQ(AsText(Get(range.Get(), u"End")), u"6");
}

TEST_F(StandInAutomation, SwitchesScreenUpdatingAndClearsTheUndoList) {
  Put(app_.Get(), u"ScreenUpdating", Variant::Bool(false));
  EXPECT_FALSE(server_.Word().ScreenUpdating());
  Put(At(u"ActiveDocument.Content").Get(), u"Text", Variant::String(u"new"));
  // Makes sure there is something to clear, as otherwise the zero below would prove nothing.
  EXPECT_GT(server_.Document().UndoCount(), 0u);
  // A method can be called through Get because kGet also carries the method flag.
  Get(At(u"ActiveDocument").Get(), u"UndoClear");
  EXPECT_EQ(server_.Document().UndoCount(), 0u);
}

TEST_F(StandInAutomation, RefusesWrongCallsWithTheirErrors) {
  struct Case {
    const char* what;
    std::function<void()> call;
    HRESULT expected;
  };
  const Case cases[] = {
      {"unknown member", [&] { Get(app_.Get(), u"Nonesuch"); }, DISP_E_UNKNOWNNAME},
      {"text for a number", [&] { Put(At(u"ActiveDocument.Content").Get(), u"Start", Variant::String(u"x")); },
       DISP_E_TYPEMISMATCH},
      {"no index for a character", [&] { Get(At(u"ActiveDocument.Content.Characters").Get(), u"Item"); },
       DISP_E_PARAMNOTOPTIONAL},
      {"read-only property", [&] { Put(At(u"Documents").Get(), u"Count", Variant::Long(2)); }, DISP_E_MEMBERNOTFOUND},
      {"Wrap out of range", [&] { Put(At(u"ActiveDocument.Content.Find").Get(), u"Wrap", Variant::Long(5)); },
       static_cast<HRESULT>(0x800A16D3)},
      {"too many arguments",
       [&] {
         Arguments args;
         // Twelve is one more than the eleven arguments that the positional replace call passes
         // with success.
         for (int i = 0; i < 12; ++i) args.positional.push_back(Missing());
         CallByName(At(u"ActiveDocument.Content.Find").Get(), u"Execute", DISPATCH_METHOD, std::move(args));
       },
       DISP_E_BADPARAMCOUNT},
      {"a position past the end", [&] { Put(At(u"ActiveDocument.Content").Get(), u"End", Variant::Long(99)); },
       static_cast<HRESULT>(0x800A1200)},
      {"no document open",
       [&] {
         // This case must stay last: it closes the document that the cases above reach through
         // ActiveDocument.
         server_.CloseAll();
         Get(app_.Get(), u"ActiveDocument");
       },
       static_cast<HRESULT>(0x800A1098)},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.call), c.expected) << c.what;
  // Without a document the Documents collection still answers, with a count of 0, whereas
  // ActiveDocument fails.
  EXPECT_EQ(Text(u"Documents.Count"), u"0");
}

TEST_F(StandInAutomation, PlantedFaultsStartAtTheirCallAndStay) {
  // The countdown looks at calls of Count only, so reading Documents on the way does not use it
  // up. The first Count answers 1, and the second and later ones throw.
  ASSERT_TRUE(ParseFault(u"Count:throw:2", server_.PlantedFault()));
  EXPECT_EQ(Text(u"Documents.Count"), u"1");
  EXPECT_EQ(Failure([&] { Text(u"Documents.Count"); }), static_cast<HRESULT>(0x800A1388));
  EXPECT_EQ(Failure([&] { Text(u"Documents.Count"); }), static_cast<HRESULT>(0x800A1388));

  // Planting again replaces the earlier fault and its countdown; a count of 1 strikes at the very
  // next call.
  ASSERT_TRUE(ParseFault(u"Count:wrongtype:1", server_.PlantedFault()));
  EXPECT_EQ(Get(At(u"Documents").Get(), u"Count").Raw().vt, VT_DISPATCH);  // a number expected
  // The object given in place of the number cannot be turned into text, so the failure comes from
  // AsText in the client.
  EXPECT_EQ(Failure([&] { Text(u"Documents.Count"); }), DISP_E_TYPEMISMATCH);
  ASSERT_TRUE(ParseFault(u"*:wrongtype:1", server_.PlantedFault()));
  // Read straight from the application, since with "*" the first step of a longer path would
  // already get text instead of an object.
  EXPECT_EQ(Get(app_.Get(), u"ActiveDocument").Raw().vt, VT_BSTR);  // an object expected

  ASSERT_TRUE(ParseFault(u"*:none:0", server_.PlantedFault()));
  EXPECT_EQ(Text(u"Documents.Count"), u"1");
  Fault unchanged;
  // In turn: an unknown kind, no count, a count that is no number, and a member name alone.
  for (std::u16string_view bad : {u"Count:explode:1", u"Count:throw", u"Count:throw:x", u"Count"})
    EXPECT_FALSE(ParseFault(bad, unchanged)) << Utf16ToUtf8(bad);
}

}  // namespace
}  // namespace kovira::standin
