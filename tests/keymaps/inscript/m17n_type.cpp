// m17n-type LANG NAME [--named] KEYS...
// Types each KEYS argument, one character a key, through the m17n input method
// LANG-NAME (m17n-db's keymaps) and prints one line per argument: the text an
// application would hold, as UTF-8. A key the input method does not take types
// its own character, as it would in an editor. With --named each argument is a
// list of m17n key names separated by blanks ("d G-2": d, then AltGr+2). Exit
// code 0; 3 when the input method cannot be opened (m17n-db absent), 2 for a
// bad command line.
#include <m17n.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kNoInputMethod = 3;

std::string Utf8Of(MText* text) {
  std::vector<unsigned char> buffer(static_cast<size_t>(mtext_len(text)) * 4 + 8);
  const int size = mconv_encode_buffer(Mcoding_utf_8, text, buffer.data(), static_cast<int>(buffer.size()));
  return size > 0 ? std::string(buffer.begin(), buffer.begin() + size) : std::string();
}

// Feeds one key by its m17n name; text the key produces, or the key itself
// when the input method passes on a one-character key, is appended to typed.
void TypeKey(MInputContext* context, const std::string& name, MText* typed) {
  const MSymbol symbol = msymbol(name.c_str());
  if (minput_filter(context, symbol, nullptr) == 0 && minput_lookup(context, symbol, nullptr, typed) < 0 &&
      name.size() == 1) {
    mtext_cat_char(typed, static_cast<unsigned char>(name[0]));
  }
}

std::vector<std::string> KeyNames(const std::string& keys, bool named) {
  std::vector<std::string> names;
  if (!named) {
    for (const char key : keys) names.emplace_back(1, key);
    return names;
  }
  std::string name;
  for (const char ch : keys + ' ') {
    if (ch != ' ') {
      name += ch;
    } else if (!name.empty()) {
      names.push_back(name);
      name.clear();
    }
  }
  return names;
}

std::string TypeKeys(MInputMethod* method, const std::vector<std::string>& keys) {
  MInputContext* context = minput_create_ic(method, nullptr);
  MText* typed = mtext();
  for (const std::string& key : keys) TypeKey(context, key, typed);
  // What is still being composed is committed at the end of the word.
  minput_filter(context, Mnil, nullptr);
  minput_lookup(context, Mnil, nullptr, typed);
  if (context->preedit) mtext_cat(typed, context->preedit);
  std::string text = Utf8Of(typed);
  m17n_object_unref(typed);
  minput_destroy_ic(context);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: m17n-type LANG NAME [--named] KEYS...\n", stderr);
    return 2;
  }
  M17N_INIT();
  MInputMethod* method = minput_open_im(msymbol(argv[1]), msymbol(argv[2]), nullptr);
  if (!method) {
    std::fprintf(stderr, "m17n-type: no input method %s-%s (is m17n-db installed?)\n", argv[1], argv[2]);
    M17N_FINI();
    return kNoInputMethod;
  }
  const bool named = argc > 3 && std::string(argv[3]) == "--named";
  for (int i = named ? 4 : 3; i < argc; ++i) std::printf("%s\n", TypeKeys(method, KeyNames(argv[i], named)).c_str());
  minput_close_im(method);
  M17N_FINI();
  return 0;
}
