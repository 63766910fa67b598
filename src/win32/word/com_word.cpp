/*
 * Implements the word:: interfaces over a Word that is already running, by calling its automation
 * objects by name. ComWordProcessor attaches to the active instance and wraps it in a
 * ComApplication; documents and ranges are reached from there, each wrapper holding the dispatch
 * object Word returned for it. Running() attaches anew on each call, while Global() keeps its
 * instance until the disconnected flag in the shared ids_ is set. Search settings gather locally
 * in a range and reach Word only when Execute runs.
 */
#include "win32/word/com_word.h"

#include <optional>

namespace kovira::win32 {

using word::CollapseDirection;
using word::FindSettings;
using word::ReplaceMode;

namespace {

constexpr std::u16string_view kAppKind = u"Application";
constexpr std::u16string_view kRangeKind = u"Range";
constexpr std::u16string_view kFindKind = u"Find";
constexpr std::u16string_view kReplacementKind = u"Replacement";
constexpr std::u16string_view kFontKind = u"Font";

// The running instance of the class, as GetObject finds it; the error Basic
// raises when there is none.
DispatchObject ActiveApplication(const std::shared_ptr<DispIdCache>& ids) {
  CLSID clsid{};
  // Fails when Word is not registered on this machine; the caller gets the same error as when no
  // instance is running. Nothing here starts Word.
  HRESULT hr = CLSIDFromProgID(L"Word.Application", &clsid);
  if (FAILED(hr)) throw word::WordError(word::WordNotAvailableError());
  ComRef<IUnknown> unknown;
  hr = GetActiveObject(clsid, nullptr, unknown.Put());
  if (FAILED(hr) || !unknown) throw word::WordError(word::WordNotAvailableError());
  ComRef<IDispatch> app;
  hr = unknown->QueryInterface(IID_IDispatch, app.PutVoid());
  if (FAILED(hr)) ThrowAutomationError(hr, u"Word.Application");
  return DispatchObject(std::move(app), kAppKind, ids);
}

// Word's Find settings are kept by the server between searches; the range
// gives it only what changed since it last gave them, and all of them first.
class FindPusher {
 public:
  // The first push sends nearly everything; later ones compare with given_ and send the
  // differences, sparing a call into Word for each unchanged setting. Both given_ and replacement_
  // describe one Find object, so a pusher must be handed the same find every time.
  void Push(const DispatchObject& find, const FindSettings& want) {
    const bool all = !given_.has_value();
    const FindSettings was = all ? FindSettings{} : *given_;
    if (!replacement_) replacement_ = find.GetObject(u"Replacement", kReplacementKind);
    const DispatchObject& replacement = replacement_;
    // Clearing first gives a known start: an empty font name then needs no call of its own on the
    // first push.
    if (all) {
      find.Call(u"ClearFormatting");
      replacement.Call(u"ClearFormatting");
    }
    auto flag = [&](std::u16string_view name, bool now, bool before) {
      if (all || now != before) find.Put(name, Variant::Bool(now));
    };
    if (all || want.text != was.text) find.Put(u"Text", Variant::String(want.text));
    flag(u"Forward", want.forward, was.forward);
    if (all || want.wrap != was.wrap) find.Put(u"Wrap", Variant::Long(static_cast<long>(want.wrap)));
    flag(u"MatchCase", want.matchCase, was.matchCase);
    flag(u"MatchWholeWord", want.matchWholeWord, was.matchWholeWord);
    flag(u"MatchWildcards", want.matchWildcards, was.matchWildcards);
    flag(u"MatchSoundsLike", want.matchSoundsLike, was.matchSoundsLike);
    flag(u"MatchAllWordForms", want.matchAllWordForms, was.matchAllWordForms);
    bool fontsGiven = false;
    // On the first push an empty name is skipped, the formatting being clear already. Later any
    // change is sent, so going from "Arial" to "" does put the empty name.
    if ((all && !want.fontName.empty()) || (!all && want.fontName != was.fontName)) {
      find.GetObject(u"Font", kFontKind).Put(u"Name", Variant::String(want.fontName));
      fontsGiven = true;
    }
    if ((all && !want.fontNameBi.empty()) || (!all && want.fontNameBi != was.fontNameBi)) {
      find.GetObject(u"Font", kFontKind).Put(u"NameBi", Variant::String(want.fontNameBi));
      fontsGiven = true;
    }
    // Naming a font turns Format on in the server; the setting asked for comes last.
    if (all || fontsGiven || want.format != was.format) find.Put(u"Format", Variant::Bool(want.format));
    PushReplacement(replacement, want.replacement, was.replacement, all);
    // Recorded last: if a first push throws midway, given_ stays empty and the next push sends
    // everything again.
    given_ = want;
  }

