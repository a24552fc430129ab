#pragma once
// Remembers the thread that made an object; the library's debug builds refuse calls from any
// other thread, and its release builds check nothing.
#include <zo/rtl/HostMacrosBegin.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace zo::backend {

/// The thread an object was made on.
class OwnerThread {
 public:
  /// Throws std::logic_error naming AFunction when called from another thread (debug builds).
  void Check([[maybe_unused]] const char* AFunction) const {
#ifndef NDEBUG
    if (std::this_thread::get_id() != FOwner)
      throw std::logic_error(std::string(AFunction) +
                             " was called from a thread other than the application's; call it there "
                             "(a worker hands its work over through the host's own loop)");
#endif
  }

 private:
  std::thread::id FOwner = std::this_thread::get_id();
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
