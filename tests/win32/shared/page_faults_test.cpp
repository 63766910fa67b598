// A page fault reaches the handlers as Windows raises it: an access violation that
// IsBadReadPtr and the marshalling code of COM (which the word processor's automation
// goes through) catch, a guard page that raises its exception once, a write watch that
// sees the page written. Where Wine's 32-bit programs run under qemu-i386 this holds
// only with the route's preload library (tools/wine32_route/fault_trap_number.c).
#include <windows.h>

#include <gtest/gtest.h>

namespace {

DWORD lastFaultCode = 0;

LONG CALLBACK NoteFault(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (code == STATUS_ACCESS_VIOLATION || code == STATUS_GUARD_PAGE_VIOLATION || code == STATUS_ILLEGAL_INSTRUCTION)
    lastFaultCode = code;
  // A guard page is an ordinary page once its exception has been raised.
  return code == STATUS_GUARD_PAGE_VIOLATION ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

class PageFaults : public ::testing::Test {
 protected:
  PageFaults() : handler_(AddVectoredExceptionHandler(1, NoteFault)) { lastFaultCode = 0; }
  ~PageFaults() override { RemoveVectoredExceptionHandler(handler_); }
  char* Allocate(DWORD type, DWORD protection) {
    pages_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * 4096, MEM_COMMIT | MEM_RESERVE | type, protection));
    return pages_;
  }
  void TearDown() override {
    if (pages_) VirtualFree(pages_, 0, MEM_RELEASE);
  }

 private:
  PVOID handler_;
  char* pages_ = nullptr;
};

TEST_F(PageFaults, AReadOfNoMemoryIsAnAccessViolationThatIsBadReadPtrCatches) {
  EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<const void*>(0x28), 4));
  EXPECT_EQ(lastFaultCode, static_cast<DWORD>(STATUS_ACCESS_VIOLATION));
}

TEST_F(PageFaults, AWriteToAReadOnlyPageIsAnAccessViolationAndAReadIsNot) {
  char* page = Allocate(0, PAGE_READONLY);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(IsBadReadPtr(page, 4));
  EXPECT_EQ(lastFaultCode, 0u);
  EXPECT_TRUE(IsBadWritePtr(page, 4));
  EXPECT_EQ(lastFaultCode, static_cast<DWORD>(STATUS_ACCESS_VIOLATION));
}

TEST_F(PageFaults, AWriteWatchSeesOnlyThePageWritten) {
  char* pages = Allocate(MEM_WRITE_WATCH, PAGE_READWRITE);
  ASSERT_NE(pages, nullptr);
  volatile char read = pages[4096];
  (void)read;
  pages[0] = 1;
  PVOID written[2] = {};
  ULONG_PTR count = 2;
  DWORD granularity = 0;
  ASSERT_EQ(GetWriteWatch(0, pages, 2 * 4096, written, &count, &granularity), 0u);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(written[0], pages);
}

TEST_F(PageFaults, AGuardPageRaisesItsExceptionOnceAndKeepsTheWrite) {
  volatile char* page = Allocate(0, PAGE_READWRITE | PAGE_GUARD);
  ASSERT_NE(page, nullptr);
  page[0] = 5;
  EXPECT_EQ(lastFaultCode, static_cast<DWORD>(STATUS_GUARD_PAGE_VIOLATION));
  lastFaultCode = 0;
  page[1] = 6;
  EXPECT_EQ(lastFaultCode, 0u);
  EXPECT_EQ(page[0] + page[1], 11);
}

}  // namespace