 private:
  // An empty font name or a language of 0 means that the replacement sets none. Neither is ever
  // put as a value; dropping one goes through ClearFormatting instead.
  static void PushReplacement(const DispatchObject& r, const word::ReplacementSettings& want,
                              const word::ReplacementSettings& was, bool all) {
    if (all || want.text != was.text) r.Put(u"Text", Variant::String(want.text));
    // Clearing takes away font and language together, so whichever is still wanted must be given
    // again. From Arial with language 1033 to Arial with 0, lifted is true, the formatting is
    // cleared, and Arial is put again although it did not change.
    const bool lifted =
        !all && ((want.fontName.empty() && !was.fontName.empty()) || (want.languageId == 0 && was.languageId != 0));
    if (lifted) r.Call(u"ClearFormatting");
    const bool fresh = all || lifted;
    if (!want.fontName.empty() && (fresh || want.fontName != was.fontName))
      r.GetObject(u"Font", kFontKind).Put(u"Name", Variant::String(want.fontName));
    if (want.languageId != 0 && (fresh || want.languageId != was.languageId))
      r.Put(u"LanguageID", Variant::Long(want.languageId));
  }

  std::optional<FindSettings> given_;
  DispatchObject replacement_;
};

class ComRange final : public word::Range {
 public:
  explicit ComRange(DispatchObject range) : range_(std::move(range)) {}

  std::int32_t Start() const override { return range_.GetLong(u"Start"); }
  std::int32_t End() const override { return range_.GetLong(u"End"); }
  void SetStart(std::int32_t position) override { range_.Put(u"Start", Variant::Long(position)); }
  void SetEnd(std::int32_t position) override { range_.Put(u"End", Variant::Long(position)); }

  std::u16string Text() const override { return range_.GetText(u"Text"); }
  void SetText(std::u16string_view text) override { range_.Put(u"Text", Variant::String(text)); }

  // The copy starts with default find settings and a pusher of its own, so its first Execute sends
  // all settings.
  std::unique_ptr<word::Range> Duplicate() const override {
    return std::make_unique<ComRange>(range_.GetObject(u"Duplicate", kRangeKind));
  }
  // The enumerator goes to Word as a plain number, so its values must match Word's own constants;
  // the same holds for wrap and ReplaceMode.
  void Collapse(CollapseDirection direction) override { range_.Call(u"Collapse", {static_cast<long>(direction)}); }

  std::int32_t CharacterCount() const override {
    return range_.GetObject(u"Characters", u"Characters").GetLong(u"Count");
  }
  std::unique_ptr<word::Range> Character(std::int32_t index) const override {
    const DispatchObject characters = range_.GetObject(u"Characters", u"Characters");
    // The index is passed on unchanged, and Word counts collection items from 1.
    return std::make_unique<ComRange>(characters.GetObject(u"Item", kRangeKind, {index}));
  }

  std::u16string FontName() const override { return Font().GetText(u"Name"); }
  std::u16string FontNameBi() const override { return Font().GetText(u"NameBi"); }
  void SetFontName(std::u16string_view name) override { Font().Put(u"Name", Variant::String(name)); }
  void SetFontNameBi(std::u16string_view name) override { Font().Put(u"NameBi", Variant::String(name)); }
  void SetBold(bool bold) override { Font().Put(u"Bold", Variant::Bool(bold)); }
  void SetBoldBi(bool bold) override { Font().Put(u"BoldBi", Variant::Bool(bold)); }
  void SetColor(std::int32_t bgr) override { Font().Put(u"Color", Variant::Long(bgr)); }

