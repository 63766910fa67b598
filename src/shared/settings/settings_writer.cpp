/*
 * Changes one value in a loaded copy of the file and saves that copy whole; the failures before
 * Save return early, so they leave the file on disk as it was.
 */
#include "shared/settings/settings_writer.h"

#include "shared/marker_file.h"

namespace kovira::settings {

StoreOutcome StoreSettingValue(std::u16string_view path, std::u16string_view key, std::u16string_view value) {
  MarkerLineFile file = MarkerLineFile::Load(path);
  if (file.read_outcome() == IoOutcome::kMissing) return StoreOutcome::kMissingFile;
  if (!file.readable()) return StoreOutcome::kUnreadable;
  if (!file.SetValue(key, value)) return StoreOutcome::kRefused;
  return file.Save(path) ? StoreOutcome::kStored : StoreOutcome::kWriteFailed;
}

}  // namespace kovira::settings
