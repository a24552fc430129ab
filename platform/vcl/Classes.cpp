#include <zo/vcl/Classes.h>

#include <algorithm>
#include <iterator>

namespace zo {

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  if (FExtras) FExtras->LifeToken.reset();
  FComponentState.Include(csDestroying);
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent::TExtras& TComponent::Extras() {
  if (!FExtras) FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

TComponent* TComponent::Components(int AIndex) const {
  if (AIndex < 0 || AIndex >= ComponentCount())
    throw EArgumentOutOfRangeException::ForIndex(AIndex, ComponentCount());
  return FExtras->Components[static_cast<size_t>(AIndex)];
}

const std::string& TComponent::Name() const {
  static const std::string none;
  return FExtras && FExtras->Name ? *FExtras->Name : none;
}

void TComponent::SetName(const std::string& AName) {
  if (AName.empty() && !FExtras) return;
  Extras().Name = std::make_unique<std::string>(AName);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  auto& list = Extras().Components;
  // Grows by half from five (5, 7, 10, 15, ...): an element's ten companions fill it exactly,
  // where doubling would hold them in sixteen.
  if (list.size() == list.capacity()) list.reserve(list.size() < 5 ? 5 : list.size() + list.size() / 2);
  list.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (FExtras) {
    auto& list = FExtras->Components;
    // From the back: an owner's components are destroyed last first.
    const auto it = std::find(list.rbegin(), list.rend(), AComponent);
    if (it != list.rend()) list.erase(std::next(it).base());
  }
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // One deletion may delete others: re-read the list each time.
  while (ComponentCount() > 0) {
    TComponent* last = FExtras->Components.back();
    RemoveComponent(last);
    delete last;
  }
}

std::weak_ptr<void> TComponent::LifeToken() {
  TExtras& extras = Extras();
  if (!extras.LifeToken) extras.LifeToken = std::make_shared<char>(0);
  return extras.LifeToken;
}

}  // namespace zo
