#pragma once
// Runs a call on a thread of its own, as a host's worker would.
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace zo {

/// What the std::logic_error ACall throws on another thread says; empty when it throws none.
inline std::string LogicErrorOnAnotherThread(const std::function<void()>& ACall) {
  std::string error;
  std::thread([&] {
    try {
      ACall();
    } catch (const std::logic_error& E) {
      error = E.what();
    }
  }).join();
  return error;
}

}  // namespace zo
