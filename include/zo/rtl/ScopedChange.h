#pragma once
// Gives a variable a value for the rest of a scope and puts the old value back when the scope
// ends, also when it ends by an exception.
#include <zo/rtl/HostMacrosBegin.h>

#include <utility>

namespace zo {

template <typename T>
class TScopedChange {
 public:
  TScopedChange(T& AVariable, T AValue) : FVariable(AVariable), FSaved(std::move(AVariable)) {
    FVariable = std::move(AValue);
  }
  ~TScopedChange() { FVariable = std::move(FSaved); }
  TScopedChange(const TScopedChange&) = delete;
  TScopedChange& operator=(const TScopedChange&) = delete;

 private:
  T& FVariable;
  T FSaved;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
