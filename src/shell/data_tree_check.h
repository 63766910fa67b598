#pragma once
// The installed data tree, checked once before the main window loads. A program
// copied without its "Kuvo" folder would otherwise report every file its load
// reads, one message box after the other; instead it says once what is wrong and
// how to repair it, and ends.
#include <optional>
#include <string>
#include <string_view>

namespace kovira::shell {

// The data folder the main window's load cannot work without: "Kuvo" itself when
// none of the load's files is there, else the first of the load's folders that
// holds none of the files the load reads in it. Nothing when the tree is installed
// (a tree that lacks only some files keeps the reports of those files).
std::optional<std::u16string> MissingDataFolder();

// The message that names the folder and says how to repair the installation.
std::u16string MissingDataTreeMessage(std::u16string_view folder);

// Shows that message when the tree is missing or empty; true when the program can start.
bool CheckInstalledDataTree();

}  // namespace kovira::shell
