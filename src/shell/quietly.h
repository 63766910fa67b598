#pragma once
// Procedures of the shell whose errors are passed over statement by statement.
#include "ui/quietly.h"

namespace kovira::shell {

using ui::GridRedrawOff;
using ui::Quietly;

}  // namespace kovira::shell
