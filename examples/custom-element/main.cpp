// A headless program with an element type of its own: two rectangle elements and a line on a
// surface; the rectangles are aligned on their right edges and zoomed to 150 %, and the
// selection is written as a PNG.
// Usage: custom_element [OUTPUT.png]
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/gdiplus/ImageFile.h>
#include <zo/vcl/Forms.h>

#include "RectElement.h"

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "rectangles.png";
  int code = 0;
  try {
    zo::Application->SetWindowSystem(std::make_unique<zo::backend::HeadlessWindowSystem>());
    auto* form = new zo::TForm(zo::Application);
    form->SetClientSize(640, 480);
    auto* surface = new zo::TzoContainerPanel(form);
    surface->SetParent(form);
    surface->SetAlign(zo::alClient);
    form->Show();

    //! [use the element]
    auto* first = new TRectElement(form);  // owned by the form, listed by the surface
    first->SetParent(surface);
    first->SetBounds(40, 40, 200, 80);
    auto* second = new TRectElement(form);
    second->SetParent(surface);
    second->SetBounds(120, 160, 80, 120);
    second->SetFillColor(0xFF81D4FA);
    second->SetBorderWidth(5);
    auto* line = new zo::TzoGPResizeLine(form);  // beside the built-in elements like any other
    line->SetParent(surface);
    line->SetBounds(300, 60, 200, 200);
    zo::Application->ProcessMessages();  // lists them; the line is the selected one

    line->SetSelected(false);
    first->SetSelected(true);
    second->SetSelected(true);
    surface->AlignSelectedCtrls(zo::alRight);
    surface->SetZoomValue(150);
    zo::Application->ProcessMessages();
    std::unique_ptr<zo::TGPBitmap> image = surface->OwnedGPBitmapFromSelectedCtrls();
    //! [use the element]
    zo::SaveImageToFile(*image, output);
    std::printf("wrote %s (%u x %u); rectangles at %d,%d %dx%d and %d,%d %dx%d\n", output.c_str(), image->GetWidth(),
                image->GetHeight(), first->Left(), first->Top(), first->Width(), first->Height(), second->Left(),
                second->Top(), second->Width(), second->Height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "custom_element: %s\n", e.what());
    code = 1;
  }
  zo::Application->DestroyComponents();
  return code;
}
