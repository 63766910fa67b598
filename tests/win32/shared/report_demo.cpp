// Shows one common error report with a known tag and exits: a probe for the
// end-to-end scenarios, which read the report's text from the real box.
#include <windows.h>

#include "shared/error_report.h"
#include "win32/shared/services.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kovira::win32::InstallSharedServices();
  kovira::ShowErrorReport(u"KV-DEMO", {1234, u"report_demo", u"A known report for the scenarios"});
  return 0;
}
