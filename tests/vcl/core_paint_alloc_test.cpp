// Steady-state painting allocates nothing per control: a repaint of many shapes makes as many
// heap allocations as a repaint of a few. Counted by replacing the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t ASize) {
  ++gAllocations;
  if (void* p = std::malloc(ASize ? ASize : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(ASize ? ASize : 1);
}
void operator delete(void* APointer) noexcept { std::free(APointer); }
void operator delete(void* APointer, const std::nothrow_t&) noexcept { std::free(APointer); }
void operator delete(void* APointer, std::size_t) noexcept { std::free(APointer); }

namespace {

class PaintAllocations : public HeadlessFixture {
 protected:
  // Allocations of AChange and the paint after it, on a parent holding ACount shapes painted once.
  long Allocations(int ACount, const std::function<void(TWinControl*)>& AChange) {
    auto* parent = new TWinControl(Form);
    parent->SetParent(Form);
    parent->SetBounds(0, 0, 400, 300);
    for (int i = 0; i < ACount; ++i) {
      auto* shape = new TShape(Form);
      shape->Pen().SetStyle(i % 3 == 0 ? psDot : psSolid);
      shape->Pen().SetWidth(1 + i % 2);
      shape->Brush().SetStyle(i % 4 == 0 ? bsClear : bsSolid);
      shape->SetBounds((i * 37) % 380, (i * 23) % 280, 8 + i % 30, 8 + i % 20);
      shape->SetParent(parent);
    }
    Form->Invalidate();
    Pump();
    const long before = gAllocations;
    AChange(parent);
    Pump();
    const long made = gAllocations - before;
    delete parent;
    return made;
  }
};

TEST_F(PaintAllocations, DoNotGrowWithTheNumberOfControls) {
  constexpr int Few = 10, Many = 200;
  // Slack: showing changes the damage and the index, which may grow a few times with the number
  // of controls, never once per control.
  struct Row { const char* Name; long Slack; std::function<void(TWinControl*)> Change; };
  const Row Rows[] = {
      {"repaint", 0, [this](TWinControl*) { Form->Invalidate(); }},
      // Hidden shapes give up their canvases; shown again, they paint on a shared one.
      {"shown again", (Many - Few) / 10, [](TWinControl* AParent) {
         for (int i = 0; i < AParent->ControlCount(); ++i) AParent->Controls(i)->Hide();
         Pump();
         for (int i = 0; i < AParent->ControlCount(); ++i) AParent->Controls(i)->Show();
       }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    const long few = Allocations(Few, R.Change);
    const long many = Allocations(Many, R.Change);
    EXPECT_LE(many - few, R.Slack);
  }
}

}  // namespace
