#pragma once
// Gives a variable a value for the rest of a scope and puts the old value back when the scope
// ends, also when it ends by an exception.
#include <zo/rtl/HostMacrosBegin.h>

#include <utility>

namespace zo {

/// Sets a variable for as long as the guard lives and gives it back its old value when the
/// guard goes, however the scope ends. The variable must outlive the guard.
template <typename T>
class TScopedChange {
 public:
  /// Saves AVariable, then sets it to AValue.
  TScopedChange(T& AVariable, T AValue) : FVariable(AVariable), FSaved(std::move(AVariable)) {
    FVariable = std::move(AValue);
  }
  /// Restores the saved value.
  ~TScopedChange() { FVariable = std::move(FSaved); }
  TScopedChange(const TScopedChange&) = delete;
  TScopedChange& operator=(const TScopedChange&) = delete;

 private:
  T& FVariable;
  T FSaved;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
