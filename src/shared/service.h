#pragma once
// Program-wide services (message boxes, files, the shell, resources, fonts).
// The Win32 layer installs the real implementation at start-up; tests install a
// fake for their scope. Everything runs on the GUI thread, so no locking.
//
//   Service<MessageBoxService>::Get()            the installed one, or the default
//   ScopedService<MessageBoxService> use(fake);  installs fake until the scope ends
//
// Each interface names its default through ServiceDefault<Interface>::Get().

namespace kovira {

template <class Interface>
struct ServiceDefault;  // specialised next to each interface

template <class Interface>
class Service {
 public:
  static Interface& Get() {
    Interface* installed = Slot();
    return installed ? *installed : ServiceDefault<Interface>::Get();
  }
  // Installs service (nullptr restores the default); returns the previous one.
  static Interface* Install(Interface* service) {
    Interface* previous = Slot();
    Slot() = service;
    return previous;
  }

 private:
  static Interface*& Slot() {
    static Interface* installed = nullptr;
    return installed;
  }
};

template <class Interface>
class ScopedService {
 public:
  explicit ScopedService(Interface& service) : previous_(Service<Interface>::Install(&service)) {}
  ~ScopedService() { Service<Interface>::Install(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Interface* previous_;
};

}  // namespace kovira
