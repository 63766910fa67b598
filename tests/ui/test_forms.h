#pragma once
// A form to put controls on in tests, and a fixture that leaves the runtime and the
// platform services as it found them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/services.h"

namespace kovira::ui::testing {

class TestForm : public Form {
 public:
  TestForm() : Form(u"frmTest", u"Test") {}
  std::vector<std::string> log;

 protected:
  void OnLoad() override { log.push_back("load"); }
  void OnActivate() override { log.push_back("activate"); }
  void OnDeactivate() override { log.push_back("deactivate"); }
  void OnResize() override { log.push_back("resize"); }
  void OnUnload(bool& cancel, UnloadReason) override {
    log.push_back("unload");
    if (cancelUnload) cancel = true;
  }

 public:
  bool cancelUnload = false;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormRuntime::Get().Reset();
    SetPlatform({});
  }
  void TearDown() override {
    FormRuntime::Get().Reset();
    SetPlatform({});
  }
};

}  // namespace kovira::ui::testing