  // Changes made through this reference stay local until the next Execute.
  FindSettings& Find() override { return find_; }
  bool Execute(ReplaceMode replace) override {
    // Fetched once and kept with pusher_, whose record of what was sent is true only for this
    // object.
    if (!findObject_) findObject_ = range_.GetObject(u"Find", kFindKind);
    pusher_.Push(findObject_, find_);
    if (replace == ReplaceMode::kNone) return BoolOf(findObject_.Get(u"Execute"));
    // Passed by name because Replace stands behind many optional arguments of Execute, which can
    // then be left out.
    return BoolOf(findObject_.CallNamed(u"Execute", {{u"Replace", static_cast<long>(replace)}}));
  }

 private:
  DispatchObject Font() const { return range_.GetObject(u"Font", kFontKind); }

  DispatchObject range_;
  DispatchObject findObject_;
  FindSettings find_;
  FindPusher pusher_;
};

class ComDocument final : public word::Document {
 public:
  // Must come before any other call, as document_ starts out empty. Ranges handed out earlier keep
  // their own objects and are not moved by a new binding.
  void Bind(DispatchObject document) { document_ = std::move(document); }
  std::unique_ptr<word::Range> WholeRange() override {
    return std::make_unique<ComRange>(document_.GetObject(u"Range", kRangeKind));
  }
  std::unique_ptr<word::Range> Content() override {
    return std::make_unique<ComRange>(document_.GetObject(u"Content", kRangeKind));
  }
  void UndoClear() override { document_.Call(u"UndoClear"); }

 private:
  DispatchObject document_;
};

}  // namespace

class ComApplication final : public word::Application {
 public:
  explicit ComApplication(DispatchObject app) : app_(std::move(app)) {}
  void Rebind(DispatchObject app) { app_ = std::move(app); }
  const DispatchObject& Object() const { return app_; }

  std::int32_t DocumentCount() override { return app_.GetObject(u"Documents", u"Documents").GetLong(u"Count"); }
  word::Document& ActiveDocument() override {
    // One document object, bound anew: references callers hold stay valid.
    document_.Bind(app_.GetObject(u"ActiveDocument", u"Document"));
    // A reference from an earlier call follows the newest binding: once another document is
    // active, it works on that one too.
    return document_;
  }
  std::unique_ptr<word::Range> SelectionRange() override {
    const DispatchObject selection = app_.GetObject(u"ActiveWindow", u"Window").GetObject(u"Selection", u"Selection");
    return std::make_unique<ComRange>(selection.GetObject(u"Range", kRangeKind));
  }
  bool ScreenUpdating() override { return app_.GetBool(u"ScreenUpdating"); }
  void SetScreenUpdating(bool on) override { app_.Put(u"ScreenUpdating", Variant::Bool(on)); }

 private:
  DispatchObject app_;
  ComDocument document_;
};

ComWordProcessor::ComWordProcessor() : ids_(std::make_shared<DispIdCache>()) {}
// Defined here, where ComApplication is a complete type, as destroying the owned objects requires.
ComWordProcessor::~ComWordProcessor() = default;

DispatchObject ComWordProcessor::RunningObject() { return ActiveApplication(ids_); }

// Attaches on first use and again after a disconnection. The flag is cleared only once attaching
// has succeeded; when ActiveApplication throws it stays set, and the next call tries again.
DispatchObject ComWordProcessor::GlobalObject() {
  if (!global_) {
    global_ = std::make_unique<ComApplication>(ActiveApplication(ids_));
    ids_->disconnected = false;
  } else if (ids_->disconnected) {
    global_->Rebind(ActiveApplication(ids_));
    ids_->disconnected = false;
  }
  return global_->Object();
}

word::Application& ComWordProcessor::Running() {
  // Kept in one object so that a reference from an earlier call stays usable.
  DispatchObject app = ActiveApplication(ids_);
  // The instance was looked up before this point, so a failed lookup leaves running_ as it was.
  if (running_) {
    running_->Rebind(std::move(app));
  } else {
    running_ = std::make_unique<ComApplication>(std::move(app));
  }
  return *running_;
}

word::Application& ComWordProcessor::Global() {
  // Called for its effect: it either leaves global_ set and attached or throws, so the dereference
  // below never meets null.
  GlobalObject();
  return *global_;
}

}  // namespace kovira::win32
