#pragma once
// Objects, components with ownership, shift states and the generic typed list.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Types.h>

namespace zo {

/// The root of the class tree.
class TObject {
 public:
  virtual ~TObject() = default;
};

/// A handler called with the object it concerns.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// A handler most objects never get: one pointer while unset, the std::function on the heap once
/// set. Set, test and call it like the std::function it holds.
template <typename TSignature>
class TRareHandler;

template <typename R, typename... TArgs>
class TRareHandler<R(TArgs...)> {
 public:
  using TFunction = std::function<R(TArgs...)>;

  TRareHandler() = default;
  TRareHandler(const TRareHandler& ASource) { *this = ASource; }
  TRareHandler(TRareHandler&&) noexcept = default;
  TRareHandler& operator=(const TRareHandler& ASource) {
    if (this != &ASource) FHandler = ASource.FHandler ? std::make_unique<TFunction>(*ASource.FHandler) : nullptr;
    return *this;
  }
  TRareHandler& operator=(TRareHandler&&) noexcept = default;
  /// An empty function (or nullptr) unsets the handler.
  TRareHandler& operator=(TFunction AHandler) {
    FHandler = AHandler ? std::make_unique<TFunction>(std::move(AHandler)) : nullptr;
    return *this;
  }
  explicit operator bool() const noexcept { return FHandler != nullptr; }
  R operator()(TArgs... AArgs) const { return (*FHandler)(std::forward<TArgs>(AArgs)...); }

 private:
  std::unique_ptr<TFunction> FHandler;
};

/// A small set of enumeration values, like the control library's set types; TBits holds one bit
/// per value.
template <typename E, typename TBits = std::uint32_t>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> AItems) {
    for (E item : AItems) FBits |= Bit(item);
  }
  constexpr bool Contains(E AItem) const { return (FBits & Bit(AItem)) != 0; }
  constexpr void Include(E AItem) { FBits |= Bit(AItem); }
  constexpr void Exclude(E AItem) { FBits = static_cast<TBits>(FBits & ~Bit(AItem)); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr TSet operator|(TSet A, TSet B) { return FromBits(static_cast<TBits>(A.FBits | B.FBits)); }
  friend constexpr bool operator==(TSet A, TSet B) = default;

 private:
  static constexpr TBits Bit(E AItem) { return static_cast<TBits>(1u << static_cast<unsigned>(AItem)); }
  static constexpr TSet FromBits(TBits ABits) {
    TSet s;
    s.FBits = ABits;
    return s;
  }
  TBits FBits = 0;
};

/// The modifier keys and buttons held during an input event.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TComponentStateItem { csLoading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem, std::uint8_t>;

/// A component is destroyed by its owner; destroying it removes it from the owner and destroys
/// what it owns (last owned first, re-reading the list after each deletion).
class TComponent : public TObject {
 public:
  /// A component owned by AOwner (nullptr: by nobody).
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  /// The component that destroys this one, or nullptr.
  TComponent* Owner() const { return FOwner; }
  /// The number of components this one owns.
  int ComponentCount() const { return FExtras ? static_cast<int>(FExtras->Components.size()) : 0; }
  /// Owned component AIndex.
  TComponent* Components(int AIndex) const;
  TComponentState ComponentState() const { return FComponentState; }
  /// The name, for the host's own use.
  const std::string& Name() const;
  /// Sets Name.
  void SetName(const std::string& AName);

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  /// Destroys every component this one owns.
  void DestroyComponents();

  /// Expires when the component is destroyed; see TWeakRef.
  std::weak_ptr<void> LifeToken();

 private:
  // What most components never use, made on first use: a control owns nothing and has no name.
  struct TExtras {
    std::vector<TComponent*> Components;
    std::shared_ptr<void> LifeToken;
    std::unique_ptr<std::string> Name;
  };
  TExtras& Extras();

  TComponent* FOwner = nullptr;
  std::unique_ptr<TExtras> FExtras;

 protected:
  // Last, so that a derived class's small fields fill the padding after it.
  TComponentState FComponentState;
};

/// A reference that reads nullptr once its component is destroyed: for code that lets the message
/// loop run (which may destroy anything) and then goes on using a component.
template <typename T>
class TWeakRef {
 public:
  explicit TWeakRef(T* AComponent) : FComponent(AComponent), FToken(AComponent ? AComponent->LifeToken() : std::weak_ptr<void>()) {}
  T* Get() const { return FToken.expired() ? nullptr : FComponent; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* FComponent;
  std::weak_ptr<void> FToken;
};

enum TCollectionNotification { cnAdded, cnExtracted, cnRemoved };

/// The generic ordered list. A derived list that overrides Notify must empty itself in its own
/// destructor (SetCapacity(0)) so that its override still runs for the remaining items.
template <typename T>
class TList : public TObject {
 public:
  std::function<void(TObject* Sender, const T& Item, TCollectionNotification Action)> OnNotify;

  TList() = default;
  ~TList() override { SetCapacity(0); }
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  T Items(int AIndex) const {
    CheckIndex(AIndex);
    return FItems[static_cast<size_t>(AIndex)];
  }
  T operator[](int AIndex) const { return Items(AIndex); }
  T First() const { return Items(0); }
  T Last() const { return Items(Count() - 1); }

  int Add(const T& AValue) {
    FItems.push_back(AValue);
    Notify(AValue, cnAdded);
    return Count() - 1;
  }
  void Delete(int AIndex) {
    CheckIndex(AIndex);
    T item = FItems[static_cast<size_t>(AIndex)];
    FItems.erase(FItems.begin() + AIndex);
    Notify(item, cnRemoved);
  }
  T Extract(const T& AValue) {
    int index = IndexOf(AValue);
    if (index < 0) return T{};
    T item = FItems[static_cast<size_t>(index)];
    FItems.erase(FItems.begin() + index);
    Notify(item, cnExtracted);
    return item;
  }
  int Remove(const T& AValue) {
    int index = IndexOf(AValue);
    if (index >= 0) Delete(index);
    return index;
  }
  int IndexOf(const T& AValue) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == AValue) return static_cast<int>(i);
    return -1;
  }
  void Move(int ACurIndex, int ANewIndex) {
    if (ACurIndex == ANewIndex) return;
    CheckIndex(ANewIndex);
    CheckIndex(ACurIndex);
    T item = FItems[static_cast<size_t>(ACurIndex)];
    FItems.erase(FItems.begin() + ACurIndex);
    FItems.insert(FItems.begin() + ANewIndex, item);
  }
  /// Shrinking takes the items out first, then notifies each removal in ascending order.
  void SetCount(int AValue) {
    if (AValue < 0) throw EArgumentOutOfRangeException::ForIndex(AValue, Count());
    if (AValue >= Count()) {
      FItems.resize(static_cast<size_t>(AValue));
      return;
    }
    std::vector<T> removed(FItems.begin() + AValue, FItems.end());
    FItems.resize(static_cast<size_t>(AValue));
    for (const T& item : removed) Notify(item, cnRemoved);
  }
  void SetCapacity(int AValue) {
    if (AValue < Count()) SetCount(AValue);
    if (AValue == 0) {
      std::vector<T>().swap(FItems);
    } else {
      FItems.reserve(static_cast<size_t>(AValue));
    }
  }
  void Clear() {
    SetCount(0);
    SetCapacity(0);
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  virtual void Notify(const T& AItem, TCollectionNotification AAction) {
    if (OnNotify) OnNotify(this, AItem, AAction);
  }

 private:
  void CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException::ForIndex(AIndex, Count());
  }
  std::vector<T> FItems;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
